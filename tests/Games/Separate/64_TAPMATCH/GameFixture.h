#pragma once
// The tile-matching game played through its real template inside the real shell: the level the
// player has reached is set in the preference store first, the game is started the way the play
// panel starts a single-player game, and taps go through the harness's fingers onto the tiles'
// screen positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/Power.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/TapMatchUser.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/View/PowerView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Controllers/LevelStackController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Controllers/LevelTouchHandler.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelLoader.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelStackView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/TapMatchController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/TapMatchGameOver.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/ButtonClickInterceptor.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/FirstTimeLoseTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/SolveTriplesTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialsView.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/store/PrefStore.h"
#include "shared/Models/GameUser.h"
#include "tests/shell/ShellTestUtil.h"

namespace tapmatch_game_test {

using namespace Quorvane::Vessaros;
using namespace Quorvane::Vessaros::TapMatch;
using Levels::Model::Level;
using Levels::Model::Tile;
using Levels::View::LevelView;

class TapMatchGame : public shelltest::ShellTest {
 protected:
  TapMatchGame() { Forget(); }
  ~TapMatchGame() override { Forget(); }

  static void Forget() {
    Levels::Model::LevelLoader::ResetLevelConfigs();
    Game::Model::TapMatchUser::ClearInstance();
    Game::Model::LevelProgress::Clear();
    Game::Model::Power::ClearRegistry();
    Model::GameUser::ClearCache();
  }

  // The stored level number and power counts the next game starts from.
  void SetLevel(int levelNumber) {
    Model::GameUser::ClearCache();
    auto* u = Model::GameUser::FindOrInitialize("64_TAPMATCH");
    u->levelNumber = levelNumber;
    u->Save();
    Model::GameUser::ClearCache();
    Game::Model::TapMatchUser::ClearInstance();
  }
  void SetPower(const std::string& shortType, int increased, int used) {
    Game::Model::Power* p = Game::Model::Power::FindByShortType(shortType);
    p->increasedCount = increased;
    p->usedCount = used;
    p->Save();
    Game::Model::Power::ClearRegistry();
  }

  TapMatchController* Start(Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("64_TAPMATCH", true, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<TapMatchController>() : nullptr;
  }
  // Runs until the level is running and input is free.
  bool WaitPlaying(double seconds = 10) {
    return h.RunUntil([] {
      LevelView* b = LevelView::instance;
      return b && b->level && b->level->state == Level::State::Running && !b->inputBlocked();
    }, seconds);
  }
  Level* level() const { return LevelView::instance ? LevelView::instance->level : nullptr; }

  // The screen pixel of a world point through the board's camera.
  engine::Vector2 Pixel(const engine::Vector3& world) const {
    engine::Camera* cam = LevelView::instance->boardCamera.get();
    const float size = cam->orthographicSize;
    const float ppu = 1280.0f / (2 * size);
    const engine::Vector3 cp = cam->transform().position();
    return {360 + (world.x - cp.x) * ppu, 640 + (world.y - cp.y) * ppu};
  }
  // The centre of a tile's picture on the board.
  engine::Vector3 TileCentre(const Tile* t) const {
    LevelView* b = LevelView::instance;
    const engine::Vector3 local = b->CalculateTileViewPosition(t->x(), t->y(), t->layer() ? t->layer()->index : 10);
    return b->contentChild->transform().TransformPoint(local);
  }
  void TapTile(const Tile* t, long long finger = 0) { h.Tap(finger, Pixel(TileCentre(t))); }
  // A tile that can be taken now, preferring one that completes a triple in the tray and one
  // whose icon the tray already holds.
  Tile* BestTile() const {
    Level* l = level();
    Tile* best = nullptr;
    int bestScore = -1000000;
    for (Tile* t : l->accessibleTiles) {
      int inTray = 0;
      for (const Tile* s : l->stack->tiles())
        if (!s->solved() && s->iconNumber == t->iconNumber) ++inTray;
      int score = inTray * 100 + t->initialzeIndex;
      if (score > bestScore) bestScore = score, best = t;
    }
    return best;
  }
  // Presses a button of the game's UI as a click would.
  static void Click(engine::GameObject* buttonObject);
  static void ClickPower(const std::string& shortType);
  // Plays the level by taps to its end (false when it did not end in `seconds`).
  bool PlayToEnd(double seconds = 120);
};

}  // namespace tapmatch_game_test
