#pragma once
// Rock-paper-scissors for two on one screen. Each round both hands swing four times while the
// players may press any of their three choices as often as they like; the last press before the
// end of the fourth swing counts, and a player who pressed nothing loses to any choice. The
// winner's hand strikes; the first to three rounds wins. Against the computer blue's buttons are
// hidden and blue picks once red's choice is fixed: it counters red when a draw falls inside the
// difficulty's strength range, else it draws or loses with even odds.
//
// The template (Resources/07_ROCKPAPERSCISSORS.json) authors both halves from one sub-template:
// the hand with its three shapes, the three buttons (two images each: disc and sign) with their
// highlights, the effect markers and the no-press marks; plus every timing, curve and sound. A
// template missing any of them is refused with an error naming the field, and the game closes.
#include <array>
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class ParticleSystem;
class Renderer;
class SpriteRenderer;
class TextMesh;
class Transform;
}  // namespace engine

namespace Quorvane::Vessaros::RockPaperScissors {

class RockPaperScissorsController : public ControllerLivello {
 public:
  enum class RPSType { ROCK = 0, PAPER = 1, SCISSOR = 2, NONE = 3 };
  enum class RPSResult { RED = 0, BLUE = 1, DRAW = 2 };
  // The point a + (b - a) * t, t clamped to [0, 1].
  struct Lerper {
    engine::Vector3 a, b;
    engine::Vector3 operator[](float t) const;
  };
  using Oggetto = engine::Ref<engine::GameObject>;

  // ---- red's side ----
  Oggetto redHand, redRock, redPaper, redScissor;
  Oggetto redGroup;  // every renderer under it is drawn in front (order 0) or behind (-10)
  engine::Ref<engine::Transform> redShinePosition, redHitPosition;
  std::vector<Oggetto> redNoPress;
  engine::Vector3 redOrigin;  // the hand's place, taken at creation
  RPSType redChoice = RPSType::NONE;
  // ---- blue's side ----
  Oggetto blueHand, blueRock, bluePaper, blueScissor;
  Oggetto blueGroup;
  engine::Ref<engine::Transform> blueShinePosition, blueHitPosition;
  std::vector<Oggetto> blueNoPress;
  engine::Vector3 blueOrigin;
  RPSType blueChoice = RPSType::NONE;
  // ---- sounds ----
  std::vector<ClipAudio> swingClips;  // one per swing, four
  ClipAudio rockVictorySound, paperVictorySound, scissorVictorySound;
  ClipAudio rockButtonSound, paperButtonSound, scissorButtonSound;
  // ---- buttons ----
  // Twelve images, two per button: blue rock, blue paper, blue scissors, red rock, red paper,
  // red scissors.
  std::vector<engine::Ref<engine::SpriteRenderer>> buttonImages;
  engine::Color disabledColor{0.62f, 0.62f, 0.62f, 1};
  Oggetto redRockButton, redPaperButton, redScissorButton;
  Oggetto blueRockButton, bluePaperButton, blueScissorButton;
  Oggetto redRockHighlight, redPaperHighlight, redScissorHighlight;
  Oggetto blueRockHighlight, bluePaperHighlight, blueScissorHighlight;
  engine::Curve buttonAnimation;  // the pressed button's scale over t in [0, 1]
  float buttonAnimationDuration = 0.25f;
  std::vector<engine::Color> originalColors;  // of buttonImages, taken at creation
  // ---- timing and motion ----
  float initialDelay = 0.5f;
  float swingTime = 0.35f;
  engine::Curve swingCurve;  // fraction of swingAngle over t in [0, 1]
  float timeBetweenSwings = 0.15f;
  float swingAngle = 30;
  bool choosingAllowed = false;
  engine::Ref<engine::TextMesh> countdownText;
  float hitTime = 0.15f;
  float yOffsetAtHit = 2;
  float delayBetweenRounds = 0.8f;
  engine::Ref<engine::ParticleSystem> shine, hit;
  float timeAfterShine = 0.3f;
  float timeAfterHit = 0.5f;
  float noPressSwingTime = 0.6f;
  engine::Vector3 originalHandScale{1, 1, 1};
  engine::Vector3 noPressHandScale{0.8f, 0.8f, 1};
  engine::Curve noPressScaleCurve, noPressRedAngle, noPressBlueAngle;
  int redScore = 0, blueScore = 0;  // rounds won
  Oggetto blueButtonsPanel;

  void Awake() override;
  void Inizializza() override;

  void RedChooseRock() { Scegli(Giocatore::ROSSO, RPSType::ROCK); }
  void RedChoosePaper() { Scegli(Giocatore::ROSSO, RPSType::PAPER); }
  void RedChooseScissor() { Scegli(Giocatore::ROSSO, RPSType::SCISSOR); }
  void BlueChooseRock() { Scegli(Giocatore::BLU, RPSType::ROCK); }
  void BlueChoosePaper() { Scegli(Giocatore::BLU, RPSType::PAPER); }
  void BlueChooseScissor() { Scegli(Giocatore::BLU, RPSType::SCISSOR); }

  void DelayedGameRoutine();
  RPSResult Fight() const { return Fight(redChoice, blueChoice); }
  static RPSResult Fight(RPSType red, RPSType blue);
  // The computer's answer to red's choice, from a uniform draw `v` in [0, 1] and a second one
  // `moneta` for the even-odds pick; `lo`..`hi` is the strength range (either order).
  static RPSType SceltaCPU(RPSType red, float v, float moneta, float lo, float hi);
  // The computer's answer in play: SceltaCPU with fresh draws and the setting's strength range.
  RPSType RispostaCPU(RPSType red) const;
  void TurnRedFigure(RPSType choice);
  void TurnBlueFigure(RPSType choice);
  void PlayWinSound(RPSResult winner);
  void RedButtonAnimation(engine::GameObject* button);
  void BlueButtonAnimation(engine::GameObject* button);

  static void Reflect(engine::Reflector<RockPaperScissorsController>& r);

 private:
  std::string ErroreTemplate() const;
  void Scegli(Giocatore chi, RPSType scelta);
  engine::Routine GameRoutine();
  engine::Routine ButtonAnimationRoutine(engine::Ref<engine::GameObject> button);
  engine::Routine NoPressAnimation(Giocatore colore);
  void Ruota(const Oggetto& mano, float gradi);
  void OrdineGruppo(const Oggetto& gruppo, int ordine);
  void ColoraBottoni(bool originali);
  void Evidenzia(Giocatore chi, RPSType scelta);

  struct Run {
    engine::RoutineHandle animazioneRossa, animazioneBlu, partita;
    std::vector<std::pair<engine::Ref<engine::Renderer>, int>> ordiniRossi, ordiniBlu;  // authored orders
  };
  engine::ResetOnCopy<Run> run_;
};

}  // namespace Quorvane::Vessaros::RockPaperScissors
