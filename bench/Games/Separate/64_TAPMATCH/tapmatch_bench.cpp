// The tile-matching level pipeline: loading and dealing the largest authored level, and the test
// solver's time to play one level (the levels taken in turn, loading not timed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelLoader.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/Power.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/TapMatchUser.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Controllers/LevelStackController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/TapMatchController.h"
#include "bench/PartitaControCPU.h"
#include "engine/testing/TestHarness.h"
#include "shared/Models/GameUser.h"
#include "tests/Games/Separate/64_TAPMATCH/TapMatchSolver.h"

namespace {

using namespace Quorvane::Vessaros::TapMatch::Levels::Model;

// Builds a dealt level for a config path. The tile set follows the chapter number read from the
// path, and each call hands over a new initializer, so no deal shares one with another.
std::unique_ptr<Level> Load(const std::string& path) {
  return LevelLoader::LoadLevel(
      path, std::make_unique<GameLevelInitializer>(TileSet::ForChapter(LevelLoader::GetChapterNumber(path))));
}

// Loads every configured level in turn and keeps the path with the most tiles. The comparison is
// strict, so the first of equal levels wins: counts of 60, 72, 72 give the second. With no
// configs, or no tiles in any, the path stays empty.
std::string LargestLevelPath() {
  std::string best;
  size_t most = 0;
  for (const LevelConfig* c : LevelLoader::levelConfigs().linearLevelConfigs()) {
    // A null initializer is enough here, since only the tile count is read.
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
  // The search loads every level, so it stays outside the timed loop.
  const std::string path = LargestLevelPath();
  size_t tiles = 0;
  for (auto _ : state) {
    // The level is freed at the end of each pass, so the time covers its release as well as
    // loading and dealing.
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
    // The index wraps round: with three levels the order is 0, 1, 2, 0. The list must not be
    // empty, or the modulo would divide by zero.
    auto level = Load(levels[next++ % levels.size()]->path);
    state.ResumeTiming();
    tapmatch_test::Solver solver(*level);
    // An empty result counts as unsolved; any other adds one.
    solved += !solver.Solve().empty();
  }
  // Averaging over the iterations turns the count into a share: 390 solved out of 520 shows as
  // 0.75.
  state.counters["solved"] = benchmark::Counter(static_cast<double>(solved), benchmark::Counter::kAvgIterations);
  LevelLoader::ResetLevelConfigs();
}
// The fixed count makes every run take the same sequence of levels, so times and solved shares can
// be compared.
BENCHMARK(BM_SolverPerLevel)->Unit(benchmark::kMicrosecond)->Iterations(520);

// One frame of the game on the largest authored level: every tile view on the board alive and two
// tiles flying to the tray (their flights made long enough to last the whole measurement).
void BM_FrameLargestLevelTwoTilesInFlight(benchmark::State& state) {
  using namespace Quorvane::Vessaros;
  bench::PartitaControCPU p(state.range(0) != 0);
  LevelLoader::ResetLevelConfigs();
  Model::GameUser::ClearCache();
  TapMatch::Game::Model::TapMatchUser::ClearInstance();
  TapMatch::Game::Model::Power::ClearRegistry();
  const std::string path = LargestLevelPath();
  auto* user = Model::GameUser::FindOrInitialize("64_TAPMATCH");
  user->levelNumber = LevelLoader::GetLevelNumber(path);
  user->Save();
  // The level number must be saved before the caches are dropped and the game is opened, so that
  // the game starts from the stored user. The user pointer is not used after this.
  Model::GameUser::ClearCache();
  TapMatch::Game::Model::TapMatchUser::ClearInstance();
  auto* game = p.Apri<TapMatch::TapMatchController>(state, "64_TAPMATCH", Difficolta::Easy);
  if (!game) return;
  using TapMatch::Levels::View::LevelView;
  // The view and its level may not exist during the first frames, hence the null checks before the
  // state is read.
  const bool playing = p.h.RunUntil([] {
    LevelView* b = LevelView::instance;
    return b && b->level && b->level->state == Level::State::Running && !b->inputBlocked();
  }, 20);
  if (!playing) {
    state.SkipWithError("the largest level did not start");
    return;
  }
  Level* level = LevelView::instance->level;
  // The pointers are copied out first, so the loop does not walk the accessible tiles while
  // stacking may change them. The level must offer at least two.
  std::vector<Tile*> two(level->accessibleTiles.begin(), level->accessibleTiles.begin() + 2);
  for (Tile* t : two) TapMatch::Levels::Controllers::LevelStackController::instance->PerformStacked(t, true, 1e6f);
  p.h.RunFor(3);  // the revalidation's view updates and the cover hiding settle
  p.MisuraFrame(state);
  // The two flying tiles are added by hand to the content node's children: 70 children give 72.
  state.counters["tile_views"] = static_cast<double>(LevelView::instance->contentChild->transform().childCount() + 2);
  // Counted after the measurement, so a value of 2 shows that both flights outlasted it.
  state.counters["flying"] = static_cast<double>(std::count_if(level->stack->entries.begin(), level->stack->entries.end(),
                                                               [](const LevelStack::Entry& e) { return e.tile->stacking; }));
  LevelLoader::ResetLevelConfigs();
}
BENCHMARK(BM_FrameLargestLevelTwoTilesInFlight)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);

}  // namespace
