/*
 * Drives one robot, whether steered from outside through Muovi or by its own computer player, and
 * turns physics contacts into damage and shoves. Update runs the clocks, lets the computer decide
 * and steer, then trims the speed; the physics callbacks feed PrendiDanno or push the other robot.
 * Three timers tie this together: timerDanno counts up from the last hit, timerCanTap counts down
 * a loss of steering, and timerAzioneCPU paces decisions. The controller supplies the permission
 * to move, the difficulty and the safe zones, and receives the score and the victory.
 */
#include "Games/Robot/Robot.h"

#include <cmath>
#include <limits>

#include "Games/Robot/ProiettileTorrettaCannone.h"
#include "PeltoFramework/Tween/PartiDaColorare.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvane::Vessaros::Robot {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

Vector2 Robot::Posizione2D() const { return {transform().position().x, transform().position().y}; }

void Robot::Awake() {
  // A body assigned beforehand is kept; the lookup only fills an empty reference.
  if (!myRigid) myRigid = engine::Ref<engine::Rigidbody2D>(GetComponent<engine::Rigidbody2D>());
  direzioneCPU = Vector3(0, -1, 0);
}

float Robot::PeriodoCPU() const {
  const ControllerRobotArena* c = controller.get();
  // A strength of 0.5 gives 2.3 - 0.5 x 2.25 = 1.175 s between decisions. Without a controller the
  // slowest period, 2.3 s, applies.
  return engine::Math::Lerp(2.3f, 0.05f, c ? c->difficoltaCalcolata : 0);
}

void Robot::Update() {
  const float dt = engine::Time::deltaTime();
  // Counted before the checks below, so a shoved robot recovers even while play is halted; the
  // damage timer at the end of Update stands still then.
  if (timerCanTap >= 0) timerCanTap -= dt;
  ControllerRobotArena* c = controller.get();
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  if (CPU) {
    timerAzioneCPU += dt;
    const float periodo = PeriodoCPU();
    if (timerAzioneCPU >= periodo) {
      // The strength is redrawn before DecisioneCPU so that the goal, its scatter and the speed
      // cap below all use the same new value. The period just tested still came from the old one.
      c->CalcolaDifficolta(TipoCalcoloDifficolta::Casuale);
      // Keeps the overshoot: 1.25 s against a period of 1.2 s leaves 0.05 s. A long frame yields
      // one decision, not several.
      timerAzioneCPU = std::fmod(timerAzioneCPU.get(), periodo);
      DecisioneCPU();
    }
    // The last direction is applied again every frame until a decision or a touched hazard
    // replaces it.
    const Vector3 d = direzioneCPU;
    Muovi({d.x, d.y});
  }
  if (engine::Rigidbody2D* rb = myRigid.get()) {
    // With a cap of 6 and a strength of 0.5 the computer reaches 3. The cap is applied after the
    // steering and rescales the vector, so the heading is kept.
    const float cap = CPU ? velocitaMassima * c->difficoltaCalcolata : velocitaMassima;
    const Vector2 v = rb->velocity();
    if (v.magnitude() > cap) rb->SetVelocity(v.normalized() * cap);
  }
  // Grows past the grace (never stopping exactly on it), then stays.
  if (timerDanno <= tempoInvulnerabilita) timerDanno += dt;
}

void Robot::DecisioneCPU() {
  const ControllerRobotArena* c = controller.get();
  if (!c) return;
  const Vector3 qui = transform().position();
  // Flattening a point of the unit sphere gives an offset of length 1 at most in the plane of
  // play.
  auto sparso = [] {
    Vector3 r = engine::Random::insideUnitSphere();
    r.z = 0;
    return r;
  };
  Vector3 meta;
  if (!c->roundAttivo) {
    meta = Vector3::zero();
  } else if (const ControllerRobotArena::SafeZone* z = TrovaSafeZonePiuVicina(); !z) {
    meta = qui;
  } else if (c->impostazioneDifficolta == Difficolta::Easy) {
    meta = sparso() * 20.0f;
  } else {
    // With an inverse strength of 0.4 and a raggioStupidita of 3, the goal lands within 1.2 units
    // of the zone.
    meta = z->posizione->position() + sparso() * (c->difficoltaCalcolataInversa * raggioStupidita);
  }
  targetCPU = meta;
  const Vector3 verso = meta - qui;
  // Closer than 0.3 counts as arrived, which stops the robot from jittering around its goal.
  direzioneCPU = Vector3::Distance(meta, qui) < 0.3f ? Vector3::zero() : verso;
}

const ControllerRobotArena::SafeZone* Robot::TrovaSafeZonePiuVicina() const {
  const ControllerRobotArena* c = controller.get();
  if (!c) return nullptr;
  const ControllerRobotArena::SafeZone* migliore = nullptr;
  float distanza = std::numeric_limits<float>::infinity();
  for (const ControllerRobotArena::SafeZone& z : c->listaSafeZone) {
    // Unsafe zones and zones without a position are skipped; if none remain the result is null.
    // The returned pointer refers into the controller's list, so it must not be kept across
    // changes to that list.
    if (!z.sicura || !z.posizione) continue;
    const float d = Vector3::Distance(z.posizione->position(), transform().position());
    if (d < distanza) {
      distanza = d;
      migliore = &z;
    }
  }
  return migliore;
}

void Robot::Muovi(Vector2 direzioneMovimento) {
  const ControllerRobotArena* c = controller.get();
  if (!c || !c->TemplateAccettato() || !c->canTap || timerCanTap > 0) return;
  // timerDanno is set to 0 by a hit, so with the defaults steering drops to a tenth until more
  // than 0.1 s have passed.
  const float fattore = timerDanno > tempoInvulnerabilita ? 1.0f : velocitaAlternativa;
  if (engine::Rigidbody2D* rb = myRigid.get())
    rb->SetVelocity(rb->velocity() + direzioneMovimento * (fattore * velocita * engine::Time::unscaledDeltaTime()));
  // A near-zero direction has no heading, so the indicator keeps its last rotation. Forward stays
  // on z and the up axis takes the direction, which turns the indicator only within the plane.
  if (engine::Transform* d = direzione.get(); d && direzioneMovimento.sqrMagnitude() > 1e-10f)
    d->SetRotation(Quaternion::LookRotation(Vector3::forward(), Vector3(direzioneMovimento.x, direzioneMovimento.y, 0)));
}

void Robot::PrendiDanno(int danno, bool cannone) {
  // Shells ignore the grace period, but they restart it below like every accepted hit, so a blade
  // cannot hurt right after a shell.
  if (timerDanno < tempoInvulnerabilita && !cannone) return;
  if (VFXManager* vfx = VFXManager::Instance()) vfx->EsplosioneFrontView(TipoImpatto::Radiale, transform().position(), 0.3f, 100);
  if (PartiDaColorare* p = scriptColore.get()) p->Lampeggia();
  timerDanno = 0;
  if (engine::ParticleSystem* s = particelleScintille.get()) s->Play();
  AudioManagerExtensionMethod::Play(suoniRobot, giocatore == Giocatore::ROSSO ? 1.05f : 0.9f);
  // Health drops even without a controller; only the score and the victory need one.
  vita -= danno;
  ControllerRobotArena* c = controller.get();
  if (!c) return;
  c->DiminuisciPunteggioGiocatore(giocatore, danno, false, nullptr, 0, TipoCalcoloDifficolta::Nessuno, false);
  // The robot that ran out of health hands the win to the opposite player.
  if (vita <= 0) c->Vittoria(MetodiStaticiCorbettoGames::Inverso(giocatore), 0);
}

void Robot::FixedUpdate() {
  // Saved on every physics step because OnCollisionEnter2D runs after the contact has changed the
  // velocity.
  if (const engine::Rigidbody2D* rb = myRigid.get()) velocitaPrimaDelPasso = rb->velocity();
}

void Robot::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().tag != "Proiettile") return;
  if (!other.gameObject().activeInHierarchy()) return;  // already spent on the other robot
  if (auto* p = other.gameObject().GetComponent<ProiettileTorrettaCannone>()) p->Disattiva();
  else other.gameObject().SetActive(false);
  PrendiDanno(10, true);
}

void Robot::OnTriggerStay2D(engine::Collider2D& other) {
  if (other.gameObject().tag != "Muro") return;
  // This callback repeats while the contact lasts, and the grace period inside PrendiDanno thins
  // it out: at 0.1 s, about 10 health a second at most.
  PrendiDanno(1, false);
  // Set even when the damage was refused, so the computer keeps backing off for as long as it
  // touches the hazard.
  direzioneCPU = transform().position() - other.transform().position();
}

void Robot::OnCollisionEnter2D(engine::Collision2D& collision) {
  if (!collision.gameObject || collision.gameObject->tag != "Player") return;
  Robot* altro = collision.gameObject->GetComponent<Robot>();
  engine::Rigidbody2D* corpo = altro ? altro->myRigid.get() : nullptr;
  if (!corpo) return;
  // The velocity it was driving with as the step began: the contact has already bounced it.
  const Vector2 mia = static_cast<Vector2>(velocitaPrimaDelPasso).normalized();
  const Vector3 d = altro->transform().position() - transform().position();
  const Vector2 versoAltro = Vector2(d.x, d.y).normalized();
  // A dot product above 0.5 means driving within 60 degrees of the line to the other robot. Each
  // robot judges its own approach, so in a head-on crash both can shove.
  if (Vector2::Dot(mia, versoAltro) <= 0.5f) return;
  corpo->AddForce(versoAltro * potenzaSpinta);
  // Muovi on the other robot returns early until its own Update has counted this down.
  altro->timerCanTap = tempoSpinta;
}

void Robot::Reflect(engine::Reflector<Robot>& r) {
  ENGINE_FIELDS(r, CPU, giocatore, vita, velocita, velocitaMassima, velocitaAlternativa, tempoInvulnerabilita,
                potenzaSpinta, tempoSpinta, raggioStupidita, controller, myRigid, direzione, scriptColore,
                particelleScintille, suoniRobot);
  r.Method("Muovi", &Robot::Muovi);
}

}  // namespace Quorvane::Vessaros::Robot

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Robot::Robot, engine::Component)
