// Star chase played through its real template on the 720 x 1280 screen (64 pixels a world unit,
// the origin at the centre). Each player thrusts with the on-screen stick of their own half: a
// finger down anywhere in the half shows the stick under it, and moving the finger 80 pixels
// deflects it fully. Red's finger is id 0, blue's id 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/Astronavi/BucoNero.h"
#include "Games/Astronavi/ControllerAstronavi.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Comportamenti/Muovi.h"
#include "toolkit/Tocco/JoystickMobile.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Astronavi;
using engine::Vector2;
using engine::Vector3;
using sterzotest::Corpo;
using sterzotest::Lascia;
using sterzotest::Pos;
using sterzotest::Premi;
using sterzotest::kCentroBlu;
using sterzotest::kCentroRosso;

namespace {

class AstronaviTest : public ShellTest {
 protected:
  ControllerAstronavi* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("44_ASTRONAVI", cpu, d);
    if (!AttendiGioco()) return nullptr;
    g = c->scenaAttiva->GetComponent<ControllerAstronavi>();
    return g;
  }
  bool AttendiInizio() { return h.RunUntil([&] { return g->canTap; }, 5); }
  Astronave& Rosso() const { return *g->astronaveRosso; }
  Astronave& Blu() const { return *g->astronaveBlu; }
  static void Metti(Astronave& a, Vector2 dove) {
    Corpo(a).SetVelocity(Vector2::zero());
    Corpo(a).SetPosition(dove);
  }
  // No star and no black hole come by themselves from now on.
  void SenzaStelleNeBuchi() {
    PeltoTween::Cancella(&g->gameObject());
    g->stella->SetActive(false);
    g->sogliaBucoNero = 1e6f;
  }
  // A touchable star at `dove`, as the game makes one.
  void StellaA(Vector2 dove) {
    PeltoTween::Cancella(g->stella.get());
    g->stella->transform().SetPosition({dove.x, dove.y, 0});
    g->stella->transform().SetLocalScale(Vector3::one());
    g->stella->SetActive(true);
    g->stellaCollider->SetEnabled(true);
  }
  bool StellaToccabile() const { return g->stella->activeSelf() && g->stellaCollider->enabled(); }

  ControllerAstronavi* g = nullptr;
};

TEST_F(AstronaviTest, TwoSticksHeldAtOnceEachMoveOnlyTheirOwnShip) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaStelleNeBuchi();
  Metti(Rosso(), {0, -4});
  Metti(Blu(), {0, 4});
  // Red thrusts right, blue (facing it from the far end) to its own right, the screen's left.
  h.FingerDown(0, kCentroRosso);
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(0, kCentroRosso + Vector2(80, 0));
  h.FingerMove(1, kCentroBlu + Vector2(-80, 0));
  h.RunFor(0.5);
  EXPECT_TRUE(Rosso().motoreAcceso && Blu().motoreAcceso);
  EXPECT_GT(Corpo(Rosso()).velocity().x, 2);
  EXPECT_NEAR(Corpo(Rosso()).velocity().y, 0, 0.05f) << "red's stick moves red along x only";
  EXPECT_LT(Corpo(Blu()).velocity().x, -2);
  EXPECT_NEAR(Corpo(Blu()).velocity().y, 0, 0.05f);
  // The drawn ships turn toward their thrust.
  EXPECT_GT(Rosso().mesh->up().x, 0.9f);
  EXPECT_LT(Blu().mesh->up().x, -0.9f);
  // Blue lets go: its engine is off and it only drifts; red thrusts on.
  Lascia(h, 1);
  EXPECT_FALSE(Blu().motoreAcceso);
  EXPECT_EQ(static_cast<Vector2>(Blu().direzione), Vector2::zero());
  const float bluPrima = Corpo(Blu()).velocity().magnitude(), rossoPrima = Corpo(Rosso()).velocity().magnitude();
  h.RunFor(0.3);
  EXPECT_LT(Corpo(Blu()).velocity().magnitude(), bluPrima);
  EXPECT_GT(Corpo(Rosso()).velocity().magnitude(), rossoPrima);
  Lascia(h, 0);
}

TEST_F(AstronaviTest, AgainstTheComputerBluesStickIsHiddenAndBlueFliesItself) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  EXPECT_TRUE(Blu().CPU);
  EXPECT_FALSE(Rosso().CPU);
  ASSERT_TRUE(AttendiInizio());
  EXPECT_FALSE(c->scenaAttiva->transform().Find("Comandi/JoystickBlu")->gameObject().activeSelf());
  SenzaStelleNeBuchi();
  Metti(Rosso(), {0, -6});
  Metti(Blu(), {0, 6});
  // No star: it flies at the red ship; a finger in blue's half changes nothing.
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(1, kCentroBlu + Vector2(80, 0));
  h.RunFor(0.4);
  EXPECT_TRUE(Blu().motoreAcceso);
  EXPECT_LT(Corpo(Blu()).velocity().y, -0.5f);
  EXPECT_NEAR(Corpo(Blu()).velocity().x, 0, 0.05f);
  // A star at its right: it turns to it.
  StellaA({4, Pos(Blu()).y});
  h.RunFor(0.4);
  EXPECT_GT(Corpo(Blu()).velocity().x, 0.5f);
  Lascia(h, 1);
}

TEST_F(AstronaviTest, BetweenTwoPeopleTheFirstToTheTargetWins) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red" : "blue");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    g->punteggioPerVincere = 2;
    ASSERT_TRUE(AttendiInizio());
    const bool rosso = vincitore == Giocatore::ROSSO;
    Astronave& chi = rosso ? Rosso() : Blu();
    // Each star that comes up, the winner's ship is put 2.5 below (red) or above (blue) it and flies
    // into it with its stick.
    while (!g->vinto) {
      ASSERT_TRUE(h.RunUntil([&] { return StellaToccabile(); }, 6)) << Registro();
      Metti(chi, Pos(g->stella->transform()) + Vector2(0, rosso ? -2.5f : 2.5f));
      Premi(h, rosso ? 0 : 1, rosso ? kCentroRosso : kCentroBlu, {0, rosso ? 1.0f : -1.0f});
      ASSERT_TRUE(h.RunUntil([&] { return !StellaToccabile(); }, 2));
      Lascia(h, rosso ? 0 : 1);
    }
    EXPECT_EQ(g->GetPunteggioGiocatore(vincitore), 2);
    EXPECT_EQ(g->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, rosso ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
  }
}

TEST_F(AstronaviTest, TheFirstStarComesAfterTheCountdownAndATakenStarTheNextOne) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  // Nothing is scheduled while the countdown runs; the star is hidden.
  const auto programmata = [&] { return PeltoTween::IsTweening(&g->gameObject(), Tween::TipoTween::DelayedCall); };
  EXPECT_FALSE(programmata());
  ASSERT_TRUE(AttendiInizio());
  EXPECT_FALSE(g->stella->activeSelf());
  EXPECT_TRUE(programmata()) << "the first star is scheduled when play starts";
  const double inizio = engine::Time::time();
  ASSERT_TRUE(h.RunUntil([&] { return g->stella->activeSelf(); }, 6));
  const double dopo = engine::Time::time() - inizio;
  EXPECT_GE(dopo, 2.0 - 1.0 / 60);
  EXPECT_LE(dopo, 5.0 + 1.0 / 60);
  EXPECT_FALSE(g->stellaCollider->enabled()) << "not touchable while it comes up";
  ASSERT_TRUE(h.RunUntil([&] { return StellaToccabile(); }, g->velocitaEntrata + 0.1));
  // Taken: it flies toward the taker's stick, shrinks and goes; the next one is 2 to 5 s away.
  g->PrendiStella(&g->astronaveRosso->joystick->gameObject(), Giocatore::ROSSO);
  EXPECT_EQ(g->punteggioRosso, 1);
  EXPECT_FALSE(g->stellaCollider->enabled());
  ASSERT_TRUE(h.RunUntil([&] { return !g->stella->activeSelf(); }, g->velocitaUscita + 0.1));
  EXPECT_LT(Pos(g->stella->transform()).y, -3) << "it went toward red's half";
  EXPECT_TRUE(programmata());
  // The star that reaches the target schedules none.
  g->punteggioRosso = g->punteggioPerVincere - 1;
  PeltoTween::Cancella(&g->gameObject());
  StellaA({0, 0});
  g->PrendiStella(&g->astronaveRosso->joystick->gameObject(), Giocatore::ROSSO);
  EXPECT_TRUE(g->vinto);
  int chiamate = 0;  // the victory's own hand-over to the shell, and no star
  for (const auto& t : PeltoTween::TweenSuGameObject(&g->gameObject())) chiamate += t->tipoTween == Tween::TipoTween::DelayedCall;
  EXPECT_EQ(chiamate, 1);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

TEST_F(AstronaviTest, TwoShipsOnOneStarInOneStepScoreOnce) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaStelleNeBuchi();
  Metti(Rosso(), {-0.5f, 0});
  Metti(Blu(), {0.6f, 0});
  h.Step(2);
  StellaA({0, 0});
  h.Step(3);
  EXPECT_EQ(g->punteggioRosso + g->punteggioBlu, 1);
  EXPECT_FALSE(g->stellaCollider->enabled());
}

TEST_F(AstronaviTest, WrapTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaStelleNeBuchi();
  const Vector3 alto = g->limiteAltoDx->position(), basso = g->limiteBassoSx->position();
  struct Caso {
    const char* nome;
    Vector2 da, a;  // a jump, or none when a == da
  };
  const Caso casi[] = {
      {"out at the top", {1, alto.y + 0.1f}, {1, basso.y}},
      {"on the top edge itself", {1, alto.y}, {1, basso.y}},
      {"out at the bottom", {-2, basso.y - 0.1f}, {-2, alto.y}},
      {"out at the right", {alto.x + 0.1f, 3}, {basso.x, 3}},
      {"out at the left", {basso.x - 0.1f, -3}, {alto.x, -3}},
      {"a corner: y first", {alto.x + 0.1f, alto.y + 0.1f}, {alto.x + 0.1f, basso.y}},
      {"inside", {2, 2}, {2, 2}},
  };
  Astronave& a = Rosso();
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Metti(a, caso.da);
    a.trailAurea->AddPosition({0, 0, 0});
    EXPECT_EQ(a.Teletrasporta(), caso.a != caso.da);
    EXPECT_NEAR(Corpo(a).position().x, caso.a.x, 1e-4f);
    EXPECT_NEAR(Corpo(a).position().y, caso.a.y, 1e-4f);
    EXPECT_EQ(a.trailAurea->positionCount() == 0, caso.a != caso.da) << "the trail is cleared after a jump";
    a.trailAurea->Clear();
  }
  // The corner's x jump comes at a later step, once the ship has moved off the edge it came to.
  Metti(a, {alto.x + 0.1f, basso.y + 0.05f});
  EXPECT_TRUE(a.Teletrasporta());
  EXPECT_NEAR(Corpo(a).position().x, basso.x, 1e-4f);
  EXPECT_NEAR(Corpo(a).position().y, basso.y + 0.05f, 1e-4f);
  // Through the physics: flying up out of the field it comes back at the bottom and goes on up.
  Metti(a, {0, alto.y - 0.3f});
  Corpo(a).SetVelocity({0, 6});
  h.RunFor(0.2);
  EXPECT_LT(Corpo(a).position().y, basso.y + 1.5f);
  EXPECT_GT(Corpo(a).position().y, basso.y);
  EXPECT_GT(Corpo(a).velocity().y, 4) << "it keeps its speed";
}

TEST_F(AstronaviTest, AStarNeverComesUpNearAShipAtTheFirstDraw) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaStelleNeBuchi();
  // Both ships in the middle of the star box: about 17 % of the box lies within 2 of them, so a
  // single draw would land there that often, a second draw only about 3 % of the time.
  const Vector3 uno = g->limiteBox1->position(), due = g->limiteBox2->position();
  const Vector2 centro{(uno.x + due.x) / 2, (uno.y + due.y) / 2};
  Metti(Rosso(), centro);
  Metti(Blu(), centro);
  int vicine = 0, fuori = 0;
  constexpr int kVolte = 3000;
  for (int i = 0; i < kVolte; ++i) {
    const Vector3 p = g->PosizioneStella();
    vicine += (Vector2(p.x, p.y) - centro).magnitude() <= 2;
    fuori += p.x < std::min(uno.x, due.x) || p.x > std::max(uno.x, due.x) || p.y < std::min(uno.y, due.y) ||
             p.y > std::max(uno.y, due.y);
  }
  EXPECT_EQ(fuori, 0);
  EXPECT_GT(vicine, kVolte * 0.01);
  EXPECT_LT(vicine, kVolte * 0.06);
}

TEST_F(AstronaviTest, ComputerThrustTable) {
  ASSERT_NE(Avvia(true, Difficolta::Medium), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaStelleNeBuchi();
  Astronave& cpu = Blu();
  Metti(cpu, {0, 4});
  Metti(Rosso(), {0, -4});
  struct Caso {
    const char* nome;
    float difficolta;
    bool stella, canTap;
    Vector2 direzione;
  };
  const Caso casi[] = {
      {"a star: its strength", 0.25f, true, true, {0.25f, 0}},
      {"a star, full strength", 1.0f, true, true, {1, 0}},
      {"no star: half toward red", 0.25f, false, true, {0, -0.5f}},
      {"no star, full strength: still half", 1.0f, false, true, {0, -0.5f}},
      {"no input: engine off", 1.0f, true, false, {0, 0}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    cpu.difficolta = caso.difficolta;
    g->canTap = caso.canTap;
    if (caso.stella) StellaA({3, 4});
    else g->stella->SetActive(false);
    Metti(cpu, {0, 4});
    h.Step();
    EXPECT_NEAR(cpu.direzione.x, caso.direzione.x, 1e-3f);
    EXPECT_NEAR(cpu.direzione.y, caso.direzione.y, 1e-3f);
    EXPECT_EQ(cpu.motoreAcceso, caso.canTap);
  }
  g->canTap = true;
  // A quarter of a full human deflection: the same force, so a quarter of the speed gained.
  g->stella->SetActive(false);
  StellaA({5.5f, 7});
  cpu.difficolta = 0.25f;
  Premi(h, 0, kCentroRosso, {1, 0});
  ASSERT_TRUE(h.RunUntil([&] { return Rosso().direzione.x > 0.999f; }, 1));
  Metti(cpu, {-4, 7});
  Metti(Rosso(), {-4, -7});
  h.RunFor(0.3);
  EXPECT_NEAR(Corpo(cpu).velocity().x, Corpo(Rosso()).velocity().x * 0.25f, 0.08f);
  Lascia(h, 0);
}

TEST_F(AstronaviTest, TheComputersStrengthFollowsItsDifficultyAndTheScore) {
  float precedente = 0;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    SenzaStelleNeBuchi();
    const Vector2 r = g->PrendiIntervalloDifficolta();
    // 0 to 0: the middle of the setting's range, passed to the blue ship when play starts.
    EXPECT_FLOAT_EQ(Blu().difficolta, (r.x + r.y) / 2);
    // What it then does: its thrust toward a star is that strength.
    Metti(Blu(), {0, 4});
    StellaA({4, 4});
    h.Step();
    EXPECT_NEAR(Blu().direzione.magnitude(), Blu().difficolta, 1e-4f);
    EXPECT_GT(Blu().difficolta, precedente);
    precedente = Blu().difficolta;
    // Red takes two stars: the computer thrusts harder; blue takes two back: softer again.
    const float pari = Blu().difficolta;
    for (int i = 0; i < 2; ++i) {
      StellaA({0, 0});
      g->PrendiStella(&Rosso().joystick->gameObject(), Giocatore::ROSSO);
    }
    EXPECT_GT(Blu().difficolta, pari);
    EXPECT_LE(Blu().difficolta, r.y);
    for (int i = 0; i < 4; ++i) {
      StellaA({0, 0});
      g->PrendiStella(&Blu().joystick->gameObject(), Giocatore::BLU);
    }
    EXPECT_LT(Blu().difficolta, pari);
    EXPECT_GE(Blu().difficolta, r.x);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(AstronaviTest, BeforePlayAStickLightsTheEngineButGivesNoThrust) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_FALSE(g->canTap);
  // The stick's own calls while the game takes no input yet (the countdown's cover holds the
  // fingers, so only the calls can be made).
  Astronave& a = Rosso();
  a.OnPress();
  a.joystick->SetDirezione(Vector2(0, 1));
  a.OnKeep();
  EXPECT_TRUE(a.motoreAcceso);
  EXPECT_EQ(static_cast<Vector2>(a.direzione), Vector2::zero());
  h.Step(3);
  EXPECT_LT(Corpo(a).velocity().magnitude(), 1e-4f);
  ASSERT_TRUE(AttendiInizio());
  a.OnKeep();
  EXPECT_EQ(static_cast<Vector2>(a.direzione), Vector2(0, 1));
  h.Step(3);
  EXPECT_GT(Corpo(a).velocity().y, 0.2f);
  a.OnRelease();
  EXPECT_FALSE(a.motoreAcceso);
  EXPECT_EQ(static_cast<Vector2>(a.direzione), Vector2::zero());
}

TEST_F(AstronaviTest, TheAsteroidBouncesShipsAway) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaStelleNeBuchi();
  g->movimentoAsteroide->isPlaying = false;
  const Vector2 roccia = Pos(*g->movimentoAsteroide);
  Metti(Rosso(), roccia + Vector2(-2.2f, 0));
  Corpo(Rosso()).SetVelocity({5, 0});
  ASSERT_TRUE(h.RunUntil([&] { return Corpo(Rosso()).velocity().x < -1; }, 1));
  EXPECT_GT(-Corpo(Rosso()).velocity().x, Rosso().potenzaRimbalzo * 0.8f) << "thrown back with its impulse";
  // While play runs the asteroid drifts along its path.
  g->movimentoAsteroide->isPlaying = true;
  h.RunFor(1);
  EXPECT_GT((Pos(*g->movimentoAsteroide) - roccia).magnitude(), 0.2f);
}

TEST_F(AstronaviTest, TheBlackHoleComesStaysGoesAndPullsTheShipsIn) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  PeltoTween::Cancella(&g->gameObject());
  g->sogliaBucoNero = 1;
  g->tempoRimaneBucoNero = 1.5f;
  engine::GameObject& buco = *g->bucoNero;
  EXPECT_EQ(Pos(buco.transform()), Pos(*g->limiteBox1));
  // Its clock from the start: away for sogliaBucoNero, then there for tempoRimaneBucoNero.
  buco.SetActive(false);
  g->timerBucoNero = 0;
  h.RunFor(g->sogliaBucoNero - 0.1);
  EXPECT_FALSE(buco.activeSelf());
  ASSERT_TRUE(h.RunUntil([&] { return buco.activeSelf(); }, 0.3));
  EXPECT_FALSE(g->bucoNeroCollider->enabled()) << "no pull while it grows";
  ASSERT_TRUE(h.RunUntil([&] { return g->bucoNeroCollider->enabled(); }, g->velocitaEntrata + 0.1));
  // A ship resting at its rim is drawn in.
  const Vector2 centro = Pos(buco.transform());
  Metti(Rosso(), centro + Vector2(2.0f, 0));
  h.RunFor(0.4);
  EXPECT_LT((Pos(Rosso()) - centro).magnitude(), 1.8f);
  EXPECT_GT(Corpo(Rosso()).velocity().magnitude(), 0.5f);
  // It goes after its time and pulls no more.
  ASSERT_TRUE(h.RunUntil([&] { return !g->bucoNeroCollider->enabled(); }, g->tempoRimaneBucoNero));
  ASSERT_TRUE(h.RunUntil([&] { return !buco.activeSelf(); }, 2 * g->velocitaUscita + 0.1));
  // The pull itself: strongest at the centre, nothing at or past the rim, swept round.
  const BucoNero& b = *buco.GetComponent<BucoNero>();
  const Vector2 f1 = b.Forza({0, 0}, 3, {1, 0}), f2 = b.Forza({0, 0}, 3, {2, 0});
  EXPECT_LT(f1.x, 0) << "toward the centre";
  EXPECT_GT(f1.magnitude(), f2.magnitude());
  EXPECT_NEAR(f1.x, -b.forzaAttrazione * 2 / 3, 1e-4f);
  EXPECT_NEAR(f1.y, b.forzaVortice * 2 / 3, 1e-4f);
  EXPECT_EQ(b.Forza({0, 0}, 3, {3, 0}), Vector2::zero());
  EXPECT_EQ(b.Forza({0, 0}, 3, {0, 5}), Vector2::zero());
}

TEST_F(AstronaviTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    g->punteggioPerVincere = 3;
    ASSERT_TRUE(AttendiInizio());
    // Red holds its stick and turns it to a random way every 0.3 s.
    const bool finito = sterzotest::RossoACasoFinche(h, 9 + static_cast<unsigned>(d), [&] { return g->vinto; }, 200);
    ASSERT_TRUE(finito) << "red " << g->punteggioRosso << " blue " << g->punteggioBlu;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<Astronave>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerAstronavi>;

class AstronaviTemplateGuasto : public AstronaviTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(AstronaviTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<ControllerAstronavi>("44_ASTRONAVI", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerAstronavi: ") + caso.messaggio, *k);
  EXPECT_TRUE(engine::FindObjectsOfType<Astronave>(true).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, AstronaviTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"EqualAuraSpeeds", [](auto& k) { k.astronaveBlu->velocitaMassimaPerAurea = k.astronaveBlu->velocitaMinimaPerAurea = 4; },
                   "astronaveBlu.velocitaMassimaPerAurea must differ from velocitaMinimaPerAurea, both 4.000000"},
        CasoGuasto{"NoTargetScore", [](auto& k) { k.punteggioPerVincere = 0; }, "punteggioPerVincere must be at least 1, found 0"},
        CasoGuasto{"BlackHoleAwayNoTime", [](auto& k) { k.sogliaBucoNero = 0; }, "sogliaBucoNero must be above 0, found 0.000000"},
        CasoGuasto{"FieldUpsideDown", [](auto& k) { k.limiteAltoDx = k.limiteBassoSx; },
                   "limiteAltoDx must lie above and right of limiteBassoSx"},
        CasoGuasto{"StarWithoutItsShape",
                   [](auto& k) { engine::DestroyImmediate(k.stella->template GetComponent<engine::CircleCollider2D>()); },
                   "stella has no CircleCollider2D"},
        CasoGuasto{"NoAsteroidMotion", [](auto& k) { k.movimentoAsteroide = {}; }, "movimentoAsteroide is missing"},
        CasoGuasto{"NoRedShip", [](auto& k) { k.astronaveRosso = {}; }, "astronaveRosso is missing"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AstronaviTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaStelleNeBuchi();
  g->movimentoAsteroide->isPlaying = false;
  Metti(Rosso(), {-2, -3});
  Metti(Blu(), {2.4f, 1.5f});
  StellaA({1.5f, -1});
  g->timerBucoNero = g->sogliaBucoNero = 0.1f;  // the black hole comes
  Premi(h, 0, kCentroRosso, {0.6f, 0.8f});
  h.RunFor(0.9);
  const char* dove = std::getenv("ASTRONAVI_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/astronavi.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  ASSERT_EQ(px.width, 720);
  auto at = [&](Vector2 w) { return ColoreA(px, {w.x, w.y, 0}); };
  // Each hull beside its dome is its player's colour; the star is gold; the sky is dark.
  EXPECT_TRUE(shelltest::Rosso(at(Pos(*Rosso().mesh) + Vector2(Rosso().mesh->up().x, Rosso().mesh->up().y) * -0.15f +
                                  Vector2(Rosso().mesh->right().x, Rosso().mesh->right().y) * 0.2f)));
  EXPECT_TRUE(shelltest::Blu(at(Pos(Blu()) + Vector2(0, 0.2f))));
  const engine::Color32 stella = at(Pos(g->stella->transform()));
  EXPECT_GT(stella.r, 200);
  EXPECT_GT(stella.g, 150);
  EXPECT_LT(stella.b, 90);
  const engine::Color32 cielo = at({0.5f, 6.5f});
  EXPECT_LT(cielo.r + cielo.g + cielo.b, 200);
  // The black hole's black core at its place.
  const engine::Color32 buco = at(Pos(*g->limiteBox1));
  EXPECT_LT(buco.r + buco.g + buco.b, 30);
  engine::RenderSystem::Shutdown();
  Lascia(h, 0);
}

}  // namespace
