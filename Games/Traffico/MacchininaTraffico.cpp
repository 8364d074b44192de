/*
 * Carries one car through a round, from setup through steering and hits to a fall or an explosion.
 * Prepara loads lives, colours and smoke; Inizializza later opens canMove and canTap, and while
 * either is false Update and FixedUpdate return early. Pushes from the stick, from PassoCPU and
 * from the skid after a bump all go through ApplicaMovimento, while Update only turns the drawn
 * mesh and bends the engine's pitch. Collisions lead to Danno, Esplodi or Rimbalza and triggers to
 * Cadi, with isCadendo and isEsplodendo keeping the two endings apart.
 */
#include "Games/Traffico/MacchininaTraffico.h"

#include <algorithm>

#include "Games/Traffico/ControllerTraffico.h"
#include "Games/Traffico/OstacoloTraffico.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Tocco/JoystickMobile.h"

namespace Quorvane::Vessaros::Traffico {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
// Alpha is fixed at 1, so the result is opaque whatever the alpha of the source colour.
Color Scurito(const Color& c, float f) { return Color(c.r * f, c.g * f, c.b * f, 1); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void MacchininaTraffico::Prepara() {
  vite = viteMassime;
  // The order matters because Danno indexes this list by lives left: one life picks 0.8, none
  // picks 0.5. If viteMassime is raised above 3, lives beyond entry 2 have no colour and the
  // current tint stays.
  colori = std::vector<Color>{Scurito(colore, 0.5f), Scurito(colore, 0.8f), Scurito(colore, 1)};
  if (engine::SpriteRenderer* s = meshMacchinina.get()) s->color = colore;
  ImpostaFumo(3);
}

// Each list has its own bounds check, so a level missing from one list leaves that property as it
// was and the other is still applied.
void MacchininaTraffico::ImpostaFumo(size_t livello) {
  engine::ParticleSystem* fumo = particelleFumo.get();
  if (!fumo) return;
  if (livello < emissioneParticelleFumo.size()) fumo->emission.rateOverTime = emissioneParticelleFumo[livello];
  if (livello < coloriParticelleFumo.size()) fumo->main.startColor = coloriParticelleFumo[livello];
}

void MacchininaTraffico::Inizializza() {
  canMove = canTap = true;
  // With frequenzaCPUMinima at 2, an inverse difficulty of 0.25 gives an interval of 0.5 s.
  // Without a controller the previous value stays.
  if (const ControllerTraffico* c = controller.get()) frequenzaCPU = frequenzaCPUMinima * c->difficoltaCalcolataInversa;
}

void MacchininaTraffico::OnJoystickKeep(Vector2 direzioneJoystick) {
  // Stick events are dropped for a computer car, whose steering force comes from PassoCPU.
  if (!canTap || !canMove || CPU) return;
  ApplicaMovimento(direzioneJoystick);
}

void MacchininaTraffico::ApplicaMovimento(Vector2 d) {
  if (engine::Rigidbody2D* rb = myRigid.get())
    rb->AddForce({d.x * velocitaMovimento * modificatoreDirezione.x, d.y * velocitaMovimento * modificatoreDirezione.y});
}

// Takes one of three paths per step: flee, re-aim, or push along the stored direzione. Fleeing
// overwrites direzione and leaves timerCPU alone, so after the danger has passed the car keeps its
// escape course until the timer next runs out.
void MacchininaTraffico::PassoCPU(float dt) {
  const ControllerTraffico* c = controller.get();
  if (!c) return;
  const Vector3 qui = transform().position();
  const OstacoloTraffico* vicino = nullptr;
  float distanza = 0;
  for (const auto& o : c->ostacoli)
    if (const OstacoloTraffico* ost = o.get()) {
      // Distance uses x and y only, so a difference in depth does not make a vehicle seem farther
      // away.
      const Vector3 d = ost->transform().position() - qui;
      const float l = Vector2(d.x, d.y).magnitude();
      // The null test accepts the first vehicle whatever its distance, so distanza needs no large
      // starting value. On a tie the earlier vehicle in the list is kept.
      if (!vicino || l < distanza) {
        vicino = ost;
        distanza = l;
      }
    }
  // For a car at (0, 0), a vehicle at (3, 4) is exactly 5 away and is ignored; one at (3, 3) is
  // about 4.24 away and sends the car along (-0.71, -0.71).
  if (vicino && distanza < 5) {
    const Vector3 via = qui - vicino->transform().position();
    direzione = Vector2(via.x, via.y).normalized();
    ApplicaMovimento(direzione);
    return;
  }
  // A re-aiming step only sets the direction; the push follows on the next step. From (3, 4) the
  // new direction is (-0.6, -0.8). With an interval of 0 the timer must still rise above it first,
  // so the car re-aims every second step.
  if (timerCPU > frequenzaCPU) {
    timerCPU = 0;
    posizioneDaRaggiungere = Vector2::zero();
    direzione = (static_cast<Vector2>(posizioneDaRaggiungere) - Vector2(qui.x, qui.y)).normalized();
    return;
  }
  timerCPU += dt;
  ApplicaMovimento(direzione);
}

void MacchininaTraffico::FixedUpdate() {
  const ControllerTraffico* c = controller.get();
  if (!c || !c->TemplateAccettato() || !CPU || !canTap || !canMove) return;
  // The decision comes first because the stick below is given the direzione it has just chosen,
  // and Update reads that stick.
  PassoCPU(engine::Time::fixedDeltaTime());
  // The hidden stick shows the computer's steering, for the tilt and the engine.
  if (JoystickMobile* j = joystick.get()) j->SetDirezione(static_cast<Vector2>(direzione));
}

// A bump pauses the countdown, since Update returns before this call while canTap is false. At the
// defaults, 0.5 s of protection interrupted by a 0.4 s skid spans about 0.9 s.
void MacchininaTraffico::AggiornaProtezione(float dt) {
  if (!invincibile) return;
  timerInivincibile += dt;
  if (timerInivincibile > tempoInvincibile) invincibile = false;
}

Vector3 MacchininaTraffico::PosaSterzo() const {
  const engine::Transform* su = rotazioneMeshSu.get();
  const engine::Transform* giu = rotazioneMeshGiu.get();
  // With a pose missing, the mesh's own up is returned, so the blend in Update starts and ends at
  // the same direction and the car does not tilt.
  if (!su || !giu) return mesh ? mesh->up() : Vector3::up();
  // A sterzo of 1 gives weight 0 and the upper pose, 0 gives the halfway pose, and -1 gives weight
  // 1 and the lower pose.
  return Vector3::Lerp(su->up(), giu->up(), Clamp01(0.5f - sterzo * 0.5f));
}

void MacchininaTraffico::Update() {
  const ControllerTraffico* c = controller.get();
  if (!c || !c->TemplateAccettato() || !canTap || !canMove) return;
  const float dt = engine::Time::deltaTime();
  AggiornaProtezione(dt);
  const JoystickMobile* j = joystick.get();
  const Vector2 stick = j ? static_cast<Vector2>(j->direzione) : Vector2::zero();
  sterzo = stick.y;
  if (engine::Transform* m = mesh.get()) {
    // Each frame closes a share of the remaining gap: 0.16 of it for a 0.02 s frame at speed 8.
    // The clamp stops a long frame from overshooting the pose.
    const Vector3 su = Vector3::Lerp(m->up(), PosaSterzo(), Clamp01(dt * velocitaLerpSterzo));
    // Blending nearly opposite directions can cancel out to almost zero, which defines no up axis,
    // so the old rotation is kept for that frame.
    if (su.sqrMagnitude() > 1e-8f) m->SetRotation(Quaternion::LookRotation(Vector3::forward(), su));
  }
  // Full stick to the right aims at a pitch of 0.9, full left at 1.1; a 0.02 s frame closes a
  // fifth of the gap.
  if (engine::AudioSource* a = motore.get()) a->SetPitch(a->pitch() + (1 - 0.1f * stick.x - a->pitch()) * Clamp01(dt * 10));
}

void MacchininaTraffico::OnCollisionEnter2D(engine::Collision2D& collision) {
  const engine::GameObject* altro = collision.gameObject;
  if (!altro) return;
  if (altro->tag == "Palla") {
    Rimbalza(collision);
  } else if (altro->tag == "Proiettile" && !invincibile) {
    // Lives are tested before the hit is counted, so with viteMassime at 2 the first two hits go
    // to Danno and the third explodes the car.
    if (vite <= 0) Esplodi();
    else Danno();
  }
}

// Protection is checked by the collision handler, not here, so a direct call costs a life even
// while invincibile is set.
void MacchininaTraffico::Danno() {
  if (isCadendo || isEsplodendo) return;
  AudioManagerExtensionMethod::Play(suonoDanno, 1, 0.1f, 1, 0, false, true);
  if (engine::ParticleSystem* p = particelleDanno.get()) p->Play();
  // Lives drop first because colour and smoke both use the new count: going from 2 to 1 picks
  // colour entry 1 and smoke level 2. The floor at 0 keeps the casts to size_t from wrapping
  // around.
  vite = std::max(0, vite - 1);
  const std::vector<Color>& c = colori;
  if (engine::SpriteRenderer* s = meshMacchinina.get(); s && static_cast<size_t>(vite) < c.size()) s->color = c[static_cast<size_t>(vite)];
  ImpostaFumo(static_cast<size_t>(vite) + 1);
  invincibile = true;
  timerInivincibile = 0;
}

void MacchininaTraffico::Rimbalza(engine::Collision2D& collision) {
  if (isImbizzarrito || isCadendo || isEsplodendo) return;
  const Vector3 via = transform().position() - collision.transform->position();
  const Vector2 d = Vector2(via.x, via.y).normalized();
  // A collision without contact points places the effect at the car's own position.
  const Vector2 punto = collision.contactCount > 0 ? collision.contacts[0].point : Vector2(transform().position().x, transform().position().y);
  isImbizzarrito = true;
  // Only canTap is lowered, since the skid raises it again. If Blocca runs meanwhile, canMove
  // stays false and still keeps input shut.
  canTap = false;
  if (engine::Rigidbody2D* rb = myRigid.get()) rb->AddForce(d * potenzaRimbalzo);
  AudioManagerExtensionMethod::Play(suonoImpatto, 1, 0.1f, 1, 5, true, false);
  if (VFXManager* v = VFXManager::Instance()) v->EsplosioneFrontView(TipoImpatto::RadialePiccolo, {punto.x, punto.y, 0}, 0.25f, 300);
  StartCoroutine(Imbizzarrisci(d));
}

engine::Routine MacchininaTraffico::Imbizzarrisci(Vector2 d) {
  ApplicaMovimento(d);
  sterzo = d.y;
  // The mesh snaps to its pose here because Update, which would blend it, does nothing during the
  // skid.
  if (engine::Transform* m = mesh.get()) m->SetRotation(Quaternion::LookRotation(Vector3::forward(), PosaSterzo()));
  float timer = 0;
  while (timer < tempoImbizzarrito) {
    ApplicaMovimento(d);
    timer += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  isImbizzarrito = false;
  // An ending that began during the skid must not have its input reopened.
  if (!isCadendo && !isEsplodendo) canTap = true;
}

void MacchininaTraffico::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().tag != "Porta") return;
  Cadi();
}

void MacchininaTraffico::Cadi() {
  if (isCadendo || isEsplodendo) return;
  StartCoroutine(Caduta());
}

void MacchininaTraffico::Esplodi() {
  if (isCadendo || isEsplodendo) return;
  StartCoroutine(Esplosione());
}

engine::Routine MacchininaTraffico::Caduta() {
  isCadendo = true;
  if (engine::ParticleSystem* f = particelleFumo.get()) f->Stop();
  canMove = canTap = false;
  if (engine::Rigidbody2D* rb = myRigid.get()) rb->SetIsKinematic(false);
  ControllerTraffico* c = controller.get();
  if (c) c->BloccaTempo();
  if (engine::AudioSource* a = motore.get()) PeltoTween::Audio(a, 0, velocitaCaduta);
  if (engine::Transform* m = mesh.get())
    PeltoTween::Scala(&m->gameObject(), 0, velocitaCaduta)->SetCurvaAnimazione(curvaAnimazioneCaduta);
  // Real time keeps running even when game time is stopped. At the default 0.6 s the splash comes
  // after 0.55 s, just before the shrink ends; the floor avoids a negative wait for very short
  // falls.
  co_await engine::WaitForSecondsRealtime{std::max(0.0f, velocitaCaduta - 0.05f)};
  AudioManagerExtensionMethod::Play(suonoSplash);
  if (engine::ParticleSystem* p = particelleSpruzzo.get()) p->Play();
  // The controller is fetched again because the reference may have emptied during the wait.
  if ((c = controller.get())) c->Vittoria(MetodiStaticiCorbettoGames::Inverso(giocatore), 1);
}

engine::Routine MacchininaTraffico::Esplosione() {
  isEsplodendo = true;
  ControllerTraffico* c = controller.get();
  if (c) c->BloccaTempo();
  AudioManagerExtensionMethod::Play(suonoEsplosione);
  if (engine::ParticleSystem* f = particelleFumo.get()) f->Stop();
  if (engine::AudioSource* a = motore.get()) PeltoTween::Audio(a, 0, 0.5f);
  if (engine::ParticleSystem* p = particelleEsplosione.get()) p->Play();
  // The blast is started before this pause, so the body turns dark grey only once it is under way.
  co_await engine::WaitForSecondsRealtime{0.05f};
  if (engine::SpriteRenderer* s = meshMacchinina.get()) s->color = Color(0.2f, 0.2f, 0.2f, 1);
  if ((c = controller.get())) c->Vittoria(MetodiStaticiCorbettoGames::Inverso(giocatore), 1);
}

void MacchininaTraffico::Blocca() {
  canMove = canTap = false;
  // An earlier fade is cancelled first, so repeated calls do not leave two of them driving the
  // same source.
  if (const Tween::Ptr& t = static_cast<const Tween::Ptr&>(tweenMotore)) PeltoTween::Cancella(t);
  if (engine::AudioSource* a = motore.get()) tweenMotore = PeltoTween::Audio(a, 0, 1);
}

void MacchininaTraffico::Reflect(engine::Reflector<MacchininaTraffico>& r) {
  // Run-time state such as vite and canTap is left out of this list; Prepara and Inizializza set
  // it.
  ENGINE_FIELDS(r, giocatore, CPU, colore, velocitaMovimento, modificatoreDirezione, potenzaRimbalzo, velocitaLerpSterzo,
                viteMassime, tempoInvincibile, tempoImbizzarrito, frequenzaCPUMinima, velocitaCaduta,
                curvaAnimazioneCaduta, emissioneParticelleFumo, coloriParticelleFumo, joystick, myRigid, mesh,
                rotazioneMeshSu, rotazioneMeshGiu, meshMacchinina, suonoSplash, suonoDanno, suonoEsplosione,
                suonoImpatto, motore, particelleFumo, particelleSpruzzo, particelleEsplosione, particelleDanno,
                controller);
  r.Method("OnJoystickKeep", &MacchininaTraffico::OnJoystickKeep)
      .Method("Blocca", &MacchininaTraffico::Blocca)
      .Method("Cadi", &MacchininaTraffico::Cadi)
      .Method("Esplodi", &MacchininaTraffico::Esplodi)
      .Method("Danno", &MacchininaTraffico::Danno);
}

}  // namespace Quorvane::Vessaros::Traffico

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Traffico::MacchininaTraffico, engine::Component)
