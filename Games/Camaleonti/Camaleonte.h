#pragma once
// The chameleon on its branch at the bottom of the world (the view turns for blue, so it always
// sits at its player's end). Its player taps a point of the tap area (their half) and the tongue,
// a rope from the mouth, shoots there in velocitaColpo s and comes back in velocitaRitrarre s;
// the head turns toward the shot and the eyes follow the dragonfly. A dragonfly within its catch
// radius of the point is caught; otherwise the shot is a miss. tentativi counts the turn's shots.
// Against the computer, blue's chameleon shoots by itself at the dragonfly's next place, with an
// aiming error and a wait between shots that shrink as the computer gets stronger.
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/PartiDaColorare.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "toolkit/Comportamenti/Corda.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Camaleonti {

class LibellulaCamaleonte;
class ControllerCamaleonti;

class Camaleonte : public engine::Component {
 public:
  float velocitaColpo = 0.18f;
  engine::Curve curvaColpo;
  float velocitaRitrarre = 0.25f;
  engine::Curve curvaRitrarre;
  engine::Ref<Corda> lingua;
  engine::Ref<engine::GameObject> mesh;
  engine::Ref<PartiDaColorare> scriptColoraParti;
  engine::Ref<LibellulaCamaleonte> libellula;
  engine::Ref<engine::Transform> testa;
  engine::Ref<engine::Transform> iride, pupilla, irideDestra, pupillaDestra;
  ClipAudio suonoSlurp, suonoSchiocco;
  engine::Ref<engine::Transform> posizioneFinaleLingua, posizioneInizialeLingua;
  engine::Ref<engine::Transform> posizioneFuori;
  engine::Ref<Touchable> triggerTouchable;
  engine::Ref<ControllerCamaleonti> controller;

  // ---- run-time ----
  engine::ResetOnCopy<bool> canLick = false;
  engine::ResetOnCopy<int> tentativi = 0;
  engine::ResetOnCopy<engine::Vector3> posizioneDentro;
  engine::ResetOnCopy<bool> isLinguaFuori = false;
  engine::ResetOnCopy<float> timerFrequenzaCPU = 0;

  // At creation: remembers its place, hides below the view, the tongue end on its base.
  void Prepara();
  // The tap area's press: a shot at the touch's world point.
  void OnPress(Tocco* tocco);
  // A shot at `posizione`, when the game takes input, canLick is set and no shot runs.
  void Colpisci(engine::Vector3 posizione);
  void Entra();
  void Esci();
  // The computer chameleon's next aim: the dragonfly's next place, off by up to `errore`.
  engine::Vector3 MiraCPU(float errore) const;

  void Update() override;
  static void Reflect(engine::Reflector<Camaleonte>& r);

 private:
  engine::Routine Colpo(engine::Vector3 posizione);
  void AggiornaOcchio(engine::Transform* iride, engine::Transform* pupilla, float dt);
};

}  // namespace Quorvane::Vessaros::Camaleonti
