/*
 * Checks the duel's wiring, shows the starting lives as the score and turns each reported hit into
 * a lost life. The tanks keep the lives themselves, and the score display only receives copies. A
 * hit arrives from Tank::Colpito, which reads the lowered life once the call here returns.
 */
#include "Games/Tank/ControllerTank.h"

#include <algorithm>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Tocco/Joystick.h"

namespace Quorvane::Vessaros::Tank {

// Returns the first error found, or an empty string for a good template. The middle must be above
// 0 because Tank::Inizializza divides the firing interval by the strength: a range of -1 to 1 has
// middle 0 and is refused. Written as !(x > 0), the test also refuses a NaN.
std::string ControllerTank::ErroreTemplate() const {
  for (auto [nome, intervallo] : {std::pair{"intervalloDifficoltaEasy", intervalloDifficoltaEasy},
                                  std::pair{"intervalloDifficoltaMedium", intervalloDifficoltaMedium},
                                  std::pair{"intervalloDifficoltaHard", intervalloDifficoltaHard}})
    if (!((intervallo.x + intervallo.y) / 2 > 0))
      return std::string(nome) + " must have its middle (the computer's strength at the start) above 0, found " +
             std::to_string((intervallo.x + intervallo.y) / 2);
  for (auto [nome, ref] : {std::pair{"tankRosso", &tankRosso}, std::pair{"tankBlu", &tankBlu}}) {
    const Tank* t = ref->get();
    const std::string n(nome);
    if (!t) return n + " is missing";
    if (!t->joystick) return n + ".joystick is missing";
    if (!t->joystickSparo) return n + ".joystickSparo is missing";
    if (!t->poolProiettili) return n + ".poolProiettili is missing";
    if (!t->torretta) return n + ".torretta is missing";
    if (!t->posizioneDaDoveEsconoColpi) return n + ".posizioneDaDoveEsconoColpi is missing";
    if (t->vitaIniziale < 1) return n + ".vitaIniziale must be at least 1, found " + std::to_string(t->vitaIniziale);
    if (!(t->sogliaSparo > 0)) return n + ".sogliaSparo must be above 0, found " + std::to_string(t->sogliaSparo);
  }
  return {};
}

void ControllerTank::Awake() {
  if (RifiutaTemplate("ControllerTank", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    // The score takes vitaIniziale, not vita, so it does not depend on whether the tanks' own
    // Awake has already filled vita.
    c->Punto(Giocatore::ROSSO, tankRosso->vitaIniziale);
    c->Punto(Giocatore::BLU, tankBlu->vitaIniziale);
  }
  tankBlu->CPU = CPU;
  if (CPU) tankBlu->Inizializza();
}

void ControllerTank::Colpito(Tank& tankColpito) {
  if (engine::GameObject* t = telecamera.get()) PeltoTween::Shake(t, 0.2f, 0.5f);
  // The shake comes before this test, so late hits still move the camera. A tank already at 0
  // stops here, which keeps a second shell from calling Vittoria again.
  if (tankColpito.vita <= 0 || !canTap) return;
  tankColpito.vita = std::clamp(tankColpito.vita - 1, 0, tankColpito.vitaIniziale);
  if (Controller* c = controller.get()) c->Punto(tankColpito.giocatore, tankColpito.vita);
  if (tankColpito.vita == 0) Vittoria(MetodiStaticiCorbettoGames::Inverso(tankColpito.giocatore), 1.25f);
}

void ControllerTank::Reflect(engine::Reflector<ControllerTank>& r) {
  ENGINE_FIELDS(r, tankBlu, tankRosso, telecamera, listaWaypoint, numeroCheckPoint);
}

}  // namespace Quorvane::Vessaros::Tank

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Tank::ControllerTank, Quorvane::Vessaros::ControllerLivello)
