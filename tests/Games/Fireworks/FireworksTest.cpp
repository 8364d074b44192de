// The rocket wheels duel played through its real template by scripted fingers on the 720 x 1280
// screen (64 pixels a world unit, the origin at the centre): red's finger (id 0) taps red's side,
// blue's (id 1) blue's side. Red's wheel stands at (0, -6), blue's at (0, 6), the power-up at the
// origin; red's dragon crosses at y -3.2, blue's at 3.2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/Fireworks/ControllerFireworks.h"
#include "Games/Fireworks/DragoCinese.h"
#include "Games/Fireworks/FireworkPowerUp.h"
#include "Games/Fireworks/GirandolaRazzi.h"
#include "Games/Fireworks/Razzo.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Interfaccia/Transizione.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Fireworks;

namespace {

// Maps world units to screen pixels for both the scripted fingers and the picture test. World y -3
// gives 640 - 192 = 448, in red's lower half, so y grows upwards on both sides; z is dropped.
engine::Vector2 Pixel(engine::Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }
const engine::Vector2 kLatoRosso = Pixel({2.5f, -3.0f}), kLatoBlu = Pixel({-2.5f, 3.0f});

// Each test starts a game with Avvia, waits in Pronti until both rockets are loaded, then usually
// freezes play with Ferma and aims by hand with Punta, so that a tap has one predictable outcome.
class FireworksTest : public ShellTest {
 protected:
  // Hides the base class's Avvia and calls it by its qualified name. The result is null when play
  // never begins or the scene or its controller is absent, so callers assert on it before using
  // it. The controller sits in the active scene, so the pointer must not be used once that scene
  // has closed; tests with several rounds fetch a new one each time.
  ControllerFireworks* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("39_FIREWORKS", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerFireworks>() : nullptr;
  }
  bool Pronti(ControllerFireworks& k) {
    // Both rockets must be loaded, even when a test fires only one, so this also waits out the
    // other wheel's reload. It gives up after 6 seconds and returns false.
    return h.RunUntil([&] { return k.canTap && k.girandolaRossa->isRazzoDisponibile && k.girandolaBlu->isRazzoDisponibile; }, 6);
  }
  // Stops the wheels, the speed changes and the power-up, so that a test turns the wheels itself.
  static void Ferma(ControllerFireworks& k) {
    // The tweens on the controller go first, because one still driving the wheel speed would write
    // over the zero set below. The two thresholds are then put far beyond the length of a test, so
    // that neither timer reaches them.
    PeltoTween::Cancella(&k.gameObject());
    k.velocitaGirandole = 0;
    k.sogliaCambioVelocita = 1e9f;
    k.sogliaPowerUp = 1e9f;
  }
  // Turns a stopped wheel so that its rocket points `gradi` away from straight ahead.
  static void Punta(GirandolaRazzi& w, float gradi) { w.girandola->transform().SetLocalEulerAngles({0, 0, gradi}); }
  // Finger id and touch point are both chosen by the player, so the two players' taps never share
  // an id.
  void Tocca(Giocatore g) { h.Tap(g == Giocatore::ROSSO ? 0 : 1, g == Giocatore::ROSSO ? kLatoRosso : kLatoBlu); }
  // Plays until the game is won: a careful player fires when its rocket points straight ahead.
  bool Gioca(ControllerFireworks& k, bool rossoSpara, bool bluSpara, double secondi = 150) {
    // Polled while the game runs. The win is tested before anything else, so no tap is sent once
    // the game is decided, and the result is false if nobody has won when `secondi` run out.
    return h.RunUntil([&] {
      if (k.vinto) return true;
      for (auto [w, spara] : {std::pair{k.girandolaRossa.get(), rossoSpara}, std::pair{k.girandolaBlu.get(), bluSpara}})
        if (spara && k.canTap && w->isRazzoDisponibile && w->Allineamento() > 0.97f) Tocca(w->giocatore);
      // A lambda without a declared return type needs the same type from each return; the cast
      // makes this one bool like the `return true` above.
      return static_cast<bool>(k.vinto);
    }, secondi);
  }
};

// The losing side never taps, so the winner must end with its lives untouched and the loser with
// exactly 0. Both rounds run in the same shell, which lets the win counters be checked across
// them.
TEST_F(FireworksTest, BetweenTwoPeopleTheOneWhoFiresTakesTheOthersLives) {
  struct Caso {
    bool rosso;
    Models::GameFinishedState fine;
  };
  for (const Caso& caso : {Caso{true, Models::GameFinishedState::RED_WIN}, Caso{false, Models::GameFinishedState::BLUE_WIN}}) {
    SCOPED_TRACE(caso.rosso ? "red fires" : "blue fires");
    ControllerFireworks* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    EXPECT_EQ(k->punteggioRosso, k->viteIniziali) << "the scores hold the lives";
    EXPECT_EQ(k->punteggioBlu, k->viteIniziali);
    ASSERT_TRUE(Gioca(*k, caso.rosso, !caso.rosso)) << Registro();
    EXPECT_EQ(caso.rosso ? k->punteggioBlu : k->punteggioRosso, 0);
    EXPECT_EQ(caso.rosso ? k->punteggioRosso : k->punteggioBlu, k->viteIniziali);
    // The scores are read before this wait, since `k` belongs to a scene that is gone once the
    // menu is back.
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<Razzo>(true).empty()) << "nothing outlives the game";
    EXPECT_TRUE(engine::FindObjectsOfType<DragoCinese>(true).empty());
  }
  // The counters add up over both rounds: one red win and one blue win, not two for whoever fired
  // last.
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

// The wheels are turned 60 degrees aside because two rockets fired straight ahead would meet in
// the middle and explode.
TEST_F(FireworksTest, RedAndBlueTouchesInOneFrameEachFireTheirOwnRocket) {
  ControllerFireworks* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronti(*k));
  Ferma(*k);
  Punta(*k->girandolaRossa, 60);
  Punta(*k->girandolaBlu, -60);
  // One finger on each side in the same frame: each fires its own rocket only.
  h.FingerDown(0, kLatoRosso);
  h.FingerDown(1, kLatoBlu);
  // Both presses are queued before this single step, so the game meets them in the same frame.
  h.Step();
  EXPECT_TRUE(k->girandolaRossa->razzo->isPartito);
  EXPECT_TRUE(k->girandolaBlu->razzo->isPartito);
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  // Another tap before the reload does nothing.
  Tocca(Giocatore::ROSSO);
  EXPECT_FALSE(k->girandolaRossa->isRazzoDisponibile);
  // Two fingers on red's side fire red's rocket only, once.
  ASSERT_TRUE(Pronti(*k));
  h.FingerDown(0, kLatoRosso);
  // Finger 1 is the one used for blue elsewhere, but here it lands at pixel (232, 256), on red's
  // side. It must be the place of the touch that picks the wheel, not the finger's id.
  h.FingerDown(1, Pixel({-2, -6, 0}));
  h.Step();
  EXPECT_TRUE(k->girandolaRossa->razzo->isPartito);
  EXPECT_TRUE(k->girandolaBlu->isRazzoDisponibile);
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
}

// With both wheels at 0 degrees the rockets fly along x 0 towards each other, from y -6 and y 6.
TEST_F(FireworksTest, TwoRocketsThatMeetBothExplodeAndBothWheelsReload) {
  ControllerFireworks* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronti(*k));
  Ferma(*k);
  Punta(*k->girandolaRossa, 0);
  Punta(*k->girandolaBlu, 0);
  Razzo& rosso = *k->girandolaRossa->razzo;
  Razzo& blu = *k->girandolaBlu->razzo;
  h.FingerDown(0, kLatoRosso);
  h.FingerDown(1, kLatoBlu);
  h.Step();
  h.FingerUp(0);
  h.FingerUp(1);
  // Both flags have to be up in the same frame; one rocket bursting while the other flies on would
  // run into the 2 second limit.
  ASSERT_TRUE(h.RunUntil([&] { return rosso.isEsplodendo && blu.isEsplodendo; }, 2));
  EXPECT_LT(std::fabs(rosso.transform().position().y), 1.5f) << "they meet in the middle";
  ASSERT_TRUE(Pronti(*k)) << "both wheels reload";
  EXPECT_EQ(k->punteggioRosso, k->viteIniziali) << "nobody loses a life";
  EXPECT_EQ(k->punteggioBlu, k->viteIniziali);
}

TEST_F(FireworksTest, ARocketFiredBackwardSwingsRoundAndAWallHitCostsItsOwnerALife) {
  ControllerFireworks* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronti(*k));
  Ferma(*k);
  Punta(*k->girandolaRossa, 180);
  Razzo& r = *k->girandolaRossa->razzo;
  Tocca(Giocatore::ROSSO);
  // Seeded with the height just after the tap, then lowered frame by frame in the loop below, so
  // it ends as the lowest point of the turn.
  float piuBasso = r.transform().position().y;
  h.RunUntil([&] {
    piuBasso = std::min(piuBasso, r.transform().position().y);
    // An up vector with y above 0.99 is within about 8 degrees of straight ahead for red. The
    // loop's own result is not used; the expectation after it reports a turn that took too long.
    return r.transform().up().y > 0.99f;
  }, 1);
  EXPECT_GT(r.transform().up().y, 0.99f) << "it turns towards straight ahead";
  // The wheel's centre is at y -6, so the rocket may sink at most 2.6 units below it while
  // turning.
  EXPECT_GT(piuBasso, -8.6f) << "before it reaches its own wall";
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioBlu < k->viteIniziali; }, 3)) << "and flies on into blue's wall";
  EXPECT_EQ(k->punteggioBlu, k->viteIniziali - 1);
  EXPECT_EQ(k->punteggioRosso, k->viteIniziali);
  EXPECT_TRUE(k->girandolaBlu->spriteDanno->gameObject().activeSelf()) << "the wall flashes";
}

// The dragon is pinned in place and the rockets are sent at it one by one: blue's at the head,
// red's own through it, then blue's at the body.
TEST_F(FireworksTest, ADragonBlocksTheOpponentsRocketsAndLaughsWhenHitOnTheHead) {
  ControllerFireworks* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronti(*k));
  Ferma(*k);
  GirandolaRazzi& rossa = *k->girandolaRossa;
  DragoCinese& drago = *rossa.drago;
  // Red's dragon out and held on red's side, its head at x 0 where blue's rocket comes down.
  rossa.SpawnaDrago();
  ASSERT_TRUE(rossa.isDragoAttivo);
  EXPECT_EQ(drago.segmentiCorpo.size(), static_cast<size_t>(drago.numeroSegmenti));
  // Three things could carry the dragon off its spot: its tween, its position so far and its
  // vertical speed. All are overridden, or the rocket might miss the head.
  PeltoTween::Cancella(&drago.gameObject());
  drago.transform().SetPosition({-0.25f, -3.2f, 0});
  drago.velocitaVerticale = 0;
  rossa.SpawnaDrago();
  EXPECT_TRUE(rossa.isDragoAttivo) << "a second dragon is not sent";
  Punta(*k->girandolaBlu, 0);
  Tocca(Giocatore::BLU);
  Razzo& blu = *k->girandolaBlu->razzo;
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(blu.isEsplodendo); }, 2));
  // Blue's rocket comes down from y 6 and the dragon lies at -3.2. A burst above -4.5 is therefore
  // at the dragon; a rocket that got through would be lower, near red's wheel at -6 or beyond.
  EXPECT_GT(blu.transform().position().y, -4.5f) << "stopped by the dragon";
  EXPECT_TRUE(drago.isRidendo) << "a hit on the head makes it laugh";
  // Red's own rocket flies through its dragon and on to blue's wall (once blue's burst is over).
  ASSERT_TRUE(h.RunUntil([&] { return !blu.gameObject().activeSelf(); }, 1));
  Punta(*k->girandolaBlu, 90);  // blue's next rocket waits out of the way
  Punta(rossa, 0);
  Tocca(Giocatore::ROSSO);
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioBlu < k->viteIniziali; }, 3));
  h.RunFor(1);
  EXPECT_EQ(k->punteggioRosso, k->viteIniziali);
  // Moved to cover blue's path with its body, the dragon stops blue's next rocket too.
  drago.transform().SetPosition({2.0f, -3.2f, 0});
  ASSERT_TRUE(Pronti(*k));
  Punta(*k->girandolaBlu, 0);
  Punta(rossa, 90);
  Tocca(Giocatore::BLU);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(blu.isEsplodendo); }, 2));
  EXPECT_GT(blu.transform().position().y, -4.5f);
  // Another second of play gives a rocket that slipped past time to reach red's wall before the
  // lives are compared.
  h.RunFor(1);
  EXPECT_EQ(k->punteggioRosso, k->viteIniziali);
}

// The power-up timer runs while it is appearing but stands still while it can be taken. That
// explains both intervals: 10 seconds to the first, and 10 - 0.3 = 9.7 seconds from a capture to
// the next.
TEST_F(FireworksTest, PowerUpsComeTenSecondsInThenAboutNinePointSevenAfterEachIsTaken) {
  ControllerFireworks* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  FireworkPowerUp& p = *k->powerUp;
  const double creato = engine::Time::time();
  ASSERT_TRUE(h.RunUntil([&] { return p.gameObject().activeSelf(); }, 11));
  // The tolerance is two frames at 60 a second, as the appearance is only noticed on a frame
  // boundary.
  EXPECT_NEAR(engine::Time::time() - creato, k->sogliaPowerUp, 2.0 / 60);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(p.isAttivo); }, 1));
  // Untaken, it stays and no other comes.
  const double attivo = engine::Time::time();
  h.RunFor(12);
  EXPECT_TRUE(p.isAttivo);
  EXPECT_NEAR(k->timerPowerUp, 0.3f, 2.0f / 60) << "the timer counted only its appearance";
  EXPECT_GT(engine::Time::time() - attivo, 11.9);
  // Red's rocket, straight through the middle, takes it and sends red's dragon out.
  Ferma(*k);
  // Ferma has just pushed this threshold out of reach. It has to be back at 10 before the rocket
  // takes the power-up, or the next one would not appear within the wait below.
  k->sogliaPowerUp = 10;
  ASSERT_TRUE(Pronti(*k));
  Punta(*k->girandolaRossa, 0);
  Tocca(Giocatore::ROSSO);
  ASSERT_TRUE(h.RunUntil([&] { return !p.isAttivo; }, 2));
  EXPECT_TRUE(k->girandolaRossa->isDragoAttivo);
  const double preso = engine::Time::time();
  ASSERT_TRUE(h.RunUntil([&] { return p.gameObject().activeSelf(); }, 11));
  // The timer goes on from the 0.3 it held while the power-up lay untaken, so 9.7 seconds are left
  // to the threshold of 10.
  EXPECT_NEAR(engine::Time::time() - preso, 9.7, 2.0 / 60);
}

TEST_F(FireworksTest, TheWheelsSpinUpDuringTheCountdownThenChangeSpeedEveryFiveSeconds) {
  ControllerFireworks* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  const double t0 = engine::Time::time();
  h.RunFor(1);
  // Halfway through a steady 2 second climb to 800 the speed is 400. It gains about 6.7 a frame,
  // so the margin of 20 allows about three frames.
  EXPECT_NEAR(k->velocitaGirandole, 400, 20);
  EXPECT_EQ(k->girandolaRossa->velocitaGirandola, k->velocitaGirandole) << "both wheels share the speed";
  EXPECT_EQ(k->girandolaBlu->velocitaGirandola, k->velocitaGirandole);
  ASSERT_TRUE(h.RunUntil([&] { return engine::Time::time() - t0 >= 2.05; }, 2));
  EXPECT_FLOAT_EQ(k->velocitaGirandole, 800);
  for (int cambio = 1; cambio <= 2; ++cambio) {
    SCOPED_TRACE(cambio);
    // Read at 6.05 and 11.05 seconds, a little over a second past each five-second mark, because
    // the comparison below is exact and a speed still on its way between two authored values would
    // match none.
    ASSERT_TRUE(h.RunUntil([&] { return engine::Time::time() - t0 >= 5.0 * cambio + 1.05; }, 6));
    bool trovata = false;
    for (float v : k->velocitaCasualiGirandole) trovata = trovata || v == k->velocitaGirandole;
    EXPECT_TRUE(trovata) << k->velocitaGirandole << " is one of the authored speeds";
    // The timer must have started again after the change rather than run on past its threshold.
    EXPECT_LT(k->timerVelocita, k->sogliaCambioVelocita);
  }
}

// Runs the computer's fire routine `n` times on blue's loaded wheel, as an alignment starts it, and
// counts the rockets fired; `attesa` gets the longest wait before a shot.
int Tentativi(engine::TestHarness& h, ControllerFireworks& k, int n, double& attesa) {
  GirandolaRazzi& w = *k.girandolaBlu;
  Razzo& r = *w.razzo;
  w.cpu = false;  // the test starts the attempts itself
  int lanci = 0;
  attesa = 0;
  for (int i = 0; i < n; ++i) {
    const double t0 = engine::Time::time();
    w.coroutineCPU = w.StartCoroutine(w.CPUPremiCoroutine());
    // The routine is over when isSparando drops, whether or not it fired; isPartito tells the two
    // apart.
    h.RunUntil([&] { return !w.isSparando; }, 2);
    // An attempt that did not fire leaves the rocket loaded in its socket, so there is nothing to
    // put back and no wait to record.
    if (!r.isPartito) continue;
    ++lanci;
    attesa = std::max(attesa, engine::Time::time() - t0);
    // Back into the socket, loaded, for the next attempt.
    r.Spawna();
    r.Pronto();
    w.isRazzoDisponibile = true;
  }
  return lanci;
}

// First the start condition is checked with a strength of 0, where no rocket can leave and spoil
// the next angle; then the rate and the wait are measured for three strengths.
TEST_F(FireworksTest, TheComputerTriesAtEachAlignmentAndFiresWithTheChanceItsStrengthGives) {
  ControllerFireworks* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronti(*k));
  Ferma(*k);
  GirandolaRazzi& w = *k->girandolaBlu;
  // An attempt starts once the rocket points within about 25.8 degrees of straight ahead.
  k->difficoltaCalcolata = 0;  // attempts that never fire
  for (float gradi : {40.0f, 27.0f, -27.0f, 24.0f, -24.0f, 0.0f}) {
    SCOPED_TRACE(gradi);
    // The attempt begun at the previous angle has to finish first, or its raised flag would be
    // taken for a start at this one.
    h.RunUntil([&] { return !w.isSparando; }, 2);
    Punta(w, gradi);
    h.Step();
    // Angles on both sides of the limit and of both signs: 27 and -27 must not start an attempt,
    // 24 and -24 must.
    EXPECT_EQ(static_cast<bool>(w.isSparando), std::fabs(gradi) < 25.8f);
  }
  // The last angle, 0, has started an attempt that must end before Tentativi begins its own on the
  // same wheel.
  h.RunUntil([&] { return !w.isSparando; }, 2);
  struct Caso {
    float forza;
    float probabilita;  // forza - 0.3, nothing at 0.3 or below
  };
  engine::Random::InitState(21);
  for (const Caso& caso : {Caso{0.3f, 0}, Caso{0.65f, 0.35f}, Caso{1, 0.7f}}) {
    SCOPED_TRACE(caso.forza);
    k->difficoltaCalcolata = caso.forza;
    // The inverse is a field of its own and does not follow the strength by itself, so the two are
    // set together.
    k->difficoltaCalcolataInversa = 1 - caso.forza;
    double attesa = 0;
    const int lanci = Tentativi(h, *k, 150, attesa);
    // For strength 0.65 the chance is 0.35, or 52.5 shots in 150; the tolerance of 0.1 accepts 38
    // to 67. The seed above keeps the count repeatable.
    EXPECT_NEAR(lanci / 150.0, caso.probabilita, 0.1) << lanci << " of 150";
    // The extra frame and a half covers waits that end between two frames: strength 0.65 allows
    // 0.35 + 0.025 = 0.375 seconds.
    EXPECT_LE(attesa, (1 - caso.forza) + 1.5 / 60) << "a wait of at most (1 - strength) s";
    if (caso.forza == 1) {
      EXPECT_LE(attesa, 1.5 / 60) << "at full strength it fires at once";
    }
  }
  // Tentativi puts each rocket back right after it leaves, so none of the shots gets as far as
  // red's wall.
  EXPECT_EQ(k->punteggioRosso, k->viteIniziali);
}

TEST_F(FireworksTest, TheComputersChanceToFireGrowsWithTheDifficulty) {
  engine::Random::InitState(8);
  // Below any possible share, so the first difficulty passes the comparison even if it never
  // fires.
  double precedente = -1;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerFireworks* k = Avvia(true, d);
    ASSERT_NE(k, nullptr);
    const engine::Vector2 forza = k->PrendiIntervalloDifficolta();
    EXPECT_FLOAT_EQ(k->difficoltaCalcolata, (forza.x + forza.y) / 2) << "an even score: the middle of the range";
    ASSERT_TRUE(Pronti(*k));
    Ferma(*k);
    double attesa = 0;
    const double quota = Tentativi(h, *k, 150, attesa) / 150.0;
    EXPECT_NEAR(quota, k->difficoltaCalcolata - 0.3, 0.1);
    EXPECT_GT(quota, precedente);
    precedente = quota;
    // Nobody wins here, so the scene is closed by hand, and the menu must be back before the next
    // difficulty starts.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(FireworksTest, WithOneLifeTheFirstRocketToReachAWallEndsTheGame) {
  // The life count is changed before play starts, because the scores are filled from it; lowering
  // it later would leave them at the old value.
  ControllerFireworks* k = AvviaGuasto<ControllerFireworks>("39_FIREWORKS", [](ControllerFireworks& f) { f.viteIniziali = 1; });
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronti(*k));
  Ferma(*k);
  Punta(*k->girandolaBlu, 0);
  Tocca(Giocatore::BLU);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->vinto); }, 3));
  EXPECT_EQ(k->punteggioRosso, 0);
  // A second hit after the win changes nothing.
  Punta(*k->girandolaRossa, 0);
  // The hit is reported directly, without a flight. Red already has 0 lives, so a hit that still
  // counted would show as -1.
  k->girandolaRossa->MuroColpito();
  EXPECT_EQ(k->punteggioRosso, 0);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

// The winner depends on chance, so only the existence of a result is checked, along with a log
// free of errors and warnings.
TEST_F(FireworksTest, EveryDifficultyPlaysToAnEnd) {
  engine::Random::InitState(3);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerFireworks* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    EXPECT_FALSE(k->girandolaBlu->touchable->activeSelf()) << "blue has no touch area against the computer";
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->vinto) return true;
      // Red taps in roughly one frame out of 45, about every 0.75 seconds, without looking at the
      // aim. Taps made while the wheel is reloading are simply ignored.
      if (engine::Random::Range(0, 45) == 0) Tocca(Giocatore::ROSSO);
      return static_cast<bool>(k->vinto);
    }, 200)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

using CasoFireworks = CasoGuasto<ControllerFireworks>;
// Adds a parameter to the fixture: each case carries a name, a function that spoils one thing in
// the template, and the message expected for it.
class FireworksTemplateTest : public FireworksTest, public ::testing::WithParamInterface<CasoFireworks> {};

TEST_P(FireworksTemplateTest, ABadTemplateIsRefusedByNameAndTheGameCloses) {
  const CasoFireworks& caso = GetParam();
  ControllerFireworks* k = AvviaGuasto<ControllerFireworks>("39_FIREWORKS", caso.guasta);
  // A refused game still has its controller at this point; VerificaRifiuto needs it to check the
  // refusal.
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerFireworks: ") + caso.messaggio, *k);
}

// Each case spoils a single thing, so the message can be traced to it. Swapping the wheels leaves
// both present and complete, and only the player stored in each gives the mistake away. The last
// argument turns the case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Campi, FireworksTemplateTest,
    ::testing::Values(
        CasoFireworks{"speed_change_interval", [](ControllerFireworks& k) { k.sogliaCambioVelocita = 0; },
                      "sogliaCambioVelocita must be above 0"},
        CasoFireworks{"no_speeds", [](ControllerFireworks& k) { k.velocitaCasualiGirandole.clear(); },
                      "velocitaCasualiGirandole is empty"},
        CasoFireworks{"no_lives", [](ControllerFireworks& k) { k.viteIniziali = 0; }, "viteIniziali must be at least 1"},
        CasoFireworks{"no_power_up", [](ControllerFireworks& k) { k.powerUp = {}; }, "powerUp is missing"},
        CasoFireworks{"no_rocket", [](ControllerFireworks& k) { k.girandolaBlu->razzo = {}; }, "girandolaBlu.razzo is missing"},
        CasoFireworks{"wheels_swapped", [](ControllerFireworks& k) { std::swap(k.girandolaRossa, k.girandolaBlu); },
                      "girandolaRossa.giocatore is the wrong player"}),
    [](const ::testing::TestParamInfo<CasoFireworks>& i) { return std::string(i.param.nome); });

TEST_F(FireworksTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  // The renderer is started before the game and shut down at the end of the test; the other tests
  // here run without it.
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerFireworks* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronti(*k));
  h.RunFor(0.6);
  // Blue's dragon crossing its side, red's rocket in flight, blue's wheel loaded.
  k->girandolaBlu->SpawnaDrago();
  h.RunFor(2.2);
  Punta(*k->girandolaRossa, 20);
  // The speed is zeroed and the tweens cancelled right after aiming, so the rocket leaves at the
  // 20 degrees just set.
  k->velocitaGirandole = 0;
  PeltoTween::Cancella(&k->gameObject());
  Tocca(Giocatore::ROSSO);
  h.RunFor(0.35);
  // The frame is requested first and drawn by the step that follows; the screenshot and the pixels
  // are read after that.
  engine::RenderSystem::RequestFrame();
  h.Step();
  const char* dove = std::getenv("FIREWORKS_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/fireworks.png";
  ASSERT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  // Reads the picture at a world point through the same mapping as the fingers, cutting fractions
  // off: (-3.5, -9.3) becomes pixel (136, 44).
  auto at = [&](engine::Vector3 w) {
    const engine::Vector2 p = Pixel(w);
    return px.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // The walls in the players' colours, the night sky between them.
  const engine::Color32 muroRosso = at({-3.5f, -9.3f, 0}), muroBlu = at({3.5f, 9.3f, 0}), cielo = at({-4.5f, 0.5f, 0});
  // The walls are judged by how far one channel leads the other, not by an exact colour, which
  // leaves room for shading.
  EXPECT_GT(muroRosso.r, muroRosso.b + 80) << "red's wall";
  EXPECT_GT(muroBlu.b, muroBlu.r + 80) << "blue's wall";
  // The three channels together must stay below 270, an average under 90 each.
  EXPECT_LT(cielo.r + cielo.g + cielo.b, 3 * 90) << "the night sky";
  engine::RenderSystem::Shutdown();
}

}  // namespace
