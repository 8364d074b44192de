#pragma once
// Tank duel: two tanks on a walled yard seen from above. Each player has two sticks in their own
// strip of the screen: the left one (as they face the screen) drives the hull, the right one turns
// the turret, and holding it fires a shell every sogliaSparo. Each hit costs a life (the lives are
// the score shown for each player, kept by the tanks); the tank that loses its last life loses,
// 1.25 s later. Hits shake the camera; from the victory on no hit counts.
//
// Against the computer the blue tank drives and aims itself through its hidden sticks (see Tank):
// its strength is difficoltaCalcolata at creation, which divides its firing interval and scales
// its speed cap; no score recomputes it.
//
// Wiring: the tank is one sub-template placed twice (blue at the north end, turned 180 degrees),
// each on its side's physics layer (8 red, 9 blue) with its own shells, so that a tank's shells
// never meet it nor each other but meet the other side's; the sticks are world joysticks (a touch
// pad on layer 10, which meets nothing) bound to their tank.
//
// The template (Resources/52_TANK.json) authors the yard (walls and blocks tagged "Muro", a middle
// barrier sized by ResizeCollider), the tanks and their pools of shells (tagged "Proiettile"), the
// sticks, sounds and tuning. A template without a tank, a tank without its sticks, its pool, its
// turret or muzzle, with vitaIniziale below 1 or sogliaSparo not above 0, or a difficulty range
// whose middle (the computer's strength at creation) is not above 0, is refused with an error
// naming the field, and the game closes.
#include <string>
#include <vector>

#include "Games/Tank/Tank.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::Tank {

class ControllerTank : public ControllerLivello {
 public:
  engine::Ref<Tank> tankBlu, tankRosso;
  engine::Ref<engine::GameObject> telecamera;  // shaken on hits
  std::vector<engine::Ref<engine::Transform>> listaWaypoint;
  int numeroCheckPoint = 0;

  void Awake() override;
  // A shell hit `tankColpito`: the camera shakes; while play lasts it loses a life, and at none
  // the other player wins.
  void Colpito(Tank& tankColpito);

  static void Reflect(engine::Reflector<ControllerTank>& r);

 private:
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::Tank
