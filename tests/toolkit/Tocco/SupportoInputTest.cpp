// Input support: UI layer test, the platform's touches, the finger visualiser, the event-system wake-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/ui/UI.h"
#include "ToccoTestUtil.h"
#include "toolkit/Tocco/EventSystemUtil.h"
#include "toolkit/Tocco/InizializzaEventSystem.h"
#include "toolkit/Tocco/VisualizzatoreTocchi.h"

using namespace engine;
using Quorvane::Shared::Utils::EventSystemUtil;
using Quorvane::Shared::Utils::InputUtil;
using toccotest::ToccoTest;

namespace {

// Checks the input helpers against a small UI scene: a canvas with a raycaster and an event
// system, built anew for each test. Fingers are scripted on the harness, take effect when it steps
// a frame, and the tests then read what the helpers report or which objects became active.
// Rettangolo places elements by their offset from the canvas centre, one unit per pixel, so an
// offset of (0, 400) lies at (360, 1040) on the 720 x 1280 screen.
GameObject* Rettangolo(Transform& parent, const std::string& nome, Vector2 centro, Vector2 lato) {
  GameObject* g = GameObject::CreateUI(nome, &parent);
  auto& rt = static_cast<RectTransform&>(g->transform());
  rt.SetSizeDelta(lato);
  rt.SetAnchoredPosition(centro);
  return g;
}

class SupportoInputTest : public ToccoTest {
 protected:
  void SetUp() override {
    ToccoTest::SetUp();
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
    Canvas::ForceUpdateCanvases();
  }
  // Layer names are static state: without the reset, the name given to layer 8 would still be
  // there in later tests.
  void TearDown() override { Layers::ResetToDefaults(); }
  GameObject* canvas = nullptr;
};

// Writes the pointer events it receives, in order.
class SondaPulsante : public Component,
                      public IPointerEnterHandler,
                      public ISubmitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler {
 public:
  std::vector<std::string> ricevuti;
  void OnPointerEnter(PointerEventData&) override { ricevuti.push_back("enter"); }
  void OnSubmit(BaseEventData&) override { ricevuti.push_back("submit"); }
  void OnPointerDown(PointerEventData&) override { ricevuti.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { ricevuti.push_back("up"); }
};

}  // namespace

TEST_F(SupportoInputTest, IsOverUIByLayerName) {
  Layers::Define(8, "Carte");
  GameObject* carta = Rettangolo(canvas->transform(), "Carta", {0, 0}, {200, 300});
  carta->AddComponent<Image>();
  carta->layer = 8;
  // Spans y 940 to 1140, clear of the card's 490 to 790, so each probe point meets one element at
  // most.
  GameObject* altro = Rettangolo(canvas->transform(), "Altro", {0, 400}, {200, 200});
  altro->AddComponent<Image>();
  h.Step();
  EXPECT_TRUE(EventSystemUtil::IsOverUI("Carte", {360, 640}));
  EXPECT_FALSE(EventSystemUtil::IsOverUI("Carte", {360, 1040})) << "a UI element of another layer";
  EXPECT_FALSE(EventSystemUtil::IsOverUI("Carte", {20, 20})) << "nothing there";
  // The point is on the card, so only the unknown layer name can make the answer false.
  EXPECT_FALSE(EventSystemUtil::IsOverUI("NonEsiste", {360, 640}));
}

TEST_F(SupportoInputTest, InputUtilGivesThePlatformTouches) {
  h.FingerDown(7, {100, 200});
  h.Step();
  ASSERT_EQ(InputUtil::touches().size(), 1u);
  EXPECT_FLOAT_EQ(InputUtil::touches()[0].position.x, 100.0f);
  EXPECT_EQ(InputUtil::touches()[0].phase, TouchPhase::Began);
  h.FingerUp(7);
  // Two frames, because the ended touch is still listed in the first.
  h.Step(2);
  EXPECT_TRUE(InputUtil::touches().empty());
}

TEST_F(SupportoInputTest, VisualiserDrawsAFingerOrAHaloPerFinger) {
  GameObject* dito = Rettangolo(canvas->transform(), "Dito", {0, 0}, {40, 80});
  GameObject* alone = Rettangolo(canvas->transform(), "Alone", {0, 0}, {60, 60});
  GameObject* contenitore = Rettangolo(canvas->transform(), "Aloni", {0, 0}, {10, 10});
  GameObject* target = Rettangolo(canvas->transform(), "Target", {0, 600}, {10, 10});
  GameObject* g = Rettangolo(canvas->transform(), "Visualizzatore", {0, 0}, {10, 10});
  auto& v = g->AddComponent<VisualizzatoreTocchi>();
  v.prefabDito = dito;
  v.prefabAlone = alone;
  // The halos become children of this container, which is why counting its active children tells
  // how many are shown.
  v.containerAloni = &contenitore->transform();
  v.targetDito = &target->transform();
  h.Step();
  auto attivi = [&] {
    int n = 0;
    for (Transform* c : contenitore->transform().children()) n += c->gameObject().activeSelf() ? 1 : 0;
    return n;
  };
  // Ten halos exist before any finger is down, all inactive; fingers then switch them on and off.
  EXPECT_EQ(contenitore->transform().childCount(), 10);
  EXPECT_EQ(attivi(), 0);
  EXPECT_FALSE(dito->activeSelf());

  h.FingerDown(1, {100, 300});
  h.Step();
  EXPECT_TRUE(dito->activeSelf());
  EXPECT_NEAR(dito->transform().position().x, 100.0f, 1e-3);
  EXPECT_NEAR(dito->transform().position().y, 300.0f, 1e-3);
  // Its top turns toward the target (at 360, 1240): up and to the right.
  const Vector3 su = dito->transform().up();
  // From (100, 300) to (360, 1240) is (260, 940), so both components of the up vector must be
  // positive.
  EXPECT_GT(su.x, 0.0f);
  EXPECT_GT(su.y, 0.0f);

  for (int id = 2; id <= 4; ++id) h.FingerDown(id, {100.0f * id, 500});
  h.Step();
  // With several fingers down the single finger image gives way to halos, one for each finger, the
  // first included.
  EXPECT_FALSE(dito->activeSelf());
  EXPECT_EQ(attivi(), 4);
  h.FingerUp(3);
  h.FingerUp(4);
  h.Step(2);  // the lifted fingers are still reported in the frame of their end
  EXPECT_EQ(attivi(), 2) << "two fingers lifting in one frame hide both of their halos";
  h.FingerUp(1);
  h.FingerUp(2);
  h.Step(2);
  EXPECT_EQ(attivi(), 0);
  EXPECT_FALSE(dito->activeSelf());
}

TEST_F(SupportoInputTest, WakeUpSendsOneSyntheticClickAfterTheDelay) {
  GameObject* b = Rettangolo(canvas->transform(), "Bottone", {0, 0}, {100, 100});
  auto& sonda = b->AddComponent<SondaPulsante>();
  GameObject* g = GameObject::Create("Inizializza");
  auto& init = g->AddComponent<InizializzaEventSystem>();
  init.bottone = b;
  // Three frames of 1/60 s are 0.05 s, still inside the delay; the next 0.1 s must contain the
  // whole click.
  h.Step(3);
  EXPECT_TRUE(sonda.ricevuti.empty());
  h.RunFor(0.1);
  EXPECT_EQ(sonda.ricevuti, (std::vector<std::string>{"enter", "submit", "down", "up"}));
  h.RunFor(0.5);
  // The count stays at four half a second later, so the click is not repeated.
  EXPECT_EQ(sonda.ricevuti.size(), 4u);
}
