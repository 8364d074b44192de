/*
 * Checks a component that paints a list of sprites and a list of lines in one of two player
 * colours and can flash the sprites white. The fixture builds it on an inactive object with two
 * sprites and a line as children, and a test calls Attiva once its settings are in place. Painting
 * on request shows at once, while the flash and its punch are tweens that move only when the
 * harness is stepped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestHarness.h"
#include "PeltoFramework/Tween/PartiDaColorare.h"
#include "PeltoFramework/Tween/PeltoTween.h"

using engine::Color;
using engine::GameObject;

namespace {

class PartiDaColorareTest : public ::testing::Test {
 protected:
  PartiDaColorareTest() {
    engine::HarnessOptions o;
    o.frameSeconds = 0.05;
    o.echoLog = false;
    h = std::make_unique<engine::TestHarness>(o);
    GameObject* pezzo = GameObject::Create("pezzo");
    // Kept inactive so that a test can still set onStart and giocatore before the component
    // starts.
    pezzo->SetActive(false);
    parti = &pezzo->AddComponent<PartiDaColorare>();
    for (int i = 0; i < 2; ++i) {
      sprite[i] = &GameObject::Create("sprite", &pezzo->transform())->AddComponent<engine::SpriteRenderer>();
      parti->listaSprite.emplace_back(sprite[i]);
    }
    linea = &GameObject::Create("linea", &pezzo->transform())->AddComponent<engine::LineRenderer>();
    parti->listaLineRenderer.emplace_back(linea);
  }
  void Attiva() { parti->gameObject().SetActive(true); }

  std::unique_ptr<engine::TestHarness> h;
  PartiDaColorare* parti = nullptr;
  engine::SpriteRenderer* sprite[2] = {};
  engine::LineRenderer* linea = nullptr;
};

void ExpectColor(const Color& a, const Color& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.r, b.r, eps);
  EXPECT_NEAR(a.g, b.g, eps);
  EXPECT_NEAR(a.b, b.b, eps);
  EXPECT_NEAR(a.a, b.a, eps);
}

}  // namespace

TEST_F(PartiDaColorareTest, PaintsEverySpriteAndBothEndsOfEveryLine) {
  Attiva();
  parti->Colora(Giocatore::BLU);
  for (auto* s : sprite) ExpectColor(s->color, parti->coloreBlu);
  ExpectColor(linea->startColor, parti->coloreBlu);
  ExpectColor(linea->endColor, parti->coloreBlu);
  parti->ColoraRosso();
  EXPECT_EQ(parti->giocatore, Giocatore::ROSSO);
  ExpectColor(sprite[1]->color, Color(0.8705f, 0.5607f, 0.4313f, 1));
  parti->Colora(static_cast<Giocatore>(7));  // anything but red is blue
  ExpectColor(sprite[0]->color, Color(0.247f, 0.4862f, 0.6745f, 1));
}

TEST_F(PartiDaColorareTest, PaintsAtTheFirstFrameWhenAsked) {
  parti->onStart = true;
  parti->giocatore = Giocatore::BLU;
  Attiva();
  h->Step();
  ExpectColor(sprite[0]->color, parti->coloreBlu);
}

TEST_F(PartiDaColorareTest, FlashTurnsTheSpritesWhiteAndBackWhilePunching) {
  Attiva();
  parti->Colora(Giocatore::BLU);
  parti->Lampeggia();
  ExpectColor(sprite[0]->color, Color::white());
  ExpectColor(linea->startColor, parti->coloreBlu);  // lines do not flash
  // Two frames of 0.05 s make 0.1 s, so the sprites are halfway from white back to blue.
  h->Step(2);  // half of 0.2 s
  ExpectColor(sprite[1]->color, Color::LerpUnclamped(Color::white(), parti->coloreBlu, 0.5f));
  // The third frame is the middle of the punch, where the scale peaks at 1.2.
  h->Step();  // 0.15 s of the 0.3 s punch
  EXPECT_NEAR(sprite[0]->transform().localScale().x, 1.2f, 1e-3);
  h->RunFor(0.5);
  ExpectColor(sprite[0]->color, parti->coloreBlu);
  EXPECT_NEAR(sprite[1]->transform().localScale().y, 1.0f, 1e-5);
  // Both the colour tween and the punch must have left the engine, not just reached their end
  // values.
  EXPECT_FALSE(PeltoTween::IsTweening(&sprite[0]->gameObject()));
}
