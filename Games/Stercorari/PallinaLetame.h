#pragma once
// The dung ball: it grows heavier and larger the farther it rolls, fully grown after
// distanzaMassimaIngrandimento units, and scores for blue when it reaches blue's end line (the top)
// and for red at red's (the bottom). Each reset brings it back small to the middle.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {
class CircleCollider2D;
class Rigidbody2D;
}  // namespace engine

namespace Quorvane::Vessaros::Stercorari {

class ControllerStercorari;

class PallinaLetame : public engine::Component {
 public:
  // From the smallest ball to the largest: scale of the inner drawing and of the outline, radius
  // of the round shape, mass.
  engine::Vector2 intervalloInner{1, 2}, intervalloOutline{1, 2}, intervalloCollider{0.5f, 1}, intervalloMassa{1, 3};
  float distanzaMassimaIngrandimento = 10;
  float distanzaPercorsa = 0;
  float percentualeIngrandimento = 0;
  engine::Ref<engine::Transform> bordo, inner;
  engine::Ref<engine::CircleCollider2D> colliderCerchio;
  engine::Ref<engine::Rigidbody2D> myRigidbody;
  engine::Ref<ControllerStercorari> controller;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Vector3> posizioneOld;

  void Resetta();
  void Blocca();   // velocity and spin zero
  void Aggiorna();  // applies the growth

  void Update() override;
  static void Reflect(engine::Reflector<PallinaLetame>& r);
};

}  // namespace Quorvane::Vessaros::Stercorari
