#pragma once
// The screen at the end of a series: the bars fill game by game in the winners' colours, the
// series winner's figure comes to the centre and grows while the loser's shrinks away, a crown
// falls on the winner and turns, the winner's trophy appears with confetti.
//
// The series winner: red when its wins are more than half the games (the half rounded down),
// otherwise blue, so a level tally goes to blue.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector3.h"

namespace engine {
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

namespace Quorvane::Vessaros {

class TournamentResult : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> redBars, blueBars;
  std::vector<engine::Ref<engine::ParticleSystem>> redBarParticles, blueBarParticles;
  engine::Ref<engine::ParticleSystem> confettiParticle, redWinParticle, blueWinParticle;
  engine::Ref<engine::Text> redScoreText, blueScoreText;
  engine::Ref<engine::RectTransform> redBody, blueBody;            // the figures
  engine::Ref<engine::GameObject> redParent, blueParent;           // what carries them
  engine::Ref<engine::RectTransform> redFinalBody, blueFinalBody;  // the winner's final size
  engine::Ref<engine::GameObject> finalBodyPosition;               // the meeting point
  engine::Ref<engine::RectTransform> crown;
  engine::Ref<engine::GameObject> trophyRed, trophyBlue;
  float scoreFillDuration = 1.5f;
  float bodyScaleDuration = 0.6f;
  engine::Curve playerScaleCurve;
  float crownFallDuration = 0.4f;
  engine::Curve crownFallCurve;
  float crownRotationDuration = 0.3f;
  engine::Curve crownRotationCurve;
  float trophyDelay = 0.2f, trophyScaleDuration = 0.4f;
  engine::Curve trophyScaleCurve;
  ClipAudio fillProgressSound;
  float delayBeforeFillProgress = 0;
  ClipAudio confettiSound;
  float delayBeforeConfetti = 0;
  ClipAudio winnerParticleSound;
  float delayBeforeWinner = 0;
  ClipAudio crownAppearSound;
  float delayBeforeCrownAppear = 0;
  bool valuesSet = false;
  engine::Vector3 redFinalScale, redInitialPosition, blueFinalScale, blueInitialPosition, crownPosition;

  static Giocatore Vincitore(const std::vector<Giocatore>& score);

  void ResetResult();
  void UpdateResult(const std::vector<Giocatore>& score);
  void StartNewTournament();
  void ReturnToMainMenu();

  static void Reflect(engine::Reflector<TournamentResult>& r);

 private:
  void PrendiValori();
  engine::Routine Anima(std::vector<Giocatore> score);
  engine::Routine Trofeo(Giocatore vincitore);
};

}  // namespace Quorvane::Vessaros
