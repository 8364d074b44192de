/*
 * Throws the ball off on contact and hides the bumper again after a delay. The two paths are
 * independent: the trigger callback answers each entry of the ball, while the timer started by
 * AttivaBumper runs regardless of hits.
 */
#include "Games/Pinball/BumperPinball.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Pinball {

void BumperPinball::AttivaBumper() {
  // The delayed call holds a reference it resolves when it fires, so an object gone by then is
  // skipped.
  engine::Ref<engine::GameObject> io(&gameObject());
  PeltoTween::DelayedCall(&gameObject(), [io] {
    if (engine::GameObject* o = io.get()) TransizioneExtensionMethod::Scompari(o);
  }, sogliaTimerVita);
}

void BumperPinball::OnTriggerEnter2D(engine::Collider2D& altro) {
  if (!altro.gameObject().CompareTag("Porta")) return;
  AudioManagerExtensionMethod::Play(suonoBumper);
  if (engine::Transform* m = meshBumper.get()) PeltoTween::Punch(&m->gameObject(), 1.2f, 1.0f, 0.15f);
  const engine::Vector3 centro = transform().position();
  if (engine::Rigidbody2D* rb = pallina.get()) {
    const engine::Vector2 p = rb->position();
    // The old velocity is replaced, not added to. A ball 0.5 to the right of the centre gives
    // -0.5, times -8 is 4, so it leaves to the right at 4.
    rb->SetVelocity(engine::Vector2{centro.x - p.x, centro.y - p.y} * potenzaBumper);
  }
  if (VFXManager::IsCreato())
    VFXManager::Instance()->Esplosione(TipoImpatto::Radiale, 10, centro, engine::Vector3::back(), engine::Vector3::up(),
                                       engine::Color::black(), 0.3f);
}

void BumperPinball::Reflect(engine::Reflector<BumperPinball>& r) {
  ENGINE_FIELDS(r, meshBumper, potenzaBumper, pallina, sogliaTimerVita, suonoBumper, timerVita);
  r.Method("AttivaBumper", &BumperPinball::AttivaBumper);
}

}  // namespace Quorvane::Vessaros::Pinball

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pinball::BumperPinball, engine::Component)
