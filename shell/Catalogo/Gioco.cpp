/*
 * Turns the catalogue's JSON text into Gioco records. Carica fetches the text asset and passes it
 * to Leggi, which parses it, fills each entry through reflection and checks the ids; Trova repeats
 * the whole load to pick one entry. ContestoCatalogo makes a field fail when reading it would need
 * a scene object, asset or template to be resolved.
 */
#include "shell/Catalogo/Gioco.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Data.h"
#include "engine/scene/Resources.h"

namespace Quorvane::Vessaros {

namespace {

// Catalogue entries name resources by path text, never by reference.
class ContestoCatalogo final : public engine::LoadContext {
 public:
  engine::GameObject* ResolveObject(const engine::Data&) override {
    throw engine::DataError("a catalogue entry cannot reference scene objects");
  }
  std::shared_ptr<void> ResolveAsset(const engine::Data&, std::type_index, const char*) override {
    throw engine::DataError("a catalogue entry names resources by their path text");
  }
  engine::GameObject* ResolveTemplate(const engine::Data&) override {
    throw engine::DataError("a catalogue entry cannot reference templates");
  }
};

}  // namespace

bool Catalogo::Leggi(const std::string& file, const std::string& text, std::vector<Gioco>& out, std::string& error) {
  // Emptied before anything can fail, so a caller never goes on with entries from an earlier read.
  out.clear();
  nlohmann::ordered_json doc;
  try {
    // The last two flags make the parser throw on bad input and skip comments, so the authored
    // file may contain them.
    doc = nlohmann::ordered_json::parse(text, nullptr, true, true);
  } catch (const std::exception& e) {
    error = file + ": not JSON: " + e.what();
    return false;
  }
  if (!doc.is_object() || !doc.contains("giochi") || !doc["giochi"].is_array()) {
    error = file + ": expected {\"giochi\": [...]}";
    return false;
  }
  std::set<std::string> visti;
  std::vector<Gioco> letti;  // handed out only when the whole file is good
  ContestoCatalogo ctx;
  const auto& lista = doc["giochi"];
  for (size_t i = 0; i < lista.size(); ++i) {
    Gioco g;
    // The index counts from 0: a fault in the third entry is reported at giochi[2].
    const std::string dove = file + ": giochi[" + std::to_string(i) + "]";
    try {
      engine::ReadRecord(engine::TypeOf<Gioco>(), &g, engine::Data(&lista[i]), ctx);
    } catch (const std::exception& e) {
      error = dove + ": " + e.what();
      return false;
    }
    if (g.id.empty()) {
      error = dove + ": id is missing";
      return false;
    }
    // insert gives false in second when the id is already in the set.
    if (!visti.insert(g.id).second) {
      error = dove + ": id \"" + g.id + "\" is given twice";
      return false;
    }
    letti.push_back(std::move(g));
  }
  out = std::move(letti);
  return true;
}

bool Catalogo::Carica(std::vector<Gioco>& out, std::string& error) {
  auto asset = engine::Resources::Load<engine::TextAsset>(kRisorsa);
  if (!asset) {
    error = std::string("no catalogue \"") + kRisorsa + "\" among the resources";
    return false;
  }
  return Leggi(std::string(kRisorsa) + ".json", asset->text, out, error);
}

// Reads the catalogue anew on each call and drops the error text, so a broken file looks the same
// as an unknown id. The caller gets its own copy of the entry.
std::optional<Gioco> Catalogo::Trova(const std::string& id) {
  std::vector<Gioco> giochi;
  std::string error;
  if (!Carica(giochi, error)) return std::nullopt;
  for (auto& g : giochi)
    if (g.id == id) return g;
  return std::nullopt;
}

void Gioco::Reflect(engine::Reflector<Gioco>& r) {
  ENGINE_FIELDS(r, id, isSingle, includeInRelease, showMenuNextLevel, skipDifficulty, nome, descrizione, immagineHeader,
                coloreSfondoGioco, tutorialVideoUrl, tutorialVideoPreview);
}

}  // namespace Quorvane::Vessaros

