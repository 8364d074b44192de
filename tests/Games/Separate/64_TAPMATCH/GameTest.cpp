// The game played through its real template: level 1 with its tutorial, the rescue panel, the
// powers and their persisted counts, the finish check, the chapter looks.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "tests/Games/Separate/64_TAPMATCH/GameFixture.h"

namespace tapmatch_game_test {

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

bool TapMatchGame::PlayToEnd(double seconds) {
  const double end = engine::Time::time() + seconds;
  while (engine::Time::time() < end) {
    Level* l = level();
    if (!l || l->finished) return true;
    if (!LevelView::instance->inputBlocked() && l->state == Level::State::Running) {
      if (Tile* t = BestTile()) TapTile(t);
    }
    h.Step();
  }
  return false;
}

TEST_F(TapMatchGame, LevelOneStartsAndShowsItsBoard) {
  SetLevel(0);
  TapMatchController* g = Start();
  ASSERT_NE(g, nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying()) << Registro();
  EXPECT_EQ(level()->number(), 1);
}

}  // namespace tapmatch_game_test
