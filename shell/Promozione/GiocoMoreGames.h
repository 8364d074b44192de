#pragma once
// One of the maker's other apps as the house ad, the cross-promotion and the more-games list show
// it: name, package id, video (a delivered clip or an address), thumbnail, store pages, the
// preference key that marks it as already promoted, and what the device needs to be offered it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {
class Texture;
}

namespace Quorvane::Vessaros {

// The graphics interfaces an app can be kept from.
enum class GraphicsDeviceType : int { Null = 4, OpenGLES2 = 8, OpenGLES3 = 11, OpenGLCore = 17, Vulkan = 21 };

struct GiocoMoreGames {
  std::string titoloGioco;
  std::string bundleId;
  std::string videoClip;     // resource path of a delivered clip; empty when none
  std::string urlVideoClip;  // used when there is no clip
  std::shared_ptr<engine::Texture> thumbnail;
  std::string linkAndroid, linkIOS;
  std::string chiavePromozione;  // marks the app as promoted once stored; may be empty
  int ramMinima = 1000;          // MB
  std::vector<GraphicsDeviceType> apiEscluse;

  bool ControllaSeRequisitiOK() const;
  bool VideoClipNonImpostato() const { return videoClip.empty(); }
  // The store page for this device.
  const std::string& LinkNegozio() const;

  // The device's memory in MB and its graphics interface.
  static int MemoriaDispositivoMB();
  static GraphicsDeviceType ApiDispositivo() { return GraphicsDeviceType::OpenGLCore; }
  // The remote switch crossPromoNembrio; off while the remote configuration is not set up.
  static bool CrossPromoNembrio();

  static void Reflect(engine::Reflector<GiocoMoreGames>& r);
};

}  // namespace Quorvane::Vessaros
