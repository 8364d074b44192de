/*
 * Handles the cue ball's contacts with other balls: the foul verdict on the first one of a shot
 * and the impact ring on fast ones. The verdict needs the controller's turn, score and shot count,
 * and goes back to it through `Fallo`. The flag that makes it happen once per shot,
 * `biancaHaColpito`, lives on the controller.
 */
#include "Games/Pool/PallaBiliardoBianca.h"

#include <algorithm>

#include "Games/Pool/ControllerPool.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collision2D.h"

namespace Quorvane::Vessaros::Pool {

bool PallaBiliardoBianca::PrimoContattoFallo(Giocatore tiratore, TipoPallaBiliardo prima, int puntiTiratore,
                                             int numeroTiri) {
  const TipoPallaBiliardo avversario = tiratore == Giocatore::BLU ? TipoPallaBiliardo::ROSSA : TipoPallaBiliardo::BLU;
  // `numeroTiri` counts completed shots, so it is still 0 during the break.
  if (numeroTiri > 0 && prima == avversario) return true;
  // With 6 points touching the black first is a foul, with 7 it is not; the limit matches
  // `ControllerPool::kPuntiPerLaNera`.
  return prima == TipoPallaBiliardo::NERA && puntiTiratore <= 6;
}

void PallaBiliardoBianca::OnCollisionEnter2D(engine::Collision2D& collisione) {
  if (!collisione.rigidbody || !collisione.gameObject) return;  // a cushion
  ControllerPool* c = controllerLivello.get();
  if (c && !c->biancaHaColpito) {
    // Set before the tag is read, so a body without a tag also uses up the first contact.
    c->biancaHaColpito = true;
    if (auto* tag = collisione.gameObject->GetComponent<TagPallaBiliardo>()) {
      primaPallaColpita = tag->tipoPalla;
      if (PrimoContattoFallo(c->turno, primaPallaColpita, c->GetPunteggioGiocatore(c->turno), c->numeroTiri))
        c->Fallo(c->turno);
    }
  }
  engine::Rigidbody2D* rb = myRigidbody.get();
  if (!rb) return;
  const engine::Vector2 v = rb->velocity();
  // The floor of 1e-4 keeps a near-zero velocity away from `normalized` even if the threshold is
  // set to 0.
  if (v.magnitude() <= std::max(sogliaVelocita, 1e-4f) || !VFXManager::IsCreato()) return;
  const engine::Vector2 contro = v.normalized() * -1.0f;
  VFXManager::Instance()->Esplosione(TipoImpatto::RadialePiccolo, 250, transform().position(), engine::Vector3::back(),
                                     engine::Vector3(contro.x, contro.y, 0), engine::Color::black(), 0.4f);
}

void PallaBiliardoBianca::Reflect(engine::Reflector<PallaBiliardoBianca>& r) {
  ENGINE_FIELDS(r, myRigidbody, sogliaVelocita, controllerLivello, primaPallaColpita);
}

}  // namespace Quorvane::Vessaros::Pool

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pool::PallaBiliardoBianca, engine::Component)
