// The animated button: which events a finger's path raises, the long press, scroll lists, the
// looks of each moment, sounds, and the authored entry points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InterfacciaTestUtil.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "toolkit/Interfaccia/Bottone.h"

using namespace engine;
using uikit_test::Chiamata;
using uikit_test::MakeImage;
using uikit_test::MakeRect;
using uikit_test::Registro;

namespace {

class BottoneTest : public uikit_test::UiFixture {
 protected:
  // A 200 x 100 button at the screen's centre whose face is its own image.
  Bottone& Crea(Transform* parent = nullptr) {
    Image& img = MakeImage(parent ? *parent : root(), "Bottone", {0, 0}, {200, 100});
    // Inactive while it is being set up, so that the button first wakes with its element and
    // listeners in place. Activating it earlier would start it without an element to animate.
    img.gameObject().SetActive(false);
    Bottone& b = img.gameObject().AddComponent<Bottone>();
    Bottone::Elemento faccia(&img.gameObject());
    faccia.SCALA = true;
    faccia.COLORE = true;
    b.elementi.push_back(faccia);
    Ascolta(b);
    img.gameObject().SetActive(true);
    return b;
  }
  // Notes each event by name, in the order raised. onKeep is only counted, because an entry for
  // every frame of a press would drown the others.
  void Ascolta(Bottone& b) {
    Bottone::Callback& c = b.callback;
    const auto segna = [this](const char* n) { return [this, n] { eventi.push_back(n); }; };
    c.onPress.AddRuntimeListener(segna("press"));
    c.onTap.AddRuntimeListener(segna("tap"));
    c.onRelease.AddRuntimeListener(segna("release"));
    c.onExit.AddRuntimeListener(segna("exit"));
    c.onLongPress.AddRuntimeListener(segna("longPress"));
    c.onBeginDrag.AddRuntimeListener(segna("beginDrag"));
    c.onDrag.AddRuntimeListener(segna("drag"));
    c.onEndDrag.AddRuntimeListener(segna("endDrag"));
    c.onAttiva.AddRuntimeListener(segna("attiva"));
    c.onDisattiva.AddRuntimeListener(segna("disattiva"));
    c.onKeep.AddRuntimeListener([this] { ++keep; });
  }
  // Events without repeated drags.
  std::vector<std::string> Eventi() const {
    std::vector<std::string> out;
    // Collapses runs of drags, whose number depends on the frames: press, drag, drag, release
    // becomes press, drag, release. Two drags with another event between them both stay.
    for (const std::string& e : eventi)
      if (out.empty() || e != "drag" || out.back() != "drag") out.push_back(e);
    return out;
  }
  Vector3 ScalaDi(const Bottone& b) const { return b.elementi[0].gameObject->transform().localScale(); }

  std::vector<std::string> eventi;
  int keep = 0;
};

// ---- finger paths ----

struct Mossa {
  char tipo;  // 'D' down, 'M' move, 'U' up, 'W' wait (frames)
  // Offset from the screen's centre. The button reaches 100 to each side and 50 up and down, so
  // {20, 0} is on it and {0, 300} is off it.
  Vector2 da_centro;
  int frames = 1;
};
struct CasoDito {
  const char* nome;
  std::vector<Mossa> mosse;
  std::vector<std::string> eventi;
  bool interattivo = true;
};

class BottoneDito : public BottoneTest, public ::testing::WithParamInterface<CasoDito> {};

TEST_P(BottoneDito, RaisesTheEventsOfItsPath) {
  const CasoDito& c = GetParam();
  Bottone& b = Crea();
  // Done before the first move, so the whole path meets a button that refuses input.
  if (!c.interattivo) b.DisattivaInterazione();
  for (const Mossa& m : c.mosse) {
    switch (m.tipo) {
      case 'D': h.FingerDown(0, At(m.da_centro.x, m.da_centro.y)); break;
      case 'M': h.FingerMove(0, At(m.da_centro.x, m.da_centro.y)); break;
      case 'U': h.FingerUp(0); break;
      default: break;
    }
    // Every move gets at least one frame, so a press and its release are not seen together. A wait
    // has no input of its own and consists of this step alone.
    h.Step(m.frames);
  }
  EXPECT_EQ(Eventi(), c.eventi);
}

// Leaving the button costs the tap for good: coming back raises neither a second press nor a tap,
// though the release and the drag's end still arrive. The long hold lasts 45 frames, 0.75 s, and
// ends in a tap because the listener added at run time doesn't count as an authored one.
INSTANTIATE_TEST_SUITE_P(
    Percorsi, BottoneDito,
    ::testing::Values(
        CasoDito{"DownInsideUpInsideClicks", {{'D', {0, 0}}, {'U', {0, 0}}}, {"press", "tap", "release"}},
        CasoDito{"DownInsideMovedOutUpOutsideDoesNotClick",
                 {{'D', {0, 0}}, {'M', {0, 300}}, {'U', {0, 300}}},
                 {"press", "exit", "beginDrag", "drag", "release", "endDrag"}},
        CasoDito{"LeavingAndComingBackStillDoesNotClick",
                 {{'D', {0, 0}}, {'M', {0, 300}}, {'M', {20, 0}}, {'U', {20, 0}}},
                 {"press", "exit", "beginDrag", "drag", "release", "endDrag"}},
        CasoDito{"DownOutsideUpInsideRaisesNothing", {{'D', {0, 300}}, {'M', {0, 0}}, {'U', {0, 0}}}, {}},
        CasoDito{"HeldLongWithoutAnAuthoredListenerStillTaps",
                 {{'D', {0, 0}}, {'W', {0, 0}, 45}, {'U', {0, 0}}},
                 {"press", "tap", "release"}},
        CasoDito{"NotInteractableIgnoresPresses", {{'D', {0, 0}}, {'U', {0, 0}}}, {}, false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(BottoneTest, KeepIsRaisedEveryFrameOfThePress) {
  Crea();
  h.FingerDown(0, At(0, 0));
  h.Step(10);
  // One frame of slack for the frame in which the press itself is noticed.
  EXPECT_GE(keep, 9);
  const int tenuti = keep;
  h.FingerUp(0);
  h.Step(5);
  // Once the finger is up, at most one more keep may follow.
  EXPECT_LE(keep, tenuti + 1);
}

TEST_F(BottoneTest, PressBegunWhileInteractableEndsWithItsTap) {
  Bottone& b = Crea();
  h.FingerDown(0, At(0, 0));
  h.Step();
  // Switched off in the middle of a press: the press already begun must still end in order, or its
  // listeners would be left without a release.
  b.DisattivaInterazione();
  h.FingerUp(0);
  h.Step();
  EXPECT_EQ(Eventi(), (std::vector<std::string>{"press", "tap", "release"}));
  h.Tap(0, At(0, 0));
  EXPECT_EQ(Eventi().size(), 3u) << "a new press is refused";
}

TEST_F(BottoneTest, LongPressNeedsAnAuthoredListenerAndFiresOnce) {
  Bottone& b = Crea();
  auto& reg = b.gameObject().AddComponent<Registro>();
  // A persistent call, as a template would author it, is what arms the long press. The run-time
  // listener from Ascolta then hears the event as well.
  b.callback.onLongPress.evento.persistentCalls.push_back(Chiamata(&b.gameObject(), "Registro.Conta"));
  h.FingerDown(0, At(0, 0));
  // 0.45 s is under the default threshold and 0.95 s over it. The finger stays down after the
  // event, so a repeated long press would add a second entry.
  h.RunFor(0.45);
  EXPECT_TRUE(reg.voci.empty());
  h.RunFor(0.5);
  EXPECT_EQ(reg.voci, (std::vector<std::string>{"conta"}));
  h.FingerUp(0);
  h.Step();
  // The long press takes the place of the tap: the release follows without one.
  EXPECT_EQ(Eventi(), (std::vector<std::string>{"press", "longPress", "release"}));
  EXPECT_NEAR(ScalaDi(b).x, 1, 0.05) << "the long press shows the release look";
}

TEST_F(BottoneTest, InsideAScrollListASwipeScrollsAndCancelsThePress) {
  GameObject* lista = MakeRect(root(), "Lista", {0, 0}, {400, 400});
  lista->AddComponent<Image>();
  GameObject* contenuto = MakeRect(lista->transform(), "Contenuto", {0, 0}, {400, 1200});
  auto& scroll = lista->AddComponent<ScrollRect>();
  scroll.content = static_cast<RectTransform*>(&contenuto->transform());
  scroll.horizontal = false;
  // Without limits or inertia the content follows the finger and stops with it, so the distance
  // scrolled depends on the drag alone.
  scroll.movementType = ScrollMovementType::Unrestricted;
  scroll.inertia = false;
  Crea(&contenuto->transform());
  const Vector2 prima = static_cast<RectTransform&>(contenuto->transform()).anchoredPosition();
  // The finger travels 150, and the check asks for just over 100 to leave room for movement spent
  // before the drag is recognised.
  h.Drag(0, At(0, 0), At(0, 150), 0.3);
  const Vector2 dopo = static_cast<RectTransform&>(contenuto->transform()).anchoredPosition();
  EXPECT_GT(dopo.y - prima.y, 100) << "the list scrolled";
  // Unlike the button outside a list, this one raises no drag and no endDrag: after beginDrag the
  // gesture belongs to the list. There is no tap either, so a swipe can't trigger the button.
  EXPECT_EQ(Eventi(), (std::vector<std::string>{"press", "exit", "beginDrag", "release"}));
}

TEST_F(BottoneTest, DisablingTheObjectCancelsEvenWithoutAPress) {
  Bottone& b = Crea();
  // Raises exit although no finger was down, so a listener of onExit must cope with one that has
  // no press before it.
  b.gameObject().SetActive(false);
  EXPECT_EQ(Eventi(), (std::vector<std::string>{"exit"}));
}

// ---- looks ----

TEST_F(BottoneTest, DeactivateAndActivateAnimateScaleAndColourWithTheirDefaults) {
  Bottone& b = Crea();
  Graphic* g = b.elementi[0].graphic.get();
  ASSERT_NE(g, nullptr);
  b.Disattiva();
  EXPECT_FALSE(b.IsAttivo());
  EXPECT_FALSE(b.IsInteractable());
  // The default change lasts 0.2 s, so this is its midpoint. The scale goes from 1 to 0.8, and
  // three quarters of that way is 0.85.
  h.RunFor(0.1);
  // Halfway along the Logaritmica curve (2p - p^2 = 0.75).
  EXPECT_NEAR(ScalaDi(b).x, 0.85f, 0.02f);
  h.RunFor(0.15);
  EXPECT_NEAR(ScalaDi(b).x, 0.8f, 1e-4);
  // The disabled look halves the colour channels and leaves the alpha alone.
  EXPECT_NEAR(g->color.r, 0.5f, 1e-4);
  EXPECT_NEAR(g->color.a, 1.0f, 1e-4);
  b.Attiva();
  h.RunFor(0.25);
  EXPECT_NEAR(ScalaDi(b).x, 1, 1e-4);
  EXPECT_NEAR(g->color.r, 1, 1e-4);
  EXPECT_EQ(Eventi(), (std::vector<std::string>{"disattiva", "attiva"}));
  // Attiva must give back interaction too, which Disattiva had taken away; a tap that reaches its
  // release proves it.
  h.Tap(0, At(0, 0));
  EXPECT_EQ(Eventi().back(), "release");
}

TEST_F(BottoneTest, LooksRunOnRealTime) {
  Bottone& b = Crea();
  // Stops the game clock. The animation must still finish, so that buttons keep responding in a
  // paused game.
  Time::SetTimeScale(0);
  b.Disattiva();
  h.RunFor(0.25);
  EXPECT_NEAR(ScalaDi(b).x, 0.8f, 1e-4);
}

TEST_F(BottoneTest, InstantActivationSetsEveryValueAtOnce) {
  Bottone& b = Crea();
  // No frame runs between the call and the checks: the values have to be set inside it.
  b.Disattiva(true);
  EXPECT_NEAR(ScalaDi(b).x, 0.8f, 1e-6);
  EXPECT_NEAR(b.elementi[0].graphic->color.g, 0.5f, 1e-6);
  b.Attiva(true);
  EXPECT_NEAR(ScalaDi(b).x, 1, 1e-6);
  EXPECT_NEAR(b.elementi[0].graphic->color.g, 1, 1e-6);
}

TEST_F(BottoneTest, MovementPartMovesFromTheRestPositionAndBack) {
  Bottone& b = Crea();
  Bottone::Elemento& e = b.elementi[0];
  // Leaves the movement as the part that changes the transform.
  e.SCALA = false;
  e.MOVIMENTO = true;
  // The pressed value is an offset from the rest position, not a position: the button ends 5 below
  // riposo.y.
  e.movimento.valorePremuto = Vector3(0, -5, 0);
  // Copied before the press, so the way back is compared with the place held at the start.
  const Vector3 riposo = e.movimento.valoreIniziale;
  h.FingerDown(0, At(0, 0));
  h.RunFor(0.3);
  EXPECT_NEAR(e.gameObject->transform().localPosition().y, riposo.y - 5, 1e-3);
  h.FingerUp(0);
  h.RunFor(0.3);
  EXPECT_NEAR(e.gameObject->transform().localPosition().y, riposo.y, 1e-3);
}

TEST_F(BottoneTest, AButtonAuthoredOffStartsWithTheDisabledLookAndStillInteractable) {
  Image& img = MakeImage(root(), "Spento", {0, 0}, {200, 100});
  img.gameObject().SetActive(false);
  Bottone& b = img.gameObject().AddComponent<Bottone>();
  Bottone::Elemento faccia;
  faccia.gameObject = &img.gameObject();  // the graphic is taken from the object
  faccia.SCALA = true;
  b.elementi.push_back(faccia);
  Ascolta(b);
  const TypeInfo* tipo = TypeRegistry::Find("Bottone");
  ASSERT_NE(tipo, nullptr);
  // Writes the field through the type registry, as authored data would arrive, and before the
  // object wakes. Calling Disattiva would also take away the interaction, which this case must
  // keep.
  ASSERT_TRUE(tipo->FindField("attivo")->set(&b, Value(false)));
  img.gameObject().SetActive(true);
  EXPECT_FALSE(b.IsAttivo());
  EXPECT_TRUE(b.IsInteractable()) << "only Attiva, Disattiva and the interaction switches change it";
  EXPECT_NEAR(ScalaDi(b).x, 0.8f, 1e-6);
  EXPECT_EQ(b.elementi[0].graphic.get(), &img);
  b.DisattivaInterazione();
  h.Tap(0, At(0, 0));
  EXPECT_TRUE(Eventi().empty());
  // The rest scale has to be taken before the disabled look is applied. Taken afterwards it would
  // be 0.8, and the button would never grow back to 1.
  b.Attiva();
  h.RunFor(0.25);
  EXPECT_NEAR(ScalaDi(b).x, 1, 1e-4) << "the rest look is the authored one";
}

// ---- sounds ----

TEST_F(BottoneTest, PressAndTapSoundThroughTheSoundPool) {
  GameObject* pool = GameObject::Create("AudioManager");
  pool->AddComponent<AudioManager>();
  Bottone& b = Crea();
  auto clipPress = MakeClip("press", 48000, 1, 48000);
  auto clipTap = MakeClip("tap", 48000, 1, 48000);
  b.SUONO = true;
  b.suono.onPress.suono = clipPress;
  b.suono.onTap.suono = clipTap;
  // The tap raises press, tap and release. The first two take channels 0 and 1 in that order; the
  // release has no clip and uses none.
  h.Tap(0, At(0, 0));
  const std::vector<Ref<AudioSource>>& canali = AudioManager::Instance()->canali;
  ASSERT_GE(canali.size(), 2u);
  EXPECT_EQ(canali[0]->clip, clipPress);
  EXPECT_EQ(canali[1]->clip, clipTap);
  EXPECT_TRUE(canali[0]->isPlaying());

  // Without SUONO nothing plays; a moment without a clip is skipped.
  b.SUONO = false;
  h.Tap(0, At(0, 0));
  // The third channel is the next one a sound would have taken, so its empty clip shows that the
  // second tap stayed silent.
  EXPECT_EQ(canali[2]->clip, nullptr);
}

// ---- authored entry points ----

TEST_F(BottoneTest, AuthoredCallsWithoutArgumentsDriveTheSameMoments) {
  Bottone& b = Crea();
  // Calls the methods by name with no pointer event behind them, as an authored callback does.
  // Three calls give four events, because OnPointerUp raises both tap and release.
  for (const char* metodo : {"Bottone.OnPointerDown", "Bottone.OnPointerUp", "Bottone.Disattiva"})
    InvokePersistentCall(Chiamata(&b.gameObject(), metodo), nullptr);
  EXPECT_EQ(Eventi(), (std::vector<std::string>{"press", "tap", "release", "disattiva"}));
}

}  // namespace
