#include "PeltoFramework/Base/SaveManager.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "PeltoFramework/Libreria/PeltoFrameworkCollezioni.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/store/Files.h"

using json = nlohmann::ordered_json;
using pelto_save_detail::Descrittore;
using pelto_save_detail::Genere;

namespace {

// The save folder of the current engine context.
struct StatoSalvataggi {
  std::string percorso;
  bool inizializzato = false;
};
StatoSalvataggi& Stato() { return engine::Engine::Current().Service<StatoSalvataggi>(); }

// ---- values <-> JSON ----

json ScriviRecord(const engine::TypeInfo& t, const void* obj);

// The shortest text that reads back as the same float: 0.1f is written 0.1.
json Corto(float v) {
  if (!std::isfinite(v)) return nullptr;
  char buffer[32];
  auto r = std::to_chars(buffer, buffer + sizeof buffer - 1, v);
  *r.ptr = '\0';
  return std::strtod(buffer, nullptr);
}
void LeggiRecord(const engine::TypeInfo& t, void* obj, const json& j);

json ScriviIntero(const void* p, const Descrittore& d) {
  if (d.conSegno) {
    switch (d.byte) {
      case 1: return *static_cast<const int8_t*>(p);
      case 2: return *static_cast<const int16_t*>(p);
      case 8: return *static_cast<const int64_t*>(p);
      default: return *static_cast<const int32_t*>(p);
    }
  }
  switch (d.byte) {
    case 1: return *static_cast<const uint8_t*>(p);
    case 2: return *static_cast<const uint16_t*>(p);
    case 8: return *static_cast<const uint64_t*>(p);
    default: return *static_cast<const uint32_t*>(p);
  }
}

void LeggiIntero(void* p, const Descrittore& d, const json& j) {
  if (!j.is_number()) return;
  int64_t v = j.is_number_float() ? static_cast<int64_t>(j.get<double>()) : j.get<int64_t>();
  switch (d.byte) {
    case 1: *static_cast<int8_t*>(p) = static_cast<int8_t>(v); break;
    case 2: *static_cast<int16_t*>(p) = static_cast<int16_t>(v); break;
    case 8:
      if (d.conSegno) *static_cast<int64_t*>(p) = v;
      else *static_cast<uint64_t*>(p) = j.is_number_unsigned() ? j.get<uint64_t>() : static_cast<uint64_t>(v);
      break;
    default: *static_cast<int32_t*>(p) = static_cast<int32_t>(v); break;
  }
}

json ScriviValore(const void* p, const Descrittore& d) {
  switch (d.genere) {
    case Genere::Bool: return *static_cast<const bool*>(p);
    case Genere::Int:
    case Genere::Int64: return ScriviIntero(p, d);
    case Genere::Float: return Corto(*static_cast<const float*>(p));
    case Genere::Double: return *static_cast<const double*>(p);
    case Genere::String: return *static_cast<const std::string*>(p);
    case Genere::Record: return ScriviRecord(*d.record, p);
  }
  return nullptr;
}

void LeggiValore(void* p, const Descrittore& d, const json& j) {
  switch (d.genere) {
    case Genere::Bool:
      if (j.is_boolean()) *static_cast<bool*>(p) = j.get<bool>();
      break;
    case Genere::Int:
    case Genere::Int64: LeggiIntero(p, d, j); break;
    case Genere::Float:
      if (j.is_number()) *static_cast<float*>(p) = j.get<float>();
      break;
    case Genere::Double:
      if (j.is_number()) *static_cast<double*>(p) = j.get<double>();
      break;
    case Genere::String:
      if (j.is_string()) *static_cast<std::string*>(p) = j.get<std::string>();
      break;
    case Genere::Record:
      if (j.is_object()) LeggiRecord(*d.record, p, j);
      break;
  }
}

// A reflected field's descriptor when its storage is known exactly; false otherwise.
bool DescrittoreCampo(const engine::FieldInfo& f, Descrittore& d) {
  if (f.record) {
    d = {Genere::Record, f.record};
    return true;
  }
  const std::string& n = f.typeName;
  if (n == "bool") d = {Genere::Bool};
  else if (n == "int") d = {Genere::Int, nullptr, 4, true};
  else if (n == "unsigned int") d = {Genere::Int, nullptr, 4, false};
  else if (n == "long") d = {Genere::Int64, nullptr, 8, true};
  else if (n == "float") d = {Genere::Float};
  else if (n == "double") d = {Genere::Double};
  else if (n == "string") d = {Genere::String};
  else return false;
  return f.address != nullptr;
}

json DaValue(const engine::Value& v) {
  using K = engine::Value::Kind;
  switch (v.kind()) {
    case K::Bool: return v.asBool();
    case K::Int: return v.asInt();
    case K::Float: return Corto(v.asFloat());
    case K::String: return v.asString();
    // Vectors and colours as [x, y, ...], as the save packets and the authored data write them.
    case K::Vector2: {
      auto x = v.asVector2();
      return json::array({Corto(x.x), Corto(x.y)});
    }
    case K::Vector3: {
      auto x = v.asVector3();
      return json::array({Corto(x.x), Corto(x.y), Corto(x.z)});
    }
    case K::Vector4: {
      auto x = v.asVector4();
      return json::array({Corto(x.x), Corto(x.y), Corto(x.z), Corto(x.w)});
    }
    case K::Color: {
      auto c = v.asColor();
      return json::array({Corto(c.r), Corto(c.g), Corto(c.b), Corto(c.a)});
    }
    default: return json();  // not a plain value (references, lists): not saved
  }
}

// Component `i` of [x, y, ...], or member `k` of {"x": ...}.
float Num(const json& j, size_t i, const char* k) {
  if (j.is_array()) return i < j.size() && j[i].is_number() ? j[i].get<float>() : 0.0f;
  auto it = j.find(k);
  return it != j.end() && it->is_number() ? it->get<float>() : 0.0f;
}

engine::Value AValue(const json& j, const std::string& typeName) {
  if (j.is_boolean()) return engine::Value(j.get<bool>());
  if (j.is_number_integer()) return engine::Value(j.get<int>());
  if (j.is_number()) return engine::Value(j.get<float>());
  if (j.is_string()) return engine::Value(j.get<std::string>());
  if (j.is_object() || j.is_array()) {
    if (typeName == "Color")
      return engine::Value(engine::Color(Num(j, 0, "r"), Num(j, 1, "g"), Num(j, 2, "b"), Num(j, 3, "a")));
    if (typeName == "Vector2") return engine::Value(engine::Vector2(Num(j, 0, "x"), Num(j, 1, "y")));
    if (typeName == "Vector4")
      return engine::Value(engine::Vector4(Num(j, 0, "x"), Num(j, 1, "y"), Num(j, 2, "z"), Num(j, 3, "w")));
    if (typeName == "Vector3") return engine::Value(engine::Vector3(Num(j, 0, "x"), Num(j, 1, "y"), Num(j, 2, "z")));
  }
  return {};
}

json ScriviRecord(const engine::TypeInfo& t, const void* obj) {
  json out = json::object();
  t.ForEachField([&](const engine::FieldInfo& f) {
    Descrittore d;
    void* p = const_cast<void*>(obj);
    if (DescrittoreCampo(f, d)) {
      out[f.name] = ScriviValore(f.address(p), d);
    } else if (f.get) {
      json j = DaValue(f.get(obj));
      if (!j.is_null()) out[f.name] = std::move(j);
    }
  });
  return out;
}

void LeggiRecord(const engine::TypeInfo& t, void* obj, const json& j) {
  t.ForEachField([&](const engine::FieldInfo& f) {
    auto it = j.find(f.name);
    if (it == j.end() || it->is_null()) return;
    Descrittore d;
    if (DescrittoreCampo(f, d)) {
      LeggiValore(f.address(obj), d, *it);
    } else if (f.set) {
      engine::Value v = AValue(*it, f.typeName);
      if (!v.isNone()) f.set(obj, v);
    }
  });
}

}  // namespace

namespace pelto_save_detail {

std::string Scrivi(const std::string& chiave, const void* valore, const Descrittore& d) {
  json packet = json::object();
  packet["chiave"] = chiave;
  packet["valore"] = valore ? ScriviValore(valore, d) : json();
  return packet.dump();
}

bool Leggi(const std::string& testo, void* valore, const Descrittore& d) {
  if (testo.empty()) return false;
  json j;
  try {
    j = json::parse(testo);
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("SaveManager: the save file is not valid JSON (") + e.what() + ")");
  }
  if (!j.is_object()) return false;
  auto it = j.find("valore");
  if (it == j.end() || it->is_null()) return false;
  LeggiValore(valore, d, *it);
  return true;
}

}  // namespace pelto_save_detail

// ---- SaveManager ----

void SaveManager::Inizializza(TipoPercorsoSalvataggio percorsoSalvataggio, const std::string& percorsoManuale) {
  std::string base;
  switch (percorsoSalvataggio) {
    case TipoPercorsoSalvataggio::Manuale: base = percorsoManuale; break;
    case TipoPercorsoSalvataggio::Portable: base = engine::Resources::AssetsDir(); break;
    case TipoPercorsoSalvataggio::Automatico: base = GetDataPath(); break;
  }
  StatoSalvataggi& s = Stato();
  s.percorso = engine::Files::Join(base, cartellaSalvataggio);
  std::string errore;
  if (!engine::Files::CreateDirectories(s.percorso, &errore))
    engine::LogError("SaveManager: cannot create the save folder " + s.percorso + ": " + errore);
  s.inizializzato = true;
}

std::string SaveManager::GetDataPath() { return engine::Files::PrivateDir(); }

std::string SaveManager::PrendiPercorsoSalvataggio() { return Stato().percorso; }

bool SaveManager::inizializzato() { return Stato().inizializzato; }

void SaveManager::AssicuraInizializzato() {
  if (!Stato().inizializzato) Inizializza(TipoPercorsoSalvataggio::Automatico);
}

void SaveManager::AvvisaDateTime() {
  engine::LogWarning("SaveManager: Attento! Non salvare direttamente DateTime ma convertilo in long!");
}

std::string SaveManager::PercorsoFile(const std::string& chiave, bool nomeFileCriptato) {
  AssicuraInizializzato();
  std::string nome = nomeFileCriptato ? PeltoFramework::ToBase64(chiave, true) : chiave;
  if (!engine::Files::IsSafeRelativeName(nome) || nome.find('/') != std::string::npos) {
    engine::LogWarning("SaveManager: La chiave non è un nome di file valido: " + chiave);
    return {};
  }
  return Stato().percorso + "/" + nome + estensione;
}

std::optional<std::string> SaveManager::SalvaTesto(const std::string& chiave, const Descrittore& d, const void* valore,
                                                   bool valoreCriptato, bool nomeFileCriptato) {
  AssicuraInizializzato();
  if (chiave.empty()) {
    engine::LogWarning("SaveManager: La chiave non può essere vuota!");
    return std::nullopt;
  }
  std::string file = PercorsoFile(chiave, nomeFileCriptato);
  if (file.empty()) return std::nullopt;
  std::string testo = pelto_save_detail::Scrivi(chiave, valore, d);
  if (valoreCriptato) testo = PeltoFramework::ToBase64(testo, false);
  std::string errore;
  if (!engine::Files::WriteAtomic(file, testo, &errore))
    throw std::runtime_error("SaveManager: cannot write " + file + ": " + errore);
  return testo;
}

std::optional<std::string> SaveManager::CaricaTesto(const std::string& chiave, bool valoreCriptato, bool nomeFileCriptato) {
  AssicuraInizializzato();
  if (!Esiste(chiave, nomeFileCriptato)) return std::nullopt;
  std::string file = PercorsoFile(chiave, nomeFileCriptato);
  std::string testo, errore;
  if (!engine::Files::ReadAll(file, testo, &errore))
    throw std::runtime_error("SaveManager: cannot read " + file + ": " + errore);
  if (valoreCriptato) {
    try {
      testo = PeltoFramework::FromBase64(testo, false);
    } catch (const std::exception& e) {
      throw std::runtime_error("SaveManager: " + file + " is not valid base64 (" + e.what() + ")");
    }
  }
  return testo;
}

bool SaveManager::Esiste(const std::string& chiave, bool criptato) {
  std::string file = PercorsoFile(chiave, criptato);
  return !file.empty() && engine::Files::Exists(file);
}

bool SaveManager::Cancella(const std::string& chiave, bool nomeFileCriptato) {
  std::string file = PercorsoFile(chiave, nomeFileCriptato);
  return !file.empty() && engine::Files::Remove(file);
}

void SaveManager::CancellaTutto() {
  AssicuraInizializzato();
  const std::string& cartella = Stato().percorso;
  for (const std::string& nome : engine::Files::ListDirectory(cartella)) {
    std::string path = cartella + "/" + nome;
    engine::Files::Remove(path);  // folders are refused and stay
  }
}
