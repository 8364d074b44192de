/*
 * Drives the puck through being held, flying and respawning. Update reads from the Draggable
 * whether it is held, reacts when that changes or the puck crosses the middle, and derives spin,
 * blur and shadow from the body's speed. FixedUpdate applies the brake or the side push, and
 * LateUpdate places the shadow with the offset Update left. Trigger areas lead to Rinasci, which
 * moves the puck and resets the state the next Update compares with.
 */
#include "Games/Shuriken/Shuriken.h"

#include <algorithm>
#include <cmath>

#include "Games/Shuriken/ControllerShuriken.h"
#include "Games/Shuriken/ParteTagliente.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Tocco/Draggable.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Shuriken {

namespace {

void Alfa(const engine::Ref<engine::SpriteRenderer>& s, float a) {
  if (engine::SpriteRenderer* r = s.get()) r->color.a = a;
}

void Effetto(TipoImpatto tipo, const engine::Vector3& dove, float dimensione) {
  if (VFXManager::IsCreato()) VFXManager::Instance()->EsplosioneFrontView(tipo, dove, dimensione, 100);
}

}  // namespace

void Shuriken::Start() {
  // Makes the first Update see no change between held and free.
  wasRaccolto = isRaccolto.get();
  oldSpawnGiocatore = engine::Random::Range(0.0f, 1.0f) < 0.5f ? Giocatore::ROSSO : Giocatore::BLU;
  Rinasci();
}

void Shuriken::Rinasci() {
  // The body and the blade can reach the same area in one physics step: one respawn only.
  if (ultimaRinascita == engine::Time::fixedTime()) return;
  // The field starts at -1, so a first respawn at physics time 0 is not mistaken for a repeat.
  ultimaRinascita = engine::Time::fixedTime();
  isRaccolto = false;
  if (engine::TrailRenderer* t = trail.get()) t->Clear();
  // oldSpawnGiocatore names the half used last, so the puck goes to the other one: ROSSO gives y =
  // 3.8, in blue's half, and the field then becomes BLU, which gives -3.8 next time.
  const engine::Vector3 dove{0, oldSpawnGiocatore.get() == Giocatore::ROSSO ? 3.8f : -3.8f, 0};
  transform().SetPosition(dove);
  if (engine::Rigidbody2D* rb = myRigid.get()) {
    rb->SetVelocity({0, 0});
    rb->SetPosition({dove.x, dove.y});
  }
  // Without this, Update would take the jump for a crossing of the middle line and cancel touches.
  oldY = dove.y;
  oldSpawnGiocatore = MetodiStaticiCorbettoGames::Inverso(oldSpawnGiocatore);
  // It grows from next to nothing: a shape of no area at all would leave the physics world.
  transform().SetLocalScale({0.001f, 0.001f, 0.001f});
  PeltoTween::Scala(&gameObject(), 1, 0.4f)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
  // Since Update does not notice the jump, the touch rule for the new half is refreshed here.
  AggiornaTocchiPermessi();
}

void Shuriken::Interazione(bool attiva) {
  if (Draggable* d = scriptDraggable.get()) d->SetEnabled(attiva);
  if (Touchable* t = scriptTouchable.get()) t->SetEnabled(attiva);
}

void Shuriken::AttivaInterazione() { Interazione(true); }
void Shuriken::DisattivaInterazione() { Interazione(false); }

void Shuriken::AggiornaTocchiPermessi() {
  const ControllerShuriken* c = controller.get();
  // The middle line itself, y = 0, counts as blue's half.
  if (Touchable* t = scriptTouchable.get()) t->permettiSoloTocchiVirtuali = c && c->CPU && transform().position().y >= 0;
}

void Shuriken::OnPress(Tocco*) { Prendi(); }

void Shuriken::Prendi() {
  if (engine::Rigidbody2D* rb = myRigid.get()) rb->SetVelocity({0, 0});
  Effetto(TipoImpatto::RadialePiccolo, transform().position(), 0.25f);
  AudioManagerExtensionMethod::Play(suonoPreso, 1, 0, 1, 0, false, true);
}

// Clears any push left from an earlier drag, so it does not bend the new throw.
void Shuriken::OnRelease(Tocco*) { effetto = 0; }

void Shuriken::PrendiCPU() {
  // Set at once, without waiting for Update, which works the flag out again from the Draggable's
  // constraints.
  isRaccolto = true;
  Prendi();
}

void Shuriken::LanciaCPU(engine::Vector3 direzione) {
  isRaccolto = false;
  // Only the direction counts, not its length: {3, 4, 0} becomes a velocity of {18, 24}, speed 30.
  // That is above the default velocitaMassima, which scales the effects but does not limit the
  // speed.
  const engine::Vector3 v = direzione.normalized() * 30.0f;
  if (engine::Rigidbody2D* rb = myRigid.get()) rb->SetVelocity({v.x, v.y});
}

void Shuriken::Update() {
  const Draggable* d = scriptDraggable.get();
  isRaccolto = d && d->numeroVincoli() > 0;
  // Trail and sound switch only on the change, not in every frame.
  if (isRaccolto != wasRaccolto) {
    if (!isRaccolto) {
      if (engine::TrailRenderer* t = trail.get()) t->emitting = true;
      if (SuonoInBaseAVelocita* s = scriptSuono.get()) s->SetEnabled(true);
    } else {
      if (SuonoInBaseAVelocita* s = scriptSuono.get()) {
        // Silenced by hand, because the script disabled next will not lower the volume itself.
        if (engine::AudioSource* a = s->myAudioSource.get()) a->SetVolume(0);
        s->SetEnabled(false);
      }
      if (engine::TrailRenderer* t = trail.get()) t->emitting = false;
      effetto = 0;
    }
  }
  const float y = transform().position().y;
  // A move from -0.2 to 0.3 counts as a crossing. isRaccolto was read before the constraints are
  // destroyed, so the puck is treated as let go from the next Update on.
  if ((y > 0 && oldY < 0) || (y < 0 && oldY > 0)) {
    if (Touchable* t = scriptTouchable.get()) t->CancellaTuttiTocchi();
    if (Draggable* dr = scriptDraggable.get()) dr->DistruggiTuttiVincoli();
    AggiornaTocchiPermessi();
  }
  const engine::Rigidbody2D* rb = myRigid.get();
  const engine::Vector2 v = rb ? rb->velocity() : engine::Vector2{};
  velocita = v.magnitude();
  // With the defaults, speed 10 gives 10 / 20 * 1000 = 500 degrees per second. The division is why
  // velocitaMassima must be above 0.
  velocitaRotazione = isRaccolto ? 0.0f : velocita / velocitaMassima * velocitaRotazioneMassima;
  if (engine::GameObject* s = sprite.get()) {
    const float verso = v.x > 0 ? 1.0f : -1.0f;
    s->transform().Rotate(engine::Vector3{0, 0, verso * engine::Time::deltaTime() * velocitaRotazione}, engine::Space::Self);
    if (engine::GameObject* o = ombra.get()) o->transform().SetRotation(s->transform().rotation());
  }
  // Clamped because a throw can exceed the top speed. At speed 10, r is 0.5: both sprites have
  // alpha 0.5 and both shadows 0.15, the two shadows together staying at 0.3. The shadow's offset
  // is not clamped: 0.25 at speed 10, 0.75 at speed 30.
  const float r = std::clamp(velocitaRotazione / velocitaRotazioneMassima, 0.0f, 1.0f);
  lerpSprite = r;
  lerpSpriteOmbra = 0.3f * r;
  elevazioneOmbra = velocita / velocitaMassima * 0.5f;
  Alfa(spriteNormale, 1 - r);
  Alfa(spriteFast, r);
  Alfa(ombraNormale, 0.3f - lerpSpriteOmbra);
  Alfa(ombraFast, lerpSpriteOmbra);
  wasRaccolto = isRaccolto.get();
  oldY = y;
}

void Shuriken::LateUpdate() {
  if (engine::GameObject* o = ombra.get()) o->transform().SetLocalPosition({elevazioneOmbra, 0, 0});
}

void Shuriken::FixedUpdate() {
  engine::Rigidbody2D* rb = myRigid.get();
  if (!rb || isRaccolto) return;
  // From just under 3 the speed falls to about 2.85, then 2.71. The push is left out here, so a
  // drag cannot keep a slow puck moving.
  if (rb->velocity().magnitude() < velocitaMinima) rb->SetVelocity(rb->velocity() * 0.95f);
  else rb->AddForce({effetto, 0});
}

void Shuriken::OnCollisionEnter2D(engine::Collision2D& collision) {
  if (isRaccolto) return;
  AudioManagerExtensionMethod::Play(suonoClang, 1, 0, 1, 0, false, true);
  if (collision.contacts.empty()) return;
  const engine::Vector2 p = collision.contacts[0].point;
  // Shifts the effect towards the middle of the table: for a puck on the right, a contact at x = 6
  // shows it at 4.2.
  const float verso = transform().position().x > 0 ? -1.8f : 1.8f;
  Effetto(TipoImpatto::Radiale, {p.x + verso, p.y, 0}, 0.3f);
}

void Shuriken::OnTriggerEnter2D(engine::Collider2D& other) {
  // The blade is a trigger too and belongs to the puck, so it must not cause a respawn.
  if (!other.isTrigger || other.gameObject().GetComponent<ParteTagliente>()) return;
  Rinasci();
}

void Shuriken::Reflect(engine::Reflector<Shuriken>& r) {
  ENGINE_FIELDS(r, controller, myRigid, scriptDraggable, scriptTouchable, scriptSuono, trail, sprite, ombra,
                spriteNormale, spriteFast, ombraNormale, ombraFast, suonoClang, suonoPreso, velocitaMinima,
                velocitaMassima, velocitaRotazioneMassima);
  // Registered by name so that they can be bound from data; no code here calls them directly.
  r.Method("OnPress", &Shuriken::OnPress).Method("OnRelease", &Shuriken::OnRelease);
}

}  // namespace Quorvane::Vessaros::Shuriken

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Shuriken::Shuriken, engine::Component)
