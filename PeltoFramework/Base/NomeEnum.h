#pragma once
// The name of an enumeration value for messages: the registered name when the enumeration is
// registered with the engine, else (scoped enumerations, values -16..127) the name the compiler
// knows, else the number.
#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Reflection.h"

namespace pelto_enum_detail {

template <class E, E V>
constexpr std::string_view Firma() {
  return __PRETTY_FUNCTION__;
}

// The value's name inside the signature, or empty when the compiler only knows a number.
constexpr std::string_view Estrai(std::string_view f) {
  size_t at = f.rfind("V = ");
  if (at == std::string_view::npos) return {};
  f.remove_prefix(at + 4);
  size_t end = f.find_first_of(";]");
  if (end != std::string_view::npos) f = f.substr(0, end);
  if (f.empty() || f.front() == '(') return {};
  size_t colon = f.rfind("::");
  if (colon != std::string_view::npos) f.remove_prefix(colon + 2);
  return f;
}

constexpr int kMin = -16;
constexpr int kMax = 127;

template <class E, int... I>
constexpr std::array<std::string_view, sizeof...(I)> Tabella(std::integer_sequence<int, I...>) {
  return {Estrai(Firma<E, static_cast<E>(I + kMin)>())...};
}

}  // namespace pelto_enum_detail

template <class E>
std::string NomeEnum(E value) {
  static_assert(std::is_enum_v<E>);
  const int v = static_cast<int>(value);
  const engine::TypeInfo& t = engine::TypeOf<E>();
  if (t.registered) return t.EnumName(v);
  // Only scoped enumerations have every value of the range (their underlying type is fixed).
  if constexpr (!std::is_convertible_v<E, int>) {
    static constexpr auto tabella = pelto_enum_detail::Tabella<E>(
        std::make_integer_sequence<int, pelto_enum_detail::kMax - pelto_enum_detail::kMin + 1>{});
    if (v >= pelto_enum_detail::kMin && v <= pelto_enum_detail::kMax) {
      std::string_view n = tabella[static_cast<size_t>(v - pelto_enum_detail::kMin)];
      if (!n.empty()) return std::string(n);
    }
  }
  return std::to_string(v);
}
