// The game's executable: a window (or, with --headless, a deterministic run without one).
//
// Exit codes: 0 the run finished; 1 something failed while running (the renderer, the first
// scene, writing the screenshot or the log); 2 a bad argument or a file named on the command line
// that cannot be used. Nothing is written (not even the log file) until every argument is checked.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/base/LeakSuppressions.h"
#include "app/Startup.h"
#include "engine/base/BoundedRead.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Files.h"
#include "engine/store/Settings.h"
#include "shell/Avvio/PartitaDiretta.h"

namespace {

int Fail(const std::string& message, int code = 2) {
  std::fprintf(stderr, "ludoverra: %s\n", message.c_str());
  return code;
}

bool HasText(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options opt;
  std::string error;
  if (!app::ParseOptions(argc, argv, opt, error)) return Fail(error + "\n" + app::Usage());
  if (opt.help) {
    std::puts(app::Help());
    return 0;
  }

  // Check every file named on the command line before anything starts; none is created or
  // truncated here.
  engine::InputScript script;
  if (!opt.inputScript.empty() && !engine::InputScript::Load(opt.inputScript, script, error))
    return Fail("cannot use the input script: " + error);
  if (!opt.logFile.empty() && !app::CanCreateFile(opt.logFile, false, error))
    return Fail("cannot write the log file " + engine::Excerpt(opt.logFile, 256) + ": " + error);
  if (!opt.screenshot.empty() && !app::CanCreateFile(opt.screenshot, true, error))
    return Fail("cannot write the screenshot " + engine::Excerpt(opt.screenshot, 256) + ": " + error);
  if (!opt.dataDir.empty()) {
    if (!engine::Files::CreateDirectories(opt.dataDir, &error))
      return Fail("cannot use the data directory " + engine::Excerpt(opt.dataDir, 256) + ": " + error);
    engine::Files::SetPrivateDir(opt.dataDir);
  }
  // Without a display SDL would fall back to a window nobody sees, and the run would never end.
  if (!opt.headless && !opt.listGames && !HasText("DISPLAY") && !HasText("WAYLAND_DISPLAY") && !HasText("SDL_VIDEODRIVER"))
    return Fail("no display to open a window on (DISPLAY is not set): run with --headless, or under xvfb-run", 1);

  engine::EngineOptions eo;
  eo.headless = opt.headless;
  if (opt.seed) eo.seed = *opt.seed;
  eo.dataDir = opt.dataDir;
  engine::Engine engine(eo);

  if (!app::CheckFirstScene(opt.scene, error)) return Fail(error);
  // Every argument is good: from here on the run writes.
  if (!opt.logFile.empty() && !engine::Logger::SetFile(opt.logFile))
    return Fail("cannot write the log file " + engine::Excerpt(opt.logFile, 256), 1);

  app::LoadSettings(opt.settings);
  if (opt.listGames) {
    if (!Quorvane::Vessaros::ElencoGiochi(std::cout, error)) return Fail(error, 1);
    return 0;
  }

  engine::RenderOptions ro;
  ro.headless = opt.headless;
  if (!engine::RenderSystem::Init(ro)) return Fail("cannot start the renderer (see the log)", 1);

  app::StartServices(opt.headless);
  std::unique_ptr<engine::InputScriptPlayer> player;
  if (!opt.inputScript.empty()) {
    player = std::make_unique<engine::InputScriptPlayer>(std::move(script));
    player->Start();
  }
  // With --game the run opens that minigame and ends once it has ended.
  std::unique_ptr<Quorvane::Vessaros::PartitaDiretta> partita;
  if (!opt.game.empty()) {
    Quorvane::Vessaros::RichiestaPartita richiesta;
    richiesta.id = opt.game;
    Difficolta d{};
    if (Quorvane::Vessaros::LeggiDifficolta(opt.vsCpu, d)) richiesta.controCPU = d;
    if (Quorvane::Vessaros::LeggiDifficolta(opt.difficulty, d)) richiesta.difficolta = d;
    partita = std::make_unique<Quorvane::Vessaros::PartitaDiretta>();
    if (!partita->Avvia(richiesta, error)) {
      engine::RenderSystem::Shutdown();
      return Fail(error, 2);
    }
  } else if (!app::OpenFirstScene(opt.scene, error)) {
    engine::RenderSystem::Shutdown();
    return Fail(error, 1);
  }

  const double fixedFrame = 1.0 / 60.0;
  uint64_t last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  bool gameEnded = false;
  for (long long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
    if (engine.quitRequested()) break;
    if (partita && (gameEnded = partita->Finita())) break;
    double dt = fixedFrame;
    if (!opt.headless) {
      // Real time, capped by the target frame rate (vsync otherwise).
      int fps = engine::Application::targetFrameRate();
      uint64_t now = SDL_GetPerformanceCounter();
      dt = static_cast<double>(now - last) / freq;
      if (fps > 0 && dt < 1.0 / fps) {
        SDL_Delay(static_cast<uint32_t>((1.0 / fps - dt) * 1000.0));
        now = SDL_GetPerformanceCounter();
        dt = static_cast<double>(now - last) / freq;
      }
      last = now;
      if (frame == 0) dt = fixedFrame;
    }
    // Headless, only the frame the screenshot shows is drawn.
    if (!opt.screenshot.empty() && frame == opt.frames - 1) engine::RenderSystem::RequestFrame();
    engine.Step(dt);
  }

  bool gameClosedWithoutEnd = false;
  if (gameEnded) {
    const std::string result = partita->Risultato();
    if (!result.empty()) std::printf("result: %s\n", result.c_str());
    else gameClosedWithoutEnd = true;
    std::fflush(stdout);
  }
  std::string shotError;
  const bool shotOk = opt.screenshot.empty() || app::SaveScreenshot(opt.screenshot, shotError);
  engine.Quit();
  app::StopServices();
  engine::RenderSystem::Shutdown();
  engine::Logger::SetFile("");
  const std::string logError = engine::Logger::FileError();
  int code = 0;
  if (!shotOk) code = Fail(shotError, 1);
  if (!logError.empty()) code = Fail("cannot write the log file " + engine::Excerpt(opt.logFile, 256) + ": " + logError, 1);
  if (code == 0 && gameClosedWithoutEnd)
    code = Fail("the game " + opt.game + " closed without an end (see the log)", 1);
  return code;
}
