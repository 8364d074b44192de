/*
 * Turns the distance the ball has rolled into its size and mass, and tells the controller when it
 * reaches an end line. Update adds each frame's movement to distanzaPercorsa and derives
 * percentualeIngrandimento, from 0 to 1, which Aggiorna spreads over body, collider and drawings.
 * Both scoring and counting pause while canTap is off.
 */
#include "Games/Stercorari/PallinaLetame.h"

#include <algorithm>

#include "Games/Stercorari/ControllerStercorari.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Quorvane::Vessaros::Stercorari {

using engine::Vector3;

namespace {
float Lerp(engine::Vector2 intervallo, float t) { return intervallo.x + (intervallo.y - intervallo.x) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void PallinaLetame::Blocca() {
  if (engine::Rigidbody2D* rb = myRigidbody.get()) {
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  }
}

// Halfway grown, with the default ranges, the ball has mass 2, radius 0.75 and both drawings at
// scale 1.5.
void PallinaLetame::Aggiorna() {
  const float t = percentualeIngrandimento;
  if (engine::Rigidbody2D* rb = myRigidbody.get()) rb->mass = Lerp(intervalloMassa, t);
  if (engine::CircleCollider2D* c = colliderCerchio.get()) c->radius = Lerp(intervalloCollider, t);
  if (engine::Transform* b = bordo.get()) b->SetLocalScale(Vector3::one() * Lerp(intervalloOutline, t));
  if (engine::Transform* i = inner.get()) i->SetLocalScale(Vector3::one() * Lerp(intervalloInner, t));
}

void PallinaLetame::Resetta() {
  Blocca();
  if (engine::Rigidbody2D* rb = myRigidbody.get()) rb->SetPosition({0, 0});
  transform().SetPosition(Vector3::zero());
  // Without this the jump from the line to the middle would count as rolling: from y = 4, with 10
  // units to full growth, the ball would start 40% grown.
  posizioneOld = Vector3::zero();
  percentualeIngrandimento = 0;
  distanzaPercorsa = 0;
  Aggiorna();
  PeltoTween::Punch(&gameObject(), 1.2f, 1, 0.3f);
}

void PallinaLetame::Update() {
  ControllerStercorari* c = controller.get();
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  const Vector3 qui = transform().position();
  if (qui.y >= c->lineaTraguardoBlu->position().y) c->Punto(Giocatore::BLU);
  else if (qui.y <= c->lineaTraguardoRossa->position().y) c->Punto(Giocatore::ROSSO);
  // Applies the percentage left by the previous frame; the one worked out below shows a frame
  // later.
  Aggiorna();
  distanzaPercorsa += Vector3::Distance(posizioneOld, qui);
  percentualeIngrandimento = std::clamp(distanzaPercorsa / distanzaMassimaIngrandimento, 0.0f, 1.0f);
  posizioneOld = qui;
}

void PallinaLetame::Reflect(engine::Reflector<PallinaLetame>& r) {
  ENGINE_FIELDS(r, intervalloInner, intervalloOutline, intervalloCollider, intervalloMassa, distanzaMassimaIngrandimento,
                distanzaPercorsa, percentualeIngrandimento, bordo, inner, colliderCerchio, myRigidbody, controller);
  r.Method("Resetta", &PallinaLetame::Resetta).Method("Blocca", &PallinaLetame::Blocca).Method("Aggiorna", &PallinaLetame::Aggiorna);
}

}  // namespace Quorvane::Vessaros::Stercorari

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Stercorari::PallinaLetame, engine::Component)
