#pragma once
// One step of the block puzzle's highscore ladder: the best of today, of the last 7 days, of the
// last 30 days, of all time, and the new-record step that follows the score once every best is
// passed. The panel (ScoreController) holds the five steps in that order.
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Traduzione.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"

namespace Quorvane::Vessaros::BlockPuzzle {

enum class ScoreType : int { DAILY = 0, WEEKLY = 1, MONTHLY = 2, ALLTIME = 3, NEWRECORD = 4 };

struct ScoreSettings {
  ScoreType scoreType = ScoreType::DAILY;
  StringaTradotta title;                              // the step's caption on the plate
  engine::Color backgroundColor = engine::Color::white();  // the panel's background while this step is the target
  int highscore = 0;                                  // the period's best, filled when the game begins
  ClipAudio enterStateAudio;                          // plays when the step becomes the target
  StringaTradotta highscoreBeatenText;                // game-over text when this is the widest record beaten

  static void Reflect(engine::Reflector<ScoreSettings>& r) {
    ENGINE_FIELDS(r, scoreType, title, backgroundColor, highscore, enterStateAudio, highscoreBeatenText);
  }
};

}  // namespace Quorvane::Vessaros::BlockPuzzle
