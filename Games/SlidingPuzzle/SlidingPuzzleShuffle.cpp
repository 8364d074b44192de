/*
 * Shuffles the board by walking the gap: each step casts a ray from it in a random direction and
 * swaps it with the piece hit. As these are ordinary moves that can be undone, the result stays
 * solvable. Start launches two routines side by side, one stepping and one timing; the timer ends
 * the walk through stopShuffle and then lifts the controller's barrier, which lets presses in.
 */
#include "Games/SlidingPuzzle/SlidingPuzzleShuffle.h"

#include "Games/SlidingPuzzle/SlidingPuzzleButton.h"
#include "Games/SlidingPuzzle/SlidingPuzzleGameController.h"
#include "Games/SlidingPuzzle/SlidingPuzzleLayoutOrganizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"

namespace Quorvane::Vessaros::SlidingPuzzle {

void SlidingPuzzleShuffle::Start() {
  if (SlidingPuzzleLayoutOrganizer* o = layoutOrganizer.get()) {
    ShuffleDelay = o->ShuffleDelay;
    ShuffleTime = o->ShuffleTime;
  }
  stopShuffle = false;
  StartCoroutine(ShufflePieces());
  StartCoroutine(StopShufflePieces());
}

SlidingPuzzleButton* SlidingPuzzleShuffle::SendRaycast() {
  static const engine::Vector3 versi[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  direction = versi[engine::Random::Range(0, 4)];
  const engine::Vector3 p = transform().position();
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast({p.x, p.y}, {direction.x, direction.y});
  return hit.collider ? hit.collider->gameObject().GetComponent<SlidingPuzzleButton>() : nullptr;
}

bool SlidingPuzzleShuffle::CheckIfInLastButtons(const SlidingPuzzleButton* b) const {
  // Unfilled entries are null and would match a null b; Passo rules that out before calling.
  for (const auto& r : LastButtons)
    if (r.get() == b) return true;
  return false;
}

void SlidingPuzzleShuffle::InsertIntoLastButtons(SlidingPuzzleButton* b) {
  // Drops the oldest entry at the front and stores the newest at the back: 1 2 3 4 with 5 becomes
  // 2 3 4 5.
  for (size_t i = 0; i + 1 < LastButtons.size(); ++i) LastButtons[i] = LastButtons[i + 1];
  LastButtons.back() = b;
}

bool SlidingPuzzleShuffle::Passo() {
  // A try without a neighbour on that side is drawn again; a piece among the last four moved is
  // taken only from the ninth try on. A gap with no neighbour at all gives up after many tries.
  for (int prova = 0, vuote = 0; vuote < 64;) {
    SlidingPuzzleButton* b = SendRaycast();
    if (!b) {
      ++vuote;
      continue;
    }
    // Swapping the same piece twice in a row restores the board, so recent ones are avoided at
    // first.
    if (prova < 8 && CheckIfInLastButtons(b)) {
      ++prova;
      continue;
    }
    button = b;
    InsertIntoLastButtons(b);
    b->InstantMove();
    return true;
  }
  return false;
}

engine::Routine SlidingPuzzleShuffle::ShufflePieces() {
  while (true) {
    if (!Passo()) co_return;
    co_await engine::NextFrame{};
    // The frame just waited for counts towards the delay: with 0.01 s, a 0.004 s frame adds 0.006
    // s and a 0.016 s frame adds none.
    if (ShuffleDelay > engine::Time::deltaTime()) {
      engine::WaitForSeconds w{ShuffleDelay - engine::Time::deltaTime()};
      co_await w;
    }
    if (stopShuffle) co_return;
  }
}

engine::Routine SlidingPuzzleShuffle::StopShufflePieces() {
  co_await engine::WaitForSeconds{ShuffleTime};
  stopShuffle = true;
  // Gives the stepping routine time to notice stopShuffle, as it tests the flag only after its
  // wait.
  co_await engine::WaitForSeconds{0.3f};
  if (SlidingPuzzleGameController* c = SlidingPuzzleGameController::Instance)
    if (engine::GameObject* b = c->InvisibleBarrier.get()) b->SetActive(false);
}

void SlidingPuzzleShuffle::Shuffle() {
  StartCoroutine(ShufflePieces());
  StartCoroutine(StopShufflePieces());
}

void SlidingPuzzleShuffle::Reflect(engine::Reflector<SlidingPuzzleShuffle>& r) {
  ENGINE_FIELDS(r, layoutOrganizer, ShuffleDelay, ShuffleTime);
}

}  // namespace Quorvane::Vessaros::SlidingPuzzle

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::SlidingPuzzle::SlidingPuzzleShuffle, engine::Component)
