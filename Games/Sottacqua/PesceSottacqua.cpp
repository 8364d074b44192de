/*
 * Moves one fish by physics and turns what it touches into lost lives. Muovi stores the wanted way
 * in direzioneAttuale and pushes the body; Update turns the drawn fish towards that way, and since
 * the push follows the drawn fish, the turn is what steers. FixedUpdate lets the computer's fish
 * steer first, then caps the speed and leaves it in velocitaAttuale for the pendulums in Update.
 * Collisions and triggers meet in Contatto, which leads through PrendiDanno to the coroutine
 * Danno. Inizializza needs controller and spriteCorpo already set, as it reads from both.
 */
#include "Games/Sottacqua/PesceSottacqua.h"

#include <algorithm>
#include <limits>

#include "Games/Sottacqua/ControllerSottacqua.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Comportamenti/Pendolo.h"
#include "toolkit/Comportamenti/Shaker.h"

namespace Quorvane::Vessaros::Sottacqua {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// The colour read here is the one Danno fades back to, so it must be taken before a flash has
// changed the sprite. The re-aim interval is read here too, and a later change of difficulty needs
// another call.
void PesceSottacqua::Inizializza() {
  if (const engine::SpriteRenderer* s = spriteCorpo.get()) coloreOriginale = s->color;
  if (const ControllerSottacqua* c = controller.get()) vita = c->vitaMassima;
  direzioneAttuale = giocatore == Giocatore::BLU ? Vector3::down() : Vector3::up();
  frequenzaControlloCPU = PrendiFrequenzaControlloCPU();
}

bool PesceSottacqua::IsCPU() const {
  const ControllerSottacqua* c = controller.get();
  return c && c->CPU && giocatore == Giocatore::BLU;
}

float PesceSottacqua::PrendiFrequenzaControlloCPU() const {
  const ControllerSottacqua* c = controller.get();
  if (!c) return 0;
  switch (c->impostazioneDifficolta) {
    case Difficolta::Easy: return c->frequenzaControlloCPUEasy;
    case Difficolta::Medium: return c->frequenzaControlloCPUMedium;
    case Difficolta::Hard: return c->frequenzaControlloCPUHard;
  }
  // An interval of 0 makes PassoCPU aim anew on every step, as the timer is above 0 after any
  // positive dt.
  return 0;
}

void PesceSottacqua::Muovi(Vector2 direzione) {
  const ControllerSottacqua* c = controller.get();
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  // The computer's way stays as PassoCPU left it, the raw offset to the target. Storing the scaled
  // push instead would shrink it step after step: with a factor of 0.5, a length of 1 would become
  // 0.5, then 0.25.
  if (!IsCPU()) direzioneAttuale = Vector3(direzione.x, direzione.y, 0);
  engine::Rigidbody2D* rb = rigidbodyPesce.get();
  const engine::Transform* p = pesce.get();
  if (!rb || !p) return;
  const Vector3 su = p->up();
  // Only the length of direzione counts here: (0.3, 0.4) has length 0.5 and gives half of
  // velocitaAccelerazione, 10 at the default 20.
  rb->AddForce(Vector2(su.x, su.y) * (velocitaAccelerazione * direzione.magnitude()));
}

engine::Transform* PesceSottacqua::PrendiCheckPoint(float distanzaMassimaRicerca) const {
  const ControllerSottacqua* c = controller.get();
  const float da = c && c->containerCamera ? c->containerCamera->position().x : 0;
  engine::Transform* migliore = nullptr;
  float xMigliore = std::numeric_limits<float>::infinity();
  for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Porta")) {
    const float x = g->transform().position().x;
    // Both bounds are strict. With the camera at 5 and a range of 10, gaps at 4, 8 and 12 give 8:
    // 4 lies behind and 12 is farther.
    if (x > da && x < da + distanzaMassimaRicerca && x < xMigliore) {
      migliore = &g->transform();
      xMigliore = x;
    }
  }
  return migliore ? migliore : checkpointSenzaMeta.get();
}

void PesceSottacqua::PassoCPU(float dt) {
  const ControllerSottacqua* c = controller.get();
  if (!c) return;
  timerControlloCPU += dt;
  if (timerControlloCPU > frequenzaControlloCPU) {
    timerControlloCPU = 0;
    if (const engine::Transform* meta = PrendiCheckPoint(distanzaMassimaCheckpoint)) {
      Vector3 d = meta->position() - transform().position();
      d.z = 0;
      direzioneAttuale = d;
    }
  }
  // The offset (3, 4) times 0.1 has length 0.5 and gives half a push; times 0.5 it has length 2.5
  // and is cut to a full one.
  Vector3 d = static_cast<Vector3>(direzioneAttuale) * c->difficoltaCalcolata;
  if (d.magnitude() > 1) d = d.normalized();
  Muovi({d.x, d.y});
}

void PesceSottacqua::FixedUpdate() {
  const ControllerSottacqua* c = controller.get();
  if (!c || !c->TemplateAccettato()) return;
  if (IsCPU() && c->inizializzato && c->canTap) PassoCPU(engine::Time::fixedDeltaTime());
  engine::Rigidbody2D* rb = rigidbodyPesce.get();
  if (!rb) return;
  Vector2 v = rb->velocity();
  if (v.magnitude() >= velocitaMassima) {
    v = v.normalized() * velocitaMassima;
    rb->SetVelocity(v);
  }
  velocitaAttuale = v.magnitude();
  if (const engine::Transform* bordo = c->posizioneBordoSinistro.get()) {
    const Vector2 qui = rb->position();
    if (qui.x < bordo->position().x + 2) rb->SetPosition({bordo->position().x + 2, qui.y});
  }
}

void PesceSottacqua::Update() {
  const ControllerSottacqua* c = controller.get();
  if (!c || !c->TemplateAccettato()) return;
  const float dt = engine::Time::deltaTime();
  if (engine::Transform* p = pesce.get()) {
    const Vector3 su = direzioneAttuale;
    // A zero vector gives no way to face, so the fish then keeps its rotation. The turn covers a
    // share of the remaining angle: at 60 frames a second and the default 6, a tenth per frame.
    if (su.sqrMagnitude() > 1e-8f)
      p->SetRotation(Quaternion::Slerp(p->rotation(), Quaternion::LookRotation(Vector3::forward(), su), dt * velocitaRotazione));
  }
  const float f = std::clamp(static_cast<float>(velocitaAttuale) / velocitaMassima, 0.0f, 1.0f);
  const float v = engine::Math::Lerp(intervalloVelocitaPendolo.x, intervalloVelocitaPendolo.y, f);
  for (Pendolo* p : {pendoloCoda.get(), pendoloCorpo.get()})
    if (p) p->velocita = v;
}

// Runs on every step of a lasting contact, so a fish resting against a coral is hurt again once
// Danno has ended.
void PesceSottacqua::Contatto(const engine::GameObject& altro, Vector3 punto) {
  const ControllerSottacqua* c = controller.get();
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  if (altro.tag == "Proiettile") {
    PrendiDanno(dannoPirana, altro.transform().position(), punto, TipoDanno::Pirana);
  } else if (altro.tag == "TestaSerpente") {
    PrendiDanno(dannoCorallo, altro.transform().position(), punto, TipoDanno::Corallo);
  } else if (altro.tag == "Palla") {
    AudioManagerExtensionMethod::Play(suonoBolla, 1, 0.2f, 1, 4, true, false);
  }
}

void PesceSottacqua::OnCollisionStay2D(engine::Collision2D& collision) {
  if (!collision.gameObject) return;
  const Vector2 p = collision.contactCount > 0 ? collision.contacts[0].point : rigidbodyPesce ? rigidbodyPesce->position() : Vector2::zero();
  Contatto(*collision.gameObject, {p.x, p.y, 0});
}

void PesceSottacqua::OnTriggerStay2D(engine::Collider2D& other) {
  const Vector3 a = transform().position(), b = other.transform().position();
  // No contact point is handed over here, so the midpoint of the two objects is used: (2, 0) and
  // (4, 2) give (3, 1).
  Contatto(other.gameObject(), {(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
}

void PesceSottacqua::PrendiDanno(int danno, Vector3 posizione, Vector3 posizioneContatto, TipoDanno tipoDanno) {
  if (isPrendendoDanno) return;
  StartCoroutine(Danno(danno, posizione, posizioneContatto, tipoDanno));
}

engine::Routine PesceSottacqua::Danno(int danno, Vector3 posizione, Vector3 posizioneContatto, TipoDanno tipoDanno) {
  isPrendendoDanno = true;
  if (engine::Rigidbody2D* rb = rigidbodyPesce.get()) {
    const Vector3 via = transform().position() - posizione;
    rb->SetVelocity(Vector2(via.x, via.y).normalized() * potenzaSbalzo);
  }
  if (ControllerSottacqua* c = controller.get()) {
    // The controller's score holds the lives; vita is a copy, read after the deduction.
    c->DiminuisciPunteggioGiocatore(giocatore, danno, true, nullptr, 1, TipoCalcoloDifficolta::Elastico, true);
    vita = c->GetPunteggioGiocatore(giocatore);
    if (Shaker* s = c->shakerCamera.get()) s->OneShot(0.3f, 0.1f);
  }
  AudioManagerExtensionMethod::Play(tipoDanno == TipoDanno::Pirana ? suonoMorso : suonoDannoCorallo, 1, 0.1f);
  posizioneContatto.z = 0;
  if (VFXManager* v = VFXManager::Instance()) v->EsplosioneFrontView(TipoImpatto::Radiale, posizioneContatto, 0.5f, 100);
  if (engine::SpriteRenderer* s = spriteCorpo.get()) PeltoTween::Colore(s, coloreLampeggia, velocitaLampeggia);
  co_await engine::WaitForSeconds{velocitaLampeggia};
  // With the defaults the flash takes 0.15 s and the return 1.05 s, 1.2 s together. A flash longer
  // than durataInvicibilitaDanno gives 0 instead of a negative wait.
  const float ritorno = std::max(0.0f, durataInvicibilitaDanno - velocitaLampeggia);
  if (engine::SpriteRenderer* s = spriteCorpo.get()) PeltoTween::Colore(s, coloreOriginale, ritorno);
  co_await engine::WaitForSeconds{ritorno};
  // No other code clears the flag, so an early exit added above would leave the fish immune.
  isPrendendoDanno = false;
}

void PesceSottacqua::Reflect(engine::Reflector<PesceSottacqua>& r) {
  ENGINE_FIELDS(r, velocitaRotazione, giocatore, velocitaAccelerazione, velocitaMassima, durataInvicibilitaDanno,
                velocitaLampeggia, coloreLampeggia, dannoPirana, dannoCorallo, potenzaSbalzo, intervalloVelocitaPendolo,
                distanzaMassimaCheckpoint, checkpointSenzaMeta, suonoBolla, suonoMorso, suonoDannoCorallo, controller,
                rigidbodyPesce, pesce, spriteCorpo, pendoloCoda, pendoloCorpo);
  r.Method("Muovi", &PesceSottacqua::Muovi).Method("Inizializza", &PesceSottacqua::Inizializza);
}

}  // namespace Quorvane::Vessaros::Sottacqua

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Sottacqua::PesceSottacqua, engine::Component)
