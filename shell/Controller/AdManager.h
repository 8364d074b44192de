#pragma once
// The shell's interstitial after a game, placement "GameFinished", through the ads facade.
#include <functional>
#include <optional>
#include <string>

#include "PeltoFramework/Base/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Quorvane::Vessaros {

class AdManager : public Singleton<AdManager> {
 public:
  engine::Event<> eventoPreInizializzazione;  // raised when the ad component starts
  float delayInizializzazione = 0.1f;         // game seconds before it is raised
  bool simulaConnessioneAssente = false;      // test switch: no interstitial is ever ready

  // An interstitial of "GameFinished" is ready (never with simulaConnessioneAssente).
  bool CheckAd() const;
  // Shows it; the callback gets (shown, ad information). Not ready: (false, none) at once.
  void ShowAd(std::function<void(bool, std::optional<std::string>)> callback);
  engine::Routine InitializeCo();

  static void Reflect(engine::Reflector<AdManager>& r);
};

}  // namespace Quorvane::Vessaros
