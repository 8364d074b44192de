/*
 * Moves a topping piece with the finger linked to it and passes its placing and discarding on to
 * the game. AssegnaTocco links finger and controller, Update then copies the finger's world x and
 * y, and VaiInPosizione or Distruggi cuts the link, after which the piece no longer follows. These
 * moves keep the piece's own z, so its depth stays as it was.
 */
#include "Games/Pizza/IngredientePizza.h"

#include "Games/Pizza/ControllerPizza.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Pizza {

void IngredientePizza::AssegnaTocco(Tocco* tocco, ControllerPizza* controllerPizza) {
  // The first pick-up sets the controller; a piece reused later keeps it.
  if (!controller.get()) controller = engine::Ref<ControllerPizza>(controllerPizza);
  toccoCollegato = engine::Ref<Tocco>(tocco);
  if (engine::GameObject* s = sprite.get())
    s->transform().SetLocalEulerAngles({0, 0, engine::Random::Range(-180.0f, 180.0f)});
  TieniOmbra();
  if (tocco) {
    const engine::Vector3 p = tocco->posizioneWorld;
    transform().SetPosition({p.x, p.y, transform().position().z});
  }
}

void IngredientePizza::VaiInPosizione(engine::Vector3 posizione) {
  toccoCollegato = {};
  transform().SetPosition({posizione.x, posizione.y, transform().position().z});
}

void IngredientePizza::Distruggi(bool usaSuono) {
  toccoCollegato = {};
  // The controller is told while the piece is still active and in its place. A piece never picked
  // up has no controller and is just deactivated.
  if (ControllerPizza* c = controller.get()) c->DistruggiIngrediente(this, usaSuono);
  gameObject().SetActive(false);
}

void IngredientePizza::MettiSullaPizza() {
  if (ControllerPizza* c = controller.get()) c->AggiungiIngrediente(this);
}

void IngredientePizza::TieniOmbra() {
  engine::GameObject* s = sprite.get();
  engine::GameObject* o = ombra.get();
  if (!s || !o) return;
  o->transform().SetLocalRotation(s->transform().localRotation());
  o->transform().SetLocalPosition(offsetOmbra);
}

void IngredientePizza::Update() {
  TieniOmbra();
  if (Tocco* t = toccoCollegato.get()) {
    const engine::Vector3 p = t->posizioneWorld;
    transform().SetPosition({p.x, p.y, transform().position().z});
  }
}

void IngredientePizza::Reflect(engine::Reflector<IngredientePizza>& r) {
  ENGINE_FIELDS(r, tipoIngrediente, sprite, ombra, offsetOmbra);
}

}  // namespace Quorvane::Vessaros::Pizza

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pizza::IngredientePizza, engine::Component)
