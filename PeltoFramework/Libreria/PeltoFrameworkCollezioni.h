#pragma once
// PeltoFramework: arrays and lists (both std::vector here), text, base64, dates and the printing
// of curve keys. The save packets are in PacchettoSalvataggio.h (they bring the JSON library).
//
// "Null" elements are those of pointer, handle (engine::Ref), shared_ptr and optional types that
// hold nothing; values of other types are never null.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "PeltoFramework/Libreria/DateTime.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace engine {
struct CurveKey;
class Curve;
}  // namespace engine

namespace PeltoFramework {

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
bool IsNullo(const T& v) {
  if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) return v == nullptr;
  else if constexpr (IsRef<T>::value || IsSharedPtr<T>::value) return !v;
  else if constexpr (IsOptional<T>::value) return !v.has_value();
  else return false;
}

template <class T, class = void>
struct Stampabile : std::false_type {};
template <class T>
struct Stampabile<T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
    : std::true_type {};

std::string TestoNumero(double v);
std::string TestoNumero(float v);

// The text of one element: texts as they are, numbers in the invariant format, objects by name,
// null elements as an empty text.
template <class T>
std::string Testo(const T& v) {
  if constexpr (std::is_same_v<T, std::string>) return v;
  else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) return v ? std::string(v) : std::string();
  else if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
  else if constexpr (std::is_floating_point_v<T>) return TestoNumero(v);
  else if constexpr (std::is_integral_v<T>) return std::to_string(v);
  else if constexpr (std::is_enum_v<T>) return std::to_string(static_cast<long long>(v));
  else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<T>>>)
    return v ? v->name : std::string();
  else if constexpr (IsRef<T>::value) return v ? v->name : std::string();
  else if constexpr (IsOptional<T>::value) return v ? Testo(*v) : std::string();
  else if constexpr (Stampabile<T>::value) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << v;
    return s.str();
  } else return std::string();
}
}  // namespace detail

// ---- arrays and lists ----

// The array one element longer, `elemento` last.
template <class T>
void AggiungiAllArray(std::vector<T>& array, T elemento) {
  array.push_back(std::move(elemento));
}
// The elements of arrayDaAggiungere appended (nothing happens for an empty one).
template <class T>
void ConcatenaArray(std::vector<T>& array, const std::vector<T>& arrayDaAggiungere) {
  if (arrayDaAggiungere.empty()) return;
  array.insert(array.end(), arrayDaAggiungere.begin(), arrayDaAggiungere.end());
}
// array2 holds copies of array1's elements (copied in place when the lengths match).
template <class T>
void CopiaArray(const std::vector<T>& array1, std::vector<T>& array2) {
  if (array1.size() == array2.size()) std::copy(array1.begin(), array1.end(), array2.begin());
  else array2 = array1;
}
// Same length and equal elements index by index (two empty arrays are equal).
template <class T>
bool ComparaArray(const std::vector<T>& array1, const std::vector<T>& array2) {
  return array1 == array2;
}
// False for a null element; otherwise whether some non-null element equals it.
template <class T>
bool Contains(const std::vector<T>& array, const T& elementoDaCercare) {
  if (detail::IsNullo(elementoDaCercare)) return false;
  for (const T& e : array)
    if (!detail::IsNullo(e) && e == elementoDaCercare) return true;
  return false;
}
template <class T>
std::vector<T> EliminaValoriNullDaArray(const std::vector<T>& array) {
  std::vector<T> out;
  for (const T& e : array)
    if (!detail::IsNullo(e)) out.push_back(e);
  return out;
}
// Moves every element one place: towards the back (the first place gets the last element when
// loop, else the default value) or, with indietreggia, towards the front (the last place gets the
// first element, or the default value). An empty collection is left as it is.
template <class T>
void Shift(std::vector<T>& array, bool loop = false, bool indietreggia = false) {
  if (array.empty()) return;
  const size_t n = array.size();
  if (indietreggia) {
    T primo = std::move(array[0]);
    for (size_t i = 0; i + 1 < n; ++i) array[i] = std::move(array[i + 1]);
    array[n - 1] = loop ? std::move(primo) : T{};
  } else {
    T ultimo = std::move(array[n - 1]);
    for (size_t i = n - 1; i >= 1; --i) array[i] = std::move(array[i - 1]);
    array[0] = loop ? std::move(ultimo) : T{};
  }
}
// Sorts in place with a comparison of two elements that returns < 0, 0 or > 0; equal elements
// may move.
template <class T, class Confronto>
void Ordina(std::vector<T>& lista, Confronto metodoPerParagonare) {
  std::sort(lista.begin(), lista.end(), [&](const T& a, const T& b) { return metodoPerParagonare(a, b) < 0; });
}
// Each element to the engine log as one information line.
template <class T>
void StampaArray(const std::vector<T>& array) {
  for (const T& e : array) engine::LogPlain(detail::Testo(e));
}
// Index for index, each object's first component of type T (none where there is none).
template <class T>
std::vector<T*> GetComponentInArray(const std::vector<engine::GameObject*>& arraySorgente) {
  std::vector<T*> out;
  out.reserve(arraySorgente.size());
  for (engine::GameObject* g : arraySorgente) out.push_back(g ? g->GetComponent<T>() : nullptr);
  return out;
}
template <class T>
std::vector<T*> GetComponentInArray(const std::vector<engine::Transform*>& arraySorgente) {
  std::vector<T*> out;
  out.reserve(arraySorgente.size());
  for (engine::Transform* t : arraySorgente) out.push_back(t ? t->gameObject().GetComponent<T>() : nullptr);
  return out;
}
// Every component of type T in the loaded scenes, inactive ones too: scenes in their loaded order,
// in each the root objects in order, each root with its subtree depth-first.
template <class T>
std::vector<T*> FindObjectsOfTypeAll() {
  std::vector<T*> out;
  for (engine::GameObject* root : engine::AllRootObjects())
    for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
  return out;
}

// ---- text ----

// How Contains compares text. The culture-aware kinds compare as the invariant culture does for
// these texts: ordinal, with case folded for the IgnoreCase kinds.
enum class StringComparison : int {
  CurrentCulture = 0,
  CurrentCultureIgnoreCase = 1,
  InvariantCulture = 2,
  InvariantCultureIgnoreCase = 3,
  Ordinal = 4,
  OrdinalIgnoreCase = 5,
};

// s cut at every character of separators, empty pieces dropped, the pieces joined with newVal.
std::string Replace(const std::string& s, const std::string& separators, const std::string& newVal);
bool Contains(const std::string& source, const std::string& parolaDaTrovare, StringComparison tipoComparazione);
// Standard base64 with padding of the text's UTF-8 bytes; safe mode writes '-' for '+' and '_' for '/'.
std::string ToBase64(const std::string& stringa, bool safeMode = false);
// The reverse; text that is not valid base64 throws std::invalid_argument.
std::string FromBase64(const std::string& stringa, bool safeMode = false);

// ---- dates (always in the invariant format) ----

// "dd/MM/yyyy HH:mm:ss", or "dd/MM/yyyy" without orario.
std::string ConvertiDateTimeInStringa(const DateTime& dateTime, bool orario = true);
std::string ToStringa(const DateTime& dateTime, bool orario = true);
// Exactly 10 characters read as "dd/MM/yyyy" (midnight), anything else as "dd/MM/yyyy HH:mm:ss".
// Text that does not match its format exactly throws std::invalid_argument.
DateTime ConvertiStringaInDateTime(const std::string& dateTime);
DateTime ToDateTime(const std::string& stringa);

// ---- curve printing ----

// "Time: t ♦ Value: v ♦ InTangent: i ♦ OutTangent: o ♦ InWeight: wi ♦ OutWeight: wo ♦ Weighted Mode: " and
// the weighting mode's name.
std::string StampaKeyframe(const engine::CurveKey& keyframe);
// Walks the keys and prints nothing: an empty text.
std::string StampaCurvaAnimazione(const engine::Curve& curva);

}  // namespace PeltoFramework
