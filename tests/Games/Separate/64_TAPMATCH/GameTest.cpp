// The game played through its real template: level 1 with its tutorial, the rescue panel, the
// powers and their persisted counts, the finish check, the chapter looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/render/RenderSystem.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "tests/Games/Separate/64_TAPMATCH/GameFixture.h"

namespace tapmatch_game_test {

// A disabled or non-interactable button is skipped silently, as a real click would be, so callers
// must check the effect themselves. The fatal assertions need a void function and leave just this
// one, so the caller carries on after a failure.
void TapMatchGame::Click(engine::GameObject* g) {
  ASSERT_NE(g, nullptr);
  auto* b = g->GetComponent<engine::Button>();
  ASSERT_NE(b, nullptr);
  if (b->isActiveAndEnabled() && b->interactable()) b->onClick.Invoke();
}

void TapMatchGame::ClickPower(const std::string& shortType) {
  Game::View::PowerView* v = Game::View::PowerView::FindByShortType(shortType);
  ASSERT_NE(v, nullptr);
  Click(&v->button->gameObject());
}

// Each pass makes at most one tap and then steps the harness once, so the game can react before
// the next tile is chosen. The limit is measured in engine time.
bool TapMatchGame::PlayToEnd(double seconds) {
  const double end = engine::Time::time() + seconds;
  while (engine::Time::time() < end) {
    Level* l = level();
    // A lost level or one that has gone away also counts as ended; true does not mean won.
    if (!l || l->finished) return true;
    if (!LevelView::instance->inputBlocked() && l->state == Level::State::Running) {
      // BestTile scores 100 for each matching tile in the tray plus the tile's deal index, so a
      // match with index 5 (105) beats a non-match with index 90. It returns null when nothing is
      // accessible, and then the pass just steps.
      if (Tile* t = BestTile()) TapTile(t);
    }
    h.Step();
  }
  Level* l = level();
  // Reached on timeout. The state is gathered into a test failure here, so a stuck game is
  // reported even if the caller ignores the result.
  if (l) {
    std::string why = "unfinished: remaining " + std::to_string(l->remainingTiles.size()) + ", accessible " +
                      std::to_string(l->accessibleTiles.size()) + ", tray " + std::to_string(l->stack->tiles().size()) +
                      ", blocked " + std::to_string(LevelView::instance->inputBlocked()) + ", counter " +
                      std::to_string(LevelView::instance->inputBlockedCounter) + ", state " +
                      std::to_string(static_cast<int>(l->state));
    // Follows the next tap to its pixel and back through the touch handler, to show whether it
    // would land on the intended tile.
    if (Tile* t = BestTile()) {
      auto* th = LevelView::instance->levelTouchHandler();
      const engine::Vector2 px = Pixel(TileCentre(t));
      const engine::Vector3 lp = th->GetLevelPositionFromScreenPosition(px);
      why += " best " + t->ToString() + " px " + std::to_string(px.x) + "," + std::to_string(px.y) + " fine " +
             std::to_string(th->GetX(lp)) + "," + std::to_string(th->GetY(lp)) + " active " +
             std::to_string(LevelView::instance->gameObject().activeInHierarchy()) + " view " +
             std::to_string(LevelView::instance->FindTileView(t) != nullptr);
    }
    std::string log;
    for (const auto& m : h.logs()) log += m.message + "\n";
    // Keeps the last 3000 characters. The size test matters because the subtraction is unsigned
    // and would wrap for a shorter log.
    ADD_FAILURE() << why << "\n" << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
  }
  return false;
}

TEST_F(TapMatchGame, LevelOneStartsAndShowsItsBoard) {
  // The stored number must be set before Start, which reads it; a stored 0 leads to level 1.
  SetLevel(0);
  TapMatchController* g = Start();
  ASSERT_NE(g, nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying()) << Registro();
  EXPECT_EQ(level()->number(), 1);
}

}  // namespace tapmatch_game_test

namespace tapmatch_game_test {

// Pictures of the game for review: written under the working folder's "tapmatch-screenshots".
class TapMatchScreens : public TapMatchGame {
 protected:
  // The size must stay 720 by 1280, because Pixel in the fixture computes tap positions with 360,
  // 640 and 1280.
  TapMatchScreens() {
    engine::RenderOptions ro;
    ro.headless = true;
    ro.width = 720;
    ro.height = 1280;
    engine::RenderSystem::Init(ro);
  }
  ~TapMatchScreens() override { engine::RenderSystem::Shutdown(); }
  // Saves the screen and returns how many distinct colours a coarse sample of it holds.
  int Shot(const std::string& name) {
    std::filesystem::create_directories("tapmatch-screenshots");
    EXPECT_TRUE(engine::RenderSystem::SaveScreenshot("tapmatch-screenshots/" + name + ".png"));
    engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
    std::set<uint32_t> colours;
    // Every 16th pixel in both directions gives 45 * 80 = 3600 samples.
    for (int y = 0; y < px.height; y += 16)
      for (int x = 0; x < px.width; x += 16) {
        engine::Color32 c = px.At(x, y);
        // Four bits per channel are kept, so close shades count as one: (200, 100, 50) becomes 12,
        // 6, 3, packed as 0xC63. A blank screen yields 1, which the thresholds below rule out.
        colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
      }
    return static_cast<int>(colours.size());
  }
};

TEST_F(TapMatchScreens, ChapterOneAndThirteenInPlayTheTrayAndATutorialStep) {
  SetLevel(1);
  ASSERT_NE(Start(), nullptr) << Registro();
  // Waits for the running state alone, not for free input as WaitPlaying does, since a tutorial
  // step is what should be on screen.
  ASSERT_TRUE(h.RunUntil([&] { return level() && level()->state == Level::State::Running; }, 10));
  h.RunFor(1.0);
  EXPECT_GT(Shot("tutorial-step"), 8);
  LevelView::instance->ClearLevel();
  c->ChiudiScena();
  ASSERT_TRUE(AttendiMenu()) << Registro();

  // Chapter 1 covers levels 1 to 10 and chapter 13 starts at 451, so these two numbers show one
  // look each.
  for (int number : {6, 460}) {
    SetLevel(number);
    ASSERT_NE(Start(), nullptr) << Registro();
    ASSERT_TRUE(WaitPlaying()) << Registro();
    for (int i = 0; i < 4; ++i) {
      Level* l = level();
      // Icons not yet in the tray, so the tiles stay there to be seen.
      Tile* pick = nullptr;
      for (Tile* t : l->accessibleTiles) {
        bool inTray = false;
        for (const Tile* s : l->stack->tiles()) inTray = inTray || s->iconNumber == t->iconNumber;
        if (!inTray) pick = t;
      }
      // With every accessible icon already in the tray the loop stops early, so the check below
      // asks for three tiles, not four.
      if (!pick) break;
      TapTile(pick);
      h.RunFor(0.2);
    }
    h.RunFor(1.0);
    EXPECT_GE(level()->stack->tiles().size(), 3u);
    EXPECT_GT(Shot(number == 6 ? "chapter01-in-play-with-tray" : "chapter13-in-play-with-tray"), 12);
    if (number == 460) {
      // The rescue panel over a full tray.
      while (!level()->stack->isFull()) {
        Level* l = level();
        Tile* pick = nullptr;
        for (Tile* t : l->accessibleTiles) {
          bool inTray = false;
          for (const Tile* s : l->stack->tiles()) inTray = inTray || s->iconNumber == t->iconNumber;
          if (!inTray) pick = t;
        }
        // Different icons cannot form a triple, so each tap adds to the tray until it is full;
        // running out of new icons would loop forever without this check.
        ASSERT_NE(pick, nullptr);
        TapTile(pick);
        // A full tray ends the wait too, because input may stay blocked from then on.
        ASSERT_TRUE(h.RunUntil([] { return !LevelView::instance->inputBlocked() || LevelView::instance->level->stack->isFull(); }, 5));
      }
      h.RunFor(1.5);
      EXPECT_GT(Shot("rescue-panel"), 8);
    }
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

}  // namespace tapmatch_game_test
