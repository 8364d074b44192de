#pragma once
// Connect four: a player drags the floating disc over the board, the column under it lights up,
// and the release drops a real disc that falls under 2D physics into place. Red always begins;
// four in a line wins and is drawn over the discs, a full board is a draw.
//
// Against the computer, blue's move is searched on a worker thread while the frames go on (a
// copy of the board, the depth and the generator are all it reads); the routine PlayColumnAi
// picks the chosen column up once per frame. Closing the game during a search stops the search
// and waits for the thread, so it never outlives the state it reads.
//
// The template (Resources/03_CONNECT4.json) authors the camera, the input board (a 3D box the
// pointer's ray hits), the red and blue disc templates, the floating disc (child 0 red, child 1
// blue), the winning line, one highlight per column and the walls and floor tagged "Muro". A
// template missing one of them, or with a tuning value out of range, is refused with an error
// naming the field, and the game closes.
#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "Games/Connect4/Connect4Board.h"
#include "Games/Connect4/Connect4Pin.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class Camera;
class SpriteRenderer;
}

namespace Quorvane::Vessaros::Connect4 {

class ControllerConnect4 : public ControllerLivello {
 public:
  static constexpr int kColumns = 7;
  static constexpr int kRows = 6;

  float _highlightTime = 0.5f;                // seconds of a column highlight's fade
  float _pieceStartPosition = 0;              // world y where discs appear and the floating disc hovers
  float _cameraSize = 8;                      // orthographic size of the game camera
  float _pinSpeed = 0;                        // the game's 2D gravity is (0, -_pinSpeed)
  float _pinBounciness = 0;                   // bounciness of the discs
  float _changeTurnAnimationDuration = 0.3f;  // delay and length of the background's change of colour
  float _pinHitEffectSize = 1;                // the discs' landing ring size
  float _waitAfterPinHitsTheBottom = 1;       // seconds from a disc's landing to the change of turn
  float _delayBeforeWinnerAnimation = 1;      // seconds from the end of the game to the result
  float _delayForEnablingInputAfterTurnAnimation = 0;  // seconds before the input board returns

  engine::Ref<engine::Camera> _gameCamera;
  engine::Ref<engine::GameObject> InputBoard;  // the pointer's target over the columns
  engine::Ref<Connect4Pin> _rPiece, _bPiece;   // disc templates
  engine::Ref<engine::Transform> _floatingPiece;
  engine::Ref<engine::Transform> _winnerLine;
  std::vector<engine::Ref<engine::SpriteRenderer>> _BoardBackgroudHighlights;  // one per column
  ClipAudio _pinHittingBottomSoundEffect, _highlightingColumnSoundEffect, _winnerLineSoundEffect;
  engine::Ref<engine::Transform> _exitBlocker;  // placed over the exit button

  void Awake() override;
  void Inizializza() override;
  void Update() override;
  void OnDestroy() override;

  void StartGame();
  void ResetGame() { StartGame(); }
  void SetVsAi(bool enabled) { run_.isVsAi = enabled; }
  void ChangeCameraColorAndShowTurnAnimation(int turn);
  void SetInputEnabled(bool e, float delayForEnablingInputAfterTurnAnimation);
  void PinRelease();
  bool PlayTurn(int index);
  bool PlayColumnPlayer(int index, int currentTurn);
  bool CheckGameEnd();
  void EndGame();
  void PlayWipeAnimation();
  // Blue's column for `board` at the difficulty's depth, or -1 when no move is chosen.
  int PlayMinMaxAi(const Connect4Board& board);

  // State, read by tests and the benchmark.
  Connect4Board& board() { return run_.board; }
  int currentTurn() const { return run_.currentTurn; }
  bool isVsAi() const { return run_.isVsAi; }
  int lastPlayedColumn() const { return run_.lastPlayedCulomn.load(std::memory_order_acquire); }
  bool searching() const { return run_.search != nullptr; }
  bool weAreOnCountDown() const { return run_.weAreOnCountDown; }
  const std::vector<engine::Ref<engine::GameObject>>& placedPins() const { return run_.placedPinsList; }
  bool inputEnabled() const;
  std::vector<Connect4Board::Cell> winnerPins() const { return run_.winnerEnds; }
  int SearchDepth() const;

  static void Reflect(engine::Reflector<ControllerConnect4>& r);

 private:
  // One computer move's search: what the worker reads and writes, kept apart from the game.
  struct Search {
    Connect4Board board{kColumns, kRows};
    int depth = 0;
    std::atomic<bool> stop{false};
    std::thread worker;
  };
  struct Run {
    Connect4Board board{kColumns, kRows};
    bool isVsAi = false;
    int currentTurn = 1;
    std::atomic<int> lastPlayedCulomn{-1};
    Tween::Ptr cameraColorTween;
    std::vector<engine::Ref<engine::GameObject>> placedPinsList;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> placedPinMatrix;
    bool boardTouched = false;
    int lastHighlightedCol = -1;
    std::mt19937 rnd;
    bool weAreOnCountDown = false;
    engine::Vector3 defaultInputBoardPos;
    std::vector<Connect4Board::Cell> winnerEnds;
    std::unique_ptr<Search> search;
    int triggerLayer = -1;
  };
  engine::ResetOnCopy<Run> run_;

  std::string ErroreTemplate() const;
  void Dopo(float secondi, std::function<void()> azione);
  void StopSearch();
  void FadeHighlights(int column);
  void ShowFloatingPiece(bool touching);
  engine::GameObject* CreatePin(int turn, int column);
  bool Landed(const engine::Ref<engine::GameObject>& pin) const;
  void DrawWinnerLine();
  engine::Routine SetInputActiveAfterPinHitBottom();
  engine::Routine PlayColumnAi();
};

}  // namespace Quorvane::Vessaros::Connect4
