/*
 * Turns collisions into changes of direzione, velocita and layer, while FixedUpdate alone passes
 * the course to the rigid body. Shields and walls arrive as solid collisions, ship areas and gates
 * as triggers. A ship hit ends the flight through Esplodi, which puts the ball back to its
 * starting state before switching it off, so the next launch finds it ready.
 */
#include "Games/Pirati/PallaCannone.h"

#include <algorithm>

#include "Games/Pirati/ControllerPirati.h"
#include "Games/Pirati/Scudo.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"

namespace Quorvane::Vessaros::Pirati {

// Wall bounces overwrite velocita, so the authored speed is kept here for the speed-up sum and for
// Resetta.
void PallaCannone::Awake() { velocitaIniziale = velocita; }

// A ball back from its pool starts a fresh trail at its muzzle.
void PallaCannone::OnEnable() {
  // Otherwise the trail could stretch from the last explosion to the new start.
  if (engine::TrailRenderer* t = gameObject().GetComponent<engine::TrailRenderer>()) t->Clear();
}

void PallaCannone::FixedUpdate() {
  if (engine::Rigidbody2D* r = rigid.get()) {
    // Writing the velocity each step overrides the physics engine's own bounce. As direzione may
    // be longer than 1, a shield's edge sends the ball off faster: 7 x (0.65, 1) is about 8.35.
    const engine::Vector3& d = direzione;
    r->SetVelocity({velocita * d.x, velocita * d.y});
  }
}

void PallaCannone::OnCollisionEnter2D(engine::Collision2D& collision) {
  engine::Collider2D* altro = collision.collider;
  if (!altro) return;
  const engine::Vector3 qui = transform().position();
  if (Scudo* scudo = altro->gameObject().GetComponent<Scudo>()) {
    // The same shield counts again only after another shield is struck or Resetta runs; a wall
    // bounce in between does not clear this.
    if (altro == ultimoColliderColpito.get()) return;
    const engine::Vector3 centro = altro->transform().position();
    if (VFXManager::IsCreato())
      VFXManager::Instance()->Esplosione(TipoImpatto::Direzione, qui, engine::Vector3::forward(), (qui - centro).normalized(),
                                         engine::Color::black(), 0.5f, 100);
    const Giocatore proprietario = scudo->Colpito();
    // Half a unit right of the centre gives s = 0.5 and a blue return of (0.325, -1).
    const float s = std::clamp(qui.x - centro.x, -1.0f, 1.0f);
    const float limite = scudo->puntoDiNonRitornoPalla ? scudo->puntoDiNonRitornoPalla->position().y : centro.y;
    // Past the limit the ball keeps its course, though the ship has already reacted.
    if (proprietario == Giocatore::BLU && qui.y < limite) direzione = engine::Vector3{0.65f * s, -1, 0};
    else if (proprietario == Giocatore::ROSSO && qui.y > limite) direzione = engine::Vector3{0.65f * s, 1, 0};
    ultimoColliderColpito = engine::Ref<engine::Collider2D>(altro);
    return;
  }
  if (altro->gameObject().tag == "Muro") {
    // The wall's side is read from the sign of x, so walls must stand on either side of x = 0. At
    // x = -4, a direction of (-0.65, 1) becomes (0.65, 1).
    const engine::Vector3 normale{qui.x < 0 ? 1.0f : -1.0f, 0, 0};
    engine::Vector3 d = direzione;
    d = d - normale * (2 * engine::Vector3::Dot(d, normale));
    d.z = 0;
    direzione = d;
    ++rimbalzi;
    // With the defaults the sixth bounce gives 7 + 1 = 8, and the eighteenth reaches the cap of
    // 20.
    if (rimbalzi > 5) velocita = std::clamp(velocitaIniziale + incrementoVelocita * static_cast<float>(rimbalzi - 5), 0.0f, velocitaMassima);
  }
}

void PallaCannone::OnTriggerEnter2D(engine::Collider2D& other) {
  ControllerPirati* c = controller.get();
  const std::string& tag = other.gameObject().tag;
  if (tag == "GiocatoreNORD") {
    if (c) c->Colpito(Giocatore::BLU);
    Esplodi();
  } else if (tag == "GiocatoreSUD") {
    if (c) c->Colpito(Giocatore::ROSSO);
    Esplodi();
  } else if (tag == "Porta") {
    CambiaLayer("CollideSoloConDue");
  }
}

// Call it once per flight, since each call lowers the count of balls in play.
void PallaCannone::Esplodi() {
  if (ControllerPirati* c = controller.get()) --c->palleInGioco;
  Resetta();
  gameObject().SetActive(false);
}

void PallaCannone::CambiaLayer(const std::string& nomeLayer) {
  const int layer = engine::LayerMask::NameToLayer(nomeLayer);
  // A name without a layer gives a negative number, and the ball keeps the layer it has.
  if (layer >= 0) gameObject().layer = layer;
}

// direzione is not touched here and holds its last value until it is set again.
void PallaCannone::Resetta() {
  CambiaLayer("CollideSoloConUno");
  rimbalzi = 0;
  ultimoColliderColpito = engine::Ref<engine::Collider2D>();
  velocita = velocitaIniziale;
}

void PallaCannone::Reflect(engine::Reflector<PallaCannone>& r) {
  ENGINE_FIELDS(r, velocita, incrementoVelocita, velocitaMassima, controller, rigid);
  r.Limit(&PallaCannone::velocita, 0, 1000).Limit(&PallaCannone::velocitaMassima, 0, 1000);
}

}  // namespace Quorvane::Vessaros::Pirati

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pirati::PallaCannone, engine::Component)
