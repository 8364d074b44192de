#include "shell/Promozione/GiocoMoreGames.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/platform/Application.h"
#include "engine/render/Texture.h"
#include "shared/Models/RemoteConfigBase.h"

namespace Quorvane::Vessaros {

int GiocoMoreGames::MemoriaDispositivoMB() {
  std::ifstream f("/proc/meminfo");
  std::string nome;
  long long kb = 0;
  while (f >> nome >> kb) {
    if (nome == "MemTotal:") return static_cast<int>(kb / 1024);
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
  if (!apiEscluse.empty() && std::find(apiEscluse.begin(), apiEscluse.end(), ApiDispositivo()) != apiEscluse.end())
    return false;
  return MemoriaDispositivoMB() >= ramMinima;
}

const std::string& GiocoMoreGames::LinkNegozio() const {
  return engine::Application::platform() == engine::RuntimePlatform::Android ? linkAndroid : linkIOS;
}

void GiocoMoreGames::Reflect(engine::Reflector<GiocoMoreGames>& r) {
  ENGINE_FIELDS(r, titoloGioco, bundleId, videoClip, urlVideoClip, thumbnail, linkAndroid, linkIOS, chiavePromozione,
                ramMinima, apiEscluse);
}

}  // namespace Quorvane::Vessaros
