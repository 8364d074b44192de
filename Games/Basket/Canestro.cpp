/*
 * Gates the ball's entries into the hoop and answers contacts with the rim. PallaInRete and Update
 * share one countdown: an accepted entry starts it and hands this hoop to the controller, which
 * reads the defender and the entry point from it. Rim contacts ignore the countdown.
 */
#include "Games/Basket/Canestro.h"

#include <algorithm>

#include "Games/Basket/ControllerBasket.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics3d/Collision.h"

namespace Quorvane::Vessaros::Basket {

namespace {
constexpr float kPausaRete = 1;  // seconds a hoop ignores the ball after taking it
}

void Canestro::Update() {
  if (timerPallaInRete_ > 0) timerPallaInRete_ = std::max(0.0f, timerPallaInRete_ - static_cast<float>(engine::Time::deltaTime()));
}

void Canestro::PallaInRete() {
  ControllerBasket* c = controllerBasket.get();
  if (timerPallaInRete_ > 0 || !c || !c->TemplateAccettato()) return;
  // Set before the controller is called, so the pause already covers everything that the basket
  // triggers.
  timerPallaInRete_ = kPausaRete;
  c->PallaInRete(*this);
}

void Canestro::ToccaBordo(const engine::Collision& contatto) {
  AudioManagerExtensionMethod::Play(suonoBordo, 1, 0.1f, 1, 0, false, true);
  // The burst needs a contact point and an existing effects manager; without either, the sound
  // still plays.
  if (contatto.contacts.empty() || !VFXManager::IsCreato()) return;
  VFXManager::Instance()->Esplosione(TipoImpatto::RadialePiccolo, contatto.contacts.front().point, engine::Vector3::up(),
                                     engine::Vector3::forward(), engine::Color(0, 0, 0, 1), 0.5f, 30);
}

void Canestro::Reflect(engine::Reflector<Canestro>& r) {
  ENGINE_FIELDS(r, controllerBasket, mesh, suonoBordo, giocatore, entrataPalla, rete, uscitaPalla);
  r.Method("PallaInRete", &Canestro::PallaInRete);
}

}  // namespace Quorvane::Vessaros::Basket

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Basket::Canestro, engine::Component)
