// The scroll bar that slides away while its list is still, on the harness's fixed frame time.
#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "shell/Promozione/MoreGames.h"
#include "tests/shell/ShellTestUtil.h"

namespace shelltest {
namespace {

// Moves a list's content by hand and watches a bar slide between its resting place and a hidden
// one. The fixture builds the list, viewport, content and bar, then steps a frame so that the bar
// starts hidden. Tests alternate Scorri, which moves the content every frame, with still time, and
// read the state and the bar's x after each stretch.
engine::RectTransform* Rect(engine::GameObject* g) { return dynamic_cast<engine::RectTransform*>(&g->transform()); }

class ScrollViewAutoHideTest : public ShellTest {
 protected:
  ScrollViewAutoHideTest() {
    auto* lista = engine::GameObject::CreateUI("Lista");
    lista->SetActive(false);
    Rect(lista)->SetSizeDelta({400, 400});
    auto* viewport = engine::GameObject::CreateUI("Viewport", &lista->transform());
    Rect(viewport)->SetSizeDelta({400, 400});
    auto* contenuto = engine::GameObject::CreateUI("Content", &viewport->transform());
    Rect(contenuto)->SetSizeDelta({400, 4000});
    // The content is ten times as high as the viewport, which leaves plenty of room for the
    // distances scrolled here.
    content = Rect(contenuto);
    auto& sr = lista->AddComponent<engine::ScrollRect>();
    sr.content = engine::Ref<engine::RectTransform>(content);
    sr.viewport = engine::Ref<engine::RectTransform>(Rect(viewport));
    auto* barra = engine::GameObject::CreateUI("Barra", &lista->transform());
    // The x set here is the shown position, which the component has to pick up on activation;
    // hidden is 30 further right, at 210.
    Rect(barra)->SetAnchoredPosition({180, 0});
    bar = Rect(barra);
    auto& a = lista->AddComponent<ScrollViewAutoHide>();
    a.scrollRect = engine::Ref<engine::ScrollRect>(&sr);
    a.scrollBar = engine::Ref<engine::RectTransform>(bar);
    hide = &a;
    lista->SetActive(true);
    h.Step();
  }
  void Scorri(double secondi) {
    // Converts seconds to frames at 60 per second; the 0.5 rounds to nearest, so 0.6 gives 36
    // frames and 252 units. y is kept between calls, so a second scroll continues without a jump.
    const int frames = static_cast<int>(secondi * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      y += 7;
      content->SetAnchoredPosition({0, y});
      h.Step();
    }
  }
  using Stato = ScrollViewAutoHide::Stato;
  engine::RectTransform* content = nullptr;
  engine::RectTransform* bar = nullptr;
  ScrollViewAutoHide* hide = nullptr;
  float y = 0;
};

TEST_F(ScrollViewAutoHideTest, ScrollingShowsTheBarAndItHidesASecondAfterTheListStops) {
  EXPECT_EQ(hide->stato, Stato::Nascosto);
  EXPECT_FLOAT_EQ(bar->anchoredPosition().x, 210);
  h.RunFor(1);
  EXPECT_EQ(hide->stato, Stato::Nascosto);  // a still list leaves it hidden
  Scorri(0.6);
  EXPECT_NE(hide->stato, Stato::Nascosto);
  EXPECT_NEAR(bar->anchoredPosition().x, 180, 0.5);  // shown within its 0.3 s glide
  h.RunFor(0.9);
  EXPECT_EQ(hide->stato, Stato::StoScomparendo);
  EXPECT_FLOAT_EQ(bar->anchoredPosition().x, 180);  // still waiting out the delay
  // Together with the 0.9 above this makes 1.9 s of stillness, enough for both the delay and the
  // glide away.
  h.RunFor(1);
  EXPECT_EQ(hide->stato, Stato::Nascosto);
  EXPECT_FLOAT_EQ(bar->anchoredPosition().x, 210);
}

TEST_F(ScrollViewAutoHideTest, ScrollingWhileItHidesBringsItBack) {
  Scorri(0.6);
  // 1.55 s lies between the 0.9 at which the bar still waits and the 1.9 at which it is hidden, so
  // it is caught halfway.
  h.RunFor(1.55);  // into the glide away
  ASSERT_EQ(hide->stato, Stato::StoScomparendo);
  EXPECT_GT(bar->anchoredPosition().x, 181);
  Scorri(0.5);
  EXPECT_NE(hide->stato, Stato::Nascosto);
  EXPECT_NEAR(bar->anchoredPosition().x, 180, 0.5);
  h.RunFor(0.8);
  EXPECT_NEAR(bar->anchoredPosition().x, 180, 0.5);  // a new delay before it hides again
}

}  // namespace
}  // namespace shelltest
