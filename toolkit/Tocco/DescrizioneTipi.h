#pragma once
// Nested authored types (records and enumerations that belong to one component) described to the
// field codecs without entering the type registry. The registry refuses two types with one short
// name in the whole program, and short names such as "Modalita" or "Dimensioni" are taken by
// other components' own types; the codecs only need the fields and the value names.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"

template <class T>
struct DescrizioneRecord {
  explicit DescrizioneRecord(const char* nome) {
    engine::TypeInfo& t = engine::TypeOf<T>();
    t.shortName = nome;
    t.fullName = engine::DottedName(nome);
    engine::Reflector<T> r(t);
    T::Reflect(r);
  }
};

template <class E>
struct DescrizioneEnum {
  DescrizioneEnum(const char* nome, std::vector<std::pair<std::string, int>> valori) {
    engine::TypeInfo& t = engine::TypeOf<E>();
    t.shortName = nome;
    t.fullName = engine::DottedName(nome);
    t.enumValues = std::move(valori);
  }
};

#define TOCCO_DESCRIVI_RECORD(Type) \
  static DescrizioneRecord<Type> ENGINE_CONCAT(tocco_descrizione_, __LINE__)(#Type);
#define TOCCO_DESCRIVI_ENUM(Type, ...) \
  static DescrizioneEnum<Type> ENGINE_CONCAT(tocco_descrizione_, __LINE__)(#Type, __VA_ARGS__);
