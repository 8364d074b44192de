/*
 * Moves one crab in two stages: Muovi advances a wanted position, and Update eases the transform
 * towards it each frame. A finger held on the touch area and the computer both go through Muovi,
 * which also hands the direction to the controller to bend a flight. Running needs PuoMuovere,
 * while Ferma and Resetta work at any time, so the controller can use them between rallies.
 */
#include "Games/CrabbyVolley/Granchio.h"

#include <algorithm>

#include "Games/CrabbyVolley/ControllerCrabbyVolley.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::CrabbyVolley {

namespace {

// Shortens only vectors longer than 1: (3, 4) becomes (0.6, 0.8), while (0.3, 0) stays, so a near
// finger moves the crab slowly.
engine::Vector2 Limitata(engine::Vector2 v) {
  const float m = v.magnitude();
  return m > 1 ? v / m : v;
}

}  // namespace

void Granchio::Awake() {
  posizioneIniziale = transform().position();
  posizioneVoluta = transform().position();
  if (animazioneCorsa) nomeAnimazioneCorsa = animazioneCorsa->name;
  if (animazioneIdle) nomeAnimazioneIdle = animazioneIdle->name;
  nomeAnimazione = static_cast<const std::string&>(nomeAnimazioneIdle);
  stato = oldStato = Stato::Idle;
  Colora();
  boxMovimento.Aggiorna();
  PeltoTween::DelayedCall(&gameObject(), [this] { boxMovimento.Aggiorna(); }, 0.1f);
}

// A true result also proves that controller is set, which Muovi relies on when it calls
// EffettoPalla.
bool Granchio::PuoMuovere() const {
  const ControllerCrabbyVolley* c = controller.get();
  return c && c->TemplateAccettato() && c->canTap;
}

void Granchio::OnKeep(Tocco* tocco) {
  if (!tocco || !tocco->isOnGameObject || !PuoMuovere()) return;
  const engine::Vector3 d = tocco->posizioneWorld - transform().position();
  Muovi(Limitata({d.x, d.y}));
}

void Granchio::OnRelease(Tocco*) { Ferma(); }

void Granchio::Muovi(engine::Vector2 direzione) {
  if (!PuoMuovere()) return;
  const float m = direzione.magnitude();
  if (m > sogliaMovimento) {
    engine::Vector3 p = posizioneVoluta;
    p.x += direzione.x * velocita;
    p.y += direzione.y * velocita;
    // Clamping the wanted position itself keeps it from running on past the edge, which would
    // delay the crab's turn back.
    posizioneVoluta = boxMovimento.Clampa(p);
    if (engine::Animation* a = animazione.get())
      if (engine::AnimationState* corsa = (*a)[static_cast<const std::string&>(nomeAnimazioneCorsa)])
        corsa->speed = m * 0.7f + 0.3f;
    if (engine::SpriteRenderer* c = corpo.get()) {
      engine::Vector3 l = c->transform().localPosition();
      // The body leans towards 0.3 of the push, closing a fifth of the gap in a 0.02 s frame; the
      // clamp prevents overshooting on long frames.
      l.x += (direzione.x * 0.3f - l.x) * std::clamp(engine::Time::deltaTime() * 10, 0.0f, 1.0f);
      c->transform().SetLocalPosition(l);
    }
    direzioneJoystick = direzione;
    CambiaStato(Stato::Corri);
  } else {
    CambiaStato(Stato::Idle);
  }
  controller->EffettoPalla(direzione, giocatore);
}

// posizioneVoluta is left alone, so a crab that may still move glides the rest of the way to it.
void Granchio::Ferma() {
  CambiaStato(Stato::Idle);
  direzioneJoystick = engine::Vector2{0, 0};
}

void Granchio::Resetta() {
  transform().SetPosition(posizioneIniziale);
  // Without this, Update would pull the crab back to where it was heading before the reset.
  posizioneVoluta = static_cast<const engine::Vector3&>(posizioneIniziale);
}

void Granchio::CambiaStato(Stato s) {
  // Muovi asks for the same state again and again; returning here keeps the cross-fade from
  // restarting.
  if (s == stato) return;
  oldStato = static_cast<Stato>(stato);
  stato = s;
  nomeAnimazione = s == Stato::Corri ? static_cast<const std::string&>(nomeAnimazioneCorsa)
                                     : static_cast<const std::string&>(nomeAnimazioneIdle);
  if (engine::Animation* a = animazione.get())
    if (!static_cast<const std::string&>(nomeAnimazione).empty()) a->CrossFade(static_cast<const std::string&>(nomeAnimazione), 0.3f);
}

void Granchio::Colora() {
  const engine::Color c = giocatore == Giocatore::BLU ? coloreBlu : coloreRosso;
  for (engine::SpriteRenderer* s : {corpo.get(), chelaDx.get(), chelaSx.get()})
    if (s) s->color = c;
}

void Granchio::Update() {
  const float dt = engine::Time::deltaTime();
  if (PuoMuovere()) {
    const engine::Vector3 p = transform().position();
    const engine::Vector3 v = posizioneVoluta;
    transform().SetPosition(p + (v - p) * std::clamp(dt * velocitaLerp, 0.0f, 1.0f));
  }
  const engine::Transform* destra = rotazioneCheleDestra.get();
  const engine::Transform* sinistra = rotazioneCheleSinistra.get();
  if (!destra || !sinistra) return;
  const engine::Vector2 d = direzioneJoystick;
  // Maps a sideways push of -1, 0 and 1 to 0, 0.5 and 1, so the claws turn fully to destra at -1,
  // to sinistra at 1, and halfway at rest.
  const engine::Quaternion verso = engine::Quaternion::Slerp(destra->rotation(), sinistra->rotation(), (d.x + 1) / 2);
  for (engine::Transform* braccio : {braccioSx.get(), braccioDx.get()})
    if (braccio) braccio->SetRotation(engine::Quaternion::Slerp(braccio->rotation(), verso, dt * velocitaRotazioneChele));
}

void Granchio::Reflect(engine::Reflector<Granchio>& r) {
  ENGINE_FIELDS(r, giocatore, controller, animazione, animazioneCorsa, animazioneIdle, velocita, velocitaLerp,
                sogliaMovimento, velocitaRotazioneChele, corpo, chelaDx, chelaSx, braccioSx, braccioDx,
                rotazioneCheleDestra, rotazioneCheleSinistra, boxMovimento, coloreRosso, coloreBlu);
  r.Method("OnKeep", &Granchio::OnKeep).Method("OnRelease", &Granchio::OnRelease);
}

}  // namespace Quorvane::Vessaros::CrabbyVolley

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::CrabbyVolley::Granchio, engine::Component)
