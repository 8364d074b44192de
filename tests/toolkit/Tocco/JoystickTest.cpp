// On-screen and world joysticks, key bindings.
#include <gtest/gtest.h>

#include <cmath>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UI.h"
#include "ToccoTestUtil.h"
#include "toolkit/Interfaccia/Transizione.h"
#include "toolkit/Tocco/InputFromKeyboard.h"
#include "toolkit/Tocco/Joystick.h"
#include "toolkit/Tocco/JoystickMobile.h"

using namespace engine;
using toccotest::ToccoTest;

namespace {

// Presses fingers and keys on two kinds of joystick and compares the direction they report with
// worked values. The canvas joystick gets its presses from the event system through an image that
// catches rays, the world one from a touchable's authored press, keep and release calls. On the
// canvas the direction follows the handle, which trails the finger, so tests run frames before
// reading it and again after the release to let the handle return. In the world joystick the
// direction is ready one step after the finger moves. Rettangolo builds the canvas parts, placed
// relative to their parent's centre.
GameObject* Rettangolo(Transform& parent, const std::string& nome, Vector2 centro, Vector2 lato) {
  GameObject* g = GameObject::CreateUI(nome, &parent);
  auto& rt = static_cast<RectTransform&>(g->transform());
  rt.SetSizeDelta(lato);
  rt.SetAnchoredPosition(centro);
  return g;
}

// Red's joystick on an overlay canvas (canvas units are pixels): the trigger covers the lower
// half of the screen, the base sits at (360, 320), the handle travels 50 pixels.
class JoystickMobileTest : public ToccoTest {
 protected:
  // Builds the scene in order: canvas and event system first, then the rectangles, then the
  // joystick with its references, and last a step so that it starts up fully wired.
  void SetUp() override {
    ToccoTest::SetUp();
    GameObject* c = GameObject::CreateUI("Canvas");
    c->AddComponent<Canvas>();
    c->AddComponent<GraphicRaycaster>();
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
    Canvas::ForceUpdateCanvases();

    GameObject* root = Rettangolo(c->transform(), "JoystickRosso", {0, 0}, {720, 1280});
    // The parent's centre is (360, 640), so an offset of -320 puts this at (360, 320), and a
    // height of 640 covers y from 0 to 640.
    trigger = Rettangolo(root->transform(), "Trigger", {0, -320}, {720, 640});
    // An image is needed for the raycaster to find anything; an alpha of 0.01 keeps it all but
    // invisible.
    trigger->AddComponent<Image>().color = Color(1, 1, 1, 0.01f);
    base = Rettangolo(root->transform(), "Base", {0, -320}, {200, 200});
    manopola = Rettangolo(base->transform(), "Manopola", {0, 0}, {60, 60});
    limite = Rettangolo(base->transform(), "Limite", {0, 0}, {2, 2});
    j = &root->AddComponent<JoystickMobile>();
    j->triggerJoystick = trigger;
    j->graficaJoystick = base;
    j->manopola = static_cast<RectTransform*>(&manopola->transform());
    j->limitatoreDistanzaMassima = static_cast<RectTransform*>(&limite->transform());
    j->eventoOnBeginDrag.AddListener([this](Vector2) { ++beginDrag; });
    j->eventoOnPress.AddListener([this] { ++press; });
    j->eventoOnRelease.AddListener([this] { ++release; });
    h.Step();
  }

  // The base's centre in pixels, to which the tests add finger offsets.
  const Vector2 centro{360, 320};
  GameObject* trigger = nullptr;
  GameObject* base = nullptr;
  GameObject* manopola = nullptr;
  GameObject* limite = nullptr;
  JoystickMobile* j = nullptr;
  int beginDrag = 0, press = 0, release = 0;
};

// One finger position, held until the handle settles. The name goes into each failure message,
// since a single test runs the whole table.
struct CasoJoystick {
  const char* nome;
  Vector2 offsetSulBordo;  // the finger's offset from the base, in rims (1 = 50 pixels)
  Vector2 attesa;          // expected direction; NaN x = "length of the curve at this point"
  bool inDeadzone;
};

}  // namespace

TEST_F(JoystickMobileTest, DeadZoneAndDirectionTable) {
  // The stretch from the dead zone (0.05) to the rim (1) is mapped onto 0 to 1 before the curve is
  // applied: half way out gives 0.45 / 0.95, about 0.474.
  const float curvaMeta = j->curvaSensibilita.Evaluate((0.5f - 0.05f) / 0.95f);
  // Both components are about 0.566, which makes an offset of length 0.8 at 45 degrees. The curve
  // changes that length and leaves the angle alone.
  const float dx = std::sqrt(0.5f) * 0.8f, dy = std::sqrt(0.5f) * 0.8f;
  const float curva08 = j->curvaSensibilita.Evaluate((0.8f - 0.05f) / 0.95f);
  const CasoJoystick casi[] = {
      {"inside the dead zone", {0.04f, 0}, {0, 0}, true},
      {"at the rim, up", {0, 1}, {0, 1}, false},
      {"past the rim, right: clamped to length 1", {3, 0}, {1, 0}, false},
      {"half way, left: shaped by the curve", {-0.5f, 0}, {-curvaMeta, 0}, false},
      {"diagonal at 0.8", {dx, -dy}, {std::sqrt(0.5f) * curva08, -std::sqrt(0.5f) * curva08}, false},
  };
  for (const CasoJoystick& c : casi) {
    // The drag counter is cleared for every row because each row checks it; press and release run
    // on and are compared with the five rows at the end.
    beginDrag = 0;
    h.FingerDown(0, centro + c.offsetSulBordo * 50.0f);
    h.RunFor(1.0);  // the handle settles under the finger
    EXPECT_TRUE(j->isPremuto) << c.nome;
    EXPECT_NEAR(j->direzione.x, c.attesa.x, 2e-3) << c.nome;
    EXPECT_NEAR(j->direzione.y, c.attesa.y, 2e-3) << c.nome;
    EXPECT_LE(j->direzione.magnitude(), 1.0f + 1e-5f) << c.nome;
    EXPECT_EQ(j->isInDeadzone, c.inDeadzone) << c.nome;
    // A press that stays within the dead zone is still a press, but it begins no drag.
    EXPECT_EQ(beginDrag, c.inDeadzone ? 0 : 1) << c.nome;
    h.FingerUp(0);
    h.Step();
    EXPECT_FALSE(j->isPremuto) << c.nome;
    EXPECT_EQ(j->direzione, Vector2::zero()) << c.nome;
    h.RunFor(1.0);  // the handle returns to the centre
  }
  EXPECT_EQ(press, 5);
  EXPECT_EQ(release, 5);
}

TEST_F(JoystickMobileTest, HandleLagsTheFingerAndReleaseKeepsTheRawDirection) {
  h.FingerDown(0, centro);
  h.Step();
  // The finger jumps to the rim in one frame, while the handle needs several to get there.
  h.FingerMove(0, centro + Vector2(50, 0));
  h.Step();
  const float primo = j->direzioneRaw.x;
  h.Step(2);
  const float terzo = j->direzioneRaw.x;
  h.RunFor(0.5);
  // Three readings that keep rising show that the direction is taken from the handle and not from
  // the finger.
  EXPECT_LT(primo, terzo);
  EXPECT_LT(terzo, j->direzioneRaw.x);
  EXPECT_NEAR(j->direzioneRaw.x, 1.0f, 1e-3);
  h.FingerUp(0);
  h.Step();
  EXPECT_EQ(j->direzione, Vector2::zero());
  EXPECT_NEAR(j->direzioneRaw.x, 1.0f, 1e-3) << "the raw direction stays";
}

TEST_F(JoystickMobileTest, UnscaledHandleAndScaledPressTime) {
  // With time stopped, a handle moved by scaled time would never leave the centre and the
  // direction would stay zero.
  Time::SetTimeScale(0);
  h.FingerDown(0, centro + Vector2(0, 50));
  h.RunFor(0.5);
  // The press time does count scaled time, so half a second of holding adds nothing to it.
  EXPECT_FLOAT_EQ(j->tempoPressione, 0.0f);
  EXPECT_GT(j->direzione.y, 0.9f) << "the handle moved with the game stopped";
  h.FingerUp(0);
  h.Step();
}

TEST_F(JoystickMobileTest, SetDirezioneCapsTheLengthAndTheHandleShowsIt) {
  // The length of (3, 4) is 5, so it is cut to (0.6, 0.8); on a travel of 50 pixels that puts the
  // handle at (30, 40).
  j->SetDirezione(Vector3(3, 4, 0));
  EXPECT_NEAR(j->direzione.x, 0.6f, 1e-5);
  EXPECT_NEAR(j->direzione.y, 0.8f, 1e-5);
  h.RunFor(1.0);
  const Vector2 a = static_cast<RectTransform&>(manopola->transform()).anchoredPosition();
  EXPECT_NEAR(a.x, 30.0f, 0.1f);
  EXPECT_NEAR(a.y, 40.0f, 0.1f);
  // The raw direction is capped in the same way: (0, -2) becomes (0, -1).
  j->SetDirezioneRaw(Vector2(0, -2));
  EXPECT_NEAR(j->direzioneRaw.y, -1.0f, 1e-5);
}

TEST_F(JoystickMobileTest, NotInteractableReceivesNoPress) {
  // Interaction is turned off by deactivating the trigger object, which leaves the finger nothing
  // to hit.
  j->DisattivaInterazione();
  EXPECT_FALSE(j->IsInteractable());
  EXPECT_FALSE(trigger->activeSelf());
  h.FingerDown(0, centro);
  h.Step(2);
  EXPECT_FALSE(j->isPremuto);
  h.FingerUp(0);
  h.Step();
  j->AttivaCompletamente();
  EXPECT_TRUE(trigger->activeSelf());
  EXPECT_TRUE(base->activeSelf());
  h.FingerDown(0, centro);
  h.Step();
  EXPECT_TRUE(j->isPremuto);
  // Switching off in the middle of a press has to clear the pressed state at once, without waiting
  // for the finger to lift.
  j->DisattivaCompletamente();
  EXPECT_FALSE(j->isPremuto);
  EXPECT_FALSE(base->activeSelf());
  h.FingerUp(0);
  h.Step();
}

TEST_F(JoystickMobileTest, FloatingJoystickShowsUpUnderTheFinger) {
  j->tipoJoystick = JoystickMobile::TipoJoystick::Dinamico;
  // A floating joystick starts hidden; the press is what shows it.
  base->SetActive(false);
  h.Step();
  // The finger lands away from the usual centre but inside the trigger, whose upper edge is at y =
  // 640.
  h.FingerDown(0, {200, 500});
  h.Step();
  EXPECT_TRUE(base->activeSelf());
  EXPECT_NEAR(base->transform().position().x, 200.0f, 0.5f);
  EXPECT_NEAR(base->transform().position().y, 500.0f, 0.5f);
  // Base and handle both move to the finger, so the press by itself points nowhere and the
  // direction comes from later movement.
  EXPECT_NEAR(manopola->transform().position().x, 200.0f, 0.5f) << "the handle starts at the centre";
  // 60 pixels is beyond the travel of 50, so the length is held at 1.
  h.FingerMove(0, {200, 560});
  h.RunFor(0.5);
  EXPECT_NEAR(j->direzione.y, 1.0f, 1e-3);
  h.FingerUp(0);
  h.Step();
  EXPECT_FALSE(base->activeSelf());
}

namespace {
// Blue's joystick beside red's: the upper half of the screen, base at (360, 960).
GameObject* JoystickBlu(JoystickMobile*& out) {
  // The canvas is looked up by name, so the fixture's SetUp must have run first.
  Canvas* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
  // The root spans the whole screen but carries no image, so it does not cover red's trigger.
  // Blue's own trigger takes y from 640 to 1280.
  GameObject* root = Rettangolo(canvas->transform(), "JoystickBlu", {0, 0}, {720, 1280});
  GameObject* trigger = Rettangolo(root->transform(), "Trigger", {0, 320}, {720, 640});
  trigger->AddComponent<Image>().color = Color(1, 1, 1, 0.01f);
  GameObject* base = Rettangolo(root->transform(), "Base", {0, 320}, {200, 200});
  GameObject* manopola = Rettangolo(base->transform(), "Manopola", {0, 0}, {60, 60});
  GameObject* limite = Rettangolo(base->transform(), "Limite", {0, 0}, {2, 2});
  // The caller gets the component through out, and its references are filled in before the next
  // step starts it up.
  out = &root->AddComponent<JoystickMobile>();
  out->triggerJoystick = trigger;
  out->graficaJoystick = base;
  out->manopola = static_cast<RectTransform*>(&manopola->transform());
  out->limitatoreDistanzaMassima = static_cast<RectTransform*>(&limite->transform());
  return root;
}
}  // namespace

TEST_F(JoystickMobileTest, TwoJoysticksHeldAtOnceFollowTheirOwnFingers) {
  JoystickMobile* blu = nullptr;
  JoystickBlu(blu);
  // The new rectangles are laid out before any finger looks for them.
  Canvas::ForceUpdateCanvases();
  h.Step();
  const Vector2 centroBlu{360, 960};
  // Both fingers land straight on the rims, in different directions, so a mixed-up pair would show
  // in either joystick.
  h.FingerDown(0, centro + Vector2(50, 0));
  h.FingerDown(1, centroBlu + Vector2(0, -50));
  h.RunFor(1.0);
  ASSERT_TRUE(j->isPremuto);
  ASSERT_TRUE(blu->isPremuto);
  EXPECT_NEAR(j->direzione.x, 1.0f, 2e-3);
  EXPECT_NEAR(j->direzione.y, 0.0f, 2e-3);
  EXPECT_NEAR(blu->direzione.x, 0.0f, 2e-3);
  EXPECT_NEAR(blu->direzione.y, -1.0f, 2e-3);

  // Each follows its own finger only.
  h.FingerMove(0, centro + Vector2(0, 50));
  h.RunFor(1.0);
  EXPECT_NEAR(j->direzione.y, 1.0f, 2e-3);
  EXPECT_NEAR(blu->direzione.y, -1.0f, 2e-3) << "blue did not follow red's finger";
  // Now the other finger moves, which checks the separation in the opposite direction as well.
  h.FingerMove(1, centroBlu + Vector2(-50, 0));
  h.RunFor(1.0);
  EXPECT_NEAR(blu->direzione.x, -1.0f, 2e-3);
  EXPECT_NEAR(j->direzione.y, 1.0f, 2e-3) << "red did not follow blue's finger";

  // Lifting one finger releases only its joystick.
  h.FingerUp(1);
  h.Step();
  EXPECT_FALSE(blu->isPremuto);
  EXPECT_TRUE(j->isPremuto);
  EXPECT_NEAR(j->direzione.y, 1.0f, 2e-3);
  h.FingerUp(0);
  h.Step();
  EXPECT_FALSE(j->isPremuto);
}

// ---- world joystick ----

namespace {
// Fixture for the joystick made of world objects: a touch area of 8 by 8 units around (0, -4) and
// a separate handle object. One world unit from the base is full deflection.
class JoystickMondoTest : public ToccoTest {
 protected:
  void SetUp() override {
    ToccoTest::SetUp();
    t = &Pezzo("BaseJoystick", {0, -4, 0}, {8, 8});
    GameObject* m = GameObject::Create("Manopola");
    m->transform().SetPosition({0, -4, 0});
    j = &t->gameObject().AddComponent<Joystick>();
    j->manopola = &m->transform();
    // In the upright layout world x and y become the direction's x and y; the table switches this
    // for its last row.
    j->orientatoSuAsseY = false;
    // The joystick gets its fingers solely through these three calls. They name the touchable's
    // own game object, where the Joystick component also sits.
    for (auto [evento, metodo] : {std::pair{&t->eventiTocco.onPress, "Joystick.OnPress"},
                                  std::pair{&t->eventiTocco.onKeep, "Joystick.OnKeep"},
                                  std::pair{&t->eventiTocco.onRelease, "Joystick.OnRelease"}}) {
      PersistentCall c;
      c.target = Ref<Object>(&t->gameObject());
      c.method = metodo;
      c.dynamic = true;
      evento->persistentCalls.push_back(c);
    }
    j->eventoOnPress.AddListener([this] { ++press; });
    j->eventoOnRelease.AddListener([this] { ++release; });
    h.Step();
  }
  Touchable* t = nullptr;
  Joystick* j = nullptr;
  int press = 0, release = 0;
};
}  // namespace

TEST_F(JoystickMondoTest, DirectionTable) {
  // One row: where the finger goes relative to the base, which layout is used and the direction
  // expected.
  struct Caso {
    Vector3 dito;  // offset from the base
    bool orizzontale;
    Vector2 attesa;
  };
  const Caso casi[] = {
      {{0.5f, 0, 0}, false, {0.5f, 0}},
      {{0, -0.3f, 0}, false, {0, -0.3f}},
      {{3, 0, 0}, false, {1, 0}},
      {{2.4f, 3.2f, 0}, false, {0.6f, 0.8f}},
      {{0.5f, 0.7f, 0}, true, {0.5f, 0}},  // horizontal layout: the world y does not count
  };
  for (const Caso& c : casi) {
    j->orientatoSuAsseY = c.orizzontale;
    // The finger lands on the base's centre and then moves, so the offset arrives through the keep
    // call and not with the press. An offset of (2.4, 3.2) has length 4 and is cut to (0.6, 0.8).
    h.FingerDown(0, Px(Vector3(0, -4, 0)));
    h.Step();
    h.FingerMove(0, Px(Vector3(0, -4, 0) + c.dito));
    h.Step();
    EXPECT_TRUE(j->premuto);
    EXPECT_NEAR(j->direzione.x, c.attesa.x, 1e-3);
    EXPECT_NEAR(j->direzione.y, c.attesa.y, 1e-3);
    h.FingerUp(0);
    h.Step();
    EXPECT_FALSE(j->premuto);
    // The release clears the direction in the same step, so nothing carries over to the next row.
    EXPECT_EQ(j->direzione, Vector2::zero());
  }
  EXPECT_EQ(press, 5);
  EXPECT_EQ(release, 5);
}

TEST_F(JoystickMondoTest, OnlyTheFirstFingerHoldsItAndTheHandleReturns) {
  h.FingerDown(1, Px({0, -4, 0}));
  h.Step();
  h.FingerMove(1, Px({1, -4, 0}));
  // The second finger lands in the very frame in which the first one moves, on the opposite side;
  // had it counted, x would turn negative.
  h.FingerDown(2, Px({-1, -4, 0}));
  h.Step();
  EXPECT_NEAR(j->direzione.x, 1.0f, 1e-3) << "the second finger changes nothing";
  h.FingerUp(2);
  h.Step();
  // Lifting a finger that does not hold the joystick must neither release it nor raise its release
  // event.
  EXPECT_TRUE(j->premuto);
  EXPECT_EQ(release, 0);
  h.RunFor(0.3);
  // Tweens are looked up by game object, so the handle's own object serves as the key.
  GameObject* m = &j->manopola->gameObject();
  EXPECT_NEAR(m->transform().position().x, 1.0f, 0.05f) << "the handle follows the direction";
  h.FingerUp(1);
  h.Step();
  // The release starts the way back as a tween; half a second later it has ended exactly at the
  // centre.
  EXPECT_TRUE(PeltoTween::IsTweening(m)) << "the handle tweens home";
  h.RunFor(0.5);
  EXPECT_NEAR(m->transform().position().x, 0.0f, 1e-3);
  EXPECT_FALSE(PeltoTween::IsTweening(m));
}

TEST_F(JoystickMondoTest, KeyboardAxesWithWASD) {
  // With WASD on, the direction comes from the keys and no finger is needed. D is held for half a
  // second before the reading.
  j->WASD = true;
  h.KeyDown(KeyCode::D);
  h.RunFor(0.5);
  EXPECT_NEAR(j->direzione.x, 1.0f, 1e-3);
  EXPECT_NEAR(j->direzione.y, 0.0f, 1e-3);
  h.KeyUp(KeyCode::D);
  h.Step();
}

TEST_F(ToccoTest, InputFromKeyboardRaisesItsEventOnTheKeyDown) {
  GameObject* g = GameObject::Create("Indietro");
  InputFromKeyboard& k = g->AddComponent<InputFromKeyboard>();
  int n = 0;
  k.callback.AddListener([&] { ++n; });
  h.Step();
  h.KeyDown(KeyCode::Escape);
  // The key stays down for three frames, yet the event fires once: it answers the key going down,
  // not the key being held.
  h.Step(3);
  EXPECT_EQ(n, 1);
  h.KeyUp(KeyCode::Escape);
  h.Step();
  // The binding can change while running. Escape, the default until now, stops counting at once
  // and Space takes over.
  k.tasto = KeyCode::Space;
  h.PressKey(KeyCode::Escape);
  EXPECT_EQ(n, 1);
  h.PressKey(KeyCode::Space);
  EXPECT_EQ(n, 2);
}

// When the base carries a Transizione, showing and hiding run through its animations, so the base
// must stay active until the disappear animation is over.
TEST_F(JoystickMobileTest, FloatingBaseAppearsAndDisappearsThroughItsTransition) {
  j->tipoJoystick = JoystickMobile::TipoJoystick::Dinamico;
  base->SetActive(false);
  Transizione& tr = base->AddComponent<Transizione>();
  tr.animazioneEntrata.SCALA = true;
  tr.animazioneUscita.SCALA = true;
  h.Step();
  h.FingerDown(0, {300, 400});
  h.Step();
  EXPECT_TRUE(base->activeSelf());
  EXPECT_TRUE(tr.isAppearing) << "shown through the appear animation";
  h.RunFor(0.5);
  EXPECT_FALSE(tr.isAppearing);
  h.FingerUp(0);
  h.Step();
  EXPECT_TRUE(tr.isDisappearing);
  // Deactivating the base right at the release would cut the animation off before it is seen.
  EXPECT_TRUE(base->activeSelf()) << "still playing the disappear animation";
  h.RunFor(0.5);
  EXPECT_FALSE(base->activeSelf());

  int chiamate = 0;
  // The base is hidden again at this point, so the call really plays the appear animation, and its
  // callback must run once, at the end.
  j->Appari([&] { ++chiamate; });
  EXPECT_EQ(chiamate, 0) << "the callback waits for the end of the animation";
  h.RunFor(0.5);
  EXPECT_EQ(chiamate, 1);
}
