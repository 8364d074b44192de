/*
 * Drives the popup manager through opening, queueing, closing and waiting, with animations
 * advanced by the harness's frames. Each test builds a root object with popups as children and
 * adds the manager last, then asks it to open or close popups by class. A request changes the open
 * list at once, while the animations run later, one after another, so the tests check the lists
 * straight after a call and the animation state after some seconds. Events record the order in
 * which things really happened.
 */
#include <gtest/gtest.h>

#include "tests/shared/SharedTestUtil.h"
#include "PeltoFramework/Base/CoroutineUtil.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/ui/CanvasGroup.h"
#include "shared/Views/PopupManager.h"
#include "shared/Views/PopupView.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace popup_test {
// Two empty classes are enough, because the manager tells popups apart by their class.
class AlfaPopupView : public Quorvane::Shared::Views::PopupView {};
class BetaPopupView : public Quorvane::Shared::Views::PopupView {};
}  // namespace popup_test
ENGINE_REGISTER_COMPONENT(popup_test::AlfaPopupView, Quorvane::Shared::Views::PopupView)
ENGINE_REGISTER_COMPONENT(popup_test::BetaPopupView, Quorvane::Shared::Views::PopupView)

using namespace Quorvane::Shared;
using popup_test::AlfaPopupView;
using popup_test::BetaPopupView;
using Marbecko::MarbeckoPopupView;
using Views::PopupManager;
using Views::PopupView;

namespace {

class PopupManagerTest : public SharedTest {
 protected:
  // A manager object holding the popups `names` (objects named after their classes).
  template <class... V>
  PopupManager* MakeManager(const std::vector<std::string>& names) {
    root = engine::GameObject::Create("Popups");
    // The comma fold runs left to right, so the first class takes the first name. There must be at
    // least as many names as classes, or names[i++] reads past the end.
    size_t i = 0;
    (AddPopup<V>(names[i++]), ...);
    // The queue component and the popups are in place before the manager is added, so it finds
    // them when it starts.
    root->AddComponent<Views::CoroutineQueueComponent>();
    return &root->AddComponent<PopupManager>();
  }
  template <class V>
  V* AddPopup(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, &root->transform());
    // Added before the popup component, so the group is already there when the popup looks for it.
    go->AddComponent<engine::CanvasGroup>();
    return &go->AddComponent<V>();
  }
  void RunSeconds(double s) { h.RunFor(s); }

  engine::GameObject* root = nullptr;
};

TEST_F(PopupManagerTest, RegistersByClassAndHidesThePopups) {
  PopupManager* m = MakeManager<AlfaPopupView, BetaPopupView>({"Alfa", "Beta"});
  EXPECT_EQ(PopupManager::instance(), m);
  AlfaPopupView* a = m->GetPopupView<AlfaPopupView>();
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->gameObject().activeSelf());
  // No popup of this class is under the root: a plain lookup throws, and passing true turns that
  // into a null result.
  EXPECT_THROW(m->GetPopupView<MarbeckoPopupView>(), std::runtime_error);
  EXPECT_EQ(m->GetPopupView<MarbeckoPopupView>(true), nullptr);
}

TEST_F(PopupManagerTest, AMisnamedPopupIsReportedAndTheNextIsStillRegistered) {
  // The object's name has to fit the class, as "Alfa" does for AlfaPopupView. The wrong one comes
  // first, to show that registration goes on to Beta.
  PopupManager* m = MakeManager<AlfaPopupView, BetaPopupView>({"Sbagliato", "Beta"});
  h.Step();
  EXPECT_EQ(CountLogs(engine::LogType::Error, "Sbagliato is the wrong name for AlfaPopupView"), 1);
  EXPECT_EQ(m->GetPopupView<AlfaPopupView>(true), nullptr);
  EXPECT_NE(m->GetPopupView<BetaPopupView>(true), nullptr);
}

TEST_F(PopupManagerTest, DefaultOpenFadesInBelowItsRestPlaceAndFinishesAfterHalfASecond) {
  PopupManager* m = MakeManager<AlfaPopupView>({"Alfa"});
  AlfaPopupView* a = m->OpenPopup<AlfaPopupView>();
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_TRUE(a->opening());
  // The opening starts at -0.05 * 1280 = -64, below the rest place.
  EXPECT_FLOAT_EQ(a->transform().localPosition().y, -0.05f * 1280);
  // 0.45 s is just short of the half second and 0.45 + 0.1 = 0.55 s just past it, so the two
  // checks enclose the animation's end.
  RunSeconds(0.45);
  EXPECT_TRUE(a->opening());
  RunSeconds(0.1);
  EXPECT_FALSE(a->opening());
}

TEST_F(PopupManagerTest, PopupsQueuedWhileOneIsOpenOpenOneByOneAfterItCloses) {
  PopupManager* m = MakeManager<AlfaPopupView, BetaPopupView>({"Alfa", "Beta"});
  std::vector<std::string> opened;
  m->OnOpenPopup.AddListener([&](PopupView* v) { opened.push_back(v->popupName()); });
  m->OpenPopup<AlfaPopupView>();
  m->QueuePopup<BetaPopupView>();
  // The same popup may wait in the queue twice; each entry gives one opening later.
  m->QueuePopup<BetaPopupView>();
  EXPECT_TRUE(m->hasQueuedPopups());
  // The open list holds class names, while popupName() gives the short name, "Alfa", as the opened
  // list below shows.
  EXPECT_EQ(m->openPopupNames(), std::vector<std::string>{"AlfaPopupView"});
  RunSeconds(1);
  EXPECT_FALSE(m->IsPopupOpen<BetaPopupView>()) << "queued popups wait while one is open";

  // Closing has two stages: the popup leaves the open list at once, then stays among the closing
  // ones until its animation ends. Beta opens from the queue after that.
  m->ClosePopup<AlfaPopupView>();
  EXPECT_FALSE(m->hasOpenPopups()) << "a popup leaves the open list when its close is asked";
  EXPECT_TRUE(m->hasClosingPopups());
  RunSeconds(1);
  EXPECT_FALSE(m->hasClosingPopups());
  EXPECT_FALSE(m->GetPopupView<AlfaPopupView>()->gameObject().activeSelf());
  EXPECT_TRUE(m->IsPopupOpen<BetaPopupView>());

  m->ClosePopup<BetaPopupView>();
  RunSeconds(1);
  EXPECT_TRUE(m->IsPopupOpen<BetaPopupView>()) << "queued twice: opens again";
  EXPECT_FALSE(m->hasQueuedPopups());
  m->ClosePopup<BetaPopupView>();
  RunSeconds(1);
  EXPECT_FALSE(m->hasOpenPopups());
  EXPECT_EQ(opened, (std::vector<std::string>{"Alfa", "Beta", "Beta"}));
}

TEST_F(PopupManagerTest, OpenAndCloseAnimationsRunOneAfterAnother) {
  PopupManager* m = MakeManager<AlfaPopupView, BetaPopupView>({"Alfa", "Beta"});
  // The frame number is kept with each event, so that the order can be checked in time as well as
  // in the list.
  std::vector<std::pair<std::string, uint64_t>> events;
  m->OnOpenPopup.AddListener([&](PopupView* v) { events.emplace_back("open " + v->popupName(), engine::Time::frameCount()); });
  m->OnOpenPopupFinished.AddListener(
      [&](PopupView* v) { events.emplace_back("opened " + v->popupName(), engine::Time::frameCount()); });
  m->OpenPopup<AlfaPopupView>();
  m->OpenPopup<BetaPopupView>();
  // Beta counts as open and topmost as soon as it is asked for, although its own opening still
  // waits for Alfa's to finish.
  EXPECT_EQ(m->openPopupsCount(), 2);
  EXPECT_EQ(m->topmostPopupView(), m->GetPopupView<BetaPopupView>());
  // Leaves room for two openings of half a second each, hence four events: an open and an opened
  // for each popup.
  RunSeconds(1.5);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].first, "open Alfa");
  EXPECT_EQ(events[1].first, "opened Alfa");
  EXPECT_EQ(events[2].first, "open Beta");
  // Beta may start in the very frame in which Alfa finishes, so equal frame numbers are accepted.
  EXPECT_GE(events[2].second, events[1].second);

  m->OpenPopup<AlfaPopupView>();
  EXPECT_EQ(CountLogs(engine::LogType::Error, "AlfaPopupView already open!"), 1);
}

TEST_F(PopupManagerTest, CloseAllEmptiesTheQueueAndClosesTopmostFirst) {
  PopupManager* m = MakeManager<AlfaPopupView, BetaPopupView>({"Alfa", "Beta"});
  std::vector<std::string> closing;
  m->OnBeforeClosePopup.AddListener([&](PopupView* v) { closing.push_back(v->popupName()); });
  m->OpenPopup<AlfaPopupView>();
  m->OpenPopup<BetaPopupView>();
  // Had this entry stayed in the queue, Alfa would open again once the others had closed; the
  // checks after 3 s find nothing open and nothing queued.
  m->QueuePopup<AlfaPopupView>();
  m->CloseAllPopups();
  RunSeconds(3);
  EXPECT_EQ(closing, (std::vector<std::string>{"Beta", "Alfa"}));
  EXPECT_FALSE(m->hasOpenPopups());
  EXPECT_FALSE(m->hasQueuedPopups());
}

TEST_F(PopupManagerTest, ClosePressedOnAClosedPopupIsReportedAndChangesNothing) {
  PopupManager* m = MakeManager<AlfaPopupView>({"Alfa"});
  AlfaPopupView* a = m->GetPopupView<AlfaPopupView>();
  // The popup was registered but not opened, so the request is logged as an error and no close
  // begins.
  a->ClosePressed();
  h.Step();
  EXPECT_FALSE(a->canvasGroup->blocksRaycasts);
  EXPECT_EQ(CountLogs(engine::LogType::Error, " not open!"), 1);
  EXPECT_FALSE(m->hasClosingPopups());
}

TEST_F(PopupManagerTest, RoutinesAfterAllClosedWaitForTheNextCloseAndWaitingForOneEndsAtItsClose) {
  PopupManager* m = MakeManager<AlfaPopupView>({"Alfa"});
  bool after = false;
  m->QueueCoroutineAfterAllClosed([](bool* a) -> engine::Routine {
    *a = true;
    // The body awaits nothing, so this statement is what makes the lambda a coroutine.
    co_return;
  }(&after));
  RunSeconds(1);
  EXPECT_FALSE(after) << "nothing was open: it waits for a later close";

  bool waited = false;
  Utils::ThreadUtil::StartCoroutine([](PopupManager* pm, bool* w) -> engine::Routine {
    co_await pm->OpenAndWaitForPopupCo<AlfaPopupView>();
    *w = true;
  }(m, &waited));
  RunSeconds(1);
  EXPECT_FALSE(waited);
  m->ClosePopup<AlfaPopupView>();
  // One frame after the request the waiting routine has ended although the closing animation still
  // runs. The routine queued for "all closed" needs that animation to finish too, so it runs
  // within the next second.
  h.Step();
  EXPECT_TRUE(waited) << "ends once the close is asked";
  EXPECT_TRUE(m->hasClosingPopups());
  EXPECT_FALSE(after);
  RunSeconds(1);
  EXPECT_TRUE(after);
}

// The transition's end callback is lost (every tween is cancelled mid-animation): the wait gives
// up after the animation's length plus a margin, and the popups after it still open.
TEST_F(PopupManagerTest, ALostTransitionCallbackDoesNotHoldLaterPopups) {
  // Built by hand because the Marbecko popup needs its Transizione, with a duration set, before
  // its own component is added.
  root = engine::GameObject::Create("Popups");
  engine::GameObject* mgo = engine::GameObject::Create("Marbecko", &root->transform());
  mgo->AddComponent<engine::CanvasGroup>();
  Transizione& t = mgo->AddComponent<Transizione>();
  t.animazioneEntrata.SCALA = true;
  t.animazioneEntrata.scala.parametri.durata = 0.3f;
  mgo->AddComponent<MarbeckoPopupView>();
  AddPopup<BetaPopupView>("Beta");
  root->AddComponent<Views::CoroutineQueueComponent>();
  PopupManager* m = &root->AddComponent<PopupManager>();

  auto* mv = m->OpenPopup<MarbeckoPopupView>();
  // Two frames let the entrance transition begin, so that the next line cancels it midway.
  h.Step(2);
  PeltoTween::CancellaTutti();
  // Both requests line up behind an opening whose end will not be announced; they can go on when
  // the wait gives up.
  m->ClosePopup<MarbeckoPopupView>();
  m->OpenPopup<BetaPopupView>();
  // The limit is the 0.3 s duration plus the margin, with 0.2 s of slack for frame steps.
  ASSERT_TRUE(h.RunUntil([&] { return !mv->opening(); }, 0.3f + MarbeckoPopupView::TRANSITION_WAIT_MARGIN + 0.2));
  EXPECT_TRUE(h.RunUntil([&] { return !m->GetPopupView<BetaPopupView>()->opening() && !m->hasClosingPopups(); }, 5));
  EXPECT_TRUE(m->IsPopupOpen<BetaPopupView>());
}

TEST_F(PopupManagerTest, ACopiedPopupKeepsItsAuthoredAnimationsAndFindsItsOwnWrapper) {
  engine::GameObject* tpl = engine::TemplateLoader::Build("Popup.json", R"({"name": "Alfa",
      "components": [{"type": "Quorvane.Shared.Views.PopupView", "openAnimationStateName": "Entra",
                      "closeAnimationStateName": "Esce", "moveOnOpenAndClose": false}],
      "children": [{"name": "Wrapper", "components": [{"type": "CanvasGroup"}]}]})");
  auto* src = tpl->GetComponent<PopupView>();
  ASSERT_NE(src, nullptr);
  // The template is opened before it is copied, so the copy is taken while opening() is true. The
  // authored fields must carry over, but the copy must begin with no opening under way.
  src->Open();
  ASSERT_TRUE(src->opening());

  engine::GameObject* copy = engine::Instantiate(*tpl);
  auto* c = copy->GetComponent<PopupView>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->openAnimationStateName, "Entra");
  EXPECT_EQ(c->closeAnimationStateName, "Esce");
  EXPECT_FALSE(c->moveOnOpenAndClose);
  EXPECT_FALSE(c->opening());
  ASSERT_TRUE(c->wrapperChild);
  // The reference must lead to the copy's own child; one still aimed at the template would move
  // the wrong object.
  EXPECT_EQ(c->wrapperChild.get(), copy->transform().children().front());
  ASSERT_TRUE(c->canvasGroup);
  // The template has its CanvasGroup on the Wrapper child, so the popup must find it there and not
  // on its root.
  EXPECT_EQ(&c->canvasGroup->gameObject(), &c->wrapperChild->gameObject());
}

}  // namespace
