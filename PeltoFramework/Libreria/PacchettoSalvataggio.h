#pragma once
// PeltoFramework: the key-value packet in which saved values are stored, as compact JSON
// {"chiave": key, "valore": value}, optionally in base64.
//
// How a value is written: numbers, texts and bools as JSON literals; enumeration values as their
// numbers; records (types with a static Reflect) as objects of their registered fields in
// declaration order (long and double fields to the last digit; vectors and colours as [x, y, ...];
// list fields as arrays, of objects for lists of records; references are not saved, nor a list
// holding them; nested records must be registered); JsonDateTime as {"value": n}; anything else
// the JSON library knows (lists, maps) as it writes it.
//
// This header brings the JSON library: include it in .cpp files only.
#include <cctype>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "PeltoFramework/Libreria/DateTime.h"
#include "PeltoFramework/Libreria/PeltoFrameworkCollezioni.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace PeltoFramework {

template <class T>
struct PacchettoSalvataggio {
  std::string chiave;
  T valore{};

  PacchettoSalvataggio() = default;
  PacchettoSalvataggio(std::string _chiave, T _valore) : chiave(std::move(_chiave)), valore(std::move(_valore)) {}
};

void to_json(nlohmann::ordered_json& j, const JsonDateTime& d);
void from_json(const nlohmann::ordered_json& j, JsonDateTime& d);

namespace detail {
nlohmann::ordered_json NumeroCorto(float v);  // 0.1f written as 0.1
nlohmann::ordered_json RecordInJson(const engine::TypeInfo& tipo, const void* oggetto);
// Fields not named in the JSON keep their values; members that are no field are ignored. A value
// of the wrong kind throws engine::DataError naming the field.
void RecordDaJson(const engine::TypeInfo& tipo, void* oggetto, const nlohmann::ordered_json& j);

template <class T>
constexpr bool EUnRecord = engine::Reflectable<T> && !std::is_base_of_v<engine::Object, T>;

template <class T>
nlohmann::ordered_json ValoreInJson(const T& v) {
  if constexpr (std::is_same_v<T, float>) return NumeroCorto(v);
  else if constexpr (std::is_enum_v<T>) return static_cast<long long>(v);
  else if constexpr (EUnRecord<T>) return RecordInJson(engine::TypeOf<T>(), &v);
  else return nlohmann::ordered_json(v);
}

template <class T>
void ValoreDaJson(const nlohmann::ordered_json& j, T& out) {
  if constexpr (std::is_enum_v<T>) out = static_cast<T>(j.get<long long>());
  else if constexpr (EUnRecord<T>) RecordDaJson(engine::TypeOf<T>(), &out, j);
  else j.get_to(out);
}
}  // namespace detail

// The packet's JSON text; when criptato, that text in base64 (without safe mode).
template <class T>
std::string ConvertiInStringa(const std::string& chiave, const T& valore, bool criptato = true) {
  nlohmann::ordered_json j;
  j["chiave"] = chiave;
  j["valore"] = detail::ValoreInJson(valore);
  std::string testo = j.dump();
  return criptato ? ToBase64(testo) : testo;
}

// The value of the packet in the JSON text (plain JSON: decode base64 first). A text that yields no
// packet (empty, null, no "valore") gives the default value; text that is not JSON throws.
template <class T>
T ConvertiInOggetto(const std::string& stringa) {
  bool vuoto = true;
  for (char c : stringa) vuoto = vuoto && std::isspace(static_cast<unsigned char>(c));
  if (vuoto) return T{};
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(stringa);
  if (!j.is_object()) return T{};
  auto it = j.find("valore");
  if (it == j.end() || it->is_null()) return T{};
  T out{};
  detail::ValoreDaJson(*it, out);
  return out;
}

}  // namespace PeltoFramework
