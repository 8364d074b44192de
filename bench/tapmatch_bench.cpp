// The tile-matching level pipeline: loading and dealing the largest authored level, and the test
// solver's time to play one level (the levels taken in turn, loading not timed).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelLoader.h"
#include "engine/testing/TestHarness.h"
#include "tests/Games/Separate/64_TAPMATCH/TapMatchSolver.h"

namespace {

using namespace Quorvane::Vessaros::TapMatch::Levels::Model;

// The chapter number read from the path picks the tile set, and the initializer built on it is
// what deals the tiles.
std::unique_ptr<Level> Load(const std::string& path) {
  return LevelLoader::LoadLevel(
      path, std::make_unique<GameLevelInitializer>(TileSet::ForChapter(LevelLoader::GetChapterNumber(path))));
}

// Loads each configured level once without an initializer, since only the tile count matters here.
// The strict comparison keeps the first of equally large levels, and the path stays empty if no
// level has tiles.
std::string LargestLevelPath() {
  std::string best;
  size_t most = 0;
  for (const LevelConfig* c : LevelLoader::levelConfigs().linearLevelConfigs()) {
    auto level = LevelLoader::LoadLevel(c->path, nullptr);
    if (level->allTiles.size() > most) {
      most = level->allTiles.size();
      best = c->path;
    }
  }
  return best;
}

void BM_LoadAndDealLargestLevel(benchmark::State& state) {
  engine::TestHarness h{engine::HarnessOptions{.echoLog = false}};
  LevelLoader::ResetLevelConfigs();
  // Searched before the loop, so loading every level is not part of the measured time.
  const std::string path = LargestLevelPath();
  size_t tiles = 0;
  for (auto _ : state) {
    auto level = Load(path);
    tiles = level->allTiles.size();
    benchmark::DoNotOptimize(level.get());
  }
  state.counters["tiles"] = static_cast<double>(tiles);
  LevelLoader::ResetLevelConfigs();
}
BENCHMARK(BM_LoadAndDealLargestLevel)->Unit(benchmark::kMillisecond);

void BM_SolverPerLevel(benchmark::State& state) {
  engine::TestHarness h{engine::HarnessOptions{.echoLog = false}};
  LevelLoader::ResetLevelConfigs();
  const auto& levels = LevelLoader::levelConfigs().linearLevelConfigs();
  size_t next = 0;
  long long solved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Wraps round the list, which must not be empty: with 200 levels, iteration 200 plays level 0
    // again.
    auto level = Load(levels[next++ % levels.size()]->path);
    state.ResumeTiming();
    tapmatch_test::Solver solver(*level);
    // Adds 1 for a non-empty solution. Averaged over the iterations, the counter is the solved
    // share: 390 of 520 gives 0.75.
    solved += !solver.Solve().empty();
  }
  state.counters["solved"] = benchmark::Counter(static_cast<double>(solved), benchmark::Counter::kAvgIterations);
  LevelLoader::ResetLevelConfigs();
}
// The fixed count makes every run play the same sequence of levels, so times and solved shares
// compare.
BENCHMARK(BM_SolverPerLevel)->Unit(benchmark::kMicrosecond)->Iterations(520);

}  // namespace
