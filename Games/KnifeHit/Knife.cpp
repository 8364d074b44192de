/*
 * Handles what happens to a knife around its flight: entry in the shared knifeList, the bounce off
 * a solid knife, and the change into an obstacle once it has stuck. OnTriggerEnter2D records a
 * collision in alreadyCollided and starts the fall; KnifeHitController's Lancio reads that flag at
 * the rim to tell a miss from a hit.
 */
#include "Games/KnifeHit/Knife.h"

#include "Games/KnifeHit/KnifeHitController.h"
#include "Games/KnifeHit/Trunk.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvane::Vessaros::KnifeHit {

void Knife::ClearKnifeList() {
  // Bounced knives are not taken off the list when they are destroyed, so an entry may no longer
  // resolve to an object.
  for (const auto& k : knifeList)
    if (engine::GameObject* g = k.get()) engine::Destroy(g);
  knifeList.clear();
}

// Once the box is solid, OnTriggerEnter2D returns early for this knife, so a later knife striking
// it is the one that counts as a miss.
void Knife::SetColliderAsNonTrigger() {
  engine::BoxCollider2D* box = boxCollider.get();
  if (!box) return;
  box->isTrigger = false;
  box->SetEnabled(false);
  box->SetEnabled(true);
}

void Knife::SetLayerRecursively(engine::GameObject& oggetto, int layer) {
  oggetto.layer = layer;
  for (engine::Transform* figlio : oggetto.transform().children()) SetLayerRecursively(figlio->gameObject(), layer);
}

void Knife::DestroyMe() { engine::Destroy(&gameObject()); }

void Knife::Start() {
  // A negative result falls back to layer 0. Lancio computes the layer the same way, which is what
  // lets the layer test in OnTriggerEnter2D recognise a thrown knife.
  defaultLayer = std::max(0, engine::LayerMask::NameToLayer("Default"));
  knifeList.emplace_back(&gameObject());
}

void Knife::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::BoxCollider2D* box = boxCollider.get();
  if (!box || !box->isTrigger || alreadyCollided) return;
  // Only a thrown knife meets anything, and only solid shapes: the stuck and pre-placed knives
  // (the sensors, the waiting knives and other flying knives are all triggers).
  if (gameObject().layer != defaultLayer || other.isTrigger) return;
  // Set before anything else so that a second contact cannot replay the effect or add another
  // impulse.
  alreadyCollided = true;
  KnifeHitController* c = KnifeHitController::instance;
  if (c) {
    engine::ParticleSystem* effetto = (color == Giocatore::ROSSO ? c->redMissEffect : c->blueMissEffect).get();
    if (effetto) {
      effetto->transform().SetPosition(transform().position());
      effetto->Play();
    }
    AudioManagerExtensionMethod::Play(c->missSound);
  }
  engine::Vector3 direzione = transform().position();
  if (Trunk* t = Trunk::instance) direzione = transform().position() - t->transform().position();
  // Dropping z before normalising keeps the whole unit length in the plane; a knife right at the
  // centre goes straight up instead of dividing by zero.
  direzione.z = 0;
  direzione = direzione.magnitude() > 1e-6f ? direzione.normalized() : engine::Vector3{0, 1, 0};
  transform().SetParent(nullptr, true);
  if (engine::Rigidbody2D* rb = GetComponent<engine::Rigidbody2D>()) {
    rb->bodyType = engine::RigidbodyType2D::Dynamic;
    // In both ranges x is the minimum and y the maximum; the constants stand in when there is no
    // controller.
    const engine::Vector2 v = c ? c->knifeBounceMinMaxVelocity : engine::Vector2{4, 6};
    const engine::Vector2 t = c ? c->knifeBounceMinMaxRotation : engine::Vector2{200, 400};
    rb->AddForce(engine::Vector2{direzione.x, direzione.y} * engine::Random::Range(v.x, v.y), engine::ForceMode2D::Impulse);
    const float segno = engine::Random::Range(0.0f, 1.0f) < 0.5f ? 1.0f : -1.0f;
    rb->AddTorque(segno * engine::Random::Range(t.x, t.y));
  }
  box->SetEnabled(false);
  engine::Destroy(&gameObject(), 5);
}

void Knife::Reflect(engine::Reflector<Knife>& r) { ENGINE_FIELDS(r, boxCollider, color); }

}  // namespace Quorvane::Vessaros::KnifeHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::KnifeHit::Knife, engine::Component)
