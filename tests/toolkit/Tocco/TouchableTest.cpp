// Touch records and touchable objects driven by scripted fingers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/physics3d/Collider.h"
#include "engine/ui/UI.h"
#include "ToccoTestUtil.h"

using namespace engine;
using toccotest::RegistroEventi;
using toccotest::ToccoTest;

// Drives touchables with scripted fingers, mouse buttons and records made by code, then compares
// the events and record fields with expected ones. A table of gestures runs through one
// parameterised test; the remaining tests each build their own pieces. Input given to the harness
// is seen at the next step, a frame lasting 1/60 s. An ended record is freed after its frame, so
// later reads use the recorder's snapshots or a handle. Registering the recorder lets authored
// calls name its methods as text, such as "RegistroEventi.OnTap".
ENGINE_REGISTER_COMPONENT(toccotest::RegistroEventi, engine::Component)

namespace {
using Sequenza = std::vector<std::string>;
}

// What one finger does on a piece covering the lower half of the screen, and what it raises.
struct CasoGesto {
  const char* nome;
  // The harness is passed separately because it is a protected member of the fixture, out of reach
  // of a free lambda.
  std::function<void(ToccoTest&, TestHarness&, Touchable&, Vector2 centro)> script;
  // Compared with Sequenza(), so it leaves out Keep and writes a run of Drag as a single entry.
  Sequenza attesa;
};

// The parameter is an index into CasiGesto(), not the case itself.
class GestiDelDito : public ToccoTest, public ::testing::WithParamInterface<int> {};

// A static inside a function is built on first use, so the table is ready whether the suite's
// instantiation or a test asks for it first.
static const std::vector<CasoGesto>& CasiGesto() {
  static const std::vector<CasoGesto> casi = {
      {"tap",
       [](ToccoTest&, TestHarness& h, Touchable&, Vector2 c) {
         h.FingerDown(0, c);
         // Four frames are about 0.07 s without movement: short enough for a tap.
         h.Step(4);
         h.FingerUp(0);
         h.Step();
       },
       {"Enter", "Press", "Release", "Tap"}},
      {"long press",
       [](ToccoTest&, TestHarness& h, Touchable&, Vector2 c) {
         h.FingerDown(0, c);
         // The long press is raised while the finger is still down, hence before Release, and it
         // rules out the tap at the lift.
         h.RunFor(0.7);
         h.FingerUp(0);
         h.Step();
       },
       {"Enter", "Press", "LongPress", "Release"}},
      {"swipe",
       [](ToccoTest&, TestHarness& h, Touchable&, Vector2 c) {
         h.FingerDown(0, c);
         h.Step();
         // 180 pixels in six frames, a tenth of a second: fast enough that the lift raises Swipe,
         // just before Release.
         for (int i = 1; i <= 6; ++i) {
           h.FingerMove(0, c + Vector2(30.0f * i, 0));
           h.Step();
         }
         h.FingerUp(0);
         h.Step();
       },
       {"Enter", "Press", "BeginDrag", "Drag", "Swipe", "Release"}},
      {"slow drag",
       [](ToccoTest&, TestHarness& h, Touchable&, Vector2 c) {
         h.FingerDown(0, c);
         h.Step();
         // 120 pixels in 40 frames, about 180 pixels a second against 1800 in the swipe case, so
         // the drag ends without Swipe. The finger is also down for 0.67 s, but the drag that
         // began early suppresses the long press.
         for (int i = 1; i <= 40; ++i) {
           h.FingerMove(0, c + Vector2(3.0f * i, 0));
           h.Step();
         }
         h.FingerUp(0);
         h.Step();
       },
       {"Enter", "Press", "BeginDrag", "Drag", "Release"}},
      {"double tap",
       [](ToccoTest&, TestHarness& h, Touchable&, Vector2 c) {
         h.Tap(0, c);
         // About 0.1 s between the taps and a few pixels between their places keep the second
         // within reach of the first, so it raises DoubleTap instead of Tap.
         h.Step(6);
         h.Tap(0, c + Vector2(5, 5));
       },
       {"Enter", "Press", "Release", "Tap", "Enter", "Press", "Release", "DoubleTap"}},
      {"two taps too far apart in time",
       [](ToccoTest&, TestHarness& h, Touchable&, Vector2 c) {
         h.Tap(0, c);
         // Longer than the half second a pending tap lives, so the second tap starts afresh.
         h.RunFor(0.6);
         h.Tap(0, c);
       },
       {"Enter", "Press", "Release", "Tap", "Enter", "Press", "Release", "Tap"}},
      {"cancel by disabling the touchable",
       [](ToccoTest&, TestHarness& h, Touchable& t, Vector2 c) {
         h.FingerDown(0, c);
         h.Step(2);
         // The record is cancelled by the switch-off; lifting the finger afterwards raises neither
         // Release nor Tap.
         t.SetEnabled(false);
         h.FingerUp(0);
         h.Step();
       },
       {"Enter", "Press", "Cancel"}},
      {"cancel by code",
       [](ToccoTest&, TestHarness& h, Touchable& t, Vector2 c) {
         h.FingerDown(0, c);
         h.Step(2);
         // The touchable stays enabled here, yet the lift is silent, because the finger no longer
         // has a record to end.
         t.CancellaTuttiTocchi();
         h.FingerUp(0);
         h.Step();
       },
       {"Enter", "Press", "Cancel"}},
      {"a platform-cancelled finger ends normally",
       [](ToccoTest&, TestHarness& h, Touchable&, Vector2 c) {
         h.FingerDown(0, c);
         h.Step(2);
         // A cancellation by the platform counts as an ordinary lift. Cancel is kept for records
         // dropped by the touchable's own side.
         h.FingerCancel(0);
         h.Step();
       },
       {"Enter", "Press", "Release", "Tap"}},
      {"a finger that slides off exits once and does not tap",
       [](ToccoTest&, TestHarness& h, Touchable&, Vector2 c) {
         h.FingerDown(0, c);
         h.Step();
         // 500 pixels are about 7.8 world units, from y = -5 to 2.8, above the piece's top edge at
         // 0. Exit comes first, but the drag, the swipe and the release still go to the pressed
         // piece.
         h.FingerMove(0, c + Vector2(0, 500));
         h.Step(3);
         h.FingerUp(0);
         h.Step();
       },
       {"Enter", "Press", "Exit", "BeginDrag", "Drag", "Swipe", "Release"}},
  };
  return casi;
}

TEST_P(GestiDelDito, RaisesTheEventsOfTheGesture) {
  const CasoGesto& caso = CasiGesto()[static_cast<size_t>(GetParam())];
  // Spans y -10 to 0 and nearly the full width of 11.25 units, so the sideways moves of the table
  // stay on the piece.
  Touchable& t = Pezzo("Rosso", {0, -5, 0}, {11, 10});
  RegistroEventi& r = ConRegistro(t);
  h.Step();
  caso.script(*this, h, t, Px({0, -5, 0}));
  EXPECT_EQ(r.Sequenza(), caso.attesa) << caso.nome;
  // Whatever way a gesture ends, no record may stay behind, since a leftover would count toward
  // the limit of fingers.
  EXPECT_TRUE(t.listaTocchi.empty()) << caso.nome;
}

// Test names may hold only letters, digits and underscores, so they are made from the index; the
// readable name of a case appears in the failure message.
INSTANTIATE_TEST_SUITE_P(Tocco, GestiDelDito, ::testing::Range(0, static_cast<int>(CasiGesto().size())),
                         [](const ::testing::TestParamInfo<int>& i) { return "caso" + std::to_string(i.param); });

TEST_F(ToccoTest, TapRecordCarriesPositionsTimesAndKeepsEveryLoop) {
  Touchable& t = Pezzo("Pezzo", {1, -2, 0});
  RegistroEventi& r = ConRegistro(t);
  h.Step();
  const Vector2 p = Px({1.5f, -2, 0});
  h.FingerDown(0, p);
  h.Step(3);
  ASSERT_EQ(t.listaTocchi.size(), 1u);
  // A plain pointer is good only while the finger is down; the check after the lift needs the Ref
  // taken below.
  Tocco* tocco = t.listaTocchi[0];
  EXPECT_EQ(tocco->fingerId, 0);
  EXPECT_EQ(tocco->tipoTocco, Tocco::TipoTocco::Touch);
  EXPECT_TRUE(tocco->isOnGameObject);
  EXPECT_TRUE(tocco->oggettoPremuto);
  EXPECT_NEAR(tocco->posizioneWorld.x, 1.5f, 1e-3);
  EXPECT_NEAR(tocco->posizioneWorld.y, -2.0f, 1e-3);
  // The offset runs from the touch to the piece's centre: 1 - 1.5 = -0.5.
  EXPECT_NEAR(tocco->offsetToccoInizialeWorld.x, -0.5f, 1e-3);
  // Screen positions are fractions of the screen. The finger is at pixel (456, 512), which gives
  // about 0.633 and 0.4.
  EXPECT_NEAR(tocco->posizioneScreen.x, p.x / 720.0f, 1e-4);
  EXPECT_NEAR(tocco->posizioneScreen.y, p.y / 1280.0f, 1e-4);
  EXPECT_NEAR(tocco->tempoTocco, 3.0f / 60, 1e-4);
  // One Keep for each of the three frames, the frame of the press included.
  EXPECT_EQ(r.Conta("Keep"), 3);
  EXPECT_EQ(tocco->GetTouchable(), &t);
  EXPECT_EQ(tocco->gameObject, &t.gameObject());

  // Starts as true so that the check also fails if the listener is never called.
  bool distruttoAlRilascio = true;
  t.eventiTocco.onRelease.AddListener([&](Tocco* x) { distruttoAlRilascio = x->isDistrutto; });
  Ref<Tocco> ref(tocco);
  h.FingerUp(0);
  h.Step();
  EXPECT_FALSE(distruttoAlRilascio) << "isDistrutto is set after the release";
  EXPECT_FALSE(ref) << "an ended record is gone after the frame in which it ended";
}

TEST_F(ToccoTest, AKeptRecordKeepsItsLastValuesAfterItsReleaseAndItsOwner) {
  Touchable& t = Pezzo("Pezzo", {1, -2, 0});
  h.Step();
  // Unlike a Ref, which only notices that a record is gone, these handles keep it alive after its
  // end.
  ToccoTenuto rilasciato, annullato;
  Vector3 ultimo;
  t.eventiTocco.onKeep.AddListener([&](Tocco* x) { ultimo = x->posizioneWorld; });
  int premuti = 0;
  // The first press fills the first handle and the later one fills the second, so each handle
  // holds a record that ends in a different way.
  t.eventiTocco.onPress.AddListener([&](Tocco* x) { (premuti++ == 0 ? rilasciato : annullato) = x; });
  h.FingerDown(0, Px({1.5f, -2, 0}));
  h.Step(2);
  h.FingerMove(0, Px({2, -1, 0}));
  h.Step(2);
  h.FingerUp(0);
  h.Step(5);  // well past the frame in which it ended
  ASSERT_TRUE(rilasciato);
  EXPECT_TRUE(t.listaTocchi.empty());
  EXPECT_EQ(rilasciato->fingerId, 0);
  EXPECT_TRUE(rilasciato->isDistrutto);
  EXPECT_NEAR(rilasciato->posizioneWorld.x, 2.0f, 1e-3);
  EXPECT_NEAR(rilasciato->posizioneWorld.y, -1.0f, 1e-3);
  EXPECT_EQ(rilasciato->posizioneWorld, ultimo);
  // Two frames before the move and two after it; neither the frame of the lift nor the later ones
  // add time.
  EXPECT_NEAR(rilasciato->tempoTocco, 4.0f / 60, 1e-4) << "no longer stepped";
  EXPECT_EQ(rilasciato->GetTouchable(), &t);

  // A record cancelled by its owner's deactivation, kept past its owner's destruction.
  h.FingerDown(1, Px({0, -2, 0}));
  h.Step();
  // Destroying the object deactivates it, which cancels the record of the finger still down.
  engine::Destroy(&t.gameObject());
  h.Step(3);
  ASSERT_TRUE(annullato);
  // A record that is still held must not be reused for the next finger.
  EXPECT_NE(annullato.get(), rilasciato.get());
  // Only an ordinary end sets this flag; a cancelled record keeps it false.
  EXPECT_FALSE(annullato->isDistrutto);
  EXPECT_EQ(annullato->GetTouchable(), nullptr) << "its owner is gone";
  // Asked without an owner, the record must still answer, and so must the screen position below,
  // which comes from its own stored values.
  EXPECT_FALSE(annullato->IsOverUI());
  EXPECT_NEAR(annullato->GetScreenPosition(true).x, Px({0, -2, 0}).x / 720.0f, 1e-4);

  // The last handle lets go: the record goes at the end of that frame.
  Ref<Tocco> segue(annullato.get());
  ToccoTenuto copia = annullato;
  annullato.reset();
  h.Step();
  EXPECT_TRUE(segue) << "a copy still keeps it";
  // Assigning an empty handle drops the last hold on the record, but the Ref stays valid until the
  // frame is over.
  copia = ToccoTenuto();
  EXPECT_TRUE(segue) << "alive until the end of the frame";
  h.Step();
  EXPECT_FALSE(segue);
  EXPECT_FALSE(copia);
  h.FingerUp(1);
  h.Step();
}

TEST_F(ToccoTest, WorldPointStaysAtTheLastPointOnTheObjectAndZIsTheOwnersZ) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 3}, {2, 2});
  h.Step();
  h.FingerDown(0, Px({0.5f, 0.5f, 3}));
  h.Step();
  Tocco* tocco = t.listaTocchi.at(0);
  EXPECT_NEAR(tocco->posizioneWorld.z, 3.0f, 1e-4);
  // The piece reaches only 1 unit from its centre, so (4, 4) is well outside and the world point
  // stops being updated.
  h.FingerMove(0, Px({4, 4, 3}));
  h.Step();
  EXPECT_FALSE(tocco->isOnGameObject);
  EXPECT_NEAR(tocco->posizioneWorld.x, 0.5f, 1e-3);
  EXPECT_NEAR(tocco->posizioneWorld.y, 0.5f, 1e-3);
  EXPECT_GT(tocco->posizioneScreen.x, 0.5f) << "the screen position goes on following the finger";
}

TEST_F(ToccoTest, SwipeDirectionIsTheWorldPathAndZeroWithoutASwipe) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0}, {11, 19});
  RegistroEventi& r = ConRegistro(t);
  h.Step();
  h.FingerDown(0, Px({-2, 0, 0}));
  h.Step();
  for (int i = 1; i <= 5; ++i) {
    // Five moves of 0.8 go from x = -2 to x = 2, the 4 units expected as the swipe's world path.
    h.FingerMove(0, Px({-2.0f + 0.8f * i, 0, 0}));
    h.Step();
  }
  h.FingerUp(0);
  h.Step();
  ASSERT_EQ(r.Conta("Swipe"), 1);
  const auto& swipe = r.Ultima("Swipe");
  EXPECT_NEAR(swipe.direzioneSwipeWorld.x, 4.0f, 1e-3);
  EXPECT_NEAR(swipe.direzioneSwipeWorld.y, 0.0f, 1e-3);
  EXPECT_GT(swipe.direzioneSwipeScreen.x, 0.0f);
  EXPECT_GT(swipe.velocitaMediaScreen, 0.2f);

  // This ends the life of the reference held in swipe, so everything read from it comes before.
  r.Svuota();
  h.Tap(0, Px({0, 0, 0}));
  ASSERT_EQ(r.Conta("Tap"), 1);
  // A tap leaves the direction at exactly zero, so a listener can tell that there was no swipe.
  EXPECT_EQ(r.Ultima("Tap").direzioneSwipeWorld, Vector3::zero());
}

TEST_F(ToccoTest, LongPressIsSuppressedByAnEarlierDragButADragMayFollowIt) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0}, {11, 19});
  RegistroEventi& r = ConRegistro(t);
  h.Step();
  const Vector2 c = Px({0, 0, 0});
  h.FingerDown(0, c);
  h.Step();
  // 40 pixels are over 0.05 of the screen's width, enough to begin a drag before the long-press
  // time is reached.
  h.FingerMove(0, c + Vector2(40, 0));
  h.RunFor(0.7);
  h.FingerUp(0);
  h.Step();
  EXPECT_EQ(r.Conta("LongPress"), 0);

  r.Svuota();
  h.FingerDown(0, c);
  h.RunFor(0.6);
  // Moving after the long press still begins a drag. With 40 pixels in more than 0.6 s it is too
  // slow to end as a swipe.
  h.FingerMove(0, c + Vector2(40, 0));
  h.Step();
  h.FingerUp(0);
  h.Step();
  EXPECT_EQ(r.Sequenza(), (Sequenza{"Enter", "Press", "LongPress", "BeginDrag", "Drag", "Release"}));
}

TEST_F(ToccoTest, HeldTimesRunOnUnscaledTime) {
  Touchable& t = Pezzo("Pezzo", {0, -5, 0}, {11, 10});
  RegistroEventi& r = ConRegistro(t);
  h.Step();
  // Game time stands still from here on, so any held time that grows must be measured on unscaled
  // time.
  Time::SetTimeScale(0);
  h.FingerDown(0, Px({0, -5, 0}));
  h.RunFor(0.6);
  EXPECT_EQ(r.Conta("LongPress"), 1);
  h.FingerUp(0);
  h.Step();
  r.Svuota();
  h.Tap(0, Px({0, -5, 0}));
  // Longer than a pending tap lives. Were the window counted in game time, it would never close
  // and the second tap would raise DoubleTap.
  h.RunFor(0.6);
  h.Tap(0, Px({0, -5, 0}));
  EXPECT_EQ(r.Conta("DoubleTap"), 0) << "the double-tap window closed at time scale 0 too";
  EXPECT_EQ(r.Conta("Tap"), 2);
}

TEST_F(ToccoTest, TwoFingersOnTwoTouchablesStayIndependent) {
  // Red's area at the bottom, blue's at the top; one finger each, held at the same time.
  Touchable& rosso = Pezzo("Rosso", {0, -5, 0}, {11, 9});
  Touchable& blu = Pezzo("Blu", {0, 5, 0}, {11, 9});
  RegistroEventi& rr = ConRegistro(rosso);
  RegistroEventi& rb = ConRegistro(blu);
  h.Step();

  const Vector2 dR = Px({0, -5, 0});
  const Vector2 dB = Px({0, 5, 0});
  h.FingerDown(1, dR);
  h.FingerDown(2, dB);
  h.Step();
  ASSERT_EQ(rosso.listaTocchi.size(), 2u) << "each touchable reads every finger";
  ASSERT_EQ(blu.listaTocchi.size(), 2u);
  // listaTocchi holds a record for each finger on the screen, while numeroTocchi counts those on
  // the object.
  EXPECT_EQ(rosso.numeroTocchi(), 1);
  EXPECT_EQ(blu.numeroTocchi(), 1);
  // The order of the records is not relied on: the finger wanted is the one whose record lies on
  // the object.
  const int ditoRosso = rosso.listaTocchi[0]->isOnGameObject ? rosso.listaTocchi[0]->fingerId : rosso.listaTocchi[1]->fingerId;
  const int ditoBlu = blu.listaTocchi[0]->isOnGameObject ? blu.listaTocchi[0]->fingerId : blu.listaTocchi[1]->fingerId;
  EXPECT_NE(ditoRosso, ditoBlu);

  // Red drags while blue holds still, then blue lifts first (a tap) while red keeps dragging.
  for (int i = 1; i <= 10; ++i) {
    h.FingerMove(1, dR + Vector2(3.0f * i, 0));
    h.Step();
  }
  // Blue has been held for about 0.2 s without moving, so its lift is a tap. Red must not notice
  // it.
  h.FingerUp(2);
  h.Step();
  for (int i = 11; i <= 30; ++i) {
    h.FingerMove(1, dR + Vector2(3.0f * i, 0));
    h.Step();
  }
  h.FingerUp(1);
  h.Step();

  EXPECT_EQ(rr.Sequenza(), (Sequenza{"Enter", "Press", "BeginDrag", "Drag", "Release"}));
  EXPECT_EQ(rb.Sequenza(), (Sequenza{"Enter", "Press", "Release", "Tap"}));
  // Keep is skipped because the other finger's record, off the object, raises it too; the
  // remaining events must come from this piece's own finger.
  for (size_t i = 0; i < rr.eventi.size(); ++i)
    if (rr.eventi[i] != "Keep") {
      EXPECT_EQ(rr.dita[i], ditoRosso) << rr.eventi[i];
    }
  for (size_t i = 0; i < rb.eventi.size(); ++i)
    if (rb.eventi[i] != "Keep") {
      EXPECT_EQ(rb.dita[i], ditoBlu) << rb.eventi[i];
    }
  EXPECT_TRUE(rosso.listaTocchi.empty());
  EXPECT_TRUE(blu.listaTocchi.empty());
}

TEST_F(ToccoTest, ThirdFingerIsRefusedForItsWholeLifeEvenOffTheObject) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0}, {4, 4});
  RegistroEventi& r = ConRegistro(t);
  h.Step();
  h.FingerDown(1, Px({-1, 0, 0}));
  h.FingerDown(2, Px({1, 0, 0}));
  h.Step();
  EXPECT_EQ(t.listaTocchi.size(), 2u);
  // Two fingers on the object together form one gesture.
  EXPECT_EQ(t.numeroGestures(), 1);
  h.FingerDown(3, Px({0, 8, 0}));  // far off the object
  h.Step();
  EXPECT_EQ(t.listaTocchi.size(), 2u);
  h.FingerUp(1);
  h.Step();
  EXPECT_EQ(t.listaTocchi.size(), 1u);
  EXPECT_EQ(t.numeroGestures(), 0) << "lifting a finger ends the gesture";
  // A place is free by now, but the finger went down while both were taken, so moving onto the
  // piece does not admit it.
  h.FingerMove(3, Px({0, 0, 0}));
  h.Step(2);
  EXPECT_EQ(t.listaTocchi.size(), 1u) << "the refused finger stays unseen";
  EXPECT_EQ(r.Conta("Press"), 2);
}

TEST_F(ToccoTest, OnlyAuthoredListenersSwitchTheOptionalEventsOn) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  h.Step();
  int press = 0, tap = 0, release = 0;
  // These three are added at run time and are not authored. Press is raised regardless, while Tap
  // and Release are skipped when nothing authored is bound to them.
  t.eventiTocco.onPress.AddListener([&](Tocco*) { ++press; });
  t.eventiTocco.onTap.AddListener([&](Tocco*) { ++tap; });
  t.eventiTocco.onRelease.AddListener([&](Tocco*) { ++release; });
  h.Tap(0, Px({0, 0, 0}));
  EXPECT_EQ(press, 1);
  EXPECT_EQ(tap, 0);
  EXPECT_EQ(release, 0);

  // With one authored call, the run-time listener is reached too.
  RegistroEventi& r = t.gameObject().AddComponent<RegistroEventi>();
  // A single authored call switches the event on for all its listeners.
  toccotest::Autora(t.eventiTocco.onTap, r, "OnTap");
  h.Tap(0, Px({0, 0, 0}));
  EXPECT_EQ(tap, 1);
  EXPECT_EQ(r.Conta("Tap"), 1);
  EXPECT_TRUE(t.listaIstanzeTap.empty()) << "no pending tap without an authored double-tap listener";
}

TEST_F(ToccoTest, PendingTapLivesHalfASecondWhenDoubleTapIsAuthored) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  // Binds all the touch events, onDoubleTap included, which is what makes a tap stay pending.
  ConRegistro(t);
  h.Step();
  h.Tap(0, Px({0, 0, 0}));
  ASSERT_EQ(t.listaIstanzeTap.size(), 1u);
  h.RunFor(0.4);
  EXPECT_EQ(t.listaIstanzeTap.size(), 1u);
  h.RunFor(0.2);
  EXPECT_TRUE(t.listaIstanzeTap.empty());
}

TEST_F(ToccoTest, DebugLogWritesEveryEventWithTheFingerId) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  // Logging brings in the optional events without any authored call, and keeps the tap pending as
  // a double-tap listener would.
  t.debug_log = true;
  h.Step();
  h.Tap(0, Px({0, 0, 0}));
  EXPECT_TRUE(h.HasLog("0 onPress"));
  EXPECT_TRUE(h.HasLog("0 onEnter"));
  EXPECT_TRUE(h.HasLog("0 onRelease")) << "written even without a listener";
  EXPECT_TRUE(h.HasLog("0 onTap"));
  EXPECT_EQ(t.listaIstanzeTap.size(), 1u) << "debug_log keeps pending taps";
}

TEST_F(ToccoTest, MouseButtonsActAsNegativeFingersOnlyWithoutTouches) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  RegistroEventi& r = ConRegistro(t);
  h.Step();
  h.Click(0, Px({0, 0, 0}));
  EXPECT_EQ(r.Sequenza(), (Sequenza{"Enter", "Press", "Release", "Tap"}));
  // Mouse button 0 appears as finger -1, so it cannot be confused with a real finger 0.
  EXPECT_EQ(r.dita.front(), -1);

  r.Svuota();
  // Off the piece on purpose: a touch anywhere on the screen is enough to shut the mouse out.
  h.FingerDown(0, Px({0, 8, 0}));
  h.Step();
  h.MouseDown(1, Px({0, 0, 0}));
  h.Step(2);
  EXPECT_EQ(r.Conta("Press"), 0) << "the mouse is ignored while a finger is down";
  h.MouseUp(1);
  h.FingerUp(0);
  h.Step(2);
}

TEST_F(ToccoTest, OnlyVirtualFingersWhenAsked) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  RegistroEventi& r = ConRegistro(t);
  // Must come before the tap, which then leaves no trace: not even Keep is raised for a real
  // finger.
  t.permettiSoloTocchiVirtuali = true;
  h.Step();
  h.Tap(0, Px({0, 0, 0}));
  EXPECT_TRUE(r.eventi.empty());

  Tocco* v = t.CreaToccoVirtuale(Vector3(0.5f, 0.5f, 0), true);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->fingerId, -11);
  EXPECT_EQ(r.Sequenza(), (Sequenza{"Enter", "Press"})) << "pressed inside the call";
  h.Step(2);
  EXPECT_EQ(r.Conta("Keep"), 2);
  Tocco* v2 = t.CreaToccoVirtuale(Vector3(-0.5f, 0.5f, 0), true);
  ASSERT_NE(v2, nullptr);
  // Virtual fingers count down from -11, so two held at once have different ids.
  EXPECT_EQ(v2->fingerId, -12);
  EXPECT_FALSE(v2->IsOverUI());
  // An ordinary end, so it raises Release and, after so short a hold, Tap. The second call comes
  // in the same frame, while the ended record still exists.
  t.DistruggiTocco(v);
  t.DistruggiTocco(v);  // a second end of the same record changes nothing
  EXPECT_EQ(r.Conta("Release"), 1);
  EXPECT_EQ(r.Conta("Tap"), 1);
}

TEST_F(ToccoTest, EnteringCountsAsPressingWhenSet) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0}, {2, 2});
  t.onEnterContaComePremuto = true;
  RegistroEventi& r = ConRegistro(t);
  h.Step();
  // Goes down 4 units left of the centre, outside the half width of 1, so nothing is raised until
  // it moves in.
  h.FingerDown(0, Px({-4, 0, 0}));
  h.Step();
  EXPECT_EQ(r.Sequenza(), Sequenza{});
  h.FingerMove(0, Px({0, 0, 0}));
  h.Step();
  h.FingerUp(0);
  h.Step();
  // Entering arms the drag, swipe and release events, but Press itself is not raised. The jump of
  // 256 pixels in one frame is both a drag and a swipe.
  EXPECT_EQ(r.Sequenza(), (Sequenza{"Enter", "BeginDrag", "Drag", "Swipe", "Release"}));

  // Without the flag the same finger raises no press, release or tap.
  t.onEnterContaComePremuto = false;
  r.Svuota();
  h.FingerDown(0, Px({-4, 0, 0}));
  h.Step();
  h.FingerMove(0, Px({0, 0, 0}));
  h.Step();
  h.FingerUp(0);
  h.Step();
  // The finger was never pressed on the piece, so it only enters; lifting it raises no Exit
  // either.
  EXPECT_EQ(r.Sequenza(), (Sequenza{"Enter"}));
}

TEST_F(ToccoTest, PressWithoutEnterWhenSet) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  t.onPressNonChiamaOnEnter = true;
  RegistroEventi& r = ConRegistro(t);
  h.Step();
  h.Tap(0, Px({0, 0, 0}));
  // Only Enter is dropped; the rest of the tap keeps its order.
  EXPECT_EQ(r.Sequenza(), (Sequenza{"Press", "Release", "Tap"}));
}

TEST_F(ToccoTest, PhysicsStepLoopSeesEachBeganAndEndedOnce) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  // Physics steps do not match frames one to one: a frame may have none or several. A touch that
  // began or ended must still be handled once, not missed and not repeated.
  t.runOnFixedUpdate = true;
  RegistroEventi& r = ConRegistro(t);
  h.Step();
  h.FingerDown(0, Px({0, 0, 0}));
  h.Step(5);
  h.FingerUp(0);
  h.Step(3);
  EXPECT_EQ(r.Sequenza(), (Sequenza{"Enter", "Press", "Release", "Tap"}));
}

TEST_F(ToccoTest, GesturePinchAndEnd) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0}, {11, 19});
  RegistroEventi& r = t.gameObject().AddComponent<RegistroEventi>();
  int inizio = 0, pinchBegin = 0, pinchChanged = 0, fine = 0, pan = 0;
  // Only gesture events are authored here. The recorder writes the same word for all of them, so
  // the run-time listeners do the counting for each kind.
  toccotest::Autora(t.eventiGestures.onGestureBegin, r, "OnGesture");
  toccotest::Autora(t.eventiGestures.onPinchBegin, r, "OnGesture");
  toccotest::Autora(t.eventiGestures.onPinchChanged, r, "OnGesture");
  toccotest::Autora(t.eventiGestures.onGestureEnd, r, "OnGesture");
  t.eventiGestures.onGestureBegin.AddListener([&](Gesture*) { ++inizio; });
  t.eventiGestures.onPinchBegin.AddListener([&](Gesture*) { ++pinchBegin; });
  t.eventiGestures.onPinchChanged.AddListener([&](Gesture*) { ++pinchChanged; });
  t.eventiGestures.onGestureEnd.AddListener([&](Gesture*) { ++fine; });
  t.eventiGestures.onPanBegin.AddListener([&](Gesture*) { ++pan; });  // not authored: never raised
  h.Step();
  h.FingerDown(1, Px({-1, 0, 0}));
  h.FingerDown(2, Px({1, 0, 0}));
  h.Step();
  EXPECT_EQ(inizio, 1);
  ASSERT_EQ(t.listaGestures.size(), 1u);
  Gesture* g = t.listaGestures[0];
  EXPECT_NEAR(g->distanzaTocchiInizialeWorld, 2.0f, 1e-3);
  for (int i = 1; i <= 4; ++i) {
    // Each finger moves 0.2 outward in every frame, so the distance grows by 0.4: from 2 to 3.6
    // after four frames.
    h.FingerMove(1, Px({-1.0f - 0.2f * i, 0, 0}));
    h.FingerMove(2, Px({1.0f + 0.2f * i, 0, 0}));
    h.Step();
  }
  EXPECT_EQ(pinchBegin, 1);
  EXPECT_GE(pinchChanged, 2);
  EXPECT_TRUE(g->hasPinched);
  EXPECT_NEAR(g->distanzaTocchiWorld, 3.6f, 1e-3);
  EXPECT_EQ(pan, 0);
  h.FingerUp(2);
  h.Step();
  EXPECT_EQ(fine, 1);
  EXPECT_TRUE(t.listaGestures.empty());
  h.FingerUp(1);
  h.Step();
  // The gesture ended with the first lift; the second finger has none left to end.
  EXPECT_EQ(fine, 1);
}

TEST_F(ToccoTest, GestureRotationAcrossTheDownDirectionJumpsAndBegins) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0}, {11, 19});
  t.permettiSoloUnGestureAllaVolta = true;
  RegistroEventi& r = t.gameObject().AddComponent<RegistroEventi>();
  toccotest::Autora(t.eventiGestures.onRotateBegin, r, "OnGesture");
  toccotest::Autora(t.eventiGestures.onPinchBegin, r, "OnGesture");
  h.Step();
  // First finger straight below the second: the line points opposite to the camera's up.
  h.FingerDown(1, Px({-0.05f, -1, 0}));
  h.FingerDown(2, Px({0, 1, 0}));
  h.Step();
  Gesture* g = t.listaGestures.at(0);
  // The first finger moves to the mirrored place, so the distance stays the same and only the
  // angle changes. The line leans about 1.4 degrees to either side of straight down, which turns
  // about 178.6 into -178.6, a jump of some 357 degrees.
  h.FingerMove(1, Px({0.05f, -1, 0}));
  h.Step();
  EXPECT_GT(std::abs(g->deltaRotazione), 300.0f) << "the angle wraps from about 180 to about -180";
  EXPECT_TRUE(g->hasRotated);
  EXPECT_FALSE(g->hasPinched);
  // Both rotation and pinch are authored, so a single entry means that only the rotation began.
  EXPECT_EQ(r.eventiGestures.size(), 1u);
  h.FingerUp(1);
  h.FingerUp(2);
  h.Step();
}

TEST_F(ToccoTest, DisablingCancelsRecordsEndsTheGestureAndDropsPendingTaps) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0}, {11, 19});
  RegistroEventi& r = ConRegistro(t);
  int fine = 0;
  toccotest::Autora(t.eventiGestures.onGestureEnd, r, "OnGesture");
  t.eventiGestures.onGestureEnd.AddListener([&](Gesture*) { ++fine; });
  h.Step();
  // Leaves a pending tap behind, one of the three things the switch-off has to clear.
  h.Tap(0, Px({3, 3, 0}));
  ASSERT_EQ(t.listaIstanzeTap.size(), 1u);
  h.FingerDown(1, Px({-1, 0, 0}));
  h.FingerDown(2, Px({1, 0, 0}));
  h.Step();
  r.Svuota();
  t.SetEnabled(false);
  // One Cancel for each finger, raised inside SetEnabled before any frame is stepped, with no Exit
  // or Release.
  EXPECT_EQ(r.Sequenza(), (Sequenza{"Cancel", "Cancel"}));
  // The gesture ends once, although both of its fingers are cancelled.
  EXPECT_EQ(fine, 1);
  EXPECT_TRUE(t.listaIstanzeTap.empty());
  h.Step();
  t.SetEnabled(true);
  h.Step(2);
  EXPECT_TRUE(t.listaTocchi.empty()) << "fingers already down are not seen again";
  h.FingerUp(1);
  h.FingerUp(2);
  h.Step();
  EXPECT_EQ(r.Conta("Release"), 0);
}

TEST_F(ToccoTest, HandlerThatCancelsDuringReleaseLeavesNoStaleRecord) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  ConRegistro(t);
  int cancel = 0;
  // The handler empties the list while one of its records is being ended, so the touchable has to
  // cope with its list changing under it.
  t.eventiTocco.onRelease.AddListener([&](Tocco*) { t.CancellaTuttiTocchi(); });
  t.eventiTocco.onCancel.AddListener([&](Tocco*) { ++cancel; });
  h.Step();
  h.Tap(0, Px({0, 0, 0}));
  EXPECT_TRUE(t.listaTocchi.empty());
  EXPECT_EQ(cancel, 0) << "a record that is ending is not cancelled as well";
}

TEST_F(ToccoTest, ThreeDimensionalOwnerSeesFingersOverTheUIOnlyWhenAllowed) {
  GameObject* cubo = GameObject::Create("Cubo");
  cubo->AddComponent<BoxCollider>().size = {2, 2, 2};
  Touchable& t = cubo->AddComponent<Touchable>();
  t.layerMask = LayerMask(-1);
  RegistroEventi& r = ConRegistro(t);
  // A UI panel over the left half of the cube.
  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<GraphicRaycaster>();
  GameObject* es = GameObject::Create("EventSystem");
  es->AddComponent<EventSystem>();
  es->AddComponent<StandaloneInputModule>();
  GameObject* pannello = GameObject::CreateUI("Pannello", &canvas->transform());
  auto& rt = static_cast<RectTransform&>(pannello->transform());
  rt.SetSizeDelta({64, 64});
  // The panel spans x -64 to 0 pixels from the centre, or -1 to 0 in world units, so x = -0.5 is
  // under it and x = 0.5 is not.
  rt.SetAnchoredPosition({-32, 0});
  pannello->AddComponent<Image>();
  Canvas::ForceUpdateCanvases();
  h.Step();

  h.Tap(0, Px({-0.5f, 0, 0}));
  EXPECT_EQ(r.Conta("Press"), 0) << "under the panel";
  h.Tap(0, Px({0.5f, 0, 0}));
  EXPECT_EQ(r.Conta("Press"), 1) << "beside it";
  EXPECT_EQ(r.Ultima("Press").posizioneWorld, Vector3(0.5f, 0, -1)) << "the hit on the cube's front face";

  // The same point as the first tap now reaches the cube through the panel.
  t.canPassThroughUI = true;
  h.Tap(0, Px({-0.5f, 0, 0}));
  EXPECT_EQ(r.Conta("Press"), 2);

  // A 2D owner ignores the UI.
  Touchable& piatto = Pezzo("Piatto", {-0.5f, 4, 0}, {1, 1});
  RegistroEventi& rp = ConRegistro(piatto);
  // 256 pixels are 4 world units, which puts the panel right over the flat piece. That piece keeps
  // the default flag and is pressed all the same.
  rt.SetAnchoredPosition({-32, 256});
  h.Step();
  h.Tap(0, Px({-0.5f, 4, 0}));
  EXPECT_EQ(rp.Conta("Press"), 1);
}

TEST_F(ToccoTest, PerspectiveCameraTouchesAThreeDimensionalCollider) {
  camera->orthographic = false;
  camera->fieldOfView = 60;
  // Placed off the camera's axis, so that the rays reach it at a slant, unlike those of an
  // orthographic view.
  GameObject* cubo = GameObject::Create("Cubo");
  cubo->transform().SetPosition({1, 1, 0});
  cubo->AddComponent<BoxCollider>().size = {2, 2, 2};
  Touchable& t = cubo->AddComponent<Touchable>();
  t.layerMask = LayerMask(-1);
  RegistroEventi& r = ConRegistro(t);
  h.Step();
  // The finger over a point of the front face (z = -1): the ray through it meets the face there.
  h.Tap(0, Px({1.5f, 1.25f, -1}));
  ASSERT_EQ(r.Conta("Press"), 1);
  const Vector3 p = r.Ultima("Press").posizioneWorld;
  // (The 3D world rounds the box by a small margin.)
  EXPECT_NEAR(p.x, 1.5f, 0.01f);
  EXPECT_NEAR(p.y, 1.25f, 0.01f);
  EXPECT_NEAR(p.z, -1.0f, 0.01f);
  EXPECT_TRUE(r.Ultima("Press").isOnGameObject);
  // Beside the cube, seen in perspective: nothing.
  h.Tap(0, Px({3.5f, 1, -1}));
  // The cube spans x 0 to 2, so a ray through x = 3.5 passes it by and the count stays at one.
  EXPECT_EQ(r.Conta("Press"), 1);
}

TEST_F(ToccoTest, SwitchedOffInsideItsOwnPressItTakesTheNextPressOnceOnAgain) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  RegistroEventi& r = ConRegistro(t);
  // With room for a single record, one left behind by the switch-off would block the next press,
  // which makes a leftover visible.
  t.tocchiMassimiConsentitiSuQuestoTouchable = 1;
  // Lets the listener switch the piece off during the first press only; the later tap must run to
  // its end.
  bool spegni = true;
  t.eventiTocco.onPress.AddListener([&](Tocco*) {
    if (spegni) t.SetEnabled(false);
  });
  h.Step();
  h.FingerDown(0, Px({0, 0, 0}));
  h.Step();
  EXPECT_FALSE(t.enabled());
  EXPECT_TRUE(t.listaTocchi.empty()) << "the finger's record ends with the switch-off";
  // The switch-off happens inside the press, so Cancel follows Press directly, and the finger's
  // later lift adds nothing.
  EXPECT_EQ(r.Sequenza(), (Sequenza{"Enter", "Press", "Cancel"}));
  // The finger is lifted while the piece is off, so the tap after re-enabling is a new touch.
  h.FingerUp(0);
  h.Step();
  spegni = false;
  t.SetEnabled(true);
  h.Step();
  r.Svuota();
  h.Tap(0, Px({0, 0, 0}));
  EXPECT_EQ(r.Sequenza(), (Sequenza{"Enter", "Press", "Release", "Tap"}));
  EXPECT_TRUE(t.listaTocchi.empty());
}
