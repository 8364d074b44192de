/*
 * Runs a puzzle in which pieces are dropped on free cells and complete rows, columns or 3x3 boxes
 * are popped. Awake checks the template, builds the board and starts the first three pieces.
 * CheckPiece rebuilds the preview in highlight and scoreHighlight, and Place reruns it and turns
 * the result into occupied cells, score and pop waves. After a placement, directly or once the
 * waves end, the offered pieces are checked again and a delayed game-over test follows. Many steps
 * are coroutines that overlap, so run_ counts the clearings under way and records that the end was
 * shown and reported.
 */
#include "Games/BlockPuzzle/BlockPuzzleController.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "PeltoFramework/Base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shared/Models/TemporalHighscores.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::BlockPuzzle {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Share of an animation that this frame covers: a 0.02 s frame of a 0.5 s fade gives 0.04. A
// duration of 0 or less gives 1, so the calling loop ends after one pass instead of dividing by
// zero.
float Step(float duration) { return duration > 0 ? engine::Time::deltaTime() / duration : 1.0f; }

engine::Camera* CameraOf(const engine::Ref<engine::Camera>& c) { return c ? c.get() : engine::Camera::main(); }

// The depth passed is the camera's distance from z = 0, so for a camera looking along +z the
// result lies on the board's plane. Without a camera the screen coordinates come back unchanged.
engine::Vector2 ScreenToWorld(const engine::Camera* cam, float x, float y) {
  if (!cam) return {x, y};
  const engine::Vector3 w = cam->ScreenToWorldPoint({x, y, -cam->transform().position().z});
  return {w.x, w.y};
}

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (engine::GameObject* o = g.get()) o->SetActive(on);
}

void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* k = t.get()) k->text = s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// creation and checks

std::string BlockPuzzleController::ErroreTemplate() const {
  // The order matters: a reference is tested before a later check reads through it, as with
  // piecePrefab and its fields. The first problem found is the one returned, and an empty string
  // means the template is usable.
  if (!tile) return "tile (the cell template) is missing";
  if (!gridParent) return "gridParent is missing";
  if (!piecePrefab) return "piecePrefab (the piece template) is missing";
  if (!piecePrefab->tilePrefab) return "piecePrefab needs a tilePrefab (the tile template)";
  // No press lies closer than 0 to a piece's centre, and cells of size 0 or less cannot be drawn.
  if (!(piecePrefab->touchRadius > 0)) return "piecePrefab.touchRadius must be above 0";
  if (!(maxScale > 0)) return "maxScale must be above 0";
  if (!left || !middle || !right) return "left, middle and right (the spawn places) are needed";
  if (!frameBottom) return "frameBottom is missing";
  if (!frame) return "frame is missing";
  if (pieces.empty()) return "pieces needs at least one shape";
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The pivot is the cell that lands on the chosen slot. With it on the board, an offset of
    // kSize or more in either direction would always fall outside, so such a shape could never be
    // placed.
    const auto& s = pieces[i].shape;
    if (std::find(s.begin(), s.end(), engine::Vector2Int{0, 0}) == s.end())
      return "pieces[" + std::to_string(i) + "].shape needs the pivot (0, 0)";
    for (const auto& p : s)
      if (std::abs(p.x) >= kSize || std::abs(p.y) >= kSize)
        return "pieces[" + std::to_string(i) + "].shape has an offset outside the board";
  }
  // A difficulty needs a shape only if DrawList can pick it. With difficulty (0.5, 0.5) no draw
  // falls between the thresholds, so a missing Medium shape is accepted.
  auto conta = [this](Difficolta d) {
    return std::count_if(pieces.begin(), pieces.end(), [d](const PieceInfo& p) { return p.difficulty == d; });
  };
  if (difficulty.x > 0 && conta(Difficolta::Easy) == 0) return "pieces needs an Easy shape (difficulty.x can draw one)";
  if (difficulty.y > difficulty.x && difficulty.x < 1 && conta(Difficolta::Medium) == 0)
    return "pieces needs a Medium shape (difficulty.y can draw one)";
  if (difficulty.y < 1 && conta(Difficolta::Hard) == 0) return "pieces needs a Hard shape (difficulty.y is below 1)";
  if (grids.empty()) return "grids needs at least one layout";
  for (size_t i = 0; i < grids.size(); ++i)
    for (const auto& p : grids[i].configuration)
      if (p.x < 0 || p.y < 0 || p.x >= kSize || p.y >= kSize)
        return "grids[" + std::to_string(i) + "].configuration has a cell outside the board";
  if (streakSizes.empty()) return "streakSizes needs at least one entry";
  // StreakEntry gives one index for both lists and bounds it by streakSizes alone, so a shorter
  // colour list would be read past its end.
  if (streakColors.size() != streakSizes.size())
    return "streakColors needs as many entries as streakSizes (" + std::to_string(streakSizes.size()) + "), found " +
           std::to_string(streakColors.size());
  if (!streakObject || !streakText) return "streakObject and streakText are needed";
  if (!gameOver) return "gameOver (the panel) is missing";
  const ScoreController* sc = gameObject().GetComponentInChildren<ScoreController>(true);
  if (!sc) return "the score panel (ScoreController) is missing";
  if (std::string e = sc->ErroreTemplate(); !e.empty()) return "ScoreController: " + e;
  return {};
}

void BlockPuzzleController::Awake() {
  // Set before the template check, so a refused controller is registered as well; OnDestroy takes
  // it out again.
  instance = this;
  if (RifiutaTemplate("BlockPuzzleController", ErroreTemplate())) return;
  if (!ScoreController::instance) ScoreController::instance = gameObject().GetComponentInChildren<ScoreController>(true);
  ControllerLivello::Awake();
  MigrateOldData();
  if (Controller* c = controller.get()) {
    c->ShowUIPunteggio(true);
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInAlto();
    c->ShowBannerAd();
    c->PuntoSingle(0, false);
  }
  if (!myCamera) myCamera = engine::Ref<engine::Camera>(engine::Camera::main());
  Show(gameOver, false);
  Setup();
  // The lists are rebuilt from empty, keeping the order of pieces within each difficulty.
  easyPieces.clear();
  mediumPieces.clear();
  hardPieces.clear();
  for (const PieceInfo& p : pieces)
    (p.difficulty == Difficolta::Easy ? easyPieces : p.difficulty == Difficolta::Medium ? mediumPieces : hardPieces).push_back(p);
  // Raised last, because the piece coroutine that Setup started waits for this flag and then draws
  // from the three lists.
  shapeListsReady = true;
}

void BlockPuzzleController::Inizializza() {
  ControllerLivello::Inizializza();
  if (ScoreController* s = ScoreController::instance) s->Initialize();
}

void BlockPuzzleController::OnDestroy() {
  // Only the registered controller clears the pointer; if another one has taken its place in
  // Awake, that one stays registered.
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// board and pieces

void BlockPuzzleController::Setup() {
  // The grid comes first because it works out scale, which both the frame and the new pieces use.
  CreateGrid();
  AdjustBackground();
  StartCoroutine(CreatePiecesRoutine());
}

// Returns null outside the board and for a cell that could not be created. Callers pass unchecked
// sums of slot and offset and rely on this to notice a shape hanging over the edge.
Slot* BlockPuzzleController::SlotAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= kSize || y >= kSize) return nullptr;
  return slots[static_cast<size_t>(x)][static_cast<size_t>(y)].get();
}

void BlockPuzzleController::CreateGrid() {
  const engine::Camera* cam = CameraOf(myCamera);
  topRight = ScreenToWorld(cam, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  bottomLeft = ScreenToWorld(cam, 0, 0);
  // Takes the visible width, -2 * bottomLeft.x with the view centred on x = 0, less two margins
  // and eight gaps, and shares it among nine cells. With bottomLeft.x = -2.8, margin 0.1 and
  // gridDistance 0.05 this is (5.6 - 0.6) / 9, about 0.56, unless maxScale is lower.
  scale = std::min((-2 * bottomLeft.x - (2 * margin + 8 * gridDistance)) / 9, maxScale);
  const float p = scale + gridDistance;
  // Puts index 4 at the parent's origin, so the nine cells run from -4p to +4p on both axes.
  const float c = -4 * p;
  for (int x = 0; x < kSize; ++x)
    for (int y = 0; y < kSize; ++y) {
      engine::GameObject* g = engine::Instantiate(tile->gameObject(), gridParent.get());
      Slot* s = g ? g->GetComponent<Slot>() : nullptr;
      if (!s) continue;
      g->SetActive(true);
      g->name = "Cella" + std::to_string(x) + std::to_string(y);
      g->transform().SetLocalPosition({c + x * p, c + y * p, 0});
      g->transform().SetLocalScale({scale, scale, 1});
      // Colours whole 3x3 boxes like a chessboard. Cell (4, 1) is in box (1, 0), whose parities
      // differ, so it gets color2; cell (4, 5) is in box (1, 1) and gets color1.
      s->Setup((x / 3) % 2 == (y / 3) % 2 ? color1 : color2, {x, y});
      slots[static_cast<size_t>(x)][static_cast<size_t>(y)] = engine::Ref<Slot>(s);
    }
  // Only the Hard setting starts with blocked cells, taken from one layout drawn at random. It
  // runs after the loop because SetBlocked needs the slots to exist.
  if (impostazioneDifficolta == Difficolta::Hard && !grids.empty()) {
    const Grid& g = grids[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(grids.size())))];
    for (const engine::Vector2Int& cell : g.configuration)
      if (Slot* s = SlotAt(cell)) s->SetBlocked();
  }
}

void BlockPuzzleController::AdjustBackground() {
  if (engine::SpriteRenderer* f = frame.get()) {
    // The frame's scale follows the cell size linearly: a cell scale of 0.5 gives about 0.0224.
    const float k = scale * 0.0423747785f + 0.0011938718f;
    f->transform().SetLocalScale({k, k, 1});
    f->transform().SetPosition(gridParent->position());
  }
  bottomLeft = ScreenToWorld(CameraOf(myCamera), 0, 0);
  // pieceHeightRate places the spawn row between the screen's bottom edge (0) and frameBottom (1).
  // With those at -5 and -3, a rate of 0.5 gives -4. Only y changes; x and z stay as authored.
  const float y = bottomLeft.y + (frameBottom->position().y - bottomLeft.y) * pieceHeightRate;
  for (const auto* t : {&left, &middle, &right}) {
    engine::Transform* s = t->get();
    const engine::Vector3 at = s->position();
    s->SetPosition({at.x, y, at.z});
  }
}

void BlockPuzzleController::CreatePieces() { StartCoroutine(CreatePiecesRoutine()); }

engine::Routine BlockPuzzleController::CreatePiecesRoutine() {
  // The list stays empty until the new pieces exist, and TryGameOverRoutine does not end the game
  // on an empty list, so the waits below cannot be taken for a lost position.
  alivePieces.clear();
  co_await engine::NextFrame{};
  engine::WaitUntil liste{[this] { return shapeListsReady; }};
  co_await liste;
  for (const auto* t : {&left, &middle, &right}) {
    const engine::Vector3 at = (*t)->position();
    MakePiece({at.x, at.y});
  }
  co_await engine::WaitForSeconds{spawnDuration};
}

// One draw is compared with two rising thresholds. With difficulty (0.5, 0.8), 0.3 gives an easy
// shape, 0.7 a medium one and 0.9 a hard one.
const std::vector<PieceInfo>& BlockPuzzleController::DrawList() const {
  const float r = engine::Random::value();
  if (r <= difficulty.x) return easyPieces;
  if (r <= difficulty.y) return mediumPieces;
  return hardPieces;
}

Piece* BlockPuzzleController::MakePiece(engine::Vector2 position) {
  // The difficulty is drawn first and the shape within it second, so a shape's chance depends on
  // how many share its list: five easy shapes at difficulty.x = 0.5 get about 0.1 each.
  const std::vector<PieceInfo>& lista = DrawList();
  if (lista.empty()) return nullptr;  // refused at creation; kept as a guard
  engine::GameObject* g = engine::Instantiate(piecePrefab->gameObject(), &transform());
  Piece* p = g ? g->GetComponent<Piece>() : nullptr;
  if (!p) return nullptr;
  g->SetActive(true);
  alivePieces.push_back(engine::Ref<Piece>(p));
  const PieceInfo& forma = lista[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lista.size())))];
  p->Setup(position, forma.shape, scale);
  return p;
}

Piece* BlockPuzzleController::CreatePiece(engine::Vector2 position) { return MakePiece(position); }

// ---------------------------------------------------------------------------------------------
// drag, preview and placement

Slot* BlockPuzzleController::GetClosestSlot(engine::Vector2 point) const {
  // Measures from the two opposite corner cells as they stand in the world, so a moved gridParent
  // is taken into account.
  const Slot* a = SlotAt(0, 0);
  const Slot* b = SlotAt(kSize - 1, kSize - 1);
  if (!a || !b) return nullptr;
  const engine::Vector3 pa = a->transform().position(), pb = b->transform().position();
  const float L = pa.x - scale / 2, B = pa.y - scale / 2;
  // Divides the board's outer width by the number of cells, which spreads the gaps over them. With
  // nine cells of scale 1 and gaps of 0.1, L is -4.9 and w about 1.089, so x = 0.2 gives 5.1 /
  // 1.089 = 4.68, column 4. Rows use the same w because the board is square.
  const float w = (pb.x + scale / 2 - L) / kSize;
  if (!(w > 0)) return nullptr;
  // A point beyond the edge is first pulled to the border cell; the distance test below then
  // decides whether it was close enough.
  const int col = std::clamp(static_cast<int>(std::floor((point.x - L) / w)), 0, kSize - 1);
  const int row = std::clamp(static_cast<int>(std::floor((point.y - B) / w)), 0, kSize - 1);
  Slot* s = SlotAt(col, row);
  if (!s) return nullptr;
  const engine::Vector3 c = s->transform().position();
  // Accepts up to one full cell size from the centre on each axis. In the example above, x = -5.2
  // is 0.8 from column 0 and still counts, while x = -5.5 is 1.1 away and gives null.
  if (std::fabs(c.x - point.x) > scale || std::fabs(c.y - point.y) > scale) return nullptr;
  return s;
}

void BlockPuzzleController::CheckPiece(Slot* slot, Piece* piece) {
  // Each preview starts from nothing, so a null slot or piece simply leaves the board without one.
  TotalClear();
  if (!slot || !piece) return;
  for (const engine::Vector2Int& p : piece->positions) {
    Slot* s = SlotAt(slot->position.x + p.x, slot->position.y + p.y);
    // One cell off the board or taken rejects the whole shape. The cells gathered so far are
    // dropped, because Place reads an empty highlight as a refusal.
    if (!s || !s->IsFree()) {
      TotalClear();
      return;
    }
    highlight.push_back(engine::Ref<Slot>(s));
  }
  // Reached only when every cell fits. CheckScore comes last because it searches from the cells
  // now in highlight.
  Highlight(true);
  SetTiles(piece, slot);
  CheckScore();
}

void BlockPuzzleController::SetTiles(Piece* piece, Slot* slot) {
  // Offsets and tiles are paired by index, and the shorter list sets the end.
  for (size_t k = 0; k < piece->positions.size() && k < piece->tiles.size(); ++k)
    if (Slot* s = SlotAt(slot->position.x + piece->positions[k].x, slot->position.y + piece->positions[k].y))
      s->tile = piece->tiles[k];
}

void BlockPuzzleController::Highlight(bool state) {
  for (const auto& s : highlight)
    if (Slot* k = s.get()) k->Highlight(state);
}

// Both corners are included, so one function serves rows, columns and boxes. A single cell that
// cannot take part empties the whole result, and the caller then adds nothing.
std::vector<Slot*> BlockPuzzleController::CheckCombo(engine::Vector2Int min, engine::Vector2Int max) const {
  std::vector<Slot*> out;
  for (int x = min.x; x <= max.x; ++x)
    for (int y = min.y; y <= max.y; ++y) {
      Slot* s = SlotAt(x, y);
      if (!s || !s->CanCombo()) return {};
      out.push_back(s);
    }
  return out;
}

void BlockPuzzleController::CheckScore() {
  // Only groups through a cell of the piece are examined, since this piece cannot complete any
  // other.
  for (const auto& ref : highlight) {
    const Slot* s = ref.get();
    if (!s) continue;
    const int x = s->position.x, y = s->position.y;
    // Integer division finds the box's first cell: (7, 4) gives bx = 6 and by = 3, so the box
    // spans columns 6 to 8 and rows 3 to 5.
    const int bx = 3 * (x / 3), by = 3 * (y / 3);
    // The set keeps a cell once even when several groups contain it: a full row and a full column
    // of nine share one cell and add 17, not 18.
    for (const auto& gruppo : {CheckCombo({x, 0}, {x, kSize - 1}), CheckCombo({0, y}, {kSize - 1, y}),
                               CheckCombo({bx, by}, {bx + 2, by + 2})})
      for (Slot* k : gruppo) scoreHighlight.insert(k);
  }
  ScoreHighlight(true);
}

void BlockPuzzleController::ScoreHighlight(bool state) {
  for (Slot* s : scoreHighlight) s->ScoreHighlight(state);
}

void BlockPuzzleController::ClearHighlight() {
  // The lights go off before the list is emptied, because the list is the only record of which
  // slots were lit.
  Highlight(false);
  highlight.clear();
}

void BlockPuzzleController::ClearScoreHighlight() {
  ScoreHighlight(false);
  scoreHighlight.clear();
}

void BlockPuzzleController::ClearTiles() {
  for (Slot* s : scoreHighlight) {
    if (PieceTile* t = s->tile.get()) t->SetHighlight(false);
    s->tile = {};
  }
}

void BlockPuzzleController::TotalClear() {
  // Must come first: it finds the tiles through scoreHighlight, which the last call empties.
  ClearTiles();
  ClearHighlight();
  ClearScoreHighlight();
}

bool BlockPuzzleController::Place(Slot* slot, Piece* piece) {
  // The preview is rebuilt for exactly this slot and piece, so the placement does not depend on an
  // earlier call.
  CheckPiece(slot, piece);
  // Past this test slot and piece are not null, because CheckPiece fills the lists only when it
  // has both.
  if (highlight.empty() && scoreHighlight.empty()) return false;
  // The piece is hidden by its scale and not destroyed here, since its tiles and position are
  // still read below.
  piece->transform().SetLocalScale({0, 0, 1});
  for (const auto& s : highlight)
    if (Slot* k = s.get()) k->SetOccupied(true);
  // A placed piece must leave the offered list, or the availability and game-over checks would
  // still count it.
  std::erase_if(alivePieces, [piece](const engine::Ref<Piece>& p) { return p.get() == piece; });
  // Adds the cells under the piece's highlighted tiles. This has to precede the empty test and the
  // count below, as both depend on the final set.
  for (PieceTile* t : piece->GetHighlightedTiles())
    if (Slot* s = SlotAt(slot->position.x + t->pivotOffset.x, slot->position.y + t->pivotOffset.y)) scoreHighlight.insert(s);
  ScoreHighlight(true);
  if (scoreHighlight.empty()) {
    // The streak counts placements in a row that clear something; one that clears nothing starts
    // it over.
    streak = 0;
    AudioManagerExtensionMethod::Play(dropPieceSound);
  } else {
    ++streak;
    ScoreAnimation(scoreHighlight, piece, slot);
  }
  const int cancellate = static_cast<int>(scoreHighlight.size());
  if (ScoreController* sc = ScoreController::instance) sc->AddScore(streak, cancellate, piece->GetNonHighlightedTilesCount());
  // More than nine cells means more than one complete group. A single row gives 9 and is no combo;
  // a row and a box sharing three cells give 15.
  if (streak > 0) Streak(piece->transform().position(), cancellate > 9);
  ++turns;
  // Outside Easy, every third placement brings a new set. Otherwise a move that cleared nothing
  // checks the pieces at once, while a clearing move leaves that to the end of
  // ScoreAnimationRoutine.
  if (impostazioneDifficolta != Difficolta::Easy && turns % 3 == 0) StartCoroutine(CreatePiecesRoutine());
  else if (streak == 0) UpdatePiecesAvailability();
  return true;
}

// ---------------------------------------------------------------------------------------------
// clearing, messages and game over

void BlockPuzzleController::ScoreAnimation(const std::set<Slot*>& slotsToPop, Piece* piece, Slot* pivotSlot) {
  // Stays false until ScoreAnimationRoutine has finished its waves.
  canTap = false;
  // Each bucket is one wave: index 0 holds the piece's own cells, and higher indexes hold cells
  // farther from it.
  std::array<std::vector<engine::Ref<Slot>>, 10> secchi;
  std::vector<engine::Vector2Int> base;
  for (PieceTile* t : piece->GetHighlightedTiles()) {
    const engine::Vector2Int at{pivotSlot->position.x + t->pivotOffset.x, pivotSlot->position.y + t->pivotOffset.y};
    if (Slot* s = SlotAt(at)) {
      secchi[0].push_back(engine::Ref<Slot>(s));
      base.push_back(at);
    }
  }
  for (Slot* s : slotsToPop) {
    int d = 100;
    // Distance is counted in horizontal and vertical steps to the nearest cell of the piece. With
    // piece cells (2, 4) and (3, 4), slot (7, 4) is 5 and 4 away, so it goes in bucket 4.
    // Distances of 9 and more share the last bucket.
    for (const engine::Vector2Int& b : base) d = std::min(d, std::abs(s->position.x - b.x) + std::abs(s->position.y - b.y));
    d = std::clamp(d, 0, 9);
    auto& secchio = secchi[static_cast<size_t>(d)];
    // The piece's own cells are already in the first wave: each cell pops once.
    if (std::none_of(secchio.begin(), secchio.end(), [s](const engine::Ref<Slot>& r) { return r.get() == s; }))
      secchio.push_back(engine::Ref<Slot>(s));
  }
  // Counted before the coroutine's first delay, so a game-over test in that gap already knows that
  // cells are about to be freed.
  ++run_.clearings;
  // The buckets move into the coroutine, which outlives this function and its locals.
  StartCoroutine(ScoreAnimationRoutine(std::move(secchi)));
}

engine::Routine BlockPuzzleController::ScoreAnimationRoutine(std::array<std::vector<engine::Ref<Slot>>, 10> distSlot) {
  co_await engine::WaitForSeconds{delayBeforeAnimation};
  for (size_t i = 0; i < distSlot.size(); ++i) {
    // Neighbouring cells differ by at most one step in distance, so a connected group leaves no
    // gap between waves and the first empty bucket marks the end.
    if (distSlot[i].empty()) break;
    for (const auto& ref : distSlot[i])
      if (Slot* s = ref.get(); s && !s->isBlocked) s->StartCoroutine(s->PopRoutine());
    co_await engine::WaitForSeconds{delayBetweenPops};
  }
  TotalClear();
  // Lowered before the pieces are checked again, because the game-over test gives up while a
  // clearing is counted.
  --run_.clearings;
  UpdatePiecesAvailability();
  canTap = true;
}

int BlockPuzzleController::StreakEntry() const {
  const int n = static_cast<int>(streakSizes.size());
  // Streaks beyond the list keep using its last entry: with four sizes, a streak of 7 gives index
  // 3. A streak of 0, or an empty list, gives 0.
  return std::clamp(std::min(streak, n - 1), 0, std::max(n - 1, 0));
}

ScoreInformation BlockPuzzleController::GetScoreMessageColorSound(bool combo) const {
  // Below a streak of 2 only a combo has a message; without one the missing text tells
  // StreakRoutine to play the sound alone. From 2 upward the streak message wins, even if the move
  // was also a combo.
  if (streak < 2) {
    if (combo) return {comboString.GetStringaTradotta(), comboColor, comboScoreSound};
    return {std::nullopt, engine::Color::clear(), normalScoreSound};
  }
  return {std::to_string(streak) + "x " + streakString.GetStringaTradotta(),
          streakColors[static_cast<size_t>(StreakEntry())], streakScoreSound};
}

void BlockPuzzleController::Streak(engine::Vector3 piecePosition, bool combo) {
  // Two routines would write the same scale and alpha every frame, so the earlier message is cut
  // off.
  if (streakRoutine) StopCoroutine(streakRoutine);
  streakRoutine = StartCoroutine(StreakRoutine(piecePosition, combo));
}

engine::Routine BlockPuzzleController::StreakRoutine(engine::Vector3 piecePosition, bool combo) {
  engine::CanvasGroup* gruppo = streakObject.get();
  gruppo->alpha = 0;
  co_await engine::NextFrame{};
  const float W = static_cast<float>(engine::Screen::width()), H = static_cast<float>(engine::Screen::height());
  const engine::Camera* cam = CameraOf(myCamera);
  const engine::Vector3 sp = cam ? cam->WorldToScreenPoint(piecePosition) : piecePosition;
  // Measured from the screen's centre and held within 22% of the width to either side. On a screen
  // 1000 wide, a piece at 900 gives 400, limited to 220. The height is not limited.
  const float x = std::clamp(sp.x - W / 2, -0.22f * W, 0.22f * W);
  const float y = sp.y - H / 2;
  const ScoreInformation info = GetScoreMessageColorSound(combo);
  AudioManagerExtensionMethod::Play(info.audioClip);
  // Comes after the sound on purpose: a move without a message is still heard.
  if (!info.text) co_return;
  streakText->text = *info.text;
  streakText->color = info.color;
  engine::Transform& t = gruppo->transform();
  const engine::Canvas* canvas = gruppo->gameObject().GetComponentInParent<engine::Canvas>(true);
  // Turns screen pixels into canvas units: at a scale factor of 2, an offset of 220 becomes 110. A
  // missing canvas or a factor of 0 counts as 1, which avoids dividing by zero.
  const float fattore = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(&t)) rt->SetAnchoredPosition({x / fattore, y / fattore});
  const float s = streakSizes[static_cast<size_t>(StreakEntry())];
  float tempo = 0;
  while (tempo < 1) {
    const float a = streakScaleCurve.Evaluate(tempo);
    // The curve is clamped for the size only, so one that overshoots cannot draw the message
    // larger than s.
    const float k = s * Clamp01(a);
    t.SetLocalScale({k, k, k});
    gruppo->alpha = a;
    tempo += Step(streakScaleDuration);
    co_await engine::NextFrame{};
  }
  // The loop ends without drawing tempo = 1, so the final size and alpha are set explicitly.
  t.SetLocalScale({s, s, s});
  gruppo->alpha = 1;
  co_await engine::WaitForSeconds{streakStayDuration};
  tempo = 0;
  while (tempo < 1) {
    const float k = s * (1 - Clamp01(tempo));
    t.SetLocalScale({k, k, k});
    gruppo->alpha = 1 - tempo;
    tempo += Step(streakFadeDuration);
    co_await engine::NextFrame{};
  }
  t.SetLocalScale({0, 0, 0});
  gruppo->alpha = 0;
}

void BlockPuzzleController::UpdatePiecesAvailability() {
  // Availability is refreshed before the delayed test starts, because that test reads only the
  // isAvailable flags stored in the pieces.
  for (const auto& p : alivePieces)
    if (Piece* k = p.get()) k->UpdateAvailability();
  StartCoroutine(TryGameOverDelayed(0.2f));
}

engine::Routine BlockPuzzleController::TryGameOverDelayed(float delay) {
  co_await engine::WaitForEndOfFrame{};
  co_await engine::WaitForSeconds{delay};
  TryGameOver();
}

void BlockPuzzleController::TryGameOver() {
  if (!run_.gameOverShown) StartCoroutine(TryGameOverRoutine());
}

engine::Routine BlockPuzzleController::TryGameOverRoutine() {
  co_await engine::WaitForSeconds{0.2f};
  // Several tests can be waiting at the same time, so the flag is read again after the delay; the
  // first to get through ends the game and the rest stop here.
  if (run_.gameOverShown) co_return;
  // No offered piece at all is a new set on its way, not a board where nothing fits: each new
  // piece asks again when its grow-in ends and it fits nowhere.
  if (alivePieces.empty()) co_return;
  for (const auto& p : alivePieces)
    if (const Piece* k = p.get(); k && k->isAvailable) co_return;
  // Cells still to pop make room: the clearing's end asks again with fresh availability.
  if (run_.clearings > 0) co_return;

  // Set before the next wait, so that no other test can start a second ending during the fade.
  run_.gameOverShown = true;
  StartCoroutine(FadeOutUI());
  Show(gameOver, true);
  AudioManagerExtensionMethod::Play(gameOverSound);
  ScoreController* sc = ScoreController::instance;
  // Called before the caption fade, so saving does not depend on that animation running to its
  // end.
  if (sc) sc->SaveScore();
  const auto [nuovo, passo] = sc ? sc->HasNewRecord() : std::pair<bool, const ScoreSettings*>{false, nullptr};
  const engine::Color colore = gameOverCaption ? gameOverCaption->color : engine::Color::white();

  co_await engine::WaitForSeconds{durationBeforeFadeOut};
  float t = 0;
  // Both ends keep the caption's own colour and differ only in alpha, so the fade starts fully
  // opaque whatever alpha was authored.
  engine::Color trasparente = colore;
  trasparente.a = 0;
  engine::Color opaco = colore;
  opaco.a = 1;
  while (t < 1) {
    // The reference is resolved on every pass because the caption may be destroyed between two
    // frames.
    if (engine::Text* k = gameOverCaption.get()) k->color = engine::Color::Lerp(opaco, trasparente, Clamp01(fadeOutCurve.Evaluate(t)));
    t += Step(fadeOutDuration);
    co_await engine::NextFrame{};
  }
  if (engine::Text* k = gameOverCaption.get()) k->color = trasparente;

  const auto& elementi = impostazioneDifficolta == Difficolta::Hard     ? hardElement
                         : impostazioneDifficolta == Difficolta::Medium ? mediumElement
                                                                        : easyElement;
  for (const auto& e : elementi) Show(e, true);
  const int punti = sc ? sc->score : 0;
  // A record shows its own badge and text; otherwise the day, week, month and all-time bests
  // appear beside this game's score.
  if (nuovo && passo) {
    if (engine::Image* b = badge.get()) b->color = passo->backgroundColor;
    Write(newScoreText, passo->highscoreBeatenText.GetStringaTradotta());
    Write(scoreText, std::to_string(punti));
    Show(newScoreObject, true);
  } else {
    if (sc && sc->temporalHighscores) {
      Write(scoreDaily, std::to_string(sc->temporalHighscores->GetToday()));
      Write(scoreWeekly, std::to_string(sc->temporalHighscores->GetWeek()));
      Write(scoreMonthly, std::to_string(sc->temporalHighscores->GetMonth()));
      Write(scoreAllTime, std::to_string(sc->temporalHighscores->allTimeHighscore));
    }
    Write(scoreBadge, std::to_string(punti));
    Show(noNewScoreObject, true);
  }
}

engine::Routine BlockPuzzleController::FadeOutUI() {
  Controller* c = controller.get();
  if (!c) co_return;
  engine::Image* immagineUscita = c->UI_gruppoUscita ? c->UI_gruppoUscita->GetComponentInChildren<engine::Image>(true) : nullptr;
  engine::Text* testoUscita = c->UI_gruppoUscita ? c->UI_gruppoUscita->GetComponentInChildren<engine::Text>(true) : nullptr;
  engine::Image* immaginePunteggio =
      c->UI_gruppoPunteggio ? c->UI_gruppoPunteggio->GetComponentInChildren<engine::Image>(true) : nullptr;
  engine::Text* testoPunteggio =
      c->UI_gruppoPunteggioSingle ? c->UI_gruppoPunteggioSingle->GetComponentInChildren<engine::Text>(true) : nullptr;
  // Held as references and not raw pointers, since the objects may disappear while the coroutine
  // waits between frames.
  engine::Ref<engine::Graphic> grafiche[4] = {engine::Ref<engine::Graphic>(immagineUscita), engine::Ref<engine::Graphic>(testoUscita),
                                              engine::Ref<engine::Graphic>(immaginePunteggio), engine::Ref<engine::Graphic>(testoPunteggio)};
  engine::Color colori[4];
  // The starting colours are kept for two uses: every frame blends from them, and they are
  // restored at the end.
  for (int i = 0; i < 4; ++i)
    if (engine::Graphic* g = grafiche[i].get()) colori[i] = g->color;
  float t = 0;
  while (t < 1) {
    for (int i = 0; i < 4; ++i)
      if (engine::Graphic* g = grafiche[i].get()) {
        engine::Color a = colori[i];
        a.a = 0;
        g->color = engine::Color::Lerp(colori[i], a, t);
      }
    t += Step(uiFadeOutDuration);
    co_await engine::NextFrame{};
  }
  // The menu is switched off before the colours return, so the restored graphics do not flash up,
  // and they are no longer transparent if the menu is shown again.
  if (Controller* k = controller.get()) k->DisattivaMenu();
  for (int i = 0; i < 4; ++i)
    if (engine::Graphic* g = grafiche[i].get()) g->color = colori[i];
}

void BlockPuzzleController::ReturnToMenu() {
  // Reports the result once, and only after the game-over panel has been shown; repeated calls do
  // nothing.
  if (!run_.gameOverShown || run_.reported) return;
  run_.reported = true;
  const ScoreController* sc = ScoreController::instance;
  const auto [nuovo, passo] = sc ? sc->HasNewRecord() : std::pair<bool, const ScoreSettings*>{false, nullptr};
  // A record counts here only if its type ranks above DAILY, so a best of the day alone is
  // reported as false.
  GameFinishedSingle(GameFinishedState::SINGLE_GAME_OVER, nuovo && passo && passo->scoreType > ScoreType::DAILY, 0, false);
}

// ---------------------------------------------------------------------------------------------
// stored highscores

void BlockPuzzleController::MigrateOldData() {
  // A standard exception from the store is logged and goes no further, so Awake can carry on and
  // the game still starts.
  try {
    engine::PrefStore& prefs = engine::Prefs();
    bool mosso = false;
    for (int d = 0; d < 3; ++d) {
      const std::string vecchio = "TemporalHighscores.blockpuzzle.$" + std::to_string(d) + ".";
      const std::string nuovo = "TemporalHighscores.62_BLOCKPUZZLE." + std::to_string(d) + ".";
      const std::string& giorni = Shared::Models::TemporalHighscores::DAILY_SCORES_PREF;
      const std::string& sempre = Shared::Models::TemporalHighscores::ALL_TIME_HIGHSCORE_PREF;
      const std::string& data = Shared::Models::TemporalHighscores::DATE_OF_LAST_DAILY_SCORE_AT_PREF;
      // The daily list and its date travel together; when this installation already keeps its
      // own, those are the newer ones and stay.
      const bool tieniGiorni = prefs.HasKey(nuovo + giorni);
      // tieniGiorni has to be read before this loop. The daily list is copied first and creates
      // the new key, so asking again for the date would wrongly find existing data and skip it.
      for (const std::string* chiave : {&giorni, &sempre, &data}) {
        const std::string da = vecchio + *chiave, a = nuovo + *chiave;
        if (!prefs.HasKey(da)) continue;
        if (chiave == &sempre) {
          const int v = prefs.GetInt(da, 0);
          // The all-time best keeps the higher value: an old 120 against a new 90 stores 120.
          prefs.SetInt(a, prefs.HasKey(a) ? std::max(v, prefs.GetInt(a, 0)) : v);
        } else if (!tieniGiorni) {
          prefs.SetString(a, prefs.GetString(da, ""));
        }
        // The old key goes even when its value was not taken over, so the next start finds nothing
        // left to move.
        prefs.DeleteKey(da);
        mosso = true;
      }
    }
    // Written out only if at least one old key was found, so an ordinary start causes no save.
    if (mosso) prefs.Save();
  } catch (const std::exception& e) {
    Shared::Log::Exception(e);
  }
}

void BlockPuzzleController::Reflect(engine::Reflector<BlockPuzzleController>& r) {
  ENGINE_FIELDS(r, myCamera, tile, gridParent, color1, color2, gridDistance, margin, maxScale, pieces, grids,
                piecePrefab, left, middle, right, frameBottom, frame, pieceHeightRate, spawnDuration, spawnCurve,
                difficulty, pickPieceSound, returnPieceSound, dropPieceSound, delayBeforeAnimation, delayBetweenPops,
                solveParticle, streakObject, streakText, streakColors, streakSizes, streakScaleDuration,
                streakStayDuration, streakFadeDuration, streakScaleCurve, comboColor, streakString, comboString,
                normalScoreSound, comboScoreSound, streakScoreSound, gameOverSound, gameOver, gameOverCaption,
                durationBeforeFadeOut, fadeOutDuration, fadeOutCurve, uiFadeOutDuration, easyElement, mediumElement,
                hardElement, newScoreObject, noNewScoreObject, newScoreText, scoreText, scoreBadge, scoreDaily,
                scoreWeekly, scoreMonthly, scoreAllTime, badge);
  r.Method("ReturnToMenu", &BlockPuzzleController::ReturnToMenu);
}

}  // namespace Quorvane::Vessaros::BlockPuzzle

ENGINE_REGISTER_ENUM(Quorvane::Vessaros::BlockPuzzle::ScoreType)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BlockPuzzle::BlockPuzzleController, Quorvane::Vessaros::ControllerLivello)
