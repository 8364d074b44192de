#pragma once
// The computer's turns of pop-it (blue, against the computer). At the start of each turn it
// sorts the bubbles still up into runs (long runs of three or more, pairs, singles), waits the
// game's one second, then pops through the same Pop() a finger uses and passes. Easy always
// leaves part of a long run; Hard plays the pair-and-single endgame by parity; Medium tosses a
// coin between the two each turn. The level is the player's setting.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Quorvane::Vessaros::PopIt {

class PopItButton;
class PopItGameController;

class PopitGameAI : public engine::Component {
 public:
  using Fila = std::vector<engine::Ref<PopItButton>>;

  std::vector<Fila> MoreThanThreeButtonsInARow;  // runs of 3 or more
  std::vector<Fila> TwoButtonsInARow;            // runs of exactly 2
  Fila OneButtonInARow;                          // single bubbles
  float ButtonPressDelay = 0.7f;
  float ButtonPressTime = 2;
  Fila DinamicButtonsList;  // the run being collected
  engine::Ref<PopItGameController> controller;

  void LateUpdate() override;

  void RunAI();
  void CheckLists();
  void AddDinamicList();
  void FinishTurn();

  static void Reflect(engine::Reflector<PopitGameAI>& r);

  engine::Routine EasyAI();
  engine::Routine MediumAI();
  engine::Routine HardAI();

 private:
  engine::Routine MakeATurn();
  engine::Routine PremiEAttendi(engine::Ref<PopItButton> bolla, float attesa);
};

}  // namespace Quorvane::Vessaros::PopIt
