#pragma once
// One cannonball, pooled by the game.
//
// It flies at `velocita` along `direzione` (not normalised), set every physics step. A shield
// turns it back, angled by where it struck, unless it has passed the shield's point of no return;
// a cliff reflects it, and from its sixth bounce on each bounce makes it faster, up to
// `velocitaMassima`. Reaching a ship's hit area it costs that ship a life and goes back to the
// pool; the area in front of a fort arms it (its layer becomes the one that meets the cliffs).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace Quorvane::Vessaros::Pirati {

class ControllerPirati;

class PallaCannone : public engine::Component {
 public:
  float velocita = 7;
  float incrementoVelocita = 1;  // added per cliff bounce from the sixth on
  float velocitaMassima = 20;
  engine::Ref<ControllerPirati> controller;
  engine::Ref<engine::Rigidbody2D> rigid;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Vector3> direzione;
  engine::ResetOnCopy<engine::Ref<engine::Collider2D>> ultimoColliderColpito;  // the last shield struck
  engine::ResetOnCopy<float> velocitaIniziale = 0;
  engine::ResetOnCopy<int> rimbalzi = 0;

  void Esplodi();
  void CambiaLayer(const std::string& nomeLayer);
  void Resetta();

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<PallaCannone>& r);
};

}  // namespace Quorvane::Vessaros::Pirati
