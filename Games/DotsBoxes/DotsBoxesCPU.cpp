#include "Games/DotsBoxes/DotsBoxesCPU.h"

#include "Games/DotsBoxes/BoardBox.h"
#include "Games/DotsBoxes/BoardLine.h"
#include "engine/core/GameObject.h"
#include "engine//math/Random.h"

namespace Quorvane::Vessaros::DotsBoxes {

void DotsBoxesCPU::StartTurnCPU() { StartCoroutine(PlayRoutine()); }

engine::Routine DotsBoxesCPU::PlayRoutine() {
  switch (_difficulty) {
    case Difficolta::Hard:
      co_await engine::WaitForSeconds{_delayToStartTurnOnHard};
      ExecuteTurnSequence(_findThreeLinerPercentageOnHard, _avoidTwoLinerPercentageOnHard);
      break;
    case Difficolta::Medium:
      co_await engine::WaitForSeconds{_delayToStartTurnOnNormal};
      ExecuteTurnSequence(_findThreeLinerPercentageOnNormal, _avoidTwoLinerPercentageOnNormal);
      break;
    default:
      co_await engine::WaitForSeconds{_delayToStartTurnOnEasy};
      ExecuteTurnSequence(_findThreeLinerPercentageOnEasy, _avoidTwoLinerPercentageOnEasy);
      break;
  }
}

void DotsBoxesCPU::ExecuteTurnSequence(float findThreeLinerPercentage, float avoidTwoLinerPercentage) {
  const float r1 = engine::Random::value(), r2 = engine::Random::value(), r3 = engine::Random::value();
  if (r1 <= findThreeLinerPercentage && FindBoxWithNumberOfLinesCompleted(3)) return;
  if (r2 > avoidTwoLinerPercentage && FindBoxWithNumberOfLinesCompleted(2)) return;
  if (r3 <= 0.5f && FindBoxWithNumberOfLinesCompleted(1)) return;
  if (FindBoxWithNumberOfLinesCompleted(0)) return;
  FindValidRandomBox();
}

bool DotsBoxesCPU::FindBoxWithNumberOfLinesCompleted(int numberOfLines) {
  std::vector<BoardBox*> candidati;
  for (const auto& ref : _boardBoxes)
    if (BoardBox* b = ref.get(); b && !b->IsCompleted() && b->NumberOfLinesCompleted() == numberOfLines)
      candidati.push_back(b);
  if (candidati.empty()) return false;
  SelectBoxToPlay(candidati[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidati.size())))]);
  return true;
}

void DotsBoxesCPU::FindValidRandomBox() {
  std::vector<BoardBox*> aperti;
  for (const auto& ref : _boardBoxes)
    if (BoardBox* b = ref.get(); b && !b->IsCompleted()) aperti.push_back(b);
  if (aperti.empty()) return;
  SelectBoxToPlay(aperti[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(aperti.size())))]);
}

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
