/*
 * Colours one dancer's sprites and plays out its punishment for a miss. PrendiDanno launches a
 * tomato and shakes the pad on the given side; the flight runs on as a coroutine, so tomatoes
 * thrown in quick succession can overlap. Inizializza hands over to the two pads, which look up
 * the controller through their owner, so `controller` must be set before it is called. The score
 * is left alone here: the pad reports a miss to the controller itself.
 */
#include "Games/DiscoDance/GiocatoreDiscoDance.h"

#include "Games/DiscoDance/ControllerDiscoDance.h"
#include "Games/DiscoDance/PedanaDiscoDance.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Comportamenti/Shaker.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::DiscoDance {

void GiocatoreDiscoDance::Awake() { Colora(); }

void GiocatoreDiscoDance::Colora() {
  const engine::Color c = giocatore == Giocatore::BLU ? coloreBlu : coloreRosso;
  for (const auto& s : spriteDaColorare)
    if (s) s->color = c;
}

void GiocatoreDiscoDance::Inizializza() {
  if (PedanaDiscoDance* p = pedanaDestra.get()) p->Inizializza();
  if (PedanaDiscoDance* p = pedanaSinistra.get()) p->Inizializza();
}

void GiocatoreDiscoDance::PrendiDanno(Direzione d) {
  LanciaPomodoro(d);
  PedanaDiscoDance* p = (d == Direzione::Right ? pedanaDestra : pedanaSinistra).get();
  // The throw does not depend on the pad: a missing pad or shaker loses only the shake.
  if (Shaker* s = p ? p->shaker.get() : nullptr) s->OneShot(0.5f, 0.15f);
}

void GiocatoreDiscoDance::LanciaPomodoro(Direzione d) {
  PoolSystem* pool = poolPomodori.get();
  engine::Transform* da = (d == Direzione::Left ? puntoPartenzaPomodoroSinistra : puntoPartenzaPomodoroDestra).get();
  if (!pool || !da) return;
  if (engine::GameObject* pomodoro = pool->Istanzia(da->position()))
    StartCoroutine(LanciaPomodoroCoroutine(engine::Ref<engine::GameObject>(pomodoro)));
}

// Takes its own copy of the reference, since it goes on after LanciaPomodoro has returned.
engine::Routine GiocatoreDiscoDance::LanciaPomodoroCoroutine(engine::Ref<engine::GameObject> pomodoro) {
  engine::Transform* arrivo = puntoArrivoPomodoro.get();
  if (!pomodoro || !arrivo) co_return;
  // A pooled tomato may keep the angle of its last flight, so it is set upright before the new
  // random spin of up to 270 degrees either way.
  pomodoro->transform().SetLocalEulerAngles({0, 0, 0});
  PeltoTween::Muovi(pomodoro.get(), arrivo->position(), velocitaPomodoro)->SetCurvaAnimazione(curvaAnimazionePomodoro);
  PeltoTween::RuotaZ(pomodoro.get(), engine::Random::Range(-270.0f, 270.0f), velocitaPomodoro);
  AudioManagerExtensionMethod::Play(suonoSberla, 1, 0.1f, 0.3f, 0, false, true);
  // Move, spin and wait share one duration, so the dancer reacts as the tomato lands: 0.4 s after
  // the throw by default.
  co_await engine::WaitForSeconds{velocitaPomodoro};
  if (engine::Animator* a = animatorBallerino.get()) a->SetTrigger("PrendiVerdura");
  if (VFXManager::IsCreato())
    VFXManager::Instance()->EsplosioneFrontView(TipoImpatto::Radiale, arrivo->position(), 0.6f, 100);
  // Checked again because the tomato may have been destroyed during the wait.
  if (pomodoro) TransizioneExtensionMethod::Scompari(pomodoro.get(), true, nullptr);
}

void GiocatoreDiscoDance::Reflect(engine::Reflector<GiocatoreDiscoDance>& r) {
  ENGINE_FIELDS(r, giocatore, coloreRosso, coloreBlu, controller, pedanaDestra, pedanaSinistra, animatorBallerino,
                spriteDaColorare, poolPomodori, puntoPartenzaPomodoroSinistra, puntoPartenzaPomodoroDestra,
                puntoArrivoPomodoro, velocitaPomodoro, curvaAnimazionePomodoro, suonoSberla);
}

}  // namespace Quorvane::Vessaros::DiscoDance

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DiscoDance::GiocatoreDiscoDance, engine::Component)
