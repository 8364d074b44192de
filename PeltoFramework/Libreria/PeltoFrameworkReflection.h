#pragma once
// PeltoFramework: member paths and condition strings of authored data, resolved through the
// engine's type registry only. A path names registered fields and parameterless methods (and
// registered statics); nothing else can be reached or run through it.
//
// Member path: segments joined by "."; the last one is the member read or invoked, the others lead
// to the object that holds it: a registered type name (its first active instance) followed by
// fields, or fields starting at the receiver. A method is preferred over a field of the same name.
//
// Condition: single conditions joined by "&&"/"||" (also "&"/"|"), evaluated left to right without
// precedence (a||b&&c is (a or b) and c). A single condition is a path read as a boolean (negated
// with "!"), or two operands around one of == != < <= > >=; an operand is a path, a number
// (0.5f reads as 0.5; "." is the decimal separator) or a text in double quotes.
//
// Problems write one warning to the engine log and give the default value.
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace PeltoFramework {

namespace detail {
// What a member path resolved to.
struct ValoreMembro {
  engine::Value valore;
  const engine::TypeInfo* tipoEnum = nullptr;  // the enumeration of an enumeration field
  bool nonPrimitivo = false;                   // a record, list or asset: no value to hand out
};
ValoreMembro RisolviPercorso(const std::string& nomeEvento, engine::Object* destinatario);
ValoreMembro LeggiMembro(const engine::TypeInfo* tipo, const std::string& nomeCampo, void* oggetto);

void AvvisoValoreErrato(const std::string& nomeCampo);
void AvvisoGameObject(const std::string& nomeCampo);
bool Converti(const engine::Value& v, bool& out);
bool Converti(const engine::Value& v, int& out);
bool Converti(const engine::Value& v, long long& out);
bool Converti(const engine::Value& v, float& out);
bool Converti(const engine::Value& v, double& out);
bool Converti(const engine::Value& v, std::string& out);
bool Converti(const engine::Value& v, engine::Vector2& out);
bool Converti(const engine::Value& v, engine::Vector3& out);
bool Converti(const engine::Value& v, engine::Vector4& out);
bool Converti(const engine::Value& v, engine::Color& out);
// The untyped form: primitive values and objects pass; vectors and colours are not primitives.
bool Converti(const engine::Value& v, engine::Value& out);
}  // namespace detail

// `valore` converted to T (numbers of any width to each other, booleans, texts, enumeration values;
// an object to a pointer of its class). nomeCampo only names the member in warnings: "Send Message:
// gameObject non convertito! " for an object that is not a T, "Send Message: valore di ritorno
// errato! " for any other value that does not convert.
template <class T>
T ConvertiGeneric(const engine::Value& valore, const std::string& nomeCampo = "") {
  using engine::Value;
  if (valore.isNone()) return T{};
  if (valore.kind() == Value::Kind::Object) {
    engine::Object* o = valore.asObject();
    if (!o) return T{};  // a destroyed object reads as none
    if constexpr (std::is_same_v<T, Value>) {
      return valore;
    } else if constexpr (std::is_pointer_v<T> &&
                         std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
      if (auto* t = dynamic_cast<T>(o)) return t;
    }
    detail::AvvisoGameObject(nomeCampo);
    return T{};
  }
  T out{};
  if constexpr (std::is_enum_v<T>) {
    int n = 0;
    if (detail::Converti(valore, n) && valore.kind() != Value::Kind::String) return static_cast<T>(n);
  } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, long long> ||
                       std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                       std::is_same_v<T, engine::Vector2> || std::is_same_v<T, engine::Vector3> ||
                       std::is_same_v<T, engine::Vector4> || std::is_same_v<T, engine::Color> ||
                       std::is_same_v<T, Value>) {
    if (detail::Converti(valore, out)) return out;
  }
  detail::AvvisoValoreErrato(nomeCampo);
  return T{};
}

// Invokes the parameterless method, or reads the field, named nomeCampo of type `tipo` (then of
// its base types) on `oggetto` (for a component: its Component pointer), converted to T.
template <class T>
T PrendiValore(const engine::TypeInfo* tipo, const std::string& nomeCampo, void* oggetto) {
  detail::ValoreMembro v = detail::LeggiMembro(tipo, nomeCampo, oggetto);
  if (v.nonPrimitivo) {
    detail::AvvisoValoreErrato(nomeCampo);
    return T{};
  }
  return ConvertiGeneric<T>(v.valore, nomeCampo);
}

// The value of the member the path names, converted to T.
template <class T>
T SendMessage(const std::string& nomeEvento, engine::Object* destinatario = nullptr) {
  detail::ValoreMembro v = detail::RisolviPercorso(nomeEvento, destinatario);
  if (v.nonPrimitivo) {
    detail::AvvisoValoreErrato(nomeEvento.substr(nomeEvento.rfind('.') + 1));
    return T{};
  }
  return ConvertiGeneric<T>(v.valore, nomeEvento.substr(nomeEvento.rfind('.') + 1));
}
// The untyped form: a primitive value or an object; none for a method without result.
engine::Value SendMessage(const std::string& nomeEvento, engine::Object* destinatario = nullptr);

// None or a destroyed object: false; a boolean: itself; a number: non-zero; a text: not empty;
// anything else: true.
bool ConvertiInBooleana(const engine::Value& var);

bool ControllaCondizione(const std::string& condizione, engine::Object* oggetto);
bool ControllaCondizioneSingola(const std::string& condizione, engine::Object* oggetto);

}  // namespace PeltoFramework
