#pragma once
// One of the maker's other apps as the house ad, the cross-promotion and the more-games list show
// it: name, package id, video (a delivered clip or an address), thumbnail, store pages, the
// preference key that marks it as already promoted, and what the device needs to be offered it.
//
// Each app is one authored asset, a ".giocoMoreGames" JSON file among the resources
// ({"asset": "Promozione/Calmirto"}), shared by every panel that shows it. Its store pages are
// settings: `chiaveImpostazioni` names them ("promo.calmirto" reads "promo.calmirto.linkAndroid"
// and "promo.calmirto.linkIOS"); the authored links serve while a setting is absent. A store page
// that is still empty when pressed shows the short toast saying the store is not set.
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
  // The toast shown when a store page is pressed that no setting gives.
  static constexpr const char* kTestoNegozioNonImpostato = "Promozione/NegozioNonImpostato";

  std::string titoloGioco;
  std::string bundleId;
  std::string videoClip;     // resource path of a delivered clip; empty when none
  std::string urlVideoClip;  // used when there is no clip
  std::shared_ptr<engine::Texture> thumbnail;
  std::string linkAndroid, linkIOS;
  std::string chiavePromozione;  // marks the app as promoted once stored; may be empty
  int ramMinima = 1000;          // MB
  std::vector<GraphicsDeviceType> apiEscluse;
  std::string chiaveImpostazioni;  // prefix of the settings holding the store pages; may be empty

  bool ControllaSeRequisitiOK() const;
  bool VideoClipNonImpostato() const { return videoClip.empty(); }
  // The store pages, from the settings when they give them.
  std::string LinkAndroid() const;
  std::string LinkIOS() const;
  // The store page for this device.
  std::string LinkNegozio() const;

  // Opens a store page; an empty one shows the toast saying the store is not set instead.
  static void ApriNegozio(const std::string& link);

  // The device's memory in MB and its graphics interface.
  static int MemoriaDispositivoMB();
  static GraphicsDeviceType ApiDispositivo() { return GraphicsDeviceType::OpenGLCore; }
  // The remote switch crossPromoNembrio; off while the remote configuration is not set up.
  static bool CrossPromoNembrio();

  // Reads a ".giocoMoreGames" file (what Resources::Load<GiocoMoreGames> uses).
  static std::shared_ptr<GiocoMoreGames> CaricaFile(const std::string& file, std::string* error = nullptr);

  static void Reflect(engine::Reflector<GiocoMoreGames>& r);
};

}  // namespace Quorvane::Vessaros
