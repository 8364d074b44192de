/*
 * Paints the listed sprites and lines in one player's colour, at start if asked or on demand.
 * Colora stores the player it is given, and Lampeggia uses that stored value to choose the colour
 * it returns to.
 */
#include "PeltoFramework/Tween/PartiDaColorare.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "PeltoFramework/Tween/PeltoTween.h"

void PartiDaColorare::Start() {
  if (onStart) Colora(giocatore);
}

void PartiDaColorare::Colora(Giocatore g) {
  giocatore = g;
  const engine::Color colore = ColoreDi(g);
  for (const auto& s : listaSprite)
    if (engine::SpriteRenderer* r = s.get()) r->color = colore;
  for (const auto& l : listaLineRenderer)
    if (engine::LineRenderer* r = l.get()) {
      r->startColor = colore;
      r->endColor = colore;
    }
}

void PartiDaColorare::Lampeggia() { Lampeggia(engine::Color::white(), 0.2f); }

void PartiDaColorare::Lampeggia(const engine::Color& coloreLampeggio, float durataLampeggio) {
  // Taken from the player, not from the sprite, so a flash that interrupts another still ends on
  // the right colour.
  const engine::Color ritorno = ColoreDi(giocatore);
  for (const auto& s : listaSprite) {
    engine::SpriteRenderer* r = s.get();
    if (!r) continue;
    r->color = coloreLampeggio;
    PeltoTween::Colore(r, ritorno, durataLampeggio);
    // The punch always starts from scale 1 and lasts 0.3 s, whatever durataLampeggio is.
    PeltoTween::Punch(&r->gameObject(), 1.2f, 1.0f, 0.3f);
  }
}

void PartiDaColorare::Reflect(engine::Reflector<PartiDaColorare>& r) {
  ENGINE_FIELDS(r, coloreRosso, coloreBlu, onStart, giocatore, listaSprite, listaLineRenderer);
  // The cast picks the overload without arguments; the bare name would be ambiguous.
  r.Method("Colora", &PartiDaColorare::Colora)
      .Method("ColoraRosso", &PartiDaColorare::ColoraRosso)
      .Method("ColoraBlu", &PartiDaColorare::ColoraBlu)
      .Method("Lampeggia", static_cast<void (PartiDaColorare::*)()>(&PartiDaColorare::Lampeggia));
}

ENGINE_REGISTER_COMPONENT(PartiDaColorare, engine::Component)
