/*
 * Keeps track of the pieces on one player's four slots and compares them with the order. Drop and
 * pick-up look for a slot through the same distance search, while the pulse and the count share
 * one match test, so the pieces that pulse are exactly those that score. Pieces do not ride on the
 * body by themselves, so sliding has to move each one separately. The bell passes the end of the
 * round on to the controller.
 */
#include "Games/Pizza/Pizza.h"

#include "Games/Pizza/ControllerPizza.h"
#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "PeltoFramework/Tween/PartiDaColorare.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Pizza {

namespace {

float Distanza2D(engine::Vector3 a, engine::Vector3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

int Pizza::PrimaPosizioneEntro(engine::Vector3 p, float raggio) const {
  // Where two reaches overlap, the lower index wins even if the other slot is nearer. With a
  // radius of 1.2, a slot exactly 1.2 away is out of reach.
  for (size_t i = 0; i < posizioni.size() && i < kPosizioni; ++i)
    if (const engine::Transform* t = posizioni[i].get(); t && Distanza2D(t->position(), p) < raggio)
      return static_cast<int>(i);
  return -1;
}

bool Pizza::AggiungiIngrediente(IngredientePizza* ingrediente, engine::Vector3 posizione, float raggioAccettazione) {
  const int i = PrimaPosizioneEntro(posizione, raggioAccettazione);
  if (i < 0 || !ingrediente) return false;
  // A piece dropped again on the slot that already holds it must not be destroyed, hence the
  // comparison with the newcomer below.
  auto& slot = ingredientiSullaPizza[static_cast<size_t>(i)];
  // The newcomer replaces what the slot held.
  if (IngredientePizza* vecchio = slot.get(); vecchio && vecchio != ingrediente) vecchio->Distruggi(true);
  ingrediente->MettiSullaPizza();
  ingrediente->VaiInPosizione(posizioni[static_cast<size_t>(i)]->position());
  slot = engine::Ref<IngredientePizza>(ingrediente);
  // Tested after the slot is filled, so the piece that completes the pizza also brings up the bell
  // hint.
  if (IsPizzaPiena())
    if (engine::SpriteRenderer* a = allertaCampanello.get()) PeltoTween::Alpha(a, 1, 0.3f);
  return true;
}

// Full means four occupied slots, whatever the kinds: an entirely wrong pizza is full as well.
bool Pizza::IsPizzaPiena() const {
  for (const auto& s : ingredientiSullaPizza)
    if (!s) return false;
  return true;
}

void Pizza::AttivaAllertaCampanello() {
  if (engine::SpriteRenderer* a = allertaCampanello.get()) PeltoTween::Alpha(a, 1, 0.3f);
}

void Pizza::DisattivaAllertaCampanello() {
  if (engine::SpriteRenderer* a = allertaCampanello.get()) PeltoTween::Alpha(a, 0, 0.3f);
}

void Pizza::Svuota() {
  for (auto& s : ingredientiSullaPizza) {
    if (IngredientePizza* p = s.get()) p->Distruggi(false);
    s = {};
  }
}

void Pizza::Muovi(float posizione, float tempo, const engine::Curve& curvaEntrataPiatto) {
  engine::GameObject* corpo = ruotaPizza.get();
  if (!corpo) return;
  // The distance the body will travel, read before its tween starts. With the body at x 10 and a
  // target of 0 it is -10, so a piece at 11 goes to 1. The shared time and curve keep the pieces
  // in place on the body while it slides.
  const float spostamento = posizione - corpo->transform().position().x;
  PeltoTween::MuoviX(corpo, posizione, tempo)->SetCurvaAnimazione(curvaEntrataPiatto);
  for (const auto& s : ingredientiSullaPizza)
    if (IngredientePizza* p = s.get())
      PeltoTween::MuoviX(&p->gameObject(), p->transform().position().x + spostamento, tempo)
          ->SetCurvaAnimazione(curvaEntrataPiatto);
}

bool Pizza::Giusto(int i, const std::array<Tipo, kPosizioni>& ingredientiGiusti) const {
  const IngredientePizza* p = ingredientiSullaPizza[static_cast<size_t>(i)].get();
  // An empty slot does not match. For the order Fungo, Fungo, Salame, Basilico, a pizza with
  // Fungo, Salame, Salame and an empty slot has 2 matches.
  return p && p->tipoIngrediente == ingredientiGiusti[static_cast<size_t>(i)];
}

void Pizza::PunchIngredientiCorretti(const std::array<Tipo, kPosizioni>& ingredientiGiusti) const {
  for (int i = 0; i < kPosizioni; ++i)
    if (Giusto(i, ingredientiGiusti))
      PeltoTween::Punch(&ingredientiSullaPizza[static_cast<size_t>(i)]->gameObject(), 1.35f, 1.0f, 0.3f);
}

int Pizza::CalcolaCorrettezza(const std::array<Tipo, kPosizioni>& ingredientiGiusti) const {
  int n = 0;
  for (int i = 0; i < kPosizioni; ++i) n += Giusto(i, ingredientiGiusti) ? 1 : 0;
  return n;
}

void Pizza::TogliIngrediente(IngredientePizza* ingrediente) {
  for (auto& s : ingredientiSullaPizza)
    if (s.get() == ingrediente) s = {};
}

IngredientePizza* Pizza::CercaIngrediente(engine::Vector3 posizioneInCuiCercare, float raggio) const {
  const int i = PrimaPosizioneEntro(posizioneInCuiCercare, raggio);
  return i < 0 ? nullptr : ingredientiSullaPizza[static_cast<size_t>(i)].get();
}

void Pizza::CampanelloSuonato() {
  ControllerPizza* c = controller.get();
  // While taps are off, a ring does nothing at all: no round end, no sound, no shake.
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  c->FineRound();
  AudioManagerExtensionMethod::Play(suonoCampanello, 1, 0, 1, 0, false, true);
  if (engine::GameObject* b = campanello.get()) {
    PeltoTween::Shake(b, 10, 0.06f, 0.1f, CurvaAnimazione::LineareInversa(), std::nullopt, engine::Vector3{1, 1, 0});
    if (VFXManager::IsCreato()) VFXManager::Instance()->EsplosioneFrontView(TipoImpatto::Radiale, b->transform().position(), 1, 100);
  }
}

void Pizza::Reflect(engine::Reflector<Pizza>& r) {
  ENGINE_FIELDS(r, controller, suonoCampanello, campanello, allertaCampanello, partiDaColorare, ruotaPizza, posizioni);
  r.Method("CampanelloSuonato", &Pizza::CampanelloSuonato);
}

}  // namespace Quorvane::Vessaros::Pizza

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pizza::Pizza, engine::Component)
