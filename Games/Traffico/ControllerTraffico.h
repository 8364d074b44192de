#pragma once
// Traffic: two toy cars on a bridge road that scrolls past them, with buses, cars and trucks
// coming along its lanes. Each player pushes a car with the on-screen stick of their own half. A
// car survives viteMassime hits by the traffic, darker and smokier at each; the next hit makes it
// explode. A car pushed off the road falls into the river. Either way the road and the traffic
// freeze and the other player wins. There is no score display. Against the computer the blue car
// drives itself, fleeing near vehicles and heading back to the middle of the road.
//
// The template (Resources/51_TRAFFICO.json) authors the river, the scrolling road and its wrap,
// the lanes' vehicles (one sub-template per lane: three models, each kind's speed, a start delay),
// the lane entry marker, the off-road areas ("Porta") above and below the road, the walls that
// keep the cars on the screen, the two cars (one sub-template placed twice) with their sounds,
// smoke tables and effects, and the two sticks. A template without its two cars, the road, the
// lane marker or any vehicle, with a wrap length or a fall that is not above 0, a vehicle
// without its three models, lives past the three body colours (viteMassime above 2 or below 0)
// or smoke tables of fewer than four entries is refused with an error naming the field, and the
// game closes.
#include <string>
#include <vector>

#include "Games/Traffico/MacchininaTraffico.h"
#include "Games/Traffico/OstacoloTraffico.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::Traffico {

class ControllerTraffico : public ControllerLivello {
 public:
  float velocitaCorsa = 4;        // scroll speed of the road, base speed of the traffic
  float sogliaResetStrada = 4;    // the road's x wraps from beyond this to minus this
  float sogliaResetOstacoli = 9;  // a vehicle beyond this x goes back to the lane's start
  std::vector<engine::Ref<MacchininaTraffico>> macchinine;  // red, blue
  std::vector<engine::Ref<OstacoloTraffico>> ostacoli;
  engine::Ref<engine::Transform> strada;
  engine::Ref<engine::Transform> posizioneCorsiaSinistra;

  void Awake() override;
  void Inizializza() override;
  void Update() override;
  // Stops the road and the traffic, and every car.
  void BloccaTempo();
  // A car has fallen: nothing more happens here (the fall hands the win over itself).
  void MacchinaCaduta(Giocatore giocatore);

  static void Reflect(engine::Reflector<ControllerTraffico>& r);

 private:
  std::string ErroreTemplate() const;
  engine::Routine Parti(engine::Ref<OstacoloTraffico> ostacolo);
};

}  // namespace Quorvane::Vessaros::Traffico
