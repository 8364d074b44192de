// Scene-singleton views, the safe area, square grid cells and the invisible hit area.
#include <gtest/gtest.h>

#include "InterfacciaTestUtil.h"
#include "engine/core/Screen.h"
#include "engine/ui/Layout.h"
#include "toolkit/Interfaccia/SingletonBaseView.h"
#include "toolkit/Interfaccia/VisteSchermo.h"

using namespace engine;
using Quorvane::Shared::Views::GridScale;
using Quorvane::Shared::Views::SingletonBaseView;
using uikit_test::MakeImage;
using uikit_test::MakeRect;

namespace {

// Checks UI view components by building small scenes, stepping frames through h and reading back
// enabled flags, anchors, cell sizes and mesh counts. Property changes made between steps, such as
// a new safe area or cell count, are expected to show after the next one. This empty view gives
// the singleton template a concrete type.
class VistaProva : public SingletonBaseView<VistaProva> {};

class VisteTest : public uikit_test::UiFixture {};

TEST_F(VisteTest, FirstViewIsTheInstanceAndLaterCopiesSwitchOff) {
  EXPECT_EQ(VistaProva::instance(), nullptr);
  GameObject* a = GameObject::Create("A");
  VistaProva& prima = a->AddComponent<VistaProva>();
  GameObject* b = GameObject::Create("B");
  VistaProva& seconda = b->AddComponent<VistaProva>();
  // No frame has run yet, so the instance must be claimed, and the second view switched off, while
  // the component is being added.
  EXPECT_EQ(VistaProva::instance(), &prima);
  EXPECT_TRUE(prima.enabled());
  EXPECT_FALSE(seconda.enabled());
  // The copy goes first: a teardown that cleared the instance without checking who holds it would
  // fail here.
  Destroy(b);
  h.Step();
  EXPECT_EQ(VistaProva::instance(), &prima) << "destroying the copy leaves the instance";
  Destroy(a);
  h.Step();
  EXPECT_EQ(VistaProva::instance(), nullptr);
}

TEST_F(VisteTest, KeepInSafeAreaAnchorsOnTheSafeAreaAndFollowsItsChanges) {
  GameObject* pannello = MakeRect(root(), "Pannello", {0, 0}, {0, 0});
  pannello->AddComponent<KeepInSafeArea>();
  auto& rt = static_cast<RectTransform&>(pannello->transform());
  h.Step();
  EXPECT_EQ(rt.anchorMin(), Vector2(0, 0));
  EXPECT_EQ(rt.anchorMax(), Vector2(1, 1));
  // A notch of 80 pixels at the top and a bar of 40 at the bottom.
  Screen::SetSafeArea(Rect(0, 40, 720, 1160));
  h.Step();
  // The rect runs from y = 40 to 40 + 1160 = 1200, so on a height of 1280 the anchors are 0.03125
  // and 0.9375.
  EXPECT_NEAR(rt.anchorMin().y, 40.0f / 1280, 1e-6);
  EXPECT_NEAR(rt.anchorMax().y, 1200.0f / 1280, 1e-6);
  EXPECT_NEAR(rt.anchorMax().x, 1, 1e-6);
}

TEST_F(VisteTest, GridCellsAreSquareAndAsWideAsTheGridAllows) {
  GameObject* griglia = MakeRect(root(), "Griglia", {0, 0}, {900, 400});
  auto& layout = griglia->AddComponent<GridLayoutGroup>();
  GameObject* g = GameObject::Create("Scala");
  auto& scala = g->AddComponent<GridScale>();
  scala.container = static_cast<RectTransform*>(&griglia->transform());
  h.Step();
  // The default count gives 900 / 3 = 300 and a count of 4 gives 900 / 4 = 225; the height of 400
  // plays no part.
  EXPECT_EQ(layout.cellSize, Vector2(300, 300));
  scala.cellCount = 4;
  h.Step();
  EXPECT_EQ(layout.cellSize, Vector2(225, 225));
}

TEST_F(VisteTest, GridScaleRefusesAZeroCellCount) {
  GameObject* g = GameObject::Create("Scala");
  // The object sleeps while the bad count is set, so the component first wakes with 0 already in
  // place.
  g->SetActive(false);
  auto& scala = g->AddComponent<GridScale>();
  scala.cellCount = 0;
  g->SetActive(true);
  EXPECT_TRUE(h.HasLog("cellCount must be at least 1"));
  h.Step();
}

TEST_F(VisteTest, NonDrawingImageTakesPointersButDrawsNothing) {
  GameObject* area = MakeRect(root(), "Area", {0, 0}, {200, 200});
  auto& img = area->AddComponent<NonDrawingImage>();
  Button& b = area->AddComponent<Button>();
  int click = 0;
  b.onClick.AddListener([&] { ++click; });
  h.Tap(0, At(0, 0));
  EXPECT_EQ(click, 1);
  VertexHelper vh;
  // One rectangle is put in beforehand, so a count of 0 proves that the mesh is cleared and not
  // merely left without additions.
  vh.AddRect(Rect(0, 0, 1, 1), Color::white(), Rect(0, 0, 1, 1));
  img.OnPopulateMesh(vh);
  EXPECT_EQ(vh.currentVertCount(), 0);
}

}  // namespace
