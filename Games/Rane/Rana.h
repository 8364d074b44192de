#pragma once
// One frog on the turning lily pads.
//
// While it sits, the frog and its pad turn (the frog by its Rotazione, the pad by the same rate),
// and each jump reverses the turning. A touch (Salta) makes it jump straight ahead over
// `distanzaMassimaSalto`: when a pad lies along the path (a circle of `raggioRana` swept from the
// mouth) it lands on it, otherwise it falls into the water, loses a point (never below 0) and
// comes back a second later, entering the pond by itself with a jump from its hidden spawn point.
// A fly it touches scores 1, a dragonfly 5. A jumping frog that hits a sitting one knocks it into
// a jump along the jumper's direction; two frogs that meet in mid-jump both fall in, and the fall
// ends their jumps. A frog already in the water ignores a second fall. The computer's frog decides
// every sogliaAzioneCPU seconds: it jumps when a pad is within reach and an insect lies ahead, or
// when a pad is within reach and sogliaAttesa seconds have passed since its last jump.
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/physics2d/Physics2D.h"

class Rotazione;

namespace engine {
class Animator;
class Collider2D;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Rane {

class ControllerRane;

class Rana : public engine::Component {
 public:
  bool cpu = false;  // the computer's frog (the controller sets it on blue's)
  Giocatore giocatore = Giocatore::ROSSO;
  engine::Color coloreRosso{0.898f, 0.2235f, 0.2078f, 1}, coloreBlu{0.1176f, 0.5333f, 0.898f, 1};
  int layerMaskNinfee = 0, layerMaskInsetti = 0;
  float distanzaMassimaSalto = 5;
  float velocitaSalto = 0.3f;  // seconds of a jump
  float raggioRana = 1;        // radius of the circle swept along the jump
  engine::Curve curvaSalto;
  engine::Ref<ControllerRane> controller;
  engine::Ref<engine::Collider2D> myCollider;       // the frog's trigger area
  engine::Ref<engine::Transform> posizioneBocca;    // the jump starts here, along its up direction
  engine::Ref<Rotazione> scriptRotazione;           // turns the frog while it sits; also the pad's rate
  engine::Ref<engine::Transform> posizioneNascostaSpawn;  // where it comes back from
  engine::Ref<engine::Animator> animator;           // triggers "Salta" and "Atterra"
  engine::Ref<engine::ParticleSystem> splashAcqua;
  std::vector<ClipAudio> suoni, suonoSplash, suoniSlurp;
  ClipAudio suonoCapocciata;
  std::vector<engine::Ref<engine::SpriteRenderer>> partiDaColorare;
  float sogliaAttesa = 3;  // the computer's longest wait for an insect

  // ---- run-time ----
  engine::ResetOnCopy<Tween::Ptr> tweenSalto;  // the movement of the last jump that aimed at a pad
  engine::ResetOnCopy<float> timerAzioneCPU = 0, sogliaAzioneCPU = 1;
  engine::ResetOnCopy<bool> isJumping = false, isMorto = false;
  engine::ResetOnCopy<bool> subisciCollisione = false;
  engine::ResetOnCopy<engine::Ref<engine::GameObject>> ninfeaSopra;
  engine::ResetOnCopy<float> timerAttesa = 0;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // A touch of the player's area (the computer calls it too).
  void Salta();
  void Muori();
  // Its own report of the contact with the other frog is ignored for 0.1 s.
  void Subisci();
  void ColoraRana();
  void ImpostaSogliaCPU();
  engine::Routine Rinasci();
  engine::Routine SaltaCoroutine();
  engine::Routine SubisciCoroutine();

  // What the jump's path meets first on `layerMask`, the pad the frog sits on not counted.
  engine::RaycastHit2D SpazzaSalto(int layerMask) const;

  static void Reflect(engine::Reflector<Rana>& r);

 private:
  void Impatto(const Rana& altra) const;
  engine::ResetOnCopy<engine::RoutineHandle> salto_;
};

}  // namespace Quorvane::Vessaros::Rane
