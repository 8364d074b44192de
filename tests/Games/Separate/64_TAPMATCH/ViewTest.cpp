// The pieces under the game: the small tween library, the board's coordinates and fly-in, the
// finger rules, the tile-set numbering, the power counters and the click interception.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileSetView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileSetsView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Shared/MoveTween.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "tests/Games/Separate/64_TAPMATCH/GameFixture.h"

namespace tapmatch_game_test {

using TapMatch::Motion::EaseValue;
using TapMatch::Motion::MoveEase;
using TapMatch::Motion::MoveTween;
using TapMatch::Levels::View::TileView;

TEST(MoveTweenTest, EasesStartAtZeroEndAtOneAndBendAsNamed) {
  struct Case {
    MoveEase ease;
    float t, expected;
  };
  for (const Case& k : {Case{MoveEase::Linear, 0.25f, 0.25f}, Case{MoveEase::CubicOut, 0.5f, 0.875f},
                        Case{MoveEase::CubicInOut, 0.25f, 0.0625f}, Case{MoveEase::CubicInOut, 0.75f, 0.9375f},
                        Case{MoveEase::CubicOut, 1.5f, 1.0f}, Case{MoveEase::Linear, -1.0f, 0.0f}}) {
    EXPECT_NEAR(EaseValue(k.ease, k.t), k.expected, 1e-5) << static_cast<int>(k.ease) << " at " << k.t;
    EXPECT_NEAR(EaseValue(k.ease, 0), 0, 1e-6);
    EXPECT_NEAR(EaseValue(k.ease, 1), 1, 1e-6);
  }
}

TEST(MoveTweenTest, MovesLandCallBackAndCancelledOnesNeverDo) {
  // Frames of a tenth of a second make tween progress a matter of counting steps.
  engine::TestHarness h{engine::HarnessOptions{.frameSeconds = 0.1, .echoLog = false}};
  engine::GameObject* a = engine::GameObject::Create("a");
  a->transform().SetPosition({1, 2, 3});
  int landed = 0;
  MoveTween::MoveX(a->transform(), 5, 0.5f, MoveEase::Linear, [&] { ++landed; });
  // Three frames are 0.3 s of a 0.5 s move, so x has gone 0.6 of the way from 1 to 5, to 3.4.
  h.Step(3);
  EXPECT_NEAR(a->transform().position().x, 1 + 4 * 0.6f, 1e-4);
  EXPECT_EQ(a->transform().position().y, 2) << "an x move leaves y alone";
  // Six frames overshoot the half second; x must still land exactly on 5 and the callback must run
  // once.
  h.Step(3);
  EXPECT_EQ(a->transform().position().x, 5);
  EXPECT_EQ(landed, 1);

  auto hy = MoveTween::MoveY(a->transform(), -2, 1, MoveEase::Linear, [&] { ++landed; });
  // This callback adds 10 where the other adds 1, so a wrong count would tell which tween called
  // back.
  auto hl = MoveTween::MoveLocal(a->transform(), {0, 0, 0}, 1, MoveEase::CubicOut, [&] { landed += 10; });
  EXPECT_EQ(MoveTween::RunningCount(*a), 2);
  MoveTween::Cancel(hy);
  EXPECT_FALSE(MoveTween::IsRunning(hy));
  EXPECT_TRUE(MoveTween::IsRunning(hl));
  h.Step(2);
  // Cancelling by object stops what is left on it, while cancelling by handle above stopped one
  // tween and let the other run. The 12 frames after it outlast the one-second duration.
  MoveTween::Cancel(*a);
  h.Step(12);
  EXPECT_EQ(landed, 1) << "cancelled tweens never call back";
  EXPECT_EQ(MoveTween::RunningCount(*a), 0);
}

class Board : public TapMatchGame {};

TEST_F(Board, TilesSitByTheFormulaAndLayersFlyInFromTheFourSidesInTurn) {
  SetLevel(460);
  ASSERT_NE(Start(), nullptr) << Registro();
  // Right after the countdown each layer starts off the board on its side.
  LevelView* b = nullptr;
  // The view, its level and its tile views come into being during the wait, so each is tested
  // before it is used and the instance is read again on each try.
  ASSERT_TRUE(h.RunUntil([&] { return (b = LevelView::instance) && b->level && b->level->layers.size() >= 5 &&
                                      b->FindTileView(b->level->layers[0]->allTiles.front()) &&
                                      b->FindTileView(b->level->layers[0]->allTiles.front())->gameObject().activeSelf(); },
                         10)) << Registro();
  Level* l = b->level;
  const engine::Vector3 offset = b->offset;
  struct Side {
    int layer;
    float dx, dy;  // direction the layer comes from
  };
  // The side follows the layer index modulo 4: top, right, bottom, left, and layer 4 comes from
  // the top again.
  for (const Side& s : {Side{0, 0, 1}, Side{1, 1, 0}, Side{2, 0, -1}, Side{3, -1, 0}, Side{4, 0, 1}}) {
    // The layers set off one after another, so each is caught as its first tile turns active,
    // while it is still far from its target.
    ASSERT_TRUE(h.RunUntil([&] { return b->FindTileView(l->layers[static_cast<size_t>(s.layer)]->allTiles.front())
                                      ->gameObject().activeSelf(); }, 2));
    Tile* t = l->layers[static_cast<size_t>(s.layer)]->allTiles.front();
    TileView* v = b->FindTileView(t);
    // The dot product with the side's direction gives how far out the tile still is on that side;
    // motion across it does not count.
    const engine::Vector3 d = v->transform().localPosition() - v->targetPosition;
    EXPECT_GT(d.x * s.dx + d.y * s.dy, 4.0f) << "layer " << s.layer << " starts beyond its side";
    // Coordinates are in half-tile steps of 0.5 units. Before the offset, a tile at x 4, y 2 on
    // layer 0 sits at -2.5, -4.5 with z -1.1. A higher layer gets a lower z, and the small x - y
    // term separates tiles within one layer.
    const engine::Vector3 expected{0.5f * t->x() - 4.5f + offset.x, 0.5f * t->y() - 5.5f + offset.y,
                                   -(s.layer + 1) - 0.05f * (t->x() - t->y())};
    EXPECT_NEAR(v->targetPosition.x, expected.x, 1e-4);
    EXPECT_NEAR(v->targetPosition.y, expected.y, 1e-4);
    EXPECT_NEAR(v->targetPosition.z, expected.z, 1e-4);
  }
  ASSERT_TRUE(WaitPlaying()) << Registro();
  h.RunFor(0.5);  // the last layers' moves end after play has started
  for (Tile* t : l->allTiles) {
    TileView* v = b->FindTileView(t);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->transform().localPosition(), v->targetPosition) << t->ToString();
    EXPECT_EQ(v->wasAccessible, t->isAccessible()) << "the look follows the model";
  }
  // The board is centred: the tiles' bounding box sits on the origin of "Content".
  float minX = 1e9f, maxX = -1e9f;
  for (Tile* t : l->allTiles) {
    minX = std::min(minX, b->FindTileView(t)->targetPosition.x);
    maxX = std::max(maxX, b->FindTileView(t)->targetPosition.x);
  }
  // The extremes cancel out when the box is centred: -3 and 3 add up to 0.
  EXPECT_NEAR(minX + maxX, 0, 1e-4);
  // A level without tiles keeps the offset.
  Level empty;
  Level* shown = b->level;
  // The view points at a local level for one call only. The real level must be put back, as the
  // view outlives this local.
  b->level = &empty;
  b->CalculatePositionsOffset();
  EXPECT_EQ(b->offset, offset);
  b->level = shown;
}

TEST_F(Board, PowerButtonsShowFromLevelFiveAndTheBackgroundFollowsTheChapter) {
  struct Case {
    int level;
    bool buttons;
    const char* background;
  };
  // Levels 4 and 5 lie on either side of the point where the power buttons appear; 30 and 520
  // check the background of a middle chapter and of the last.
  for (const Case& k : {Case{4, false, "Chapter01"}, Case{5, true, "Chapter01"}, Case{30, true, "Chapter03"},
                        Case{520, true, "Chapter13"}}) {
    SCOPED_TRACE(k.level);
    SetLevel(k.level);
    ASSERT_NE(Start(), nullptr) << Registro();
    ASSERT_TRUE(WaitPlaying()) << Registro();
    for (Game::View::PowerView* p : Game::View::PowerView::FindAll()) EXPECT_EQ(p->gameObject().activeSelf(), k.buttons);
    engine::Transform* bgs = LevelView::instance->uiCanvasGameObject->transform().Find("LevelBackgrounds");
    for (engine::Transform* bg : bgs->children())
      EXPECT_EQ(bg->gameObject().activeSelf(), bg->gameObject().name == k.background) << bg->gameObject().name;
    // The scene has to close and the menu return before the next case starts a game, and Forget
    // then drops what the fixture holds of the old one.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    Forget();
  }
}

TEST_F(Board, EachChapterHasItsOwnSetWithTheIconsItDeals) {
  SetLevel(3);
  ASSERT_NE(Start(), nullptr) << Registro();
  auto* sets = LevelView::instance->tileSetsView.get();
  ASSERT_NE(sets, nullptr);
  for (int chapter = 1; chapter <= 13; ++chapter) {
    // Room for "Chapter01" to "Chapter13" with the terminator; the two-digit padding is part of
    // the name looked up.
    char name[16];
    std::snprintf(name, sizeof name, "Chapter%02d", chapter);
    auto* set = sets->Find(name);
    ASSERT_NE(set, nullptr) << name;
    // The view's icon lists are compared with those the model uses for the chapter, so an icon
    // dealt has a set that lists it.
    const auto expected = Levels::Model::TileSet::ForChapter(chapter);
    EXPECT_EQ(set->tileSet.mandatoryIconNumbers, expected.mandatoryIconNumbers) << name;
    EXPECT_EQ(set->tileSet.otherIconNumbers, expected.otherIconNumbers) << name;
    EXPECT_TRUE(set->standardTileViewsByIconNumber.contains(0)) << "Tile00 is icon 0";
  }
  EXPECT_EQ(sets->GetLastChapterTileSetView(), sets->Find("Chapter13"));
  EXPECT_EQ(sets->GetFirstChapterTileSetView(), sets->Find("Chapter01"));
  // An icon number the set does not have must throw rather than return a null view.
  EXPECT_THROW(sets->Find("Chapter01")->InstantiateTileView(99, nullptr), std::runtime_error);
}

TEST_F(Board, AFingerMarksATileWithinItsToleranceAndOnlyAReleaseOverItSendsIt) {
  SetLevel(460);
  ASSERT_NE(Start(), nullptr) << Registro();
  ASSERT_TRUE(WaitPlaying()) << Registro();
  Level* l = level();
  // An unchecked cast: it holds as long as the game installs a GameLevelTouchHandler, and it gives
  // access to the handler's own members.
  auto* touch = static_cast<Levels::Controllers::GameLevelTouchHandler*>(LevelView::instance->levelTouchHandler());
  // A tile with nothing accessible to its right within a tile's width.
  Tile* t = nullptr;
  // Another accessible tile just to the right could be closer to the probing finger and hide where
  // the tolerance ends. The last tile that qualifies is used.
  for (Tile* a : l->accessibleTiles) {
    bool clear = true;
    for (Tile* o : l->accessibleTiles)
      if (o != a && o->x() > a->x() && o->x() <= a->x() + 4 && std::abs(o->y() - a->y()) < 3) clear = false;
    if (clear) t = a;
  }
  ASSERT_NE(t, nullptr);
  // Tiles are two fine units square, so y + 1 is the middle of the height and x + 2, below, is the
  // right edge.
  const float cy = static_cast<float>(t->y()) + 1;
  struct Case {
    float beyondEdge;  // fine units right of the tile's square
    bool marks;
  };
  // The limit lies between 0.59 and 0.7 units beyond the edge; the cases on both sides pin it
  // down.
  for (const Case& k : {Case{0.0f, true}, Case{0.5f, true}, Case{0.59f, true}, Case{0.7f, false}, Case{1.5f, false}})
    EXPECT_EQ(touch->FindClosestAccessibleTile(static_cast<float>(t->x()) + 2 + k.beyondEdge, cy) == t, k.marks)
        << k.beyondEdge;

  // Press on t, slide away, release: it only goes back to its resting look.
  TileView* v = LevelView::instance->FindTileView(t);
  // The pixel is taken before any press and reused to come back to the same spot.
  const engine::Vector2 at = Pixel(TileCentre(t));
  const size_t board = l->allTiles.size();
  h.FingerDown(0, at);
  h.Step();
  EXPECT_EQ(v->animator->currentState(), Levels::View::TileStates::ACTIVE);
  // 200 pixels up and to the right takes the finger off the tile before it lifts, so the release
  // must not send it.
  h.FingerMove(0, {at.x + 200, at.y + 200});
  h.Step();
  h.FingerUp(0);
  h.Step();
  EXPECT_EQ(v->animator->currentState(), Levels::View::TileStates::INACTIVE);
  EXPECT_EQ(l->allTiles.size(), board);
  // Slide away and back before releasing: it flies.
  h.FingerDown(0, at);
  h.Step();
  h.FingerMove(0, {at.x + 200, at.y});
  h.Step();
  h.FingerMove(0, at);
  h.Step();
  h.FingerUp(0);
  h.Step();
  // The tile leaves the board's list as soon as the finger lifts, while its flight is still going
  // on, hence the stacking flag.
  EXPECT_EQ(l->allTiles.size(), board - 1);
  EXPECT_TRUE(t->stacking);

  // Blocked input forgets a held finger without the resting look.
  ASSERT_TRUE(h.RunUntil([] { return !LevelView::instance->inputBlocked(); }, 3));
  Tile* u = BestTile();
  TileView* uv = LevelView::instance->FindTileView(u);
  h.FingerDown(1, Pixel(TileCentre(u)));
  h.Step();
  EXPECT_EQ(uv->animator->currentState(), Levels::View::TileStates::ACTIVE);
  // One frame of blocked input empties the touch list, so the later release of finger 1 finds no
  // tile to send. The view stays ACTIVE because nobody put it back to rest.
  LevelView::instance->BlockInput();
  h.Step();
  EXPECT_TRUE(touch->touches.empty());
  LevelView::instance->UnblockInput();
  h.FingerUp(1);
  h.Step(2);
  EXPECT_EQ(uv->animator->currentState(), Levels::View::TileStates::ACTIVE);
  EXPECT_TRUE(l->Contains(u));
  // Blocks and unblocks must pair up: the one block above has been released, so one more unblock
  // throws.
  EXPECT_THROW(LevelView::instance->UnblockInput(), std::logic_error);
}

TEST(PowerModel, CountsUsesAndTheirFailures) {
  engine::TestHarness h{engine::HarnessOptions{.echoLog = false}};
  // The registry is static, so it is cleared at both ends to keep counts from passing between
  // tests.
  TapMatch::Game::Model::Power::ClearRegistry();
  auto* back = TapMatch::Game::Model::Power::FindByShortType("back");
  EXPECT_EQ(back->amount(), 0);
  EXPECT_EQ(back->unlockLevelNumber(), 5);
  EXPECT_EQ(TapMatch::Game::Model::Power::FindByShortType("reshuffle")->unlockLevelNumber(), 12);
  // Caught by hand because the message is compared as well as the type; FAIL reports the case
  // where nothing is thrown.
  try {
    back->Use(false);
    FAIL() << "a paid use without a count";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Not enough back: 0");
  }
  // A free use raises usedCount and still leaves the amount at 0.
  back->Use(true);
  EXPECT_EQ(back->amount(), 0) << "a free use leaves the amount";
  EXPECT_EQ(back->usedCount, 1);
  // The numbers fit amount = increased - used. After the free use both are 1; adding 3 makes 4
  // against 1, a paid use makes 4 against 2, so 2 are left.
  back->Increase(3);
  back->Use(false);
  EXPECT_EQ(back->amount(), 2);
  // The reset brings the increased count down to the used count, so both are stored as 2 and the
  // uses made are not forgotten.
  back->ResetToZero();
  EXPECT_EQ(back->amount(), 0);
  // The default of -1 tells a missing key from a stored zero.
  EXPECT_EQ(engine::Prefs().GetInt("TapMatch.Power.back.increasedCount", -1), 2);
  EXPECT_EQ(engine::Prefs().GetInt("TapMatch.Power.back.usedCount", -1), 2);
  EXPECT_THROW(TapMatch::Game::Model::Power::FindByShortType("undo"), std::runtime_error);
  TapMatch::Game::Model::Power::ClearRegistry();
}

TEST(ClickInterception, TheButtonsOwnHandlersRunOnlyWhenTheTutorialLetsThemThrough) {
  engine::TestHarness h{engine::HarnessOptions{.echoLog = false}};
  engine::GameObject* g = engine::GameObject::CreateUI("b");
  auto& button = g->AddComponent<engine::Button>();
  int own = 0, seen = 0;
  button.onClick.AddListener(nullptr, [&] { ++own; });
  // Built after the button's own listener is added, so that there is a handler to hold back.
  Tutorials::ButtonClickInterceptor i(&button, [&](Tutorials::ButtonClickInterceptor&) { ++seen; });
  button.onClick.Invoke();
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(own, 0);
  // Gives the button its handlers back and clicks it in one go, so own rises to 1.
  i.ResetAndInvoke();
  EXPECT_EQ(own, 1);
  // A second reset must not add the handlers again: the next click brings own to 2, not 3, and no
  // longer reaches the interceptor.
  i.Reset();
  button.onClick.Invoke();
  EXPECT_EQ(own, 2) << "given back once; the interceptor is out of the way";
  EXPECT_EQ(seen, 1);
}

}  // namespace tapmatch_game_test
