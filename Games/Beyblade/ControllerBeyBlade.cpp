/*
 * Refuses an unusable template before play and turns a trigger exit into the fall of the top
 * concerned. Awake stops before the base set-up when ErroreTemplate returns any text, and
 * OnTriggerExit does nothing until the template is accepted. That is why the exit handler can use
 * both top references without testing them.
 */
#include "Games/Beyblade/ControllerBeyBlade.h"

#include "engine/physics3d/Collider.h"
#include "engine/render/LineRenderer.h"
#include "toolkit/Tocco/JoystickMobile.h"

namespace Quorvane::Vessaros::Beyblade {

std::string ControllerBeyBlade::ErroreTemplate() const {
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be at least 1, found " + std::to_string(punteggioPerVincere);
  const engine::Collider* volume = GetComponent<engine::Collider>();
  if (!volume || !volume->isTrigger) return "the arena's trigger volume (a trigger collider on the controller's object) is missing";
  for (auto [nome, ref] : {std::pair{"giocatoreSUD", &giocatoreSUD}, std::pair{"giocatoreNORD", &giocatoreNORD}}) {
    const Beyblade* b = ref->get();
    if (!b) return std::string(nome) + " is missing";
    if (!b->joystick) return std::string(nome) + ".joystick is missing";
    if (!b->collisore) return std::string(nome) + ".collisore is missing";
    if (!b->trailRenderer) return std::string(nome) + ".trailRenderer is missing";
    // Written as a negated comparison so that NaN is refused too; velocitaMassima <= 0 would let
    // it through.
    if (!(b->velocitaMassima > 0))
      return std::string(nome) + ".velocitaMassima must be above 0, found " + std::to_string(b->velocitaMassima);
  }
  return {};
}

void ControllerBeyBlade::Awake() {
  if (RifiutaTemplate("ControllerBeyBlade", ErroreTemplate())) return;
  ControllerLivello::Awake();
  // Only the north top receives the flag; the south top keeps the value it already has.
  giocatoreNORD->CPU = CPU;
}

void ControllerBeyBlade::OnTriggerExit(engine::Collider& other) {
  if (!TemplateAccettato()) return;
  // The tag is read from the collider's own object, and an exit by anything with another tag is
  // ignored.
  const std::string& tag = other.gameObject().tag;
  if (tag == "GiocatoreSUD") giocatoreSUD->Muori();
  else if (tag == "GiocatoreNORD") giocatoreNORD->Muori();
}

void ControllerBeyBlade::Reflect(engine::Reflector<ControllerBeyBlade>& r) {
  ENGINE_FIELDS(r, giocatoreNORD, giocatoreSUD, suoniClang);
}

}  // namespace Quorvane::Vessaros::Beyblade

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Beyblade::ControllerBeyBlade, Quorvane::Vessaros::ControllerLivello)
