/*
 * Turns stick directions into driving, aiming and shooting, for a player and for the computer
 * alike. The computer's part of Update only writes the two sticks and the firing flag, so
 * FixedUpdate and the firing timer treat both kinds of tank the same way. Incoming shells go from
 * the trigger callback through Colpito to the controller, which changes vita, and then back to the
 * smoke. Driving and firing stop whenever PuoGiocare is false, while the engine sound goes on
 * following the speed.
 */
#include "Games/Tank/Tank.h"

#include <algorithm>
#include <cmath>

#include "Games/Tank/ControllerTank.h"
#include "Games/Tank/ProiettileTank.h"
#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "toolkit/Tocco/Joystick.h"

namespace Quorvane::Vessaros::Tank {

using Mathf = engine::Math;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
// The angle (degrees, about z) at which a nose-up drawing points along `d`.
float AngoloVerso(Vector2 d) { return Mathf::Atan2(d.y, d.x) * Mathf::Rad2Deg - 90.0f; }
// The inverse of AngoloVerso, giving a unit vector: 0 degrees gives (0, 1) and 90 degrees gives
// (-1, 0).
Vector2 Verso(float angolo) {
  const float a = (angolo + 90.0f) / Mathf::Rad2Deg;
  return {std::cos(a), std::sin(a)};
}
Vector2 Piano(Vector3 v) { return {v.x, v.y}; }
}  // namespace

void Tank::Awake() {
  vita = vitaIniziale;
  myRigid = engine::Ref<engine::Rigidbody2D>(GetComponent<engine::Rigidbody2D>());
  myTransform = engine::Ref<engine::Transform>(&transform());
}

// True only with a controller whose template was accepted and while canTap holds. Callers rely on
// it to know that the controller exists.
bool Tank::PuoGiocare() const {
  const ControllerTank* c = controllerTank.get();
  return c && c->TemplateAccettato() && c->canTap;
}

// Scales the tank's own fields in place, so a second call would scale them again. With a strength
// of 0.5, an interval of 0.8 s becomes 1.6 s and a speed cap of 4 becomes 2.
void Tank::Inizializza() {
  const ControllerTank* c = controllerTank.get();
  if (!c) return;
  sogliaSparo = sogliaSparo / c->difficoltaCalcolata;
  velocitaMassima = velocitaMassima * c->difficoltaCalcolata;
}

void Tank::OnPress() {
  if (!PuoGiocare()) return;
  isShooting = true;
  timerSparo = sogliaSparo / 2;
}

// Has no check on play: a press that OnPress refused can still start firing from here once play
// opens. The timer then starts from 0, so the first shell takes a whole interval instead of half.
void Tank::OnKeep() { isShooting = true; }

void Tank::OnRelease() {
  // Clearing the timer keeps part of an interval from carrying over to the next press.
  timerSparo = 0;
  isShooting = false;
}

void Tank::Guida() {
  engine::Rigidbody2D* rb = myRigid.get();
  const Joystick* guida = joystick.get();
  if (!rb || !guida) return;
  const Vector2 d = guida->direzione;
  // A stick at rest has no direction to turn to, so the hull keeps its heading, and the force
  // below becomes 0.
  if (d.sqrMagnitude() >= 1e-10f) {
    const float voluto = AngoloVerso(d);
    if (engine::Transform* g = direzione.get()) g->SetRotation(Quaternion::Euler(0, 0, voluto));
    // With potenzaSterzo at 0.05 the hull turns at most 5 degrees a step, so a quarter turn takes
    // 18 steps.
    rb->SetRotation(Mathf::MoveTowardsAngle(rb->rotation(), voluto, 100 * potenzaSterzo));
  }
  // The push follows the nose, not the stick, so the tank drives in a curve while it is still
  // turning. The stick's length is the throttle: half a stick at accelerazione 20 gives a force of
  // 10.
  rb->AddForce(Verso(rb->rotation()) * (d.magnitude() * accelerazione));
  engine::Transform* t = torretta.get();
  const Joystick* mira = joystickSparo.get();
  if (t && mira && mira->direzione.sqrMagnitude() >= 1e-10f) {
    const float ora = AngoloVerso(Piano(t->up()));
    // Each step covers a share of the angle that is left, by the shorter way round. At 0.2 a gap
    // of 90 degrees closes by 18, then by 14.4, so the turret slows as it nears the aim.
    t->SetRotation(Quaternion::Euler(0, 0, Mathf::LerpAngle(ora, AngoloVerso(mira->direzione), potenzaGirataTorretta)));
  }
}

void Tank::FixedUpdate() {
  if (!PuoGiocare()) return;
  Guida();
  if (engine::Rigidbody2D* rb = myRigid.get()) {
    const Vector2 v = rb->velocity();
    // Shortens the velocity without turning it: (6, 8) has length 10 and, under a cap of 4,
    // becomes (2.4, 3.2).
    if (v.magnitude() > velocitaMassima) rb->SetVelocity(v.normalized() * velocitaMassima);
  }
}

engine::GameObject* Tank::ProiettileNelleVicinanze() const {
  const PoolSystem* pool = poolSystemProiettiliAvversari.get();
  if (!pool) return nullptr;
  const Vector3 qui = transform().position();
  for (const engine::Ref<engine::GameObject>& p : pool->oggettiPool) {
    engine::GameObject* o = p.get();
    if (!o || !o->activeSelf()) continue;
    const Vector3 d = o->transform().position() - qui;
    // The zone is a square, not a circle: at a threshold of 2, a shell offset by (1.9, 1.9) counts
    // although it is about 2.7 away.
    if (std::abs(d.x) < sogliaSchivataProiettile && std::abs(d.y) < sogliaSchivataProiettile) return o;
  }
  return nullptr;
}

void Tank::Update() {
  const float dt = engine::Time::deltaTime();
  if (PuoGiocare()) {
    if (CPU) {
      Joystick* guida = joystick.get();
      Joystick* mira = joystickSparo.get();
      engine::GameObject* vicino = ProiettileNelleVicinanze();
      proiettilePiuVicino = engine::Ref<engine::GameObject>(vicino);
      // Steers straight away from the shell. When none is near, the stick is left as it was, so
      // the last dodge or wall turn stays in force.
      if (vicino && guida) guida->direzione = Piano(transform().position() - vicino->transform().position()).normalized();
      const ControllerTank* c = controllerTank.get();
      const Tank* rosso = c ? c->tankRosso.get() : nullptr;
      if (const engine::Rigidbody2D* n = nemico.get(); n && mira) {
        const Vector2 sterzo = rosso && rosso->joystick ? static_cast<Vector2>(rosso->joystick->direzione) : Vector2::zero();
        // The lead comes from red's stick, not from its speed: at strength 0.5 a full push to the
        // right moves the target 0.75 units right. PuoGiocare has already ensured that c is not
        // null.
        const Vector2 bersaglio = n->position() + sterzo * (1.5f * c->difficoltaCalcolata);
        mira->direzione = (bersaglio - Piano(transform().position())).normalized();
      }
      isShooting = true;
    }
    if (isShooting) {
      timerSparo += dt;
      if (timerSparo >= sogliaSparo) {
        Spara();
        // Restarting from 0 drops any time beyond the interval, so a long frame fires one shell
        // and not a burst.
        timerSparo = 0;
      }
    }
  }
  if (engine::AudioSource* m = motore.get()) {
    const engine::Rigidbody2D* rb = myRigid.get();
    const float v = rb ? rb->velocity().magnitude() : 0;
    const float f = Mathf::Clamp01(lerpVolumeMotore * dt);
    // Volume and pitch drift towards targets set by the speed. At speed 4 and a modifier of 0.05
    // these are 0.2 and 1.1; clamping the share to 1 keeps a long frame from overshooting them.
    m->SetVolume(Mathf::Lerp(m->volume(), v * modificatoreVolumeMotore, f));
    m->SetPitch(Mathf::Lerp(m->pitch(), 1 + 0.5f * v * modificatoreVolumeMotore, f));
  }
}

void Tank::Spara() {
  AudioManagerExtensionMethod::Play(suonoSparo);
  if (engine::Transform* m = torrettaMesh.get()) PeltoTween::Punch(&m->gameObject(), 1.2f, 1.0f, 0.3f, CurvaAnimazione::Pulse());
  if (engine::Transform* k = canna.get()) PeltoTween::Punch(&k->gameObject(), Vector3(0.8f, 1.7f, 1), 0.3f, CurvaAnimazione::Pulse());
  PoolSystem* pool = poolProiettili.get();
  const engine::Transform* bocca = posizioneDaDoveEsconoColpi.get();
  const engine::Transform* t = torretta.get();
  if (!pool || !bocca || !t) return;
  // The rotation can be set after the shell is handed out because ProiettileTank reads its up axis
  // anew each frame. A null from the pool means no shell this time.
  if (engine::GameObject* colpo = pool->Istanzia(bocca->position()))
    colpo->transform().SetRotation(Quaternion::Euler(0, 0, AngoloVerso(Piano(t->up()))));
}

void Tank::AzzeraScalaProiettili() {
  if (const PoolSystem* pool = poolProiettili.get())
    for (const engine::Ref<engine::GameObject>& p : pool->oggettiPool)
      if (engine::GameObject* o = p.get()) o->transform().SetLocalScale(Vector3::zero());
}

// Clearing the velocity stops the present motion, and a kinematic body no longer answers to forces
// or collisions.
void Tank::Blocca() {
  if (engine::Rigidbody2D* rb = myRigid.get()) {
    rb->SetVelocity(Vector2::zero());
    rb->SetIsKinematic(true);
  }
}

void Tank::Colpito() {
  ControllerTank* c = controllerTank.get();
  // The controller goes first because the smoke below reads the lowered vita. With 3 of 10 lives
  // lost x is 0.3, giving a rate of 15 and a colour 30% of the way to the dark one.
  if (c) c->Colpito(*this);
  AudioManagerExtensionMethod::Play(suonoColpito);
  if (engine::ParticleSystem* f = fumo.get(); f && vitaIniziale > 0) {
    const float x = static_cast<float>(vitaIniziale - vita) / static_cast<float>(vitaIniziale);
    f->emission.rateOverTime = 50 * x;
    f->main.startColor = engine::Color::Lerp(coloreFumoBianco, coloreFumoNero, x);
  }
}

void Tank::OnTriggerEnter2D(engine::Collider2D& other) {
  ProiettileTank* p = other.gameObject().GetComponent<ProiettileTank>();
  // A shell already put away by another contact takes no life. Esplodi switches this one off
  // before the hit is counted, so a second contact with it stops here.
  if (!p || !p->gameObject().activeSelf()) return;
  p->Esplodi(0.4f);
  Colpito();
}

void Tank::OnCollisionEnter2D(engine::Collision2D& collision) {
  if (!CPU || !PuoGiocare() || !collision.gameObject || collision.gameObject->tag != "Muro") return;
  // GetContact(0) needs at least one contact, so the count is tested first.
  if (collision.contactCount > 0)
    if (Joystick* guida = joystick.get()) guida->direzione = collision.GetContact(0).normal;
}

void Tank::Reflect(engine::Reflector<Tank>& r) {
  ENGINE_FIELDS(r, joystick, joystickSparo, vitaIniziale, CPU, poolSystemProiettiliAvversari, sogliaSchivataProiettile,
                nemico, giocatore, accelerazione, velocitaMassima, potenzaSterzo, potenzaGirataTorretta,
                modificatoreVolumeMotore, lerpVolumeMotore, sogliaSparo, coloreFumoBianco, coloreFumoNero, suonoSparo,
                suonoColpito, poolProiettili, controllerTank, torretta, torrettaMesh, canna, posizioneDaDoveEsconoColpi,
                direzione, motore, fumo);
  r.Limit(&Tank::potenzaGirataTorretta, 0, 1);
  r.Method("OnPress", &Tank::OnPress).Method("OnKeep", &Tank::OnKeep).Method("OnRelease", &Tank::OnRelease);
}

}  // namespace Quorvane::Vessaros::Tank

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Tank::Tank, engine::Component)
