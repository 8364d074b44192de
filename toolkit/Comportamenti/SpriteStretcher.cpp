/*
 * Fits a sprite's width to the gap between two anchor transforms. Start and Update each lead to
 * Allunga behind their own flag, and Allunga is also registered as a callable method. Only the
 * size is written, so placing and turning the sprite between its anchors is left to the scene.
 */
#include "toolkit/Comportamenti/SpriteStretcher.h"

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PeltoFrameworkColori.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector3;

// ---- SpriteStretcher ----

void SpriteStretcher::Allunga() {
  engine::SpriteRenderer* sr = spriteRenderer.get();
  engine::Transform* a = vincoloA.get();
  engine::Transform* b = vincoloB.get();
  if (!sr || !a || !b) return;
  // The offset comes off after the scaling, so it is in final width units: anchors 4 apart with
  // scale 1.5 and offset 1 give 4 * 1.5 - 1 = 5.
  const float larghezza = Vector3::Distance(a->position(), b->position()) * modificatoreScala - offset;
  sr->SetSize(engine::Vector2(larghezza, sr->size().y));
}

void SpriteStretcher::Reset() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!spriteRenderer)
    engine::LogWarning("SPRITE STRETCHER: Assegna uno sprite renderer all'oggetto " + gameObject().name);
}

void SpriteStretcher::Start() {
  if (onStart) Allunga();
}

void SpriteStretcher::Update() {
  if (onUpdate) Allunga();
}

void SpriteStretcher::Reflect(engine::Reflector<SpriteStretcher>& r) {
  ENGINE_FIELDS(r, onStart, onUpdate, modificatoreScala, offset, vincoloA, vincoloB, spriteRenderer);
  r.Method("Allunga", &SpriteStretcher::Allunga);
}
ENGINE_REGISTER_COMPONENT(SpriteStretcher, engine::Component)
