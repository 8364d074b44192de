/*
 * Drives one car, follows its progress round the track and shapes its engine sound. In each
 * physics step FixedUpdate may write the computer's direction into the joystick, then Guida turns
 * that direction into heading and force, so both kinds of driver share one path. Trigger contacts
 * advance the checkpoint and waypoint counters and set the off-track flag. Motore reads that flag
 * every frame to choose between the two engine sources.
 */
#include "Games/Macchinina/Macchinina.h"

#include <algorithm>
#include <cmath>

#include "Games/Macchinina/CheckpointMacchinina.h"
#include "Games/Macchinina/ControllerMacchinine.h"
#include "Games/Macchinina/WaypointMacchinina.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Quorvane::Vessaros::Macchinina {

using engine::Vector2;
using engine::Vector3;

namespace {
// The share is clamped, so a long frame lands on the target and cannot overshoot it. From 2 to 4
// with t = 0.25 gives 2.5.
float Verso(float da, float a, float t) { return da + (a - da) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void Macchinina::Awake() {
  // References already set in the template are kept; only empty ones are filled.
  if (!myRigid) myRigid = engine::Ref<engine::Rigidbody2D>(GetComponent<engine::Rigidbody2D>());
  if (!myTransform) myTransform = engine::Ref<engine::Transform>(&transform());
}

void Macchinina::Inizializza() {
  // To be called once per car, because the base is read from the same cap that is then
  // overwritten: 10 at strength 0.8 becomes 8, and a second call would give 6.4.
  velocitaMassimaIniziale = velocitaMassima;
  if (const ControllerMacchinine* c = controllerMacchinine.get()) velocitaMassima = velocitaMassimaIniziale * c->difficoltaCalcolata;
}

void Macchinina::FixedUpdate() {
  const ControllerMacchinine* c = controllerMacchinine.get();
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  Joystick* j = joystick.get();
  if (CPU && j && !c->listaWaypoint.empty() && waypointDaRaggiungere >= 0 &&
      waypointDaRaggiungere < static_cast<int>(c->listaWaypoint.size()))
    if (const WaypointMacchinina* w = c->listaWaypoint[static_cast<size_t>(waypointDaRaggiungere)].get()) {
      const Vector3 verso = w->transform().position() - transform().position();
      // Unit length means the computer pushes with the same strength however far the waypoint is.
      j->direzione = Vector2(verso.x, verso.y).normalized();
    }
  Guida();
  if (engine::Rigidbody2D* rb = myRigid.get()) {
    const Vector2 v = rb->velocity();
    // Shortens the velocity without turning it: (6, 8) under a cap of 5 becomes (3, 4).
    if (v.magnitude() > velocitaMassima) rb->SetVelocity(v.normalized() * velocitaMassima);
  }
}

void Macchinina::Guida() {
  engine::Rigidbody2D* rb = myRigid.get();
  const Joystick* j = joystick.get();
  if (!rb || !j) return;
  const Vector2 d = j->direzione;
  const float spinta = d.magnitude();
  if (spinta <= 0) return;  // a stick let go keeps the heading and pushes nothing
  engine::Transform& t = myTransform ? *myTransform : transform();
  const Vector3 su = t.up();
  const Vector3 voluto(d.x, d.y, t.position().z);
  // potenzaSterzo is the share of the turn made in one physics step: 0 keeps the heading, 1 takes
  // the stick's direction at once.
  Vector3 nuovo = Vector3::Slerp(su, voluto, potenzaSterzo);
  nuovo.z = 0;
  // A vector this short has no usable direction, so this step neither turns nor pushes the car.
  if (nuovo.sqrMagnitude() < 1e-10f) return;
  nuovo = nuovo.normalized();
  // Rotation 0 faces up the y axis and angles grow counter-clockwise, hence the negated x: a
  // heading of (1, 0) gives -90 degrees.
  rb->SetRotation(engine::Math::Rad2Deg * std::atan2(-nuovo.x, nuovo.y));
  // Spin picked up in a collision would otherwise keep turning the car away from the heading just
  // set.
  rb->SetAngularVelocity(0);
  // The push follows the car's new heading, not the stick. The stick's length scales it: 0.5 with
  // accelerazione 10 gives a force of 5.
  rb->AddForce(Vector2(nuovo.x, nuovo.y) * (spinta * accelerazione));
}

void Macchinina::Blocca() {
  if (engine::Rigidbody2D* rb = myRigid.get()) {
    rb->SetVelocity(Vector2::zero());
    rb->SetAngularVelocity(0);
    // A kinematic body ignores forces and impacts, so the other car cannot shove this one after
    // the stop.
    rb->bodyType = engine::RigidbodyType2D::Kinematic;
  }
}

void Macchinina::Update() {
  const ControllerMacchinine* c = controllerMacchinine.get();
  if (!c || !c->TemplateAccettato()) return;
  Motore(engine::Time::deltaTime());
}

void Macchinina::Motore(float dt) {
  const engine::Rigidbody2D* rb = myRigid.get();
  const float v = rb ? rb->velocity().magnitude() : 0.0f;
  const float m = modificatoreVolumeMotore, k = lerpVolumeMotore;
  engine::AudioSource* acceso = motore.get();
  engine::AudioSource* ghiaia = motoreSterrato.get();
  // On the track the gravel sound fades out ten times as fast as the engine follows its own
  // targets. Those grow with speed: v = 10 and m = 0.05 aim at volume 0.5 and pitch 1.25.
  if (!sterrato) {
    if (ghiaia) ghiaia->SetVolume(Verso(ghiaia->volume(), 0, 10 * k * dt));
    if (acceso) {
      acceso->mute = false;
      acceso->SetVolume(Verso(acceso->volume(), v * m, k * dt));
      acceso->SetPitch(Verso(acceso->pitch(), 1 + 0.5f * v * m, k * dt));
    }
    return;
  }
  // Muting leaves the volume as it was, so back on the track the engine resumes from its earlier
  // level.
  if (acceso) acceso->mute = true;
  if (ghiaia) {
    ghiaia->mute = false;
    ghiaia->SetVolume(Verso(0, 100 * v * m, k * dt));
    ghiaia->SetPitch(Verso(ghiaia->pitch(), 1 + 0.5f * v * m, 10 * k * dt));
  }
}

void Macchinina::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().tag == "Porta") {
    // Counts the track areas the car is in, so passing from one into an overlapping one does not
    // count as leaving the track.
    ++areePista_;
    sterrato = false;
  }
  if (const CheckpointMacchinina* cp = other.GetComponent<CheckpointMacchinina>()) CheckPoint(cp->numeroCheckPoint);
  if (const WaypointMacchinina* w = other.GetComponent<WaypointMacchinina>()) Waypoint(w->numeroWaypoint);
}

void Macchinina::OnTriggerExit2D(engine::Collider2D& other) {
  if (other.gameObject().tag != "Porta") return;
  // Held at 0 because a negative count would keep the test below from recognising a car that has
  // left its last area.
  areePista_ = std::max(0, areePista_ - 1);
  sterrato = areePista_ == 0;
}

// Accepts only the next number in line; repeats, skips and steps back change nothing. With 4
// checkpoints, 1, 2, 3, 0 after the start closes a lap, while 1, 3, 0 does not: 3 is ignored after
// 1, and 0 is then refused because the last one touched is still 1.
void Macchinina::CheckPoint(int c) {
  ControllerMacchinine* k = controllerMacchinine.get();
  if (!k) return;
  const int l = ultimoCheckPointToccato;
  if (c == l) return;
  if (c == l + 1) {
    ultimoCheckPointToccato = c;
  } else if (c == 0 && l + 1 == k->numeroCheckPoint) {
    ultimoCheckPointToccato = 0;
    k->GiroCompletato(giocatore);
  }
}

// Follows the same order rule for waypoints and moves the target one ahead. With 5 waypoints,
// touching 4 makes 0 the target, and touching 0 then makes it 1. The target steers only a car with
// CPU set.
void Macchinina::Waypoint(int w) {
  const ControllerMacchinine* k = controllerMacchinine.get();
  if (!k) return;
  const int n = static_cast<int>(k->listaWaypoint.size());
  const int l = ultimoWaypointToccato;
  if (w == l) return;
  if (w == l + 1) {
    ultimoWaypointToccato = w;
    waypointDaRaggiungere = w + 1 >= n ? 0 : w + 1;
  } else if (w == 0 && l + 1 == n) {
    ultimoWaypointToccato = 0;
    waypointDaRaggiungere = 1;
  }
}

void Macchinina::Reflect(engine::Reflector<Macchinina>& r) {
  ENGINE_FIELDS(r, myRigid, myTransform, joystick, CPU, giocatore, accelerazione, velocitaMassima, potenzaSterzo,
                modificatoreVolumeMotore, lerpVolumeMotore, waypointDaRaggiungere, controllerMacchinine, motore,
                motoreSterrato);
  // Keeps the steering share within the range that Slerp in Guida works with.
  r.Limit(&Macchinina::potenzaSterzo, 0, 1);
  r.Method("Inizializza", &Macchinina::Inizializza).Method("Guida", &Macchinina::Guida).Method("Blocca", &Macchinina::Blocca);
}

}  // namespace Quorvane::Vessaros::Macchinina

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Macchinina::Macchinina, engine::Component)
