// The game through its real template and views: the first level with its tutorial, the rescue
// panel, the powers with their persisted counts, the finish check, and the faults the game guards
// against (a refused tile, a flight back under a reshuffle, a tutorial that cannot happen).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "shell/Menus/ControllerMenu.h"
#include "shell/Promozione/MenuHouseAd.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/BackPowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/CompletePowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/ReshufflePowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/BoardSolver.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/BurstEffect.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Shared/MoveTween.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/runtime/Services.h"
#include "engine/scene/Resources.h"
#include "engine/store/PrefStore.h"
#include "shared/Ads/AdsInterfaces.h"
#include "tests/Games/Separate/64_TAPMATCH/GameFixture.h"
#include "toolkit/Interfaccia/ButtonExtension.h"

namespace tapmatch_game_test {

namespace {

// A rewarded ad that is always ready and reports `success`.
class FakeRewarded : public Quorvane::Shared::Ads::IRewardedAd {
 public:
  explicit FakeRewarded(bool success) : success_(success) {}
  bool loading() const override { return false; }
  bool showing() const override { return false; }
  void Initialize() override {}
  // Calls back before returning, so the caller has its result within the same call. The shows
  // counter lets a test prove that the video was really used.
  void Show(const std::string&, Quorvane::Shared::Ads::FullScreenCallback cb) override {
    ++shows;
    cb(success_, std::nullopt);
  }
  bool IsReady(const std::string&) override { return true; }
  int shows = 0;

 private:
  bool success_;
};

// The lookup result is dereferenced at once, so shortType has to name an existing power.
int Amount(const std::string& shortType) { return Game::Model::Power::FindByShortType(shortType)->amount(); }

// Checks a board after a reshuffle, when no tile may be left with icon 0. An empty board passes.
bool NoIconZero(const Level& l) {
  return std::none_of(l.allTiles.begin(), l.allTiles.end(), [](const Tile* t) { return t->iconNumber == 0; });
}

}  // namespace

// The helpers read the running level through level() and LevelView::instance, so a test calls them
// after Start and, for taps, once play is open.
class Play : public TapMatchGame {
 protected:
  // Accessible tiles whose icons are all different and not in the tray, at most n.
  std::vector<Tile*> DistinctAccessible(size_t n) const {
    std::vector<Tile*> out;
    std::set<int> icons;
    // Putting the tray's icons in first makes them count as already seen. With icon 3 in the tray
    // and accessible icons 3, 5, 5, 8, asking for two tiles gives the first 5 and the 8.
    for (const Tile* s : level()->stack->tiles()) icons.insert(s->iconNumber);
    for (Tile* t : level()->accessibleTiles)
      if (out.size() < n && icons.insert(t->iconNumber).second) out.push_back(t);
    return out;
  }
  // Taps tiles of new icons until the tray is full (false when the board ran out of them).
  bool FillTray() {
    // A new icon on each tap means no triple can form, so the tray grows by one per round and the
    // loop ends at a full tray. Input is awaited first because a tap made while it is blocked
    // would be lost and the same tile chosen again.
    while (!level()->stack->isFull()) {
      if (!h.RunUntil([&] { return !LevelView::instance->inputBlocked(); }, 5)) return false;
      std::vector<Tile*> one = DistinctAccessible(1);
      if (one.empty()) return false;
      TapTile(one[0]);
    }
    return true;
  }
  // Open input is not enough: a tapped tile may still be flying while the next tap is already
  // accepted, so the count of running coroutines must be zero as well. Some tests pass 0 seconds
  // to use this as a condition inside a longer wait.
  bool WaitFree(double s = 5) {
    return h.RunUntil([] { return LevelView::instance && !LevelView::instance->inputBlocked() &&
                                  LevelView::instance->runningCoroutinesCount == 0; }, s);
  }
  // Null stands both for no tutorials view and for a view with no tutorial running, so tests can
  // wait for the end of a tutorial without telling the two apart.
  Tutorials::TutorialView* CurrentTutorial() const {
    return Tutorials::TutorialsView::instance ? Tutorials::TutorialsView::instance->currentTutorialView : nullptr;
  }
};

TEST_F(Play, LevelOneWithItsTutorialIsPlayedToTheNextLevelByTaps) {
  SetLevel(0);
  TapMatchController* g = Start();
  ASSERT_NE(g, nullptr) << Registro();
  // The whitelist of tappable tiles gets a value when the tutorial starts restricting play, so it
  // serves as the signal that the lesson is on.
  ASSERT_TRUE(h.RunUntil([&] { return LevelView::instance->whitelistedTiles.has_value(); }, 10)) << Registro();
  EXPECT_EQ(Game::Model::TapMatchUser::instance()->currentLevelNumberUncapped(), 1) << "the first run plays level 1";
  EXPECT_EQ(g->levelInfoValueText->text, "1");
  auto* tutorial = dynamic_cast<Tutorials::SolveTriplesTutorialView*>(CurrentTutorial());
  ASSERT_NE(tutorial, nullptr);
  for (Game::View::PowerView* p : Game::View::PowerView::FindAll())
    EXPECT_FALSE(p->gameObject().activeSelf()) << "no power buttons on level 1";

  // A tile of another icon cannot be pressed while the tutorial runs.
  Level* l = level();
  // The board size is the measure for the whole lesson: a refused tap must leave it as it is, and
  // each accepted one must lower it by exactly one.
  const size_t before = l->allTiles.size();
  for (Tile* t : l->accessibleTiles)
    if (t->iconNumber != 1) {
      TapTile(t);
      break;
    }
  h.Step(2);
  EXPECT_EQ(l->allTiles.size(), before);

  for (int taken = 0; taken < 3; ++taken) {
    // The pointer rests on the rightmost icon-1 tile, the one to tap.
    Tile* target = nullptr;
    // The target is searched anew in each round, since the tile tapped before has left the board
    // and the pointer has moved on to the next rightmost one.
    for (Tile* t : l->allTiles)
      if (t->iconNumber == 1 && (!target || t->x() > target->x())) target = t;
    ASSERT_NE(target, nullptr);
    // One frame is needed for the pointer to follow the board before its position is compared with
    // the tile's, 0.8 to the right and 0.8 below.
    h.Step();
    engine::Transform* pointer = tutorial->tutorialSteps.at(1)->pointerHolder();
    const engine::Vector3 tileAt = LevelView::instance->FindTileView(target)->transform().position();
    EXPECT_NEAR(pointer->position().x, tileAt.x + 0.8f, 1e-3);
    EXPECT_NEAR(pointer->position().y, tileAt.y - 0.8f, 1e-3);
    ASSERT_TRUE(h.RunUntil([] { return !LevelView::instance->inputBlocked(); }, 5));
    TapTile(target);
    // With taken starting at 0, the first tap must leave before - 1 tiles and the third before -
    // 3.
    ASSERT_TRUE(h.RunUntil([&] { return l->allTiles.size() == before - taken - 1; }, 2)) << "tap " << taken;
  }
  ASSERT_TRUE(h.RunUntil([&] { return CurrentTutorial() == nullptr; }, 5)) << Registro();
  EXPECT_FALSE(LevelView::instance->whitelistedTiles.has_value());

  ASSERT_TRUE(PlayToEnd()) << Registro();
  EXPECT_EQ(l->finishReason, Level::FinishReason::Success);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::SINGLE_WIN);
  Forget();
  EXPECT_EQ(Game::Model::TapMatchUser::instance()->currentLevelNumberUncapped(), 2);
}

TEST_F(Play, TheFinishCheckWaitsForTheLastFlight) {
  SetLevel(2);
  ASSERT_NE(Start(), nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying()) << Registro();
  Level* l = level();
  // Stops with one tile left so that the final tap can be watched by itself. The check inside the
  // loop also proves that the level does not finish while tiles remain.
  while (l->remainingTiles.size() > 1) {
    ASSERT_TRUE(h.RunUntil([] { return !LevelView::instance->inputBlocked(); }, 5));
    ASSERT_FALSE(l->finished);
    TapTile(BestTile());
  }
  // Lets earlier flights end first; otherwise the running coroutine found after the last tap could
  // belong to an older tile and prove nothing.
  ASSERT_TRUE(WaitFree());
  TapTile(l->remainingTiles.front());
  ASSERT_TRUE(l->remainingTiles.empty()) << "the model changes in the tap's frame";
  EXPECT_FALSE(l->finished) << "the last tile is still flying";
  EXPECT_GT(LevelView::instance->runningCoroutinesCount, 0);
  ASSERT_TRUE(h.RunUntil([&] { return l->finished; }, 5));
  EXPECT_EQ(l->finishReason, Level::FinishReason::Success);
  // Finishing and the end of the last coroutine are seen together: had the check run on the model
  // alone, it would have seen the final triple still in the tray.
  EXPECT_EQ(LevelView::instance->runningCoroutinesCount, 0);
  EXPECT_TRUE(l->stack->tiles().empty()) << "the last triple vanished before the check";
}

TEST_F(Play, AFullTrayOpensTheRescuePanelWhichContinuesOrGivesUp) {
  struct Case {
    const char* name;
    bool rescue;
    bool adReady;
  };
  for (const Case& k : {Case{"rescue by house ad", true, false}, Case{"rescue by rewarded video", true, true},
                        Case{"give up", false, false}}) {
    SCOPED_TRACE(k.name);
    // Drops the ads set up by the previous case, so a rewarded video from one round cannot answer
    // in the next.
    Quorvane::Shared::Ads::AdsManager::ResetInstance();
    FakeRewarded* ad = nullptr;
    if (k.adReady) {
      auto fake = std::make_unique<FakeRewarded>(true);
      // The manager takes ownership in the next line; this plain pointer is kept just to read the
      // counter later and stays null when no video is ready.
      ad = fake.get();
      Quorvane::Shared::Ads::AdsManager::instance().rewardedAd = std::move(fake);
    }
    SetLevel(460);
    TapMatchController* g = Start(Difficolta::Hard);
    ASSERT_NE(g, nullptr) << Registro();
    ASSERT_TRUE(WaitPlaying()) << Registro();
    const int completeBefore = Amount("complete");
    ASSERT_TRUE(FillTray());
    ASSERT_TRUE(h.RunUntil([&] { return g->gameOver->isOpen(); }, 5)) << Registro();
    Level* l = level();
    EXPECT_EQ(l->finishReason, Level::FinishReason::StackIsFull);
    EXPECT_TRUE(LevelView::instance->inputBlocked());
    EXPECT_TRUE(Game::Model::TapMatchUser::instance()->hasEverLost);
    h.RunFor(0.5);
    if (k.rescue) {
      g->gameOver->SaveMePressed();
      if (!k.adReady) {
        // With no rewarded video ready the house ad plays its countdown, and closing it gives
        // the rescue.
        auto* menu = engine::FindObjectOfType<Menus::ControllerMenu>(true);
        auto* houseAd = menu ? dynamic_cast<MenuHouseAd*>(menu->menuHouseAd.get()) : nullptr;
        ASSERT_NE(houseAd, nullptr);
        // The close button shows up when the countdown is over, which is why this wait is longer
        // than the others.
        ASSERT_TRUE(h.RunUntil([&] { return houseAd->closeButton && houseAd->closeButton->activeInHierarchy(); }, 12));
        EXPECT_TRUE(l->finished) << "the rescue waits for the house ad to close";
        houseAd->ClosePressed();
      }
      ASSERT_TRUE(h.RunUntil([&] { return !l->finished && WaitFree(0); }, 5)) << Registro();
      h.RunFor(1);
      EXPECT_EQ(l->continuedCount, 1);
      int unsolved = 0;
      for (const Tile* t : l->stack->tiles()) unsolved += !t->solved();
      // The tray held seven different icons. Two board tiles join one of them and make a triple,
      // so 7 + 2 - 3 = 6 tiles are still unsolved.
      EXPECT_EQ(unsolved, 6) << "two tiles completed one of the tray's icons";
      // The rescue leaves one more completion than there was before the tray filled up, whichever
      // ad paid for it.
      EXPECT_EQ(Amount("complete"), completeBefore + 1) << "the rescue's completion is not spent";
      if (ad) EXPECT_EQ(ad->shows, 1);
      EXPECT_FALSE(g->gameOver->isOpen());
      c->ChiudiScena();
      ASSERT_TRUE(AttendiMenu()) << Registro();
    } else {
      g->gameOver->ClosePressed();
      ASSERT_TRUE(AttendiMenu()) << Registro();
      EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::SINGLE_LOSE);
      Forget();
      // Giving up counts as a loss, so the user stays on the same level instead of moving on to
      // 461.
      EXPECT_EQ(Game::Model::TapMatchUser::instance()->currentLevelNumberUncapped(), 460);
    }
    Forget();
  }
}

TEST_F(Play, EachPowerIsUsedOnceAndItsCountSurvivesARestart) {
  SetLevel(13);
  // The last two numbers are the stock and the uses so far: 3 and 1 leave 2, and one use below
  // brings each power down to 1.
  for (const char* p : {"back", "complete", "reshuffle"}) SetPower(p, 3, 1);
  ASSERT_NE(Start(Difficolta::Easy), nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying()) << Registro();
  for (Game::View::PowerView* p : Game::View::PowerView::FindAll()) {
    EXPECT_TRUE(p->gameObject().activeSelf());
    EXPECT_TRUE(p->available());
  }
  Level* l = level();
  TapTile(DistinctAccessible(1).at(0));
  ASSERT_TRUE(WaitFree());
  // Taken after the tap, so the tile now in the tray is not counted. The later expectations are
  // all relative to this number.
  const size_t onBoard = l->allTiles.size();

  ClickPower("back");
  ASSERT_TRUE(WaitFree()) << Registro();
  // The returned tile makes the board one larger than onBoard, and the tray is empty again.
  EXPECT_EQ(l->allTiles.size(), onBoard + 1);
  EXPECT_TRUE(l->stack->isEmpty());
  EXPECT_EQ(Amount("back"), 1);

  ClickPower("complete");
  ASSERT_TRUE(WaitFree()) << Registro();
  // The board stood at onBoard + 1 after the back power. With an empty tray the completion needs
  // three board tiles, so onBoard + 1 - 3 = onBoard - 2.
  EXPECT_EQ(l->allTiles.size(), onBoard - 2) << "three tiles flew in and vanished";
  EXPECT_EQ(Amount("complete"), 1);

  std::map<const Tile*, int> icons;
  for (const Tile* t : l->allTiles) icons[t] = t->iconNumber;
  ClickPower("reshuffle");
  ASSERT_TRUE(WaitFree()) << Registro();
  EXPECT_EQ(Amount("reshuffle"), 1);
  EXPECT_TRUE(NoIconZero(*l));
  // New icons alone are not enough: the solver must find a way to clear this very deal within its
  // budget of 20000.
  EXPECT_EQ(Levels::Model::BoardSolver::Check(*l, 20000), Levels::Model::BoardSolver::Result::Clearable);
  for (const Tile* t : l->allTiles) EXPECT_NE(LevelView::instance->FindTileView(t), nullptr) << t->ToString();

  c->ChiudiScena();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  Forget();
  // The default of -1 differs from any real count, so a value that was not saved cannot pass. The
  // 2 is the initial use plus the one made here.
  EXPECT_EQ(engine::Prefs().GetInt("TapMatch.Power.back.usedCount", -1), 2);
  ASSERT_NE(Start(Difficolta::Easy), nullptr) << Registro();
  for (const char* p : {"back", "complete", "reshuffle"}) EXPECT_EQ(Amount(p), 1) << p;
}

TEST_F(Play, TheDifficultyDecidesWhichPowersAGameOffers) {
  struct Case {
    Difficolta d;
    std::map<std::string, int> amounts;
  };
  for (const Case& k : {Case{Difficolta::Easy, {{"back", 1}, {"complete", 1}, {"reshuffle", 4}}},
                        Case{Difficolta::Medium, {{"back", 1}, {"complete", 1}, {"reshuffle", 0}}},
                        Case{Difficolta::Hard, {{"back", 1}, {"complete", 0}, {"reshuffle", 0}}}}) {
    SCOPED_TRACE(static_cast<int>(k.d));
    SetLevel(20);
    // These stocks leave 0 back, 0 complete and 4 reshuffle. The single back and complete in the
    // table therefore come from the game and not from the stock, while Medium and Hard withhold
    // the four reshuffles that Easy shows in full.
    SetPower("back", 0, 0);
    SetPower("complete", 2, 2);
    SetPower("reshuffle", 4, 0);
    ASSERT_NE(Start(k.d), nullptr) << Registro();
    for (const auto& [p, n] : k.amounts) EXPECT_EQ(Amount(p), n) << p;
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    Forget();
  }
}

TEST_F(Play, ATileTheTrayRefusesStaysOnTheBoard) {
  SetLevel(460);
  ASSERT_NE(Start(), nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying()) << Registro();
  Level* l = level();
  auto* stacker = Levels::Controllers::LevelStackController::instance;
  // Seven different icons fly in at once, as a power may do.
  for (Tile* t : DistinctAccessible(7)) ASSERT_TRUE(stacker->PerformStacked(t, true, 0.35f));
  ASSERT_TRUE(l->stack->isFull());
  Tile* refused = DistinctAccessible(1).at(0);
  const size_t board = l->allTiles.size();
  // A refusal must be complete: the checks below make sure the tile kept its place in the level,
  // its layer and its view, and that no eighth entry was left in the tray.
  EXPECT_FALSE(stacker->PerformStacked(refused, false, 0));
  EXPECT_EQ(l->allTiles.size(), board);
  EXPECT_TRUE(l->Contains(refused) && refused->layer() && !refused->removed());
  EXPECT_EQ(l->stack->IndexOf(refused), -1);
  EXPECT_EQ(l->stack->entries.size(), 7u);
  EXPECT_NE(LevelView::instance->FindTileView(refused), nullptr);
}

TEST_F(Play, TheBackFlightBlocksInputSoAReshuffleCannotDealWithoutThatTile) {
  SetLevel(13);
  for (const char* p : {"back", "complete", "reshuffle"}) SetPower(p, 3, 1);
  ASSERT_NE(Start(), nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying()) << Registro();
  Level* l = level();
  Tile* t = DistinctAccessible(1).at(0);
  TapTile(t);
  ASSERT_TRUE(WaitFree());
  ClickPower("back");
  // A single frame starts the flight without finishing it. In that gap the tile is in neither the
  // board nor a layer, so a deal made now would leave it out.
  h.Step();
  ASSERT_FALSE(l->Contains(t)) << "the tile is still flying back";
  EXPECT_TRUE(LevelView::instance->inputBlocked());
  ClickPower("reshuffle");
  // Pressing the view directly goes past the pointer, so the refusal has to come from the power
  // itself and not just from a click that found nothing to hit.
  Game::View::PowerView::FindByShortType("reshuffle")->ButtonPressed();
  ASSERT_TRUE(WaitFree()) << Registro();
  // Still 3 - 1 = 2, so neither of the two attempts cost a use. The same click after the flight
  // succeeds and brings it to 1.
  EXPECT_EQ(Amount("reshuffle"), 2) << "the reshuffle was refused";
  EXPECT_TRUE(l->Contains(t) && t->layer());
  EXPECT_TRUE(NoIconZero(*l));
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "All tiles are blocked"));
  ClickPower("reshuffle");
  ASSERT_TRUE(WaitFree()) << Registro();
  EXPECT_EQ(Amount("reshuffle"), 1);
  EXPECT_TRUE(NoIconZero(*l));
}

TEST_F(Play, AReshuffleWithSixTilesInTheTrayDealsOnlyABoardThatCanBeCleared) {
  SetLevel(460);
  for (const char* p : {"back", "complete", "reshuffle"}) SetPower(p, 3, 1);
  ASSERT_NE(Start(), nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying()) << Registro();
  Level* l = level();
  auto* stacker = Levels::Controllers::LevelStackController::instance;
  // Three pairs: the only state with six tiles in the tray from which a board can still be cleared
  // (six different icons leave no move that does not fill the seventh slot).
  std::map<int, std::vector<Tile*>> byIcon;
  for (Tile* t : l->allTiles) byIcon[t->iconNumber].push_back(t);
  int pairs = 0;
  for (auto& [icon, tiles] : byIcon) {
    if (pairs == 3) break;
    // A pair is worth taking only if a third tile of that icon stays on the board; without it the
    // pair could not be completed and would block two slots for good.
    if (tiles.size() < 3) continue;
    ASSERT_TRUE(stacker->PerformStacked(tiles[0], true, 0.35f));
    ASSERT_TRUE(stacker->PerformStacked(tiles[1], true, 0.35f));
    ++pairs;
  }
  ASSERT_EQ(l->stack->tiles().size(), 6u);
  ASSERT_TRUE(WaitFree());
  auto* shuffler = Game::Controllers::ReshufflePowerController::instance;
  // Remembers the icon of each board tile, so the failed attempt can be shown to have changed none
  // of them, not merely to have kept their number.
  std::map<const Tile*, int> before;
  for (const Tile* t : l->allTiles) before[t] = t->iconNumber;

  // No budget: no deal can be proven, so nothing changes and nothing is spent.
  shuffler->solverBudget = 0;
  ClickPower("reshuffle");
  ASSERT_TRUE(WaitFree()) << Registro();
  EXPECT_EQ(Amount("reshuffle"), 2);
  for (const auto& [t, icon] : before) EXPECT_EQ(t->iconNumber, icon);
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "no clearable deal found"));

  shuffler->solverBudget = 20000;
  for (int round = 0; round < 3; ++round) {
    // Calls the deal itself and not the button, so three rounds are possible with two uses left.
    // Each round starts from the icons dealt by the one before.
    ASSERT_TRUE(shuffler->Deal()) << "round " << round;
    EXPECT_EQ(Levels::Model::BoardSolver::Check(*l, 20000), Levels::Model::BoardSolver::Result::Clearable);
    EXPECT_TRUE(NoIconZero(*l));
  }
}

TEST_F(Play, ATutorialWhoseActionCannotHappenEndsWithAnErrorAndFreesPlay) {
  // Level 1 dealt without the icon-1 tiles its lesson presses.
  SetLevel(1);
  // The event fires with the level built but play not yet begun, so the tutorial finds its tiles
  // already changed.
  auto id = TapMatchController::OnBeforePlay.AddListener([](Level& l) {
    for (Tile* t : l.allTiles)
      if (t->iconNumber == 1) t->iconNumber = 7;
  });
  ASSERT_NE(Start(), nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying(15)) << Registro();
  // The event is static and would outlive this game: a listener left on it would also change the
  // icons of level 9, started further down.
  TapMatchController::OnBeforePlay.RemoveListener(id);
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "tutorial skipped")) << Registro();
  EXPECT_EQ(CurrentTutorial(), nullptr);
  EXPECT_FALSE(LevelView::instance->whitelistedTiles.has_value());
  const size_t board = level()->allTiles.size();
  TapTile(BestTile());
  EXPECT_EQ(level()->allTiles.size(), board - 1) << "play goes on";
  c->ChiudiScena();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  Forget();

  // Level 9 on Hard: the complete power is not offered, its button cannot be pressed.
  SetLevel(9);
  ASSERT_NE(Start(Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying()) << Registro();
  ASSERT_NE(CurrentTutorial(), nullptr);
  // The lesson on the complete power needs a tap before it asks for its button. As Hard offers
  // none, it must then give up with an error and not wait for a press that cannot come.
  TapTile(BestTile());
  ASSERT_TRUE(h.RunUntil([&] { return CurrentTutorial() == nullptr; }, 5)) << Registro();
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "power cannot be used now")) << Registro();
  ASSERT_TRUE(WaitFree()) << Registro();
  // An abandoned lesson has to undo its own state too: the flag on its power is cleared and the
  // other buttons are given back.
  EXPECT_FALSE(Game::View::PowerView::FindByShortType("complete")->tutorialRunning);
  EXPECT_TRUE(Game::View::PowerView::FindByShortType("back")->button->enabled()) << "the buttons work again";
}

TEST_F(Play, ThePowerTutorialMakesTheFirstUseFree) {
  SetLevel(5);
  ASSERT_NE(Start(), nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying()) << Registro();
  Game::View::PowerView* back = Game::View::PowerView::FindByShortType("back");
  auto* complete = Game::View::PowerView::FindByShortType("complete");
  EXPECT_FALSE(back->available()) << "never used: locked look until its tutorial";
  const int amount = Amount("back");
  // The back power needs a tile in the tray to return, so this tap both brings on the lesson and
  // gives it something to undo.
  TapTile(BestTile());
  ASSERT_TRUE(h.RunUntil([&] { return back->tutorialRunning && back->availableFreeChild->activeSelf(); }, 3));
  // Waited for and not checked at once, because the other buttons may be switched off some frames
  // after the free mark appears.
  ASSERT_TRUE(h.RunUntil([&] { return !complete->button->enabled(); }, 2)) << "only the back button works";
  h.RunFor(0.5);
  EXPECT_TRUE(back->button->enabled());
  Click(&back->button->gameObject());
  ASSERT_TRUE(h.RunUntil([&] { return CurrentTutorial() == nullptr; }, 5)) << Registro();
  ASSERT_TRUE(WaitFree()) << Registro();
  EXPECT_TRUE(level()->stack->isEmpty()) << "the tile went back";
  EXPECT_EQ(Amount("back"), amount) << "free on its tutorial level";
  // The use is counted although it cost nothing, and this is what ends the locked look: the power
  // was unavailable as long as it had not been used.
  EXPECT_EQ(Game::Model::Power::FindByShortType("back")->usedCount, 1);
  EXPECT_TRUE(back->available());
  EXPECT_TRUE(complete->button->enabled());
}

}  // namespace tapmatch_game_test

namespace tapmatch_game_test {

TEST_F(Play, TheFirstLossTutorialLetsOnlyItsButtonsWorkAndContinuesOrCloses) {
  for (bool continues : {true, false}) {
    SCOPED_TRACE(continues ? "continue" : "close");
    SetLevel(460);
    SetPower("back", 3, 1);
    TapMatchController* g = Start();
    ASSERT_NE(g, nullptr) << Registro();
    ASSERT_TRUE(WaitPlaying()) << Registro();
    ASSERT_TRUE(FillTray());
    ASSERT_TRUE(h.RunUntil([&] { return g->gameOver->isOpen(); }, 5));
    // The panel is closed and the tutorial requested by hand, so the test does not depend on the
    // conditions under which the game would show it.
    g->gameOver->Close();
    auto* tutorial = Tutorials::FirstTimeLoseTutorialView::instance;
    ASSERT_NE(tutorial, nullptr);
    tutorial->RequestActivation();
    h.RunFor(0.6);
    EXPECT_EQ(CurrentTutorial(), tutorial);
    // The hole in the overlay has to lie at the height of the tray, wherever the layout puts it,
    // so the two positions are compared with each other and not with a fixed number.
    EXPECT_NEAR(tutorial->step1HoleChild->transform().position().y,
                Levels::View::LevelStackView::instance->transform().position().y, 1e-4);
    engine::Transform* holder = tutorial->transform().Find("Step1/SpeechBubbleHolder");
    auto* keep = holder->Find("ButtonContinue")->gameObject().GetComponent<engine::Button>();
    auto* close = holder->Find("CloseButton")->gameObject().GetComponent<engine::Button>();
    EXPECT_TRUE(keep->enabled() && close->enabled());
    EXPECT_FALSE(Game::View::PowerView::FindByShortType("back")->button->enabled()) << "only the tutorial's buttons work";
    (continues ? keep : close)->onClick.Invoke();
    Level* l = level();
    if (continues) {
      // Three things must hold together: the tutorial is gone, the continuation has been counted
      // and the flights it started have landed. Any one of them alone could be seen too early.
      ASSERT_TRUE(h.RunUntil([&] { return CurrentTutorial() == nullptr && l->continuedCount == 1 && WaitFree(0); }, 5))
          << Registro();
      EXPECT_FALSE(l->finished);
      EXPECT_TRUE(Game::View::PowerView::FindByShortType("back")->button->enabled());
      // A continued level goes on being played, so the scene must be closed from here; on the
      // other path the game returns to the menu by itself, with a loss.
      c->ChiudiScena();
    }
    ASSERT_TRUE(AttendiMenu()) << Registro();
    if (!continues) EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::SINGLE_LOSE);
    Forget();
  }
}

}  // namespace tapmatch_game_test

namespace tapmatch_game_test {

// The animations the views play: the first tutorial step's bubble appears by its animator and
// its pointer points, then drags when told; a locked power's button shakes its tooltip and goes
// back to rest, and the increase swells the button and ends.
TEST_F(Play, TheTutorialBubblePointerAndPowerButtonsPlayTheirAnimations) {
  SetLevel(0);
  ASSERT_NE(Start(), nullptr) << Registro();
  ASSERT_TRUE(h.RunUntil([&] { return LevelView::instance->whitelistedTiles.has_value(); }, 10)) << Registro();
  auto* tutorial = dynamic_cast<Tutorials::SolveTriplesTutorialView*>(CurrentTutorial());
  ASSERT_NE(tutorial, nullptr);
  Tutorials::TutorialStepView* step = tutorial->tutorialSteps.at(1);
  ASSERT_NE(step->animator, nullptr);
  ASSERT_NE(step->pointerAnimator, nullptr);
  EXPECT_TRUE(step->animator->GetCurrentAnimatorStateInfo(0).IsName(Tutorials::TutorialStepView::APPEAR_STATE));
  EXPECT_NEAR(step->transform().Find("SpeechBubbleHolder")->localScale().x, 1.0f, 0.01f) << "the bubble has grown in";
  EXPECT_TRUE(step->pointerAnimator->GetCurrentAnimatorStateInfo(0).IsName(Tutorials::TutorialView::POINTER_POINT));
  engine::Transform& pointer = step->pointerAnimator->transform();
  // The extremes start out of range so that the first frame replaces them. The spread over 48
  // frames proves movement without depending on the phase the loop happens to be in.
  float nearest = 1e9f, farthest = 0;
  for (int i = 0; i < 48; ++i) {
    h.Step();
    nearest = std::min(nearest, pointer.localPosition().x);
    farthest = std::max(farthest, pointer.localPosition().x);
  }
  EXPECT_GT(farthest - nearest, 0.2f) << "the pointer taps towards its point";
  tutorial->SetPointerAnimation(1, Tutorials::TutorialView::POINTER_DRAG_UP);
  h.RunFor(0.8);
  EXPECT_TRUE(step->pointerAnimator->GetCurrentAnimatorStateInfo(0).IsName(Tutorials::TutorialView::POINTER_DRAG_UP));
  EXPECT_GT(pointer.localPosition().y, 1.0f) << "dragged up";
  c->ChiudiScena();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  Forget();

  // Level 6: the back power is open, complete and reshuffle still locked.
  SetLevel(6);
  ASSERT_NE(Start(), nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying()) << Registro();
  Game::View::PowerView* chiuso = Game::View::PowerView::FindByShortType("complete");
  ASSERT_FALSE(chiuso->available());
  ASSERT_NE(chiuso->animator, nullptr);
  engine::Transform& bottone = chiuso->animator->transform();
  chiuso->ButtonPressed();
  // 0.1 s falls inside the shake, and the further 0.6 s below are enough for it to end and the
  // button to come to rest.
  h.RunFor(0.1);
  EXPECT_TRUE(chiuso->animator->GetCurrentAnimatorStateInfo(0).IsName(Game::View::PowerView::TOOLTIP_STATE));
  EXPECT_GT(std::abs(bottone.localRotation().eulerAngles().z), 3.0f) << "the tooltip shakes the button";
  h.RunFor(0.6);
  EXPECT_FALSE(chiuso->animator->GetCurrentAnimatorStateInfo(0).IsName(Game::View::PowerView::TOOLTIP_STATE));
  // Compares whole rotations by the angle between them, so a small turn to either side counts the
  // same, which a single Euler angle would not ensure.
  EXPECT_LT(engine::Quaternion::Angle(bottone.localRotation(), engine::Quaternion::identity()), 0.5f) << "back at rest";
  Game::View::PowerView* aperto = Game::View::PowerView::FindByShortType("back");
  engine::Transform& suo = aperto->animator->transform();
  bool finito = false;
  // The view and the flag are passed as parameters and not captured: parameters are copied into
  // the coroutine's frame, while captures would vanish with the temporary lambda at its first
  // suspension. The flag itself must outlive the coroutine.
  aperto->StartCoroutine([](Game::View::PowerView* v, bool* f) -> engine::Routine {
    co_await v->PlayIncreaseAnimationCo();
    *f = true;
  }(aperto, &finito));
  // Looks at the button halfway, while it is large and the coroutine is still running; its end
  // must then find the scale back near 1.
  h.RunFor(0.15);
  EXPECT_GT(suo.localScale().x, 1.2f) << "the increase swells the button";
  EXPECT_FALSE(finito);
  ASSERT_TRUE(h.RunUntil([&] { return finito; }, 1));
  EXPECT_NEAR(suo.localScale().x, 1.0f, 0.02f);
}

TEST_F(Play, ATemplateWithoutItsBoardIsRefusedByNameAndTheGameCloses) {
  c->giocoSelezionato = Catalogo::Trova("64_TAPMATCH");
  engine::GameObject* g = engine::GameObject::Create("TapMatchRotto");
  // Kept inactive until the scene reference is set, so that when the controller starts and finds
  // no board, the object to close is already known.
  g->SetActive(false);
  auto& t = g->AddComponent<TapMatchController>();
  c->scenaAttiva = g;
  g->SetActive(true);
  EXPECT_EQ(ContaLog("TapMatchController: the board view (LevelView) is missing"), 1);
  EXPECT_FALSE(t.canTap);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_FALSE(c->scenaAttiva);
}

// A level file with a bad token (here, read and changed in memory before the game reads it) is
// an error naming the file and the token, and the game closes with no result.
TEST_F(Play, ALevelFileWithABadTokenClosesTheGameNamingTheFileAndTheToken) {
  SetLevel(1);
  const std::string path = Levels::Model::LevelLoader::levelConfigs().GetLevelPath(1);
  const std::string file = Levels::Model::LevelLoader::LEVELS_FOLDER + path;
  // Resources are addressed without their extension, so the path is cut at its last dot. The
  // pointer keeps the changed text alive until the game reads the same asset.
  std::shared_ptr<engine::TextAsset> testo = engine::Resources::Load<engine::TextAsset>(file.substr(0, file.rfind('.')));
  ASSERT_NE(testo, nullptr) << file;
  // The blanks on both sides make sure a whole token is matched, not the start of a longer one
  // such as t41. The search must succeed, or the level would load unchanged.
  const size_t dove = testo->text.find(" t4 ");
  ASSERT_NE(dove, std::string::npos);
  testo->text.replace(dove, 4, " t4a ");
  ASSERT_NE(Start(), nullptr) << Registro();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  // Two entries are expected, once each: the loader's with the cause, then the controller's saying
  // that this level cannot be played.
  EXPECT_EQ(ContaLog("Cannot load level " + file + ": Wrong icon number: t4a"), 1) << Registro();
  EXPECT_EQ(ContaLog("TapMatchController: the level " + file + " cannot be played"), 1) << Registro();
  EXPECT_FALSE(c->scenaAttiva);
  EXPECT_FALSE(c->ultimoFinePartita.has_value());
  EXPECT_EQ(LevelView::instance, nullptr);
}

TEST_F(Play, AFinishedGameLeavesNothingBehind) {
  SetLevel(2);
  ASSERT_NE(Start(), nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying()) << Registro();
  ASSERT_TRUE(PlayToEnd()) << Registro();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  // Gives the closed scene two more frames before the search for leftovers begins.
  h.Step(2);
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::SINGLE_WIN);
  EXPECT_EQ(LevelView::instance, nullptr);
  EXPECT_EQ(TapMatchController::instance, nullptr);
  EXPECT_EQ(Tutorials::TutorialsView::instance, nullptr);
  EXPECT_TRUE(Game::View::PowerView::FindAll().empty());
  EXPECT_TRUE(engine::FindObjectsOfType<Levels::View::TileView>(true).empty());
  EXPECT_TRUE(engine::FindObjectsOfType<TapMatch::Motion::MoveTweenRunner>(true).empty());
  int live = 0;
  // Adds up the live listeners and not the length of the list, since a removed listener may keep
  // its entry for a while.
  for (const auto& l : *TapMatchController::OnBeforePlay.Listeners()) live += l.live();
  for (const auto& l : *Level::OnFinished.Listeners()) live += l.live();
  EXPECT_EQ(live, 0) << "no listener of the game is left on the static events";
  // Covers the whole run from start to menu: a normal win may not log even a warning.
  for (const auto& m : h.logs())
    EXPECT_TRUE(m.type != engine::LogType::Error && m.type != engine::LogType::Warning) << m.message;
}

}  // namespace tapmatch_game_test

namespace tapmatch_game_test {

TEST_F(Play, ATripleFinishedByATapBurstsAndOneFinishedByAPowerDoesNot) {
  SetLevel(460);
  ASSERT_NE(Start(), nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying()) << Registro();
  Level* l = level();
  auto* stacker = Levels::Controllers::LevelStackController::instance;
  // Counts the effects now hanging under the level's content. It looks the view up on each call,
  // so it needs a running level.
  auto bursts = [] {
    int n = 0;
    for (engine::Transform* t : LevelView::instance->contentChild->transform().children())
      n += t->gameObject().GetComponent<Levels::View::BurstEffect>() != nullptr;
    return n;
  };
  std::map<int, std::vector<Tile*>> byIcon;
  for (Tile* t : l->allTiles) byIcon[t->iconNumber].push_back(t);
  std::vector<std::vector<Tile*>> triples;
  // Takes two triples of different icons, so the tiles left over from one cannot complete the
  // other.
  for (auto& [icon, tiles] : byIcon)
    if (tiles.size() >= 3 && triples.size() < 2) triples.push_back({tiles[0], tiles[1], tiles[2]});
  ASSERT_EQ(triples.size(), 2u);

  for (int k = 0; k < 3; ++k) ASSERT_TRUE(stacker->PerformStacked(triples[0][static_cast<size_t>(k)], true, 0.35f));
  h.Step();
  EXPECT_EQ(bursts(), 0) << "a power's triple plays no burst";
  // The first triple must have left the tray before the second is stacked, so that the burst
  // counted later can come only from the second.
  ASSERT_TRUE(WaitFree());

  ASSERT_TRUE(stacker->PerformStacked(triples[1][0], true, 0.35f));
  ASSERT_TRUE(stacker->PerformStacked(triples[1][1], true, 0.35f));
  // Here only the third tile is marked as a tap; the two before it came as from a power. The burst
  // therefore depends on the tile that completes the triple and not on how the others arrived.
  ASSERT_TRUE(stacker->PerformStacked(triples[1][2], false, 0));
  h.Step();
  EXPECT_EQ(bursts(), 1);
  h.RunFor(2.2);
  EXPECT_EQ(bursts(), 0) << "the burst is gone after 2 s";
  EXPECT_TRUE(l->stack->tiles().empty());
}

}  // namespace tapmatch_game_test
