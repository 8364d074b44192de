#pragma once
// The name of an enumeration value for messages: the enumerator's own name (see
// engine::EnumName), else the number.
#include <string>
#include <type_traits>

#include "engine/core/Reflection.h"

template <class E>
std::string NomeEnum(E value) {
  static_assert(std::is_enum_v<E>);
  return engine::EnumName(value);
}
