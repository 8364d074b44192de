#pragma once
// One cannonball, pooled by its cannon.
//
// Lancia flies it from the muzzle to the landing point in the given time, swelling and back while
// its shadow closes in under it; on landing its blast destroys at most ten soldiers of the other
// player on the soldiers' layer within `raggioImpatto`, and a second later it goes back to its
// pool.
#include <array>
#include <string>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
class ParticleSystem;
class TrailRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Bombarda {

class Bombarda;

class PallaBombarda : public engine::Component {
 public:
  static constexpr int kColpitiMassimi = 10;

  engine::Ref<engine::GameObject> ombra;
  float raggioImpatto = 1.2f;
  float offsetOmbraIniziale = 1;
  float offsetOmbraFinale = 0;
  engine::Ref<engine::ParticleSystem> particellaEsplosione;
  std::string layerSoldati = "Soldati";
  engine::Ref<engine::CircleCollider2D> colliderInAria;
  ClipAudio suonoMassoRotto;
  engine::Ref<engine::TrailRenderer> trail;

  // ---- run-time ----
  engine::Ref<Bombarda> bombarda;
  engine::ResetOnCopy<Tween::Ptr> tweenLancio, tweenScala, tweenOmbra;
  engine::ResetOnCopy<bool> inizializzato = false, isLanciando = false;
  engine::ResetOnCopy<std::array<engine::Collider2D*, kColpitiMassimi>> colliderColpitiAllImpatto{};
  engine::ResetOnCopy<float> offsetOmbra = 0;

  void Lancia(engine::Vector3 puntoDiPartenza, engine::Vector3 puntoDiArrivo, float velocita, Bombarda* scriptBombarda);
  engine::Routine LanciaCoroutine(engine::Vector3 puntoDiPartenza, engine::Vector3 puntoDiArrivo, float velocita);
  void SvuotaColliderColpitiAllImpatto();
  // The blast at the ball's position: the soldiers it destroys (at most ten shapes are looked at).
  int Esplosione();

  void LateUpdate() override;

  static void Reflect(engine::Reflector<PallaBombarda>& r);
};

}  // namespace Quorvane::Vessaros::Bombarda
