// Pool played through its real template: fingers that press on the table, drag and let go; the
// rules of fouls, pockets and turns from set tables; the computer's choice of target; games to
// their end against the computer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>

#include "Games/Pool/BucaBiliardo.h"
#include "Games/Pool/ControllerPool.h"
#include "Games/Pool/PallaBiliardoBianca.h"
#include "Games/Pool/TagPallaBiliardo.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::Pool::BucaBiliardo;
using Quorvane::Vessaros::Pool::ControllerPool;
using Quorvane::Vessaros::Pool::PallaBiliardoBianca;
using Quorvane::Vessaros::Pool::TagPallaBiliardo;
using Quorvane::Vessaros::Pool::TipoPallaBiliardo;
using engine::Vector2;

namespace {

constexpr Giocatore R = Giocatore::ROSSO;
constexpr Giocatore B = Giocatore::BLU;
using T = TipoPallaBiliardo;

class PoolTest : public ShellTest {
 protected:
  ControllerPool* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("13_POOL", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    t = g ? g->GetComponent<ControllerPool>() : nullptr;
    return t;
  }
  // The table at rest with input on, ready for the next shot.
  bool AttendiTiro() {
    return h.RunUntil([&] { return t->vinto || (t->canTap && t->isFermo && t->isAzioneFinita && !t->attesaCPU()); }, 60) &&
           !t->vinto;
  }
  // The screen pixel of a world point at the camera's resting size (22: 1280 pixels for 44 units).
  static Vector2 Pixel(Vector2 w) {
    constexpr float k = 1280.0f / 44.0f;
    return {360 + k * w.x, 640 + k * w.y};
  }
  // A ball taken off the table as a potted one is.
  static void Togli(engine::Rigidbody2D& rb) {
    rb.SetIsKinematic(true);
    rb.SetVelocity({0, 0});
    rb.GetComponent<engine::Collider2D>()->SetEnabled(false);
    rb.transform().SetLocalScale(engine::Vector3::zero());
  }
  engine::Rigidbody2D& Palla(const char* nome) const {
    return *c->scenaAttiva->transform().Find(std::string("Palle/") + nome)->gameObject().GetComponent<engine::Rigidbody2D>();
  }
  engine::Rigidbody2D& Bianca() const { return *t->pallaBiancaRigidbody; }
  static Vector2 Pos(const engine::Rigidbody2D& rb) { return rb.position(); }
  static bool InGioco(const engine::Rigidbody2D& rb) { return rb.transform().localScale().x == 1.0f && !rb.isKinematic(); }
  // Every ball but the cue ball parked in a row along the top cushion, side by side, still.
  void SgomberaTavolo() {
    float x = -8.4f;
    for (const auto& ref : t->listaPalle) {
      engine::Rigidbody2D* rb = ref.get();
      if (rb == &Bianca()) continue;
      Metti(*rb, {x, 16.7f});
      x += 1.2f;
    }
  }
  static void Metti(engine::Rigidbody2D& rb, Vector2 p, Vector2 v = {0, 0}) {
    rb.SetPosition(p);
    rb.SetVelocity(v);
    rb.SetAngularVelocity(0);
  }
  // A finger presses at `dito`, holds for a few frames and lets go there.
  void Tiro(Vector2 dito, int id = 0) {
    h.FingerDown(id, Pixel(dito));
    h.Step(3);
    h.FingerMove(id, Pixel(dito));
    h.Step(3);
    h.FingerUp(id);
    h.Step();
  }

  ControllerPool* t = nullptr;
};

// ---- first contact ----

struct CasoPrimoContatto {
  Giocatore tiratore;
  T prima;
  int punti;
  int numeroTiri;
  bool fallo;
};

TEST(PoolRegole, FirstContactFoulsFromATable) {
  const CasoPrimoContatto casi[] = {
      {R, T::ROSSA, 0, 3, false}, {R, T::BLU, 0, 3, true},   {R, T::BLU, 0, 0, false},  // the break spares the opponent's ball
      {B, T::BLU, 2, 3, false},   {B, T::ROSSA, 2, 3, true}, {B, T::ROSSA, 0, 0, false},
      {R, T::NERA, 6, 3, true},   {R, T::NERA, 7, 3, false}, {R, T::NERA, 0, 0, true},  // not the black, even on the break
      {B, T::NERA, 6, 5, true},   {B, T::NERA, 7, 5, false}, {B, T::NERA, 6, 0, true},
      {R, T::BIANCA, 0, 3, false}, {B, T::NESSUNA, 0, 3, false},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(testing::Message() << NomeGiocatore(k.tiratore) << " first " << static_cast<int>(k.prima) << " points "
                                    << k.punti << " shots " << k.numeroTiri);
    EXPECT_EQ(PallaBiliardoBianca::PrimoContattoFallo(k.tiratore, k.prima, k.punti, k.numeroTiri), k.fallo);
  }
}

// The cue ball is really shot at a ball: the first ball it touches decides, later contacts and
// cushions do not.
TEST_F(PoolTest, TheFirstBallTheCueBallTouchesDecidesTheFoulAndTheTurn) {
  struct Caso {
    Giocatore tiratore;
    int numeroTiri;
    const char* prima;  // the ball in the cue ball's path
    const char* dopo;   // a ball behind it, touched later
    bool fallo;
  } casi[] = {
      {R, 1, "Blu1", "Rossa1", true},
      {R, 0, "Blu1", "Rossa1", false},
      {R, 1, "Rossa1", "Blu1", false},
      {B, 2, "Rossa1", "Blu1", true},
      {B, 0, "Nera", "Blu1", true},
  };
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  for (const auto& k : casi) {
    SCOPED_TRACE(testing::Message() << NomeGiocatore(k.tiratore) << " at " << k.prima << " shot " << k.numeroTiri);
    ASSERT_TRUE(AttendiTiro()) << Registro();
    SgomberaTavolo();
    Metti(Bianca(), {0, -9});
    Metti(Palla(k.prima), {0, -4});
    Metti(Palla(k.dopo), {0.3f, 0});
    t->turno = k.tiratore;
    t->numeroTiri = k.numeroTiri;
    // Straight at the first ball; the one behind it is touched only later.
    t->LanciaPalla({0, 4});
    ASSERT_TRUE(h.RunUntil([&] { return t->biancaHaColpito; }, 3));
    EXPECT_EQ(t->pallaBiancaScript->primaPallaColpita, Palla(k.prima).GetComponent<TagPallaBiliardo>()->tipoPalla);
    EXPECT_EQ(t->isFallo, k.fallo);
    ASSERT_TRUE(h.RunUntil([&] { return t->isAzioneFinita; }, 30));
    EXPECT_EQ(t->turno, MetodiStaticiCorbettoGames::Inverso(k.tiratore)) << "nothing potted: the turn passes";
    EXPECT_FALSE(t->isFallo) << "the foul mark is reset for the next shot";
    EXPECT_EQ(t->numeroTiri, k.numeroTiri + 1);
  }
}

// ---- pockets ----

struct CasoBuca {
  const char* nome;
  Giocatore tiratore;
  const char* palla;  // rolled at the lower right pocket
  float velocita;
  int puntiRosso, puntiBlu;  // before the shot
  bool dentro;
  bool fallo;
  Giocatore turnoDopo;
  int rossoDopo, bluDopo;
};

class PoolBucaTest : public PoolTest, public ::testing::WithParamInterface<CasoBuca> {};

TEST_P(PoolBucaTest, PotsScoresFoulsAndTurns) {
  const CasoBuca& k = GetParam();
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTiro()) << Registro();
  SgomberaTavolo();
  t->turno = k.tiratore;
  t->numeroTiri = 4;
  t->punteggioRosso = k.puntiRosso;
  t->punteggioBlu = k.puntiBlu;
  // A shot is under way in which the cue ball has touched a ball of the shooter's.
  Metti(Bianca(), {0, -9});
  t->LanciaPalla({0, 0});
  t->biancaHaColpito = true;
  engine::Rigidbody2D& palla = Palla(k.palla);
  const Vector2 buca{9.5f, -18};
  const Vector2 da{7.9f, -16.4f};
  Metti(palla, da, (buca - da).normalized() * k.velocita);
  bool fallo = false;
  ASSERT_TRUE(h.RunUntil([&] {
    fallo = fallo || t->isFallo;
    return t->isAzioneFinita || t->vinto;
  }, 30));
  EXPECT_EQ(!InGioco(palla), k.dentro);
  EXPECT_EQ(fallo, k.fallo);
  EXPECT_EQ(t->punteggioRosso, k.rossoDopo);
  EXPECT_EQ(t->punteggioBlu, k.bluDopo);
  EXPECT_FALSE(t->vinto) << "only the black ends the game";
  EXPECT_EQ(t->turno, k.turnoDopo);
  if (k.dentro) {
    h.RunFor(1.1);
    EXPECT_NEAR(palla.transform().position().x, 9.5f, 0.01f) << "the potted ball ends on the pocket";
    EXPECT_FLOAT_EQ(palla.transform().localScale().x, 0);
    EXPECT_FALSE(palla.GetComponent<engine::Collider2D>()->enabled());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, PoolBucaTest,
    ::testing::Values(
        CasoBuca{"RedPotsRedAndKeepsTheTurn", R, "Rossa3", 6, 0, 0, true, false, R, 1, 0},
        CasoBuca{"BluePotsBlueAndKeepsTheTurn", B, "Blu2", 6, 3, 6, true, false, B, 3, 7},
        CasoBuca{"RedPotsBlueGivesBlueThePointAFoulAndTheTurn", R, "Blu4", 6, 2, 2, true, true, B, 2, 3},
        CasoBuca{"BluePotsRedGivesRedThePointAFoulAndTheTurn", B, "Rossa7", 6, 6, 1, true, true, R, 7, 1},
        CasoBuca{"ASlowBallStaysOnTheTable", R, "Rossa2", 0.45f, 0, 0, false, false, B, 0, 0}),
    [](const ::testing::TestParamInfo<CasoBuca>& i) { return std::string(i.param.nome); });

struct CasoNera {
  const char* nome;
  Giocatore tiratore;
  int puntiRosso, puntiBlu;
  Models::GameFinishedState esito;
};

class PoolNeraTest : public PoolTest, public ::testing::WithParamInterface<CasoNera> {};

// Between two people, the shooter's finger drags back from the cue ball and lets go: the cue ball
// drives the black into the corner pocket.
TEST_P(PoolNeraTest, TheBlackWinsOnlyAfterAllSevenBalls) {
  const CasoNera& k = GetParam();
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTiro()) << Registro();
  SgomberaTavolo();
  t->turno = k.tiratore;
  t->numeroTiri = 9;
  t->punteggioRosso = k.puntiRosso;
  t->punteggioBlu = k.puntiBlu;
  // Cue ball, black and pocket on one line through the table's centre, so that the camera's zoom
  // while aiming moves the finger's world point along that same line.
  const Vector2 verso = Vector2{9.5f, -18}.normalized();
  Metti(Bianca(), verso * 10);
  Metti(Palla("Nera"), verso * 13.5f);
  h.Step();
  Tiro(verso * 6.5f, static_cast<int>(k.tiratore));
  EXPECT_FALSE(t->isAzioneFinita) << "the shot is under way";
  ASSERT_TRUE(h.RunUntil([&] { return t->vinto; }, 10)) << Registro();
  EXPECT_EQ(t->pallaBiancaScript->primaPallaColpita, T::NERA);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, k.esito);
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 1);
  EXPECT_EQ(ContaLog("rror"), 0) << Registro();
  EXPECT_EQ(ContaLog("arning"), 0) << Registro();
}

INSTANTIATE_TEST_SUITE_P(
    Casi, PoolNeraTest,
    ::testing::Values(CasoNera{"RedWithSevenWins", R, 7, 3, Models::GameFinishedState::RED_WIN},
                      CasoNera{"BlueWithSevenWins", B, 2, 7, Models::GameFinishedState::BLUE_WIN},
                      CasoNera{"RedWithSixLoses", R, 6, 7, Models::GameFinishedState::BLUE_WIN},
                      CasoNera{"BlueWithNoneLoses", B, 0, 0, Models::GameFinishedState::RED_WIN}),
    [](const ::testing::TestParamInfo<CasoNera>& i) { return std::string(i.param.nome); });

TEST_F(PoolTest, APottedCueBallIsAFoulComesBackAndEndsAShotThatTouchedNothingAtOnce) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTiro()) << Registro();
  SgomberaTavolo();
  t->turno = R;
  t->numeroTiri = 3;
  Metti(Bianca(), {7.9f, -16.4f});
  t->LanciaPalla(Vector2{1.6f, -1.6f}.normalized() * 2);
  ASSERT_TRUE(h.RunUntil([&] { return Bianca().isKinematic(); }, 2)) << "the cue ball drops";
  // 0.5 s later it is back on its spot, and the shot (it touched nothing) ends there and then.
  ASSERT_TRUE(h.RunUntil([&] { return t->isAzioneFinita; }, 0.6));
  EXPECT_EQ(t->turno, B);
  EXPECT_FALSE(Bianca().isKinematic());
  EXPECT_FLOAT_EQ(Bianca().transform().localScale().x, 1);
  EXPECT_TRUE(Bianca().GetComponent<engine::Collider2D>()->enabled());
  EXPECT_NEAR(Pos(Bianca()).x, t->posizioneBiancaIniziale->position().x, 1e-3);
  EXPECT_NEAR(Pos(Bianca()).y, t->posizioneBiancaIniziale->position().y, 1e-3);
  EXPECT_EQ(t->numeroTiri, 4);
}

TEST_F(PoolTest, PottingTheCueBallAfterAnOwnBallIsAFoulThatPassesTheTurn) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTiro()) << Registro();
  SgomberaTavolo();
  t->turno = R;
  t->numeroTiri = 3;
  // A shot in which the cue ball has touched red's ball: that ball rolls into one corner, the
  // cue ball into the other.
  Metti(Bianca(), {0, -9});
  t->LanciaPalla({0, 0});
  t->biancaHaColpito = true;
  Metti(Palla("Rossa1"), {7.9f, -16.4f}, Vector2{1, -1}.normalized() * 5);
  Metti(Bianca(), {-7.9f, -16.4f}, Vector2{-1, -1}.normalized() * 5);
  bool fallo = false;
  ASSERT_TRUE(h.RunUntil([&] {
    fallo = fallo || t->isFallo;
    return t->isAzioneFinita;
  }, 30));
  EXPECT_FALSE(InGioco(Palla("Rossa1")));
  EXPECT_EQ(t->punteggioRosso, 1);
  EXPECT_TRUE(fallo);
  EXPECT_EQ(t->turno, B) << "an own ball potted, but with a foul: the turn passes";
  EXPECT_TRUE(InGioco(Bianca()));
}

// ---- balls off the felt ----

// The table's walls leave no place off the felt where a ball can rest without touching a pocket's
// trigger: every ball centre beside a pocket where a ball fits between the walls is in a pocket.
TEST_F(PoolTest, NoBallCanRestOffTheFeltOutsideAPocket) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTiro()) << Registro();
  SgomberaTavolo();
  Metti(Bianca(), {0, -9});
  constexpr float r = 0.6f;
  int posti = 0;
  for (float x = -10.5f + r; x <= 10.5f - r; x += 0.05f)
    for (float y = -18.9f + r; y <= 18.9f - r; y += 0.05f) {
      if (std::fabs(x) <= 9 && std::fabs(y) <= 17.5f) continue;  // on the felt
      if (engine::Physics2D::OverlapCircle({x, y}, r - 0.01f, 1)) continue;  // no room between the walls
      ++posti;
      EXPECT_NE(engine::Physics2D::OverlapCircle({x, y}, r, 1 << 2), nullptr) << "a ball can rest at " << x << ", " << y;
    }
  EXPECT_GT(posti, 100) << "the pocket mouths have room for a ball";
}

// A ball at rest off the felt, and not potted, comes back on it once the table rests: the cue ball
// on its spot, any other on the felt's centre or the nearest free point along the long axis.
TEST_F(PoolTest, ABallAtRestOffTheFeltIsPutBackOnIt) {
  struct Caso {
    const char* palla;
    Vector2 fuori;     // where it comes to rest
    bool centroPreso;  // another ball waits on the centre
    Vector2 rientro;
  } casi[] = {{"Nera", {9.2f, -17.9f}, false, {0, 0}},          // in a corner pocket's mouth, too slow to drop
              {"Bianca", {9.6f, 0.4f}, false, {0, -9}},         // in a middle pocket's mouth
              {"Rossa3", {14, 5}, false, {0, 0}},               // out past the rail
              {"Blu2", {-9.3f, 17.8f}, true, {0, -1.25f}}};
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  engine::Logger::SetFilter(engine::LogType::Plain);  // the put-back's line is a plain one
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.palla);
    ASSERT_TRUE(AttendiTiro()) << Registro();
    SgomberaTavolo();
    Metti(Bianca(), {0, -9});
    if (k.centroPreso) Metti(Palla("Rossa1"), {0, 0});
    t->LanciaPalla({0, 0});  // a shot that touches nothing
    engine::Rigidbody2D& palla = Palla(k.palla);
    Metti(palla, k.fuori);
    const int righe = ContaLog("left the table");
    ASSERT_TRUE(h.RunUntil([&] { return t->isAzioneFinita; }, 10));
    EXPECT_TRUE(InGioco(palla));
    EXPECT_NEAR(Pos(palla).x, k.rientro.x, 0.02f);
    EXPECT_NEAR(Pos(palla).y, k.rientro.y, 0.02f);
    EXPECT_EQ(palla.velocity(), Vector2::zero());
    EXPECT_EQ(ContaLog("left the table"), righe + 1) << Registro();
  }
  EXPECT_EQ(ContaLog(std::string("Pool: the ball Nera left the table at (9.20, -17.90); put back at (0.00, 0.00)")), 1)
      << Registro();
  EXPECT_EQ(t->punteggioRosso + t->punteggioBlu, 0) << "a ball put back scores nothing";
}

// ---- aiming ----

TEST_F(PoolTest, AimingDrawsTheArrowZoomsOutAndShootsAwayFromTheFinger) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  EXPECT_FALSE(t->canTap) << "the countdown runs first";
  ASSERT_TRUE(AttendiTiro()) << Registro();
  const Vector2 bianca = Pos(Bianca());
  const Vector2 dito = bianca + Vector2{0, -4};
  h.FingerDown(0, Pixel(dito));
  h.Step();
  ASSERT_TRUE(t->isCaricando);
  h.Step(20);
  EXPECT_TRUE(t->freccia->gameObject().activeSelf());
  const float zoom = t->telecamera->orthographicSize;
  EXPECT_GT(zoom, 23.5f) << "the camera zooms out with the drag";
  const engine::Vector3 puntaFreccia = t->freccia->GetPosition(1);
  EXPECT_NEAR(t->telecamera->orthographicSize,
              engine::Vector3::Distance(t->freccia->GetPosition(0), puntaFreccia) * 0.5f + 22, 0.05f);
  EXPECT_LT(puntaFreccia.y, bianca.y - 3) << "the arrow runs from the cue ball to the finger";
  // The path runs the other way, up to the first ball or cushion: here the rack's apex.
  const engine::Vector3 fine = t->traiettoria->GetPosition(1);
  EXPECT_NEAR(fine.x, 0, 0.1f);
  EXPECT_GT(fine.y, 7);
  EXPECT_LT(fine.y, 8);
  h.FingerUp(0);
  h.Step();
  EXPECT_FALSE(t->isCaricando);
  EXPECT_FALSE(t->freccia->gameObject().activeSelf());
  EXPECT_FALSE(t->isAzioneFinita);
  EXPECT_GT(Bianca().velocity().y, 5) << "the cue ball flies away from the finger";
  EXPECT_NEAR(Bianca().velocity().x, 0, 0.01f);
  h.RunFor(0.6);
  EXPECT_FLOAT_EQ(t->telecamera->orthographicSize, 22);
  // While the balls roll a press aims nothing.
  h.FingerDown(0, Pixel({0, -12}));
  h.Step();
  EXPECT_FALSE(t->isCaricando);
  h.FingerUp(0);
  h.Step();
}

TEST_F(PoolTest, ADragIsCutAtTheLongestShot) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTiro()) << Registro();
  SgomberaTavolo();
  t->LanciaPalla({0, 50});
  EXPECT_NEAR(Bianca().velocity().y, t->potenzaMassima * t->potenzaLancio, 1e-3);
  EXPECT_NEAR(Bianca().velocity().x, 0, 1e-6);
}

// ---- the computer ----

TEST_F(PoolTest, TheComputerAimsAtTheBlackThenABallInSightThenTheNearest) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(AttendiTiro()) << Registro();
  SgomberaTavolo();
  Metti(Bianca(), {0, -9});
  // Blue1 (first in the list) is hidden behind Rossa1; Blu2 is in plain sight, Blu3 is nearer
  // but hidden behind Rossa2.
  Metti(Palla("Blu1"), {0, 2});
  Metti(Palla("Rossa1"), {0, -3});
  Metti(Palla("Blu2"), {-6, -2});
  Metti(Palla("Blu3"), {4, -9});
  Metti(Palla("Rossa2"), {2, -9});
  EXPECT_EQ(t->TrovaPallaCPU(), &Palla("Blu2"));
  for (const char* altra : {"Blu4", "Blu5", "Blu6", "Blu7"}) Togli(Palla(altra));
  EXPECT_EQ(t->TrovaPallaCPU(), &Palla("Blu2"));
  Metti(Palla("Rossa3"), {-3, -5.5f});  // now Blu2 is hidden too
  EXPECT_EQ(t->TrovaPallaCPU(), &Palla("Blu3")) << "nothing in sight: the nearest";
  t->punteggioBlu = 7;
  EXPECT_EQ(t->TrovaPallaCPU(), t->pallaNera.get());
  t->punteggioBlu = 3;
  // A potted ball is never the target.
  for (const auto& ref : t->listaPalleBlu) Togli(*ref);
  EXPECT_EQ(t->TrovaPallaCPU(), nullptr);
  // With no target it shoots along (1, 1), 1 s after its turn came.
  t->turno = R;
  t->CambiaTurno();
  EXPECT_TRUE(t->attesaCPU());
  EXPECT_FALSE(t->vinto) << "the computer's wait is not the end of the game";
  t->TiroCPU();
  h.RunFor(0.9);
  EXPECT_TRUE(t->isAzioneFinita);
  h.RunFor(0.2);
  EXPECT_FALSE(t->attesaCPU());
  const Vector2 v = Bianca().velocity();
  EXPECT_GT(v.magnitude(), 1);
  EXPECT_NEAR(v.x, v.y, 0.05f * v.magnitude());
}

// The computer's shot power follows its setting: the cue ball's speed as the real shot leaves it
// at each difficulty, with a blue ball in plain sight. The strength at 0 - 0 is the middle of the
// setting's range (0.25, 0.625, 0.875); the shot is 10 x strength towards the target plus a
// spread of up to 2 x (1 - strength), cut at potenzaMassima (7), times potenzaLancio.
TEST_F(PoolTest, TheComputersShotPowerFollowsItsDifficulty) {
  struct Riga {
    Difficolta d;
    float minimo, medio, massimo;  // |shot| before potenzaLancio
  };
  const Riga righe[] = {{Difficolta::Easy, 2.5f - 1.5f, 2.5f, 2.5f + 1.5f},
                        {Difficolta::Medium, 6.25f - 0.75f, 6.25f, 7.0f},
                        {Difficolta::Hard, 7.0f, 7.0f, 7.0f}};
  constexpr int kTiri = 200;
  for (const Riga& r : righe) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    engine::Random::InitState(41);
    ASSERT_NE(Avvia(true, r.d), nullptr) << Registro();
    ASSERT_TRUE(AttendiTiro()) << Registro();
    SgomberaTavolo();
    Metti(Palla("Blu2"), {-6, -2});
    t->turno = B;
    float minimo = 1e9f, massimo = 0, somma = 0;
    for (int i = 0; i < kTiri; ++i) {
      Metti(Bianca(), {0, -9});
      t->TiroCPUdelayed();
      const float forza = Bianca().velocity().magnitude() / t->potenzaLancio;
      minimo = std::min(minimo, forza);
      massimo = std::max(massimo, forza);
      somma += forza;
    }
    Metti(Bianca(), {0, -9});
    EXPECT_GE(minimo, r.minimo - 0.01f);
    EXPECT_LE(massimo, r.massimo + 0.01f);
    EXPECT_NEAR(somma / kTiri, r.medio, 0.25f);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(PoolTest, HumanInputWaitsForTheComputerAndNoComputerShotFollowsTheWin) {
  ASSERT_NE(Avvia(true, Difficolta::Medium), nullptr) << Registro();
  ASSERT_TRUE(AttendiTiro()) << Registro();
  EXPECT_EQ(t->turno, R) << "red always breaks against the computer";
  // Red plays a soft shot that touches nothing: blue's turn, and a press on the table aims nothing.
  SgomberaTavolo();
  Metti(Bianca(), {0, -9});
  t->LanciaPalla({-0.5f, 0});
  ASSERT_TRUE(h.RunUntil([&] { return t->attesaCPU(); }, 5));
  EXPECT_EQ(t->turno, B);
  EXPECT_FALSE(t->vinto);
  h.FingerDown(0, Pixel({0, -12}));
  h.Step();
  EXPECT_FALSE(t->isCaricando);
  h.FingerUp(0);
  ASSERT_TRUE(h.RunUntil([&] { return !t->isAzioneFinita; }, 2)) << "the computer shoots";
  ASSERT_TRUE(AttendiTiro()) << Registro();
  // Red pots the black with no points: blue wins. The turn logic must not go on to shoot for blue.
  t->turno = R;
  const Vector2 verso = Vector2{9.5f, -18}.normalized();
  SgomberaTavolo();
  Metti(Bianca(), verso * 10);
  Metti(Palla("Nera"), verso * 13.5f);
  h.Step();
  const int tiri = t->numeroTiri;
  Tiro(verso * 6.5f);
  ASSERT_TRUE(h.RunUntil([&] { return t->vinto; }, 10)) << Registro();
  const int rosso = t->punteggioRosso, blu = t->punteggioBlu;
  // Until the shell closes the game: no shot ends, the computer never shoots, no score changes.
  double aperto = 0;
  bool fermo = true;
  ASSERT_TRUE(h.RunUntil([&] {
    if (!c->scenaAttiva) return true;
    aperto += 1.0 / 60;
    fermo = fermo && t->vinto && t->numeroTiri == tiri && Bianca().velocity().magnitude() == 0 &&
            t->punteggioRosso == rosso && t->punteggioBlu == blu;
    return false;
  }, 20));
  EXPECT_TRUE(fermo);
  EXPECT_GT(aperto, 2.1) << "the game stayed open past the table's rest and the computer's delay";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
  EXPECT_EQ(c->blueWinsCount + c->redWinsCount, 1);
}

// Red's finger presses at random points of the table every 1.3 s (presses while the balls roll or
// in blue's turn aim nothing) until the game ends; then the shell closes it and nothing is left.
// One difficulty a case, so that the three whole games run side by side.
class PoolOgniDifficolta : public PoolTest, public ::testing::WithParamInterface<Difficolta> {};

TEST_P(PoolOgniDifficolta, AgainstTheComputerPlaysToAnEndAndClosesClean) {
  // What a closed game could leave behind: an object of its own, or a tween bound to one.
  const Difficolta d = GetParam();
  ASSERT_NE(Avvia(true, d), nullptr) << Registro();
  std::mt19937 caso(static_cast<unsigned>(d) + 11);
  std::uniform_real_distribution<float> x(-8.5f, 8.5f), y(-17, 17);
  for (int passo = 0; passo < 3000 && !t->vinto; ++passo) {
    h.FingerDown(0, Pixel({x(caso), y(caso)}));
    h.RunFor(0.3);
    h.FingerUp(0);
    h.RunFor(1.0);
  }
  ASSERT_TRUE(t->vinto) << "red " << t->punteggioRosso << " blue " << t->punteggioBlu;
  ASSERT_TRUE(h.RunUntil([&] { return !c->scenaAttiva; }, 10) && AttendiMenu()) << Registro();
  h.Step(2);
  const int rimasti = shelltest::Rimasti<ControllerPool, TagPallaBiliardo, BucaBiliardo>();
  EXPECT_EQ(rimasti, 0) << "the closed game leaves nothing behind";
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 1);
  EXPECT_EQ(ContaLog("rror"), 0) << Registro();
  EXPECT_EQ(ContaLog("arning"), 0) << Registro();
}

INSTANTIATE_TEST_SUITE_P(Livelli, PoolOgniDifficolta,
                         ::testing::Values(Difficolta::Easy, Difficolta::Medium, Difficolta::Hard),
                         [](const ::testing::TestParamInfo<Difficolta>& i) { return std::string(NomeDifficolta(i.param)); });

// Many whole games against the computer, each with its own seed for the game and for red's random
// presses (as the whole games above), the difficulty going round with the seed: every one ends.
// One seed a case, so that the cases run side by side.
class PoolSemi : public PoolTest, public ::testing::WithParamInterface<int> {};

TEST_P(PoolSemi, EveryGameEnds) {
  const unsigned seme = static_cast<unsigned>(GetParam());
  const Difficolta d = static_cast<Difficolta>(seme % 3);
  SCOPED_TRACE(testing::Message() << "seed " << seme << " " << NomeDifficolta(d));
  engine::Random::InitState(seme);
  ASSERT_NE(Avvia(true, d), nullptr) << Registro();
  EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(8, 10)) << "the template's layer pairs hold while it runs";
  std::mt19937 caso(seme);
  std::uniform_real_distribution<float> x(-8.5f, 8.5f), y(-17, 17);
  for (int passo = 0; passo < 2000 && !t->vinto; ++passo) {
    h.FingerDown(0, Pixel({x(caso), y(caso)}));
    h.RunFor(0.3);
    h.FingerUp(0);
    h.RunFor(1.0);
  }
  if (!t->vinto) {
    std::string palle;
    for (const auto& ref : t->listaPalle)
      palle += " " + ref->gameObject().name + " (" + std::to_string(Pos(*ref).x) + ", " + std::to_string(Pos(*ref).y) +
               (InGioco(*ref) ? ")" : ", potted)");
    FAIL() << "no end: red " << t->punteggioRosso << " blue " << t->punteggioBlu << palle;
  }
  ASSERT_TRUE(h.RunUntil([&] { return !c->scenaAttiva; }, 10) && AttendiMenu()) << Registro();
  EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(8, 10)) << "and are given back when it closes";
  EXPECT_EQ(ContaLog("rror"), 0) << Registro();
  EXPECT_EQ(ContaLog("arning"), 0) << Registro();
}

INSTANTIATE_TEST_SUITE_P(Gruppi, PoolSemi, ::testing::Range(1, 13));

TEST_F(PoolTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr);
  ASSERT_TRUE(AttendiTiro());
  // The break, then the next shooter aims once the rest ring has grown round the cue ball.
  t->LanciaPalla({0.15f, 7});
  ASSERT_TRUE(AttendiTiro());
  h.RunFor(1.1);
  const Vector2 bianca = Pos(Bianca());
  const float lato = t->turno == R ? -1.0f : 1.0f;  // each player drags towards their own edge
  h.FingerDown(0, Pixel(bianca + Vector2{1.2f, 3.5f * lato}));
  h.Step(30);
  const char* dove = std::getenv("POOL_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/pool.png";
  engine::RenderSystem::RequestFrame();
  h.Step();
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  // Every object ball on the table in its colour where it lies, and the felt between them.
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = t->telecamera.get();
  const auto nero = [](engine::Color32 c) { return c.r < 60 && c.g < 60 && c.b < 60; };
  const auto feltro = [](engine::Color32 c) { return c.g > c.r + 30 && c.g > c.b + 20; };
  for (const auto& ref : t->listaPalle) {
    const engine::Rigidbody2D& rb = *ref;
    if (!InGioco(rb)) continue;
    SCOPED_TRACE(rb.gameObject().name);
    const engine::Vector3 p{rb.position().x, rb.position().y, 0};
    switch (rb.GetComponent<TagPallaBiliardo>()->tipoPalla) {
      case T::ROSSA: EXPECT_GT(QuotaIntorno(px, p, 0.25f, Rosso, cam), 0.5f); break;
      case T::BLU: EXPECT_GT(QuotaIntorno(px, p, 0.25f, Blu, cam), 0.5f); break;
      case T::NERA: EXPECT_GT(QuotaIntorno(px, p, 0.35f, nero, cam), 0.3f); break;
      default: break;  // the cue ball, under the aim
    }
  }
  EXPECT_GT(QuotaIntorno(px, {5, -10, 0}, 1.0f, feltro, cam), 0.9f) << "the felt";
  h.FingerUp(0);
  h.Step();
  engine::RenderSystem::Shutdown();
}

// ---- bad templates ----

using CasoGuasto = shelltest::CasoGuasto<ControllerPool>;

class PoolTemplateGuasto : public PoolTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(PoolTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerPool* k = AvviaGuasto<ControllerPool>("13_POOL", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerPool: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, PoolTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"SixBlueBalls", [](ControllerPool& k) { k.listaPalleBlu.pop_back(); }, "listaPalleBlu needs 7 balls, found 6"},
        CasoGuasto{"AMissingBall", [](ControllerPool& k) { k.listaPalle.push_back({}); },
                   "listaPalle needs every ball, found 16 of 17"},
        CasoGuasto{"NoBalls", [](ControllerPool& k) { k.listaPalle.clear(); }, "listaPalle needs every ball, found 0 of 0"},
        CasoGuasto{"NoLongestShot", [](ControllerPool& k) { k.potenzaMassima = 0; }, "potenzaMassima must be above 0"},
        CasoGuasto{"NegativePower", [](ControllerPool& k) { k.potenzaLancio = -2; }, "potenzaLancio must be above 0"},
        CasoGuasto{"NegativePocketSpeed", [](ControllerPool& k) { k.velocitaMassimaPerEntrareInBuca = -1; },
                   "velocitaMassimaPerEntrareInBuca must be 0 or more"},
        CasoGuasto{"NoRestThreshold", [](ControllerPool& k) { k.sogliaFermo = 0; }, "sogliaFermo must be above 0"},
        CasoGuasto{"AFlatFelt", [](ControllerPool& k) { k.mezzoPanno = {9, 0}; }, "mezzoPanno must be above 0 on both axes"},
        CasoGuasto{"NoCueBall", [](ControllerPool& k) { k.pallaBianca = {}; }, "pallaBianca is missing"},
        CasoGuasto{"NoArrow", [](ControllerPool& k) { k.freccia = {}; }, "freccia is missing"},
        CasoGuasto{"NoCamera", [](ControllerPool& k) { k.telecamera = {}; }, "telecamera is missing"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

}  // namespace
