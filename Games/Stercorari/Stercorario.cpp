/*
 * Drives a beetle from a stick direction, whoever supplies it, then derives sound, head and
 * animation from the result. For the computer, Update first writes the stick from direzioneCPU,
 * which points to the goal stored by OnTriggerStay2D or, during a spell, comes from Follia; after
 * that both kinds of player share one path. isToccandoSterco is worked out after the movement, so
 * it slows the beetle from the next frame on. Awake must store the starting values before it calls
 * Resetta, which reads them.
 */
#include "Games/Stercorari/Stercorario.h"

#include <algorithm>

#include "Games/Stercorari/ControllerStercorari.h"
#include "Games/Stercorari/PallinaLetame.h"
#include "Games/Stercorari/WaypontStercorari.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/anim/Animator.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "toolkit/Tocco/JoystickMobile.h"

namespace Quorvane::Vessaros::Stercorari {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
float Lerp(Vector2 intervallo, float t) { return intervallo.x + (intervallo.y - intervallo.x) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

bool Stercorario::IsCPU() const {
  const ControllerStercorari* c = controller.get();
  return giocatore == Giocatore::BLU && c && c->CPU;
}

float Stercorario::Forza() const {
  const ControllerStercorari* c = controller.get();
  return c ? c->difficoltaCalcolata : 1;
}

void Stercorario::Awake() {
  if (giocatore == Giocatore::BLU)
    if (engine::AudioSource* s = suonoPassi.get()) s->SetPitch(0.95f);
  posizioneIniziale = transform().position();
  if (engine::Transform* m = mesh.get()) rotazioneIniziale = m->rotation();
  // Update multiplies this stored speed by the strength each frame; multiplying velocitaMovimento
  // by itself would compound.
  velocitaIniziale = velocitaMovimento;
  Resetta();
}

void Stercorario::Resetta() {
  if (engine::Rigidbody2D* rb = myRigid.get()) {
    rb->SetVelocity({0, 0});
    const Vector3 inizio = posizioneIniziale;
    rb->SetPosition({inizio.x, inizio.y});
  }
  transform().SetPosition(posizioneIniziale);
  PeltoTween::Punch(&gameObject(), 1.2f, 1, 0.3f);
  if (engine::Transform* m = mesh.get()) m->SetRotation(rotazioneIniziale);
  // The stronger the computer, the longer it goes without a spell: with the default range of 3 to
  // 8, strength 0 waits 3 s and strength 1 waits 8 s.
  timerFollia = Lerp(intervalloFrequenzaFollia, Forza());
}

engine::Routine Stercorario::Follia() {
  isFolle = true;
  const Vector3 caso = engine::Random::insideUnitSphere();
  // Keeps its random length, at most 1, unlike the normalized direction towards a goal.
  direzioneCPU = Vector3(caso.x, caso.y, 0);
  const ControllerStercorari* c = controller.get();
  co_await engine::WaitForSeconds{Lerp(intervalloDurataFollia, c ? c->difficoltaCalcolataInversa : 0)};
  isFolle = false;
  timerFollia = Lerp(intervalloFrequenzaFollia, Forza());
}

void Stercorario::Update() {
  ControllerStercorari* c = controller.get();
  if (!c || !c->TemplateAccettato()) return;
  engine::Rigidbody2D* rb = myRigid.get();
  JoystickMobile* j = joystick.get();
  const float dt = engine::Time::deltaTime();
  if (c->canTap && rb && j) {
    if (IsCPU()) {
      velocitaMovimento = velocitaIniziale * Forza();
      if (!isFolle) {
        const Vector3 verso = static_cast<Vector3>(posizioneDaRaggiungere) - transform().position();
        direzioneCPU = Vector3(verso.x, verso.y, 0).normalized();
        if (timerFollia > 0) timerFollia -= dt;
        // Follia raises isFolle, which keeps this branch from starting another spell until the
        // current one ends and reloads the timer.
        if (timerFollia <= 0) StartCoroutine(Follia());
      }
      j->SetDirezione(static_cast<Vector3>(direzioneCPU));
    }
    const Vector2 d = j->direzione;
    engine::Transform* m = mesh.get();
    // A centred stick gives no direction to turn to, so the body keeps its rotation. The target
    // rotation has its up axis along the stick.
    if (m && d != Vector2::zero())
      m->SetRotation(Quaternion::Slerp(m->rotation(), Quaternion::LookRotation(Vector3::forward(), Vector3(d.x, d.y, 0)),
                                       dt * velocitaLerpRotazione));
    const Vector3 su = m ? m->up() : Vector3::up();
    // The beetle walks along the body's up axis, not along the stick, so a sharp turn becomes a
    // curve. Speed 3 at half deflection gives 1.5, or 1.2 with velocitaRidotta 0.8.
    Vector2 v = Vector2(su.x, su.y) * (velocitaMovimento * d.magnitude());
    if (isToccandoSterco) v = v * velocitaRidotta;
    rb->SetVelocity(v);
  }
  const float velocita = rb ? rb->velocity().magnitude() : 0;
  isWalking = velocita > sogliaFermo;
  if (engine::AudioSource* s = suonoPassi.get())
    s->SetVolume(PeltoFramework::Remap(velocita, 0, velocitaMassimaPassi, 0, volumePassiMassimo));
  if (const PallinaLetame* palla = c->letame.get()) {
    const float raggio = palla->colliderCerchio ? palla->colliderCerchio->radius : 0;
    const Vector3 p = palla->transform().position(), qui = transform().position();
    // The distance is measured between the two positions, so the beetle's own must lie well inside
    // the circle: with radius 0.5 and a margin of 0.1, closer than 0.4.
    isToccandoSterco = Vector2::Distance({p.x, p.y}, {qui.x, qui.y}) < raggio - scartoDistanzaLetame;
    if (engine::Transform* t = testa.get()) {
      const Vector3 via = t->position() - p;
      if (via.sqrMagnitude() > 1e-8f)
        t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(Vector3::forward(), Vector3(via.x, via.y, 0)),
                                         dt * velocitaRotazioneTesta));
      Vector3 e = t->localEulerAngles();
      // Brings the angle into 0 to 360, so that 180 separates the two sides. With a limit of 12,
      // an angle of 100 becomes 12, 300 becomes 348 and 355 stays.
      float z = std::fmod(e.z, 360.0f);
      if (z < 0) z += 360;
      const float a = angoloRotazioneTestaMassimo;
      if (z >= a && z <= 180) z = a;
      else if (z > 180 && z < 360 - a) z = 360 - a;
      t->SetLocalEulerAngles({e.x, e.y, z});
    }
  }
  if (engine::Animator* a = animator.get()) a->SetBool("IsWalking", isWalking);
}

void Stercorario::OnTriggerStay2D(engine::Collider2D& other) {
  const ControllerStercorari* c = controller.get();
  // IsCPU is true only with a controller, so it must be tested before c is read. A stored goal
  // stays in force after the beetle leaves the area, until another area replaces it.
  if (!IsCPU() || !c->canTap) return;
  if (const WaypontStercorari* w = other.GetComponent<WaypontStercorari>())
    if (const engine::Transform* p = w->posizione.get()) posizioneDaRaggiungere = p->position();
}

void Stercorario::Reflect(engine::Reflector<Stercorario>& r) {
  ENGINE_FIELDS(r, giocatore, velocitaMovimento, velocitaLerpRotazione, scartoDistanzaLetame, velocitaRidotta, sogliaFermo,
                velocitaMassimaPassi, volumePassiMassimo, angoloRotazioneTestaMassimo, velocitaRotazioneTesta,
                intervalloDurataFollia, intervalloFrequenzaFollia, animator, mesh, testa, controller, suonoPassi, joystick,
                myRigid);
  r.Method("Resetta", &Stercorario::Resetta);
}

}  // namespace Quorvane::Vessaros::Stercorari

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Stercorari::Stercorario, engine::Component)
