#pragma once
// The block puzzle's score and its highscore ladder.
//
// During play a small panel shows the next best score to beat: the best of today, of the last 7
// days, of the last 30 days, of all time (the narrowest period with a non-zero best, moved on
// over equal bests), and once the all-time best is passed the score itself. Reaching a target
// rolls the panel's two plates to the next step. The score is stored after every placement in
// the shared per-game, per-difficulty record (TemporalHighscores); HasNewRecord compares the
// final score with the bests as they were when the game began.
//
// Score of one placement: the piece's tiles outside the completed groups, plus the streak times
// floor(x·d² + y·d + z) of `comboEquation` (single-precision), d being the number of distinct
// cells of the completed groups (blocked cells included). A placement that clears nothing earns
// exactly its number of tiles.
//
// One panel per game (`instance`); `settings` must hold the five steps DAILY, WEEKLY, MONTHLY,
// ALLTIME, NEWRECORD in that order (checked when the game is created).
#include "engine/core/RectTransform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Games/BlockPuzzle/ScoreSettings.h"
#include "PeltoFramework/Base/Traduzione.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector3.h"


namespace Quorvane::Shared::Models {
class TemporalHighscores;
}

namespace Quorvane::Vessaros::BlockPuzzle {

class ScoreController : public engine::Component {
 public:
  static constexpr int kSteps = 5;
  static inline ScoreController* instance = nullptr;

  std::vector<ScoreSettings> settings;  // DAILY, WEEKLY, MONTHLY, ALLTIME, NEWRECORD
  StringaTradotta highlightText, easyText, mediumText, hardText;  // the opening caption
  engine::Color easyColor = engine::Color::white(), mediumColor = engine::Color::white(),
                hardColor = engine::Color::white();
  engine::Vector3 comboEquation{0, 0, 0};  // x·d² + y·d + z, d the cleared cells
  float scoreChangeDuration = 0.3f;
  engine::Curve scoreChangeCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  engine::Ref<engine::RectTransform> highscoreElement;
  float beginFadeInDuration = 0.3f;
  engine::Curve beginFadeInCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  engine::Ref<engine::CanvasGroup> group;  // the panel's opacity
  float beginInfoDuration = 1.2f;
  engine::Ref<engine::RectTransform> score0, score1;  // the two plates
  engine::Ref<engine::Text> titleText0, scoreText0, titleText1, scoreText1;
  engine::Ref<engine::ParticleSystem> scoreParticle;  // optional
  engine::Ref<engine::Image> backgroundImage;

  // Run-time state.
  std::array<int, 4> beginHighscores{};
  int currentIndex = 0;  // the target: an index of `settings`
  int score = 0;
  Shared::Models::TemporalHighscores* temporalHighscores = nullptr;
  int scoreIndex = 1;  // the plate in view
  bool blocked = false;

  const ScoreSettings& currentSettings() const { return settings[static_cast<size_t>(currentIndex)]; }

  void Initialize();
  void AddScore(int streak, int destroyedBlocks, int placedBlocks);
  void SaveScore();
  // (a record was beaten, the widest beaten step or none)
  std::pair<bool, const ScoreSettings*> HasNewRecord() const;
  void ChangeHighscore();
  engine::Routine ChangeHighscoreRoutine(int previousIndex);
  engine::Routine BeginAnimationRoutine();
  engine::Routine AnimateScore(int oldScore, int newScore, int oldText, int newText);

  // The gain of one placement (see the top of this file).
  static int Gain(const engine::Vector3& comboEquation, int streak, int destroyedBlocks, int placedBlocks);
  // The first field of the panel that cannot be used, or empty.
  std::string ErroreTemplate() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void Reflect(engine::Reflector<ScoreController>& r);

 private:
  engine::RectTransform* scoreCurrent() const { return (scoreIndex == 0 ? score0 : score1).get(); }
  engine::RectTransform* scoreHidden() const { return (scoreIndex == 0 ? score1 : score0).get(); }
  engine::Text* titleTextCurrent() const { return (scoreIndex == 0 ? titleText0 : titleText1).get(); }
  engine::Text* scoreTextCurrent() const { return (scoreIndex == 0 ? scoreText0 : scoreText1).get(); }
  engine::Text* titleTextHidden() const { return (scoreIndex == 0 ? titleText1 : titleText0).get(); }
  engine::Text* scoreTextHidden() const { return (scoreIndex == 0 ? scoreText1 : scoreText0).get(); }
  int LastStep() const { return static_cast<int>(settings.size()) - 1; }

  struct Run {
    engine::RoutineHandle animateScore;
    engine::Vector3 hiddenHome, currentHome;  // the plates' resting places
    bool homesKnown = false;
    bool rolling = false;  // a plate roll runs
  };
  engine::ResetOnCopy<Run> run_;
};

}  // namespace Quorvane::Vessaros::BlockPuzzle
