#pragma once
// Run-time records (touch records, gestures) passed as the argument of authored event calls.
//
// An authored call with "dynamic": true receives the event's own argument. The records are
// engine objects, so the argument travels as a weak handle and reaches the bound method as a
// plain pointer (nullptr when the record is gone, or for a call without "dynamic").
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

template <class T>
struct CodecArgomentoEvento {
  static const char* Name() { return "run-time record"; }
  static void Read(T*&, const engine::Data&, engine::LoadContext&) {
    throw engine::DataError("a run-time record cannot be authored");
  }
  static engine::Value Get(T* const& v) { return engine::Value(static_cast<engine::Object*>(v)); }
  static bool Set(T*& out, const engine::Value& v) {
    if (v.isNone()) {
      out = nullptr;
      return true;
    }
    out = dynamic_cast<T*>(v.asObject());
    return out != nullptr || v.kind() == engine::Value::Kind::Object;
  }
  static constexpr bool kHasRefs = false;
};
