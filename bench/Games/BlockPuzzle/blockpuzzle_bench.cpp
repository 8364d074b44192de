// One frame of the block puzzle in mid-play (Hard: blocked cells), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms): a piece held over the board, so
// that every frame recomputes the preview of the cells it covers and the groups it completes, with
// and without the headless software picture of 540 x 960. Counter: share_of_60fps_frame.
//
// And the game's only search, the fit test of the three offered pieces over the whole board
// (UpdatePiecesAvailability), on its worst case: a board whose only free cells are scattered so
// that every pivot cell is tried and fails late.
#include <benchmark/benchmark.h>

#include "Games/BlockPuzzle/BlockPuzzleController.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {

using Quorvane::Vessaros::BlockPuzzle::BlockPuzzleController;
using Quorvane::Vessaros::BlockPuzzle::Piece;

engine::Vector2 Schermo(const BlockPuzzleController& b, engine::Vector3 w) {
  const engine::Vector3 s = b.myCamera->WorldToScreenPoint(w);
  return {s.x, s.y};
}

void BM_FrameBlockPuzzleDragging(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  BlockPuzzleController* b = p.Apri<BlockPuzzleController>(state, "62_BLOCKPUZZLE");
  if (!b) return;
  h.RunUntil([&] { return b->canTap && b->alivePieces.size() == 3 && !b->alivePieces[0]->locked; }, 10);
  // A half-full board: every other row but one cell.
  for (int y = 0; y < 9; y += 2)
    for (int x = 1; x < 9; ++x)
      if (b->SlotAt(x, y)->IsFree()) b->SlotAt(x, y)->SetOccupied(true);
  Piece* pezzo = b->alivePieces[0].get();
  const engine::Vector2 da = Schermo(*b, pezzo->transform().position());
  const engine::Vector2 a = Schermo(*b, b->SlotAt(4, 3)->transform().position());
  h.FingerDown(0, da);
  h.Step();
  for (int i = 1; i <= 20; ++i) {
    h.FingerMove(0, da + (a - da) * (i / 20.0f));
    h.Step();
  }
  bool su = false;
  p.MisuraFrame(state, [&] {
    // Wobble by a cell so the preview changes every frame.
    h.FingerMove(0, a + engine::Vector2{su ? 40.0f : -40.0f, 0});
    su = !su;
  });
  h.FingerUp(0);
}

void BM_FitTestWorstBoard(benchmark::State& state) {
  bench::PartitaControCPU p(false);
  auto& h = p.h;
  BlockPuzzleController* b = p.Apri<BlockPuzzleController>(state, "62_BLOCKPUZZLE");
  if (!b) return;
  h.RunUntil([&] { return b->canTap && b->alivePieces.size() == 3; }, 10);
  // Free cells on a checkerboard: every pivot cell passes its first offset and fails later.
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      auto* s = b->SlotAt(x, y);
      if (!s->isBlocked) s->SetOccupied((x + y) % 2 == 1);
    }
  for (auto _ : state) {
    for (const auto& r : b->alivePieces) r->UpdateAvailability();
    benchmark::DoNotOptimize(b->alivePieces[0]->isAvailable);
  }
}

}  // namespace

BENCHMARK(BM_FrameBlockPuzzleDragging)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitTestWorstBoard)->Unit(benchmark::kMicrosecond);
