// Virtual fingers: a computer player's finger raises exactly what a human finger raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "ToccoTestUtil.h"
#include "toolkit/Tocco/ToccoVirtuale.h"

using namespace engine;
using toccotest::RegistroEventi;
using toccotest::ToccoTest;

namespace {
using Sequenza = std::vector<std::string>;

// Compares the events raised by a ToccoVirtuale with those of a scripted real finger on the same
// Touchable, and checks its routines, target list and limits. The virtual finger is placed in
// world units, while the harness takes pixels, so real fingers go through Px. Press makes a record
// on the targets at once; moves are picked up by the following frames, until Release or Cancel
// ends the records. The recorder is emptied between two runs so that each sequence stands alone.
class ToccoVirtualeTest : public ToccoTest {
 protected:
  ToccoVirtuale& Dito(Vector3 dove) {
    GameObject* g = GameObject::Create("DitoCPU");
    g->transform().SetPosition(dove);
    return g->AddComponent<ToccoVirtuale>();
  }
};
}  // namespace

TEST_F(ToccoVirtualeTest, AVirtualDragRaisesTheSameSequenceAsARealOne) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0}, {6, 6});
  RegistroEventi& r = ConRegistro(t);
  ToccoVirtuale& dito = Dito({-2, 0, 0});
  h.Step();

  // The path: press at (-2, 0), then 24 frames to (4, 1) - off the piece at the end - and lift.
  auto punto = [](int i) { return Vector3(-2.0f + 0.25f * i, i / 24.0f, 0); };

  h.FingerDown(0, Px(punto(0)));
  h.Step();
  // The piece reaches x = 3, which the path meets at i = 20 (-2 + 0.25 * 20); from i = 21 on the
  // finger is off it but still dragging.
  for (int i = 1; i <= 24; ++i) {
    h.FingerMove(0, Px(punto(i)));
    h.Step();
  }
  h.FingerUp(0);
  h.Step();
  const std::vector<std::string> reale = r.eventi;
  // Ultima returns a reference into foto, which Svuota empties, so both snapshots are copied by
  // value first.
  const toccotest::Istantanea rilascioReale = r.Ultima("Release");
  const toccotest::Istantanea uscitaReale = r.Ultima("Exit");
  r.Svuota();

  // The position comes before the press, since the press is raised at once and at the place where
  // the finger is.
  dito.SetPosizione(punto(0));
  dito.Press();
  h.Step();
  for (int i = 1; i <= 24; ++i) {
    dito.SetPosizione(punto(i));
    h.Step();
  }
  dito.Release();
  h.Step();

  EXPECT_EQ(r.eventi, reale) << "every event, onKeep of every loop included, in the same order";
  // The Drag after Exit shows that a pressed piece goes on receiving the drag when the finger has
  // left it.
  ASSERT_EQ(r.Sequenza(), (Sequenza{"Enter", "Press", "BeginDrag", "Drag", "Exit", "Drag", "Release"}));
  const toccotest::Istantanea& rilascio = r.Ultima("Release");
  EXPECT_EQ(rilascio.posizioneWorld, rilascioReale.posizioneWorld);
  // Screen x and y alike; z is the virtual finger's depth from the camera, 0 for a real finger.
  EXPECT_EQ(Vector2(r.Ultima("Exit").posizioneScreen), Vector2(uscitaReale.posizioneScreen));
  EXPECT_NEAR(rilascio.tempoTocco, rilascioReale.tempoTocco, 1e-5);
  EXPECT_TRUE(rilascio.hasDragged);
  for (int id : r.dita) EXPECT_EQ(id, -11);
}

TEST_F(ToccoVirtualeTest, TapAndDoubleTapRoutinesMatchRealFingers) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  RegistroEventi& r = ConRegistro(t);
  ToccoVirtuale& dito = Dito({0.5f, 0.5f, 0});
  h.Step();

  h.FingerDown(0, Px({0.5f, 0.5f, 0}));
  h.RunFor(0.1);
  h.FingerUp(0);
  h.Step();
  const Sequenza reale = r.Sequenza();
  r.Svuota();
  h.RunFor(0.6);  // the pending tap expires

  dito.Tap();
  EXPECT_TRUE(dito.isTapping);
  EXPECT_EQ(r.Sequenza(), (Sequenza{"Enter", "Press"})) << "the press is synchronous";
  h.RunFor(0.2);
  EXPECT_FALSE(dito.isTapping);
  EXPECT_FALSE(dito.haPremuto);
  EXPECT_EQ(r.Sequenza(), reale);
  EXPECT_EQ(reale, (Sequenza{"Enter", "Press", "Release", "Tap"}));

  r.Svuota();
  // Lets the tap of the previous routine expire; otherwise the first tap below could pair with it
  // and become a double tap.
  h.RunFor(0.6);
  dito.DoubleTap();
  h.RunFor(0.5);
  EXPECT_EQ(r.Sequenza(), (Sequenza{"Enter", "Press", "Release", "Tap", "Enter", "Press", "Release", "DoubleTap"}));
  EXPECT_FALSE(dito.isTapping);
}

TEST_F(ToccoVirtualeTest, PressesEveryTargetAndOnlyThoseUnderTheFingerArePressed) {
  Touchable& a = Pezzo("A", {0, -5, 0});
  Touchable& b = Pezzo("B", {0, 5, 0});
  RegistroEventi& ra = ConRegistro(a);
  RegistroEventi& rb = ConRegistro(b);
  ToccoVirtuale& dito = Dito({0, -5, 0});
  h.Step();

  dito.Press();
  dito.Press();  // a second press changes nothing
  // One record for each touchable, B included although the finger is not over it. A second set
  // from the repeated press would make four.
  EXPECT_EQ(dito.listaTocchiCreati.size(), 2u);
  EXPECT_EQ(ra.Sequenza(), (Sequenza{"Enter", "Press"}));
  EXPECT_EQ(rb.Sequenza(), Sequenza{});
  h.Step();
  EXPECT_EQ(rb.Conta("Keep"), 1) << "the record off the object only keeps";
  // The finger moves onto B while pressed: B sees it enter, A sees it leave.
  dito.SetPosizione({0, 5, 0});
  h.Step();
  EXPECT_EQ(ra.Conta("Exit"), 1);
  EXPECT_EQ(rb.Conta("Enter"), 1);
  dito.Release();
  dito.Release();  // idle: nothing
  // A gets the release even though the finger now lies over B, because A is the one that was
  // pressed.
  EXPECT_EQ(ra.Conta("Release"), 1);
  EXPECT_EQ(rb.Conta("Release"), 0) << "entering without onEnterContaComePremuto does not press";
  EXPECT_TRUE(dito.listaTocchiCreati.empty());
}

TEST_F(ToccoVirtualeTest, AnExplicitTargetListAndCancel) {
  Touchable& a = Pezzo("A", {0, 0, 0});
  Touchable& b = Pezzo("B", {0, 5, 0});
  RegistroEventi& ra = ConRegistro(a);
  RegistroEventi& rb = ConRegistro(b);
  ToccoVirtuale& dito = Dito({0, 0, 0});
  // Limits the press to the listed touchables; without it the press makes a record on every
  // target.
  dito.specificaTouchable = true;
  dito.listaTouchable.lista = {Ref<Touchable>(&a)};
  h.Step();
  dito.Press();
  h.Step();
  dito.Cancel();
  EXPECT_EQ(ra.Sequenza(), (Sequenza{"Enter", "Press", "Cancel"}));
  // A record off its object still raises Keep, so an empty list shows that B got no record at all.
  EXPECT_TRUE(rb.eventi.empty());
  EXPECT_FALSE(dito.haPremuto);
  (void)b;
}

TEST_F(ToccoVirtualeTest, AVirtualRecordCountsTowardTheLimits) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  ToccoVirtuale& dito = Dito({0, 0, 0});
  h.Step();
  // Pressed before the real fingers arrive, so the virtual record already holds one of the two
  // places.
  dito.Press();
  h.FingerDown(1, Px({0.5f, 0, 0}));
  h.FingerDown(2, Px({-0.5f, 0, 0}));
  h.Step();
  EXPECT_EQ(t.listaTocchi.size(), 2u) << "one further finger only";
  dito.Release();
  h.FingerUp(1);
  h.FingerUp(2);
  h.Step();
  EXPECT_TRUE(t.listaTocchi.empty());
}

TEST_F(ToccoVirtualeTest, RoutinesWaitInGameTime) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  RegistroEventi& r = ConRegistro(t);
  ToccoVirtuale& dito = Dito({0, 0, 0});
  h.Step();
  Time::SetTimeScale(0);
  dito.Tap();
  h.RunFor(1.0);
  EXPECT_TRUE(dito.haPremuto) << "a time scale of 0 never releases";
  EXPECT_EQ(r.Conta("Release"), 0);
  EXPECT_EQ(r.Conta("LongPress"), 1) << "the target measures the held time unscaled";
  // With game time running again the waiting routine finishes and lifts the finger.
  Time::SetTimeScale(1);
  h.RunFor(0.2);
  EXPECT_FALSE(dito.haPremuto);
  EXPECT_EQ(r.Conta("Tap"), 0) << "held too long for a tap";

  // Slowed time: 0.1 s of game time last 0.4 s of real time, past the tap threshold.
  r.Svuota();
  Time::SetTimeScale(0.25f);
  dito.Tap();
  // 0.6 s of real time are 0.15 s of game time at this scale, enough for the routine to reach its
  // release.
  h.RunFor(0.6);
  EXPECT_EQ(r.Conta("Release"), 1);
  EXPECT_EQ(r.Conta("Tap"), 0);
}

TEST_F(ToccoVirtualeTest, MovingDuringATapTurnsItIntoADrag) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  RegistroEventi& r = ConRegistro(t);
  ToccoVirtuale& dito = Dito({0, 0, 0});
  h.Step();
  dito.Tap();
  h.Step();
  dito.SetPosizione({0.5f, 0, 0});  // 32 pixels: more than 0.01 of the screen
  h.RunFor(0.2);
  EXPECT_EQ(r.Conta("BeginDrag"), 1);
  EXPECT_EQ(r.Conta("Tap"), 0);
}

TEST_F(ToccoVirtualeTest, CodeDrivenRecordCarriedByHand) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  RegistroEventi& r = ConRegistro(t);
  h.Step();
  // A Ref instead of a plain pointer, because the record is freed while the test still holds it,
  // and only a Ref can be asked afterwards.
  Ref<Tocco> mano = t.CreaToccoVirtuale(Vector3(0, 0, 0), true);
  ASSERT_TRUE(mano);
  for (int i = 1; i <= 10; ++i) {
    // Ten steps of 0.1 end at x = 1, inside the piece's half width of 2, so the world point
    // follows all the way.
    mano->SetPosizioneVirtuale(Vector3(0.1f * i, 0, 0), true);
    h.Step();
  }
  EXPECT_NEAR(mano->posizioneWorld.x, 1.0f, 1e-3);
  t.CancellaTuttiTocchi();  // the round ends
  // The cancelled record lives until the end of the frame, so the handle is tested after a step.
  h.Step();
  EXPECT_FALSE(mano) << "the cancelled record is gone; the handle says so";
  EXPECT_EQ(r.Conta("Cancel"), 1);
}
