/*
 * Builds a mirrored shape out of tile objects, tests it against the board and moves it between its
 * spawn place and the pointer. Setup prepares the piece and starts Increase, which unlocks it once
 * it has grown in. A press seen in Update starts DragRoutine, which moves the piece itself until
 * it sets isDragging and so hands the movement to Update. A release then leads through EndDrag to
 * a placement or to ReturnRoutine, which unlocks the piece again. The locked flag keeps Update
 * from starting a second grab meanwhile.
 */
#include "Games/BlockPuzzle/Piece.h"

#include <algorithm>

#include "Games/BlockPuzzle/BlockPuzzleController.h"
#include "Games/BlockPuzzle/PieceTile.h"
#include "Games/BlockPuzzle/Slot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::BlockPuzzle {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A screen point as a world point on the board's plane (z = 0).
engine::Vector2 ToWorld(const BlockPuzzleController* c, engine::Vector2 screen) {
  // The controller's camera comes first, then the main one; with neither, the screen point is
  // returned unconverted.
  engine::Camera* cam = c ? c->myCamera.get() : nullptr;
  if (!cam) cam = engine::Camera::main();
  if (!cam) return screen;
  // The camera's distance from the board's plane: a camera at z = -10 gives a depth of 10.
  const float depth = -cam->transform().position().z;
  const engine::Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, depth});
  return {w.x, w.y};
}

// The share of an animation that this frame covers: 0.03 s of a 0.15 s animation is 0.2. A
// duration of zero or less returns 1, which ends a progress loop after one pass instead of
// dividing by zero.
float Step(float duration) { return duration > 0 ? engine::Time::deltaTime() / duration : 1.0f; }

}  // namespace

PrimaryPointer PrimaryPointer::Read() {
  PrimaryPointer p;
  // While there is a touch, the mouse is not read. A finger counts as held from its first frame
  // on; in the frame it ends or is cancelled, only released is set.
  const auto& touches = engine::Input::touches();
  if (!touches.empty()) {
    const engine::Touch& t = touches.front();
    p.screen = t.position;
    p.down = t.phase == engine::TouchPhase::Began;
    p.released = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    p.held = !p.released;
    return p;
  }
  const engine::Vector3 m = engine::Input::mousePosition();
  p.screen = {m.x, m.y};
  p.down = engine::Input::GetMouseButtonDown(0);
  p.held = engine::Input::GetMouseButton(0);
  p.released = engine::Input::GetMouseButtonUp(0);
  return p;
}

float Piece::Size() const { return transform().localScale().x; }

void Piece::SetSize(float s) { transform().SetLocalScale({s, s, 1}); }

void Piece::Setup(engine::Vector2 originPoint, const std::vector<engine::Vector2Int>& shape, float scale) {
  locked = true;
  blockController = engine::Ref<BlockPuzzleController>(BlockPuzzleController::instance);
  BlockPuzzleController* c = blockController.get();
  // Each axis flips with an even chance: with rotation (-1, 1), the cell (1, 2) becomes (-1, 2).
  // The pivot (0, 0) maps to itself, so mirroring never loses it.
  const float rx = engine::Random::value() < 0.5f ? 1.0f : -1.0f;
  const float ry = engine::Random::value() < 0.5f ? 1.0f : -1.0f;
  rotation = {static_cast<int>(rx), static_cast<int>(ry)};
  positions.clear();
  for (const engine::Vector2Int& p : shape) positions.push_back({rotation.x * p.x, rotation.y * p.y});

  // Distance between tile centres, one cell plus the board's gap: a scale of 1 and a gridDistance
  // of 0.08 give 1.08.
  const float pitch = scale + (c ? c->gridDistance : 0.0f);
  tiles.clear();
  pivot = {};
  PieceTile* modello = tilePrefab.get();
  for (const engine::Vector2Int& p : positions) {
    engine::GameObject* g = modello ? engine::Instantiate(modello->gameObject(), &transform()) : nullptr;
    PieceTile* t = g ? g->GetComponent<PieceTile>() : nullptr;
    if (!t) continue;
    g->SetActive(true);
    g->transform().SetLocalPosition({p.x * pitch, p.y * pitch, 0});
    g->transform().SetLocalScale({scale, scale, 1});
    t->piece = engine::Ref<Piece>(this);
    t->pivotOffset = p;
    // Clear only until UpdateAvailability, further down in Setup, gives the tile its colour.
    if (engine::SpriteRenderer* s = t->picture()) s->color = engine::Color::clear();
    if (p == engine::Vector2Int{0, 0}) {
      t->isPivot = true;
      pivot = engine::Ref<PieceTile>(t);
    }
    tiles.push_back(engine::Ref<PieceTile>(t));
  }

  // Centre the tiles on the piece's position.
  float minX = 999, maxX = 0, minY = 999, maxY = 0;
  for (const auto& ref : tiles) {
    const engine::Vector3 l = ref->transform().localPosition();
    minX = std::min(minX, l.x);
    maxX = std::max(maxX, l.x);
    minY = std::min(minY, l.y);
    maxY = std::max(maxY, l.y);
  }
  // Three tiles in a row at 0, 1.08 and 2.16 have their middle at 1.08 and move to -1.08, 0 and
  // 1.08. Starting maxX and maxY at 0 is enough because the pivot tile lies at 0.
  const engine::Vector3 centro{(minX + maxX) / 2, (minY + maxY) / 2, 0};
  float lowest = 0;
  for (const auto& ref : tiles) {
    ref->transform().SetLocalPosition(ref->transform().localPosition() - centro);
    lowest = std::min(lowest, ref->transform().localPosition().y);
  }
  // With touchOffset 1.5 and the lowest tile centre at -1.08, the piece is held 2.58 above the
  // finger, which leaves that tile's centre 1.5 above it at full size.
  offset = {0, touchOffset - lowest};

  SetSize(scaleReduction);
  transform().SetPosition({originPoint.x, originPoint.y, 0});
  origin = originPoint;
  UpdateAvailability();
  StartCoroutine(Increase());
}

// Tries the board's cells in turn as the pivot's cell and stops at the first where all positions
// are free. A null slot is a misfit just like an occupied one, and without a controller the piece
// is unavailable. The result goes stale when the board's occupancy changes, so it has to be
// refreshed then.
void Piece::UpdateAvailability() {
  bool fits = false;
  if (BlockPuzzleController* c = blockController.get()) {
    for (int x = 0; x < BlockPuzzleController::kSize && !fits; ++x)
      for (int y = 0; y < BlockPuzzleController::kSize && !fits; ++y) {
        fits = true;
        for (const engine::Vector2Int& p : positions) {
          const Slot* s = c->SlotAt(x + p.x, y + p.y);
          if (!s || !s->IsFree()) {
            fits = false;
            break;
          }
        }
      }
  }
  isAvailable = fits;
  for (const auto& t : tiles)
    if (PieceTile* k = t.get()) k->SetAvailable(isAvailable);
}

engine::Routine Piece::Increase() {
  BlockPuzzleController* c = blockController.get();
  std::vector<engine::Vector3> posti;
  for (const auto& t : tiles) posti.push_back(t->transform().localPosition());
  SetSize(0);
  const float target = scaleReduction;
  for (const auto& t : tiles)
    if (PieceTile* k = t.get()) k->SetAvailable(isAvailable);
  const float durata = c ? c->spawnDuration : 0.3f;
  float tempo = 0.001f;
  while (tempo < 1) {
    const float a = Clamp01(c ? c->spawnCurve.Evaluate(tempo) : tempo);
    SetSize(target * a);
    for (size_t k = 0; k < tiles.size() && k < posti.size(); ++k)
      if (PieceTile* t = tiles[k].get()) t->transform().SetLocalPosition(posti[k]);
    tempo += Step(durata);
    co_await engine::NextFrame{};
  }
  SetSize(target);
  // From here the piece can be grabbed. One that fits nowhere once it has grown in may mean the
  // end of the game, so it asks the controller to check.
  locked = false;
  if (!isAvailable)
    if (BlockPuzzleController* k = blockController.get()) k->TryGameOver();
}

void Piece::Drag(engine::Vector2 mousePosition) { StartCoroutine(DragRoutine(mousePosition)); }

engine::Routine Piece::DragRoutine(engine::Vector2 mousePosition) {
  BlockPuzzleController* c = blockController.get();
  locked = true;
  const float daSize = Size();
  if (c) AudioManagerExtensionMethod::Play(c->pickPieceSound);
  engine::Vector2 punto = mousePosition;
  bool rilasciato = false;
  float tempo = 0;
  while (tempo < 1) {
    const float a = Clamp01(increaseCurve.Evaluate(tempo));
    const engine::Vector2 at = engine::Vector2::Lerp(origin, punto + offset, a);
    transform().SetPosition({at.x, at.y, 0});
    // Grows from the size at the grab: starting at 0.5, a = 0.5 gives 0.75.
    SetSize(daSize + (1 - daSize) * a);
    const PrimaryPointer p = PrimaryPointer::Read();
    // The target follows the pointer while it is held. After a release punto keeps its last held
    // value and a new press does not revive the drag; the growth still runs to its end before the
    // piece goes back.
    if (p.held && !rilasciato) punto = ToWorld(c, p.screen);
    else rilasciato = true;
    tempo += Step(increaseDuration);
    co_await engine::NextFrame{};
  }
  const engine::Vector2 at = punto + offset;
  transform().SetPosition({at.x, at.y, 0});
  SetSize(1);
  co_await engine::NextFrame{};
  // A release in this last frame would otherwise leave the piece hanging with no finger.
  if (!PrimaryPointer::Read().held) rilasciato = true;
  isDragging = true;
  if (rilasciato) StartCoroutine(ReturnRoutine());
}

// Update calls this before it refreshes closestSlot, so the drop uses the slot of the last
// dragging frame. No slot, or a refused Place, sends the piece back.
void Piece::EndDrag() {
  BlockPuzzleController* c = blockController.get();
  Slot* s = closestSlot.get();
  if (c && s && c->Place(s, this)) {
    isDragging = false;
    // The replacement takes over this piece's spawn place, so it is made while origin can still be
    // read, before the object is destroyed.
    if (c->impostazioneDifficolta == Difficolta::Easy) c->CreatePiece(origin);
    engine::Destroy(&gameObject());
    return;
  }
  StartCoroutine(ReturnRoutine());
}

engine::Routine Piece::ReturnRoutine() {
  BlockPuzzleController* c = blockController.get();
  // Cleared first so that Update stops steering the piece while this routine moves it.
  isDragging = false;
  if (c) AudioManagerExtensionMethod::Play(c->returnPieceSound);
  const engine::Vector3 da3 = transform().position();
  const engine::Vector2 da{da3.x, da3.y};
  float tempo = 0;
  while (tempo < 1) {
    const float a = Clamp01(increaseCurve.Evaluate(tempo));
    const engine::Vector2 at = engine::Vector2::Lerp(da, origin, a);
    transform().SetPosition({at.x, at.y, 0});
    SetSize(1 + (scaleReduction - 1) * a);
    tempo += Step(increaseDuration);
    co_await engine::NextFrame{};
  }
  transform().SetPosition({origin.x, origin.y, 0});
  SetSize(scaleReduction);
  // The lock lasts one frame longer than the movement, so a press in the frame of arrival is
  // ignored.
  co_await engine::NextFrame{};
  locked = false;
}

std::vector<PieceTile*> Piece::GetHighlightedTiles() const {
  std::vector<PieceTile*> out;
  for (const auto& t : tiles)
    if (PieceTile* k = t.get(); k && k->isHighlighted) out.push_back(k);
  return out;
}

void Piece::Update() {
  // Growth from 0 at waiting size to 1 at full size: with scaleReduction 0.5, a size of 0.75 gives
  // 0.5. It is negative while the piece grows in, which UpdateShadow clamps. A scaleReduction of 1
  // or more skips the division.
  const float s = scaleReduction < 1 ? (Size() - scaleReduction) / (1 - scaleReduction) : 1.0f;
  for (const auto& t : tiles)
    if (PieceTile* k = t.get()) k->UpdateShadow(s);

  BlockPuzzleController* c = blockController.get();
  if (!c) return;
  const PrimaryPointer p = PrimaryPointer::Read();
  if (isDragging) {
    if (p.released || !p.held) {
      EndDrag();
      return;
    }
    const engine::Vector2 w = ToWorld(c, p.screen) + offset;
    transform().SetPosition({w.x, w.y, 0});
    // The search starts from the pivot tile, not the piece's centre, because positions count from
    // the pivot's cell and centring the tiles may have moved the pivot away from the middle.
    const engine::Vector3 pv = pivot ? pivot->transform().position() : transform().position();
    Slot* slot = c->GetClosestSlot({pv.x, pv.y});
    closestSlot = engine::Ref<Slot>(slot);
    if (slot) c->CheckPiece(slot, this);
    else {
      // Without a slot the previous preview has to go, or it would stay on cells the piece has
      // left.
      c->ClearHighlight();
      c->ClearScoreHighlight();
    }
    return;
  }
  if (p.down && !locked && isAvailable && c->canTap) {
    const engine::Vector2 w = ToWorld(c, p.screen);
    const engine::Vector3 at = transform().position();
    if ((w - engine::Vector2{at.x, at.y}).magnitude() < touchRadius) StartCoroutine(DragRoutine(w));
  }
}

void Piece::Reflect(engine::Reflector<Piece>& r) {
  ENGINE_FIELDS(r, touchRadius, scaleReduction, touchOffset, increaseDuration, increaseCurve, tilePrefab);
}

}  // namespace Quorvane::Vessaros::BlockPuzzle

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BlockPuzzle::Piece, engine::Component)
