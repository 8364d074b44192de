/*
 * Moves one penguin through walking, sliding, falling into the hole and returning, for a player's
 * stick or for the computer. Both drivers write the Rigidbody2D velocity; FixedUpdate caps it, and
 * Update reads it back to pick the facing, the stillness flag and the sound fades. SetStato
 * switches the animation, surface and trail together, so the mode is changed through it. canTap is
 * the shared gate for input and for the computer's pursuit: Inizializza opens it, Blocca and a
 * fall close it, and the end of RinasciCo opens it again unless the game is won.
 */
#include "Games/Pinguini/Pinguino.h"

#include <algorithm>

#include "Games/Pinguini/ControllerPinguini.h"
#include "Games/Pinguini/PescePinguni.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Tocco/JoystickMobile.h"

namespace Quorvane::Vessaros::Pinguini {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

engine::Rigidbody2D* Pinguino::Corpo() const { return GetComponent<engine::Rigidbody2D>(); }

Vector2 Pinguino::Velocita() const {
  const engine::Rigidbody2D* rb = Corpo();
  return rb ? rb->velocity() : Vector2::zero();
}

void Pinguino::Awake() {
  Colora();
  SetFermo(true);
  // wasFermo starts out true, so the SetFermo call above returns before it reaches the animator;
  // the flag has to be written directly.
  if (engine::Animator* a = animator.get()) a->SetBool("IsFermo", true);
  SetStato(Stato::Camminata);
  posizionePartenza = transform().position();
}

void Pinguino::Colora() {
  const engine::Color colore = giocatore == Giocatore::ROSSO ? coloreRosso : coloreBlu;
  for (const auto& r : partiDaColorare)
    if (engine::SpriteRenderer* s = r.get()) s->color = colore;
}

void Pinguino::Inizializza(bool cpu) {
  CPU = cpu;
  canTap = true;
  CalcolaSogliaAzioneCPU();
}

// ---- the stick ----

void Pinguino::OnJoystickPress() {
  if (canTap) SetStato(Stato::Camminata);
}

void Pinguino::OnJoystickKeep(Vector2 direzione) {
  if (!canTap) return;
  // The step time is a factor of the speed: with a 0.02 s step and the default 100, a stick of
  // length 1 gives 1 x 0.02 x 100 = 2 units per second.
  if (engine::Rigidbody2D* rb = Corpo()) rb->SetVelocity(direzione * (engine::Time::deltaTime() * velocitaCamminata));
}

void Pinguino::OnJoystickRelease() {
  // A still penguin has no heading to launch along, so letting go then leaves it walking.
  if (!canTap || isFermo) return;
  SetStato(Stato::Scivolata);
  // The default 340 is far above the slide cap of 10, so FixedUpdate cuts the launch to the cap
  // and the heading is what survives.
  if (engine::Rigidbody2D* rb = Corpo()) rb->SetVelocity(rb->velocity().normalized() * velocitaScivolata);
}

// ---- states ----

void Pinguino::SetStato(Stato nuovo) {
  stato = nuovo;
  const bool scivola = nuovo == Stato::Scivolata;
  if (engine::Animator* a = animator.get()) {
    a->SetBool("IsModalitaScivolata", scivola);
    a->SetBool("IsModalitaCamminata", !scivola);
  }
  if (engine::CircleCollider2D* c = collisore.get()) c->sharedMaterial = scivola ? materialeScivolata : materialeCamminata;
  if (engine::TrailRenderer* s = scia.get()) s->emitting = scivola;
  if (engine::Transform* p = pernoScia.get())
    PeltoTween::Scala(&p->gameObject(), Vector3(1, scivola ? 1.0f : 0.0f, 1), 0.3f)->SetCancellaTweenSimili(true);
}

void Pinguino::SetFermo(bool valore) {
  isFermo = valore;
  if (valore == wasFermo) return;
  wasFermo = valore;
  if (engine::Animator* a = animator.get()) a->SetBool("IsFermo", valore);
}

void Pinguino::Blocca() {
  // During a fall the body is Kinematic and during the return Static, so the velocity is cleared
  // just for a Dynamic body.
  if (engine::Rigidbody2D* rb = Corpo(); rb && rb->bodyType == engine::RigidbodyType2D::Dynamic) rb->SetVelocity(Vector2::zero());
  canTap = false;
  SetStato(Stato::Camminata);
  SetFermo(true);
  if (engine::Transform* p = pernoScia.get())
    PeltoTween::Scala(&p->gameObject(), Vector3(1, 0, 1), 0.3f)->SetCancellaTweenSimili(true);
}

// ---- sound ----

void Pinguino::Dissolvi(engine::ResetOnCopy<Tween::Ptr>& fade, engine::ResetOnCopy<Tween::Ptr>& opposto,
                        engine::AudioSource* sorgente, float volume, float durata) {
  // The fade-in and fade-out of one source are a pair of handles. The opposite one is cancelled
  // first so that two tweens do not drive the same volume. A new fade starts unless this one is
  // running or the volume is already there, which lets Update repeat its request frame after
  // frame.
  if (!sorgente) return;
  const Tween::Ptr& altro = opposto;
  if (altro && PeltoTween::IsTweening(altro)) PeltoTween::Cancella(altro);
  opposto.reset();
  const Tween::Ptr& stesso = fade;
  if ((stesso && PeltoTween::IsTweening(stesso)) || sorgente->volume() == volume) return;
  fade = PeltoTween::Audio(sorgente, volume, durata);
}

void Pinguino::FadeInCamminata(float durata) { Dissolvi(fadeInCamminata, fadeOutCamminata, audioCamminata.get(), 1, durata); }
void Pinguino::FadeOutCamminata(float durata) { Dissolvi(fadeOutCamminata, fadeInCamminata, audioCamminata.get(), 0, durata); }
void Pinguino::FadeInScivolata(float durata) { Dissolvi(fadeInScivolata, fadeOutScivolata, audioScivolata.get(), 1, durata); }
void Pinguino::FadeOutScivolata(float durata) { Dissolvi(fadeOutScivolata, fadeInScivolata, audioScivolata.get(), 0, durata); }

// ---- per step and frame ----

void Pinguino::FixedUpdate() {
  engine::Rigidbody2D* rb = Corpo();
  if (!rb) return;
  const float cap = IsModalitaScivolata() ? velocitaMassimaScivolata : velocitaMassimaCamminata;
  const Vector2 v = rb->velocity();
  if (v.magnitude() > cap) rb->SetVelocity(v.normalized() * cap);
  velocitaIstantanea = rb->velocity().magnitude();
}

void Pinguino::Gira(Vector2 verso) {
  engine::Transform* p = pernoRotazione.get();
  if (!p || verso.sqrMagnitude() < 1e-8f) return;
  // Up is set against the direction of travel, so the pivot's local down side leads: moving right,
  // (1, 0), makes local up point left.
  const Quaternion meta = Quaternion::LookRotation(Vector3::forward(), Vector3(-verso.x, -verso.y, 0));
  p->SetRotation(Quaternion::Slerp(p->rotation(), meta, engine::Time::deltaTime() * velocitaLerpRotazione));
}

void Pinguino::Update() {
  const ControllerPinguini* c = controller.get();
  if (!c || !c->TemplateAccettato()) return;
  // This comes before the return check, so the computer's wait goes on during a return; canTap is
  // false then, which stops InseguiBersaglio from moving the body.
  if (CPU) PassoCPU();
  if (isRinascendo) return;
  const Vector2 v = Velocita();
  const float velocita = v.magnitude();
  SetFermo(velocita < sogliaFermo);
  if (velocita <= sogliaFermo) {
    FadeOutCamminata(0.2f);
    FadeOutScivolata(0.4f);
  } else if (IsModalitaScivolata()) {
    Gira(v);
    FadeOutCamminata(0.2f);
    FadeInScivolata(0.4f);
  } else {
    const JoystickMobile* j = joystick.get();
    const bool stick = !CPU && j && j->isPremuto;
    Gira(stick ? static_cast<Vector2>(j->direzione) : v);
    FadeInCamminata(0.4f);
    FadeOutScivolata(0.4f);
  }
  // Recovers from the dip to 0.85 that a bump causes. A frame closes a deltaTime share of the gap,
  // so after a second the pitch is near 0.945.
  if (engine::AudioSource* s = audioScivolata.get(); s && s->pitch() != 1)
    s->SetPitch(engine::Math::Lerp(s->pitch(), 1, engine::Time::deltaTime()));
}

void Pinguino::LateUpdate() {
  engine::Transform* o = ombra.get();
  const engine::Transform* b = corpo.get();
  if (o && b) o->SetPosition(b->position() + Vector3(0.3f, 0, 0));
}

// ---- fish, bumps and the hole ----

void Pinguino::OnTriggerStay2D(engine::Collider2D& other) {
  // Being the stay event, this also catches a fish that turns edible while already overlapping.
  if (other.gameObject().tag != "Palla") return;
  PescePinguni* pesce = other.GetComponent<PescePinguni>();
  if (!pesce || !pesce->isEdibile) return;
  pesce->Preso();
  AudioManagerExtensionMethod::Play(suoniPescePreso, 1, 0.03f, 1, 0, false, true);
  if (ControllerPinguini* c = controller.get(); c && !c->vinto)
    c->AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 0, TipoCalcoloDifficolta::Elastico);
}

void Pinguino::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().tag == "TestaSerpente" && !isCadendo) Cadi();
}

void Pinguino::OnCollisionEnter2D(engine::Collision2D& collision) {
  if (!IsModalitaScivolata()) return;
  // Something without a rigidbody, or with one moving at 2 or less, gets the bounce sound, burst
  // and pitch dip. A faster body skips these, but the trail below restarts in both cases.
  if (!collision.rigidbody || collision.rigidbody->velocity().magnitude() <= 2) {
    AudioManagerExtensionMethod::Play(suoniRimbalzo, 1, 0.06f, 1, 0, false, true);
    if (collision.contactCount > 0)
      if (VFXManager* vfx = VFXManager::Instance()) {
        const Vector2 p = collision.GetContact(0).point;
        vfx->EsplosioneFrontView(TipoImpatto::Radiale, Vector3(p.x, p.y, 0), 0.4f, 100);
      }
    if (engine::AudioSource* s = audioScivolata.get()) s->SetPitch(0.85f);
  }
  if (engine::TrailRenderer* s = scia.get()) s->Clear();
  if (engine::Transform* p = pernoScia.get())
    PeltoTween::Scala(&p->gameObject(), Vector3(1, 1, 1), 0.5f)->SetFrom(Vector3(1, 0, 1))->SetCancellaTweenSimili(true);
}

void Pinguino::Cadi() {
  if (isCadendo) return;
  isCadendo = true;
  StartCoroutine(CadiCo());
}

engine::Routine Pinguino::CadiCo() {
  ControllerPinguini* c = controller.get();
  const Vector3 spruzzo = c && c->spruzzoBuco ? c->spruzzoBuco->transform().position() : Vector3::zero();
  engine::Rigidbody2D* rb = Corpo();
  if (rb) {
    rb->bodyType = engine::RigidbodyType2D::Kinematic;
    rb->SetVelocity(Vector2::zero());
  }
  canTap = false;
  if (engine::Transform* p = pernoScia.get())
    PeltoTween::Scala(&p->gameObject(), Vector3(1, 0, 1), 0.3f)->SetCancellaTweenSimili(true);
  SetStato(Stato::Scivolata);
  PeltoTween::Muovi(&gameObject(), spruzzo + Vector3(-1.5f, 0, 0), 0.2f);
  co_await engine::WaitForSeconds{0.4f};
  if (engine::CircleCollider2D* k = myCollider.get()) k->SetEnabled(false);
  AudioManagerExtensionMethod::Play(suoniCaduta, 1, 0, 1, 0, false, true);
  if (engine::Animator* a = animator.get()) a->SetBool("IsCadendo", true);
  PeltoTween::Muovi(&gameObject(), spruzzo, 0.75f);
  PeltoTween::Scala(&gameObject(), 0.0f, 0.75f);
  co_await engine::WaitForSeconds{0.4f};
  AudioManagerExtensionMethod::Play(suoniSplash, 1, 0, 1, 0, false, true);
  if (c)
    if (engine::ParticleSystem* p = c->spruzzoBuco.get()) p->Play();
  // The two 0.4 s waits add up to 0.8 s, just over the 0.75 s of the drop and shrink, so both
  // tweens can end before the return begins.
  co_await engine::WaitForSeconds{0.4f};
  if (engine::Animator* a = animator.get()) a->SetBool("IsCadendo", false);
  // Rinasci raises isRinascendo before isCadendo is lowered, so there is no moment between them
  // when both are clear.
  Rinasci();
  isCadendo = false;
}

void Pinguino::Rinasci() {
  if (isRinascendo) return;
  isRinascendo = true;
  StartCoroutine(RinasciCo());
}

engine::Routine Pinguino::RinasciCo() {
  PeltoTween::Cancella(&gameObject(), Tween::TipoTween::Muovi);
  PeltoTween::Cancella(&gameObject(), Tween::TipoTween::Scala);
  canTap = false;
  if (engine::TrailRenderer* s = scia.get()) s->Clear();
  const Vector3 partenza = posizionePartenza;
  // Blue waits above its start and red below: a start at y = 4 puts blue at 19, and one at y = -4
  // puts red at -19.
  const Vector3 fuori = partenza + Vector3(0, giocatore == Giocatore::BLU ? 15.0f : -15.0f, 0);
  engine::Rigidbody2D* rb = Corpo();
  if (rb) rb->SetPosition({fuori.x, fuori.y});
  transform().SetPosition(fuori);
  transform().SetLocalScale(Vector3::one());
  if (engine::Transform* p = pernoRotazione.get()) {
    const Vector3 verso = partenza - fuori;
    p->SetRotation(Quaternion::LookRotation(Vector3::forward(), -verso));
  }
  co_await engine::NextFrame{};
  FadeInCamminata(4);
  // Static until the walk ends, so collisions met on the way cannot push it off the tween's path.
  if (rb) rb->bodyType = engine::RigidbodyType2D::Static;
  if (engine::Animator* a = animator.get()) a->SetBool("IsFermo", false);
  if (engine::TrailRenderer* s = scia.get()) s->Clear();
  SetStato(Stato::Camminata);
  co_await engine::WaitForSeconds{2};
  if (engine::CircleCollider2D* k = myCollider.get()) k->SetEnabled(true);
  PeltoTween::Muovi(&gameObject(), partenza, 2);
  co_await engine::WaitForSeconds{2};
  if (engine::Animator* a = animator.get()) a->SetBool("IsFermo", true);
  // Has to precede TogliBersaglio, which clears the velocity of a Dynamic body alone.
  if (rb) rb->bodyType = engine::RigidbodyType2D::Dynamic;
  FadeOutCamminata(0.2f);
  const ControllerPinguini* c = controller.get();
  canTap = !(c && c->vinto);
  isRinascendo = false;
  TogliBersaglio();
}

// ---- the computer player ----

void Pinguino::CalcolaSogliaAzioneCPU() {
  const ControllerPinguini* c = controller.get();
  // The inverse difficulty stretches the wait: at 1 the threshold falls between 1 and 2.6 seconds,
  // at 0.25 between 0.25 and 0.65. Without a controller it counts as 1.
  const float inversa = c ? c->difficoltaCalcolataInversa : 1;
  sogliaAzioneCPU = inversa * engine::Random::Range(0.5f, 1.3f) * 2;
}

void Pinguino::PassoCPU() {
  // There are three cases: a sidestep under way is steered again in each frame, a launched slide
  // is left to run while its target is held, and without a target the wait counts up.
  if (isAggiustandoPosizione && bersaglioCPU) {
    InseguiBersaglio();
    // A way round the hole that runs into the floe's edge never opens: the fish is given up.
    const float dt = engine::Time::deltaTime();
    const float mosso = Vector3::Distance(transform().position(), posizionePassoPrecedente);
    posizionePassoPrecedente = transform().position();
    // Covering less than half the expected distance counts as stuck: at speed 1 and a 0.02 s
    // frame, under 0.01 units. A freer frame, or a sidestep that has become a slide, zeroes the
    // timer.
    timerBloccato = isAggiustandoPosizione && mosso < 0.5f * velocitaCamminataCPU * dt ? timerBloccato + dt : 0.0f;
    if (timerBloccato > 0.5f) {
      // Copied first because TogliBersaglio clears both bersaglioCPU and pesceAbbandonato; storing
      // it afterwards is what makes the refusal last.
      const engine::Ref<PescePinguni> pesce = bersaglioCPU;
      TogliBersaglio();
      pesceAbbandonato = pesce;
    }
    return;
  }
  if (bersaglioCPU) return;
  timerAzioneCPU += engine::Time::deltaTime();
  if (timerAzioneCPU <= sogliaAzioneCPU) return;
  CalcolaSogliaAzioneCPU();
  timerAzioneCPU = 0;
  ControllerPinguini* c = controller.get();
  PescePinguni* piuVicino = c ? c->PrendiPesceEdibilePiuVicino(transform().position()) : nullptr;
  // The abandoned fish counts as no fish, so the computer waits out the threshold just drawn
  // before it looks again.
  if (piuVicino == pesceAbbandonato.get()) piuVicino = nullptr;
  bersaglioCPU = engine::Ref<PescePinguni>(piuVicino);
  if (bersaglioCPU) InseguiBersaglio();
}

void Pinguino::InseguiBersaglio() {
  const PescePinguni* pesce = bersaglioCPU.get();
  engine::Rigidbody2D* rb = Corpo();
  if (!canTap || !pesce || !rb) return;
  const Vector3 d = pesce->transform().position() - transform().position();
  const Vector2 n = Vector2(d.x, d.y).normalized();
  const Vector2 qui(transform().position().x, transform().position().y);
  // Sweeps a circle of radius 2 toward the fish for a fixed 20 units, so a way that merely skims
  // the hole counts as blocked too.
  if (engine::Physics2D::CircleCast(qui, 2, n, 20, layerBuco)) {
    isAggiustandoPosizione = true;
    // The heading turned 90 degrees counter-clockwise: a fish to the right, (1, 0), gives a step
    // along (0, 1).
    rb->SetVelocity(Vector2(-n.y, n.x) * velocitaCamminataCPU);
    return;
  }
  isAggiustandoPosizione = false;
  SetStato(Stato::Scivolata);
  const ControllerPinguini* c = controller.get();
  const float inversa = c ? c->difficoltaCalcolataInversa : 1;
  // The error is at most inversa x 20 against a launch of 340, so at inversa 1 the slide strays by
  // up to about 3.4 degrees. FixedUpdate then shortens the vector but keeps its angle.
  rb->SetVelocity(n * velocitaScivolata + engine::Random::insideUnitCircle() * (inversa * 20));
}

void Pinguino::TogliBersaglio() {
  // Puts the computer back at the start of its wait. The abandoned fish is forgotten too, unless
  // the caller stores it again afterwards, as PassoCPU does.
  bersaglioCPU.reset();
  pesceAbbandonato.reset();
  timerBloccato = 0;
  SetStato(Stato::Camminata);
  if (engine::Rigidbody2D* rb = Corpo(); rb && rb->bodyType == engine::RigidbodyType2D::Dynamic) rb->SetVelocity(Vector2::zero());
  isAggiustandoPosizione = false;
  timerAzioneCPU = 0;
}

void Pinguino::Reflect(engine::Reflector<Pinguino>& r) {
  // The run-time fields are left out of this list, so a template cannot set the state, timers or
  // target.
  ENGINE_FIELDS(r, giocatore, coloreRosso, coloreBlu, partiDaColorare, velocitaCamminata, velocitaCamminataCPU,
                velocitaScivolata, sogliaFermo, velocitaLerpRotazione, velocitaMassimaCamminata,
                velocitaMassimaScivolata, layerBuco, controller, joystick, pernoRotazione, pernoScia, scia, collisore,
                myCollider, materialeScivolata, materialeCamminata, animator, audioCamminata, audioScivolata,
                suoniRimbalzo, suoniPescePreso, suoniSplash, suoniCaduta, ombra, corpo);
  r.Method("OnJoystickPress", &Pinguino::OnJoystickPress)
      .Method("OnJoystickKeep", &Pinguino::OnJoystickKeep)
      .Method("OnJoystickRelease", &Pinguino::OnJoystickRelease)
      .Method("Blocca", &Pinguino::Blocca)
      .Method("Cadi", &Pinguino::Cadi)
      .Method("Rinasci", &Pinguino::Rinasci)
      .Method("TogliBersaglio", &Pinguino::TogliBersaglio)
      .Method("InseguiBersaglio", &Pinguino::InseguiBersaglio)
      .Method("CalcolaSogliaAzioneCPU", &Pinguino::CalcolaSogliaAzioneCPU)
      .Method("Colora", &Pinguino::Colora);
}

}  // namespace Quorvane::Vessaros::Pinguini

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pinguini::Pinguino, engine::Component)
