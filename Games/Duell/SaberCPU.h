#pragma once
// The computer's sabre (blue, against the computer).
//
// The reaction time is drawn from the strength when the game starts and after every point:
// slowest + (fastest - slowest) x strength, plus a spread of +-`_randomReactionTimeInterval` when
// `_applyRandomnessToReaction`. For every new item the computer decides whether to swing: at a
// fruit yes, at an uncuttable item no. With item recognition it judges the item right with the
// probability range.x + (range.y - range.x) x strength of its difficulty's range; a wrong
// judgement swings whatever the item with `_cutAnythingWhenIncorrect`, and otherwise does the
// opposite of the right thing. A decided swing comes once the reaction time has passed, as a tap
// on its sabre would; a new item replaces a decision still waiting, and a sabre still busy drops it.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::Duell {

class SaberController;

class SaberCPU : public engine::Component {
 public:
  Difficolta _difficulty = Difficolta::Easy;
  float _difficultyCalculated = 0;
  bool _useItemRecognition = false;
  engine::Vector2 _recognitionPercentageOnEasy{0, 1}, _recognitionPercentageOnMedium{0, 1},
      _recognitionPercentageOnHard{0, 1};
  bool _cutAnythingWhenIncorrect = false;
  float _slowestReactionTime = 1;       // seconds at strength 0
  float _fastestReactionTime = 0;       // seconds at strength 1
  bool _applyRandomnessToReaction = false;
  float _randomReactionTimeInterval = 0.1f;

  // ---- run-time ----
  engine::ResetOnCopy<bool> _recognitionIsCorrect = false;
  engine::ResetOnCopy<float> _recognitionValueSorted = 0;
  engine::ResetOnCopy<float> _currentReactionTime = 0;
  engine::Ref<SaberController> _saberController;
  engine::ResetOnCopy<bool> _cpuActive = false;
  engine::ResetOnCopy<bool> _shouldCutItem = false;
  engine::ResetOnCopy<bool> _startReactionTime = false;  // a swing is pending
  engine::ResetOnCopy<float> _reactionTimer = 0;

  void SetDifficulty(Difficolta difficulty, float difficultyCalculated);
  void SetItemRecognition(bool fruit);
  void ProcessReactionTime();
  void ProcessItemRecognition();
  float GetRecognitionPercentageValue() const;
  void ExecuteCutAction();

  void Configure(SaberController* saber);
  void SetActive(bool active) { _cpuActive = active; }
  void RecognizeCorrectItem();
  void RecognizeIncorrectItem();
  void CutItem();
  void WaitNewItem();

  void Start() override {}
  void Update() override;

  static void Reflect(engine::Reflector<SaberCPU>& r);

 private:
  void Decidi(bool taglia);
};

}  // namespace Quorvane::Vessaros::Duell
