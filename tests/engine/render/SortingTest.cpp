// Drawing order: sorting layer, order in layer, sorting groups, distance.
#include "RenderTestUtil.h"

using namespace engine;

namespace {

class Sorting : public rtest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    SortingLayer::Define({"Background", "Default", "Foreground"});
    MakeCamera();
    red = &MakeSprite(rtest::SolidSprite(Color32(255, 0, 0, 255)), Vector3(0, 0, 0), 0, "Red");
    blue = &MakeSprite(rtest::SolidSprite(Color32(0, 0, 255, 255)), Vector3(0.5f, 0, 0), 0, "Blue");
  }
  Color32 Overlap() { return Pixel(Px(0.25f), Px(0)); }
  SpriteRenderer* red = nullptr;
  SpriteRenderer* blue = nullptr;
};

TEST_F(Sorting, HigherOrderInLayerDrawsOnTop) {
  red->sortingOrder = 1;
  Frame();
  EXPECT_COLOR(Overlap(), Color32(255, 0, 0, 255));
  red->sortingOrder = -1;
  Frame();
  EXPECT_COLOR(Overlap(), Color32(0, 0, 255, 255));
  // Where only one sprite lies, it shows whatever the order.
  EXPECT_COLOR(Pixel(Px(-0.4f), Px(0)), Color32(255, 0, 0, 255));
  EXPECT_COLOR(Pixel(Px(0.9f), Px(0)), Color32(0, 0, 255, 255));
}

TEST_F(Sorting, SortingLayerWinsOverOrder) {
  red->sortingOrder = 100;
  red->SetSortingLayerName("Background");
  blue->SetSortingLayerName("Foreground");
  Frame();
  EXPECT_COLOR(Overlap(), Color32(0, 0, 255, 255));
  red->SetSortingLayerName("Foreground");
  blue->SetSortingLayerName("Background");
  blue->sortingOrder = 1000;
  Frame();
  EXPECT_COLOR(Overlap(), Color32(255, 0, 0, 255));
  EXPECT_EQ(red->sortingLayerName(), "Foreground");
  EXPECT_LT(SortingLayer::GetLayerValueFromName("Background"), SortingLayer::GetLayerValueFromName("Foreground"));
}

TEST_F(Sorting, UnknownLayerNameFallsBackToDefault) {
  red->SetSortingLayerName("NoSuchLayer");
  EXPECT_EQ(red->sortingLayerID(), 0);
  EXPECT_EQ(red->sortingLayerName(), "Default");
}

TEST_F(Sorting, EqualKeysDrawTheFartherSpriteFirst) {
  red->transform().SetPosition(Vector3(0, 0, 1));  // farther from the camera at z = -10
  blue->transform().SetPosition(Vector3(0.5f, 0, 0));
  Frame();
  EXPECT_COLOR(Overlap(), Color32(0, 0, 255, 255));
  red->transform().SetPosition(Vector3(0, 0, -1));
  Frame();
  EXPECT_COLOR(Overlap(), Color32(255, 0, 0, 255));
}

TEST_F(Sorting, SortingGroupKeepsItsChildrenTogether) {
  // A group at order 5 holding the red sprite (order -10 inside it) draws above blue at order 0,
  // and a green child of the group at order -20 still draws below red (inside the group).
  auto* group = GameObject::Create("Group");
  auto& sg = group->AddComponent<SortingGroup>();
  sg.sortingOrder = 5;
  red->transform().SetParent(&group->transform());
  red->sortingOrder = -10;
  auto& green = MakeSprite(rtest::SolidSprite(Color32(0, 255, 0, 255)), Vector3(0.25f, 0, 0), -20, "Green");
  green.transform().SetParent(&group->transform());
  Frame();
  EXPECT_COLOR(Overlap(), Color32(255, 0, 0, 255));
  sg.sortingOrder = -5;
  Frame();
  EXPECT_COLOR(Overlap(), Color32(0, 0, 255, 255));
  EXPECT_COLOR(Pixel(Px(-0.1f), Px(0)), Color32(255, 0, 0, 255));
}

}  // namespace
