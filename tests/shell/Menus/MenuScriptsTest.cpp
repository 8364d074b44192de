// The product through its menus, driven by the input scripts of tests/shell/Scripts exactly as
// `ludoverra --input-script` replays them: consent on the first launch, then on the second launch
// tic-tac-toe against the computer at Hard through the play-mode and difficulty panels, back to the
// menu, and the back key closing a panel, showing the exit toast and quitting.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/InputScript.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Services.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "engine/testing/TestHarness.h"
#include "shell/Controller/Controller.h"
#include "shell/Menus/ControllerMenu.h"

using Quorvane::Vessaros::Controller;
using Quorvane::Vessaros::Menus::ControllerMenu;

namespace {

std::string Script(const std::string& name) {
  // The build's assets live in build/<preset>/assets; the scripts beside these tests.
  return (std::filesystem::path(LUDO_TEST_ASSETS) / ".." / ".." / ".." / "tests" / "shell" / "Scripts" / name).string();
}

engine::HarnessOptions Opzioni() {
  engine::HarnessOptions o;
  o.frameSeconds = 1.0 / 30;
  o.echoLog = false;
  return o;
}

std::unique_ptr<engine::InputScriptPlayer> Avvia(const std::string& file) {
  engine::InputScript script;
  std::string error;
  EXPECT_TRUE(engine::InputScript::Load(Script(file), script, error)) << error;
  auto player = std::make_unique<engine::InputScriptPlayer>(std::move(script));
  player->Start();
  EXPECT_NE(engine::SceneManager::LoadScene("Loader"), nullptr);
  return player;
}

TEST(MenuScripts, ConsentThenTicTacToeAgainstTheComputerAtHardThenBackToQuit) {
  std::string dati;
  {
    engine::TestHarness h(Opzioni());
    auto player = Avvia("consenso.json");
    ASSERT_TRUE(h.RunUntil([&] { return h.HasLog("LoaderView: : MainView ready"); }, 60));
    EXPECT_TRUE(player->finished());
    EXPECT_EQ(engine::Prefs().GetInt("accensioni"), 1);
    engine::Prefs().Save();
    // The second launch reads the same private folder.
    dati = h.dataDir() + "-copia";
    std::filesystem::copy(h.dataDir(), dati, std::filesystem::copy_options::recursive);
  }
  engine::TestHarness h(Opzioni());
  for (const auto& f : std::filesystem::directory_iterator(dati))
    std::filesystem::copy(f.path(), std::filesystem::path(h.dataDir()) / f.path().filename(),
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(dati);
  const int uscite = engine::Device::moveTaskToBackCount();
  auto player = Avvia("tris_contro_computer.json");
  ASSERT_TRUE(h.RunUntil([&] { return h.HasLog("LoaderView: : MainView ready"); }, 60));
  EXPECT_FALSE(h.HasLog("MenuStart"));
  EXPECT_EQ(engine::Prefs().GetInt("accensioni"), 2);

  ASSERT_TRUE(h.RunUntil([&] { return h.HasLog("Starting game 04_TRIS"); }, 10));
  Controller* c = Controller::Instance();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->CPU);
  EXPECT_EQ(c->impostazioneDifficolta, Difficolta::Hard);
  ASSERT_TRUE(h.RunUntil([&] { return h.HasLog("Closing scene finished"); }, 30));
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 1);  // not a tie here: the computer at Hard wins
  EXPECT_TRUE(c->IsMenuView());

  ControllerMenu* cm = ControllerMenu::Instance();
  ASSERT_TRUE(h.RunUntil([&] { return cm->menuAperto.get() == cm->menuOpzioni.get() && cm->menuOpzioni; }, 20));
  ASSERT_TRUE(h.RunUntil([&] { return !cm->menuOpzioni->gameObject().activeSelf(); }, 3));  // back closes it
  EXPECT_EQ(cm->menuAperto.get(), nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return cm->IsToastUscitaAttivo(); }, 3));  // then the exit toast
  ASSERT_TRUE(h.RunUntil([&] { return engine::Device::moveTaskToBackCount() == uscite + 1; }, 3));  // then quits
  h.RunFor(0.5);
  EXPECT_TRUE(player->finished());
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "InputScript"));  // every press found its target
}

}  // namespace
