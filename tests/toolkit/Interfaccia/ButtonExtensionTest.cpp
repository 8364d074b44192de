// The UI button add-on: the fast-click guard, the click sound, the Active/Inactive children and
// the stack of button sets.
#include <gtest/gtest.h>

#include <string>

#include "InterfacciaTestUtil.h"
#include "engine/audio/components/AudioSource.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "toolkit/Interfaccia/ButtonExtension.h"

using namespace engine;
using Quorvane::Shared::View::ButtonExtension;
using uikit_test::MakeImage;

namespace {

class ButtonExtensionTest : public uikit_test::UiFixture {
 protected:
  ButtonExtension& Crea(const std::string& nome, Transform* parent = nullptr) {
    Image& img = MakeImage(parent ? *parent : root(), nome, {0, 0}, {200, 100});
    // Keeps the object asleep until the Button and its graphic exist, since the extension looks
    // for a Button and switches itself off without one.
    img.gameObject().SetActive(false);
    Button& b = img.gameObject().AddComponent<Button>();
    b.targetGraphic = &img;
    ButtonExtension& e = img.gameObject().AddComponent<ButtonExtension>();
    img.gameObject().SetActive(true);
    return e;
  }
  static Button& BottoneDi(ButtonExtension& e) { return *e.GetComponent<Button>(); }
  // Counts the accepted clicks of the extension.
  int& Conta(ButtonExtension& e) {
    // Each counter has its own allocation, so its address survives the vector's growth. The
    // listener and the returned reference both keep pointing at it.
    conteggi.push_back(std::make_unique<int>(0));
    int* n = conteggi.back().get();
    // Listens to the extension's event and not the Button's, so clicks held back by the guard are
    // not counted.
    e.OnPressed.AddListener([n] { ++*n; });
    return *n;
  }
  std::vector<std::unique_ptr<int>> conteggi;
};

struct CasoClick {
  const char* nome;
  // Seconds between one click and the next.
  double intervallo;
  int click;
  bool allowFastClicks;
  int attesi;
};

class ButtonExtensionClick : public ButtonExtensionTest, public ::testing::WithParamInterface<CasoClick> {};

TEST_P(ButtonExtensionClick, GuardHoldsBackClicksCloserThanATick) {
  const CasoClick& c = GetParam();
  GameObject* pool = GameObject::Create("AudioManager");
  pool->AddComponent<AudioManager>();
  ButtonExtension& e = Crea("Gioca");
  e.allowFastClicks = c.allowFastClicks;
  e.clickSound = MakeClip("click", 48000, 1, 48000);
  int& premuti = Conta(e);
  h.Step();
  for (int i = 0; i < c.click; ++i) {
    // Presses the Button directly, so no finger timing adds to the interval under test.
    BottoneDi(e).Press();
    h.RunFor(c.intervallo);
  }
  EXPECT_EQ(premuti, c.attesi);
  // Every click sounds, reported or not.
  int suonati = 0;
  for (const Ref<AudioSource>& canale : AudioManager::Instance()->canali) suonati += canale->clip == e.clickSound;
  // Sounds are counted by the channels that hold the clip, so the count can't exceed the pool's 16
  // channels.
  EXPECT_EQ(suonati, std::min(c.click, 16));
}

// A refused click renews the wait. In the burst the third click comes 0.3 s after the accepted
// one, more than the 0.25 s that is enough in the next case, yet it is still refused because the
// second came 0.15 s before it.
INSTANTIATE_TEST_SUITE_P(Casi, ButtonExtensionClick,
                         ::testing::Values(CasoClick{"TwoClicksATenthApartReportOne", 0.1, 2, false, 1},
                                           CasoClick{"ABurstEvery150msForASecondReportsOnlyItsFirst", 0.15, 7, false, 1},
                                           CasoClick{"ClicksFartherApartAllReport", 0.25, 3, false, 3},
                                           CasoClick{"FastClicksAllowed", 0.1, 3, true, 3}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ButtonExtensionTest, ChildrenFollowTheInteractableFlagAtTheNextFrame) {
  Image& img = MakeImage(root(), "Bottone", {0, 0}, {200, 100});
  img.gameObject().SetActive(false);
  Button& b = img.gameObject().AddComponent<Button>();
  // The extension finds these two children by name, so they are created before it is added.
  GameObject* attivo = GameObject::Create("Active", &img.transform());
  GameObject* inattivo = GameObject::Create("Inactive", &img.transform());
  img.gameObject().AddComponent<ButtonExtension>();
  img.gameObject().SetActive(true);
  h.Step();
  EXPECT_TRUE(attivo->activeSelf());
  EXPECT_FALSE(inattivo->activeSelf());
  b.SetInteractable(false);
  // The flag is read once a frame: the children don't change inside SetInteractable but at this
  // step.
  h.Step();
  EXPECT_FALSE(attivo->activeSelf());
  EXPECT_TRUE(inattivo->activeSelf());
}

TEST_F(ButtonExtensionTest, ButtonSetsStackUpAndRestore) {
  ButtonExtension& a = Crea("A");
  ButtonExtension& b = Crea("B");
  // C lies under B, so whitelisting B must bring it along although it is not named itself.
  GameObject* sottoB = GameObject::CreateUI("SottoB", &b.transform());
  sottoB->AddComponent<Image>();
  Button& c = sottoB->AddComponent<Button>();
  sottoB->AddComponent<ButtonExtension>();
  sottoB->SetActive(false);  // inactive buttons join the set too
  h.Step();
  // Spells out the enabled buttons as letters, so one comparison covers all three: "BC" means that
  // A is off.
  const auto funzionano = [&] {
    return std::string(BottoneDi(a).enabled() ? "A" : "") + (BottoneDi(b).enabled() ? "B" : "") + (c.enabled() ? "C" : "");
  };
  EXPECT_EQ(funzionano(), "ABC");
  // Pushes an empty set. C is inactive at this moment and must still be off when it is switched on
  // afterwards.
  ButtonExtension::DisableButtons();
  sottoB->SetActive(true);
  h.Step();
  EXPECT_EQ(funzionano(), "");
  sottoB->SetActive(false);
  ButtonExtension::WhitelistButton(&BottoneDi(b));
  sottoB->SetActive(true);
  h.Step();
  EXPECT_EQ(funzionano(), "BC");
  // Takes off the whitelist and uncovers the empty set beneath it, so every button is off again.
  // It takes the second restore to return to the start.
  ButtonExtension::RestoreButtons();
  h.Step();
  EXPECT_EQ(funzionano(), "") << "only the top set counts";
  ButtonExtension::RestoreButtons();
  h.Step();
  EXPECT_EQ(funzionano(), "ABC");
}

TEST_F(ButtonExtensionTest, AButtonOutsideTheTopSetReportsNoClick) {
  ButtonExtension& a = Crea("A");
  int& premuti = Conta(a);
  h.Step();
  ButtonExtension::DisableButtons();
  h.Step();
  h.Tap(0, At(0, 0));
  EXPECT_EQ(premuti, 0);
  ButtonExtension::RestoreButtons();
  h.Step();
  // The same tap now counts, which shows that the zero above came from the set and not from a tap
  // that missed.
  h.Tap(0, At(0, 0));
  EXPECT_EQ(premuti, 1);
}

TEST_F(ButtonExtensionTest, UnbalancedRestoreReportsAndChangesNothing) {
  ButtonExtension& a = Crea("A");
  h.Step();
  // Nothing has been pushed, so the call logs an error and must leave the stack as it was. Going
  // below empty would upset the next pair of calls.
  ButtonExtension::RestoreButtons();
  EXPECT_TRUE(h.HasLog(LogType::Error, "ResetButtons without Disable..."));
  h.Step();
  EXPECT_TRUE(BottoneDi(a).enabled());
  ButtonExtension::DisableButtons();
  h.Step();
  EXPECT_FALSE(BottoneDi(a).enabled()) << "the stack still works after the error";
  // Takes the pushed set off again, so that none is left behind by this test.
  ButtonExtension::RestoreButtons();
}

TEST_F(ButtonExtensionTest, WithoutAButtonItSwitchesItselfOff) {
  GameObject* g = GameObject::CreateUI("Nudo", &root());
  ButtonExtension& e = g->AddComponent<ButtonExtension>();
  // The component is already off when AddComponent returns, before any frame. The step at the end
  // runs a frame with it present but without a Button.
  EXPECT_FALSE(e.enabled());
  EXPECT_TRUE(h.HasLog(LogType::Error, "ButtonExtension without Button in Nudo"));
  h.Step();
}

}  // namespace
