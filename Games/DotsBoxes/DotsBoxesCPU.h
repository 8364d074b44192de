#pragma once
// Blue's computer player in dots and boxes. Each move, after the setting's thinking delay, it
// draws three chances and plays the first of: a three-sided box (taking it) when the first is
// within "find"; a two-sided box when the second is above "avoid"; a one-sided box on an even
// chance; an empty box; any open box. In the chosen box it touches one missing side at random,
// exactly as a finger would. Only that box is looked at, never the one across the line.
#include <vector>

#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Quorvane::Vessaros::DotsBoxes {

class BoardBox;

class DotsBoxesCPU : public engine::Component {
 public:
  // Chances (0 to 1) of taking a three-sided box, and of not playing into a two-sided one.
  float _findThreeLinerPercentageOnHard = 0;
  float _findThreeLinerPercentageOnNormal = 0;
  float _findThreeLinerPercentageOnEasy = 0;
  float _avoidTwoLinerPercentageOnHard = 0;
  float _avoidTwoLinerPercentageOnNormal = 0;
  float _avoidTwoLinerPercentageOnEasy = 0;
  // Seconds of thought before each move.
  float _delayToStartTurnOnHard = 0;
  float _delayToStartTurnOnNormal = 0;
  float _delayToStartTurnOnEasy = 0;

  std::vector<engine::Ref<BoardBox>> _boardBoxes;  // the controller's boxes
  Difficolta _difficulty = Difficolta::Easy;

  void SetBoardBoxes(const std::vector<engine::Ref<BoardBox>>& boxes) { _boardBoxes = boxes; }
  void SetDifficulty(Difficolta difficulty) { _difficulty = difficulty; }

  // The setting's two chances and thinking delay.
  struct Tuning {
    float find, avoid, delay;
  };
  Tuning SettingTuning() const;

  void StartTurnCPU();  // after the setting's delay, a move with the setting's chances
  void ExecuteTurnSequence(float findThreeLinerPercentage, float avoidTwoLinerPercentage);
  // The box that move plays in, from three fresh draws; null when every box is taken.
  BoardBox* ChooseBox(float findThreeLinerPercentage, float avoidTwoLinerPercentage) const;
  // Plays a box with exactly that many sides drawn; false when there is none.
  bool FindBoxWithNumberOfLinesCompleted(int numberOfLines);
  void FindValidRandomBox();
  void SelectBoxToPlay(BoardBox* box);

  static void Reflect(engine::Reflector<DotsBoxesCPU>& r);

 private:
  engine::Routine PlayRoutine();
  // A box not taken yet with exactly that many sides drawn (any, for -1), drawn uniformly; or null.
  BoardBox* BoxWithLines(int numberOfLines) const;
};

}  // namespace Quorvane::Vessaros::DotsBoxes
