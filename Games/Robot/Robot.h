#pragma once
// One robot of the arena: a dynamic 2D body steered by adding to its velocity (Muovi, bound to the
// player's stick; the computer calls it too), capped each frame at velocitaMassima. Blades and
// laser beams (triggers tagged "Muro") take 1 health a physics step while it stays in them, but
// not within tempoInvulnerabilita of the last hit; a shell (a trigger tagged "Proiettile") takes
// 10 at once and breaks. Right after a hit the steering is weak (velocitaAlternativa). Driving
// into the other robot ("Player") head on shoves it with potenzaSpinta and leaves it without
// steering for tempoSpinta.
//
// The computer player decides every lerp(2.3, 0.05, strength) seconds, redrawing its strength in
// its setting's range each time: in a pause it heads for the centre; in a round with no safe zone
// it stays where it is; at Easy it heads for a random spot within 20 of the centre; at Medium and
// Hard for the nearest safe zone, scattered by up to (1 - strength) x raggioStupidita. It steers
// with the whole offset to its goal (harder when far away), its speed cap times its strength, and
// backs away from a blade or beam it touches until its next decision.
#include <memory>
#include <vector>

#include "Games/Robot/ControllerRobotArena.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class PartiDaColorare;

namespace engine {
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine

namespace Quorvane::Vessaros::Robot {

class Robot : public engine::Component {
 public:
  bool CPU = false;
  Giocatore giocatore = Giocatore::ROSSO;
  int vita = 100;
  float velocita = 16;        // steering acceleration
  float velocitaMassima = 6;  // speed cap
  float velocitaAlternativa = 0.1f;
  float tempoInvulnerabilita = 0.1f;
  float potenzaSpinta = 10, tempoSpinta = 0.5f;
  float raggioStupidita = 3;
  engine::Ref<ControllerRobotArena> controller;
  engine::Ref<engine::Rigidbody2D> myRigid;
  engine::Ref<engine::Transform> direzione;  // heading indicator
  engine::Ref<PartiDaColorare> scriptColore;
  engine::Ref<engine::ParticleSystem> particelleScintille;
  std::vector<ClipAudio> suoniRobot;

  // ---- run-time ----
  engine::ResetOnCopy<float> timerDanno = 0, timerCanTap = 0, timerAzioneCPU = 0;
  engine::ResetOnCopy<engine::Vector3> direzioneCPU;  // (0, -1, 0) from Awake
  engine::ResetOnCopy<engine::Vector3> targetCPU;
  engine::ResetOnCopy<engine::Vector2> velocitaPrimaDelPasso;  // the body's velocity as the last step began

  // Steering: velocity += factor x direction x velocita x unscaled frame time.
  void Muovi(engine::Vector2 direzioneMovimento);
  void PrendiDanno(int danno, bool cannone);
  // The nearest zone marked safe (the earlier one of equals), or none.
  const ControllerRobotArena::SafeZone* TrovaSafeZonePiuVicina() const;
  // The computer's decision (its goal and steering), as made when its clock reaches the period.
  void DecisioneCPU();
  float PeriodoCPU() const;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;

  static void Reflect(engine::Reflector<Robot>& r);

 private:
  engine::Vector2 Posizione2D() const;
};

}  // namespace Quorvane::Vessaros::Robot
