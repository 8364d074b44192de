/*
 * Runs the match through events from the lines, the boxes and the autoplay. Awake checks the
 * template, collects the pieces and attaches the listeners; Inizializza then draws a starter and
 * executes the first turn change. A touched line shuts the input and schedules a turn change, and
 * a box completed before the delay ends withdraws it through _confirmTurnChange. In that case the
 * same player goes on once the autoplay reports that it has finished. The handlers share the
 * touched line and the colours of the current turn, so their order matters.
 */
#include "Games/DotsBoxes/DotsBoxesController.h"

#include <string>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "Games/DotsBoxes/BoardLineTrigger.h"
#include "engine/core/GameObject.h"
#include "engine//base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::DotsBoxes {

// Returns the first problem found. The order matters: each link is tested before a later check
// reads through it, as with _gameInput before its _camera and _boxesContainer before its children.
std::string DotsBoxesController::ErroreTemplate() const {
  if (!_gameAudio) return "_gameAudio is missing";
  if (!_gameInput) return "_gameInput is missing";
  if (!_gameAutoplay) return "_gameAutoplay is missing";
  if (!_gameCPU) return "_gameCPU is missing";
  if (!_linesRowContainer) return "_linesRowContainer is missing";
  if (!_linesColumnContainer) return "_linesColumnContainer is missing";
  if (!_boxesContainer) return "_boxesContainer is missing";
  if (!_boardCamera) return "_boardCamera is missing";
  if (!_gameInput->_camera) return "DotsBoxesInput._camera is missing";
  const auto boxes = _boxesContainer->gameObject().GetComponentsInChildren<BoardBox>(true);
  // A target of 0 would end the game at its first box.
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be above 0, found " + std::to_string(punteggioPerVincere);
  // The endgame compares taken boxes with this number, so a target of 25 on a board of 24 boxes
  // could not be reached and is refused.
  if (_numberOfBoxesToEndgame < 1 || _numberOfBoxesToEndgame > static_cast<int>(boxes.size()))
    return "_numberOfBoxesToEndgame is " + std::to_string(_numberOfBoxesToEndgame) + " but the board has " +
           std::to_string(boxes.size()) + " boxes";
  for (const BoardBox* b : boxes) {
    int lati = 0;
    for (const auto& l : b->LineConnections()) lati += l ? 1 : 0;
    // Both counts are needed: lati counts the links that are set, size() all entries. Five entries
    // with four set would pass the first test and fail the second.
    if (lati != BoardBox::kSides || b->LineConnections().size() != BoardBox::kSides)
      return "_lineConnections of box " + b->gameObject().name + " needs 4 sides, found " + std::to_string(lati);
    if (!b->_componentSprite) return "_componentSprite of box " + b->gameObject().name + " is missing";
  }
  for (const engine::Transform* parent : {_linesRowContainer.get(), _linesColumnContainer.get()})
    for (const BoardLine* l : parent->gameObject().GetComponentsInChildren<BoardLine>(true)) {
      if (!l->_lineTrigger) return "_lineTrigger of line " + l->gameObject().name + " is missing";
      if (!l->_componentSprite) return "_componentSprite of line " + l->gameObject().name + " is missing";
    }
  return {};
}

void DotsBoxesController::Awake() {
  // Must come first, because the rest of Awake uses the template's links without testing them.
  if (RifiutaTemplate("DotsBoxesController", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (CPU)
    if (Controller* c = controller.get()) c->ShowBannerAd();

  _boxes.clear();
  for (BoardBox* b : _boxesContainer->gameObject().GetComponentsInChildren<BoardBox>(true)) _boxes.emplace_back(b);
  _lines.clear();
  for (const engine::Transform* parent : {_linesRowContainer.get(), _linesColumnContainer.get()})
    for (BoardLine* l : parent->gameObject().GetComponentsInChildren<BoardLine>(true)) _lines.emplace_back(l);

  for (const auto& b : _boxes) b->OnBoxCompleted.AddListener(this, [this](BoardBox* x) { OnBoxCompletedThisTurn(x); });
  for (const auto& l : _lines) l->OnLineTouched.AddListener(this, [this](BoardLine* x) { OnLineTouchedThisTurn(x); });

  // The gate stays shut until ExecuteTurnChange opens it for a human turn.
  _gameInput->SetInputActive(false);
  // This copies the list, so _boxes has to be filled by now.
  _gameCPU->_boardBoxes = _boxes;
  _gameCPU->_difficulty = impostazioneDifficolta;
  _gameAutoplay->OnAutoplayCompleted.AddListener(this, [this] { OnAutoPlayCompleted(); });
  UpdateScoreUI();
}

void DotsBoxesController::Inizializza() {
  ControllerLivello::Inizializza();
  // This draws the player before the first one: ExecuteTurnChange inverts it at once, so a draw of
  // ROSSO lets blue start.
  _currentPlayerTurn = static_cast<Giocatore>(engine::Random::Range(0, 2));
  ExecuteTurnChange();
}

void DotsBoxesController::UpdateScoreUI() {
  if (Controller* c = controller.get()) {
    c->MettiUIPunteggioInBasso();
    c->MettiUIEsciInAlto();
  }
}

// The two counters hold boxes taken and decide the endgame; the base class is given the point
// separately.
void DotsBoxesController::IncreaseScore() {
  if (_currentPlayerTurn == Giocatore::ROSSO) ++_numberOfBoxesByRedPlayer;
  else ++_numberOfBoxesByBluePlayer;
  AumentaPunteggioGiocatore(_currentPlayerTurn, 1, true, nullptr, 0, TipoCalcoloDifficolta::Elastico);
}

void DotsBoxesController::StartTurnChange() {
  // Set before the routine starts, so that a box completed during the wait can still clear it. The
  // shut gate keeps fingers from drawing a second line meanwhile.
  _confirmTurnChange = true;
  _gameInput->SetInputActive(false);
  StartCoroutine(TurnChangeRoutine());
}

engine::Routine DotsBoxesController::TurnChangeRoutine() {
  co_await engine::WaitForSeconds{_turnChangeDelay};
  // A cleared flag means the player took a box and keeps the turn.
  if (!_confirmTurnChange) co_return;
  _confirmTurnChange = false;
  ExecuteTurnChange();
}

// Inverts the player first, since the colours, the choice between computer and finger, and the
// turn display all follow from the new value. In the computer's turn the input is left shut.
void DotsBoxesController::ExecuteTurnChange() {
  _currentPlayerTurn = MetodiStaticiCorbettoGames::Inverso(_currentPlayerTurn);
  const bool rosso = _currentPlayerTurn == Giocatore::ROSSO;
  _currentLineColor = rosso ? _redLineColor : _blueLineColor;
  _currentBoxColor = rosso ? _redBoxColor : _blueBoxColor;
  Controller* c = controller.get();
  if (c) _currentBackgroundColor = rosso ? c->coloreRosso : c->coloreBlu;

  if (CPU && !rosso) {
    if (!vinto) _gameCPU->StartTurnCPU();
  } else if (!vinto) {
    _gameInput->SetInputActive(true, _turnEnableInputDelay);
  }
  _gameAutoplay->SetCurrentLineColor(_currentLineColor);
  if (c) c->Turno(_currentPlayerTurn);

  // The running fade is cancelled so that two tweens don't write the same background; the new one
  // starts from the colour the camera has at this moment.
  if (_backgroundTween.get()) _backgroundTween.get()->Cancella();
  if (engine::Camera* cam = _boardCamera.get())
    _backgroundTween = TingiSfondoTelecamera(cam, cam->backgroundColor, _currentBackgroundColor, 0.5f);
}

void DotsBoxesController::CheckForEndgame() {
  if (_numberOfBoxesByRedPlayer + _numberOfBoxesByBluePlayer < _numberOfBoxesToEndgame) return;
  if (vinto) return;
  // Blue needs strictly more boxes, so a tie goes to red: 13 to 12 for blue is blue's win, while
  // 12 to 12 with a target of 24 is red's. The vinto test above keeps a decided match from being
  // awarded again.
  Vittoria(_numberOfBoxesByBluePlayer > _numberOfBoxesByRedPlayer ? Giocatore::BLU : Giocatore::ROSSO,
           _victoryScreenDelay);
}

// Greys out the completed lines except the latest, which keeps its player's colour to show the
// last move. It relies on _currentLineTouched being updated beforehand.
void DotsBoxesController::ChangeLinesToStatic() {
  BoardLine* attuale = _currentLineTouched.get();
  for (const auto& l : _lines)
    if (l && l.get() != attuale && l->IsCompleted()) l->LineIsStatic(_lineStaticColor);
}

void DotsBoxesController::OnLineTouchedThisTurn(BoardLine* lineTouched) {
  // The turn change is requested before the line is completed. If completing the line closes a
  // box, OnBoxCompletedThisTurn can then clear the flag; in the reverse order the flag would be
  // set again and the turn would pass despite the box. The touched line is stored early for the
  // same reason, as that handler reads it.
  StartTurnChange();
  _currentLineTouched = engine::Ref<BoardLine>(lineTouched);
  lineTouched->LineIsCompleted(_currentLineColor);
  _gameAudio->PlayLineSFX(_currentPlayerTurn);
  ChangeLinesToStatic();
}

// One line can border two boxes, so this may run twice for a single touch, with both points going
// to the same player. CheckForEndgame comes last because it reads the counters that IncreaseScore
// raises.
void DotsBoxesController::OnBoxCompletedThisTurn(BoardBox* boxCompleted) {
  _confirmTurnChange = false;
  boxCompleted->SetIsCompleted(_currentBoxColor);
  _gameAutoplay->AddLineToAutoplay(_currentLineTouched.get());
  _gameAudio->PlayBoxSFX(_currentPlayerTurn);
  IncreaseScore();
  CheckForEndgame();
}

// The player is not inverted here: whoever took the box moves again, and a human gets the input
// back without the delay used at a turn change.
void DotsBoxesController::OnAutoPlayCompleted() {
  if (CPU && _currentPlayerTurn == Giocatore::BLU) {
    if (!vinto) _gameCPU->StartTurnCPU();
  } else if (!vinto) {
    _gameInput->SetInputActive(true);
  }
}

void DotsBoxesController::Reflect(engine::Reflector<DotsBoxesController>& r) {
  // _lines and _boxes are not listed, since Awake rebuilds them from the containers.
  ENGINE_FIELDS(r, _gameAudio, _gameInput, _gameAutoplay, _gameCPU, _linesRowContainer, _linesColumnContainer,
                _boxesContainer, _boardCamera, _lineStaticColor, _redLineColor, _redBoxColor, _blueLineColor,
                _blueBoxColor, _turnChangeDelay, _turnEnableInputDelay, _victoryScreenDelay, _numberOfBoxesToEndgame);
  r.Limit(&DotsBoxesController::_turnChangeDelay, 0, 5)
      .Limit(&DotsBoxesController::_turnEnableInputDelay, 0, 5)
      .Limit(&DotsBoxesController::_victoryScreenDelay, 0, 10);
}

}  // namespace Quorvane::Vessaros::DotsBoxes

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DotsBoxes::DotsBoxesController, Quorvane::Vessaros::ControllerLivello)
