// The difficulty slider: cut-offs, detents and the glide after release.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "shell/Menus/MenuSelettoreDifficolta.h"

using namespace Quorvane::Vessaros::Menus;
using engine::GameObject;

namespace {

// Both cut-offs belong to Medium: 0.33 and 0.66 are inside it, while 0.3299 is still Easy and
// 0.6601 already Hard. The detents 0, 0.5 and 1 are exact as floats, so plain equality is enough.
TEST(MenuSelettoreDifficolta, CutOffs) {
  struct Caso {
    float valore;
    Difficolta difficolta;
    float detente;
  };
  const Caso casi[] = {{0, Difficolta::Easy, 0},        {0.3299f, Difficolta::Easy, 0},  {0.33f, Difficolta::Medium, 0.5f},
                       {0.5f, Difficolta::Medium, 0.5f}, {0.66f, Difficolta::Medium, 0.5f}, {0.6601f, Difficolta::Hard, 1},
                       {1, Difficolta::Hard, 1}};
  // The two functions are checked on the same values because they must agree: a slider released at
  // a value has to glide to the detent of the difficulty it shows.
  for (const Caso& c : casi) {
    EXPECT_EQ(MenuSelettoreDifficolta::DifficoltaPerValore(c.valore), c.difficolta) << c.valore;
    EXPECT_EQ(MenuSelettoreDifficolta::DetentePerValore(c.valore), c.detente) << c.valore;
  }
}

// Wires a slider and one coloured image to the menu by hand, so a value set on the slider reaches
// the menu through its change event.
class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* pannello = GameObject::CreateUI("Difficolta", &canvas->transform());
    menu = &pannello->AddComponent<MenuSelettoreDifficolta>();
    slider = &GameObject::CreateUI("Slider", &pannello->transform())->AddComponent<engine::Slider>();
    immagine = &GameObject::CreateUI("Sfondo", &pannello->transform())->AddComponent<engine::Image>();
    menu->slider = engine::Ref<engine::Slider>(slider);
    menu->immaginiDaColorare.push_back(engine::Ref<engine::Image>(immagine));
    // A straight line from 0 to 1 leaves the blend between colours undistorted.
    menu->curvaCambioDiColore = engine::Curve::Linear(0, 0, 1, 1);
    // Without this listener SetValue would move the slider but never change the selected
    // difficulty.
    slider->onValueChanged.AddListener(menu, [this](float v) { menu->OnSliderChanged(v); });
    // One frame with everything wired, after which the menu must already stand at Medium with 0.5
    // as its target.
    h.Step();
  }
  engine::TestHarness h;
  MenuSelettoreDifficolta* menu = nullptr;
  engine::Slider* slider = nullptr;
  engine::Image* immagine = nullptr;
};

TEST_F(SliderTest, StartsAtMediumAndGlidesToTheDetentOnRelease) {
  EXPECT_EQ(menu->difficoltaSelezionata, Difficolta::Medium);
  EXPECT_FLOAT_EQ(menu->valoreVoluto, 0.5f);

  menu->SliderPremuto();
  // 0.2 is below 0.33, so the change event selects Easy at once, though the slider is still held.
  slider->SetValue(0.2f);  // the finger drags it
  h.RunFor(1);
  EXPECT_FLOAT_EQ(slider->value(), 0.2f);  // no glide while held
  EXPECT_EQ(menu->difficoltaSelezionata, Difficolta::Easy);

  // The release frees the glide: the target is Easy's detent, so the slider runs from 0.2 to 0.
  // The colour is checked after it has settled.
  menu->SliderLasciato();
  h.RunFor(2);
  EXPECT_NEAR(slider->value(), 0, 1e-3);
  EXPECT_EQ(menu->difficoltaSelezionata, Difficolta::Easy);  // the glide raises no change
  EXPECT_NEAR(immagine->color.r, menu->coloreEasy.r, 1e-3);

  menu->SliderPremuto();
  slider->SetValue(0.5f);
  // Press, move and release happen with no frame between them, so the release must work from the
  // value just set.
  menu->SliderLasciato();
  h.RunFor(1);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);  // released on the detent: stays
  EXPECT_NEAR(immagine->color.g, menu->coloreNormal.g, 1e-3);

  menu->SliderPremuto();
  // 0.9 lies above 0.66, so the release heads for detent 1 and Hard. This covers a glide upwards,
  // where the first one went down.
  slider->SetValue(0.9f);
  menu->SliderLasciato();
  h.RunFor(2);
  // A tolerance, because the glide need only come within 0.001 of its detent.
  EXPECT_NEAR(slider->value(), 1, 1e-3);
  EXPECT_EQ(menu->difficoltaSelezionata, Difficolta::Hard);
}

}  // namespace
