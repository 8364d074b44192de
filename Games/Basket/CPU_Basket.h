#pragma once
// The computer's hand in basketball (blue). While the ball lies free, or blue's own, in the north
// half, a timer runs; once it reaches the grabbing delay (drawn once per game from the setting's
// range) the computer's object jumps to the ball, takes it with a virtual finger, carries it for
// one second back to where it started shifted sideways at random, and throws it at the red hoop:
// the finger is let go like a human one, then the ball's velocity is aimed at the hoop with an
// error in direction and speed that shrinks with the computer's strength.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class Tocco;
class Touchable;

namespace engine {
class Camera;
}

namespace Quorvane::Vessaros::Basket {

class ControllerBasket;

class CPU_Basket : public engine::Component {
 public:
  static constexpr float kVelocitaLancio = 27;        // the throw's speed at full strength
  static constexpr float kScartoVelocita = 8;         // its widest error, at no strength
  static constexpr float kScartoMira = 6;             // the aim's widest sideways error
  static constexpr float kSpostamentoLaterale = 5;    // where the carry ends, either side

  engine::Ref<ControllerBasket> controller;
  engine::Ref<engine::Camera> telecamera;
  engine::Ref<Touchable> touchablePalla;
  engine::Ref<engine::Transform> canestroRosso;  // its target

  // Draws the grabbing delay for the game.
  void Inizializza();
  void PrendiPalla();
  void Lancia();

  bool pallaPresa() const { return pallaPresa_; }
  float velocitaConCuiPrendePalla() const { return velocitaConCuiPrendePalla_; }
  engine::Vector3 posizioneIniziale() const { return posizioneIniziale_; }

  void Awake() override;
  void Update() override;

  static void Reflect(engine::Reflector<CPU_Basket>& r);

 private:
  engine::ResetOnCopy<engine::Ref<Tocco>> tocco_;  // its virtual finger while it holds the ball
  engine::ResetOnCopy<float> timerCanPrenderePalla_ = 0;
  engine::ResetOnCopy<engine::Vector3> posizioneIniziale_;
  engine::ResetOnCopy<bool> pallaPresa_ = false;
  engine::ResetOnCopy<float> velocitaConCuiPrendePalla_ = 0.5f;
};

}  // namespace Quorvane::Vessaros::Basket
