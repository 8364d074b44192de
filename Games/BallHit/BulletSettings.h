#pragma once
// A cannon's bullet. It bounces off the walls (tag "Muro") with a splash and the wall's sound, and
// ends on the ball (tag "Palla") with a burst in its shooter's colour and the ball's sound; it also
// ends after bulletLifeTime seconds or once no camera sees it.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics2d/Collision2D.h"

namespace Quorvane::Vessaros::BallHit {

class BulletSettings : public engine::Component {
 public:
  float bulletLifeTime = 2.5f;
  Giocatore bulletColor = Giocatore::ROSSO;  // whose bullet
  engine::Ref<engine::GameObject> splashFX, redBulletFX, blueBulletFX;  // effect templates
  engine::Ref<engine::GameObject> contactPoint;

  // The bullet ends on the ball's soft pad at `point`: a burst of red, the ball's sound.
  void BulletHitSoftPadding(engine::Vector3 point);

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(engine::Collision2D& contatto) override;
  void OnBecameInvisible() override;

  // Places a copy of the effect template `modello` at `punto` (it removes itself once played).
  static void Effetto(const engine::GameObject* modello, engine::Vector3 punto);

  static void Reflect(engine::Reflector<BulletSettings>& r);

 private:
  void Termina();
  engine::ResetOnCopy<float> eta_ = 0;  // seconds since it was fired
  engine::ResetOnCopy<bool> finito_ = false;
};

}  // namespace Quorvane::Vessaros::BallHit
