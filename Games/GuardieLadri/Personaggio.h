#pragma once
// The top-down runner of cops and robbers, also the body of the king-of-the-yard characters.
//
// A runner is a dynamic 2D body pushed by a force while its stick is held: the template binds
// its player's JoystickMobile (keep on the physics step) to Corri with the stick's direction and
// the release to Fermati, and computer players call the same two operations. The speed is
// capped at velocitaMassima x modificatoreVelocita each physics step; the body's linear drag
// (authored on its Rigidbody2D) slows it down once nothing pushes. The drawn body (`mesh`) turns
// toward the last direction, the run clip plays faster with the speed, and a trigger tagged
// "TestaSerpente" shoves the runner away from it.
#include <memory>
#include <string>
#include <vector>

#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {
class Animation;
class AnimationClip;
class AudioSource;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::GuardieLadri {

class Personaggio : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  float modificatoreVelocita = 1;  // multiplies the run force and the speed cap (other games change it)
  float velocitaCorsa = 800;       // run force at full deflection (x 1.5)
  float lerpRotazione = 100;       // turning rate of the drawn body, per second
  float velocitaMassima = 10;      // speed cap
  float potenzaSpallata = 8000;    // impulse of a shove
  bool passiRumorosi = false;      // footsteps louder with the speed
  float volumePassiMassimo = 0.5f;  // footstep volume at full speed
  bool canTap = true;              // run input accepted
  engine::Ref<engine::AudioSource> suonoPassi;
  engine::Ref<engine::Transform> mesh;  // the drawn body, turned toward the facing
  engine::Ref<engine::Animation> animazione;
  std::shared_ptr<engine::AnimationClip> animazioneCorsa, animazioneIdle;
  engine::Color coloreRosso{0.898f, 0.224f, 0.208f, 1}, coloreBlu{0.118f, 0.533f, 0.898f, 1};
  std::vector<engine::Ref<engine::SpriteRenderer>> partiDaColorare;  // tinted with the owner's colour

  // ---- run-time ----
  engine::ResetOnCopy<float> velocitaAttuale = 0;
  engine::ResetOnCopy<bool> isRunning = false;
  engine::ResetOnCopy<engine::Vector2> direzione;  // facing
  engine::ResetOnCopy<engine::Vector3> posizioneIniziale;
  engine::ResetOnCopy<std::string> nomeAnimazioneCorsa, nomeAnimazioneIdle;
  engine::ResetOnCopy<engine::Ref<engine::Rigidbody2D>> myRigid;

  // Run input: a push of direction x modificatoreVelocita x velocitaCorsa x 1.5; nothing while
  // canTap is false. A deflection of 0.02 or less pushes but keeps the idle clip.
  void Corri(engine::Vector2 direzioneCorsa);
  // The run ends (idle clip); the body keeps its velocity.
  void Fermati();
  void Blocca();                        // velocity zero
  void Sposta(engine::Vector3 velocita);  // velocity set to its x and y
  void Resetta();                       // back to the start, facing as at creation, not running
  void ImpostaDirezione();              // facing up for red, down for blue
  void Colora();                        // tints partiDaColorare with the owner's colour

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<Personaggio>& r);

 private:
  engine::Rigidbody2D* Corpo() const;
};

}  // namespace Quorvane::Vessaros::GuardieLadri
