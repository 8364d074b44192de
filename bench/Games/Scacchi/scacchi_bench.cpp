// Chess against the computer (Hard), through the real "Gioco" scene and the game's template:
// - one frame in mid-play as a share of a 60 fps frame (16.7 ms): the game's logic, its touch area,
//   the shell's UI and tweens, and the headless software picture of 540 x 960 when asked for;
// - the computer's move (MossaCPU, which runs on the main thread inside one frame) over whole games
//   against a red that plays at random: its mean and its worst call, each as a share of that frame,
//   and on a set position where every step of its search runs to its end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "Games/Scacchi/ControllerScacchi.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/GameObject.h"

namespace {

using Quorvane::Vessaros::Scacchi::Casella;
using Quorvane::Vessaros::Scacchi::ControllerScacchi;
using Quorvane::Vessaros::Scacchi::PezzoScacchi;
using Tipo = PezzoScacchi::TipoPezzo;

constexpr double kFrame = 1.0 / 60.0;

// The screen pixel of a square's centre on the 540 x 960 screen (60 pixels per square).
engine::Vector2 Pixel(int x, int y) { return {270 + 60 * (x + 0.5f - 4), 480 + 60 * (y + 0.5f - 4)}; }

// Red's random move through two taps; false when red has none.
bool MossaRossa(bench::PartitaControCPU& p, ControllerScacchi& s, std::mt19937& rnd) {
  std::vector<PezzoScacchi*> pezzi;
  for (PezzoScacchi* pz : s.PrendiPezziViviGiocatore(Giocatore::ROSSO))
    if (!pz->TrovaCaselleDovePossoMuovermi(false).empty()) pezzi.push_back(pz);
  if (pezzi.empty()) return false;
  PezzoScacchi* pz = pezzi[std::uniform_int_distribution<size_t>(0, pezzi.size() - 1)(rnd)];
  const std::vector<Casella*> lista = pz->TrovaCaselleDovePossoMuovermi(false);
  const Casella* a = lista[std::uniform_int_distribution<size_t>(0, lista.size() - 1)(rnd)];
  p.h.Tap(0, Pixel(pz->casella->coordinate.x, pz->casella->coordinate.y));
  p.h.Tap(0, Pixel(a->coordinate.x, a->coordinate.y));
  return true;
}

void BM_FrameScacchiControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  ControllerScacchi* s = p.Apri<ControllerScacchi>(state, "01_SCACCHI");
  if (!s) return;
  // Mid-play: a few moves each, then red's turn with a piece selected.
  std::mt19937 rnd(1);
  for (int mossa = 0; mossa < 6 && !s->vinto; ++mossa) {
    p.h.RunUntil([&] { return s->vinto || (s->canTap && s->turno == Giocatore::ROSSO); }, 10);
    if (!s->vinto) MossaRossa(p, *s, rnd);
  }
  p.h.RunUntil([&] { return s->vinto || (s->canTap && s->turno == Giocatore::ROSSO); }, 10);
  if (s->TrovaCasella(6, 0)->pezzoSopra) p.h.Tap(0, Pixel(6, 0));
  p.MisuraFrame(state);
}

// Each iteration plays one whole game; every computer move is taken at the start of its turn and
// timed alone (the one the turn schedules then finds the move made and does nothing).
void BM_MossaCPUInPartita(benchmark::State& state) {
  double somma = 0, peggiore = 0;
  long chiamate = 0;
  unsigned seme = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::PartitaControCPU p(false);
    ControllerScacchi* s = p.Apri<ControllerScacchi>(state, "01_SCACCHI");
    if (!s) return;
    s->difficoltaCalcolata = 1;  // capture and flee on every move: the longest path
    std::mt19937 rnd(++seme);
    bool bluFatto = false;  // this blue turn's move has been made
    p.h.RunUntil([&] {
      if (s->vinto) return true;
      if (s->turno == Giocatore::ROSSO) bluFatto = false;
      if (s->turno == Giocatore::BLU && !bluFatto) {
        bluFatto = true;
        const auto inizio = std::chrono::steady_clock::now();
        s->MossaCPU();
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        somma += t;
        peggiore = std::max(peggiore, t);
        ++chiamate;
      } else if (s->canTap && s->turno == Giocatore::ROSSO && !s->pedinaInMano) {
        MossaRossa(p, *s, rnd);
      }
      return s->vinto;
    }, 900);
    state.ResumeTiming();
  }
  state.counters["computer_moves"] = static_cast<double>(chiamate);
  state.counters["mean_share_of_60fps_frame"] = chiamate ? somma / static_cast<double>(chiamate) / kFrame : 0;
  state.counters["worst_share_of_60fps_frame"] = peggiore / kFrame;
}

// A set position where every step runs to its end: no red piece is within blue's reach, every blue
// piece is attacked and none has a square red does not attack, so the computer walks each step and
// ends with a random draw. Blue's rooks stand among red's pawns and knights, which attack them
// without being on their lines; red's queens sweep every square the rooks could go to.
void BM_MossaCPUPosizionePesante(benchmark::State& state) {
  bench::PartitaControCPU p(false);
  ControllerScacchi* s = p.Apri<ControllerScacchi>(state, "01_SCACCHI", Difficolta::Hard);
  if (!s) return;
  p.h.RunUntil([&] { return s->pezziGenerati && s->canTap; }, 10);
  for (auto& colonna : s->scacchiera)
    for (Casella& q : colonna)
      if (q.pezzoSopra) {
        q.pezzoSopra->gameObject().SetActive(false);
        q.pezzoSopra = nullptr;
      }
  auto metti = [&](int x, int y, Tipo t, Giocatore g) { return s->GeneraPezzo(s->TrovaCasella(x, y), t, g); };
  metti(0, 0, Tipo::Re, Giocatore::ROSSO);
  for (int x = 0; x < 8; ++x) metti(x, 3, Tipo::Regina, Giocatore::ROSSO);
  for (int x = 1; x < 8; ++x) metti(x, 1, Tipo::Pedone, Giocatore::ROSSO);
  metti(7, 7, Tipo::Re, Giocatore::BLU);
  for (int x = 0; x < 7; ++x) metti(x, 7, Tipo::Torre, Giocatore::BLU);
  for (int x = 0; x < 8; ++x) metti(x, 6, Tipo::Cavallo, Giocatore::BLU);
  s->difficoltaCalcolata = 1;
  double somma = 0, peggiore = 0;
  for (auto _ : state) {
    s->turno = Giocatore::BLU;
    s->pezzoMosso = nullptr;
    const auto inizio = std::chrono::steady_clock::now();
    s->MossaCPU();
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    somma += t;
    peggiore = std::max(peggiore, t);
    state.PauseTiming();
    // Undo the move before the board changes: drop its pending steps and restore the marks.
    PeltoTween::Cancella(&s->gameObject());
    if (PezzoScacchi* m = s->pezzoMosso) {
      PeltoTween::Cancella(&m->gameObject());
      m->gameObject().transform().SetPosition(
          {m->casella->coordinate.x + 0.5f, m->casella->coordinate.y + 0.5f, 0});
      m->maiMosso = true;
      m->avanzatoDiDueCase = false;
    }
    s->ultimoPezzoMossoBlu = nullptr;
    state.ResumeTiming();
  }
  state.counters["mean_share_of_60fps_frame"] = somma / static_cast<double>(state.iterations()) / kFrame;
  state.counters["worst_share_of_60fps_frame"] = peggiore / kFrame;
}

}  // namespace

BENCHMARK(BM_FrameScacchiControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MossaCPUInPartita)->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MossaCPUPosizionePesante)->Unit(benchmark::kMicrosecond);
