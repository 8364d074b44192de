// Start-up to the first frame: the game run for one frame against a bare SDL window opening, both
// started as fresh processes in the same run, one after the other. With a display (DISPLAY set,
// e.g. under xvfb-run) both open real windows; without one the game runs headless and the bare
// window opens on SDL's dummy video driver. Counters: medians in milliseconds and their ratio.
//
//   build/<preset>/bench/startup_bench [--app=<executable>]   (another build's game, to compare)
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string g_app = LUDO_STARTUP_APP;
std::string g_dataDir;
double g_lastRatio = 0, g_lastApp = 0, g_lastBare = 0;

bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// Wall time of one run of the program, in milliseconds; negative when it fails.
double RunMs(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const auto& e : extraEnv) env.push_back(e);
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  const bool display = HasDisplay();
  std::vector<std::string> bareEnv{"SDL_AUDIODRIVER=dummy"};
  if (!display) bareEnv.push_back("SDL_VIDEODRIVER=dummy");
  std::vector<std::string> app{g_app, "--frames", "1", "--data-dir", g_dataDir};
  if (!display) app.push_back("--headless");
  std::vector<double> bare, game;
  for (auto _ : state) {
    double b = RunMs({LUDO_STARTUP_BARE}, bareEnv);
    double g = RunMs(app, {"SDL_AUDIODRIVER=dummy"});
    if (b < 0 || g < 0) {
      state.SkipWithError(b < 0 ? "the bare window program failed" : "the game failed to start");
      return;
    }
    bare.push_back(b);
    game.push_back(g);
    state.SetIterationTime(g / 1000.0);
  }
  g_lastBare = Median(bare);
  g_lastApp = Median(game);
  g_lastRatio = g_lastBare > 0 ? g_lastApp / g_lastBare : 0;
  state.counters["game_ms"] = g_lastApp;
  state.counters["bare_window_ms"] = g_lastBare;
  state.counters["ratio"] = g_lastRatio;
  state.SetLabel(display ? "window" : "headless");
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--app=", 6) == 0) g_app = argv[i] + 6;
    else rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  auto dir = std::filesystem::temp_directory_path() / ("startup_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  g_dataDir = dir.string();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (g_lastRatio > 0)
    std::printf("start-up to the first frame: %.1f ms, a bare SDL window: %.1f ms, ratio %.2f\n", g_lastApp, g_lastBare,
                g_lastRatio);
  return 0;
}
