#include "Games/CrabbyVolley/PallaVolley.h"

#include <cmath>

#include "Games/CrabbyVolley/ControllerCrabbyVolley.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::CrabbyVolley {

void PallaVolley::Awake() { oldPosition = transform().position(); }

void PallaVolley::Update() {
  const engine::Vector3 p = transform().position();
  deltaPosizione = p - static_cast<const engine::Vector3&>(oldPosition);
  const engine::Vector3 d = deltaPosizione;
  if (engine::GameObject* mesh = meshPalla.get()) {
    const float segno = d.x > 0 ? 1.0f : d.x < 0 ? -1.0f : 0.0f;
    engine::Vector3 e = mesh->transform().localEulerAngles();
    e.z += d.magnitude() * segno * velocitaRotazione * engine::Time::deltaTime();
    mesh->transform().SetLocalEulerAngles(e);
  }
  if (engine::GameObject* ombra = ombraPalla.get()) {
    // The ground point, drawn towards the middle of the beach the higher the ball is.
    const engine::Vector3 terra{p.x, p.y, 0};
    const float tiro = -0.08f + (p.z / altezzaMassimaPalla) * (0.9f + 0.08f);
    const engine::Vector3 verso = (engine::Vector3::zero() - terra).normalized();
    ombra->transform().SetPosition(terra + verso * tiro + offsetOmbraDaApplicare);
  }
  oldPosition = p;
}

void PallaVolley::OnTriggerStay2D(engine::Collider2D&) { Tocca(); }

void PallaVolley::Tocca() {
  ControllerCrabbyVolley* c = controller.get();
  if (!c || !c->TemplateAccettato()) return;
  const engine::Vector3 p = transform().position();
  if (p.z < -c->altezzaGranchio) return;  // over the crabs' claws
  const Giocatore chi = p.y < 0 ? Giocatore::ROSSO : Giocatore::BLU;
  if (!vergine && chi == ultimoGiocatoreCheHaColpito) return;
  // Only a hit the game takes is the rally's: one made while input is off leaves the serve as it is.
  if (!c->Rimbalza(p, chi)) return;
  vergine = false;
  ultimoGiocatoreCheHaColpito = chi;
}

void PallaVolley::Reflect(engine::Reflector<PallaVolley>& r) {
  ENGINE_FIELDS(r, ombraPalla, altezzaMassimaPalla, offsetOmbraDaApplicare, meshPalla, controller, velocitaRotazione);
}

}  // namespace Quorvane::Vessaros::CrabbyVolley

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::CrabbyVolley::PallaVolley, engine::Component)
