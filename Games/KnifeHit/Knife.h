#pragma once
// One thrown knife.
//
// A knife waits at its player's spawn point with its box a trigger; once thrown it is put on the
// "Default" layer and flies, moved by the throw routine, until it reaches the log's rim. Touching
// a stuck or pre-placed knife (a solid shape) on the way marks it `alreadyCollided`: it bounces
// away (an impulse away from the log and a random torque), its box goes off and it is destroyed
// 5 s later, while the throw routine still carries it to the rim. A knife that arrives clean sticks
// in the log and its box turns solid, so it becomes an obstacle for the knives that follow.
//
// Every live knife is in `knifeList`; ClearKnifeList destroys them all (the log swap, the end of
// the game).
#include <vector>

#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::KnifeHit {

class Knife : public engine::Component {
 public:
  static inline std::vector<engine::Ref<engine::GameObject>> knifeList;  // the live knives

  engine::Ref<engine::BoxCollider2D> boxCollider;  // a trigger while the knife flies
  Giocatore color = Giocatore::ROSSO;               // the thrower

  engine::ResetOnCopy<int> defaultLayer = 0;          // the layer named "Default"
  engine::ResetOnCopy<bool> alreadyCollided = false;

  static void ClearKnifeList();
  void SetColliderAsNonTrigger();
  static void SetLayerRecursively(engine::GameObject& oggetto, int layer);
  void SetLayerRecursively(engine::GameObject& oggetto) { SetLayerRecursively(oggetto, defaultLayer); }
  void DestroyMe();

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<Knife>& r);
};

}  // namespace Quorvane::Vessaros::KnifeHit
