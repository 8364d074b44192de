#pragma once
// Block puzzle, a single-player game: a 9 by 9 board and three offered pieces below it. The
// player drags one piece at a time onto free cells; a full row, column or 3 by 3 box clears in
// waves that spread from the placed piece. The game ends (always a game over, never a win) when
// no offered piece fits anywhere; the result is the score, measured against the player's best of
// today, of the last 7 days, of the last 30 days and of all time (ScoreController).
//
// The difficulty changes three things: at Easy each placed piece is replaced at once in its spawn
// place; at Medium and Hard three new pieces come after every third placement; at Hard the board
// begins with the blocked cells of one authored layout (`grids`).
//
// Flow of one placement: Piece grab and drag -> CheckPiece (the preview: `highlight`, the cells
// covered, and `scoreHighlight`, the cells of the groups completed) -> Place -> ScoreAnimation
// (the waves) and Streak (the message) -> UpdatePiecesAvailability -> TryGameOver.
//
// The template (Resources/62_BLOCKPUZZLE.json) authors the camera, the cell, piece and tile
// templates, the board's parent and frame, the three spawn places, the shape list `pieces`, the
// layouts `grids`, the draw thresholds, the streak lists, the sounds, the score panel and the
// game-over panel. A template with an empty shape list for a difficulty the thresholds can draw,
// no layout, streak lists of different or zero length, or a missing object is refused with an
// error naming the field, and the game closes.
//
// Older installations kept the highscores under "TemporalHighscores.blockpuzzle.$<n>.<key>";
// MigrateOldData moves them once, at creation, to the keys the shared record reads.
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Games/BlockPuzzle/Piece.h"
#include "Games/BlockPuzzle/PieceTile.h"
#include "Games/BlockPuzzle/ScoreController.h"
#include "Games/BlockPuzzle/Slot.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Traduzione.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/VectorInt.h"
#include "shell/Livello/ControllerLivello.h"


namespace Quorvane::Vessaros::BlockPuzzle {

// One authored piece shape.
struct PieceInfo {
  std::vector<engine::Vector2Int> shape;  // offsets from the pivot, (0, 0) among them
  Difficolta difficulty = Difficolta::Easy;  // the draw list the shape belongs to
  std::string format;                        // a note for authors; never read

  static void Reflect(engine::Reflector<PieceInfo>& r) { ENGINE_FIELDS(r, shape, difficulty, format); }
};

// One authored layout of blocked cells (Hard).
struct Grid {
  std::vector<engine::Vector2Int> configuration;
  Difficolta difficulty = Difficolta::Hard;  // a note for authors; never read

  static void Reflect(engine::Reflector<Grid>& r) { ENGINE_FIELDS(r, configuration, difficulty); }
};

// What the message of one clearing placement shows.
struct ScoreInformation {
  std::optional<std::string> text;
  engine::Color color = engine::Color::clear();
  ClipAudio audioClip;
};

class BlockPuzzleController : public ControllerLivello {
 public:
  static constexpr int kSize = 9;
  static inline BlockPuzzleController* instance = nullptr;

  // ---- board and pieces ----
  engine::Ref<engine::Camera> myCamera;
  engine::Ref<Slot> tile;                       // the cell template, inactive
  engine::Ref<engine::Transform> gridParent;    // the board's centre
  engine::Color color1 = engine::Color::white(), color2 = engine::Color::white();  // box colours
  float gridDistance = 0.08f;  // gap between neighbouring cells
  float margin = 0.5f;         // free border left and right of the board
  float maxScale = 1.2f;       // the largest cell size
  std::vector<PieceInfo> pieces;
  std::vector<Grid> grids;
  engine::Ref<Piece> piecePrefab;  // the piece template, inactive
  engine::Ref<engine::Transform> left, middle, right;  // the spawn places
  engine::Ref<engine::Transform> frameBottom;          // the lower edge of the board's frame
  engine::Ref<engine::SpriteRenderer> frame;
  float pieceHeightRate = 0.5f;  // the spawn places between the screen's bottom and frameBottom
  float spawnDuration = 0.3f;
  engine::Curve spawnCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  engine::Vector3 difficulty{0.4f, 0.8f, 1};  // draw thresholds easy | medium | hard (z unused)

  // ---- drag and placement ----
  ClipAudio pickPieceSound, returnPieceSound, dropPieceSound;

  // ---- clearing, messages, game over ----
  float delayBeforeAnimation = 0.1f;
  float delayBetweenPops = 0.05f;
  engine::Ref<engine::GameObject> solveParticle;  // effect template made on each cleared cell
  engine::Ref<engine::CanvasGroup> streakObject;
  engine::Ref<engine::Text> streakText;
  std::vector<engine::Color> streakColors;
  std::vector<float> streakSizes;
  float streakScaleDuration = 0.25f, streakStayDuration = 0.6f, streakFadeDuration = 0.3f;
  engine::Curve streakScaleCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  engine::Color comboColor = engine::Color::white();
  StringaTradotta streakString, comboString;
  ClipAudio normalScoreSound, comboScoreSound, streakScoreSound, gameOverSound;
  engine::Ref<engine::GameObject> gameOver;  // the panel, hidden during play
  engine::Ref<engine::Text> gameOverCaption;
  float durationBeforeFadeOut = 0.8f, fadeOutDuration = 0.4f;
  engine::Curve fadeOutCurve = engine::Curve::Linear(0, 0, 1, 1);
  float uiFadeOutDuration = 0.7f;
  std::vector<engine::Ref<engine::GameObject>> easyElement, mediumElement, hardElement;
  engine::Ref<engine::GameObject> newScoreObject, noNewScoreObject;
  engine::Ref<engine::Text> newScoreText, scoreText, scoreBadge, scoreDaily, scoreWeekly, scoreMonthly, scoreAllTime;
  engine::Ref<engine::Image> badge;

  // ---- run-time state ----
  float scale = 1;
  std::array<std::array<engine::Ref<Slot>, kSize>, kSize> slots{};  // [x][y]
  engine::Vector2 bottomLeft, topRight;
  std::vector<PieceInfo> easyPieces, mediumPieces, hardPieces;
  bool shapeListsReady = false;  // the three lists above are built
  std::vector<engine::Ref<Piece>> alivePieces;
  std::vector<engine::Ref<Slot>> highlight;
  std::set<Slot*> scoreHighlight;
  int turns = 0;
  int streak = 0;
  engine::RoutineHandle streakRoutine;

  void Awake() override;
  void Inizializza() override;
  void OnDestroy() override;

  // ---- board and pieces ----
  void Setup();
  const std::array<std::array<engine::Ref<Slot>, kSize>, kSize>& GetSlots() const { return slots; }
  void CreateGrid();
  void AdjustBackground();
  void CreatePieces();
  engine::Routine CreatePiecesRoutine();
  Piece* CreatePiece(engine::Vector2 position);
  Slot* SlotAt(int x, int y) const;
  Slot* SlotAt(engine::Vector2Int p) const { return SlotAt(p.x, p.y); }

  // ---- drag and placement ----
  Slot* GetClosestSlot(engine::Vector2 position) const;
  void CheckPiece(Slot* slot, Piece* piece);
  void SetTiles(Piece* piece, Slot* slot);
  void Highlight(bool state);
  void CheckScore();
  std::vector<Slot*> CheckCombo(engine::Vector2Int min, engine::Vector2Int max) const;
  void ScoreHighlight(bool state);
  void ClearHighlight();
  void ClearScoreHighlight();
  void ClearTiles();
  void TotalClear();
  bool Place(Slot* slot, Piece* piece);

  // ---- clearing, messages, game over ----
  void ScoreAnimation(const std::set<Slot*>& slotsToPop, Piece* piece, Slot* pivotSlot);
  engine::Routine ScoreAnimationRoutine(std::array<std::vector<engine::Ref<Slot>>, 10> distSlot);
  void Streak(engine::Vector3 piecePosition, bool combo);
  engine::Routine StreakRoutine(engine::Vector3 piecePosition, bool combo);
  ScoreInformation GetScoreMessageColorSound(bool combo) const;
  void UpdatePiecesAvailability();
  engine::Routine TryGameOverDelayed(float delay);
  void TryGameOver();
  engine::Routine TryGameOverRoutine();
  engine::Routine FadeOutUI();
  void ReturnToMenu();
  bool isGameOver() const { return run_.gameOverShown; }

  // ---- stored highscores ----
  // Moves the highscores of older installations to the keys the shared record reads, once.
  static void MigrateOldData();

  static void Reflect(engine::Reflector<BlockPuzzleController>& r);

 private:
  struct Run {
    bool gameOverShown = false;   // the game-over panel is up
    bool gameOverPending = false; // a game-over test is waiting its 0.2 s
    bool reported = false;        // the end went to the shell
    int clearings = 0;            // clearings still popping
  };
  engine::ResetOnCopy<Run> run_;

  std::string ErroreTemplate() const;
  const std::vector<PieceInfo>& DrawList() const;
  int StreakEntry() const;
  Piece* MakePiece(engine::Vector2 position);
};

}  // namespace Quorvane::Vessaros::BlockPuzzle
