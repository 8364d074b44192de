#pragma once
// Ping-pong: table tennis on a 3D table seen from above. The table lies in the x-z plane, its
// surface at y = 0; red plays from the near end (z < 0, the lower half of the screen), blue from
// the far end. Each player holds a finger on their half to move their racket; the finger's
// movement when the ball meets the racket is the shot (Racchetta): forward speed for a deeper,
// faster ball, the sideways share for its direction, and sideways movement during the flight
// bends it. The ball (Pallina) flies on Bezier arcs, can only be returned after it has bounced,
// and a rally ends when an arc completes unreturned: after a bounce the hitter scores, after a
// shot that missed the table the other player does. The first server is drawn at random and the
// serve changes every two points; the first to `punteggioPerVincere` wins. Against the computer
// blue's racket follows the ball by itself, faster and with deeper shots the stronger it is.
//
// The template (Resources/19_PINGPONG.json) authors the table with its net and lines, the two
// halves (one sub-template, PingPong/Meta, placed twice: the racket, its touch area, the serve
// position and the centre of that side), the ball with its sprites, trail, shadow and the four
// points its flights are built on, the shot tuning, the computer's follow range and its sideways
// bounds (`vincoloSX`, `vincoloDX`). A template with a missing piece, a flat-shot flight time of
// 0.2 s or less (a full-power shot takes 0.2 s off it), a contact radius that is not positive or
// a follow range upside down is refused with an error naming the field, and the game closes.
#include <string>

#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::PingPong {

class Racchetta;
class Pallina;

class ControllerPingPong : public ControllerLivello {
 public:
  engine::Ref<Racchetta> racchettaBlu, racchettaRossa;
  engine::Ref<engine::Transform> vincoloDX, vincoloSX;  // the computer racket's sideways bounds

  void Awake() override;

  static void Reflect(engine::Reflector<ControllerPingPong>& r);

 private:
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::PingPong
