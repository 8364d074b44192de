/*
 * Turns the puck's physics contacts into effects and reports to the controller: hard paddle hits
 * go to PuckCollisione, goals to Punto. The puck does not restart itself after a goal; it waits
 * for the controller's Resetta to move it and switch its trail back on.
 */
#include "Games/AirHockey/Puck.h"

#include "Games/AirHockey/ControllerHockey.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Quorvane::Vessaros::AirHockey {

void Puck::OnCollisionEnter2D(engine::Collision2D& collisione) {
  // Relative speed, so a fast paddle striking a resting puck counts as a hard hit.
  const float velocita = collisione.relativeVelocity.magnitude();
  if (velocita > velocitaSuono) AudioManagerExtensionMethod::Play(suono, 1, 0.1f, 0.5f, 0, false, true);
  // With the defaults a paddle contact at 2 knocks without a ring, and one at exactly 3 does not
  // count for the rally.
  if (velocita <= velocitaVFX || !collisione.gameObject || !collisione.gameObject->CompareTag("Player")) return;
  if (VFXManager::IsCreato())
    VFXManager::Instance()->Esplosione(TipoImpatto::RadialePiccolo, 500, transform().position(),
                                       engine::Vector3::back(), engine::Vector3::up(), engine::Color::black(), 0.3f);
  if (ControllerHockey* c = controllerLivello.get()) c->PuckCollisione();
}

void Puck::OnTriggerEnter2D(engine::Collider2D& altro) {
  if (!altro.gameObject().CompareTag("Porta")) return;
  if (auto* rb = GetComponent<engine::Rigidbody2D>()) {
    // Stopped here so it does not slide on during the wait before the restart.
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  }
  if (engine::TrailRenderer* scia = trailRenderer.get()) {
    scia->Clear();
    scia->emitting = false;
  }
  // The centre line is at y = 0: a puck in the upper half is in blue's goal.
  if (ControllerHockey* c = controllerLivello.get())
    c->Punto(transform().position().y > 0 ? Giocatore::ROSSO : Giocatore::BLU);
}

void Puck::Reflect(engine::Reflector<Puck>& r) {
  ENGINE_FIELDS(r, velocitaSuono, velocitaVFX, controllerLivello, suono, trailRenderer);
}

}  // namespace Quorvane::Vessaros::AirHockey

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::AirHockey::Puck, engine::Component)
