/*
 * Converts reflected objects to ordered JSON and back, driven by their field descriptions. Writing
 * recurses through records and lists, copies plain scalars from their storage and leaves the rest
 * to the engine's generic value; null means "not saved" throughout. Reading overlays the JSON on
 * an existing object, so a field absent from it keeps its present value.
 */
#include "PeltoFramework/Libreria/PacchettoSalvataggio.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <typeindex>

#include "engine/core/Data.h"

namespace PeltoFramework {

void to_json(nlohmann::ordered_json& j, const JsonDateTime& d) { j = nlohmann::ordered_json{{"value", d.value}}; }
// A missing "value" makes at() throw the JSON library's exception, not a DataError.
void from_json(const nlohmann::ordered_json& j, JsonDateTime& d) { d.value = j.at("value").get<int64_t>(); }

namespace detail {

nlohmann::ordered_json NumeroCorto(float v) {
  // JSON has no NaN or infinity. A null here omits a float field, but stays as an element inside a
  // vector or colour array.
  if (!std::isfinite(v)) return nullptr;
  // The shortest text that reads back as the same float, read as a double: 0.1f stays 0.1.
  char buffer[32];
  // One byte is held back for the terminator strtod needs. Widening 0.1f directly would store
  // 0.10000000149011612.
  auto r = std::to_chars(buffer, buffer + sizeof buffer - 1, v);
  *r.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

namespace {
nlohmann::ordered_json Valore(const engine::Value& v) {
  using K = engine::Value::Kind;
  switch (v.kind()) {
    case K::Bool: return v.asBool();
    case K::Int: return v.asInt();
    case K::Float: return NumeroCorto(v.asFloat());
    case K::String: return v.asString();
    case K::Vector2: {
      auto x = v.asVector2();
      return nlohmann::ordered_json::array({NumeroCorto(x.x), NumeroCorto(x.y)});
    }
    case K::Vector3: {
      auto x = v.asVector3();
      return nlohmann::ordered_json::array({NumeroCorto(x.x), NumeroCorto(x.y), NumeroCorto(x.z)});
    }
    case K::Vector4: {
      auto x = v.asVector4();
      return nlohmann::ordered_json::array({NumeroCorto(x.x), NumeroCorto(x.y), NumeroCorto(x.z), NumeroCorto(x.w)});
    }
    case K::Color: {
      auto c = v.asColor();
      return nlohmann::ordered_json::array({NumeroCorto(c.r), NumeroCorto(c.g), NumeroCorto(c.b), NumeroCorto(c.a)});
    }
    default: return nlohmann::ordered_json();  // none and references: not saved
  }
}

// Saved values hold no references to scene objects or assets.
class ContestoSalvataggio : public engine::LoadContext {
 public:
  engine::GameObject* ResolveObject(const engine::Data&) override {
    throw engine::DataError("a saved value holds no scene references");
  }
  std::shared_ptr<void> ResolveAsset(const engine::Data&, std::type_index, const char*) override {
    throw engine::DataError("a saved value holds no assets");
  }
  engine::GameObject* ResolveTemplate(const engine::Data&) override {
    throw engine::DataError("a saved value holds no templates");
  }
};
}  // namespace

namespace {
using json = nlohmann::ordered_json;

// A plain value read straight from its storage, so that long and double keep every digit; nullopt
// when the type is not one of them.
std::optional<json> ScalareInJson(std::type_index tipo, const void* p) {
  // The match is on the exact type, so any other type falls through to the caller's generic path.
  if (tipo == typeid(bool)) return json(*static_cast<const bool*>(p));
  if (tipo == typeid(int)) return json(*static_cast<const int*>(p));
  if (tipo == typeid(unsigned)) return json(*static_cast<const unsigned*>(p));
  if (tipo == typeid(long long)) return json(*static_cast<const long long*>(p));
  if (tipo == typeid(float)) return NumeroCorto(*static_cast<const float*>(p));
  if (tipo == typeid(double)) return json(*static_cast<const double*>(p));
  if (tipo == typeid(std::string)) return json(*static_cast<const std::string*>(p));
  return std::nullopt;
}

// Null when an element cannot be saved (a reference, a nested list): then neither can the list.
json ListaInJson(const engine::ListInfo& l, void* lista) {
  json a = json::array();
  const size_t n = l.size(lista);
  for (size_t i = 0; i < n; ++i) {
    void* e = l.element ? l.element(lista, i) : nullptr;
    json v;
    if (l.record) v = RecordInJson(*l.record, e);
    else if (auto esatto = e ? ScalareInJson(l.elementType, e) : std::nullopt) v = std::move(*esatto);
    else v = Valore(l.get(lista, i));
    // Skipping the element would shift later indices, so {1, NaN, 3} gives null rather than [1,
    // 3]. An empty list still gives [], which is saved.
    if (v.is_null()) return nullptr;
    a.push_back(std::move(v));
  }
  return a;
}

// A list of records is read element by element, each like a saved record: fresh defaults, members
// that are no field ignored.
void ListaDiRecordDaJson(const engine::ListInfo& l, void* lista, const json& j) {
  if (!j.is_null() && !j.is_array()) throw engine::DataError(std::string("expected a list, found ") + j.type_name());
  // Emptying first makes the second resize create every element anew; otherwise members missing
  // from the JSON would keep old values. A JSON null leaves the list empty, while a wrong type has
  // already thrown with the list untouched.
  l.resize(lista, 0);
  if (j.is_null()) return;
  l.resize(lista, j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    try {
      RecordDaJson(*l.record, l.element(lista, i), j[i]);
    } catch (const engine::DataError& e) {
      throw engine::DataError("[" + std::to_string(i) + "]: " + e.what());
    }
  }
}
}  // namespace

json RecordInJson(const engine::TypeInfo& tipo, const void* oggetto) {
  json j = json::object();
  // The address accessors take a mutable pointer; the object is only read here.
  void* o = const_cast<void*>(oggetto);
  tipo.ForEachField([&](const engine::FieldInfo& f) {
    void* p = f.address ? f.address(o) : nullptr;
    json v;
    if (f.record) v = RecordInJson(*f.record, p);
    else if (f.list) v = ListaInJson(*f.list, p);
    else if (auto esatto = p ? ScalareInJson(f.cppType, p) : std::nullopt) v = std::move(*esatto);
    else v = Valore(f.get(oggetto));
    // Omitting the key lets a later read keep the target's own value for this field.
    if (!v.is_null()) j[f.name] = std::move(v);
  });
  return j;
}

// Fields are written as they are visited, so an error leaves the earlier ones already changed. A
// nested record given as null throws too, since it is no object.
void RecordDaJson(const engine::TypeInfo& tipo, void* oggetto, const json& j) {
  if (!j.is_object()) throw engine::DataError("expected an object of " + tipo.shortName);
  ContestoSalvataggio contesto;
  tipo.ForEachField([&](const engine::FieldInfo& f) {
    auto it = j.find(f.name);
    if (it == j.end()) return;
    try {
      if (f.record) RecordDaJson(*f.record, f.address(oggetto), *it);
      else if (f.list && f.list->record) ListaDiRecordDaJson(*f.list, f.address(oggetto), *it);
      else f.read(oggetto, engine::Data(&*it), contesto);
    } catch (const engine::DataError& e) {
      // Each level prepends its name, so a bad member reads like "items: [2]: count: ...".
      throw engine::DataError(f.name + ": " + e.what());
    }
  });
}

}  // namespace detail
}  // namespace PeltoFramework
