// One frame of the dance-off in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): the rhythm at 0.8 (up to
// two note pairs a wave), forty pooled notes moved by the two speakers, the computer's decisions,
// the dancers' state machines, the glittering floor, the song's pitch, the shell's UI, and the
// headless software picture of 540 x 960. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/DiscoDance/ControllerDiscoDance.h"
#include "Games/DiscoDance/GiocatoreDiscoDance.h"
#include "Games/DiscoDance/PedanaDiscoDance.h"
#include "bench/PartitaControCPU.h"
#include "engine/audio/components/AudioSource.h"

namespace {

using Quorvane::Vessaros::DiscoDance::ControllerDiscoDance;

void BM_FrameDiscoDanceControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerDiscoDance* k = p.Apri<ControllerDiscoDance>(state, "32_DISCODANCE");
  if (!k) return;
  h.RunUntil([&] { return k->canTap && k->tuttiPoolInizializzati; }, 10);
  k->ImpostaRitmo(0.8f);
  k->velocitaAumentoRitmo = 0;
  // Red presses a pad every half second; the song is kept from its end and the scores at zero.
  int frame = 0;
  auto gioca = [&] {
    if (++frame % 30 == 0) (frame % 60 == 0 ? k->giocatoreRosso->pedanaSinistra : k->giocatoreRosso->pedanaDestra)->Premi();
    if (k->musica->time() > 30) k->musica->SetTime(10);
    k->punteggioRosso = k->punteggioBlu = 0;
  };
  for (int i = 0; i < 180; ++i) {
    gioca();
    h.Step();
  }
  p.MisuraFrame(state, gioca);
}

}  // namespace

BENCHMARK(BM_FrameDiscoDanceControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
