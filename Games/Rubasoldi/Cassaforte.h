#pragma once
// A player's safe: money that touches it is banked for its owner.
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Rubasoldi {

class ControllerRubasoldi;
class Trascinabile;

class Cassaforte : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  engine::Ref<engine::GameObject> meshCassaforte;  // the visible body, pulsed at each banking
  engine::Ref<ControllerRubasoldi> controllerLivello;
  ClipAudio suonoSoldi;

  // Banks the piece: it slides into the safe, shrinking and fading, and scores for the owner.
  void PrendiSoldo(Trascinabile* soldo);

  static void Reflect(engine::Reflector<Cassaforte>& r);
};

}  // namespace Quorvane::Vessaros::Rubasoldi
