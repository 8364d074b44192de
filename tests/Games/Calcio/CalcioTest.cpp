// Soccer played through its real template by scripted fingers on the 720 x 1280 screen: red's
// finger (id 0) steers red's joystick in the lower half, blue's (id 1) blue's in the upper half.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/Calcio/ControllerCalcio.h"
#include "Games/Calcio/GiocatoreCalcio.h"
#include "Games/Calcio/PalloneCalcio.h"
#include "Games/Calcio/SquadraCalcio.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::Calcio::ControllerCalcio;
using Quorvane::Vessaros::Calcio::GiocatoreCalcio;
using Quorvane::Vessaros::Calcio::SquadraCalcio;
using Ruolo = GiocatoreCalcio::Ruolo;

namespace {

// Where each player's finger goes down: the middle of its half, a little towards its edge.
const engine::Vector2 kPressione[2] = {{360, 320}, {360, 960}};

class CalcioTest : public ShellTest {
 protected:
  ControllerCalcio* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("16_CALCIO", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerCalcio>() : nullptr;
  }
  bool AttendiInizio(const ControllerCalcio& k) { return h.RunUntil([&] { return k.canTap; }, 5); }
  static SquadraCalcio& Squadra(ControllerCalcio& k, Giocatore g) { return *k.squadre[g == Giocatore::ROSSO ? 0 : 1]; }
  static GiocatoreCalcio& Gioc(ControllerCalcio& k, Giocatore g, Ruolo r) {
    return *Squadra(k, g).giocatoriSquadra[static_cast<size_t>(r)];
  }
  static engine::Rigidbody2D& Corpo(GiocatoreCalcio& f) { return *f.GetComponent<engine::Rigidbody2D>(); }
  static engine::Rigidbody2D& Palla(ControllerCalcio& k) { return *k.palla->GetComponent<engine::Rigidbody2D>(); }
  static void Metti(engine::Rigidbody2D& rb, engine::Vector2 p) {
    rb.SetVelocity({0, 0});
    rb.SetPosition(p);
  }
  // The finger's offset on the glass that runs a team towards world direction `d` (either stick
  // reads the glass's directions as the pitch's).
  static engine::Vector2 Spostamento(engine::Vector2 d) { return d.normalized() * 60.0f; }
  // `g` steers its team so that its attacker runs at the point just behind the ball, kicking it on
  // towards the other goal, until the result is reported (false after `secondi`). With `lontano`
  // the other player holds its stick to the side, drawing its goalkeeper off the middle of its goal.
  bool AttaccaFinche(ControllerCalcio& k, Giocatore g, double secondi, bool lontano = false) {
    const int dito = g == Giocatore::ROSSO ? 0 : 1;
    const int altro = 1 - dito;
    bool giu = false, altroGiu = false;
    const bool fatto = h.RunUntil([&] {
      if (k.finished) return true;
      if (lontano && k.canTap) {
        if (!altroGiu) h.FingerDown(altro, kPressione[altro]);
        else h.FingerMove(altro, kPressione[altro] + engine::Vector2{60, 0});
        altroGiu = true;
      }
      if (!k.canTap) {
        if (giu) h.FingerUp(dito);
        giu = false;
        return false;
      }
      const engine::Vector3 b = k.palla->transform().position();
      const engine::Vector3 a = Gioc(k, g, Ruolo::Attaccante).transform().position();
      const float dietro = g == Giocatore::ROSSO ? -1.0f : 1.0f;
      const engine::Vector2 d{b.x - a.x, b.y + dietro - a.y};
      if (!giu) {
        h.FingerDown(dito, kPressione[dito]);
        giu = true;
      } else {
        h.FingerMove(dito, kPressione[dito] + Spostamento(d));
      }
      return false;
    }, secondi);
    if (giu) h.FingerUp(dito);
    if (altroGiu) h.FingerUp(altro);
    return fatto;
  }
};

TEST_F(CalcioTest, RedAndBlueEachWinBetweenTwoPeople) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red wins" : "blue wins");
    ControllerCalcio* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k)) << Registro();
    ASSERT_TRUE(AttaccaFinche(*k, vincitore, 150, true)) << k->punteggioRosso << "-" << k->punteggioBlu << Registro();
    EXPECT_GT(k->GetPunteggioGiocatore(vincitore), k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)));
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita,
              vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(CalcioTest, BothSticksAtOnceEachRunOnlyTheirOwnTeam) {
  ControllerCalcio* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio(*k));
  h.FingerDown(0, kPressione[0]);
  h.FingerDown(1, kPressione[1]);
  h.Step();
  // Red's finger right, blue's finger left on the glass.
  h.FingerMove(0, kPressione[0] + engine::Vector2{60, 0});
  h.FingerMove(1, kPressione[1] + engine::Vector2{-60, 0});
  h.RunFor(0.4);
  for (Ruolo r : {Ruolo::Attaccante, Ruolo::Difensore, Ruolo::Portiere}) {
    EXPECT_GT(Corpo(Gioc(*k, Giocatore::ROSSO, r)).velocity().x, 1) << static_cast<int>(r);
    EXPECT_LT(Corpo(Gioc(*k, Giocatore::BLU, r)).velocity().x, -1) << static_cast<int>(r);
    EXPECT_TRUE(Gioc(*k, Giocatore::ROSSO, r).isRunning);
  }
  // Red lets go: red's team stops running, blue's runs on.
  h.FingerUp(0);
  h.RunFor(0.8);
  for (Ruolo r : {Ruolo::Attaccante, Ruolo::Difensore, Ruolo::Portiere}) {
    EXPECT_FALSE(Gioc(*k, Giocatore::ROSSO, r).isRunning);
    EXPECT_LT(std::abs(Corpo(Gioc(*k, Giocatore::ROSSO, r)).velocity().x), 0.5f);
    EXPECT_TRUE(Gioc(*k, Giocatore::BLU, r).isRunning);
  }
}

// The clock: a whole second off at a time, never below 0 on screen, in the pitch's centre for the
// last ten seconds; at time up a lead wins at once and a level score starts the golden goal.
TEST_F(CalcioTest, TheClockCountsDownMovesToTheCentreAndEndsTheMatch) {
  ControllerCalcio* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio(*k));
  engine::TextMesh& t = *k->scrittaSecondi;
  const engine::Vector3 aLato = t.transform().position();
  EXPECT_EQ(t.text, std::to_string(k->tempoMatch));
  h.RunFor(1.02);
  EXPECT_EQ(k->timerMatch, k->tempoMatch - 1);
  EXPECT_EQ(t.text, std::to_string(k->tempoMatch - 1));
  k->timerMatch = 11;
  ASSERT_TRUE(h.RunUntil([&] { return k->timerMatch == 10; }, 1.1));
  EXPECT_EQ(t.transform().position(), aLato) << "at the side until the last ten seconds";
  ASSERT_TRUE(h.RunUntil([&] { return k->timerMatch == 9; }, 1.1));
  EXPECT_EQ(t.text, "9");
  EXPECT_NEAR(t.transform().position().x, 0, 1e-4f);
  EXPECT_NEAR(t.transform().position().y, 0, 1e-4f);
  EXPECT_EQ(t.alignment, engine::TextAlignment::Center);
  // Level at time up: the golden goal, the clock stopped, play going on.
  k->timerMatch = 1;
  ASSERT_TRUE(h.RunUntil([&] { return !k->matchInCorso; }, 1.1));
  EXPECT_EQ(t.text, "<size=25>GOLDEN\nGOAL</size>");
  EXPECT_FALSE(k->finished);
  EXPECT_TRUE(k->canTap);
  h.RunFor(1.5);
  EXPECT_EQ(k->timerMatch, 0) << "the clock has stopped";
  // With a lead at time up the result is reported at once.
  c->ChiudiScena();
  ASSERT_TRUE(AttendiMenu());
  k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  k->punteggioBlu = 1;
  k->timerMatch = 1;
  ASSERT_TRUE(h.RunUntil([&] { return k->finished.get(); }, 1.1));
  EXPECT_EQ(k->scrittaSecondi->text, "0") << "never below 0";
  EXPECT_TRUE(Palla(*k).isKinematic());
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

// A goal in the last second is counted after the pause; the clock running out level meanwhile,
// that goal decides the golden goal. A second goal trigger during the pause counts nothing.
TEST_F(CalcioTest, AGoalInTheLastSecondDecidesTheGoldenGoalAndASecondTriggerIsIgnored) {
  ControllerCalcio* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio(*k));
  k->timerMatch = 1;
  k->timerAggiornamento = 0.5f;
  Metti(Palla(*k), {1.4f, 15});
  Palla(*k).SetVelocity({0, 20});
  ASSERT_TRUE(h.RunUntil([&] { return k->isScoringGoal.get(); }, 1));
  EXPECT_FALSE(k->canTap);
  EXPECT_TRUE(Palla(*k).isKinematic()) << "the ball stops at once";
  k->Goal(Giocatore::BLU);  // another trigger during the pause
  ASSERT_TRUE(h.RunUntil([&] { return !k->matchInCorso; }, 0.7));
  EXPECT_EQ(k->punteggioRosso + k->punteggioBlu, 0) << "not counted before the pause ends";
  EXPECT_EQ(k->scrittaSecondi->text, "<size=25>GOLDEN\nGOAL</size>");
  ASSERT_TRUE(h.RunUntil([&] { return k->finished.get(); }, 1));
  EXPECT_EQ(k->punteggioRosso, 1);
  EXPECT_EQ(k->punteggioBlu, 0);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

TEST_F(CalcioTest, AGoalCountsForTheOtherSideThenEverythingRestarts) {
  struct Caso {
    const char* nome;
    float y, vy;
    int rosso, blu;
  };
  for (const Caso caso : {Caso{"IntoBluesGoal", 15, 20, 1, 0}, Caso{"IntoRedsGoal", -15, -20, 0, 1}}) {
    SCOPED_TRACE(caso.nome);
    ControllerCalcio* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k));
    GiocatoreCalcio& a = Gioc(*k, Giocatore::ROSSO, Ruolo::Attaccante);
    const engine::Vector3 inizio = a.transform().position();
    Metti(Corpo(a), {6, 6});
    Metti(Palla(*k), {1.4f, caso.y});
    Palla(*k).SetVelocity({0, caso.vy});
    ASSERT_TRUE(h.RunUntil([&] { return k->isScoringGoal.get(); }, 1));
    ASSERT_TRUE(h.RunUntil([&] { return k->punteggioRosso + k->punteggioBlu > 0; }, 1.2));
    EXPECT_EQ(k->punteggioRosso, caso.rosso);
    EXPECT_EQ(k->punteggioBlu, caso.blu);
    h.Step();
    EXPECT_NEAR(Palla(*k).position().magnitude(), 0, 1e-3f) << "the ball back on the spot";
    EXPECT_FALSE(Palla(*k).isKinematic());
    EXPECT_NEAR(a.transform().position().y, inizio.y, 1e-3f) << "the teams back in place";
    EXPECT_FALSE(k->canTap);
    ASSERT_TRUE(h.RunUntil([&] { return k->canTap; }, 1.2));
    EXPECT_FALSE(k->isScoringGoal);
    EXPECT_FALSE(k->finished) << "a goal does not end the match";
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// A defender pushed over its limit is put back on it; a goalkeeper stays in its box.
TEST_F(CalcioTest, DefendersKeepTheirHalfAndGoalkeepersTheirBox) {
  ControllerCalcio* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio(*k));
  struct Caso {
    Giocatore g;
    Ruolo r;
    engine::Vector2 messo, atteso;
  };
  const Caso casi[] = {{Giocatore::ROSSO, Ruolo::Difensore, {2, 3}, {2, -1}},
                       {Giocatore::BLU, Ruolo::Difensore, {-2, -4}, {-2, 1}},
                       {Giocatore::ROSSO, Ruolo::Difensore, {3, -5}, {3, -5}},
                       {Giocatore::ROSSO, Ruolo::Portiere, {6, -12}, {4, -16}},
                       {Giocatore::BLU, Ruolo::Portiere, {-7, 15}, {-4, 16}},
                       {Giocatore::ROSSO, Ruolo::Attaccante, {2, 8}, {2, 8}}};
  for (const Caso& caso : casi) {
    GiocatoreCalcio& f = Gioc(*k, caso.g, caso.r);
    Metti(Corpo(f), caso.messo);
    h.Step(2);
    EXPECT_NEAR(Corpo(f).position().x, caso.atteso.x, 0.05f) << static_cast<int>(caso.r);
    EXPECT_NEAR(Corpo(f).position().y, caso.atteso.y, 0.11f) << static_cast<int>(caso.r);
    f.Resetta();
  }
}

// Every touch kicks the ball at the centre of the goal the toucher attacks.
TEST_F(CalcioTest, ATouchKicksAtTheOtherGoalsCentre) {
  ControllerCalcio* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio(*k));
  for (Giocatore g : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(g == Giocatore::ROSSO ? "red" : "blue");
    const engine::Vector2 palla{4, 2};
    Metti(Palla(*k), palla);
    // Only the footballer's trigger reaches the ball, from behind the way it kicks.
    GiocatoreCalcio& f = Gioc(*k, g, Ruolo::Attaccante);
    Metti(Corpo(f), {palla.x - 1.45f, palla.y});
    h.Step(6);
    const engine::Vector2 verso = (engine::Vector2{0, g == Giocatore::ROSSO ? 18.0f : -18.0f} - palla).normalized();
    const engine::Vector2 v = Palla(*k).velocity();
    ASSERT_GT(v.magnitude(), 3);
    EXPECT_GT(engine::Vector2::Dot(v.normalized(), verso), 0.97f);
    f.Resetta();
    Metti(Corpo(f), {-6, g == Giocatore::ROSSO ? -6.0f : 6.0f});
    Metti(Palla(*k), {0, 0});
    h.Step();
  }
}

// The computer through its real path: each blue footballer runs at the point just above the ball
// with an input as long as the computer's strength, so a stronger computer runs harder.
TEST_F(CalcioTest, TheComputerRunsAtTheBallHarderTheStrongerItIs) {
  std::vector<float> velocita;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerCalcio* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k));
    EXPECT_FALSE(k->controlliGiocatoreCPU->activeSelf()) << "blue's stick is hidden";
    Palla(*k).SetIsKinematic(true);
    Metti(Palla(*k), {-5, 6});
    GiocatoreCalcio& a = Gioc(*k, Giocatore::BLU, Ruolo::Attaccante);
    Metti(Corpo(a), {5, 12});
    h.RunFor(0.25);
    const engine::Vector2 v = Corpo(a).velocity();
    const engine::Vector2 verso = (engine::Vector2{-5, 7} - Corpo(a).position()).normalized();
    EXPECT_GT(engine::Vector2::Dot(v.normalized(), verso), 0.95f) << "towards the point above the ball";
    EXPECT_NEAR(a.direzione.magnitude(), k->difficoltaCalcolata, 1e-4f);
    velocita.push_back(v.magnitude());
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  EXPECT_LT(velocita[0], velocita[1]);
  EXPECT_LT(velocita[1], velocita[2]);
}

TEST_F(CalcioTest, AfterTheFinalWhistleTheBallStaysStillAndTheTeamsStillRun) {
  ControllerCalcio* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio(*k));
  k->punteggioRosso = 2;
  k->timerMatch = 1;
  ASSERT_TRUE(h.RunUntil([&] { return k->finished.get(); }, 1.1));
  const engine::Vector2 p = Palla(*k).position();
  GiocatoreCalcio& a = Gioc(*k, Giocatore::ROSSO, Ruolo::Attaccante);
  Metti(Corpo(a), {p.x, p.y - 1.45f});
  h.FingerDown(0, kPressione[0]);
  h.Step();
  h.FingerMove(0, kPressione[0] + engine::Vector2{0, 60});
  h.RunFor(0.5);
  EXPECT_GT(Corpo(a).velocity().magnitude() + std::abs(Corpo(a).position().y - (p.y - 1.45f)), 0.5f)
      << "the footballers still answer the stick";
  EXPECT_NEAR((Palla(*k).position() - p).magnitude(), 0, 1e-4f) << "the ball does not move";
  h.FingerUp(0);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

TEST_F(CalcioTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  engine::Random::InitState(5);
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerCalcio* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k)) << Registro();
    // Red holds its stick to the side: its goalkeeper leaves the middle of the goal to the computer.
    h.FingerDown(0, kPressione[0]);
    h.Step();
    h.FingerMove(0, kPressione[0] + engine::Vector2{60, 0});
    ASSERT_TRUE(h.RunUntil([&] { return k->finished.get(); }, 150)) << k->punteggioRosso << "-" << k->punteggioBlu << Registro();
    h.FingerUp(0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_TRUE(engine::FindObjectsOfType<GiocatoreCalcio>(true).empty());
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerCalcio>;

class CalcioTemplateGuasto : public CalcioTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(CalcioTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerCalcio* k = AvviaGuasto<ControllerCalcio>("16_CALCIO", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerCalcio: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, CalcioTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"OneTeam", [](ControllerCalcio& k) { k.squadre.pop_back(); }, "squadre must hold 2 teams, found 1"},
        CasoGuasto{"TeamsSwapped", [](ControllerCalcio& k) { std::swap(k.squadre[0], k.squadre[1]); },
                   "squadre[0].giocatore must be ROSSO"},
        CasoGuasto{"TwoFootballers", [](ControllerCalcio& k) { k.squadre[1]->giocatoriSquadra.pop_back(); },
                   "squadre[1].giocatoriSquadra must hold 3 footballers, found 2"},
        CasoGuasto{"RedInBluesTeam", [](ControllerCalcio& k) { k.squadre[1]->giocatoriSquadra[2]->giocatore = Giocatore::ROSSO; },
                   "squadre[1].giocatoriSquadra[2].giocatore must be BLU"},
        CasoGuasto{"NoSpeedCap", [](ControllerCalcio& k) { k.squadre[0]->giocatoriSquadra[1]->velocitaMassima = 0; },
                   "squadre[0].giocatoriSquadra[1].velocitaMassima must be above 0, found 0.000000"},
        CasoGuasto{"ZeroSlotFactor", [](ControllerCalcio& k) { k.squadre[1]->modificatoriGiocatori[0] = 0; },
                   "squadre[1].modificatoriGiocatori[0] must be above 0, found 0.000000"},
        CasoGuasto{"TwoSlotFactors", [](ControllerCalcio& k) { k.squadre[0]->modificatoriGiocatori.pop_back(); },
                   "squadre[0].modificatoriGiocatori must hold 3 factors, found 2"},
        CasoGuasto{"NoBall", [](ControllerCalcio& k) { k.palla = {}; }, "palla is missing or has no 2D body"},
        CasoGuasto{"NoClock", [](ControllerCalcio& k) { k.scrittaSecondi = {}; }, "scrittaSecondi is missing"},
        CasoGuasto{"NoMatchTime", [](ControllerCalcio& k) { k.tempoMatch = 0; }, "tempoMatch must be above 0, found 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(CalcioTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerCalcio* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  h.RunFor(1.2);
  // Red's attacker running up at the ball, blue's attacker coming down.
  const engine::Vector2 rosso{610, 140}, blu{110, 1140};  // out of the footballers' way
  h.FingerDown(0, rosso);
  h.FingerDown(1, blu);
  h.Step();
  h.FingerMove(0, rosso + engine::Vector2{20, 60});
  h.FingerMove(1, blu + engine::Vector2{20, 60});
  h.RunFor(0.3);
  const char* dove = std::getenv("CALCIO_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/calcio.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  // Each footballer's shirt in its side's colour, beside its head.
  for (Giocatore g : {Giocatore::ROSSO, Giocatore::BLU})
    for (Ruolo r : {Ruolo::Attaccante, Ruolo::Difensore, Ruolo::Portiere}) {
      const engine::Transform& m = *Gioc(*k, g, r).mesh;
      const engine::Vector3 spalla = m.position() + m.right() * 0.6f;
      if (g == Giocatore::ROSSO) EXPECT_GT(QuotaIntorno(px, spalla, 0.12f, Rosso, cam), 0.6f) << static_cast<int>(r);
      else EXPECT_GT(QuotaIntorno(px, spalla, 0.12f, Blu, cam), 0.6f) << static_cast<int>(r);
    }
  // Grass away from the lines, the white halfway line at the side of the pitch.
  const engine::Color32 prato = ColoreA(px, {-6, 5, 0}, cam);
  EXPECT_GT(prato.g, prato.r + 30);
  EXPECT_GT(prato.g, prato.b + 20);
  const engine::Color32 linea = ColoreA(px, {-6.5f, 0, 0}, cam);
  EXPECT_GT(linea.r, 200);
  EXPECT_GT(linea.g, 200);
  engine::RenderSystem::Shutdown();
}

}  // namespace
