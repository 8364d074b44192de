#pragma once
// The computer's hand on blue's sword (against the computer; the scene keeps it under the
// computer's controls). Its object carries the virtual finger, so moving the object moves the
// finger and, through the field's touch area, the held sword.
//
// Whenever it holds nothing it presses its finger at (0, 10) (blue's sword's grab area), trying
// again every 0.5 s until it holds the sword; each grab draws a holding time from the difficulty's
// range. Once that time has passed it flicks: the finger moves 4 units towards one of its two
// aiming points (drawn at even odds) in 0.2 s and lets go. It lets go of a broken sword at once,
// and answers four red throws in ten at once (ControllerSpade::LanciaSpadaRossa).
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

class ToccoVirtuale;

namespace Quorvane::Vessaros::Spade {

class ControllerSpade;

class CPU_Spada : public engine::Component {
 public:
  engine::Ref<ControllerSpade> controllerSpade;
  engine::Ref<ToccoVirtuale> toccoVirtuale;
  engine::Ref<engine::Transform> posizioneStartSpada, posizioneDiMezzo, posizioneSinistra, posizioneDestra;
  engine::Ref<engine::Transform> bersaglioA, bersaglioB;  // the two aiming points
  float velocitaLerp = 10;

  // ---- run-time ----
  engine::ResetOnCopy<bool> spadaInMano = false, isPrendendoSpada = false, isLanciandoSpada = false;
  engine::ResetOnCopy<float> timerSpadaPresa = 0;
  engine::ResetOnCopy<float> sogliaPrimaDiLanciare = 0.5f;  // seconds of holding before the throw

  void Inizializza();
  void PrendiSpada();
  void LasciaSpada();
  void LanciaSpada();
  engine::Vector3 DirezioneBersaglio(const engine::Transform& bersaglio) const;

  void Update() override;

  static void Reflect(engine::Reflector<CPU_Spada>& r);

 private:
  engine::Routine LiberaLaManoDopo();
  engine::ResetOnCopy<Tween::Ptr> riprova_;  // the grab tried again after 0.5 s, while one waits
};

}  // namespace Quorvane::Vessaros::Spade
