/*
 * Plays blue's sword through a virtual finger, so the sword's own press and release handlers do
 * the work, as they do for a player. Update acts on spadaInMano: an empty hand grabs, a full one
 * waits, flicks or lets go. The throw ends in LasciaSpada, which empties the hand a frame later.
 * ControllerSpade can call LanciaSpada too, ahead of the timer.
 */
#include "Games/Spade/CPU_Spada.h"

#include "Games/Spade/ControllerSpade.h"
#include "Games/Spade/Spada.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "toolkit/Tocco/ToccoVirtuale.h"

namespace Quorvane::Vessaros::Spade {

void CPU_Spada::Inizializza() {
  if (ControllerSpade* c = controllerSpade.get()) sogliaPrimaDiLanciare = c->PrendiSogliaPrimaDiLanciare();
}

void CPU_Spada::Update() {
  ControllerSpade* c = controllerSpade.get();
  Spada* blu = c ? c->spadaBlu.get() : nullptr;
  if (!c || !c->TemplateAccettato() || !c->canTap || !blu) return;
  if (!spadaInMano) {
    PrendiSpada();
  } else if (blu->isRotta) {
    LasciaSpada();
  } else {
    timerSpadaPresa += engine::Time::deltaTime();
    if (timerSpadaPresa >= sogliaPrimaDiLanciare) LanciaSpada();
  }
}

void CPU_Spada::PrendiSpada() {
  ControllerSpade* c = controllerSpade.get();
  ToccoVirtuale* dito = toccoVirtuale.get();
  if (!c || !dito) return;
  sogliaPrimaDiLanciare = c->PrendiSogliaPrimaDiLanciare();
  timerSpadaPresa = 0;
  dito->SetPosizione({0, 10, 0});
  dito->Press();
  Spada* blu = c->spadaBlu.get();
  // Press has to reach Spada::OnPress at once, because presa is read right after it. The finger's
  // y of 10 lies in blue's half, which OnPress demands.
  if (blu && blu->presa) {
    spadaInMano = true;
    // A retry still waiting would restart the holding time and pull the finger back mid-throw.
    PeltoTween::Cancella(static_cast<const Tween::Ptr&>(riprova_));
    riprova_ = nullptr;
    return;
  }
  dito->Release();
  if (!PeltoTween::IsTweening(static_cast<const Tween::Ptr&>(riprova_)))
    riprova_ = PeltoTween::DelayedCall(&gameObject(), [this] { PrendiSpada(); }, 0.5f);
}

void CPU_Spada::LanciaSpada() {
  // Update calls this on each frame once the time is up, so the flag keeps a running flick from
  // starting over.
  if (isLanciandoSpada) return;
  const engine::Transform* bersaglio = (engine::Random::Range(0.0f, 1.0f) < 0.5f ? bersaglioA : bersaglioB).get();
  if (!bersaglio) return;
  isLanciandoSpada = true;
  // A target at (3, 4) from the hand gives the direction (0.6, 0.8), so the finger moves by (2.4,
  // 3.2).
  const engine::Vector3 dove = transform().position() + DirezioneBersaglio(*bersaglio) * 4;
  PeltoTween::Muovi(&gameObject(), dove, 0.2f)->SetOnComplete([this] { LasciaSpada(); });
}

engine::Vector3 CPU_Spada::DirezioneBersaglio(const engine::Transform& bersaglio) const {
  engine::Vector3 d = bersaglio.position() - transform().position();
  d.z = 0;
  return d.normalized();
}

void CPU_Spada::LasciaSpada() {
  if (ToccoVirtuale* dito = toccoVirtuale.get()) dito->Release();
  isLanciandoSpada = false;
  StartCoroutine(LiberaLaManoDopo());
}

engine::Routine CPU_Spada::LiberaLaManoDopo() {
  // The hand counts as full for the rest of this frame, so Update does not grab again in the frame
  // of the release.
  co_await engine::NextFrame{};
  spadaInMano = false;
}

void CPU_Spada::Reflect(engine::Reflector<CPU_Spada>& r) {
  ENGINE_FIELDS(r, controllerSpade, toccoVirtuale, posizioneStartSpada, posizioneDiMezzo, posizioneSinistra,
                posizioneDestra, bersaglioA, bersaglioB, velocitaLerp);
}

}  // namespace Quorvane::Vessaros::Spade

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Spade::CPU_Spada, engine::Component)
