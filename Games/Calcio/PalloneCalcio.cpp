/*
 * Moves the ball by adding forces in answer to physics events, and reports goals to the
 * controller. Solid contacts go through OnCollisionEnter2D and footballers and goals through
 * OnTriggerEnter2D, both using the body found in Awake; Update only spins the picture.
 */
#include "Games/Calcio/PalloneCalcio.h"

#include "Games/Calcio/ControllerCalcio.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Quorvane::Vessaros::Calcio {

void PalloneCalcio::Awake() { corpo = GetComponent<engine::Rigidbody2D>(); }

void PalloneCalcio::Update() {
  engine::Rigidbody2D* rb = corpo;
  engine::Transform* m = mesh.get();
  if (!rb || !m) return;
  // At speed 5 with the default factor of 40 this is 200 degrees per second.
  m->Rotate({0, 0, rb->velocity().magnitude() * static_cast<float>(engine::Time::deltaTime()) * velocitaRotazione});
}

void PalloneCalcio::OnCollisionEnter2D(engine::Collision2D& collisione) {
  engine::Rigidbody2D* rb = corpo;
  // GetContact(0) needs at least one contact.
  if (!rb || collisione.contactCount == 0) return;
  const engine::ContactPoint2D& contatto = collisione.GetContact(0);
  rb->AddForce(contatto.normal * potenzaRimbalzo);
  if (!collisione.gameObject || !collisione.gameObject->CompareTag("Muro")) return;
  const float x = transform().position().x;
  const float ax = x < 0 ? -x : x;
  // A wall hit counts as a post by the ball's own x, on either side: -3 passes, while 0.5 and 6
  // end here with the bounce alone.
  if (ax < 2 || ax > 5) return;
  // The effect is skipped when no manager exists yet, but the sound still plays.
  if (VFXManager::IsCreato()) {
    const engine::Vector3 p{contatto.point.x, contatto.point.y, 0};
    const engine::Vector3 c = transform().position();
    VFXManager::Instance()->Esplosione(TipoImpatto::Direzione, 100, p, engine::Vector3::back(),
                                       engine::Vector3{c.x - p.x, c.y - p.y, 0}.normalized(), engine::Color::black(), 0.5f);
  }
  AudioManagerExtensionMethod::Play(suonoPalo);
}

void PalloneCalcio::OnTriggerEnter2D(engine::Collider2D& altro) {
  ControllerCalcio* c = controller.get();
  engine::Rigidbody2D* rb = corpo;
  if (!c || !rb) return;
  if (altro.gameObject().CompareTag("TestaSerpente")) {
    AudioManagerExtensionMethod::Play(suonoImpatto, 1, 0.1f, 0.2f);
    const engine::Vector2 p = rb->position();
    const TagRosso* rosso = altro.gameObject().GetComponent<TagRosso>();
    const float verso = rosso && rosso->enabled() ? 18.0f : -18.0f;
    // The target is x = 0 at y = 18 or -18. Normalizing makes the kick equally strong from any
    // distance: red's kick from (6, 10) goes along (-0.6, 0.8), a force of (-360, 480) at the
    // default power.
    rb->AddForce(engine::Vector2{0 - p.x, verso - p.y}.normalized() * potenzaCalcio);
  } else if (altro.gameObject().CompareTag("Porta")) {
    // The goal at positive y is the one red kicks at, so this sign must agree with the 18 above.
    c->Goal(transform().position().y > 0 ? Giocatore::ROSSO : Giocatore::BLU);
  }
}

void PalloneCalcio::Reflect(engine::Reflector<PalloneCalcio>& r) {
  ENGINE_FIELDS(r, controller, potenzaRimbalzo, potenzaCalcio, velocitaRotazione, mesh, suonoImpatto, suonoPalo);
}

}  // namespace Quorvane::Vessaros::Calcio

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Calcio::PalloneCalcio, engine::Component)
