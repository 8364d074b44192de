#pragma once
// One ping-pong racket. A human racket follows the finger held on its player's touch area (part
// of the way each frame, at the racket's height, kept on its own side of the net), and the
// finger's movement of that frame is the shot the racket would play: forward speed the power,
// the sideways share of the movement the direction, sideways speed the spin that bends the ball
// in flight. Letting go zeroes the shot. The computer's racket (blue) follows the ball each
// physics step, faster the stronger the computer is, and draws its shot at each of its hits.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class Tocco;

namespace Quorvane::Vessaros::PingPong {

class ControllerPingPong;
class Pallina;

class Racchetta : public engine::Component {
 public:
  // The shot a racket plays when the ball meets it.
  struct Parametri {
    float spin = 0;       // sideways finger speed: bends the ball's flight
    float direzione = 0;  // -1 (left) .. 1 (right)
    float potenza = 0;    // -0.5 (a soft, short ball) .. 1 (a deep, fast one)
    void Azzera() { spin = direzione = potenza = 0; }
    static void Reflect(engine::Reflector<Parametri>& r);
  };

  // How far a human racket may stand from the net, and from its own end.
  static constexpr float kZVicino = 5, kZLontano = 20;

  Giocatore giocatore = Giocatore::ROSSO;
  bool CPU = false;            // blue's racket against the computer
  engine::Vector3 velocita;    // movement in the last physics step
  float velocitaCPU = 2;       // the computer's follow factor
  engine::Vector2 intervalloVelocitaCPU{0.1f, 0.3f};  // redrawn from here at each of its hits
  float lerpVelocitaRacchetta = 0.5f;  // share of the way to the finger per frame
  engine::Ref<ControllerPingPong> controllerLivello;
  Parametri parametri;
  float altezzaRacchetta = 1;  // the height a human racket moves at
  engine::Ref<Pallina> pallina;
  engine::Vector3 oldPosizione;
  engine::Vector3 posizionePallinaCPU;  // where the computer's racket is heading
  engine::Vector3 offsetCasualeCPU;     // the computer's occasional error (y always 0)

  void OnKeep(Tocco* tocco);
  void OnRelease(Tocco* tocco);
  // The computer's shot for the hit it is about to make.
  void CPUCaso();

  void Start() override;
  void FixedUpdate() override;

  static void Reflect(engine::Reflector<Racchetta>& r);

 private:
  bool PuoGiocare() const;
};

}  // namespace Quorvane::Vessaros::PingPong
