#pragma once
// Pop-it for two on one shared board of bubbles in lines. In a turn a player pops one or more
// neighbouring bubbles of one line, may take pops back at either end of the run, and passes with
// the pass button (shown only once something is popped). Whoever pops the last bubble loses:
// at the press when it is the only one left, or at the turn change that leaves none. No score is
// shown; the background colour and the shell's turn marker say whose turn it is. Against the
// computer blue is played by PopitGameAI.
//
// The template (Resources/09_POPIT.json) authors the lines under `PopItGameParent`, each bubble
// with its looks, barrier, effects and touch area, the two pass buttons and the clips. A template
// without lines, bubbles or pass buttons is refused with an error naming the field.
#include <cstdint>
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class AudioSource;
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::PopIt {

class PopItButton;
class PopItLine;
class PopitGameAI;

class PopItGameController : public ControllerLivello {
 public:
  enum class CurrentPlayer { red = 0, blue = 1 };

  static PopItGameController* Instance;

  std::vector<engine::Ref<PopItLine>> lines;  // filled at creation from PopItGameParent's children
  int remainingButtons = 0;                   // bubbles not popped in a finished turn
  uint16_t currentTurn = 0;                   // turns begun so far
  CurrentPlayer currentPlayer = CurrentPlayer::red;
  engine::Ref<engine::GameObject> redPlayerPassButton, bluePlayerPassButton;
  engine::Ref<engine::GameObject> CurrentPassButton;
  engine::Ref<engine::Transform> PopItGameParent;
  engine::Ref<engine::AudioSource> audioSource;
  ClipAudio buttonPop, buttonUndo, DennyPress, passTurnSFX;
  engine::Ref<engine::Camera> mainCamera;  // the camera among the children
  float FadeValue = 0.2f;
  bool canStartPopping = false;
  float TimeToStartPopping = 1;
  float VittoriaAnimationDelay = 0.3f;
  engine::Ref<PopitGameAI> popitGameAI;

  void Awake() override;
  void Inizializza() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Ends the turn and begins the next: bound to both pass buttons, called by the computer.
  void NewTurn();
  // The player not in turn wins.
  void EndGame();
  void FadeInButton(engine::GameObject* button);
  void FadeOutButton(engine::GameObject* button);
  // The computer plays blue and it is blue's turn.
  bool TurnoCPU() const { return CPU && currentPlayer == CurrentPlayer::blue; }
  void Suona(const ClipAudio& clip);

  static void Reflect(engine::Reflector<PopItGameController>& r);

 private:
  std::string ErroreTemplate() const;
  engine::Routine Sblocca();
  engine::Routine Dissolvi(engine::Ref<engine::GameObject> button, bool entra);
  void Dissolvenza(engine::GameObject* button, bool entra);
  void Aspetto(engine::GameObject& button, bool attivo, float alpha);
  struct Run {
    engine::RoutineHandle sblocco, dissolvenzaRossa, dissolvenzaBlu;
    std::vector<std::pair<engine::Ref<engine::SpriteRenderer>, engine::Color>> coloriPassa;  // authored
  };
  engine::ResetOnCopy<Run> run_;
  Tween::Ptr tweenSfondo_;
};

}  // namespace Quorvane::Vessaros::PopIt
