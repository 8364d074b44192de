// Pirate ships and cannonballs played through the real template by scripted fingers on the 720 x
// 1280 screen. Once the opening zoom is over the camera's view size is 10.27, so a world unit is
// 1280 / 20.54 pixels and the origin is the screen's centre. Red's finger is id 0, blue's id 1;
// each holds its ship's touch area (red's from y -10.3 to -3, blue's mirrored). Red's shield moves
// along y -6.6, blue's along 6.6, both between x -4.2 and 4.2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Games/Pirati/ControllerPirati.h"
#include "Games/Pirati/NavePirata.h"
#include "Games/Pirati/PallaCannone.h"
#include "Games/Pirati/Scudo.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/Touchable.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Pirati;

namespace {

constexpr float kUnita = 1280.0f / 20.54f;  // pixels a world unit at the normal view size

engine::Vector2 Pixel(engine::Vector3 w) { return {360 + kUnita * w.x, 640 + kUnita * w.y}; }

class PiratiTest : public ShellTest {
 protected:
  ControllerPirati* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("42_PIRATI", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerPirati>() : nullptr;
  }
  // Runs to the end of the countdown and of the opening zoom.
  bool InGioco(const ControllerPirati& k) {
    return h.RunUntil([&] {
      return k.canTap && k.poolPalleCannone->inizializzato && std::fabs(k.telecamera->orthographicSize - k.fovNormale) < 1e-4f &&
             !PeltoTween::IsTweening(&k.gameObject());
    }, 6);
  }
  // No more shots (the tests place their own balls).
  static void Ferma(ControllerPirati& k) { k.ogniQuantiSecondiSpara = 1e9f; }
  // A ball out of the pool at `dove` flying along `direzione`, armed (it meets the cliffs).
  static PallaCannone* Palla(ControllerPirati& k, engine::Vector3 dove, engine::Vector3 direzione, bool armata = true) {
    engine::GameObject* g = k.poolPalleCannone->Istanzia(dove);
    if (!g) return nullptr;
    ++k.palleInGioco;
    PallaCannone* p = g->GetComponent<PallaCannone>();
    p->direzione = direzione;
    if (armata) p->CambiaLayer("CollideSoloConDue");
    p->rigid->SetPosition({dove.x, dove.y});
    return p;
  }
  static void Svuota(ControllerPirati& k) {
    for (const auto& g : k.poolPalleCannone->oggettiPool)
      if (g->activeSelf()) g->GetComponent<PallaCannone>()->Esplodi();
  }
  static NavePirata& Nave(ControllerPirati& k, Giocatore g) { return g == Giocatore::ROSSO ? *k.naveRossa : *k.naveBlu; }
  static float XScudo(ControllerPirati& k, Giocatore g) { return Nave(k, g).scudo->transform().position().x; }
  // The y of a finger on the ship's touch area.
  static float YDito(Giocatore g) { return g == Giocatore::ROSSO ? -8.5f : 8.5f; }

  // A defender: its finger holds the touch area and keeps the shield under the ball that comes
  // nearest its ship.
  struct Difensore {
    bool giu = false;
  };
  void Difendi(ControllerPirati& k, Giocatore g, Difensore& st) {
    const int dito = g == Giocatore::ROSSO ? 0 : 1;
    const float verso = g == Giocatore::ROSSO ? -1.0f : 1.0f;
    float x = XScudo(k, g), migliore = 1e9f;
    for (const auto& o : k.poolPalleCannone->oggettiPool) {
      if (!o->activeSelf()) continue;
      const PallaCannone* p = o->GetComponent<PallaCannone>();
      if (p->direzione.y * verso <= 0) continue;
      const float distanza = std::fabs(o->transform().position().y - YDito(g));
      if (distanza < migliore) {
        migliore = distanza;
        x = o->transform().position().x;
      }
    }
    const engine::Vector2 px = Pixel({x, YDito(g), 0});
    if (!st.giu) h.FingerDown(dito, px);
    else h.FingerMove(dito, px);
    st.giu = true;
  }
};

TEST_F(PiratiTest, BetweenTwoPeopleTheOneWhoDefendsWins) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red defends" : "blue defends");
    engine::Random::InitState(17);
    ControllerPirati* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(InGioco(*k));
    Difensore st;
    ASSERT_TRUE(h.RunUntil([&] {
      Difendi(*k, vincitore, st);
      return k->vinto;
    }, 180)) << Registro();
    h.FingerUp(vincitore == Giocatore::ROSSO ? 0 : 1);
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0);
    EXPECT_GT(k->GetPunteggioGiocatore(vincitore), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN
                                                                  : Models::GameFinishedState::BLUE_WIN);
    EXPECT_TRUE(engine::FindObjectsOfType<PallaCannone>(true).empty()) << "nothing outlives the game";
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(PiratiTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  engine::Random::InitState(5);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerPirati* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(InGioco(*k));
    EXPECT_TRUE(k->naveBlu->CPU);
    EXPECT_FALSE(k->naveBlu->touchable->enabled()) << "blue's touch area is the computer's";
    // Red's finger sweeps its shield from side to side.
    h.FingerDown(0, Pixel({0, YDito(Giocatore::ROSSO), 0}));
    int frame = 0;
    ASSERT_TRUE(h.RunUntil([&] {
      const float x = 4 * std::sin(static_cast<float>(++frame) * 0.03f);
      h.FingerMove(0, Pixel({x, YDito(Giocatore::ROSSO), 0}));
      return k->vinto;
    }, 240)) << Registro();
    h.FingerUp(0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

TEST_F(PiratiTest, RedAndBlueFingersInOneFrameEachSteerOnlyTheirOwnShield) {
  ControllerPirati* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Ferma(*k);
  Svuota(*k);
  h.FingerDown(0, Pixel({-3, YDito(Giocatore::ROSSO), 0}));
  h.FingerDown(1, Pixel({2.5f, YDito(Giocatore::BLU), 0}));
  h.Step();
  h.FingerMove(0, Pixel({-3.5f, YDito(Giocatore::ROSSO), 0}));
  h.FingerMove(1, Pixel({3, YDito(Giocatore::BLU), 0}));
  h.RunFor(1);
  EXPECT_NEAR(XScudo(*k, Giocatore::ROSSO), -3.5f, 0.05f);
  EXPECT_NEAR(XScudo(*k, Giocatore::BLU), 3, 0.05f);
  // A finger beyond the bounds takes the shield only to the bound.
  h.FingerMove(0, Pixel({-5.4f, YDito(Giocatore::ROSSO), 0}));
  h.RunFor(1);
  EXPECT_NEAR(XScudo(*k, Giocatore::ROSSO), -4.2f, 0.02f);
  EXPECT_NEAR(XScudo(*k, Giocatore::BLU), 3, 0.05f) << "red's finger does not move blue's shield";
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  EXPECT_FALSE(k->naveRossa->toccoCheHaPremuto);
}

TEST_F(PiratiTest, TheOpeningZoomGoesOutAndBackInRealTime) {
  ControllerPirati* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  EXPECT_FLOAT_EQ(k->telecamera->orthographicSize, k->fovNormale);
  float massimo = 0;
  ASSERT_TRUE(h.RunUntil([&] {
    massimo = std::max(massimo, k->telecamera->orthographicSize);
    return massimo > k->fovNormale + 1 && std::fabs(k->telecamera->orthographicSize - k->fovNormale) < 1e-4f;
  }, 4));
  EXPECT_NEAR(massimo, k->fovLontano, 0.3f);
}

// The cap on balls in play: one for the first 5 s, one more every 5 s up to 8; shots at least 1 s
// apart; at the cap a shot follows as soon as a ball leaves play.
TEST_F(PiratiTest, TheBallCapGrowsEveryFiveSecondsUpToEightAndShotsWaitASecond) {
  ControllerPirati* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return k->poolPalleCannone->inizializzato; }, 2));
  h.RunFor(1);
  EXPECT_EQ(k->palleInGioco, 0) << "no shot before the countdown ends";
  ASSERT_TRUE(h.RunUntil([&] { return k->canTap; }, 3));
  const double inizio = engine::Time::time();
  double ultimoSparo = -10;
  int spari = 0;
  int piuPalle = 0;
  bool svuotato = false;
  ASSERT_TRUE(h.RunUntil([&] {
    k->punteggioRosso = k->punteggioBlu = 20;  // no ship sinks during the count
    const float t = static_cast<float>(engine::Time::time() - inizio);
    const int attesa = std::min(1 + static_cast<int>(std::floor((t - 0.02f) / 5)), 8);
    if (std::fabs(std::fmod(t, 5.0f)) > 0.1f && std::fabs(std::fmod(t, 5.0f) - 5) > 0.1f) {
      EXPECT_EQ(k->palleMassimeInGioco, attesa) << "at " << t << " s";
    }
    EXPECT_LE(k->palleInGioco, k->palleMassimeInGioco);
    piuPalle = std::max(piuPalle, k->palleInGioco.get());
    if (k->timerSparo < 0.5f * h.frameSeconds() && t > 0.05f) {
      if (spari > 0) {
        EXPECT_GE(engine::Time::time() - ultimoSparo, 1 - 1e-3) << "shots at least 1 s apart";
      }
      ultimoSparo = engine::Time::time();
      ++spari;
    }
    // At 2.5 s, with one ball in play (the cap), it leaves play: the next shot is due at once.
    if (!svuotato && t > 2.5f) {
      svuotato = true;
      EXPECT_EQ(k->palleInGioco, 1);
      Svuota(*k);
      h.Step();
      EXPECT_EQ(k->palleInGioco, 1) << "a new ball at once";
      ++spari;
      ultimoSparo = engine::Time::time();
    }
    return t > 42;
  }, 50));
  EXPECT_EQ(k->palleMassimeInGioco, 8);
  EXPECT_GE(piuPalle, 2);
}

// What a shield does to a ball that strikes it: back toward the other ship at (0.65 s, +-1), s the
// strike's offset from the shield's middle clamped to -1..1 (so an edge hit is faster, the
// direction not being normalised), unless the ball has passed the point of no return.
TEST_F(PiratiTest, AShieldTurnsABallBackByWhereItStruckUnlessPastThePointOfNoReturn) {
  ControllerPirati* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Ferma(*k);
  struct Caso {
    Giocatore scudo;
    float dx;     // where the ball strikes, from the shield's middle
    bool oltre;   // from behind the point of no return
    engine::Vector3 dopo;
  };
  const Caso casi[] = {
      {Giocatore::ROSSO, 0, false, {0, 1, 0}},         {Giocatore::ROSSO, 1.15f, false, {0.65f, 1, 0}},
      {Giocatore::ROSSO, -1.15f, false, {-0.65f, 1, 0}}, {Giocatore::ROSSO, 0.5f, false, {0.325f, 1, 0}},
      {Giocatore::BLU, 1.15f, false, {0.65f, -1, 0}},    {Giocatore::BLU, -0.3f, false, {-0.195f, -1, 0}},
      {Giocatore::ROSSO, 0, true, {0, -1, 0}},          {Giocatore::BLU, 0.5f, true, {0, 1, 0}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(testing::Message() << (caso.scudo == Giocatore::ROSSO ? "red" : "blue") << " dx " << caso.dx
                                    << (caso.oltre ? " from behind" : ""));
    Svuota(*k);
    h.Step();
    NavePirata& n = Nave(*k, caso.scudo);
    const engine::Vector3 centro = n.scudo->transform().position();
    const float verso = caso.scudo == Giocatore::ROSSO ? -1.0f : 1.0f;  // the way a ball travels to that ship
    // In front: coming from the field; behind: already past the shield, still travelling on.
    const engine::Vector3 dove = centro + engine::Vector3{caso.dx, caso.oltre ? 0.25f * verso : -0.8f * verso, 0};
    PallaCannone* p = Palla(*k, dove, caso.oltre ? engine::Vector3{0, verso, 0} : engine::Vector3{0, verso, 0});
    ASSERT_TRUE(h.RunUntil([&] { return p->ultimoColliderColpito.get() != nullptr || !p->gameObject().activeSelf(); }, 1));
    ASSERT_TRUE(p->gameObject().activeSelf());
    EXPECT_NEAR(p->direzione.x, caso.dopo.x, 0.02f);
    EXPECT_NEAR(p->direzione.y, caso.dopo.y, 1e-4f);
    if (!caso.oltre && std::fabs(caso.dx) > 1) {
      h.Step();
      EXPECT_GT(p->rigid->velocity().magnitude(), p->velocita * 1.15f) << "an edge hit comes back faster";
    }
    // The same shield again before another is struck changes nothing.
    p->direzione = engine::Vector3{0, verso, 0};
    engine::Collision2D urto;
    urto.collider = p->ultimoColliderColpito.get();
    p->OnCollisionEnter2D(urto);
    EXPECT_EQ(static_cast<const engine::Vector3&>(p->direzione), (engine::Vector3{0, verso, 0})) << "a second contact with the same shield";
  }
}

TEST_F(PiratiTest, CliffBouncesOneToFiveKeepTheSpeedAndEachLaterOneAddsTheIncrement) {
  ControllerPirati* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Ferma(*k);
  Svuota(*k);
  PallaCannone* p = Palla(*k, {0, 4, 0}, {1, 0, 0});
  ASSERT_NE(p, nullptr);
  const float base = p->velocitaIniziale;
  int visti = 0;
  ASSERT_TRUE(h.RunUntil([&] {
    if (p->rimbalzi > visti) {
      visti = p->rimbalzi;
      const float attesa = visti <= 5 ? base : std::min(base + p->incrementoVelocita * static_cast<float>(visti - 5), p->velocitaMassima);
      EXPECT_FLOAT_EQ(p->velocita, attesa) << "after bounce " << visti;
      EXPECT_GT(p->direzione.x * (p->transform().position().x < 0 ? 1.0f : -1.0f), 0) << "reflected off the cliff";
    }
    return visti >= 13;
  }, 60));
  EXPECT_FLOAT_EQ(p->velocita, p->velocitaMassima) << "no faster than the top speed";
  // Leaving play resets it for its next shot.
  p->Esplodi();
  EXPECT_EQ(p->rimbalzi, 0);
  EXPECT_EQ(p->velocita, base);
  EXPECT_EQ(p->gameObject().layer, engine::LayerMask::NameToLayer("CollideSoloConUno"));
}

TEST_F(PiratiTest, ABallReachingAShipCostsALifeAndTheLastLifeGivesTheOtherTheWin) {
  ControllerPirati* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Ferma(*k);
  Svuota(*k);
  // Past blue's shield toward blue's hull.
  PallaCannone* p = Palla(*k, {3.8f, 7.3f, 0}, {0, 1, 0});
  ASSERT_TRUE(h.RunUntil([&] { return !p->gameObject().activeSelf(); }, 1));
  EXPECT_EQ(k->punteggioBlu, k->vitaIniziale - 1);
  EXPECT_EQ(k->punteggioRosso, k->vitaIniziale);
  EXPECT_EQ(k->palleInGioco, 0);
  EXPECT_TRUE(PeltoTween::IsTweening(&k->naveBlu->scafoNave->gameObject())) << "the hull flashes";
  k->punteggioRosso = 1;
  PallaCannone* q = Palla(*k, {-3.8f, -7.3f, 0}, {0, -1, 0});
  ASSERT_TRUE(h.RunUntil([&] { return !q->gameObject().activeSelf(); }, 1));
  EXPECT_TRUE(k->vinto);
  EXPECT_EQ(k->punteggioRosso, 0);
  // After the win a ball reaching a ship changes nothing.
  PallaCannone* r = Palla(*k, {3.8f, 7.3f, 0}, {0, 1, 0});
  ASSERT_TRUE(h.RunUntil([&] { return !r->gameObject().activeSelf(); }, 1));
  EXPECT_EQ(k->punteggioBlu, k->vitaIniziale - 1);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

// The computer's shield, from set strengths: it aims at the highest ball below it plus
// 2 x (1 - strength) to the right and follows at 0.1 to 0.8 of its speed; with no ball its target
// drifts right by that offset every frame (at strength 1 it stays put).
TEST_F(PiratiTest, TheComputersShieldAimsAndFollowsByItsStrength) {
  ControllerPirati* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Ferma(*k);
  NavePirata& blu = *k->naveBlu;
  struct Caso {
    float forza;
  };
  for (const Caso caso : {Caso{1}, Caso{0.5f}, Caso{0}}) {
    SCOPED_TRACE(caso.forza);
    Svuota(*k);
    blu.difficoltaCPU = caso.forza;
    // No ball: the target drifts right until the bound, or stays at strength 1.
    blu.posizioneVoluta = -3;
    h.Step(3);
    const float attesa = caso.forza == 1 ? -3.0f : std::min(-3 + 3 * (1 - caso.forza) * 2, 4.2f);
    EXPECT_NEAR(blu.posizioneVoluta, attesa, 1e-3f);
    h.RunFor(3);
    if (caso.forza < 1) {
      EXPECT_FLOAT_EQ(blu.posizioneVoluta, blu.LimiteDestro());
    }
    // Two balls below it: it aims at the higher, offset to the right.
    blu.scudo->transform().SetPosition({-2, blu.scudo->transform().position().y, 0});
    PallaCannone* bassa = Palla(*k, {-3, -1, 0}, {0, 0.0001f, 0});
    PallaCannone* alta = Palla(*k, {-1.5f, 2, 0}, {0, 0.0001f, 0});
    (void)bassa;
    const float x0 = blu.scudo->transform().position().x;
    h.Step();
    EXPECT_NEAR(blu.posizioneVoluta, std::clamp(alta->transform().position().x + (1 - caso.forza) * 2, -4.2f, 4.2f), 1e-3f);
    const float f = static_cast<float>(h.frameSeconds()) * blu.velocitaLerp * (0.1f + 0.7f * caso.forza);
    EXPECT_NEAR(blu.scudo->transform().position().x, x0 + (blu.posizioneVoluta - x0) * f, 2e-3f);
  }
}

// What the computer does at each setting, through the real path (its strength copied at the end
// of the countdown): the offset of its aim shrinks and its follow speed grows from Easy to Hard,
// and so it turns back more of the balls that come at it.
TEST_F(PiratiTest, TheComputersShieldFollowsItsDifficulty) {
  engine::Random::InitState(29);
  float offsetPrima = 10, respintePrima = -1;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerPirati* k = Avvia(true, d);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(InGioco(*k));
    Ferma(*k);
    NavePirata& blu = *k->naveBlu;
    EXPECT_GE(blu.difficoltaCPU, k->PrendiIntervalloDifficolta().x);
    EXPECT_LE(blu.difficoltaCPU, k->PrendiIntervalloDifficolta().y);
    const float offset = (1 - blu.difficoltaCPU) * 2;
    EXPECT_LT(offset, offsetPrima);
    offsetPrima = offset;
    int respinte = 0;
    for (int i = 0; i < 12; ++i) {
      Svuota(*k);
      k->punteggioRosso = k->punteggioBlu = 20;
      const float x = -3.5f + 7 * static_cast<float>(i % 6) / 5;
      PallaCannone* p = Palla(*k, {x, -2, 0}, {i % 2 ? 0.3f : -0.3f, 1, 0});
      ASSERT_TRUE(h.RunUntil([&] { return !p->gameObject().activeSelf() || p->direzione.y < 0; }, 4));
      respinte += p->gameObject().activeSelf();
      blu.difficoltaCPU = std::clamp(blu.difficoltaCPU, k->PrendiIntervalloDifficolta().x, k->PrendiIntervalloDifficolta().y);
    }
    EXPECT_GE(respinte, respintePrima) << "a stronger computer turns back at least as many";
    respintePrima = static_cast<float>(respinte);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  EXPECT_GE(respintePrima, 9) << "at Hard it turns back most balls";
}

using CasoPirati = CasoGuasto<ControllerPirati>;
class PiratiTemplateTest : public PiratiTest, public ::testing::WithParamInterface<CasoPirati> {};

TEST_P(PiratiTemplateTest, ABadTemplateIsRefusedByNameAndTheGameCloses) {
  const CasoPirati& caso = GetParam();
  ControllerPirati* k = AvviaGuasto<ControllerPirati>("42_PIRATI", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerPirati: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Campi, PiratiTemplateTest,
    ::testing::Values(
        CasoPirati{"pool_too_small", [](ControllerPirati& k) { k.poolPalleCannone->numeroOggetti = 7; },
                   "poolPalleCannone.numeroOggetti must be at least palleMassimeInGiocoAlMassimo (8), found 7"},
        CasoPirati{"more_balls_than_the_pool", [](ControllerPirati& k) { k.palleMassimeInGiocoAlMassimo = 9; },
                   "poolPalleCannone.numeroOggetti must be at least palleMassimeInGiocoAlMassimo (9), found 8"},
        CasoPirati{"no_muzzle", [](ControllerPirati& k) { k.bocchePalleCannone.clear(); }, "bocchePalleCannone is empty"},
        CasoPirati{"no_ball_cap", [](ControllerPirati& k) { k.palleMassimeInGioco = 0; }, "palleMassimeInGioco must be at least 1"},
        CasoPirati{"no_lives", [](ControllerPirati& k) { k.vitaIniziale = 0; }, "vitaIniziale must be at least 1"},
        CasoPirati{"one_bound", [](ControllerPirati& k) { k.naveBlu->vincoliMassimoScudo.pop_back(); },
                   "naveBlu.vincoliMassimoScudo needs two points"},
        CasoPirati{"no_shield", [](ControllerPirati& k) { k.naveRossa->scudo = {}; }, "naveRossa needs its scudo and scudoMesh"}),
    [](const ::testing::TestParamInfo<CasoPirati>& i) { return std::string(i.param.nome); });

TEST_F(PiratiTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerPirati* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  h.RunFor(1);
  Ferma(*k);
  Svuota(*k);
  Palla(*k, {-1.5f, 2.5f, 0}, {0.4f, 1, 0});
  Palla(*k, {2, -3, 0}, {-0.65f, -1, 0});
  h.RunFor(0.2);
  engine::RenderSystem::RequestFrame();
  h.Step();
  const char* dove = std::getenv("PIRATI_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/pirati.png";
  ASSERT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  // The sails in the players' colours, each shield where it stands, the sea between.
  EXPECT_GT(QuotaIntorno(px, {0.9f, -8.9f, 0}, 0.15f, Rosso, cam), 0.6f) << "red's middle sail";
  EXPECT_GT(QuotaIntorno(px, {-0.9f, 8.9f, 0}, 0.15f, Blu, cam), 0.6f) << "blue's middle sail";
  EXPECT_GT(QuotaIntorno(px, k->naveRossa->scudo->transform().position() + engine::Vector3{0, 0.1f, 0}, 0.12f, Rosso, cam), 0.4f)
      << "red's shield";
  const engine::Color32 mare = ColoreA(px, {2.5f, 0.6f, 0}, cam);
  EXPECT_GT(mare.g, mare.r + 60) << "the sea";
  EXPECT_GT(mare.b, mare.r + 60);
  engine::RenderSystem::Shutdown();
}

}  // namespace
