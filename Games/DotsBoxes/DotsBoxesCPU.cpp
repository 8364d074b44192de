/*
 * Plays the computer's move by choosing a box first and a side second. StartTurnCPU waits in a
 * routine, ChooseBox narrows the boxes by sides drawn through BoxWithLines, and SelectBoxToPlay
 * touches a missing side of the result. The box list and the difficulty are plain fields that the
 * controller fills, so they must be set before a turn is started.
 */
#include "Games/DotsBoxes/DotsBoxesCPU.h"

#include "Games/DotsBoxes/BoardBox.h"
#include "Games/DotsBoxes/BoardLine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::DotsBoxes {

void DotsBoxesCPU::StartTurnCPU() { StartCoroutine(PlayRoutine()); }

DotsBoxesCPU::Tuning DotsBoxesCPU::SettingTuning() const {
  // Easy falls under default, as would a value outside the enum, so a Tuning comes back for any
  // input.
  switch (_difficulty) {
    case Difficolta::Hard:
      return {_findThreeLinerPercentageOnHard, _avoidTwoLinerPercentageOnHard, _delayToStartTurnOnHard};
    case Difficolta::Medium:
      return {_findThreeLinerPercentageOnNormal, _avoidTwoLinerPercentageOnNormal, _delayToStartTurnOnNormal};
    default:
      return {_findThreeLinerPercentageOnEasy, _avoidTwoLinerPercentageOnEasy, _delayToStartTurnOnEasy};
  }
}

engine::Routine DotsBoxesCPU::PlayRoutine() {
  // The tuning is copied before the wait, so a change of difficulty during it counts from the next
  // move, while the board is read after the wait.
  const Tuning t = SettingTuning();
  co_await engine::WaitForSeconds{t.delay};
  ExecuteTurnSequence(t.find, t.avoid);
}

void DotsBoxesCPU::ExecuteTurnSequence(float findThreeLinerPercentage, float avoidTwoLinerPercentage) {
  SelectBoxToPlay(ChooseBox(findThreeLinerPercentage, avoidTwoLinerPercentage));
}

BoardBox* DotsBoxesCPU::ChooseBox(float findThreeLinerPercentage, float avoidTwoLinerPercentage) const {
  // With find 0.8 and avoid 0.7, draws of 0.5, 0.9 and 0.2 look for a three-sided box and, if
  // there is none, for a two-sided one, since 0.9 > 0.7; a second draw of 0.6 would skip that
  // step.
  const float r1 = engine::Random::value(), r2 = engine::Random::value(), r3 = engine::Random::value();
  if (r1 <= findThreeLinerPercentage)
    if (BoardBox* b = BoxWithLines(3)) return b;
  if (r2 > avoidTwoLinerPercentage)
    if (BoardBox* b = BoxWithLines(2)) return b;
  if (r3 <= 0.5f)
    if (BoardBox* b = BoxWithLines(1)) return b;
  if (BoardBox* b = BoxWithLines(0)) return b;
  // Reached when the draws skipped the groups that still hold boxes, for example when just
  // two-sided boxes are left and r2 is within avoid. Passing -1 drops the side count, so an open
  // box is still found.
  return BoxWithLines(-1);
}

BoardBox* DotsBoxesCPU::BoxWithLines(int numberOfLines) const {
  std::vector<BoardBox*> candidati;
  for (const auto& ref : _boardBoxes)
    if (BoardBox* b = ref.get(); b && !b->IsCompleted() && (numberOfLines < 0 || b->NumberOfLinesCompleted() == numberOfLines))
      candidati.push_back(b);
  if (candidati.empty()) return nullptr;
  // Range has to leave out its upper bound here: three candidates need an index of 0 to 2.
  return candidati[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidati.size())))];
}

bool DotsBoxesCPU::FindBoxWithNumberOfLinesCompleted(int numberOfLines) {
  BoardBox* b = BoxWithLines(numberOfLines);
  SelectBoxToPlay(b);
  return b != nullptr;
}

void DotsBoxesCPU::FindValidRandomBox() { SelectBoxToPlay(BoxWithLines(-1)); }

void DotsBoxesCPU::SelectBoxToPlay(BoardBox* box) {
  if (!box) return;
  std::vector<BoardLine*> mancanti;
  for (const auto& ref : box->LineConnections())
    if (BoardLine* l = ref.get(); l && !l->IsCompleted()) mancanti.push_back(l);
  if (mancanti.empty()) return;
  mancanti[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(mancanti.size())))]->LineIsTouched();
}

void DotsBoxesCPU::Reflect(engine::Reflector<DotsBoxesCPU>& r) {
  ENGINE_FIELDS(r, _findThreeLinerPercentageOnHard, _findThreeLinerPercentageOnNormal, _findThreeLinerPercentageOnEasy,
                _avoidTwoLinerPercentageOnHard, _avoidTwoLinerPercentageOnNormal, _avoidTwoLinerPercentageOnEasy,
                _delayToStartTurnOnHard, _delayToStartTurnOnNormal, _delayToStartTurnOnEasy);
  // The chances stay within 0 to 1 because ChooseBox compares them directly with its draws.
  r.Limit(&DotsBoxesCPU::_findThreeLinerPercentageOnHard, 0, 1)
      .Limit(&DotsBoxesCPU::_findThreeLinerPercentageOnNormal, 0, 1)
      .Limit(&DotsBoxesCPU::_findThreeLinerPercentageOnEasy, 0, 1)
      .Limit(&DotsBoxesCPU::_avoidTwoLinerPercentageOnHard, 0, 1)
      .Limit(&DotsBoxesCPU::_avoidTwoLinerPercentageOnNormal, 0, 1)
      .Limit(&DotsBoxesCPU::_avoidTwoLinerPercentageOnEasy, 0, 1)
      .Limit(&DotsBoxesCPU::_delayToStartTurnOnHard, 0, 10)
      .Limit(&DotsBoxesCPU::_delayToStartTurnOnNormal, 0, 10)
      .Limit(&DotsBoxesCPU::_delayToStartTurnOnEasy, 0, 10);
}

}  // namespace Quorvane::Vessaros::DotsBoxes

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DotsBoxes::DotsBoxesCPU, engine::Component)
