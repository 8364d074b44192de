// Appear and disappear transitions: the state table with its dropped callbacks, timing, what is
// restored, and the extension operations on objects with and without a transition.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestHarness.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "toolkit/Interfaccia/Transizione.h"

using namespace engine;

namespace {

// Fixture for the transition tests. go stays null until Crea or the test itself sets it, and both
// Scala and Alfa read through it, so they must not be called earlier.
class TransizioneTest : public ::testing::Test {
 protected:
  // A sprite that pops in from scale 0 and fades in over 0.3 s, and shrinks away over 0.3 s.
  Transizione& Crea(bool attivo = true) {
    go = GameObject::Create("Pezzo");
    go->AddComponent<SpriteRenderer>();
    // The object is switched off before the transition is added, so an inactive start means that
    // the component has not been enabled before the first call.
    if (!attivo) go->SetActive(false);
    Transizione& t = go->AddComponent<Transizione>();
    t.animazioneEntrata.SCALA = true;
    t.animazioneEntrata.scala.scala = Vector3(0, 0, 0);
    t.animazioneEntrata.scala.parametri.durata = 0.3f;
    t.animazioneEntrata.OPACITA = true;
    t.animazioneEntrata.opacita.opacita = 0;
    t.animazioneEntrata.opacita.parametri.durata = 0.3f;
    // The exit has a scale part and no opacity part, so its progress is read from the scale.
    t.animazioneUscita.SCALA = true;
    t.animazioneUscita.scala.scala = Vector3(0, 0, 0);
    t.animazioneUscita.scala.parametri.durata = 0.3f;
    return t;
  }
  // The name is captured by value, because the callback runs long after the call that made it.
  // Each run appends to chiamate, so a dropped callback shows as a missing entry and a repeated
  // one as a duplicate.
  std::function<void()> Segna(const std::string& voce) {
    return [this, voce] { chiamate.push_back(voce); };
  }
  // One axis is enough, since the animations set up by Crea scale all three axes alike.
  float Scala() const { return go->transform().localScale().x; }
  float Alfa() const { return go->GetComponent<SpriteRenderer>()->color.a; }

  TestHarness h;
  GameObject* go = nullptr;
  std::vector<std::string> chiamate;
};

// ---- the state table ----

struct Passo {
  // The step is chosen by comparing this text, and a name that matches no branch is skipped
  // silently. A misspelt action would therefore weaken a row without an error.
  const char* azione;  // "appari", "scompari", "scompariResta", "attendi", "cancellaTutti", "spegniPadre"
  const char* voce;    // the callback's name
  // The other actions ignore this value and take effect at once, so time passes in a row only
  // through "attendi".
  double secondi;      // for "attendi"
};
// One row of the table: a starting state, the steps to play and what must hold after the last one.
// Nothing is checked between steps, so a row has to wait long enough for its animations to end.
struct CasoStato {
  const char* nome;
  bool inizioAttivo;
  std::vector<Passo> passi;
  std::vector<std::string> callback;  // callbacks called, in order
  // attivo is the object's own flag, not its state in the hierarchy. That is why the row that
  // disables the parent still expects true.
  bool appearing, disappearing, attivo;
};

class TransizioneStati : public TransizioneTest, public ::testing::WithParamInterface<CasoStato> {};

TEST_P(TransizioneStati, FollowTheTable) {
  const CasoStato& c = GetParam();
  GameObject* padre = GameObject::Create("Padre");
  Transizione& t = Crea(c.inizioAttivo);
  // The parent lets "spegniPadre" disable the object from above while its own active flag stays
  // set.
  go->transform().SetParent(&padre->transform(), false);
  for (const Passo& p : c.passi) {
    // The conversion to a string makes the comparisons below look at the text and not at pointers.
    const std::string a = p.azione;
    if (a == "appari") t.Appari(Segna(p.voce));
    else if (a == "scompari") t.Scompari(true, Segna(p.voce));
    else if (a == "scompariResta") t.Scompari(false, Segna(p.voce));
    else if (a == "attendi") h.RunFor(p.secondi);
    else if (a == "cancellaTutti") PeltoTween::CancellaTutti();
    else if (a == "spegniPadre") padre->SetActive(false);
  }
  // The list is compared whole, so it checks the order and also that no dropped callback arrives
  // late.
  EXPECT_EQ(chiamate, c.callback);
  EXPECT_EQ(t.isAppearing, c.appearing);
  EXPECT_EQ(t.isDisappearing, c.disappearing);
  EXPECT_EQ(go->activeSelf(), c.attivo);
}

// Enter and exit both last 0.3 s, so a wait of 0.1 s lands inside them and one of 0.5 s goes past
// their end. In the second row a1 starts, a2 comes at 0.1 s and is ignored, and a1 is called at
// about 0.3 s. In the last row the cancellation clears the appearing state; without that, a2 would
// be ignored like a second appear.
INSTANTIATE_TEST_SUITE_P(
    Tabella, TransizioneStati,
    ::testing::Values(
        CasoStato{"AppearFinishesWithItsCallback", false, {{"appari", "a1", 0}, {"attendi", "", 0.5}}, {"a1"}, false, false, true},
        CasoStato{"SecondAppearWhileAppearingIsIgnoredAndItsCallbackDropped", false,
                  {{"appari", "a1", 0}, {"attendi", "", 0.1}, {"appari", "a2", 0}, {"attendi", "", 0.5}},
                  {"a1"}, false, false, true},
        CasoStato{"DisappearDuringAnEnterDropsTheEntersCallback", false,
                  {{"appari", "a1", 0}, {"attendi", "", 0.1}, {"scompari", "s1", 0}, {"attendi", "", 0.5}},
                  {"s1"}, false, false, false},
        CasoStato{"AppearDuringAnExitKeepsTheObjectAndDropsTheExitsCallback", true,
                  {{"scompari", "s1", 0}, {"attendi", "", 0.1}, {"appari", "a1", 0}, {"attendi", "", 0.5}},
                  {"a1"}, false, false, true},
        CasoStato{"SecondDisappearWhileDisappearingIsIgnored", true,
                  {{"scompari", "s1", 0}, {"attendi", "", 0.1}, {"scompari", "s2", 0}, {"attendi", "", 0.5}},
                  {"s1"}, false, false, false},
        CasoStato{"DisappearOfAnInactiveObjectNeverCallsBack", false,
                  {{"scompari", "s1", 0}, {"attendi", "", 0.5}}, {}, false, false, false},
        CasoStato{"DisappearWithoutDeactivationKeepsTheObject", true,
                  {{"scompariResta", "s1", 0}, {"attendi", "", 0.5}}, {"s1"}, false, false, true},
        CasoStato{"DisablingTheParentDuringAnExitClearsTheStateWithoutCallback", true,
                  {{"scompari", "s1", 0}, {"attendi", "", 0.1}, {"spegniPadre", "", 0}, {"attendi", "", 0.5}},
                  {}, false, false, true},
        CasoStato{"CancelAllDuringAnEnterReturnsToIdle", false,
                  {{"appari", "a1", 0}, {"attendi", "", 0.1}, {"cancellaTutti", "", 0}, {"attendi", "", 0.5}},
                  {}, false, false, true},
        CasoStato{"AfterCancelAllTheNextAppearPlaysAndCallsBack", false,
                  {{"appari", "a1", 0}, {"attendi", "", 0.1}, {"cancellaTutti", "", 0}, {"appari", "a2", 0},
                   {"attendi", "", 0.5}},
                  {"a2"}, false, false, true}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- values and timing ----

TEST_F(TransizioneTest, EnterStartsFromItsFromValuesAndLandsOnTheRestValues) {
  Transizione& t = Crea(false);
  t.Appari();
  EXPECT_TRUE(go->activeSelf());
  // The start values are written inside Appari, before any step. Otherwise the newly activated
  // object could be drawn at full size for a frame.
  EXPECT_FLOAT_EQ(Scala(), 0);
  EXPECT_FLOAT_EQ(Alfa(), 0);
  h.RunFor(0.15);
  // Half of the 0.3 s has passed. The wide bounds show that the scale is on its way without tying
  // the test to an easing curve.
  EXPECT_GT(Scala(), 0.05f);
  EXPECT_LT(Scala(), 0.95f);
  h.RunFor(0.3);
  EXPECT_NEAR(Scala(), 1, 1e-4);
  EXPECT_NEAR(Alfa(), 1, 1e-4);
}

TEST_F(TransizioneTest, ExitDuringAnEnterStartsFromTheCurrentValues) {
  Transizione& t = Crea(false);
  t.Appari();
  h.RunFor(0.15);
  // The scale reached so far is kept, because the exit has to continue from it.
  const float raggiunta = Scala();
  t.Scompari();
  h.Step();
  EXPECT_LE(Scala(), raggiunta) << "the exit shrinks from where the enter left the object";
  // After one step the scale has neither jumped up to the rest value nor dropped straight to zero.
  EXPECT_GT(Scala(), 0.05f);
  h.RunFor(0.4);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(TransizioneTest, AppearDuringAnExitRestartsFromTheEntersFromValues) {
  Transizione& t = Crea();
  t.Scompari();
  h.RunFor(0.15);
  t.Appari();
  // An enter that interrupts an exit does not continue from the current scale, unlike an exit that
  // interrupts an enter. It goes back to its own start values at once.
  EXPECT_FLOAT_EQ(Scala(), 0);
  EXPECT_FLOAT_EQ(Alfa(), 0);
  h.RunFor(0.5);
  // The exit would have ended and deactivated the object during this wait. It is still active
  // because the appear also cancelled the pending deactivation.
  EXPECT_TRUE(go->activeSelf());
  EXPECT_NEAR(Scala(), 1, 1e-4);
}

TEST_F(TransizioneTest, FinishComesAfterTheLongestPartOnGameTime) {
  Transizione& t = Crea(false);
  // The two numbers of each part add up to its length: 0.1 + 0.3 = 0.4 s for the opacity and 0 +
  // 0.2 = 0.2 s for the scale. The total is the longer of the two, 0.4 s, not their sum.
  t.animazioneEntrata.opacita.parametri = ParametriAnimazione(0.1f, 0.3f);
  t.animazioneEntrata.scala.parametri = ParametriAnimazione(0, 0.2f);
  EXPECT_FLOAT_EQ(t.animazioneEntrata.TempoAnimazioneTotale(), 0.4f);
  bool finito = false;
  t.Appari([&] { finito = true; });
  // 0.35 s is past the end of the scale part but before the total of 0.4 s; the next wait brings
  // it to 0.45 s.
  h.RunFor(0.35);
  EXPECT_FALSE(finito);
  h.RunFor(0.1);
  EXPECT_TRUE(finito);

  // The finish keeps game time: a slowed clock delays it although the parts run on real time.
  finito = false;
  t.Scompari(false, [&] { finito = true; });
  Time::SetTimeScale(0.5f);
  // At half speed, 0.45 s of real time is 0.225 s of game time, short of the exit's 0.3 s. After
  // another 0.25 s the game clock has moved 0.35 s and the finish has come.
  h.RunFor(0.45);
  EXPECT_FALSE(finito);
  EXPECT_NEAR(Scala(), 0, 1e-4) << "the parts ran on real time";
  h.RunFor(0.25);
  EXPECT_TRUE(finito);
}

// No part is switched on, so there is nothing to wait for. The callback is still put off to the
// next step, so a caller can complete its own work after Appari returns before the callback runs.
TEST_F(TransizioneTest, WithNoPartTheCallbackComesAtTheNextStepNotInsideTheCall) {
  go = GameObject::Create("Vuoto");
  go->SetActive(false);
  Transizione& t = go->AddComponent<Transizione>();
  bool finito = false;
  t.Appari([&] { finito = true; });
  EXPECT_FALSE(finito);
  h.Step();
  EXPECT_TRUE(finito);
}

TEST_F(TransizioneTest, StartedAndFinishedEventsFramePlayback) {
  Transizione& t = Crea(false);
  std::vector<std::string> eventi;
  t.animazioneEntrata.eventoAnimazioneIniziata.AddRuntimeListener([&] { eventi.push_back("iniziata"); });
  t.animazioneEntrata.eventoAnimazioneFinita.AddRuntimeListener([&] { eventi.push_back("finita"); });
  t.Appari([&] { eventi.push_back("callback"); });
  // The started event is raised inside Appari itself, before any step.
  EXPECT_EQ(eventi, (std::vector<std::string>{"iniziata"}));
  h.RunFor(0.5);
  // The finished event comes before the callback, so its listeners have already run when the
  // caller's code is told.
  EXPECT_EQ(eventi, (std::vector<std::string>{"iniziata", "finita", "callback"}));
}

TEST_F(TransizioneTest, MovingEnterComesFromTheFarPoint) {
  Transizione& t = Crea();
  // The other parts are switched off so that movement alone sets the length. The test gives it no
  // duration, so the wait of 0.3 s relies on the default of the movement part.
  t.animazioneEntrata.SCALA = false;
  t.animazioneEntrata.OPACITA = false;
  t.animazioneEntrata.MOVIMENTO = true;
  t.animazioneEntrata.movimento.vettoreMovimento = Vector3(0, -5, 0);
  go->transform().SetPosition(Vector3(1, 2, 0));
  go->SetActive(false);
  go->SetActive(true);  // rest values are those captured at creation: (0, 0, 0)
  t.Appari();
  // The enter starts at the rest position plus the movement vector: 0 + (-5) = -5. The position
  // (1, 2, 0) set above plays no part, and the object lands back on (0, 0, 0).
  EXPECT_NEAR(go->transform().position().y, -5, 1e-4);
  h.RunFor(0.3);
  EXPECT_NEAR(go->transform().position().x, 0, 1e-4);
  EXPECT_NEAR(go->transform().position().y, 0, 1e-4);
}

TEST_F(TransizioneTest, NotStaticEnterLandsWhereGameCodeMovedTheObject) {
  Transizione& t = Crea();
  // With statico off, the landing place is the object's position when the enter begins, not the
  // one captured at creation. The object moved to x = 3 therefore ends at x = 3.
  t.statico = false;
  t.animazioneEntrata.SCALA = false;
  t.animazioneEntrata.OPACITA = false;
  t.animazioneEntrata.MOVIMENTO = true;
  t.animazioneEntrata.movimento.vettoreMovimento = Vector3(0, -5, 0);
  go->transform().SetPosition(Vector3(3, 0, 0));
  t.Appari();
  h.RunFor(0.3);
  EXPECT_NEAR(go->transform().position().x, 3, 1e-4);
  EXPECT_NEAR(go->transform().position().y, 0, 1e-4);
}

TEST_F(TransizioneTest, AppearOnEnableEveryTimeTheObjectIsEnabled) {
  Transizione& t = Crea(false);
  // The flag is set while the object is inactive, so the first activation already finds it.
  t.onEnable = true;
  go->SetActive(true);
  EXPECT_TRUE(t.isAppearing);
  EXPECT_FLOAT_EQ(Scala(), 0);
  h.RunFor(0.5);
  EXPECT_FALSE(t.isAppearing);
  go->SetActive(false);
  go->SetActive(true);
  // The second activation starts a new enter, so the effect is not limited to the first time. This
  // needs the earlier enter to have finished and cleared its state.
  EXPECT_TRUE(t.isAppearing);
}

// ---- extension operations ----

TEST_F(TransizioneTest, ExtensionsWithoutTransitionToggleTheObjectAndCallBackAtOnce) {
  go = GameObject::Create("Semplice");
  go->SetActive(false);
  // Without a transition there is nothing to play, so the extension sets the active state and
  // calls back before it returns. No step is taken in this whole test.
  TransizioneExtensionMethod::Appari(go, Segna("appari"));
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(chiamate, (std::vector<std::string>{"appari"}));
  // Deactivated whatever the flag says.
  TransizioneExtensionMethod::Scompari(go, false, Segna("scompari"));
  EXPECT_FALSE(go->activeSelf());
  TransizioneExtensionMethod::Appari(&go->transform());
  EXPECT_TRUE(go->activeSelf());
  TransizioneExtensionMethod::Scompari(&go->transform(), [this] { chiamate.push_back("nodo"); });
  EXPECT_FALSE(go->activeSelf());
  // An inactive object without a transition still calls back.
  TransizioneExtensionMethod::Scompari(go, Segna("ancora"));
  EXPECT_EQ(chiamate, (std::vector<std::string>{"appari", "scompari", "nodo", "ancora"}));
}

TEST_F(TransizioneTest, ExtensionsUseTheObjectsOwnTransitionOnly) {
  Crea(false);
  GameObject* figlio = GameObject::Create("Figlio", &go->transform());
  figlio->AddComponent<Transizione>();  // a child's transition plays no part
  // With a transition, a disappear on an inactive object drops its callback. Callers must not wait
  // for it, although the same call on a plain object does call back.
  TransizioneExtensionMethod::Scompari(go, Segna("inattivo"));
  EXPECT_TRUE(chiamate.empty()) << "an inactive object with a transition never calls back";
  TransizioneExtensionMethod::Appari(go, Segna("appari"));
  EXPECT_TRUE(chiamate.empty()) << "the transition calls back at the end of its enter";
  // The scale of 0 shows that the call went through the object's transition and did not just
  // activate it.
  EXPECT_FLOAT_EQ(Scala(), 0);
  h.RunFor(0.5);
  // "inattivo" is still missing after the wait, so that callback was dropped and not merely
  // delayed.
  EXPECT_EQ(chiamate, (std::vector<std::string>{"appari"}));
}

}  // namespace
