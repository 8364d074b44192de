// Checkers against the computer (Hard), through the real "Gioco" scene and the game's template:
// - one frame in mid-play as a share of a 60 fps frame (16.7 ms): the board's touch area, 24
//   pooled pieces with their markers, the shell's UI and tweens, and with picture=1 the headless
//   software picture of 540 x 960;
// - the rules' heaviest step, the beginning of a turn on the full opening board (every piece's
//   destinations, found by scanning the board), also as a share of a 60 fps frame. The computer
//   searches nothing: its move is a few random draws over that list.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <chrono>

#include "Games/Dama/ControllerDama.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Dama::ControllerDama;

void BM_FrameDamaControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerDama* t = p.Apri<ControllerDama>(state, "02_DAMA");
  if (!t) return;
  // Mid-play: red has moved a man and the computer has answered.
  h.RunUntil([&] { return t->canTap && t->turno == Giocatore::ROSSO; }, 10);
  h.Tap(0, {150, 390});  // the man on (2, 2)
  h.Tap(0, {210, 450});  // to (3, 3)
  h.RunUntil([&] { return t->canTap && t->turno == Giocatore::ROSSO; }, 10);
  p.MisuraFrame(state);
}

void BM_InizioTurnoSullaScacchieraPiena(benchmark::State& state) {
  bench::PartitaControCPU p(false);
  ControllerDama* t = p.Apri<ControllerDama>(state, "02_DAMA");
  if (!t) return;
  p.h.RunUntil([&] { return t->canTap && t->turno == Giocatore::ROSSO; }, 10);
  double secondi = 0;
  for (auto _ : state) {
    const auto inizio = std::chrono::steady_clock::now();
    t->IniziaTurno();
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    benchmark::DoNotOptimize(t->listaPezziEligible.size());
  }
  state.counters["share_of_60fps_frame"] = secondi / static_cast<double>(state.iterations()) * 60.0;
}

}  // namespace

BENCHMARK(BM_FrameDamaControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InizioTurnoSullaScacchieraPiena)->Unit(benchmark::kMicrosecond);
