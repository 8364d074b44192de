/*
 * Loads an app's description from JSON and answers what the promotion panels ask about it: whether
 * this device meets its requirements and which store page to open. The loader registered during
 * static initialisation hands a file to CaricaFile, which parses it and fills the record through
 * the field list in Reflect, with ContestoAsset resolving the asset references. Store links are
 * looked up in the settings on each call, so the authored links only serve as fallbacks.
 */
#include "shell/Promozione/GiocoMoreGames.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/Traduzione.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/store/Settings.h"
#include "shared/Models/RemoteConfigBase.h"
#include "shell/Menus/ControllerMenu.h"

namespace Quorvane::Vessaros {

namespace {

// An app's description references assets (its thumbnail) and nothing else. A texture may come
// from a picture of any kind the sprites take, SVG included.
class ContestoAsset final : public engine::LoadContext {
 public:
  engine::GameObject* ResolveObject(const engine::Data&) override {
    throw engine::DataError("an app's description cannot reference scene objects");
  }
  // Throws on a missing or wrongly typed asset, so a bad reference makes CaricaFile reject the
  // whole app instead of delivering it without its thumbnail.
  std::shared_ptr<void> ResolveAsset(const engine::Data& d, std::type_index type, const char* typeName) override {
    if (!d.isObject() || !d.find("asset").isString()) throw engine::DataError("expected an asset {\"asset\": \"path\"}");
    const std::string path = d.find("asset").asString();
    if (!engine::Resources::Exists(path)) throw engine::DataError("no asset \"" + path + "\"");
    // A texture whose file is an SVG is obtained by loading the sprite and sharing its texture. If
    // no sprite comes back, the ordinary load below still gets its turn.
    if (type == std::type_index(typeid(engine::Texture)) && !engine::Resources::FilePath(path, ".svg").empty()) {
      if (auto sprite = engine::Resources::Load<engine::Sprite>(path))
        return std::static_pointer_cast<engine::Texture>(sprite->texture());
    }
    std::shared_ptr<void> a = engine::Resources::LoadUntyped(path, type);
    if (!a) throw engine::DataError(std::string("asset \"") + path + "\" is not a " + typeName);
    return a;
  }
  engine::GameObject* ResolveTemplate(const engine::Data&) override {
    throw engine::DataError("an app's description cannot reference templates");
  }
};

// The comma expression discards the registration's result and yields true, so initialising this
// constant is what registers the loader.
const bool g_loader =
    (engine::Resources::RegisterLoader<GiocoMoreGames>({".giocoMoreGames"}, &GiocoMoreGames::CaricaFile), true);

}  // namespace

// Returns null on failure and puts the reason in `error` when one is given. Parse errors and the
// exceptions thrown by ContestoAsset are caught here and reported with the file name.
std::shared_ptr<GiocoMoreGames> GiocoMoreGames::CaricaFile(const std::string& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + file;
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    auto doc = nlohmann::ordered_json::parse(ss.str(), nullptr, true, /*ignore_comments=*/true);
    auto out = std::make_shared<GiocoMoreGames>();
    ContestoAsset ctx;
    engine::ReadRecord(engine::TypeOf<GiocoMoreGames>(), out.get(), engine::Data(&doc), ctx);
    return out;
  } catch (const std::exception& e) {
    if (error) *error = file + ": " + e.what();
    return nullptr;
  }
}

// Linux reports MemTotal in kB, so 3932160 becomes 3840 MB. The result is 0 when the file or the
// entry cannot be read, and ControllaSeRequisitiOK then refuses an app with a positive ramMinima.
int GiocoMoreGames::MemoriaDispositivoMB() {
  std::ifstream f("/proc/meminfo");
  std::string nome;
  long long kb = 0;
  while (f >> nome >> kb) {
    if (nome == "MemTotal:") return static_cast<int>(kb / 1024);
    // Skips the unit and the line break, so that the next read starts at an entry's name.
    f.ignore(64, '\n');
  }
  return 0;
}

bool GiocoMoreGames::CrossPromoNembrio() {
  try {
    auto* remote = Models::RemoteConfigModel::instance();
    return remote && remote->crossPromoNembrio;
  } catch (const std::exception&) {
    return false;
  }
}

bool GiocoMoreGames::ControllaSeRequisitiOK() const {
  // An empty exclusion list bars no interface. The memory bound is inclusive: 1000 MB satisfies a
  // ramMinima of 1000.
  if (!apiEscluse.empty() && std::find(apiEscluse.begin(), apiEscluse.end(), ApiDispositivo()) != apiEscluse.end())
    return false;
  return MemoriaDispositivoMB() >= ramMinima;
}

std::string GiocoMoreGames::LinkAndroid() const {
  return chiaveImpostazioni.empty() ? linkAndroid : engine::Settings::Get(chiaveImpostazioni + ".linkAndroid", linkAndroid);
}

std::string GiocoMoreGames::LinkIOS() const {
  return chiaveImpostazioni.empty() ? linkIOS : engine::Settings::Get(chiaveImpostazioni + ".linkIOS", linkIOS);
}

std::string GiocoMoreGames::LinkNegozio() const {
  return engine::Application::platform() == engine::RuntimePlatform::Android ? LinkAndroid() : LinkIOS();
}

void GiocoMoreGames::ApriNegozio(const std::string& link) {
  if (!link.empty()) {
    engine::Application::OpenURL(link);
    return;
  }
  Shared::Log::Info("Store page not set: showing the toast");
  // The toast needs the menu controller; before that exists, an empty link leaves only the log
  // entry.
  if (!Menus::ControllerMenu::IsCreato()) return;
  if (auto testo = engine::Resources::Load<StringaTradotta>(kTestoNegozioNonImpostato))
    Menus::ControllerMenu::Instance()->OpenMenuToast(*testo);
}

void GiocoMoreGames::Reflect(engine::Reflector<GiocoMoreGames>& r) {
  ENGINE_FIELDS(r, titoloGioco, bundleId, videoClip, urlVideoClip, thumbnail, linkAndroid, linkIOS, chiavePromozione,
                ramMinima, apiEscluse, chiaveImpostazioni);
}

}  // namespace Quorvane::Vessaros
