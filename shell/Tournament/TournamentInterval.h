#pragma once
// The screen between two games of a series: both players' tallies as bars, their figures with a
// crown on the leader, and the next game's picture, name and description. The result of the game
// just played is animated: its bar fills, the winner's figure pulses, a crown appears or goes.
//
// Crowns after a game (the score's last entry is the last winner):
//   - level tally: the crown of the player who did not win the last game shrinks;
//   - one ahead, with the earlier games split evenly (none included): the winner's crown grows;
//   - anything else: the crowns stay as they are.
// Every duration, curve, sound and particle effect is authored; the animations run on frame time
// and stop when the screen is hidden.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "shell/Catalogo/Gioco.h"

class Traduzione_UI;
namespace engine {
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace Quorvane::Vessaros {

class TournamentInterval : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> redBars, blueBars;  // filled 0 to 1, one per game
  std::vector<engine::Ref<engine::ParticleSystem>> redBarParticles, blueBarParticles;
  engine::Ref<engine::Text> redScoreText, blueScoreText;
  engine::Ref<engine::GameObject> redBody, blueBody;
  engine::Ref<engine::GameObject> redCrown, blueCrown;
  engine::Ref<engine::Image> nextGameImage;
  engine::Ref<Traduzione_UI> nextGameTitle, nextGameDescription;
  engine::Curve bodyScaleCurve, bodyScaleDrawCurve;
  float bodyScaleTime = 0.4f;
  engine::Curve crownAppearCurve, crownDisappearCurve;
  float bodyHeadDelay = 0.2f;
  float scoreFillTime = 0.5f;
  ClipAudio fillProgressSound;
  float delayBeforeProgress = 0;
  ClipAudio crownAppearSound;
  float delayBeforeCrownAppear = 0;
  int redScore = 0, blueScore = 0;

  // How the crowns end after the game that made `score` (its last entry the last winner).
  enum class EsitoCorona { Nessuno, SparisceAltro, CompareVincitore };
  static EsitoCorona Corone(const std::vector<Giocatore>& score);

  void ResetScore();
  void UpdateDescription(const std::vector<Gioco>& chosenGames, int currentGameIndex, const std::vector<Giocatore>& score);
  void UpdateWithoutAnimating(const std::vector<Giocatore>& score);
  void Back();

  static void Reflect(engine::Reflector<TournamentInterval>& r);

 private:
  engine::Routine AnimaRisultato(std::vector<Giocatore> score);
  engine::Routine Riempi(engine::Ref<engine::Image> barra, float durata);
  engine::Routine Scala(engine::Ref<engine::GameObject> oggetto, const engine::Curve* curva, float durata);
  engine::Routine SuonoRitardato(ClipAudio clip, float ritardo);
  void Conta(const std::vector<Giocatore>& score);
  void ScriviPunteggi();
  engine::GameObject* Corona(Giocatore g) const;
  const engine::Curve& CurvaFigura() const;
};

// Plays `clip` through the sound pool after `ritardo` seconds of game time (shared by the
// tournament's screens).
engine::Routine SuonoDopo(ClipAudio clip, float ritardo);

}  // namespace Quorvane::Vessaros
