#include "PeltoFramework/Libreria/PacchettoSalvataggio.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Data.h"

namespace PeltoFramework {

void to_json(nlohmann::ordered_json& j, const JsonDateTime& d) { j = nlohmann::ordered_json{{"value", d.value}}; }
void from_json(const nlohmann::ordered_json& j, JsonDateTime& d) { d.value = j.at("value").get<int64_t>(); }

namespace detail {

nlohmann::ordered_json NumeroCorto(float v) {
  if (!std::isfinite(v)) return nullptr;
  // The shortest text that reads back as the same float, read as a double: 0.1f stays 0.1.
  char buffer[32];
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

nlohmann::ordered_json RecordInJson(const engine::TypeInfo& tipo, const void* oggetto) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  void* o = const_cast<void*>(oggetto);
  tipo.ForEachField([&](const engine::FieldInfo& f) {
    if (f.record) {
      j[f.name] = RecordInJson(*f.record, f.address(o));
      return;
    }
    nlohmann::ordered_json v = Valore(f.get(oggetto));
    if (!v.is_null()) j[f.name] = std::move(v);
  });
  return j;
}

void RecordDaJson(const engine::TypeInfo& tipo, void* oggetto, const nlohmann::ordered_json& j) {
  if (!j.is_object()) throw engine::DataError("expected an object of " + tipo.shortName);
  ContestoSalvataggio contesto;
  tipo.ForEachField([&](const engine::FieldInfo& f) {
    auto it = j.find(f.name);
    if (it == j.end()) return;
    if (f.record) RecordDaJson(*f.record, f.address(oggetto), *it);
    else f.read(oggetto, engine::Data(&*it), contesto);
  });
}

}  // namespace detail
}  // namespace PeltoFramework
