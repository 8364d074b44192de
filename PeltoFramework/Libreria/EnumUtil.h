#pragma once
// Enumeration values from their names, through the type registry (ENGINE_REGISTER_ENUM).
#include <stdexcept>
#include <string>

#include "engine/core/Reflection.h"

namespace Quorvane::Shared::Utils {

class EnumUtil {
 public:
  // The value named s (case-sensitive); a name that is not among T's values throws
  // std::invalid_argument.
  template <class T>
  static T Parse(const std::string& s) {
    const engine::TypeInfo& tipo = engine::TypeOf<T>();
    if (auto v = tipo.EnumValue(s)) return static_cast<T>(*v);
    throw std::invalid_argument("Requested value '" + s + "' was not found in " + tipo.shortName);
  }
};

}  // namespace Quorvane::Shared::Utils
