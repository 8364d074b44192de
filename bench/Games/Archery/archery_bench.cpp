// One frame of archery in mid-play against the computer (Hard), through the real "Gioco" scene and
// the game's template, as a share of a 60 fps frame (16.7 ms): a layout of targets, the computer's
// bow aiming by its ray and shooting, red drawing and shooting every second, arrows in flight with
// their triggers, the strings and quivers, the shell's UI, and with picture=1 the headless software
// picture of 540 x 960. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Archery/ControllerArchery.h"
#include "Games/Archery/SchemaArchery.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Archery::ControllerArchery;

void BM_FrameArcheryControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerArchery* k = p.Apri<ControllerArchery>(state, "11_ARCHERY");
  if (!k) return;
  h.RunUntil([&] { return k->canTap && k->schemaAttivo; }, 10);
  h.RunFor(1);
  int frame = 0;
  // The scores are held at zero so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] {
    k->punteggioRosso = k->punteggioBlu = 0;
    const int f = ++frame % 60;
    if (f == 0) h.FingerDown(0, {290, 130});
    else if (f < 20) h.FingerMove(0, {290.0f - f, 130.0f - 2 * f});
    else if (f == 20) h.FingerUp(0);
  });
}

}  // namespace

BENCHMARK(BM_FrameArcheryControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
