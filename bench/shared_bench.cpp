// App services: one metrics record built and queued, and a model resolved through the container.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/store/Settings.h"
#include "shared/Models/Container.h"
#include "shared/Models/RemoteConfigBase.h"
#include "shared/Models/User.h"
#include "shared/Trackings/SessionTracking.h"
#include "shared/Trackings/SharedLogstashTracking.h"
#include "shared/Trackings/SharedTracking.h"
#include "shared/Trackings/Tracking.h"

namespace {

using namespace Quorvane;

// Preferences and the device id go to a throw-away folder, never the user's data folder.
engine::EngineOptions Options() {
  static std::string dir = [] {
    char pattern[] = "/tmp/shared_bench_XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  engine::EngineOptions o;
  o.dataDir = dir;
  return o;
}

void RegisterModels() {
  auto& c = Shared::Models::Container::instance();
  c.RegisterSingleton<Shared::Models::User, Vessaros::Models::VessarosUser>();
  c.RegisterSingleton<Vessaros::Models::VessarosUser, Vessaros::Models::VessarosUser>();
  c.RegisterSingleton<Shared::Models::RemoteConfigBase, Vessaros::Models::RemoteConfigModel>();
  c.RegisterSingleton<Vessaros::Models::RemoteConfigModel, Vessaros::Models::RemoteConfigModel>();
}

// A level-begin event raised, completed into its record (sampled fields included), written as
// JSON and queued for the collector. No frame runs, so the first request stays in flight and the
// queue stays at its limit, dropping its oldest record each time.
void BM_MetricsRecordBuiltAndQueued(benchmark::State& state) {
  engine::Logger::SetEchoToStderr(false);
  engine::Settings::SetOverride("net.metricsHost", "http://127.0.0.1:9");
  {
    engine::Engine e(Options());
    Shared::Utils::ThreadUtil::Initialize();
    e.Step(1.0 / 60);
    RegisterModels();
    Shared::Trackings::SharedTracking::Initialize(
        {Shared::Trackings::TrackingType::Of<Vessaros::Trackings::VessarosLogstashTracking>("VessarosLogstashTracking"),
         Shared::Trackings::TrackingType::Of<Shared::Trackings::SessionTracking>("SessionTracking")});
    auto& tracking = Vessaros::Trackings::Tracking::instance();
    for (auto _ : state) tracking.TrackLevelBegin("7_TRIS", "SinglePlayer", "Medium", 3, 12.25f);
    state.SetItemsProcessed(state.iterations());
  }
  engine::Settings::Reset();
}
BENCHMARK(BM_MetricsRecordBuiltAndQueued);

// GetInstance of a base type and of its implementation once the object exists.
void BM_ContainerResolution(benchmark::State& state) {
  engine::Engine e(Options());
  RegisterModels();
  auto& c = Shared::Models::Container::instance();
  benchmark::DoNotOptimize(c.GetInstance<Shared::Models::User>());
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.GetInstance<Shared::Models::User>());
    benchmark::DoNotOptimize(c.GetInstance<Vessaros::Models::VessarosUser>());
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ContainerResolution);

}  // namespace
