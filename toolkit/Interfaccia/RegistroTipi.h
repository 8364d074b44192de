#pragma once
// Registration of the nested records and enumerations of the UI kit under a qualified name.
//
// The type registry refuses two types with one short name, and the UI kit's nested records reuse
// short names that other modules also use (`Bottone::Elemento::Scala` next to the `Scala`
// behaviour, the two `ParametriSuono`). Nested types are therefore registered under their dotted
// path ("Bottone.Elemento.Scala"): authored files never name a record or an enumeration type, so
// the name only appears in loader messages.
//
//   static RegistraTipoAnnidato<Bottone::Elemento::Scala, Bottone::Elemento::Animazione> r("Bottone.Elemento.Scala");
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"

template <class T, class Base = void>
struct RegistraTipoAnnidato {
  explicit RegistraTipoAnnidato(const char* nomePuntato, std::vector<std::pair<std::string, int>> valori = {}) {
    engine::TypeInfo& t = engine::TypeOf<T>();
    t.shortName = nomePuntato;
    t.fullName = nomePuntato;
    if constexpr (!std::is_void_v<Base>) t.base = &engine::TypeOf<Base>();
    if constexpr (engine::Reflectable<T>) {
      engine::Reflector<T> r(t);
      T::Reflect(r);
    }
    if constexpr (std::is_enum_v<T>) t.enumValues = std::move(valori);
    t.registered = true;
    engine::TypeRegistry::Add(t);
  }
};
