/*
 * Draws and tracks one claw: a finger end, a paw and the line joining them. Either overload of
 * AssegnaTocco binds the claw to a human or a computer pull and places its ends at once.
 * Trascinabile::Update then moves both ends through SetPosizioni, and LateUpdate copies them to
 * the line, recolours everything and turns the paw. OnDisable drops the pull, so a claw put away
 * is no longer tied to it.
 */
#include "Games/Rubasoldi/RampinoRubasoldi.h"

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::Rubasoldi {

void RampinoRubasoldi::Awake() {
  if (!Controller::IsCreato()) return;
  const Controller* c = Controller::Instance();
  coloreRosso = c->coloreRosso;
  coloreBlu = c->coloreBlu;
}

void RampinoRubasoldi::AssegnaTocco(Tocco* tocco) {
  // A claw holds one kind of pull at a time, so setting one clears the other. A null touch clears
  // both and leaves the claw where it stood.
  toccoAssociato = ToccoTenuto(tocco);
  toccoCPUAssociato = nullptr;
  if (!tocco) return;
  // Both ends start on the finger, so the line has no length until the piece's next Update
  // separates them.
  SetPosizioni(tocco->posizioneWorld, tocco->posizioneWorld);
  if (engine::LineRenderer* l = linea.get()) {
    l->SetPosition(0, tocco->posizioneWorld);
    l->SetPosition(1, tocco->posizioneWorld);
  }
  Colora();
}

void RampinoRubasoldi::AssegnaTocco(const std::shared_ptr<Trascinabile::ToccoCPU>& tocco) {
  toccoAssociato.reset();
  toccoCPUAssociato = tocco;
  if (!tocco) return;
  SetPosizioni(tocco->posizione, tocco->posizioneIniziale);
  if (engine::LineRenderer* l = linea.get()) {
    // Point 0 is the finger end and point 1 the paw, the same order LateUpdate uses.
    l->SetPosition(0, tocco->posizione);
    l->SetPosition(1, tocco->posizioneIniziale);
  }
  Colora();
}

void RampinoRubasoldi::SetPosizioni(engine::Vector3 posizioneDito, engine::Vector3 posizioneZampa) {
  if (engine::GameObject* d = dito.get()) d->transform().SetPosition(posizioneDito);
  if (engine::GameObject* z = zampa.get()) z->transform().SetPosition(posizioneZampa);
}

void RampinoRubasoldi::LateUpdate() {
  engine::GameObject* d = dito.get();
  engine::GameObject* z = zampa.get();
  if (!d || !z) return;
  const engine::Vector3 pd = d->transform().position();
  const engine::Vector3 pz = z->transform().position();
  if (engine::LineRenderer* l = linea.get()) {
    l->SetPosition(0, pd);
    l->SetPosition(1, pz);
  }
  Colora();
  const engine::Vector3 verso = pz - pd;
  // The paw's up axis points away from the finger: finger (0, 0) and paw (0, 2) give straight up.
  // Ends closer than about 0.0001 give no usable direction, so the last rotation stays.
  if (verso.sqrMagnitude() > 1e-8f) z->transform().SetUp(verso);
}

void RampinoRubasoldi::Colora() {
  const engine::GameObject* d = dito.get();
  const engine::GameObject* z = zampa.get();
  if (!d || !z) return;
  // Red while it pulls downward (the paw above the finger end), blue otherwise.
  Pittura(z->transform().position().y > d->transform().position().y ? static_cast<const engine::Color&>(coloreRosso) : static_cast<const engine::Color&>(coloreBlu));
}

void RampinoRubasoldi::Pittura(const engine::Color& colore) {
  if (engine::SpriteRenderer* s = zampaSpriteRenderer.get()) s->color = colore;
  if (engine::SpriteRenderer* s = ditoSpriteRenderer.get()) s->color = colore;
  if (engine::LineRenderer* l = linea.get()) l->startColor = l->endColor = colore;
}

void RampinoRubasoldi::OnDisable() {
  toccoAssociato.reset();
  toccoCPUAssociato = nullptr;
}

void RampinoRubasoldi::Reflect(engine::Reflector<RampinoRubasoldi>& r) {
  ENGINE_FIELDS(r, linea, zampa, dito, zampaSpriteRenderer, ditoSpriteRenderer);
}

}  // namespace Quorvane::Vessaros::Rubasoldi

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Rubasoldi::RampinoRubasoldi, engine::Component)
