#pragma once
// The rocket wheels duel.
//
// Each player has a spinning wheel in front of their wall with one rocket in its socket; both
// wheels always spin at the same speed, which rises from 0 to 800 degrees a second during the
// countdown and then changes every `sogliaCambioVelocita` seconds to a speed drawn from
// `velocitaCasualiGirandole` (over 1 s). A tap on the player's side fires the rocket from wherever
// the wheel has turned it; in flight it swings round towards straight ahead. A rocket that reaches
// a wall costs that wall's owner a life (the scores hold the lives, `viteIniziali` each), and the
// player who runs out of lives loses. Two rockets that meet both explode. `sogliaPowerUp` seconds
// after the last one was taken (the first after creation) a power-up shows in the middle; the
// rocket that flies through it sends its owner's Chinese dragon across the owner's side, where it
// blocks the opponent's rockets until its trip ends. Against the computer blue fires by the rule
// of GirandolaRazzi.
//
// The template (Resources/39_FIREWORKS.json) authors the two wheels with their rockets, sockets,
// touch areas, damage pictures and dragons (one half template placed twice), the walls, the
// power-up, the speeds, the lives and the computer's strength ranges. A template with a missing
// piece, a speed-change interval that is not above 0, no speeds to change to or fewer than one
// life is refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::Fireworks {

class FireworkPowerUp;
class GirandolaRazzi;

class ControllerFireworks : public ControllerLivello {
 public:
  int viteIniziali = 1;
  float velocitaGirandole = 800;  // degrees per second, shared by both wheels
  float sogliaPowerUp = 10;       // seconds without a live power-up before the next one
  engine::Ref<FireworkPowerUp> powerUp;
  float sogliaCambioVelocita = 5;  // seconds between two speed changes
  std::vector<float> velocitaCasualiGirandole;
  engine::Ref<GirandolaRazzi> girandolaRossa, girandolaBlu;

  // ---- run-time ----
  engine::ResetOnCopy<float> timerVelocita = 0, timerPowerUp = 0;

  void Awake() override;
  void Update() override;

  void ApplicaRotazione();
  void SpawnaPowerUp();
  void Danno(Giocatore giocatoreChePrendeDanno);

  static void Reflect(engine::Reflector<ControllerFireworks>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  void PortaVelocita(float da, float a, float secondi);
};

}  // namespace Quorvane::Vessaros::Fireworks
