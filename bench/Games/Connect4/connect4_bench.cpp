// Connect four: the computer's search and one frame of the game against it.
// - BM_HardReplyToCentreOpening: blue's move at Hard (depth 7) after red's first disc in the
//   middle column, the worst case of the game (the emptiest board at the deepest search), with
//   the pruned search the game uses and with the plain exhaustive one it must agree with.
//   Counters: positions (drops visited, plain search only), share_of_60fps_frame.
// - BM_FrameWhileSearching: one frame of the game in mid-play against the computer, through the
//   real "Gioco" scene and the template, while a depth-7 search runs on another thread.
// - BM_WinRateAgainstRandomRed: 40 games per difficulty of the computer against a red that drops
//   at random; counters blue_wins, red_wins, draws (shares of the games).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "Games/Connect4/Connect4Board.h"
#include "Games/Connect4/ControllerConnect4.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHarness.h"
#include "bench/PartitaControCPU.h"
#include "shell/Catalogo/Gioco.h"
#include "shell/Controller/Controller.h"

namespace {

using namespace engine;
using Quorvane::Vessaros::Catalogo;
using Quorvane::Vessaros::Controller;
using Quorvane::Vessaros::Connect4::Ai;
using Quorvane::Vessaros::Connect4::Connect4Board;
using Quorvane::Vessaros::Connect4::ControllerConnect4;

Connect4Board CentreOpening() {
  Connect4Board b(7, 6);
  b.DropCoin(1, 3);
  return b;
}

long long g_positions = 0;

int Plain(int depth, Connect4Board& b, bool maximizing) {
  if (depth <= 0) return 0;
  const std::optional<int> w = b.Winner();
  if (w == 2) return depth;
  if (w == 1) return -depth;
  if (b.IsFull()) return 0;
  int best = maximizing ? -1 : 1;
  for (int c = 0; c < b.Columns(); ++c) {
    if (!b.DropCoin(maximizing ? 2 : 1, c)) continue;
    ++g_positions;
    const int s = Plain(depth - 1, b, !maximizing);
    best = maximizing ? std::max(best, s) : std::min(best, s);
    b.RemoveTopCoin(c);
  }
  return best;
}

void BM_HardReplyToCentreOpening(benchmark::State& state) {
  const bool plain = state.range(0) != 0;
  double seconds = 0;
  for (auto _ : state) {
    Connect4Board b = CentreOpening();
    g_positions = 0;
    const auto start = std::chrono::steady_clock::now();
    if (plain) {
      int best = -1000;
      for (int c = 0; c < 7; ++c)
        if (b.DropCoin(2, c)) {
          ++g_positions;
          best = std::max(best, Plain(7, b, false));
          b.RemoveTopCoin(c);
        }
      benchmark::DoNotOptimize(best);
    } else {
      benchmark::DoNotOptimize(Ai::BestColumns(7, b));
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (plain) state.counters["positions"] = static_cast<double>(g_positions);
  state.counters["share_of_60fps_frame"] = seconds / static_cast<double>(state.iterations()) * 60.0;
}

void BM_FrameWhileSearching(benchmark::State& state) {
  bench::PartitaControCPU partita(true);
  auto& h = partita.h;
  ControllerConnect4* k = partita.Apri<ControllerConnect4>(state, "03_CONNECT4");
  if (!k) return;
  // Mid-play: red has dropped a disc in the middle and it is falling while blue searches.
  h.RunUntil([&] { return k->inputEnabled(); }, 10);
  const Vector3 p = k->_gameCamera->WorldToScreenPoint({4, 3, 0});
  h.FingerDown(0, {p.x, p.y});
  h.Step(2);
  h.FingerUp(0);
  h.Step();
  std::atomic<bool> stop{false};
  std::thread load([&] {
    while (!stop.load()) Ai::BestColumns(7, CentreOpening(), &stop);
  });
  partita.MisuraFrame(state);
  stop = true;
  load.join();
}

void BM_WinRateAgainstRandomRed(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  int blue = 0, red = 0, draws = 0, games = 0;
  for (auto _ : state) {
    blue = red = draws = games = 0;
    for (unsigned seed = 1; seed <= 40; ++seed, ++games) {
      std::mt19937 redRnd(seed), blueRnd(seed * 7919u);
      Connect4Board b(7, 6);
      int turn = 1;
      while (!b.Winner() && !b.IsFull()) {
        int column;
        if (turn == 1) {
          std::vector<int> free;
          for (int col = 0; col < 7; ++col)
            if (b.ColumnFree(col)) free.push_back(col);
          column = free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(redRnd)];
        } else {
          column = Ai::ChooseColumn(depth, b, blueRnd);
        }
        b.DropCoin(turn, column);
        turn = 3 - turn;
      }
      const std::optional<int> w = b.Winner();
      (w == 2 ? blue : w == 1 ? red : draws)++;
    }
  }
  state.counters["blue_wins"] = static_cast<double>(blue) / games;
  state.counters["red_wins"] = static_cast<double>(red) / games;
  state.counters["draws"] = static_cast<double>(draws) / games;
}

}  // namespace

BENCHMARK(BM_HardReplyToCentreOpening)->Arg(0)->Arg(1)->ArgNames({"plain"})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrameWhileSearching)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WinRateAgainstRandomRed)->Arg(2)->Arg(5)->Arg(7)->ArgNames({"depth"})->Unit(benchmark::kMillisecond)->Iterations(1);
