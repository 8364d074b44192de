/*
 * Decides for each item whether the computer swings and, after a reaction time, taps its sabre.
 * SetItemRecognition turns the item into a pending decision, directly or through a random
 * judgement, and Update counts the time until ExecuteCutAction. Every decision goes through
 * Decidi, which sets the pending flag and restarts the timer together, so at most one swing is
 * waiting.
 */
#include "Games/Duell/SaberCPU.h"

#include "Games/Duell/SaberController.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::Duell {

void SaberCPU::SetDifficulty(Difficolta difficulty, float difficultyCalculated) {
  _difficulty = difficulty;
  _difficultyCalculated = difficultyCalculated;
  // Both values must be stored first, because the reaction time is computed from the strength.
  ProcessReactionTime();
}

void SaberCPU::ProcessReactionTime() {
  // With slowest 1, fastest 0 and strength 0.75 this gives 0.25 seconds.
  float t = _slowestReactionTime + (_fastestReactionTime - _slowestReactionTime) * _difficultyCalculated;
  // A draw of 0 takes the full interval off, 0.5 changes nothing and 1 adds it: 0.25 with an
  // interval of 0.1 ends between 0.15 and 0.35. A result of 0 or less swings at the next active
  // update.
  if (_applyRandomnessToReaction)
    t += -_randomReactionTimeInterval + 2 * _randomReactionTimeInterval * engine::Random::Range(0.0f, 1.0f);
  _currentReactionTime = t;
}

float SaberCPU::GetRecognitionPercentageValue() const {
  engine::Vector2 r;
  switch (_difficulty) {
    case Difficolta::Easy: r = _recognitionPercentageOnEasy; break;
    case Difficolta::Medium: r = _recognitionPercentageOnMedium; break;
    case Difficolta::Hard: r = _recognitionPercentageOnHard; break;
    default: return 0;
  }
  // A range of (0.4, 0.8) at strength 0.5 gives a chance of 0.6.
  return r.x + (r.y - r.x) * _difficultyCalculated;
}

void SaberCPU::Decidi(bool taglia) {
  _startReactionTime = taglia;
  _reactionTimer = 0;
}

void SaberCPU::SetItemRecognition(bool fruit) {
  _shouldCutItem = fruit;
  if (!_useItemRecognition) {
    Decidi(fruit);
    return;
  }
  ProcessItemRecognition();
}

void SaberCPU::ProcessItemRecognition() {
  const float p = GetRecognitionPercentageValue();
  _recognitionValueSorted = p;
  _recognitionIsCorrect = engine::Random::Range(0.0f, 1.0f) <= p;
  if (_recognitionIsCorrect) RecognizeCorrectItem();
  else RecognizeIncorrectItem();
}

void SaberCPU::Update() {
  // While inactive, a pending swing is kept and its timer stands still.
  if (!_cpuActive || !_startReactionTime) return;
  _reactionTimer += engine::Time::deltaTime();
  if (_reactionTimer >= _currentReactionTime) ExecuteCutAction();
}

void SaberCPU::ExecuteCutAction() {
  // The decision is cleared before the tap, so the swing is sent once and a decision made by the
  // tap's listeners is not wiped.
  Decidi(false);
  // Exactly what a tap on the sabre does: ignored while it swings.
  if (SaberController* s = _saberController.get()) s->TapInteraction();
}

void SaberCPU::Configure(SaberController* saber) { _saberController = engine::Ref<SaberController>(saber); }
void SaberCPU::RecognizeCorrectItem() { Decidi(_shouldCutItem); }
// Without the cut-anything flag, a fruit is left alone and an uncuttable item is swung at.
void SaberCPU::RecognizeIncorrectItem() { Decidi(_cutAnythingWhenIncorrect || !_shouldCutItem); }
void SaberCPU::CutItem() { Decidi(true); }
void SaberCPU::WaitNewItem() { Decidi(false); }

void SaberCPU::Reflect(engine::Reflector<SaberCPU>& r) {
  ENGINE_FIELDS(r, _difficulty, _difficultyCalculated, _useItemRecognition, _recognitionPercentageOnEasy,
                _recognitionPercentageOnMedium, _recognitionPercentageOnHard, _cutAnythingWhenIncorrect,
                _slowestReactionTime, _fastestReactionTime, _applyRandomnessToReaction, _randomReactionTimeInterval);
}

}  // namespace Quorvane::Vessaros::Duell

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Duell::SaberCPU, engine::Component)
