// The cannon and castle duel played through its real template by scripted fingers on the 720 x
// 1280 screen (64 pixels a world unit, the origin at the centre): red's finger is id 0, blue's id
// 1. Red's castle line is y -5.2 and its cannon stands at (0, -8.3) with its muzzle 1.5 units up
// the barrel; blue's are the same turned 180 degrees. Each castle's touch area is the castle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Games/Bombarda/Bombarda.h"
#include "Games/Bombarda/ControllerBombarda.h"
#include "Games/Bombarda/PallaBombarda.h"
#include "Games/Bombarda/SoldatoMedievale.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Comportamenti/Pendolo.h"
#include "toolkit/Comportamenti/SquashStretch.h"

using namespace shelltest;
using Quorvane::Vessaros::Bombarda::ControllerBombarda;
using Quorvane::Vessaros::Bombarda::PallaBombarda;
using Quorvane::Vessaros::Bombarda::SoldatoMedievale;
using Cannone = Quorvane::Vessaros::Bombarda::Bombarda;

namespace {

// Maps world units to screen pixels with y growing upward and the world origin at pixel (360,
// 640). Red's cannon at (0, -8.3) gives (360, 108.8), since 640 - 64 x 8.3 = 108.8.
engine::Vector2 Pixel(engine::Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

// Counts the objects in use in a pool by adding each test as 0 or 1. An empty slot adds 0, because
// the null check comes before the call.
int Attivi(const PoolSystem& p) {
  int n = 0;
  for (const auto& g : p.oggettiPool) n += g && g->activeInHierarchy();
  return n;
}

// The fixture shared by the tests below. Its helpers work on the live scene's controller through
// raw pointers, so what they return is good only while that scene is open; a test that plays
// several games must fetch the controller again for each.
class BombardaTest : public ShellTest {
 protected:
  // Starts a game and gives its controller, or nullptr when the game does not come up, there is no
  // active scene or the scene has no controller, so callers assert on the result first. The base
  // call is qualified because this method hides the base one of the same name.
  ControllerBombarda* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("29_BOMBARDA", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerBombarda>() : nullptr;
  }
  // Runs to the end of the countdown, with every pool filled.
  bool AttendiInizio(const ControllerBombarda& k) {
    // The condition is false while even one of the six pools (balls, soldiers and dust on both
    // sides) is unfilled, and only then looks at canTap. Tests that take objects from a pool
    // straight away depend on this.
    return h.RunUntil([&] {
      for (const Cannone* b : {k.giocatoreRosso.get(), k.giocatoreBlu.get()})
        if (!b->poolPalle->inizializzato || !b->poolSoldati->inizializzato || !b->poolPolverone->inizializzato) return false;
      return k.canTap;
    }, 5);
  }
  static Cannone& CannoneDi(ControllerBombarda& k, Giocatore g) {
    return g == Giocatore::ROSSO ? *k.giocatoreRosso : *k.giocatoreBlu;
  }
  // Takes the touch area's position at the moment of the call and turns it into pixels, so the
  // same helper serves both sides.
  static engine::Vector2 PixelTocco(Cannone& b) { return Pixel(b.transform().Find("Tocco")->position()); }
  // Stops the swing with the barrel turned `angolo` degrees from straight ahead.
  static void Ferma(Cannone& b, float angolo) {
    // The swing is switched off before the angle is set, so that the next frame does not turn the
    // barrel away again. The angle is local to the barrel, so 0 means straight at the enemy for
    // blue as well as for red.
    b.pendolo->isPlaying = false;
    b.pendolo->transform().SetLocalEulerAngles({0, 0, angolo});
  }
  // A soldier of `b`'s standing at `dove` (its march leads nowhere).
  static SoldatoMedievale* Soldato(Cannone& b, engine::Vector3 dove) {
    // The soldier comes from the cannon's own pool, so it counts in Attivi and goes away with
    // TogliSoldati. Start and goal are the same point, which keeps it where the test put it. Gives
    // nullptr when the pool hands out nothing.
    engine::GameObject* g = b.poolSoldati->Istanzia(dove, engine::Vector3{0, 0, 180});
    SoldatoMedievale* s = g ? g->GetComponent<SoldatoMedievale>() : nullptr;
    if (s) s->Inizializza(dove, dove, &b);
    return s;
  }
  // Empties the field on both sides by deactivating the pooled soldiers, so that later counts and
  // scans see just the ones the test adds.
  static void TogliSoldati(ControllerBombarda& k) {
    k.giocatoreRosso->poolSoldati->DisattivaTutti();
    k.giocatoreBlu->poolSoldati->DisattivaTutti();
  }

  // A defender's finger on `b`: when its line of fire crosses an enemy soldier it holds the
  // castle for the charge that lands just ahead of the soldier, then lets go.
  struct Difensore {
    // What the defender must remember from one call of Difendi to the next: whether its finger is
    // down, and the charge, from 0 to 1, at which to lift it.
    bool tenuto = false;
    float carica = 0;
  };
  // Does at most one thing a call, a press or a release, and is meant to be called again and again
  // from a RunUntil condition. Use one state for each finger and start it fresh for each game.
  void Difendi(ControllerBombarda& k, Cannone& b, int dito, Difensore& st) {
    if (st.tenuto) {
      // Charging goes in frame steps, so the test is "at least" and the release can come slightly
      // above the wanted charge. The finger is also lifted when play stops, as the charge would
      // then not be reached.
      if (b.riempimentoCannone >= st.carica || !k.canTap) {
        h.FingerUp(dito);
        st.tenuto = false;
      }
      return;
    }
    // No press while a shot runs: the cannon would ignore it, yet its release would still fire
    // with no charge and waste a shot.
    if (b.isSparando || !k.canTap) return;
    // Samples run outward from the muzzle, so the first hit is the enemy soldier nearest along the
    // line of fire.
    for (int i = 0; i < b.risoluzioneRaycast; ++i) {
      const engine::GameObject* s = b.SoldatoAvversarioTrovato(b.PuntoRaggio(i));
      if (!s) continue;
      const bool rosso = b.giocatore == Giocatore::ROSSO;
      // Own line and enemy line change places for blue, which lets one formula serve both: charge
      // 0 is the own line and charge 1 the enemy's.
      const float propria = rosso ? k.LineaBassa() : k.LineaAlta();
      const float nemica = rosso ? k.LineaAlta() : k.LineaBassa();
      // Aims 0.8 units short of the soldier, on the shooter's side, because the soldier keeps
      // marching toward the shooter while the cannon charges and the ball flies.
      const float y = s->transform().position().y + (rosso ? -0.8f : 0.8f);
      // The charge is the share of the way from the own line to the enemy's. For red and a soldier
      // at y 2 the aim is 1.2, so (1.2 + 5.2) / 10.4 = 0.62. A soldier at y -5 gives a negative
      // share, which becomes 0, and the finger lifts at the next call.
      st.carica = std::clamp((y - propria) / (nemica - propria), 0.0f, 1.0f);
      h.FingerDown(dito, PixelTocco(b));
      st.tenuto = true;
      return;
    }
  }
};

// Nobody touches the other cannon, so the undefended castle must be the one to fall. Playing it
// once for each colour shows that neither side is favoured.
TEST_F(BombardaTest, BetweenTwoPeopleTheOneWhoDefendsWins) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red defends" : "blue defends");
    // Seeded inside the loop, so both rounds start from the same random sequence and a failure can
    // be repeated.
    engine::Random::InitState(11);
    ControllerBombarda* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k));
    Difensore st;
    Cannone& b = CannoneDi(*k, vincitore);
    // The condition doubles as the player: each time it is checked the defender acts first, and
    // then the end of the game is looked for.
    ASSERT_TRUE(h.RunUntil([&] {
      Difendi(*k, b, vincitore == Giocatore::ROSSO ? 0 : 1, st);
      return static_cast<bool>(k->vinto);
    }, 150)) << Registro();
    // The score is the number of lives left, so the loser stands at exactly 0 and the winner above
    // it.
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0);
    EXPECT_GT(k->GetPunteggioGiocatore(vincitore), 0);
    // The game can end with the defender's finger still down. It must be lifted here, or it would
    // still be pressing when the next round starts.
    if (st.tenuto) h.FingerUp(vincitore == Giocatore::ROSSO ? 0 : 1);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN
                                                                  : Models::GameFinishedState::BLUE_WIN);
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<SoldatoMedievale>(true).empty()) << "nothing outlives the game";
    EXPECT_TRUE(engine::FindObjectsOfType<PallaBombarda>(true).empty());
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

// Checks that a game against the computer ends, whoever wins it. The seed is set once before the
// loop, so the later rounds depend on the random numbers the earlier ones used, and changing the
// order of the difficulties changes those games.
TEST_F(BombardaTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  engine::Random::InitState(5);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerBombarda* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k));
    EXPECT_TRUE(k->giocatoreBlu->cpu);
    EXPECT_FALSE(k->giocatoreRosso->cpu);
    EXPECT_FALSE(k->controlliGiocatoreCPU->activeSelf()) << "blue's touch area is the computer's";
    Difensore st;
    ASSERT_TRUE(h.RunUntil([&] {
      // Only red has a finger here; blue's cannon is worked by the computer.
      Difendi(*k, *k->giocatoreRosso, 0, st);
      return static_cast<bool>(k->vinto);
    }, 200)) << Registro();
    if (st.tenuto) h.FingerUp(0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    // Either winner is accepted, but the result must be a win for one side.
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
    EXPECT_TRUE(engine::FindObjectsOfType<SoldatoMedievale>(true).empty());
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

TEST_F(BombardaTest, RedAndBlueFingersInOneFrameEachChargeAndFireTheirOwnCannon) {
  ControllerBombarda* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  Cannone& rossa = *k->giocatoreRosso;
  Cannone& blu = *k->giocatoreBlu;
  // A soldier coming out of red's castle right under red's finger does not stop the press.
  Soldato(rossa, rossa.transform().Find("Tocco")->position());
  // Both presses are given before the single Step, so the game meets them in the same frame. The
  // releases further down are paired in the same way.
  h.FingerDown(0, PixelTocco(rossa));
  h.FingerDown(1, PixelTocco(blu));
  h.Step();
  EXPECT_TRUE(rossa.premuto);
  EXPECT_TRUE(blu.premuto);
  EXPECT_FALSE(rossa.pendolo->isPlaying) << "a held cannon stops swinging";
  h.RunFor(0.5);
  // Half a second of holding adds 0.5 times the filling rate; the 0.03 allows for a frame more or
  // less. The two cannons are then compared far more tightly, because they charged over the very
  // same frames.
  EXPECT_NEAR(rossa.riempimentoCannone, 0.5f * rossa.velocitaRiempimentoCannone, 0.03f);
  EXPECT_NEAR(blu.riempimentoCannone, rossa.riempimentoCannone, 1e-4f);
  // Read while the charge is still held: firing brings the charge back to 0, and the same call
  // would then give another point.
  const engine::Vector3 arrivoRosso = rossa.CalcolaPuntoDiArrivo();
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  EXPECT_FALSE(rossa.premuto);
  EXPECT_TRUE(rossa.isSparando);
  EXPECT_TRUE(blu.isSparando);
  ASSERT_EQ(Attivi(*rossa.poolPalle), 1) << "red's ball from red's pool";
  ASSERT_EQ(Attivi(*blu.poolPalle), 1);
  // Counting balls does not show whose they are, so each active ball is also checked to point back
  // at red's cannon.
  for (const auto& g : rossa.poolPalle->oggettiPool) {
    if (!g->activeInHierarchy()) continue;
    EXPECT_EQ(g->GetComponent<PallaBombarda>()->bombarda.get(), &rossa);
  }
  h.RunFor(0.6);
  for (const auto& g : rossa.poolPalle->oggettiPool) {
    if (!g->activeInHierarchy()) continue;
    EXPECT_NEAR((g->transform().position() - arrivoRosso).magnitude(), 0, 1e-3f) << "it landed where the charge said";
  }
  h.RunFor(0.1);
  EXPECT_FALSE(rossa.isSparando) << "0.35 s after the shot the cannon is free";
  EXPECT_TRUE(rossa.pendolo->isPlaying) << "and swings again";
}

TEST_F(BombardaTest, APressDuringAShotIsIgnoredButItsReleaseFiresWithNoCharge) {
  ControllerBombarda* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  Cannone& b = *k->giocatoreRosso;
  // The tap leaves the first shot running and one ball out, which is the state the test needs for
  // its second press.
  h.Tap(0, PixelTocco(b));
  ASSERT_TRUE(b.isSparando);
  h.FingerDown(0, PixelTocco(b));
  h.Step();
  EXPECT_FALSE(b.premuto) << "pressed while the shot runs";
  // Long enough for the first shot to finish with the finger still down. The charge must stay 0,
  // because a press that was refused does not start to count once the cannon is free.
  h.RunFor(0.5);
  EXPECT_EQ(b.riempimentoCannone, 0);
  ASSERT_FALSE(b.isSparando);
  h.FingerUp(0);
  h.Step();
  EXPECT_TRUE(b.isSparando) << "the release still fires";
  // One ball from the tap, still active, and one from the late release.
  EXPECT_EQ(Attivi(*b.poolPalle), 2);
}

// Where a ball lands: on the cannon's sampled line of fire, at the first sample that has reached
// the line the charge picks (own castle line at 0, the enemy's at 1), or at the last sample when
// the line of fire is shorter.
TEST_F(BombardaTest, ALandingIsTheFirstSampleReachingTheLineOfTheCharge) {
  ControllerBombarda* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  // One aim to check. At most one of the two flags is set; with neither, the landing must be a
  // sample that has truly reached the line.
  struct Caso {
    Giocatore g;
    float angolo, carica;
    float bocca;      // the muzzle's distance up the barrel
    bool corta;       // the line of fire ends before the charge's line
    bool allaBocca;   // the muzzle already stands beyond the own castle line
  };
  // The 60 degree case needs about 25.5 units of line to climb from y -7.55 to 5.2, more than the
  // line of fire has. With the muzzle at 4.0, red's stands at -8.3 + 4 = -4.3, already past its
  // castle line at -5.2, so the very first sample counts.
  const Caso casi[] = {
      {Giocatore::ROSSO, 0, 0, 1.5f, false, false},  {Giocatore::ROSSO, 0, 1, 1.5f, false, false},
      {Giocatore::ROSSO, 50, 0, 1.5f, false, false}, {Giocatore::ROSSO, 60, 1, 1.5f, true, false},
      {Giocatore::BLU, 0, 0, 1.5f, false, false},    {Giocatore::BLU, -30, 1, 1.5f, false, false},
      {Giocatore::ROSSO, 0, 0, 4.0f, false, true},   {Giocatore::ROSSO, 0, 0.5f, 1.5f, false, false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(testing::Message() << (caso.g == Giocatore::ROSSO ? "red" : "blue") << " angle " << caso.angolo
                                    << " charge " << caso.carica << " muzzle " << caso.bocca);
    Cannone& b = CannoneDi(*k, caso.g);
    // No frame is run inside this loop. The angle, muzzle and charge set by hand are exactly what
    // CalcolaPuntoDiArrivo reads.
    Ferma(b, caso.angolo);
    b.boccaCannone->transform().SetLocalPosition({0, caso.bocca, 0});
    b.riempimentoCannone = caso.carica;
    const bool rosso = caso.g == Giocatore::ROSSO;
    const float propria = rosso ? k->LineaBassa() : k->LineaAlta();
    const float nemica = rosso ? k->LineaAlta() : k->LineaBassa();
    // The height the charge picks. Red at 0.5 gives -5.2 + 10.4 x 0.5 = 0; blue at 1 gives 5.2 -
    // 10.4 = -5.2.
    const float linea = propria + (nemica - propria) * caso.carica;
    // Red shoots up the screen and blue down it, so "reached" turns round with the side.
    const auto raggiunta = [&](engine::Vector3 p) { return rosso ? p.y >= linea : p.y <= linea; };
    const engine::Vector3 arrivo = b.CalcolaPuntoDiArrivo();
    const engine::Vector3 bocca = b.boccaCannone->transform().position();
    const engine::Vector3 su = b.boccaCannone->transform().up();
    // On the line of fire, in front of the muzzle.
    const engine::Vector3 lungo = arrivo - bocca;
    // The cross product with the unit barrel direction is the sideways distance from the line of
    // fire, so 0 means the point is on it. The dot product after it rules out a point behind the
    // muzzle, with a little slack for the muzzle itself.
    EXPECT_NEAR(lungo.x * su.y - lungo.y * su.x, 0, 1e-3f);
    EXPECT_GE(engine::Vector3::Dot(lungo, su), -1e-4f);
    // The distance between samples. Sample i lies i steps from the muzzle, so the last one is a
    // step short of the full length, as the short case checks.
    const float passo = b.lunghezzaRaggio / static_cast<float>(b.risoluzioneRaycast);
    if (caso.allaBocca) {
      EXPECT_NEAR(lungo.magnitude(), 0, 1e-4f) << "the muzzle itself";
    } else if (caso.corta) {
      EXPECT_FALSE(raggiunta(arrivo));
      EXPECT_NEAR(lungo.magnitude(), passo * static_cast<float>(b.risoluzioneRaycast - 1), 1e-3f) << "the last sample";
    } else {
      EXPECT_TRUE(raggiunta(arrivo));
      // Together with the check above, this proves it is the first sample to reach the line: one
      // step back along the barrel was still short.
      EXPECT_FALSE(raggiunta(arrivo - su * passo)) << "the sample before had not reached the line";
    }
    if (caso.carica == 0 && !caso.allaBocca) {
      // The landing can pass the line by less than one step, because a step along a turned barrel
      // gains at most its own length in height.
      EXPECT_NEAR(arrivo.y, propria, passo + 1e-3f) << "no charge: the own castle line";
    }
    if (caso.carica == 1 && !caso.corta) {
      EXPECT_NEAR(arrivo.y, nemica, passo + 1e-3f) << "full charge: the enemy's";
    }
    // The cases share the two cannons, so the muzzle and charge are put back before the next one.
    b.boccaCannone->transform().SetLocalPosition({0, 1.5f, 0});
    b.riempimentoCannone = 0;
  }
}

TEST_F(BombardaTest, AChargeHeldLongStaysFullAndChargesOnlyWhilePlayIsOn) {
  ControllerBombarda* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  // During the countdown a press, the waves and the ramp are all idle.
  ASSERT_TRUE(h.RunUntil([&] { return k->giocatoreRosso->poolSoldati->inizializzato; }, 2));
  // Confirms the countdown is still on. That is why the wait above stops at one pool instead of
  // using AttendiInizio, which would run past it.
  ASSERT_FALSE(k->canTap);
  Cannone& b = *k->giocatoreRosso;
  h.FingerDown(0, PixelTocco(b));
  h.Step(10);
  EXPECT_FALSE(b.premuto);
  EXPECT_EQ(k->timer, 0);
  EXPECT_EQ(Attivi(*b.poolSoldati), 0) << "no wave before the countdown ends";
  // This release must not fire. That differs from a press refused during a shot, whose release
  // does: before play is on, both press and release are ignored.
  h.FingerUp(0);
  h.Step();
  EXPECT_EQ(Attivi(*b.poolPalle), 0) << "nor a shot";
  ASSERT_TRUE(AttendiInizio(*k));
  h.FingerDown(0, PixelTocco(b));
  // One over the filling rate is the time to a full charge. At 0.5 a second that would be 2 s, and
  // the extra 1.5 s shows that more holding adds nothing.
  h.RunFor(1 / b.velocitaRiempimentoCannone + 1.5);
  // Compared exactly, so the charge must be held at 1 and not merely come near it.
  EXPECT_EQ(b.riempimentoCannone, 1) << "full, and no more";
  EXPECT_EQ(b.squash->stretch, -1);
  h.FingerUp(0);
  h.Step();
}

TEST_F(BombardaTest, EachWaveSendsOneSoldierPerSideAtMirroredPlacesToTheOtherCastle) {
  ControllerBombarda* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  // Clears away the soldiers of waves the game has already sent, so the counts below equal the
  // number of calls made here.
  TogliSoldati(*k);
  Cannone& rossa = *k->giocatoreRosso;
  Cannone& blu = *k->giocatoreBlu;
  for (int onda = 1; onda <= 3; ++onda) {
    // Called directly with no frame between, so the game's own wave timer cannot add soldiers in
    // the middle of the count.
    k->SpawnaSoldati();
    ASSERT_EQ(Attivi(*rossa.poolSoldati), onda);
    ASSERT_EQ(Attivi(*blu.poolSoldati), onda);
  }
  // The newest of each: red's at (-x, bottom line - 2), blue's at (x, top line + 2).
  k->SpawnaSoldati();
  // Looks for marching soldiers whose march has not advanced yet and keeps the last in pool order.
  // No frame has run since the calls, so several can match. Both pools were filled by the same
  // calls, which pairs red's pick with blue's from the same wave, as the mirror check needs.
  auto nuovo = [](Cannone& b) -> SoldatoMedievale* {
    SoldatoMedievale* ultimo = nullptr;
    for (const auto& g : b.poolSoldati->oggettiPool) {
      SoldatoMedievale* s = g->GetComponent<SoldatoMedievale>();
      if (g->activeInHierarchy() && s->stato == SoldatoMedievale::StatoSoldato::isCamminando &&
          s->tweenCamminata && s->tweenCamminata->GetPercentualeProgresso() == 0)
        ultimo = s;
    }
    return ultimo;
  };
  SoldatoMedievale* r = nuovo(rossa);
  SoldatoMedievale* bl = nuovo(blu);
  ASSERT_NE(r, nullptr);
  ASSERT_NE(bl, nullptr);
  EXPECT_FLOAT_EQ(r->transform().position().x, -bl->transform().position().x);
  EXPECT_FLOAT_EQ(r->transform().position().y, k->LineaBassa() - 2);
  EXPECT_FLOAT_EQ(bl->transform().position().y, k->LineaAlta() + 2);
  // The places across the field stay within 4.3 units of the middle; the small extra is for
  // rounding.
  EXPECT_LE(std::fabs(bl->transform().position().x), 4.3f + 1e-4f);
  EXPECT_EQ(r->giocatore, Giocatore::ROSSO);
  EXPECT_EQ(r->bombarda.get(), &rossa);
  // It reaches the enemy line in the current march time, and attacks there.
  ASSERT_TRUE(h.RunUntil([&] { return r->stato == SoldatoMedievale::StatoSoldato::isAttaccando; }, k->velocitaSoldati + 1));
  // Both soldiers set off together with the same march time, so when red's arrives, blue's must
  // stand on the opposite line too.
  EXPECT_NEAR(r->transform().position().y, k->LineaAlta(), 1e-3f);
  EXPECT_NEAR(bl->transform().position().y, k->LineaBassa(), 1e-3f);
  // Taken on arrival, so that the drop awaited next comes from blows struck after this point.
  const int prima = k->punteggioBlu;
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioBlu < prima; }, 2)) << "its blows cost the castle lives";
}

TEST_F(BombardaTest, TheRampSpeedsWavesMarchesAndSwingsOverItsLength) {
  ControllerBombarda* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  struct Caso {
    float t;  // seconds of play
  };
  // The start, a point on the way, the exact end of the ramp and 20 s past it, where the values
  // must stay at their maximum.
  for (const Caso caso : {Caso{0}, Caso{12}, Caso{k->tempoPerDifficoltaMassima}, Caso{k->tempoPerDifficoltaMassima + 20}}) {
    SCOPED_TRACE(caso.t);
    // The clock is set by hand, so the test does not have to play through the whole ramp.
    k->timer = caso.t;
    k->timerSpawn = 1000;  // a wave this frame
    h.Step();
    // The time becomes a share of the ramp, held between 0 and 1, before it goes through the
    // curve. At 20 s past the end the share would be above 1 and counts as 1.
    const float rampa = k->curvaAumentoDifficolta.Evaluate(std::clamp(caso.t / k->tempoPerDifficoltaMassima, 0.0f, 1.0f));
    // The tolerances here and below allow for the one frame by which the clock may move on during
    // the step.
    EXPECT_NEAR(k->difficoltaGiocoNormalizzato, rampa, 0.01f);
    EXPECT_NEAR(k->velocitaSoldati, k->velocitaSoldatiMinima + (k->velocitaSoldatiMassima - k->velocitaSoldatiMinima) * rampa, 0.02f);
    // The interval's x is the value at ramp 0 and its y the value at ramp 1. With 4 and 2, a ramp
    // of 0.5 would give 3. The swing speed below is read in the same way.
    EXPECT_NEAR(k->sogliaSpawn, k->intervalloTempoSpawn.x + (k->intervalloTempoSpawn.y - k->intervalloTempoSpawn.x) * rampa, 0.02f);
    const float pendolo = k->intervalloVelocitaPendolo.x + (k->intervalloVelocitaPendolo.y - k->intervalloVelocitaPendolo.x) * rampa;
    EXPECT_NEAR(k->giocatoreRosso->pendolo->velocita, pendolo, 0.01f);
    EXPECT_NEAR(k->giocatoreBlu->pendolo->velocita, pendolo, 0.01f) << "the same for both sides";
    // A clock set beyond the end must not grow further. In the other cases it may pass the end by
    // no more than about a frame.
    EXPECT_LE(k->timer, std::max(caso.t, k->tempoPerDifficoltaMassima + 0.02f)) << "the clock stops at the ramp's end";
  }
}

TEST_F(BombardaTest, ABlastHitsAtMostTenShapesAndSparesItsOwnSide) {
  ControllerBombarda* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  TogliSoldati(*k);
  Cannone& rossa = *k->giocatoreRosso;
  Cannone& blu = *k->giocatoreBlu;
  const engine::Vector3 qui{1, 0, 0};
  std::vector<SoldatoMedievale*> nemici, amici;
  // Twelve enemies in a grid of 4 by 3, 0.05 units apart, so the eighth stands at (0.15, 0.05)
  // from the spot. They are packed into the blast on purpose, and are more than the ten it may
  // hit.
  for (int i = 0; i < 12; ++i) nemici.push_back(Soldato(blu, qui + engine::Vector3{0.05f * static_cast<float>(i % 4), 0.05f * static_cast<float>(i / 4), 0}));
  for (int i = 0; i < 2; ++i) amici.push_back(Soldato(rossa, qui + engine::Vector3{-0.1f, 0.1f * static_cast<float>(i), 0}));
  h.Step();
  engine::GameObject* g = rossa.poolPalle->Istanzia(qui);
  ASSERT_NE(g, nullptr);
  PallaBombarda& palla = *g->GetComponent<PallaBombarda>();
  // Thrown directly, with no charge or aim involved: it starts 3 units below the spot and lands on
  // it after 0.1 s.
  palla.Lancia(qui + engine::Vector3{0, -3, 0}, qui, 0.1f, &rossa);
  // A landed ball shrinks to scale 0 but stays active for a while, so its scale marks the moment
  // of the blast and its active flag, checked later, its return to the pool.
  ASSERT_TRUE(h.RunUntil([&] { return g->transform().localScale().x == 0; }, 1)) << "landed";
  int distrutti = 0;
  for (SoldatoMedievale* s : nemici) distrutti += !s->gameObject().activeSelf();
  // Red's two soldiers stand in the blast as well and may take two of its ten places without being
  // harmed, which leaves at least 8 for the enemies.
  EXPECT_GE(distrutti, 8);
  EXPECT_LE(distrutti, PallaBombarda::kColpitiMassimi);
  for (SoldatoMedievale* s : amici) EXPECT_TRUE(s->gameObject().activeSelf()) << "red's own soldiers stand";
  EXPECT_GE(Attivi(*blu.poolPolverone), 1) << "destroyed soldiers leave dust";
  ASSERT_TRUE(h.RunUntil([&] { return !g->activeSelf(); }, 1.5)) << "and the ball goes back to its pool";
  // A blast far from every soldier destroys none.
  const int vivi = Attivi(*blu.poolSoldati);
  engine::GameObject* g2 = rossa.poolPalle->Istanzia({-3, 3, 0});
  g2->GetComponent<PallaBombarda>()->Lancia({-3, 0, 0}, {-3, 3, 0}, 0.1f, &rossa);
  h.RunFor(0.3);
  EXPECT_EQ(Attivi(*blu.poolSoldati), vivi);
}

TEST_F(BombardaTest, BlowsBreakEachBattlementOnceAndBothCastlesCanBeHitInOneFrame) {
  ControllerBombarda* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  TogliSoldati(*k);
  Cannone& rossa = *k->giocatoreRosso;
  // Takes a picture of which sprite each battlement shows. Comparing the shared pointers compares
  // the sprites themselves, so a battlement counts as broken once its sprite is another object
  // than at the start.
  const auto merli = [&] {
    std::vector<std::shared_ptr<engine::Sprite>> v;
    for (const auto& m : rossa.listaMerletti) v.push_back(m->sprite);
    return v;
  };
  const auto intatti = merli();
  // After blow i exactly i battlements must differ from the start, so a blow can neither break two
  // nor fall on one already broken.
  for (size_t i = 1; i <= rossa.listaMerletti.size(); ++i) {
    rossa.PrendiDanno();
    const auto ora = merli();
    int rotti = 0;
    for (size_t j = 0; j < ora.size(); ++j) rotti += ora[j] != intatti[j];
    EXPECT_EQ(rotti, static_cast<int>(i)) << "one more battlement a blow";
  }
  EXPECT_EQ(k->punteggioRosso, k->vitaIniziale - static_cast<int>(rossa.listaMerletti.size()));
  const auto tutti = merli();
  // Further blows leave the battlements alone but still cost a life each. With 20 lives and 5
  // battlements, red would then have 20 - 5 - 2 = 13.
  rossa.PrendiDanno();
  rossa.PrendiDanno();
  EXPECT_EQ(merli(), tutti) << "once all broke, no battlement changes";
  EXPECT_EQ(k->punteggioRosso, k->vitaIniziale - static_cast<int>(rossa.listaMerletti.size()) - 2);

  // One life each, and a soldier at each castle striking in the same frame: red's blow comes
  // first, blue's castle falls, and blue's blow after it costs nothing.
  k->punteggioRosso = k->punteggioBlu = 1;
  // Each attacker belongs to the side opposite the castle it stands at: red's soldier is on blue's
  // line and blue's on red's.
  SoldatoMedievale* attaccaBlu = Soldato(rossa, {0, k->LineaAlta(), 0});
  SoldatoMedievale* attaccaRosso = Soldato(*k->giocatoreBlu, {0, k->LineaBassa(), 0});
  // The two blows follow each other with no frame between, so the order of these lines decides the
  // winner. The first one already sets the end of the game, and the second finds it set.
  attaccaBlu->Attacca();
  attaccaRosso->Attacca();
  EXPECT_TRUE(k->vinto);
  EXPECT_EQ(k->punteggioBlu, 0);
  EXPECT_EQ(k->punteggioRosso, 1) << "after the winner is known blows only make their sound";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

TEST_F(BombardaTest, TheComputerFiresOnlyAtARedSoldierOnItsLineAndNotWhileBusy) {
  ControllerBombarda* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  // Puts the wave timer so far below its threshold that no wave can come during the test; the only
  // soldiers are those placed by hand.
  k->timerSpawn = -1000;  // no waves
  TogliSoldati(*k);
  Cannone& blu = *k->giocatoreBlu;
  // No red soldier: it keeps swinging and does not fire.
  h.RunFor(1);
  EXPECT_FALSE(blu.isSparandoCPU);
  EXPECT_TRUE(blu.pendolo->isPlaying);
  EXPECT_EQ(Attivi(*blu.poolPalle), 0);
  // A blue soldier on its line is not a target.
  Ferma(blu, 0);
  Soldato(blu, {0, 0, 0});
  h.Step(2);
  EXPECT_FALSE(blu.isSparandoCPU);
  // While its own shot runs it does not scan.
  blu.isSparando = true;
  // Set 0.4 units to the side of the barrel's axis, it must still count, because the line of fire
  // needs to touch the soldier's shape and not its centre.
  SoldatoMedievale* rosso = Soldato(*k->giocatoreRosso, {0.4f, 1, 0});
  h.Step(3);
  EXPECT_FALSE(blu.isSparandoCPU);
  blu.isSparando = false;
  // One frame is enough for the scan to find the soldier once the cannon is free.
  h.Step();
  ASSERT_TRUE(blu.isSparandoCPU) << "a red soldier on its line";
  // The computer charges through the same held state as a finger does.
  EXPECT_TRUE(blu.premuto);
  ASSERT_TRUE(h.RunUntil([&] { return Attivi(*blu.poolPalle) > 0; }, 3)) << "it charges and fires";
  // This flag covers the whole turn, charge, shot and pause, so it outlasts the shot and holds
  // back the next scan.
  EXPECT_TRUE(blu.isSparandoCPU) << "then pauses";
  h.Step(3);
  EXPECT_EQ(Attivi(*blu.poolPalle), 1) << "no second shot during the pause";
  ASSERT_TRUE(h.RunUntil([&] { return !rosso->gameObject().activeSelf(); }, 1)) << "and at Hard it hits";
}

// What the computer then does, through its real scan: the charge it aims for strays from the
// exact one by (1 - strength) and its pause after a shot is (1 - strength) x 0.9 + 0.3 s, so both
// shrink from Easy to Hard.
TEST_F(BombardaTest, TheComputersAimAndPauseFollowItsDifficulty) {
  engine::Random::InitState(21);
  // The starting 10 lets the first round pass its "less than before" check: with a strength
  // between 0 and 1 the pause cannot exceed 0.9 + 0.3 = 1.2 s.
  float erroreEasy = 0, erroreHard = 0, pausaPrima = 10, erroreprima = 10;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerBombarda* k = Avvia(true, d);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(AttendiInizio(*k));
    k->timerSpawn = -1000;
    Cannone& blu = *k->giocatoreBlu;
    // The strength this game was given, which must lie within its difficulty's range. The expected
    // pause is worked out from this value and not from the range.
    const float forza = k->difficoltaCalcolata;
    EXPECT_GE(forza, k->PrendiIntervalloDifficolta().x);
    EXPECT_LE(forza, k->PrendiIntervalloDifficolta().y);
    float errore = 0;
    const int prove = 40;
    // The error of one aim is random, so 40 are averaged before the difficulties are compared.
    for (int i = 0; i < prove; ++i) {
      TogliSoldati(*k);
      // Cuts off the turn left from the previous try. A stopped coroutine can no longer clear its
      // own flags, so they are cleared by hand on the next line; otherwise the computer would look
      // busy and not scan.
      blu.StopAllCoroutines();
      blu.isSparandoCPU = blu.isSparando = blu.premuto = false;
      Ferma(blu, 0);
      // Ten heights from -2.0 to -1.1, gone through four times in the 40 tries.
      const float y = -2.0f + 0.1f * static_cast<float>(i % 10);
      Soldato(*k->giocatoreRosso, {0, y, 0});
      h.Step();
      ASSERT_TRUE(blu.isSparandoCPU);
      // The exact charge lands 1 unit ahead of the soldier on blue's side. For y -2 that is (-2 +
      // 1 - 5.2) / (-5.2 - 5.2) = 0.60.
      const float esatta = std::clamp((y + 1 - k->LineaAlta()) / (k->LineaBassa() - k->LineaAlta()), 0.0f, 1.0f);
      errore += std::fabs(blu.riempimentoNecessarioCPU - esatta);
    }
    errore /= static_cast<float>(prove);
    EXPECT_LT(errore, erroreprima) << "a stronger computer aims closer";
    erroreprima = errore;
    if (d == Difficolta::Easy) erroreEasy = errore;
    if (d == Difficolta::Hard) erroreHard = errore;
    // One whole shot: the pause from the release to the next scan.
    TogliSoldati(*k);
    blu.StopAllCoroutines();
    blu.isSparandoCPU = blu.isSparando = blu.premuto = false;
    // Close to blue's castle the exact charge is only (4 + 1 - 5.2) / -10.4 = 0.02.
    Soldato(*k->giocatoreRosso, {0, 4, 0});
    h.Step();
    // The end of the press marks the shot, and the pause is timed from there until the computer's
    // turn ends.
    ASSERT_TRUE(h.RunUntil([&] { return !blu.premuto; }, 3));
    const double rilascio = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return !blu.isSparandoCPU; }, 3));
    const float pausa = static_cast<float>(engine::Time::time() - rilascio);
    // At a strength of 0.5 the pause would be 0.5 x 0.9 + 0.3 = 0.75 s. The tolerance covers the
    // frames at either end of the measurement.
    EXPECT_NEAR(pausa, (1 - k->difficoltaCalcolata) * 0.9f + 0.3f, 0.05f);
    EXPECT_LT(pausa, pausaPrima) << "a stronger computer reloads sooner";
    pausaPrima = pausa;
    // Closes the game before anyone has won, so that the next difficulty starts from the menu. The
    // controller and cannon of this round must not be used after this.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  EXPECT_GT(erroreEasy, 0.3f) << "Easy misses by much";
  EXPECT_LT(erroreHard, 0.2f) << "Hard aims close";
}

using CasoBombarda = CasoGuasto<ControllerBombarda>;
// Adds a parameter to the same fixture, so the broken templates below are run with the helpers of
// the ordinary games.
class BombardaTemplateTest : public BombardaTest, public ::testing::WithParamInterface<CasoBombarda> {};

// Each case damages one thing in the template, and the controller must refuse it with a message
// that names the field.
TEST_P(BombardaTemplateTest, ABadTemplateIsRefusedByNameAndTheGameCloses) {
  const CasoBombarda& caso = GetParam();
  ControllerBombarda* k = AvviaGuasto<ControllerBombarda>("29_BOMBARDA", caso.guasta);
  ASSERT_NE(k, nullptr);
  // The expected text is the prefix plus the case's own message, for example "ControllerBombarda:
  // puntoCampoBassoDestra is missing", so rewording a message in the controller means changing it
  // here too.
  VerificaRifiuto(std::string("ControllerBombarda: ") + caso.messaggio, *k);
}

// Makes one test for each entry: a name, the damage and the expected message. The last argument
// turns the entry's name into the test's name, so names must be unique and use only letters,
// digits and underscores. The first two cases put blue's line level with red's at -5.2 and then
// below it at -6.
INSTANTIATE_TEST_SUITE_P(
    Campi, BombardaTemplateTest,
    ::testing::Values(
        CasoBombarda{"castle_lines_together",
                     [](ControllerBombarda& k) { k.puntoCampoAltoSinistra->SetPosition({-4.3f, -5.2f, 0}); },
                     "puntoCampoAltoSinistra must lie above puntoCampoBassoDestra (the castle lines must be apart)"},
        CasoBombarda{"castle_lines_upside_down",
                     [](ControllerBombarda& k) { k.puntoCampoAltoSinistra->SetPosition({-4.3f, -6, 0}); },
                     "puntoCampoAltoSinistra must lie above puntoCampoBassoDestra (the castle lines must be apart)"},
        CasoBombarda{"no_corner", [](ControllerBombarda& k) { k.puntoCampoBassoDestra = {}; }, "puntoCampoBassoDestra is missing"},
        CasoBombarda{"ramp_zero", [](ControllerBombarda& k) { k.tempoPerDifficoltaMassima = 0; },
                     "tempoPerDifficoltaMassima must be above 0"},
        CasoBombarda{"no_lives", [](ControllerBombarda& k) { k.vitaIniziale = 0; }, "vitaIniziale must be at least 1"},
        CasoBombarda{"charging_zero", [](ControllerBombarda& k) { k.giocatoreBlu->velocitaRiempimentoCannone = 0; },
                     "giocatoreBlu.velocitaRiempimentoCannone must be above 0"},
        CasoBombarda{"charging_negative", [](ControllerBombarda& k) { k.giocatoreRosso->velocitaRiempimentoCannone = -1; },
                     "giocatoreRosso.velocitaRiempimentoCannone must be above 0"},
        CasoBombarda{"cannons_swapped", [](ControllerBombarda& k) { std::swap(k.giocatoreRosso, k.giocatoreBlu); },
                     "giocatoreRosso.giocatore is the wrong player"},
        CasoBombarda{"no_muzzle", [](ControllerBombarda& k) { k.giocatoreRosso->boccaCannone = {}; }, "giocatoreRosso.boccaCannone is missing"},
        CasoBombarda{"no_broken_battlements", [](ControllerBombarda& k) { k.giocatoreBlu->spriteMerlettiRotti.clear(); },
                     "giocatoreBlu.spriteMerlettiRotti is empty while it has battlements"},
        CasoBombarda{"no_helmets",
                     [](ControllerBombarda& k) {
                       // The damage goes into the pool's prefab, which soldiers are made from, so
                       // the fault can be found before any soldier marches.
                       k.giocatoreRosso->poolSoldati->prefab->GetComponent<SoldatoMedievale>()->spriteElmi.clear();
                     },
                     "giocatoreRosso.poolSoldati's soldier has a helmet but no spriteElmi"}),
    [](const ::testing::TestParamInfo<CasoBombarda>& i) { return std::string(i.param.nome); });

// Draws a real frame and checks colours at known places, so it needs the renderer, which it starts
// before the game and shuts down at the end.
TEST_F(BombardaTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  engine::Random::InitState(3);
  ControllerBombarda* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  h.RunFor(9);
  // A red soldier standing in the field, a blue one beside it, and a red ball in flight.
  SoldatoMedievale* rosso = Soldato(*k->giocatoreRosso, {-2.5f, -1.5f, 0});
  Soldato(*k->giocatoreBlu, {2.5f, 1.5f, 0});
  Ferma(*k->giocatoreRosso, 25);
  // The charge is set by hand and Spara called directly, so no finger is needed. At 0.6 the ball
  // heads for the line at y -5.2 + 10.4 x 0.6 = 1.04.
  k->giocatoreRosso->riempimentoCannone = 0.6f;
  k->giocatoreRosso->Spara();
  h.RunFor(0.25);
  // The frame is asked for first and drawn by the Step after it; the screenshot and the pixels are
  // read only then.
  engine::RenderSystem::RequestFrame();
  h.Step();
  // The environment variable chooses where the picture is saved; without it the file goes into the
  // test's data folder.
  const char* dove = std::getenv("BOMBARDA_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/bombarda.png";
  ASSERT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  // More than 60 percent of the pixels around a point inside the castle must be red, which leaves
  // room for outlines and shading.
  EXPECT_GT(QuotaIntorno(px, {-3, -9.3f, 0}, 0.5f, Rosso, cam), 0.6f) << "red's castle";
  EXPECT_GT(QuotaIntorno(px, {3, 9.3f, 0}, 0.5f, Blu, cam), 0.6f) << "blue's castle";
  const engine::Color32 prato = ColoreA(px, {0, 0.3f, 0}, cam);
  // Green must lead red by more than 30 steps, so a grey or yellowish background does not pass as
  // meadow.
  EXPECT_GT(prato.g, prato.r + 30) << "the meadow";
  // The share asked for is low because the soldier fills only a part of the area sampled around
  // it.
  EXPECT_GT(QuotaIntorno(px, rosso->transform().position(), 0.6f, Rosso, cam), 0.08f) << "a red soldier in red";
  // The same measurement at a spot without a soldier shows that the colour test does not take the
  // meadow itself for red.
  EXPECT_LT(QuotaIntorno(px, {-2.5f, 1.5f, 0}, 0.6f, Rosso, cam), 0.02f) << "and none where there is none";
  engine::RenderSystem::Shutdown();
}

}  // namespace
