// The menu controller's back key, the exit toast and the panels' open-panel rules.
#include <gtest/gtest.h>

#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "shared/Models/Container.h"
#include "shared/Models/User.h"
#include "shell/Controller/AdManager.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Image.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/Menus/TargetedAdsButton.h"
#include "shell/Menus/MenuOpzioni.h"
#include "toolkit/Interfaccia/Transizione.h"

using namespace Quorvane::Vessaros::Menus;
using engine::GameObject;
using engine::KeyCode;

namespace {

// A panel that appears and leaves over 0.3 s.
template <class T>
T& Pannello(GameObject& parent, const std::string& name) {
  // The components are added while the object is active, and only then is it switched off. A test
  // therefore starts with a closed panel that its opening call has to activate.
  GameObject* g = GameObject::CreateUI(name, &parent.transform());
  g->AddComponent<engine::CanvasGroup>();
  auto& t = g->AddComponent<Transizione>();
  t.animazioneEntrata.SCALA = true;
  // The entrance and the exit both take 0.3 s, so the tests' RunFor(0.5) always lands after the
  // transition, while a key pressed straight after opening falls inside it.
  t.animazioneEntrata.scala.parametri.durata = 0.3f;
  t.animazioneUscita.SCALA = true;
  t.animazioneUscita.scala.parametri.durata = 0.3f;
  T& p = g->AddComponent<T>();
  g->SetActive(false);
  return p;
}

// Builds a small menu by hand: the controller on the root canvas, the list, the exit toast, the
// object that intercepts touches and two panels. One panel accepts the back key and the other
// refuses it. The raw pointers are for the assertions, while the controller reaches the same
// objects through its Ref fields.
class ControllerMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Quorvane::Shared::Utils::ThreadUtil::Initialize();
    GameObject* root = GameObject::CreateUI("Menu");
    root->AddComponent<engine::Canvas>();
    cm = &root->AddComponent<ControllerMenu>();
    lista = &GameObject::CreateUI("Lista", &root->transform())->AddComponent<engine::Canvas>();
    toast = GameObject::CreateUI("ToastUscita", &root->transform());
    toast->SetActive(false);
    cm->toastUscita = engine::Ref<GameObject>(toast);
    cm->canvasScrollView = engine::Ref<engine::Canvas>(lista);
    cm->intercettatore = engine::Ref<GameObject>(GameObject::CreateUI("Intercettatore", &root->transform()));
    opzioni = &Pannello<MenuOpzioni>(*root, "Opzioni");
    cm->menuOpzioni = engine::Ref<MenuInterfaccia>(opzioni);
    bloccato = &Pannello<MenuInterfaccia>(*root, "HouseAd");
    // The only difference that matters between the two panels: this one must survive the back key.
    bloccato->canUseBackButton = false;
    // One frame runs with every reference in place before input is turned on. The back key does
    // nothing while input is off, so without the next call no test could use it.
    h.Step();
    cm->SetInterazioneAttiva(true);
  }
  void Back() { h.PressKey(KeyCode::Escape); }

  engine::TestHarness h;
  ControllerMenu* cm = nullptr;
  engine::Canvas* lista = nullptr;
  GameObject* toast = nullptr;
  MenuOpzioni* opzioni = nullptr;
  MenuInterfaccia* bloccato = nullptr;
};

TEST_F(ControllerMenuTest, BackClosesThePanelThenShowsTheToastThenQuits) {
  // The counter is read through a static call and may already have been raised by another test in
  // the same process, so the checks compare with this starting value and not with 0.
  const int quitsBefore = engine::Device::moveTaskToBackCount();
  // The panel is recorded as open at once, but input stays off and the interceptor stays on until
  // the entrance is over. That is the state in which the next back press must be lost.
  cm->ApriMenuOpzioni();
  EXPECT_EQ(cm->menuAperto.get(), opzioni);
  EXPECT_EQ(cm->tipoMenuAperto, TipoMenu::Opzioni);
  EXPECT_FALSE(cm->interazioneAttiva);
  EXPECT_TRUE(cm->intercettatore->activeSelf());

  Back();  // while the panel appears: ignored
  EXPECT_TRUE(opzioni->gameObject().activeSelf());
  EXPECT_EQ(cm->menuAperto.get(), opzioni);
  h.RunFor(0.5);
  EXPECT_TRUE(cm->interazioneAttiva);
  EXPECT_FALSE(cm->intercettatore->activeSelf());

  Back();  // closes the panel
  // The controller forgets the panel as soon as back is pressed, before the exit animation has
  // ended. The object itself is only checked as inactive 0.5 s later.
  EXPECT_EQ(cm->menuAperto.get(), nullptr);
  EXPECT_EQ(cm->tipoMenuAperto, TipoMenu::ScrollView);
  h.RunFor(0.5);
  EXPECT_FALSE(opzioni->gameObject().activeSelf());
  EXPECT_FALSE(toast->activeSelf());

  Back();  // on the list: the exit toast
  EXPECT_TRUE(toast->activeSelf());
  // Showing the toast must not quit yet; that takes a second press while it is visible.
  EXPECT_EQ(engine::Device::moveTaskToBackCount(), quitsBefore);

  cm->ApriMenuOpzioni();  // opening a panel hides the toast, so the next back closes the panel
  EXPECT_FALSE(toast->activeSelf());
  h.RunFor(0.5);
  Back();
  // Lets the 0.3 s exit finish, so the next press is made on the list and not during a transition.
  h.RunFor(0.5);
  Back();
  EXPECT_TRUE(toast->activeSelf());
  EXPECT_EQ(engine::Device::moveTaskToBackCount(), quitsBefore);

  Back();  // back on the toast quits: the task goes to the background
  EXPECT_EQ(engine::Device::moveTaskToBackCount(), quitsBefore + 1);
  EXPECT_TRUE(h.HasLog("the task goes to the background"));
}

TEST_F(ControllerMenuTest, APanelThatForbidsBackKeepsItAndShowsNoToast) {
  // Opened through the panel itself and not through a controller method: it must still be recorded
  // as the controller's open panel, or back would act on the list behind it.
  bloccato->Entra();
  h.RunFor(0.5);
  EXPECT_EQ(cm->menuAperto.get(), bloccato);
  Back();
  // The second press shows that the first left no hidden change behind, such as a forgotten open
  // panel, which would bring up the toast now.
  Back();
  EXPECT_TRUE(bloccato->gameObject().activeSelf());
  EXPECT_EQ(cm->menuAperto.get(), bloccato);
  EXPECT_FALSE(toast->activeSelf());
}

TEST_F(ControllerMenuTest, NoBackKeyWhileMenuInputIsOff) {
  // The same key is tried with input off and then on. The second half proves that the first did
  // nothing because of the switch and not because the key was never delivered.
  cm->SetInterazioneAttiva(false);
  Back();
  EXPECT_FALSE(toast->activeSelf());
  cm->SetInterazioneAttiva(true);
  Back();
  EXPECT_TRUE(toast->activeSelf());
  cm->SetSfondoAttivo(false);  // hiding the list hides the toast: the next back shows it again
  EXPECT_FALSE(toast->activeSelf());
  EXPECT_FALSE(lista->enabled());
}

TEST_F(ControllerMenuTest, SuggestionMailEscapesTheSubject) {
  // The space in the subject becomes %20, while the address and its @ pass through unchanged.
  EXPECT_EQ(ControllerMenu::MailSuggerimenti("ideas@example.com"), "mailto:ideas@example.com?subject=Game%20suggestion");
}

TEST_F(ControllerMenuTest, ToastClosesItselfAfterFiveSeconds) {
  GameObject* g = GameObject::CreateUI("Toast", &cm->transform());
  auto& text = GameObject::CreateUI("Testo", &g->transform())->AddComponent<engine::Text>();
  auto& t = g->AddComponent<MenuToast>();
  t.toastText = engine::Ref<engine::Text>(&text);
  g->SetActive(false);
  StringaTradotta s;
  // Two different texts, so the assertion on "Saved" shows that entry 0 is the one displayed here.
  s.listaTraduzioni[0].testo = "Saved";
  s.listaTraduzioni[1].testo = "Salvato";
  t.Open(s);
  EXPECT_TRUE(g->activeSelf());
  EXPECT_EQ(text.text, "Saved");
  // A toast doesn't count as the open panel, so it leaves the controller's back-key state alone.
  EXPECT_EQ(cm->menuAperto.get(), nullptr);
  // The two waits bracket the limit: at 4.9 s it is still open, and at 5.2 s it has gone.
  h.RunFor(4.9);
  EXPECT_TRUE(g->activeSelf());
  h.RunFor(0.3);
  EXPECT_FALSE(g->activeSelf());
}

TEST(TargetedAdsButton, FlipsTheStoredChoiceOnlyWithTheAdManager) {
  engine::TestHarness h;
  Quorvane::Shared::Utils::ThreadUtil::Initialize();
  auto& c = Quorvane::Shared::Models::Container::instance();
  // The button's choice is stored on the user, which is looked up by its base type, so the derived
  // user is registered before the button exists.
  c.RegisterSingleton<Quorvane::Shared::Models::User, Quorvane::Vessaros::Models::VessarosUser>();
  GameObject* sw = GameObject::CreateUI("Interruttore");
  // Builds one side of the switch. The test never assigns the button's child fields, so the button
  // finds these objects itself and the hierarchy and names matter. The x of each icon is its
  // resting place: 50 for on, -50 for off.
  auto lato = [&](const char* nome, engine::Color fondo, float x) {
    GameObject* g = GameObject::CreateUI(nome, &sw->transform());
    GameObject::CreateUI("Background", &g->transform())->AddComponent<engine::Image>().color = fondo;
    GameObject* icona = GameObject::CreateUI("CheckIcon", &g->transform());
    icona->AddComponent<engine::Image>();
    icona->transform().SetLocalPosition({x, 0, 0});
  };
  lato("On", engine::Color(0, 1, 0, 1), 50);
  lato("Off", engine::Color(0.5f, 0.5f, 0.5f, 1), -50);
  // Switched off while the component is added and then on again, so the button is activated with
  // both sides already in place.
  sw->SetActive(false);
  auto& b = sw->AddComponent<TargetedAdsButton>();
  sw->SetActive(true);
  // Just one side is drawn. The Off side is hidden, and the On side's icon is moved to Off's place
  // at -50, from where it can slide.
  EXPECT_FALSE(b.offChild->activeSelf());
  EXPECT_FLOAT_EQ(b.onCheckIconChild->transform().localPosition().x, -50);  // no ad manager: shown off

  h.Step();
  b.Pressed();  // without the shell's ad manager nothing changes
  h.Step();
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "AdManager missing"));
  EXPECT_FALSE(Quorvane::Shared::Models::User::instance()->targetedAds);

  // The mere presence of the manager is what lets the next press through; nothing on it is
  // configured.
  GameObject::Create("Managers")->AddComponent<Quorvane::Vessaros::AdManager>();
  b.Pressed();
  // The choice and its stored value change within the press itself, before any frame runs. Only
  // the picture follows later.
  EXPECT_TRUE(Quorvane::Shared::Models::User::instance()->targetedAds);
  EXPECT_EQ(engine::Prefs().GetInt("User.targetedAds"), 1);
  // The icon travels from -50 to 50. After 0.1 s it must still be short of 50, and after 0.3 s in
  // all it must have arrived.
  h.RunFor(0.1);
  EXPECT_LT(b.onCheckIconChild->transform().localPosition().x, 50);  // still moving
  h.RunFor(0.2);
  EXPECT_NEAR(b.onCheckIconChild->transform().localPosition().x, 50, 1e-3);
  // Green tells the two backgrounds apart: 1 is the On colour, where Off has 0.5.
  EXPECT_NEAR(b.onBackgroundImage->color.g, 1, 1e-3);
}

}  // namespace
