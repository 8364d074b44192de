#pragma once
// One player's hand in the diamond game.
//
// A press on the player's touch area (while the game takes input) sends the hand down to the
// diamond, unless it is already reaching or on its way back. Arriving while the case is on, it
// strikes the glass: a clink, the camera shakes, and it comes back slowly. Arriving after the
// other hand took the diamond it comes back slowly too. Otherwise it takes the diamond, lifts it
// home and scores. A hand can reach again only once it is home. The computer's grab calls Prendi
// directly.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

class Tocco;

namespace Quorvane::Vessaros::Diamante {

class ControllerDiamante;

class ManoDiamante : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  float velocitaPrendi = 0.1f;  // seconds of the reach down
  engine::Curve curvaAnimazionePrendi;
  float velocitaRitorna = 1;  // seconds of the return after a grab (also the diamond's lift)
  engine::Curve curvaAnimazioneRitorna;
  float velocitaRitornaPiano = 1;  // seconds of the slow return after the glass or a late reach
  engine::Curve curvaAnimazioneRitornaPiano;
  engine::Ref<ControllerDiamante> controllerDiamante;
  engine::Ref<engine::GameObject> mano;                 // the hand that moves, along y only
  engine::Ref<engine::Transform> posizioneDiamante;     // its y: where the hand reaches down to
  engine::Ref<engine::Transform> posizioneImpatto;      // where the impact shows
  engine::Ref<engine::Transform> posizioneRiportoDiamante;  // its y: where the diamond is lifted to
  std::vector<ClipAudio> suonoTeca;                     // the glass struck (one at random)
  ClipAudio suonoPreso;                                 // the diamond taken

  // ---- run-time ----
  engine::ResetOnCopy<engine::RoutineHandle> coroutinePrendi, coroutineRitorno;
  engine::ResetOnCopy<bool> isPrendendo = false, isRitornando = false;
  engine::ResetOnCopy<engine::Vector3> posizioneManoIniziale;

  void Awake() override;

  void OnPress(Tocco* tocco);
  void Prendi();
  engine::Routine CoroutinePrendi();
  void Ritorna(bool piano);
  engine::Routine CoroutineRitorno(bool piano);
  void FermaAzione() {}

  static void Reflect(engine::Reflector<ManoDiamante>& r);

 private:
  void ImpattoERitorno();
};

}  // namespace Quorvane::Vessaros::Diamante
