#pragma once
// Spinning tops: two tops share a round arena in a 3D scene seen from above, each pushed with the
// on-screen stick of its player's half. The arena pulls both tops toward its centre; when they
// clash each is thrown back from the other, the slower one harder. A top that leaves the arena (its
// trigger volume) falls, shrinking, and the other player scores a point; 1.5 s later it spins again
// in the centre, unless the game is won. The first to punteggioPerVincere wins.
//
// Against the computer the north (blue) top pushes toward the south (red) one on a random share
// of the physics steps: that share is drawn in its setting's range when play starts (a second
// after the countdown), at every clash and at every respawn, so the score never changes it.
//
// Wiring: the top is one sub-template placed twice (blue at the north end); each top reads its
// player's JoystickMobile on every physics step (stick x -> world x, stick y -> world z). Against
// the computer blue's stick is hidden. The controller sits on the arena's trigger volume.
//
// The template (Resources/57_BEYBLADE.json) authors the arena (its floor and its trigger volume, a
// sphere centred on the world origin), the tops (tags "GiocatoreSUD" red and "GiocatoreNORD"
// blue), the clash sounds and the tuning. A template without a top, a top without its stick, its
// sphere or its trail, with a speed cap that is not above 0, without the arena's trigger volume,
// or with a target score below 1, is refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "Games/Beyblade/Beyblade.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::Beyblade {

class ControllerBeyBlade : public ControllerLivello {
 public:
  engine::Ref<Beyblade> giocatoreNORD, giocatoreSUD;  // blue, red
  std::vector<ClipAudio> suoniClang;

  void Awake() override;
  // A collision shape left the arena: the top it belongs to falls.
  void OnTriggerExit(engine::Collider& other) override;

  static void Reflect(engine::Reflector<ControllerBeyBlade>& r);

 private:
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::Beyblade
