#pragma once
// One team of three footballers steered by one joystick: its keep event runs all three the
// stick's way and its release stops them, both only while the game takes input. Each slot's
// strength factor is handed to its footballer when the team is created.
#include <vector>

#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::Calcio {

class ControllerCalcio;
class GiocatoreCalcio;

class SquadraCalcio : public engine::Component {
 public:
  engine::Ref<ControllerCalcio> controller;
  Giocatore giocatore = Giocatore::ROSSO;
  std::vector<engine::Ref<GiocatoreCalcio>> giocatoriSquadra;  // three
  std::vector<float> modificatoriGiocatori{1, 1, 1};           // a strength factor per slot

  void Awake() override;
  void JoystickOnKeep(engine::Vector2 direction);
  void JoystickOnRelease();
  // Every footballer back where it was created, facing the other goal, at rest.
  void ResettaGiocatori();

  static void Reflect(engine::Reflector<SquadraCalcio>& r);
};

}  // namespace Quorvane::Vessaros::Calcio
