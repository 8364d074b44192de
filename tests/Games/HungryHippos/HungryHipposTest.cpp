// Hungry hippos played through its real template by scripted fingers on the 720 x 1280 screen:
// red's finger (id 0) taps the lower half, blue's (id 1) the upper half.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Games/HungryHippos/ControllerHungryHippos.h"
#include "Games/HungryHippos/HippoHead.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::HungryHippos::ControllerHungryHippos;
using Quorvane::Vessaros::HungryHippos::HippoHead;

namespace {

// The screen is split at y 640, so 300 falls in red's half and 980 in blue's, each 340 away from
// the middle.
constexpr engine::Vector2 kDitoRosso{360, 300}, kDitoBlu{360, 980};

size_t I(int p) { return static_cast<size_t>(p); }

// The helpers set the controller's own fields directly, so a case can start from an exact pond,
// score or clock instead of playing its way there.
class HungryHipposTest : public ShellTest {
 protected:
  // Returns the controller inside the active scene, or null if the game did not open or has no
  // such component. The scene owns it, so the pointer is good only until that game closes, and
  // each new game needs a new call.
  ControllerHungryHippos* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("40_HUNGRYHIPPOS", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerHungryHippos>() : nullptr;
  }
  // Waits out the countdown, for at most 5 seconds. Until _isGameRunning is true a mouth that
  // touches a ball does not eat it, so cases that score call this first.
  bool Pronto(ControllerHungryHippos& k) { return h.RunUntil([&] { return static_cast<bool>(k._isGameRunning); }, 5); }
  // Finger id and position change together, so a tap by one player cannot be taken for a move of
  // the other's finger.
  void Tocca(Giocatore g) { h.Tap(g == Giocatore::ROSSO ? 0 : 1, g == Giocatore::ROSSO ? kDitoRosso : kDitoBlu); }
  // Empties the pond and stops new balls, so that a case sets its own (one frame runs, for the
  // eaten balls to go).
  void Svuota(ControllerHungryHippos& k) {
    // An interval of a million seconds outlasts any case here, and it stays set for the rest of
    // that game. Direct calls to SpawnBall still add a ball. The loop below ends because
    // DestroyBall takes the ball out of _balls.
    k._spawnABallEverySeconds = 1e6f;
    while (!k._balls.empty()) k.DestroyBall(*k._balls.back()->GetComponent<engine::Collider2D>());
    h.Step();
  }
  // A still ball of `colore` (0 red, 1 blue) at `dove`, counted in the pond.
  static engine::Collider2D* Palla(ControllerHungryHippos& k, int colore, engine::Vector2 dove) {
    // The copy becomes a child of the controller, so it goes away with the game's scene.
    engine::GameObject* g = engine::Instantiate(*k._ballPrefab[I(colore)], engine::Vector3{dove.x, dove.y, 0},
                                                engine::Quaternion::identity(), &k.transform());
    g->SetActive(true);
    // The list and the count for the colour must grow together: eating a ball takes it out of the
    // one and lowers the other, and the choice of a new ball's colour reads the counts.
    k._balls.push_back(engine::Ref<engine::GameObject>(g));
    ++k.eachBallColorCount[I(colore)];
    return g->GetComponent<engine::Collider2D>();
  }
  // Hippo `p` back at rest at once, mouth shut, ready to lunge.
  static void Riposa(ControllerHungryHippos& k, int p) {
    engine::GameObject* ippo = k._hippos[I(p)].get();
    // The tween is cancelled before the position is set, or a lunge still under way would carry
    // the hippo off again. The lines after it undo what a lunge changes: position, resting body,
    // permission to reach and mouth.
    PeltoTween::Cancella(ippo);
    ippo->transform().SetPosition(k._hipppoIdealPoses[I(p)]->position());
    k._defaultColliders[I(p)]->SetEnabled(true);
    k._canReach[I(p)] = true;
    k.OpenMouth(p, false);
  }
  // World height of the hippo. A lunge raises it for red, at the bottom, and lowers it for blue,
  // at the top.
  static float Y(const ControllerHungryHippos& k, int p) { return k._hippos[I(p)]->transform().position().y; }
  // Whether a ball of `colore` lies in front of hippo `p`'s mouth, where a lunge takes it.
  static bool DavantiAllaBocca(const ControllerHungryHippos& k, int p, const char* colore) {
    for (const auto& b : k._balls) {
      if (!b || !b->CompareTag(colore)) continue;
      const engine::Vector3 q = b->transform().position();
      // Blue's side is mirrored so that one window serves both hippos: a ball at y 5.2 in front of
      // blue reads as -5.2, which lies between -6.3 and -4.6.
      const float y = p == 0 ? q.y : -q.y;
      if (std::fabs(q.x) < 1.4f && y > -6.3f && y < -4.6f) return true;
    }
    return false;
  }
  // Plays until the game is won: the winner lunges whenever a ball of its colour, and none of the
  // other, is in front of its mouth; the loser never lunges.
  bool Gioca(ControllerHungryHippos& k, Giocatore vincitore, double secondi = 200) {
    const int p = vincitore == Giocatore::ROSSO ? 0 : 1;
    const char* mio = p == 0 ? "Rosso" : "Blu";
    const char* altro = p == 0 ? "Blu" : "Rosso";
    return h.RunUntil([&] {
      // The win is looked at before any tap, so no finger goes down once the game is decided.
      if (k.vinto) return true;
      // The tap waits for the hippo to be back, since a lunge asked for while it is out is
      // ignored. Holding off while a wrong ball is also in front keeps the punishment from
      // dragging the score down.
      if (k._canReach[I(p)] && DavantiAllaBocca(k, p, mio) && !DavantiAllaBocca(k, p, altro)) Tocca(vincitore);
      // Read again because the tap runs frames of its own, and the winning ball may be eaten
      // during them.
      return k.vinto;
    }, secondi);
  }
};

TEST_F(HungryHipposTest, BetweenTwoPeopleTheHippoThatEatsItsColourWinsWithACleanLog) {
  // Taken before the first game, so the check at the end can tell whether two full games left
  // tweens running.
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  // Both games run in one session, so anything the first leaves behind would be met by the second.
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red eats" : "blue eats");
    ControllerHungryHippos* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronto(*k));
    EXPECT_TRUE(k->_blueInput->activeSelf()) << "blue's half takes taps between two people";
    ASSERT_TRUE(Gioca(*k, vincitore)) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    // The winner ends exactly on the target, and the other side on 0 because its hippo is not
    // asked to lunge at all.
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), k->maxScore);
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0) << "the idle hippo ate nothing";
    EXPECT_FALSE(k->_isGameRunning);
    // The result and the emptied scene are read only once the menu is back, as the game is still
    // closing when the score is reached.
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita,
              vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<ControllerHungryHippos>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<HippoHead>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  VerificaNienteRimasto(tweenPrima);
}

TEST_F(HungryHipposTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  // A fixed seed makes red's random taps, and whatever else draws from the engine's generator,
  // repeat from run to run.
  engine::Random::InitState(7);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerHungryHippos* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronto(*k));
    EXPECT_FALSE(k->_blueInput->activeSelf()) << "blue's half is the computer's";
    // Red taps at random.
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->vinto) return true;
      // Red taps on about one frame in 25, at a random point. The y range of 80 to 600 stays under
      // the middle at 640, so no tap lands in blue's half.
      if (engine::Random::Range(0, 25) == 0) h.Tap(0, {engine::Random::Range(40.0f, 680.0f), engine::Random::Range(80.0f, 600.0f)});
      return k->vinto;
    }, 300)) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    // With random taps either side may win, so the case asks only that the game ends with a
    // winner.
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  // The counters add up over the session: three games, three wins, whoever took them.
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(HungryHipposTest, BothFingersInOneFrameLungeEachOnlyItsOwnHippo) {
  ControllerHungryHippos* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  const float yRosso = Y(*k, 0), yBlu = Y(*k, 1);
  // Both fingers go down before the single step, so the game receives the two touches in the same
  // frame.
  h.FingerDown(0, kDitoRosso);
  h.FingerDown(1, kDitoBlu);
  h.Step();
  EXPECT_FALSE(k->_canReach[0]);
  EXPECT_FALSE(k->_canReach[1]);
  h.FingerUp(0);
  h.FingerUp(1);
  // A tenth of a second is enough for each hippo to be well out, over half a unit from rest, in
  // its own direction.
  h.RunFor(0.1);
  EXPECT_GT(Y(*k, 0), yRosso + 0.5f) << "red's hippo comes up into the pond";
  EXPECT_LT(Y(*k, 1), yBlu - 0.5f) << "blue's hippo comes down into it";
  // Both must be back first, or the single tap below would be ignored and prove nothing.
  ASSERT_TRUE(h.RunUntil([&] { return k->_canReach[0] && k->_canReach[1]; }, 2));
  // One finger, one hippo.
  Tocca(Giocatore::ROSSO);
  EXPECT_FALSE(k->_canReach[0]);
  EXPECT_TRUE(k->_canReach[1]);
  EXPECT_FLOAT_EQ(Y(*k, 1), yBlu);
}

TEST_F(HungryHipposTest, ALungeOpensTheMouthReachesOutAndCannotStartAgainUntilItIsBack) {
  ControllerHungryHippos* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  const float L = k->_reachingAnimationLength;
  const float riposo = k->_hipppoIdealPoses[0]->position().y;
  const double t0 = engine::Time::time();
  // MoveHippo is called directly, so the lunge starts at t0 with no frames of a tap before it.
  // Mouth and resting body have changed as soon as it returns.
  k->MoveHippo(0);
  EXPECT_TRUE(k->_headOpenMouth[0]->activeSelf());
  EXPECT_FALSE(k->_headCloseMouth[0]->activeSelf());
  EXPECT_FALSE(k->_defaultColliders[0]->enabled()) << "the resting body lets balls reach the mouth";
  float piuAlto = riposo;
  // Becomes true once the mouth is seen shut while the hippo is still out. Seeing it shut at rest
  // would not show that it closes half way.
  bool richiusa = false;
  ASSERT_TRUE(h.RunUntil([&] {
    piuAlto = std::max(piuAlto, Y(*k, 0));
    const double t = engine::Time::time() - t0;
    // The 0.03 s margin on each side of the half, about two frames at 60 a second, leaves out the
    // moment when the mouth is just changing.
    if (t < L / 2 - 0.03) {
      EXPECT_TRUE(k->_headOpenMouth[0]->activeSelf()) << t;
      // If these repeated calls restarted the lunge, it would last longer than L and the time
      // check after the loop would fail.
      k->MoveHippo(0);  // ignored while it is out
    }
    if (t > L / 2 + 0.03 && !k->_canReach[0]) richiusa = richiusa || k->_headCloseMouth[0]->activeSelf();
    return static_cast<bool>(k->_canReach[0]);
  }, 2));
  EXPECT_NEAR(engine::Time::time() - t0, L, 2.0 / 60);
  EXPECT_TRUE(richiusa) << "the mouth shuts half way";
  // The height is sampled once a frame, so the exact top can fall between two samples; the 0.08
  // allows for that.
  EXPECT_NEAR(piuAlto - riposo, k->_hipposYMoveAmount, 0.08f);
  EXPECT_FLOAT_EQ(Y(*k, 0), riposo);
  EXPECT_TRUE(k->_defaultColliders[0]->enabled());
}

TEST_F(HungryHipposTest, NothingIsEatenBeforeTheCountdownEndsThoughBallsAlreadyArrive) {
  ControllerHungryHippos* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  // Balls drop in while the countdown still runs. The two checks that follow make sure it has not
  // ended yet, or the case would test ordinary play.
  ASSERT_TRUE(h.RunUntil([&] { return !k->_balls.empty(); }, 2));
  ASSERT_FALSE(k->_isGameRunning);
  ASSERT_FALSE(k->canTap);
  Svuota(*k);
  // At y -5.2 the ball is in the path of red's mouth, so the lunge does meet it.
  Palla(*k, 0, {0, -5.2f});
  // Called directly because fingers are not accepted yet: this tests the mouth, not the tap.
  k->MoveHippo(0);
  h.RunFor(k->_reachingAnimationLength);
  EXPECT_EQ(k->_balls.size(), 1u) << "the ball in the mouth's way stays in the pond";
  EXPECT_EQ(k->punteggioRosso, 0);
  // Once play starts the same lunge eats it.
  ASSERT_TRUE(Pronto(*k));
  Riposa(*k, 0);
  // The first lunge may have pushed the ball, so it is put back in the mouth's path and stopped
  // before the second one.
  k->_balls.back()->GetComponent<engine::Rigidbody2D>()->SetPosition({0, -5.2f});
  k->_balls.back()->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
  k->MoveHippo(0);
  h.RunFor(k->_reachingAnimationLength);
  EXPECT_TRUE(k->_balls.empty());
  EXPECT_EQ(k->punteggioRosso, k->scoreForEatingRightBall);
}

TEST_F(HungryHipposTest, AMouthScoresItsColourAndThePunishmentOnlyAboveZero) {
  ControllerHungryHippos* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Svuota(*k);
  // Each row gives the eater's score before and after one ball. The punishment applies whole when
  // the score is above 0, so 1 with -3 ends at -2, while a score of 0 stays at 0. The popup shows
  // the punishment even then.
  struct Caso {
    const char* nome;
    Giocatore ippo;
    int palla;  // 0 red, 1 blue
    int prima, punizione, dopo;
    const char* testo;
  };
  for (const Caso& caso : {Caso{"red eats red", Giocatore::ROSSO, 0, 0, -1, 1, "+1"},
                           Caso{"red eats blue at 0", Giocatore::ROSSO, 1, 0, -1, 0, "-1"},
                           Caso{"red eats blue at 3", Giocatore::ROSSO, 1, 3, -1, 2, "-1"},
                           Caso{"a large punishment takes 1 below 0", Giocatore::ROSSO, 1, 1, -3, -2, "-3"},
                           Caso{"blue eats blue", Giocatore::BLU, 1, 4, -1, 5, "+1"},
                           Caso{"blue eats red at 0", Giocatore::BLU, 0, 0, -2, 0, "-2"},
                           Caso{"blue eats red at 2", Giocatore::BLU, 0, 2, -2, 0, "-2"}}) {
    SCOPED_TRACE(caso.nome);
    // Both scores are cleared so that the other player's must still read 0 after the ball is
    // eaten.
    k->punteggioRosso = k->punteggioBlu = 0;
    (caso.ippo == Giocatore::ROSSO ? k->punteggioRosso : k->punteggioBlu) = caso.prima;
    k->punishmentForEatingWrongBall = caso.punizione;
    // The ball lies at the pond's side, away from both mouths, so only the direct call to HippoAte
    // can eat it.
    engine::Collider2D* palla = Palla(*k, caso.palla, {-3, 0});
    // Copied after the ball was added, so the count for its colour must come out one lower.
    const std::vector<int> conta = k->eachBallColorCount;
    k->HippoAte(*palla, caso.ippo);
    EXPECT_EQ(k->GetPunteggioGiocatore(caso.ippo), caso.dopo);
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(caso.ippo)), 0);
    EXPECT_TRUE(k->_balls.empty()) << "the ball left the pond";
    EXPECT_EQ(k->eachBallColorCount[I(caso.palla)], conta[I(caso.palla)] - 1);
    // The popup: the newest child of the canvas, its text, its colour, turned for blue.
    const engine::Transform& tela = k->_gameCanvas->transform();
    ASSERT_GT(tela.childCount(), 0);
    const engine::GameObject& popup = tela.GetChild(0)->gameObject();
    const auto* testo = popup.GetComponentInChildren<engine::Text>();
    ASSERT_NE(testo, nullptr);
    EXPECT_EQ(testo->text, caso.testo);
    const bool giusta = caso.palla == (caso.ippo == Giocatore::ROSSO ? 0 : 1);
    // A wrong ball has one colour of text for both players. A right one takes the colour of the
    // ball, which is also the eater's.
    const engine::Color atteso = !giusta           ? k->textColorForLosingScore
                                 : caso.palla == 0 ? k->textColorForGainingScoreForRed
                                                   : k->textColorForGainingScoreForBlue;
    // The text fades in and turns over this time, so colour and angle are settled only after it.
    h.RunFor(k->scoreAnimationLength + 0.05);
    EXPECT_NEAR(testo->color.r, atteso.r, 0.01f);
    EXPECT_NEAR(testo->color.b, atteso.b, 0.01f);
    EXPECT_NEAR(testo->color.a, 1, 0.01f) << "faded in";
    // Brings the angle into the range from 0 up to 360, so that -180 and 180 both read as 180.
    const float z = std::fmod(popup.transform().eulerAngles().z + 360, 360);
    EXPECT_NEAR(z, caso.ippo == Giocatore::BLU ? 180 : 0, 0.5f) << "turned to face its hippo's player";
    // A second touch of a ball already eaten in the same step changes nothing.
    engine::Collider2D* due = Palla(*k, caso.palla, {3, 0});
    k->HippoAte(*due, caso.ippo);
    const int dopoUno = k->GetPunteggioGiocatore(caso.ippo);
    const std::vector<int> contaUno = k->eachBallColorCount;
    // No frame runs between the two calls, so the collider still exists although its ball has
    // already left the list. Score and counts must not move twice.
    k->HippoAte(*due, caso.ippo);
    EXPECT_EQ(k->GetPunteggioGiocatore(caso.ippo), dopoUno);
    EXPECT_EQ(k->eachBallColorCount, contaUno);
    h.RunFor(1);  // the popups are gone
    // The canvas must be empty again, since the next row takes its first child to be its own
    // popup.
    EXPECT_EQ(tela.childCount(), 0);
    h.Step();
  }
}

TEST(HungryHipposText, ThePopupShowsTheSignedScoreOrOnlyItsSign) {
  // No scene is needed: the text depends only on the points and the flag. Zero counts as a gain,
  // so it reads +0, or + when only the sign is shown.
  ControllerHungryHippos k;
  struct Caso {
    int punti;
    const char *numero, *segno;
  };
  for (const Caso& caso : {Caso{3, "+3", "+"}, Caso{1, "+1", "+"}, Caso{0, "+0", "+"}, Caso{-1, "-1", "-"}, Caso{-4, "-4", "-"}}) {
    k.onlyShowSignsOnScoreEffect = false;
    EXPECT_EQ(k.TestoPunteggio(caso.punti), caso.numero);
    k.onlyShowSignsOnScoreEffect = true;
    EXPECT_EQ(k.TestoPunteggio(caso.punti), caso.segno);
  }
}

TEST_F(HungryHipposTest, AScoreThatJumpsPastTheTargetIsClampedAndRedIsLookedAtFirst) {
  {
    SCOPED_TRACE("red jumps from 9 to 12");
    ControllerHungryHippos* k = Avvia(false);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(Pronto(*k));
    Svuota(*k);
    // With a target of 10, red goes from 9 to 12 on one ball and must be brought back to 10.
    k->scoreForEatingRightBall = 3;
    k->punteggioRosso = k->maxScore - 1;
    k->HippoAte(*Palla(*k, 0, {0, 0}), Giocatore::ROSSO);
    EXPECT_EQ(k->punteggioRosso, k->maxScore);
    EXPECT_TRUE(k->vinto);
    EXPECT_FALSE(k->_isGameRunning);
    // Decided: a later ball is not eaten.
    k->HippoAte(*Palla(*k, 1, {0, 1}), Giocatore::BLU);
    EXPECT_EQ(k->punteggioBlu, 0);
    EXPECT_EQ(k->_balls.size(), 1u);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  }
  {
    SCOPED_TRACE("both at the target after blue's ball: red wins");
    ControllerHungryHippos* k = Avvia(false);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(Pronto(*k));
    Svuota(*k);
    // Setting the score past the target does not end the game by itself; the check comes with the
    // next ball eaten. With a target of 10, blue's ball makes it 12 against 10. Red is looked at
    // first, is cut to 10 and wins.
    k->punteggioRosso = k->maxScore + 2;
    k->punteggioBlu = k->maxScore - 1;
    k->HippoAte(*Palla(*k, 1, {0, 0}), Giocatore::BLU);
    EXPECT_EQ(k->punteggioRosso, k->maxScore);
    EXPECT_EQ(k->punteggioBlu, k->maxScore) << "blue's score is left as it is";
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  }
}

TEST_F(HungryHipposTest, NewBallsKeepTheColoursWithinTheAllowedLead) {
  ControllerHungryHippos* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Svuota(*k);
  // A lead of exactly 2 is still allowed: 3 red to 0 blue forces a blue ball, while 2 to 0 leaves
  // the colour to chance.
  k->maxBallDifference = 2;
  struct Caso {
    int rossi, blu;
    int colore;  // -1: either
  };
  for (const Caso& caso : {Caso{3, 0, 1}, Caso{5, 2, 1}, Caso{0, 3, 0}, Caso{2, 5, 0}, Caso{2, 0, -1}, Caso{0, 2, -1}, Caso{4, 4, -1}}) {
    SCOPED_TRACE(std::to_string(caso.rossi) + " red, " + std::to_string(caso.blu) + " blue");
    int visti[2] = {0, 0};
    for (int i = 0; i < 40; ++i) {
      Svuota(*k);
      // Only the counts are set while the pond stays empty: they decide the colour, so a lead can
      // be tested without placing its balls.
      k->eachBallColorCount = std::vector<int>{caso.rossi, caso.blu};
      const float prima = k->lastTimeBallDropped;
      k->SpawnBall();
      ASSERT_EQ(k->_balls.size(), 1u);
      const engine::GameObject& palla = *k->_balls.back();
      const int colore = palla.CompareTag("Rosso") ? 0 : 1;
      ++visti[colore];
      EXPECT_EQ(k->eachBallColorCount[I(colore)], (colore == 0 ? caso.rossi : caso.blu) + 1);
      // The clock may be equal rather than later, since many balls are dropped within a few
      // frames.
      EXPECT_GE(k->lastTimeBallDropped, prima);
      // Puts the counts back to the one ball really in the pond before the next round removes it.
      k->eachBallColorCount = std::vector<int>{colore == 0 ? 1 : 0, colore == 1 ? 1 : 0};
    }
    if (caso.colore >= 0) {
      EXPECT_EQ(visti[caso.colore], 40);
    } else {
      // Even odds give about 20 of each in 40 draws, so more than 8 leaves wide room for chance.
      EXPECT_GT(visti[0], 8);
      EXPECT_GT(visti[1], 8);
    }
  }
  // A full pond takes no ball, and the clock stays so that the next frame tries again.
  Svuota(*k);
  // Rows of 14 balls, half a unit apart from x -3.5 to 3, the first at y -1 and the rest at y 1:
  // ball 15 goes to x -3, y 1. Colours alternate, so it is the full pond that stops the new ball
  // and not a lead.
  for (int i = 0; i < k->maxBallCount; ++i) Palla(*k, i % 2, {-3.5f + 0.5f * static_cast<float>(i % 14), i < 14 ? -1.0f : 1.0f});
  const float prima = k->lastTimeBallDropped;
  k->SpawnBall();
  EXPECT_EQ(static_cast<int>(k->_balls.size()), k->maxBallCount);
  EXPECT_EQ(k->lastTimeBallDropped, prima);
}

TEST_F(HungryHipposTest, ANewBallIsPushedTowardsTheMiddleOfThePond) {
  ControllerHungryHippos* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Svuota(*k);
  // Repeated because a new ball's start and aim can differ from one to the next.
  for (int i = 0; i < 30; ++i) {
    k->SpawnBall();
    engine::GameObject& palla = *k->_balls.back();
    // Kept before the step, because the line of flight is worked out from where the ball started.
    const engine::Vector3 da = palla.transform().position();
    h.RunFor(0.05);  // a physics step has taken the push
    const engine::Vector2 v = palla.GetComponent<engine::Rigidbody2D>()->velocity();
    ASSERT_GT(v.magnitude(), 1.0f);
    EXPECT_LT(v.x * da.x, 0) << "away from its side wall";
    // Aimed at the camera's x and a y within 5 of it.
    const float t = -da.x / v.x;
    // The straight path is followed to x 0. A ball from x -4, y 1 with velocity 2, 1 gets there
    // after 2 s at y 3, which is within 5; the extra 0.05 takes up small errors.
    EXPECT_LE(std::fabs(da.y + v.y * t), 5.05f);
    Svuota(*k);
  }
}

TEST_F(HungryHipposTest, OnlySlowBallsAreNudgedAlongTheirWayOrAnyWayWhenStill) {
  ControllerHungryHippos* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Svuota(*k);
  // Lets a nudge happen with a single ball in the pond, so its effect can be measured alone.
  k->minimumBallCountNeededForRandomSpeedsToStart = 1;
  struct Caso {
    const char* nome;
    engine::Vector2 v;
    bool spinta;
  };
  for (const Caso& caso : {Caso{"still", {0, 0}, true}, Caso{"slow", {1, 0.5f}, true}, Caso{"fast", {3.5f, 0}, false}}) {
    SCOPED_TRACE(caso.nome);
    Svuota(*k);
    engine::Rigidbody2D* rb = Palla(*k, 0, {0, 0})->GetComponent<engine::Rigidbody2D>();
    rb->SetVelocity(caso.v);
    const float prima = caso.v.magnitude();
    // Set back by a little more than the whole interval, so the nudge is due on the next frame; a
    // lone ball waits the full interval.
    k->lastTimeForceAddedToBalls = static_cast<float>(engine::Time::time()) - k->_randomSpeedAddTempo - 0.01f;
    h.Step();
    EXPECT_NEAR(k->lastTimeForceAddedToBalls, engine::Time::time(), 0.02) << "the nudge's clock is set either way";
    h.RunFor(0.05);  // a physics step has taken the push
    const engine::Vector2 v = rb->velocity();
    if (caso.spinta) {
      EXPECT_GT(v.magnitude(), prima + 0.5f);
      // A ball that was still has no direction to compare, so it need only have gained speed.
      if (prima > 0.1f) {
        // The two products are equal when old and new velocity lie on one line, as in a cross
        // product of zero.
        EXPECT_NEAR(v.normalized().y * caso.v.normalized().x, v.normalized().x * caso.v.normalized().y, 0.02f)
            << "along its way";
      }
    } else {
      // A fast ball may lose speed but must not gain any, apart from rounding.
      EXPECT_LT(v.magnitude(), prima + 0.01f);
    }
  }
  // The time budget is shared by the balls: with four balls a nudge comes every quarter of it.
  Svuota(*k);
  for (int i = 0; i < 4; ++i) Palla(*k, i % 2, {-3.0f + 2.0f * static_cast<float>(i), 0});
  k->lastTimeForceAddedToBalls = static_cast<float>(engine::Time::time());
  const float inizio = k->lastTimeForceAddedToBalls;
  ASSERT_TRUE(h.RunUntil([&] { return k->lastTimeForceAddedToBalls > inizio; }, 2));
  EXPECT_NEAR(k->lastTimeForceAddedToBalls - inizio, k->_randomSpeedAddTempo / 4, 2.0 / 60);
}

// The computer, through its real per-frame path, with balls set in its look-ahead box.
class HungryHipposComputer : public HungryHipposTest {
 protected:
  // One look of the computer at the box holding `colori` (0 red, 1 blue): whether it lunged.
  bool Guarda(ControllerHungryHippos& k, const std::vector<int>& colori) {
    // Emptying the pond runs a frame, so it comes before the hippo is put back; the balls come
    // last and are seen first by the step below.
    Svuota(k);
    Riposa(k, 1);
    for (size_t i = 0; i < colori.size(); ++i)
      Palla(k, colori[i], {k.overlapPostion.x - 1.0f + 0.7f * static_cast<float>(i), k.overlapPostion.y});
    // Far enough in the past that the computer's pause is over at any setting, so it looks on the
    // very next frame.
    k.lastTimeHippoAteCpu = -100;
    h.Step();
    return !k._canReach[1];
  }
};

TEST_F(HungryHipposComputer, ItsPauseAndItsMisjudgingFollowItsSetting) {
  struct Caso {
    Difficolta d;
    float pausa;
  };
  // Starts above any possible share, so the first setting passes the comparison and each later one
  // must be lower than the one before.
  float sbagliPrima = 2;
  for (const Caso& caso : {Caso{Difficolta::Easy, 0.9f}, Caso{Difficolta::Medium, 0.45f}, Caso{Difficolta::Hard, 0.15f}}) {
    SCOPED_TRACE(NomeDifficolta(caso.d));
    ControllerHungryHippos* k = Avvia(true, caso.d);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(Pronto(*k));
    EXPECT_FLOAT_EQ(k->PausaCPU(), caso.pausa);
    const float d = k->difficoltaCalcolata;
    // At a strength of 0.75 the draws 0 to 24 misjudge, 25 of 101, or about 0.25. The rounding up
    // counts the whole draws below a limit that is not whole.
    const float atteso = std::ceil(100 - 100 * d) / 101;  // P(100 - 100 d > a whole draw in 0..100)
    // A red ball alone is worth nothing: the computer lunges on it only when it misjudges; a blue
    // ball alone it takes unless it misjudges.
    int suRosso = 0, suBlu = 0;
    // With 120 looks the spread of the measured share is at most about 0.046, so the 0.12 allowed
    // below is more than two and a half times that.
    const int prove = 120;
    for (int i = 0; i < prove; ++i) {
      suRosso += Guarda(*k, {0});
      suBlu += Guarda(*k, {1});
    }
    const float sbagli = static_cast<float>(suRosso) / prove;
    EXPECT_NEAR(sbagli, atteso, 0.12f);
    EXPECT_NEAR(static_cast<float>(suBlu) / prove, 1 - atteso, 0.12f);
    EXPECT_LT(sbagli, sbagliPrima) << "a stronger setting misjudges less";
    sbagliPrima = sbagli;
    // After a look at balls it waits its pause before the next one.
    k->difficoltaCalcolata = 1;
    Guarda(*k, {0});
    const float vista = k->lastTimeHippoAteCpu;
    ASSERT_NEAR(vista, engine::Time::time(), 0.02);
    ASSERT_TRUE(h.RunUntil([&] { return k->lastTimeHippoAteCpu > vista; }, 3));
    EXPECT_NEAR(k->lastTimeHippoAteCpu - vista, caso.pausa, 1.5 / 60);
    // Nobody has won, so the game is closed by hand to let the next setting start from the menu.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(HungryHipposComputer, ItLungesOnTheRunningSumOfTheBoxInTheOrderFound) {
  ControllerHungryHippos* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  // At strength 0 a draw of exactly 100 would still judge rightly; the fixed seed keeps the draws
  // the same on each run.
  engine::Random::InitState(3);
  struct Caso {
    std::vector<int> colori;
    float forza;  // 1 never misjudges; 0 misjudges but for a draw of exactly 100
  };
  for (const Caso& caso : {Caso{{}, 1}, Caso{{1}, 1}, Caso{{0}, 1}, Caso{{1, 1}, 1}, Caso{{0, 0}, 1}, Caso{{0, 1}, 1},
                           Caso{{1, 0}, 1}, Caso{{0, 0, 1}, 1}, Caso{{1}, 0}, Caso{{0}, 0}, Caso{{1, 1}, 0}, Caso{{0, 1}, 0},
                           Caso{{1, 0}, 0}}) {
    std::string nome = "forza " + std::to_string(static_cast<int>(caso.forza)) + ":";
    for (int col : caso.colori) nome += col ? " blue" : " red";
    SCOPED_TRACE(nome);
    k->difficoltaCalcolata = caso.forza;
    Svuota(*k);
    Riposa(*k, 1);
    for (size_t i = 0; i < caso.colori.size(); ++i)
      Palla(*k, caso.colori[i], {k->overlapPostion.x - 1.0f + 0.7f * static_cast<float>(i), k->overlapPostion.y});
    // The walk's expected outcome, over the balls in the order the box query finds them.
    bool atteso = false;
    int somma = 0;
    // Uses the same box and layer as the computer, because the order decides. Blue then red sums
    // to 1, then 0, and lunges at the 1; red then blue sums to -1, then 0, and does not lunge.
    for (engine::Collider2D* b : engine::Physics2D::OverlapBoxAll(k->overlapPostion, k->overlapSpace, 0, k->ballsLayermask)) {
      somma += b->gameObject().CompareTag("Blu") ? k->scoreForEatingRightBall : k->punishmentForEatingWrongBall;
      // One partial sum that qualifies is enough. A misjudging computer turns the test round: two
      // blue balls give 1 and 2, neither below 1, so it holds back. An empty box gives no sum and
      // no lunge.
      atteso = atteso || (caso.forza == 1 ? somma > 0 : somma < 1);
    }
    // The same value goes into the clock and the copy, so any difference after the step means that
    // the computer looked at balls.
    const float prima = k->lastTimeHippoAteCpu = -100;
    h.Step();
    EXPECT_EQ(!k->_canReach[1], atteso);
    EXPECT_EQ(k->lastTimeHippoAteCpu != prima, !caso.colori.empty()) << "the clock moves only when it saw balls";
  }
  // Red's balls in the box are the computer's wrong colour, whatever the box's y.
  k->difficoltaCalcolata = 1;
  Svuota(*k);
  Riposa(*k, 1);
  Palla(*k, 0, {0, 0});
  k->lastTimeHippoAteCpu = -100;
  h.Step();
  EXPECT_TRUE(k->_canReach[1]) << "a ball outside the box is not looked at";
  EXPECT_EQ(k->lastTimeHippoAteCpu, -100);
  // Blue's half takes no finger against the computer.
  Tocca(Giocatore::BLU);
  EXPECT_TRUE(k->_canReach[1]);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerHungryHippos>;

// Joins the game's fixture with a parameter, so each broken template below runs as a test of its
// own.
class HungryHipposTemplateGuasto : public HungryHipposTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(HungryHipposTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  // The row's function spoils one part of the template, and the controller must then refuse to
  // play with a message naming that part.
  auto* k = AvviaGuasto<ControllerHungryHippos>("40_HUNGRYHIPPOS", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerHungryHippos: ") + caso.messaggio, *k);
}

// Each row pairs one damage with the exact words expected. Swapped balls both carry valid tags, so
// only the check by position finds them, at entry 0. The hippo without a mouth is replaced by its
// own first child, which has no HippoHead. The names become test names, so they must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Casi, HungryHipposTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"OneHippo", [](ControllerHungryHippos& k) { k._hippos.pop_back(); }, "_hippos needs 2 entries (red, blue), found 1"},
        CasoGuasto{"NoBlueRestingBody", [](ControllerHungryHippos& k) { k._defaultColliders[1] = {}; },
                   "_defaultColliders[1] is missing"},
        CasoGuasto{"NoRedOpenHead", [](ControllerHungryHippos& k) { k._headOpenMouth[0] = {}; }, "_headOpenMouth[0] is missing"},
        CasoGuasto{"BlueBallUntagged", [](ControllerHungryHippos& k) { k._ballPrefab[1]->tag = "Untagged"; },
                   "_ballPrefab[1] must be tagged \"Blu\""},
        CasoGuasto{"BallsSwapped", [](ControllerHungryHippos& k) { std::swap(k._ballPrefab[0], k._ballPrefab[1]); },
                   "_ballPrefab[0] must be tagged \"Rosso\""},
        CasoGuasto{"HippoWithoutMouth", [](ControllerHungryHippos& k) { k._hippos[1] = engine::Ref<engine::GameObject>(&k._hippos[1]->transform().GetChild(0)->gameObject()); },
                   "_hippos[1] needs a HippoHead"},
        CasoGuasto{"NoSpawnPoint", [](ControllerHungryHippos& k) { k._ballsSpawnLocations.clear(); }, "_ballsSpawnLocations is empty"},
        CasoGuasto{"NoCanvas", [](ControllerHungryHippos& k) { k._gameCanvas = {}; }, "_gameCanvas is missing"},
        CasoGuasto{"NudgesFromNoBall", [](ControllerHungryHippos& k) { k.minimumBallCountNeededForRandomSpeedsToStart = 0; },
                   "minimumBallCountNeededForRandomSpeedsToStart must be at least 1, found 0"},
        CasoGuasto{"NoRoomInThePond", [](ControllerHungryHippos& k) { k.maxBallCount = 0; }, "maxBallCount must be at least 1, found 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(HungryHipposTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  // The renderer is started before the game opens, at the same size as the screen the fingers use.
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerHungryHippos* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  h.RunFor(1.5);  // the countdown's start sign is gone, balls are in the pond
  Svuota(*k);
  // Balls at known places, so that the colours can be looked for at the same world points below.
  Palla(*k, 0, {-3, 2});
  Palla(*k, 1, {3, -2});
  Palla(*k, 1, {-1, 0.5f});
  Palla(*k, 0, {1.5f, 3});
  k->MoveHippo(0);
  h.RunFor(0.12);  // red's jaws wide open in the pond
  // The environment variable chooses where the picture is written; without it the file goes to the
  // test's data folder.
  const char* dove = std::getenv("HUNGRYHIPPOS_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/hungryhippos.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = k->_gameCamera.get();
  auto acqua = [](engine::Color32 c) { return c.b > 180 && c.g > 170 && c.r < 200; };
  // Grass must be clearly greener than it is red or blue, and dark enough not to be taken for the
  // pale water.
  auto erba = [](engine::Color32 c) { return c.g > c.r + 40 && c.g > c.b + 20 && c.g < 160; };
  auto rosa = [](engine::Color32 c) { return c.r > 150 && c.b > c.g + 25; };  // not the snout's red
  EXPECT_GT(QuotaIntorno(px, {-2.5f, -3.5f, 0}, 0.5f, acqua, cam), 0.9f) << "the pond's water";
  EXPECT_GT(QuotaIntorno(px, {-5.45f, 8.0f, 0}, 0.1f, erba, cam), 0.9f) << "grass beyond the rim";
  EXPECT_GT(QuotaIntorno(px, {-3, 2, 0}, 0.2f, Rosso, cam), 0.8f) << "the red ball";
  EXPECT_GT(QuotaIntorno(px, {3, -2, 0}, 0.2f, Blu, cam), 0.8f) << "the blue ball";
  EXPECT_GT(QuotaIntorno(px, {1.2f, -8.8f, 0}, 0.4f, Rosso, cam), 0.8f) << "red's hippo at the bottom";
  EXPECT_GT(QuotaIntorno(px, {1.2f, 8.8f, 0}, 0.4f, Blu, cam), 0.8f) << "blue's hippo at the top";
  // Follows the hippo's present height, since the mouth moves with the lunge; a fixed point would
  // miss it if the timing changed.
  const float bocca = Y(*k, 0) + 0.4f + 0.7f;  // the open mouth, above the head's middle
  EXPECT_GT(Y(*k, 0), k->_hipppoIdealPoses[0]->position().y + 1) << "red's hippo is out in the pond";
  EXPECT_GT(QuotaIntorno(px, {0, bocca, 0}, 0.35f, rosa, cam), 0.6f) << "red's jaws open";
  engine::RenderSystem::Shutdown();
}

}  // namespace
