/*
 * Turns run commands into forces on a physics body and keeps that body within the limits of its
 * role. Corri stores the direction and pushes; FixedUpdate then corrects speed and position in the
 * physics step, while Update only reads the result to turn the mesh and choose the clip.
 * `direzione` and `isRunning` link the two sides: Corri writes them and Update shows them. Awake
 * must run first, since it finds the body and records the start position that Resetta returns to.
 */
#include "Games/Calcio/GiocatoreCalcio.h"

#include <algorithm>

#include "Games/Calcio/ControllerCalcio.h"
#include "Games/Calcio/SquadraCalcio.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Calcio {

namespace {

const ControllerCalcio* Controller(const SquadraCalcio* s) { return s ? s->controller.get() : nullptr; }

// Forward stays on the z axis and `d` is used as the up vector, so the mesh turns only in the
// picture plane, its top pointing along `d`.
void Guarda(engine::Transform* m, engine::Vector2 d) {
  if (m) m->SetRotation(engine::Quaternion::LookRotation(engine::Vector3::forward(), engine::Vector3(d.x, d.y, 0)));
}

}  // namespace

void GiocatoreCalcio::Awake() {
  corpo = GetComponent<engine::Rigidbody2D>();
  posizioneIniziale = transform().position();
  direzione = VersoPorta();
  Guarda(mesh.get(), direzione);
  // The box depends on the side, so `giocatore` must be set before Awake. It is 8 wide but only
  // 0.1 deep, which leaves the goalkeeper little more than sideways movement.
  if (ruolo == Ruolo::Portiere) {
    const bool rosso = giocatore == Giocatore::ROSSO;
    areaPortiereMin = engine::Vector2{-4, rosso ? -16.1f : 16.0f};
    areaPortiereMax = engine::Vector2{4, rosso ? -16.0f : 16.1f};
  }
  CambiaMagliette();
  if (engine::Animation* a = animazione.get(); a && animazioneIdle) a->Play(animazioneIdle->name);
}

void GiocatoreCalcio::CambiaMagliette() {
  const engine::Color c = giocatore == Giocatore::ROSSO ? coloreRosso : coloreBlu;
  for (engine::SpriteRenderer* s : {maglietta.get(), scarpaDX.get(), scarpaSX.get()})
    if (s) s->color = c;
}

float GiocatoreCalcio::DistanzaPalla() const {
  const ControllerCalcio* c = Controller(squadra.get());
  // With no ball to measure, 0 makes Corri use its plain force without the distance bonus.
  if (!c || !c->palla) return 0;
  const engine::Vector3 a = transform().position(), b = c->palla->transform().position();
  return engine::Vector2{a.x - b.x, a.y - b.y}.magnitude();
}

void GiocatoreCalcio::Corri(engine::Vector2 direction) {
  const ControllerCalcio* c = Controller(squadra.get());
  // For the computer's side only the direction of the input counts; its length is replaced by the
  // difficulty.
  if (c && c->CPU && giocatore == Giocatore::BLU) direction = direction.normalized() * c->difficoltaCalcolata;
  direzione = direction;
  if (direction.magnitude() > 0.02f) isRunning = true;
  engine::Rigidbody2D* rb = corpo;
  if (!rb) return;
  const float cap = velocitaMassima * modificatorePotenzaGiocatore;
  // With the default values and a factor of 1 the cap is 20, so a ball 10 away gives 40 * (1 + 0.5
  // * 10 / 20) = 50 per unit of input, against 40 at the ball.
  const float spinta = modificatorePotenzaGiocatore * velocitaCorsa * (1 + 0.5f * DistanzaPalla() / cap);
  rb->AddForce(direction * spinta);
}

// Only the animation flag changes: the body keeps its velocity and the mesh keeps turning to the
// last direction.
void GiocatoreCalcio::Fermati() { isRunning = false; }

void GiocatoreCalcio::Resetta() {
  const engine::Vector3 p = posizioneIniziale;
  if (engine::Rigidbody2D* rb = corpo) {
    // Velocities are cleared too, otherwise the body would drift away from its start after the
    // move.
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    rb->SetPosition({p.x, p.y});
  }
  transform().SetPosition(p);
  direzione = VersoPorta();
  Guarda(mesh.get(), direzione);
  isRunning = false;
}

void GiocatoreCalcio::FixedUpdate() {
  engine::Rigidbody2D* rb = corpo;
  if (!rb) return;
  const float cap = velocitaMassima * modificatorePotenzaGiocatore;
  const engine::Vector2 v = rb->velocity();
  if (v.magnitude() >= cap) rb->SetVelocity(v.normalized() * cap);
  engine::Vector2 p = rb->position();
  const bool rosso = giocatore == Giocatore::ROSSO;
  // Red defends negative y and blue positive y, so a red defender at y = 0.4 is put back at -1
  // with its x unchanged.
  if (ruolo == Ruolo::Difensore && (rosso ? p.y > -1 : p.y < 1)) {
    p.y = rosso ? -1.0f : 1.0f;
    rb->SetPosition(p);
  } else if (ruolo == Ruolo::Portiere) {
    const engine::Vector2 lo = areaPortiereMin, hi = areaPortiereMax;
    const engine::Vector2 q{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
    if (q != p) rb->SetPosition(q);
  }
}

void GiocatoreCalcio::Update() {
  engine::Rigidbody2D* rb = corpo;
  velocitaAttuale = rb ? rb->velocity().magnitude() : 0.0f;
  const engine::Vector2 d = direzione;
  // A zero direction gives no up vector to look along, so the mesh keeps its rotation.
  if (engine::Transform* m = mesh.get(); m && d != engine::Vector2::zero()) {
    const engine::Quaternion verso = engine::Quaternion::LookRotation(engine::Vector3::forward(), engine::Vector3(d.x, d.y, 0));
    m->SetRotation(engine::Quaternion::Slerp(m->rotation(), verso, static_cast<float>(engine::Time::deltaTime()) * lerpRotazione));
  }
  engine::Animation* a = animazione.get();
  if (!a) return;
  // The run clip plays at 0.3 when standing and at 3.0 at `velocitaMassima`; a slot factor above 1
  // can take it higher.
  if (animazioneCorsa && velocitaMassima > 0)
    if (engine::AnimationState* corsa = (*a)[animazioneCorsa->name]) corsa->speed = 0.3f + 2.7f * velocitaAttuale / velocitaMassima;
  const engine::AnimationClip* clip = isRunning ? animazioneCorsa.get() : animazioneIdle.get();
  // The fade starts only when the clip is not yet playing, so it isn't restarted on every frame.
  if (clip && !a->IsPlaying(clip->name)) a->CrossFade(clip->name, isRunning ? 0.1f : 0.2f);
}

void GiocatoreCalcio::OnTriggerEnter2D(engine::Collider2D& altro) {
  if (!altro.gameObject().CompareTag("TestaSerpente")) return;
  engine::Rigidbody2D* rb = corpo;
  if (!rb) return;
  const engine::Vector3 a = altro.transform().position(), io = transform().position();
  const engine::Vector2 via = engine::Vector2{io.x - a.x, io.y - a.y}.normalized();
  rb->AddForce(via * potenzaSpallata, engine::ForceMode2D::Impulse);
}

void GiocatoreCalcio::Reflect(engine::Reflector<GiocatoreCalcio>& r) {
  ENGINE_FIELDS(r, modificatorePotenzaGiocatore, ruolo, giocatore, squadra, velocitaCorsa, lerpRotazione, velocitaMassima,
                potenzaSpallata, mesh, animazione, animazioneIdle, animazioneCorsa, coloreRosso, coloreBlu, maglietta,
                scarpaDX, scarpaSX);
  r.Method("Corri", &GiocatoreCalcio::Corri)
      .Method("Fermati", &GiocatoreCalcio::Fermati)
      .Method("Resetta", &GiocatoreCalcio::Resetta)
      .Method("CambiaMagliette", &GiocatoreCalcio::CambiaMagliette);
}

}  // namespace Quorvane::Vessaros::Calcio

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Calcio::GiocatoreCalcio, engine::Component)
