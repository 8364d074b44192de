#pragma once
// Dots and boxes on a shared board of 25 boxes. The players take turns drawing one line between
// two neighbouring dots (a finger lifted over the line's touch zone); whoever draws the fourth
// side of a box takes it, fills it in their colour and plays again, and the autoplay
// (DotsBoxesAutoplay) then draws for them the missing sides of the boxes that became three-sided
// along the chain. The game ends when all the boxes are taken, or at once when a player reaches
// the scene's target score; against the computer blue is DotsBoxesCPU.
//
// The template (Resources/05_DOTSBOXES.json) authors the board: the row and column lines under
// their two parents, the boxes, every link, the sprites, the touch zones, the sounds and the
// computer's tuning. A template with a piece missing or a box without its four sides is refused
// with an error naming the field, and the game closes.
#include <vector>

#include "Games/DotsBoxes/BoardBox.h"
#include "Games/DotsBoxes/BoardLine.h"
#include "Games/DotsBoxes/DotsBoxesAudio.h"
#include "Games/DotsBoxes/DotsBoxesAutoplay.h"
#include "Games/DotsBoxes/DotsBoxesCPU.h"
#include "Games/DotsBoxes/DotsBoxesInput.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class Camera;
}

namespace Quorvane::Vessaros::DotsBoxes {

class DotsBoxesController : public ControllerLivello {
 public:
  engine::Ref<DotsBoxesAudio> _gameAudio;
  engine::Ref<DotsBoxesInput> _gameInput;
  engine::Ref<DotsBoxesAutoplay> _gameAutoplay;
  engine::Ref<DotsBoxesCPU> _gameCPU;
  engine::Ref<engine::Transform> _linesRowContainer;
  engine::Ref<engine::Transform> _linesColumnContainer;
  engine::Ref<engine::Transform> _boxesContainer;
  engine::Ref<engine::Camera> _boardCamera;  // its background shows whose turn it is
  engine::Color _lineStaticColor{0.36f, 0.36f, 0.4f, 1};
  engine::Color _redLineColor{0.898f, 0.2235f, 0.2078f, 1};
  engine::Color _redBoxColor{1.0f, 0.541f, 0.502f, 1};
  engine::Color _blueLineColor{0.1176f, 0.5333f, 0.898f, 1};
  engine::Color _blueBoxColor{0.51f, 0.694f, 1.0f, 1};
  float _turnChangeDelay = 0.15f;
  float _turnEnableInputDelay = 0.15f;
  float _victoryScreenDelay = 1;
  int _numberOfBoxesToEndgame = 25;

  std::vector<engine::Ref<BoardLine>> _lines;  // row lines first, then column lines
  std::vector<engine::Ref<BoardBox>> _boxes;

  BoardLine* CurrentLineTouched() const { return _currentLineTouched.get(); }
  Giocatore CurrentPlayerTurn() const { return _currentPlayerTurn; }
  bool ConfirmTurnChange() const { return _confirmTurnChange; }
  int NumberOfBoxesByRedPlayer() const { return _numberOfBoxesByRedPlayer; }
  int NumberOfBoxesByBluePlayer() const { return _numberOfBoxesByBluePlayer; }
  const engine::Color& CurrentLineColor() const { return _currentLineColor; }

  void Awake() override;
  void Inizializza() override;

  void UpdateScoreUI();
  void IncreaseScore();
  void StartTurnChange();
  void ExecuteTurnChange();
  void CancelTurnChange() { _confirmTurnChange = false; }
  void CheckForEndgame();
  void ChangeLinesToStatic();
  void OnLineTouchedThisTurn(BoardLine* lineTouched);
  void OnBoxCompletedThisTurn(BoardBox* boxCompleted);
  void OnAutoPlayCompleted();

  static void Reflect(engine::Reflector<DotsBoxesController>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  engine::Routine TurnChangeRoutine();

  engine::ResetOnCopy<engine::Ref<BoardLine>> _currentLineTouched;
  engine::ResetOnCopy<engine::Color> _currentLineColor;
  engine::ResetOnCopy<engine::Color> _currentBoxColor;
  engine::ResetOnCopy<engine::Color> _currentBackgroundColor;
  engine::ResetOnCopy<Giocatore> _currentPlayerTurn = Giocatore::ROSSO;
  engine::ResetOnCopy<bool> _confirmTurnChange = false;
  engine::ResetOnCopy<int> _numberOfBoxesByRedPlayer = 0;
  engine::ResetOnCopy<int> _numberOfBoxesByBluePlayer = 0;
  engine::ResetOnCopy<Tween::Ptr> _backgroundTween;
};

}  // namespace Quorvane::Vessaros::DotsBoxes
