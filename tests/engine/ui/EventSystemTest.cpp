// Pointer events: clicks from fingers and the mouse, presses that leave, blocking groups, raycast
// order, drags handed to scroll views.
#include "UiTestUtil.h"

#include <vector>

#include "engine/input/InputInjector.h"

using namespace engine;
using uitest::MakeButton;
using uitest::MakeImage;
using uitest::MakeRect;

namespace {

// Gives these tests their own suite name; the harness, canvas and event system come from the
// shared fixture.
class EventSystemTest : public uitest::UiTest {};

// Records the pointer events an object receives.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  // Entries are kept in order of arrival and compared as a whole list, so an extra, missing or
  // misplaced event fails the test.
  std::vector<std::string> log;
  void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
  // The pointer id tells the source apart: a finger gives "down0", the left mouse button "down-1".
  void OnPointerDown(PointerEventData& e) override { log.push_back("down" + std::to_string(e.pointerId)); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  // The click count is added to show repeated clicks, such as "click2".
  void OnPointerClick(PointerEventData& e) override { log.push_back("click" + std::to_string(e.clickCount)); }
};

TEST_F(EventSystemTest, FingerTapClicksTheButtonUnderIt) {
  Button& b = MakeButton(root(), "Play", {0, 0}, {200, 100});
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  h.Tap(0, At(0, 0));
  EXPECT_EQ(clicks, 1);
  // The button is 200 wide and reaches 100 to either side of its centre, so 150 misses it.
  h.Tap(0, At(150, 0));  // beside the button
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, MouseClickClicksTheButtonUnderIt) {
  Button& b = MakeButton(root(), "Play", {0, 0}, {200, 100});
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  // Close to the corner at (100, 50), so the whole rectangle has to respond and not just its
  // middle.
  h.Click(0, At(90, 40));
  EXPECT_EQ(clicks, 1);
  h.Click(1, At(0, 0));  // the right button clicks nothing
  EXPECT_EQ(clicks, 1);
  // Unlike a lifted finger, the mouse stays where it is after the release and goes on hovering.
  EXPECT_TRUE(eventSystem->IsPointerOverGameObject(-1));
  EXPECT_TRUE(eventSystem->IsPointerOverGameObject(-2));  // every button of the mouse is over it
  // 300 above the centre is far outside the button's half height of 50.
  h.MouseMove(At(0, 300));
  h.Step();
  EXPECT_FALSE(eventSystem->IsPointerOverGameObject(-1));
  EXPECT_FALSE(eventSystem->IsPointerOverGameObject(-3));
}

// The click is decided at the release: it needs the pointer to be over the pressed button then,
// whatever happened in between.
TEST_F(EventSystemTest, PressThatLeavesBeforeTheReleaseDoesNotClick) {
  Button& b = MakeButton(root(), "Play", {0, 0}, {200, 100});
  auto& rec = b.gameObject().AddComponent<Recorder>();
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  h.FingerDown(0, At(0, 0));
  // A step after each input lets the event system see press, move and release in separate frames.
  h.Step();
  h.FingerMove(0, At(0, 300));
  h.Step();
  h.FingerUp(0);
  h.Step();
  EXPECT_EQ(clicks, 0);
  // The release still goes to the object that was pressed, although the pointer has left it; just
  // the click is withheld.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"enter", "down0", "exit", "up"}));
  // Coming back over the button before the release clicks after all.
  h.FingerDown(1, At(0, 0));
  h.Step();
  h.FingerMove(1, At(0, 300));
  h.Step();
  // It returns to another point than the one it pressed, since being over the same button is
  // enough.
  h.FingerMove(1, At(20, 0));
  h.Step();
  h.FingerUp(1);
  h.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EventsReachTheNearestHandlerAboveTheHitAndMouseClicksCountRepeats) {
  Button& b = MakeButton(root(), "Play", {0, 0}, {300, 100});
  // The icon covers x from -125 to -75 within the button, and has no pointer handlers of its own.
  MakeImage(b.transform(), "Icon", {-100, 0}, {50, 50});
  auto& rec = b.gameObject().AddComponent<Recorder>();
  h.Tap(0, At(-100, 0));  // on the icon: the button above it handles the press
  // The exit comes last because lifting the finger takes its pointer away after the click.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"enter", "down0", "up", "click1", "exit"}));
  rec.log.clear();
  // Two clicks at the same place with no wait between them count as a series, so the second
  // reports 2.
  h.Click(0, At(-100, 0));
  h.Click(0, At(-100, 0));
  // The mouse's press is handled before its move onto the button.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"down-1", "enter", "up", "click1", "down-1", "up", "click2"}));
}

TEST_F(EventSystemTest, AFingerAndTheMouseDriveTheirOwnPointersAtOnce) {
  Button& left = MakeButton(root(), "Left", {-200, 0}, {200, 100});
  Button& right = MakeButton(root(), "Right", {200, 0}, {200, 100});
  int l = 0, r = 0;
  left.onClick.AddListener([&] { ++l; });
  right.onClick.AddListener([&] { ++r; });
  // The finger's id is 3, yet its pointer is asked for as 0 below: a pointer id is not the
  // finger's id.
  h.FingerDown(3, At(-200, 0));
  h.MouseDown(0, At(200, 0));
  h.Step();
  EXPECT_TRUE(eventSystem->IsPointerOverGameObject(0));   // the finger's pointer
  EXPECT_TRUE(eventSystem->IsPointerOverGameObject(-1));  // the mouse's
  // Releasing one pointer must leave the other's press as it was, so the left button is still
  // waiting for its finger.
  h.MouseUp(0);
  h.Step();
  EXPECT_EQ(r, 1);
  EXPECT_EQ(l, 0);
  h.FingerUp(3);
  h.Step();
  EXPECT_EQ(l, 1);
  EXPECT_FALSE(eventSystem->IsPointerOverGameObject(0));  // a lifted finger is over nothing
}

// Each finger keeps its own pressed button, so releasing one clicks that button and leaves the
// other pressed.
TEST_F(EventSystemTest, TwoFingersPressTwoButtonsIndependently) {
  Button& a = MakeButton(root(), "A", {-200, 0}, {200, 100});
  Button& b = MakeButton(root(), "B", {200, 0}, {200, 100});
  int ca = 0, cb = 0;
  a.onClick.AddListener([&] { ++ca; });
  b.onClick.AddListener([&] { ++cb; });
  h.FingerDown(10, At(-200, 0));
  h.FingerDown(11, At(200, 0));
  h.Step();
  h.FingerUp(10);
  h.Step();
  EXPECT_EQ(ca, 1);
  EXPECT_EQ(cb, 0);
  h.FingerUp(11);
  h.Step();
  EXPECT_EQ(cb, 1);
}

// Whether the group catches raycasts, and how many clicks then reach the button beneath it.
struct GroupCase {
  bool blocksRaycasts;
  int expectedClicks;
};
class CanvasGroupBlocking : public uitest::UiTest, public ::testing::WithParamInterface<GroupCase> {};

// The cover is made after the button under the same root, so it is drawn in front of it at the
// tapped point.
TEST_P(CanvasGroupBlocking, ACoverInAGroupBlocksOrLetsTheTapThrough) {
  Button& b = MakeButton(root(), "Play", {0, 0}, {200, 100});
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  // The panel spans the screen but has no graphic, which leaves the cover as the one thing in it
  // that can be hit.
  GameObject* panel = MakeRect(root(), "Panel", {0, 0}, {720, 1280});
  auto& group = panel->AddComponent<CanvasGroup>();
  group.blocksRaycasts = GetParam().blocksRaycasts;
  MakeImage(panel->transform(), "Cover", {0, 0}, {400, 400}, Color(0, 0, 0, 0.5f));
  h.Tap(0, At(0, 0));
  EXPECT_EQ(clicks, GetParam().expectedClicks);
  // The finger is up again after the tap, so its pointer is over nothing in either case.
  EXPECT_EQ(eventSystem->IsPointerOverGameObject(0), false);
}

// A blocking group swallows the tap; otherwise it falls through the cover to the button.
INSTANTIATE_TEST_SUITE_P(Groups, CanvasGroupBlocking, ::testing::Values(GroupCase{true, 0}, GroupCase{false, 1}));

// The group sits on the button itself and switches off its response while its raycasts stay on.
// The same tap works once the flag is back.
TEST_F(EventSystemTest, NonInteractableGroupStopsTheButtonButNotTheHit) {
  Button& b = MakeButton(root(), "Play", {0, 0}, {200, 100});
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  auto& group = b.gameObject().AddComponent<CanvasGroup>();
  group.interactable = false;
  h.Tap(0, At(0, 0));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b.IsInteractable());
  group.interactable = true;
  h.Tap(0, At(0, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, RaycastAllListsHitsFrontToBack) {
  MakeImage(root(), "Back", {0, 0}, {400, 400});
  Image& front = MakeImage(root(), "Front", {0, 0}, {200, 200});
  // The last child of the root, so it would come before "Front" if raycastTarget didn't take it
  // out.
  MakeImage(root(), "Ghost", {0, 0}, {300, 300}).raycastTarget = false;
  GameObject* topCanvasObject = GameObject::CreateUI("TopCanvas");
  Canvas& top = topCanvasObject->AddComponent<Canvas>();
  // The higher sorting order places this canvas's hits before those of the first canvas, whatever
  // their depths.
  top.sortingOrder = 5;
  topCanvasObject->AddComponent<GraphicRaycaster>();
  MakeImage(topCanvasObject->transform(), "Top", {0, 0}, {100, 100});
  // Made last, but it belongs to "Front" in the first canvas: the order of hits follows canvas and
  // hierarchy, not creation.
  MakeImage(front.transform(), "Child", {0, 0}, {50, 50});
  // No frame is stepped here, so the canvases are brought up to date by hand before they are
  // queried.
  Canvas::ForceUpdateCanvases();

  PointerEventData e(eventSystem);
  e.position = At(0, 0);
  std::vector<RaycastResult> hits;
  eventSystem->RaycastAll(e, hits);
  std::vector<std::string> names;
  for (auto& r : hits) names.push_back(r.gameObject->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Top", "Child", "Front", "Back"}));
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].sortingOrder, 5);
  // A hit also names the raycaster that found it, which tells the two canvases apart.
  EXPECT_EQ(hits[0].module.get(), topCanvasObject->GetComponent<GraphicRaycaster>());
  EXPECT_EQ(hits[1].module.get(), canvasObject->GetComponent<GraphicRaycaster>());
  // Within a canvas, a greater depth means drawn later and so nearer the front.
  EXPECT_GT(hits[1].depth, hits[2].depth);
  EXPECT_GT(hits[2].depth, hits[3].depth);
  // Away from the top canvas's image: only the first canvas answers.
  e.position = At(150, 150);
  // The list still holds four hits from before; a size of 1 shows that the call replaces its
  // contents. At 150 the point is beyond "Front", which ends at 100, but within "Back", which ends
  // at 200.
  eventSystem->RaycastAll(e, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject->name, "Back");
}

TEST_F(EventSystemTest, RaycastsRespectMasks) {
  // The view has a mask but no graphic, so any hit must come from the image inside.
  GameObject* view = MakeRect(root(), "View", {0, 0}, {200, 200});
  view->AddComponent<RectMask2D>();
  MakeImage(view->transform(), "Wide", {0, 0}, {600, 100});
  Canvas::ForceUpdateCanvases();
  PointerEventData e(eventSystem);
  std::vector<RaycastResult> hits;
  // The image reaches 300 to each side and the mask 100. 50 is inside both.
  e.position = At(50, 0);
  eventSystem->RaycastAll(e, hits);
  ASSERT_EQ(hits.size(), 1u);
  e.position = At(250, 0);  // on the image but outside the mask
  eventSystem->RaycastAll(e, hits);
  EXPECT_TRUE(hits.empty());
}

// Sends events by hand, with no pointer or raycast involved, and reads the results to see who
// handled them.
TEST_F(EventSystemTest, SyntheticEventsReachHandlersThroughExecuteEvents) {
  Button& b = MakeButton(root(), "Play", {0, 0}, {200, 100});
  Image& label = MakeImage(b.transform(), "Label", {0, 0}, {50, 50});
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  PointerEventData e(eventSystem);
  EXPECT_TRUE(ExecuteEvents::Execute(&b.gameObject(), e, ExecuteEvents::pointerClickHandler));
  EXPECT_EQ(clicks, 1);
  // The label has no click handler. Execute looks at the given object alone, so it reports false.
  EXPECT_FALSE(ExecuteEvents::Execute(&label.gameObject(), e, ExecuteEvents::pointerClickHandler));
  // This form climbs the parents until one handles the event, and returns that object.
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(&label.gameObject(), e, ExecuteEvents::pointerClickHandler), &b.gameObject());
  EXPECT_EQ(clicks, 2);
  // Submit carries no pointer data, and the button answers it with the same onClick.
  BaseEventData submit(eventSystem);
  ExecuteEvents::Execute(&b.gameObject(), submit, ExecuteEvents::submitHandler);
  EXPECT_EQ(clicks, 3);
  b.SetEnabled(false);  // disabled handlers are skipped
  EXPECT_FALSE(ExecuteEvents::Execute(&b.gameObject(), e, ExecuteEvents::pointerClickHandler));
  EXPECT_EQ(clicks, 3);
}

// A press on the button turns into a drag for the scroll view above it. The click has to be
// dropped and the content has to follow, glide on and stop when told.
TEST_F(EventSystemTest, DragThatBeginsOnAButtonScrollsTheViewAndCancelsTheClick) {
  GameObject* view = MakeRect(root(), "Scroll View", {0, 0}, {300, 600});
  view->AddComponent<Image>().color = Color(0.2f, 0.2f, 0.2f, 1);
  view->AddComponent<RectMask2D>();
  ScrollRect& scroll = view->AddComponent<ScrollRect>();
  GameObject* content = GameObject::CreateUI("Content", &view->transform());
  auto& crt = static_cast<RectTransform&>(content->transform());
  // The content is stretched across the view and hangs from its top edge. With the pivot at the
  // top too, an anchored y of 0 shows the start and a growing y scrolls down the list.
  crt.SetAnchorMin({0, 1});
  crt.SetAnchorMax({1, 1});
  crt.SetPivot({0.5f, 1});
  crt.SetSizeDelta({0, 2000});
  crt.SetAnchoredPosition({0, 0});
  scroll.content = &crt;
  scroll.horizontal = false;
  std::vector<Vector2> positions;
  scroll.onValueChanged.AddListener([&](Vector2 p) { positions.push_back(p); });
  Button& b = MakeButton(crt, "Item", {0, 0}, {200, 80});
  auto& brt = static_cast<RectTransform&>(b.transform());
  // Anchored to the top centre of the content, so it moves along when the content scrolls.
  brt.SetAnchorMin({0.5f, 1});
  brt.SetAnchorMax({0.5f, 1});
  brt.SetAnchoredPosition({0, -100});
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  h.Step();
  // A plain tap on the button clicks it.
  h.Tap(1, At(0, 200));
  EXPECT_EQ(clicks, 1);
  // Starts again from zero, so the check after the drag counts that drag alone.
  clicks = 0;

  // The button sits 100 below the content's top, which is the view's top (300 above the centre).
  Vector2 start = At(0, 200);
  h.FingerDown(0, start);
  h.Step();
  // Ten steps of 20 pixels, one each frame, make 200 in total, as a real finger would move.
  for (int i = 1; i <= 10; ++i) {
    h.FingerMove(0, start + Vector2(0, 20.0f * static_cast<float>(i)));
    h.Step();
  }
  // Read before the release, so that gliding adds nothing. The bounds of 150 and 200 leave room
  // for travel used up before the drag sets in.
  float moved = crt.anchoredPosition().y;
  h.FingerUp(0);
  h.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(moved, 150.0f);
  EXPECT_LE(moved, 200.0f);
  EXPECT_FALSE(positions.empty());
  // 1 is the top. The content can scroll 2000 - 600 = 1400, so 200 would give about 0.86.
  EXPECT_LT(scroll.verticalNormalizedPosition(), 1.0f);
  // Inertia carries the content on after the release, slowing down, until stopped.
  EXPECT_GT(scroll.velocity().y, 0.0f);
  float released = crt.anchoredPosition().y;
  h.RunFor(0.2);
  EXPECT_GT(crt.anchoredPosition().y, released);
  // After this the content may not move at all, which is why five more frames must leave the
  // position equal.
  scroll.StopMovement();
  float stopped = crt.anchoredPosition().y;
  h.Step(5);
  EXPECT_FLOAT_EQ(crt.anchoredPosition().y, stopped);
}

// The movement type is not set, so this relies on elastic being the default.
TEST_F(EventSystemTest, ElasticContentSpringsBackAfterADragPastItsEdge) {
  GameObject* view = MakeRect(root(), "Scroll View", {0, 0}, {300, 600});
  view->AddComponent<Image>();
  ScrollRect& scroll = view->AddComponent<ScrollRect>();
  GameObject* content = GameObject::CreateUI("Content", &view->transform());
  auto& crt = static_cast<RectTransform&>(content->transform());
  crt.SetAnchorMin({0, 1});
  crt.SetAnchorMax({1, 1});
  crt.SetPivot({0.5f, 1});
  // 1000 units of content in a view 600 high: there is something to scroll, and the start lies at
  // y = 0.
  crt.SetSizeDelta({0, 1000});
  scroll.content = &crt;
  h.Step();
  h.Drag(0, At(0, 0), At(0, -200), 0.2);  // pulling the top of the content down, past the edge
  EXPECT_LT(crt.anchoredPosition().y, 0.0f);
  EXPECT_GT(crt.anchoredPosition().y, -200.0f);  // the rubber band gives less than the drag
  // A second is enough for the spring to come within one unit of the edge; it needn't land on it
  // exactly.
  h.RunFor(1.0);
  EXPECT_NEAR(crt.anchoredPosition().y, 0.0f, 1.0f);
}

TEST_F(EventSystemTest, CameraCanvasFillsTheViewAndTakesTaps) {
  GameObject* camObject = GameObject::Create("Main Camera");
  // Placed off the origin on purpose of the checks below: a canvas that ignored the camera's
  // position would show wrong corners.
  camObject->transform().SetPosition(Vector3(3, 1, -10));
  Camera& cam = camObject->AddComponent<Camera>();
  cam.orthographicSize = 5;
  canvasObject->SetActive(false);  // only the camera canvas here
  GameObject* co = GameObject::CreateUI("CameraCanvas");
  Canvas& c = co->AddComponent<Canvas>();
  c.renderMode = RenderMode::ScreenSpaceCamera;
  c.worldCamera = &cam;
  // The camera stands at z = -10, so the canvas lies at -10 + 5 = -5.
  c.planeDistance = 5;
  co->AddComponent<GraphicRaycaster>();
  Button& b = MakeButton(co->transform(), "Play", {0, 0}, {200, 100});
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  h.Step();
  // 1280 canvas units span the camera's 10 world units, centred in front of it.
  Vector3 corners[4];
  static_cast<RectTransform&>(co->transform()).GetWorldCorners(corners);
  // Half the width is 720 x 10 / 1280 / 2 = 2.8125, so the left edge is at 3 - 2.8125 = 0.1875.
  EXPECT_NEAR(corners[0].x, 3 - 720 * 10.0f / 1280 / 2, 1e-3f);
  // Corner 1 is the top left: the camera's y plus half of its 10 units of height.
  EXPECT_NEAR(corners[1].y, 1 + 5, 1e-3f);
  EXPECT_NEAR(corners[0].z, -5, 1e-3f);
  PointerEventData e(eventSystem);
  e.position = At(0, 0);
  std::vector<RaycastResult> hits;
  eventSystem->RaycastAll(e, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 5 - cam.nearClipPlane, 1e-3f);  // from the ray's start on the near plane
  // The canvas is as many units wide as the screen has pixels, so the button's half size of 100 x
  // 50 holds for taps too: (90, 40) hits and 120 misses.
  h.Tap(0, At(90, 40));
  EXPECT_EQ(clicks, 1);
  h.Tap(0, At(120, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DestroyingThePressedButtonInItsHandlerIsSafe) {
  Button& b = MakeButton(root(), "Close", {0, 0}, {200, 100});
  GameObject* go = &b.gameObject();
  // The handler runs while the event system is still dealing with this button's press, so the rest
  // of the release has to cope with its target being destroyed. The lambda keeps a copy of the
  // pointer, not a reference to the local.
  b.onClick.AddListener([go] { Destroy(go); });
  h.Tap(0, At(0, 0));
  // Taps the place where the button was, to show that no pressed or hovered state still leads to
  // it.
  h.Tap(0, At(0, 0));
  EXPECT_FALSE(eventSystem->IsPointerOverGameObject(0));
}

}  // namespace
