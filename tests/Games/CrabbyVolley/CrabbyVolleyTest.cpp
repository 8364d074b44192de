// Crab volleyball played through its real template by scripted fingers on the 720 x 1280 screen
// (64 pixels a world unit, the world's origin in the middle): red's finger (id 0) drags in the
// lower half, blue's (id 1) in the upper half.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "Games/CrabbyVolley/ControllerCrabbyVolley.h"
#include "Games/CrabbyVolley/Granchio.h"
#include "Games/CrabbyVolley/PallaVolley.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Comportamenti/AncoraAiBordi.h"
#include "toolkit/Interfaccia/Transizione.h"
#include "toolkit/Tocco/Touchable.h"

using namespace shelltest;
using Quorvane::Vessaros::CrabbyVolley::ControllerCrabbyVolley;
using Quorvane::Vessaros::CrabbyVolley::Granchio;
using Quorvane::Vessaros::CrabbyVolley::PallaVolley;

namespace {

// World {2, -3} becomes pixel {488, 448}. Pixel y grows upwards, so red's half is below 640. The
// height z is ignored, and the numbers hold only for this screen size.
engine::Vector2 Pixel(engine::Vector3 mondo) { return {360 + 64 * mondo.x, 640 + 64 * mondo.y}; }
// Height is the z axis, with negative values above the sand. Dropping it lets positions be
// compared on the ground alone.
engine::Vector3 Piatto(engine::Vector3 v) { return {v.x, v.y, 0}; }

class CrabbyVolleyTest : public ShellTest {
 protected:
  // Null means the game did not start. The controller lives as long as its scene, so tests that
  // play several games fetch a new pointer for each.
  ControllerCrabbyVolley* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("17_CRABBYVOLLEY", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerCrabbyVolley>() : nullptr;
  }
  // canTap is the controller's input switch: it closes when a ball lands and opens again for the
  // next serve. Tests wait for it before touching the rally.
  bool Pronto(ControllerCrabbyVolley& k) { return h.RunUntil([&] { return k.canTap; }, 5); }
  static Granchio& Crab(ControllerCrabbyVolley& k, Giocatore g) {
    return g == Giocatore::ROSSO ? *k.granchioRosso : *k.granchioBlu;
  }
  static engine::Vector3 Palla(const ControllerCrabbyVolley& k) { return k.palla->transform().position(); }
  // A rally set by hand: the ball at `dove` on the sand, nothing in flight, input on.
  void Prepara(ControllerCrabbyVolley& k, engine::Vector3 dove, bool vergine, Giocatore ultimo) {
    // A flight still running has to be cancelled first, or it would go on moving the ball placed
    // below and could land and score in the middle of the case.
    if (k.tweenTraiettoria) PeltoTween::Cancella(k.tweenTraiettoria);
    k.tweenTraiettoria = {};
    k.canTap = true;
    k.canEffetto = false;
    // With the counter at zero the next accepted hit is number 1, which sets its flight time.
    k.rimbalzi = 0;
    // The crabs are reset here as well, so a test that wants one elsewhere must move it after this
    // call.
    k.granchioRosso->Resetta();
    k.granchioBlu->Resetta();
    k.palla->transform().SetPosition(dove);
    // A fresh ball (`vergine`) may be taken by either side. Otherwise `ultimo` is the side that
    // may not hit next.
    k.scriptPalla->vergine = vergine;
    k.scriptPalla->ultimoGiocatoreCheHaColpito = ultimo;
  }
  // Plays until the game is won: the winner's finger runs its crab to the serve when it is its to
  // take and to the landing point of every ball coming its way; the loser only serves, then runs
  // to its back corner, out of the ball's way.
  bool Gioca(ControllerCrabbyVolley& k, Giocatore vincitore, double secondi = 240) {
    const Giocatore perdente = MetodiStaticiCorbettoGames::Inverso(vincitore);
    // Multiplying y by this sign gives a positive number exactly when the point is in that
    // player's half: a ball at y = -4 gives 4 for red and -4 for blue.
    auto lato = [](Giocatore g) { return g == Giocatore::ROSSO ? -1.0f : 1.0f; };  // red's half below
    bool giu = false;
    // The condition doubles as the players: each time it is checked, it aims both fingers afresh
    // from the ball's present state.
    return h.RunUntil([&] {
      if (k.vinto) return true;
      const engine::Vector3 p = Palla(k);
      const PallaVolley& palla = *k.scriptPalla;
      engine::Vector3 mira;
      // Three cases: a serve lying in the winner's half is fetched, a ball hit by the loser is met
      // at its landing point, and otherwise the crab waits at the middle of its half, y = -5.5 or
      // 5.5.
      if (palla.vergine && p.y * lato(vincitore) > 0) mira = p;
      else if (!palla.vergine && palla.ultimoGiocatoreCheHaColpito == perdente) mira = k.posizioneArrivo->position();
      else mira = {0, 5.5f * lato(vincitore), 0};
      engine::Vector3 scappa = {4.3f, 8.3f * lato(perdente), 0};
      if (palla.vergine && p.y * lato(perdente) > 0) scappa = p;
      // The players' enum values serve as finger ids, 0 for red and 1 for blue, which is why
      // callers lift fingers 0 and 1.
      const long long v = static_cast<long long>(vincitore), l = static_cast<long long>(perdente);
      // The fingers go down once and then only move. They are still down when this returns, so the
      // caller has to lift them.
      if (!giu) {
        h.FingerDown(v, Pixel(mira));
        h.FingerDown(l, Pixel(scappa));
        giu = true;
      } else {
        h.FingerMove(v, Pixel(mira));
        h.FingerMove(l, Pixel(scappa));
      }
      return k.vinto;
    }, secondi);
  }
};

TEST_F(CrabbyVolleyTest, BetweenTwoPeopleTheSideThatReachesEveryBallWins) {
  // The number of running tweens is noted before the first game and compared after the last, so a
  // tween leaked by either game shows up.
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red reaches" : "blue reaches");
    ControllerCrabbyVolley* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronto(*k));
    ASSERT_TRUE(Gioca(*k, vincitore)) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    h.FingerUp(0);
    h.FingerUp(1);
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), k->punteggioPerVincere);
    // The loser never returns a ball, so each rally goes to the winner and the score ends at
    // exactly nil.
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0);
    EXPECT_FALSE(k->scriptOmbrellone->gameObject().activeSelf()) << "the umbrella left";
    EXPECT_FALSE(k->scriptPalme->gameObject().activeSelf()) << "the palms left";
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita,
              vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
    EXPECT_TRUE(engine::FindObjectsOfType<Granchio>(true).empty());
  }
  // The win counters belong to the shell and add up across games: one game each.
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  VerificaNienteRimasto(tweenPrima);
}

TEST_F(CrabbyVolleyTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  std::mt19937 caso(11);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerCrabbyVolley* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronto(*k));
    EXPECT_FALSE(k->touchableBlu->gameObject().activeSelf()) << "blue's area is the computer's";
    // Red's finger wanders over its half.
    int frame = 0;
    h.FingerDown(0, {360, 300});
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->vinto) return true;
      // Every 20th check picks a new target, x from 60 to 660 and y from 80 to 600. In world units
      // that is about -4.7 to 4.7 and -8.75 to -0.6, so the finger stays in red's half. The braces
      // fix the order of the two draws, keeping the run repeatable for the seed.
      if (++frame % 20 == 0)
        h.FingerMove(0, {std::uniform_real_distribution<float>(60, 660)(caso), std::uniform_real_distribution<float>(80, 600)(caso)});
      return k->vinto;
    }, 400)) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    h.FingerUp(0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  // Either side may win a game, but each must have a winner.
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(CrabbyVolleyTest, BothFingersInOneFrameMoveEachOnlyItsOwnCrab) {
  ControllerCrabbyVolley* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Prepara(*k, {0, 4, 0}, true, Giocatore::ROSSO);
  // The starting points are read after Prepara, as it resets the crabs.
  const engine::Vector3 rosso = Crab(*k, Giocatore::ROSSO).transform().position();
  const engine::Vector3 blu = Crab(*k, Giocatore::BLU).transform().position();
  // No frame passes between the two touches, so the game meets both in the same one. A mix-up of
  // finger ids would send a crab the wrong way.
  h.FingerDown(0, Pixel({-3, -7, 0}));
  h.FingerDown(1, Pixel({3, 7.5f, 0}));
  h.RunFor(0.1);
  const engine::Vector3 r1 = Crab(*k, Giocatore::ROSSO).transform().position();
  const engine::Vector3 b1 = Crab(*k, Giocatore::BLU).transform().position();
  EXPECT_LT(r1.x, rosso.x - 0.3f) << "red's crab runs left";
  EXPECT_LT(r1.y, rosso.y - 0.1f) << "and back";
  EXPECT_GT(b1.x, blu.x + 0.3f) << "blue's crab runs right";
  EXPECT_GT(b1.y, blu.y + 0.1f) << "and back";
  EXPECT_EQ(Crab(*k, Giocatore::ROSSO).stato, Granchio::Stato::Corri);
  h.RunFor(1);
  EXPECT_NEAR(Crab(*k, Giocatore::ROSSO).transform().position().x, -3, 0.1f) << "it reaches the finger";
  EXPECT_NEAR(Crab(*k, Giocatore::BLU).transform().position().x, 3, 0.1f);
  // A finger far beyond the net: the crab stops at its side's edge.
  h.FingerMove(0, Pixel({0, -0.2f, 0}));
  h.RunFor(1);
  // The finger at y = -0.2 is still short of the net at y = 0, but the crab may go no further than
  // -0.6. The small allowance covers rounding.
  EXPECT_LE(Crab(*k, Giocatore::ROSSO).transform().position().y, -0.6f + 1e-3f);
  h.FingerUp(0);
  h.FingerUp(1);
  // The lifted fingers take effect with the next frame, so one is run before the crabs are checked
  // for standing still.
  h.Step();
  EXPECT_EQ(Crab(*k, Giocatore::ROSSO).stato, Granchio::Stato::Idle);
  EXPECT_EQ(Crab(*k, Giocatore::ROSSO).direzioneJoystick.x, 0);
}

TEST_F(CrabbyVolleyTest, NoSideHitsTwiceInARowAndAServeGoesToWhoeverReachesIt) {
  ControllerCrabbyVolley* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  // `input` is the state of canTap, `colpo` says whether the touch should count, and the position
  // decides who is hitting.
  struct Caso {
    const char* nome;
    engine::Vector3 dove;
    bool vergine;
    Giocatore ultimo;
    bool input;
    bool colpo;
    Giocatore chi;  // who hits, when it is a hit
  };
  // Who hits follows from y alone: below 0 it is red, from 0 upwards blue. The last hitter matters
  // only in a running rally, not for a serve. Height limits the reach: z = -0.2 can still be hit,
  // -0.25 cannot.
  for (const Caso& caso : {
           Caso{"a serve in red's half taken by red", {0, -4, 0}, true, Giocatore::BLU, true, true, Giocatore::ROSSO},
           Caso{"a serve taken by the side that hit last", {0, -4, 0}, true, Giocatore::ROSSO, true, true, Giocatore::ROSSO},
           Caso{"a serve in blue's half taken by blue", {0, 4, 0}, true, Giocatore::ROSSO, true, true, Giocatore::BLU},
           Caso{"red twice in a row", {1, -3, 0}, false, Giocatore::ROSSO, true, false, Giocatore::ROSSO},
           Caso{"red after blue", {1, -3, 0}, false, Giocatore::BLU, true, true, Giocatore::ROSSO},
           Caso{"blue twice in a row", {1, 3, 0}, false, Giocatore::BLU, true, false, Giocatore::BLU},
           Caso{"on the net is blue's", {0, 0, 0}, false, Giocatore::ROSSO, true, true, Giocatore::BLU},
           Caso{"just reachable", {1, -3, -0.2f}, false, Giocatore::BLU, true, true, Giocatore::ROSSO},
           Caso{"over the claws", {1, -3, -0.25f}, false, Giocatore::BLU, true, false, Giocatore::ROSSO},
           Caso{"input off: the serve stays", {0, -4, 0}, true, Giocatore::BLU, false, false, Giocatore::ROSSO}}) {
    SCOPED_TRACE(caso.nome);
    Prepara(*k, caso.dove, caso.vergine, caso.ultimo);
    // This comes after Prepara, which always switches input on.
    k->canTap = caso.input;
    // The touch is reported directly, so no crab has to run to the ball and only the rules for
    // accepting it are tested.
    k->scriptPalla->Tocca();
    // Prepara left the counter at 0, so an accepted hit makes it 1 and a refused one leaves it
    // alone.
    EXPECT_EQ(k->rimbalzi, caso.colpo ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(k->tweenTraiettoria), caso.colpo);
    EXPECT_EQ(k->scriptPalla->vergine.get(), caso.colpo ? false : caso.vergine) << "a refused touch leaves the rally fresh";
    EXPECT_EQ(k->scriptPalla->ultimoGiocatoreCheHaColpito.get(), caso.colpo ? caso.chi : caso.ultimo);
    if (caso.colpo) {
      // The flight starts where the ball was hit and heads for the middle of the other field.
      EXPECT_NEAR((k->posizioneLancio->position() - caso.dove).magnitude(), 0, 1e-4f);
      // Red's hits fly to the north field and blue's to the south. Between two people an unsteered
      // ball goes to the exact middle.
      const engine::Vector3 centro = caso.chi == Giocatore::ROSSO ? k->centroCampoNord : k->centroCampoSud;
      EXPECT_NEAR((Piatto(k->posizioneArrivo->position()) - Piatto(centro)).magnitude(), 0, 1e-4f);
    }
  }
}

TEST_F(CrabbyVolleyTest, FlightsQuickenOverFiftyHitsButNeverBelowSevenTenths) {
  ControllerCrabbyVolley* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  struct Caso {
    float velocita;
    int colpo;
    float secondi;
  };
  // The expected times follow velocita x (1 - hit / 50), held at 0.7 or more: 2 x 0.98 = 1.96 for
  // the first hit, 2 x 0.36 = 0.72 for the 32nd, while the 33rd would give 0.68 and is raised to
  // 0.7.
  for (const Caso& caso : {Caso{2.0f, 1, 1.96f}, Caso{2.0f, 25, 1.0f}, Caso{2.0f, 32, 0.72f}, Caso{2.0f, 33, 0.7f},
                           Caso{2.0f, 60, 0.7f}, Caso{0.7f, 1, 0.7f}, Caso{0.7f, 30, 0.7f}}) {
    SCOPED_TRACE(std::to_string(caso.velocita) + " s, hit " + std::to_string(caso.colpo));
    k->velocitaPalla = caso.velocita;
    EXPECT_NEAR(k->TempoVolo(caso.colpo), caso.secondi, 1e-4f);
    // The real flight: the hit numbered `colpo` lands that long after it.
    Prepara(*k, {0, -4, 0}, false, Giocatore::BLU);
    // The hit raises the counter by one, so it starts one short: 24 makes the next hit number 25.
    k->rimbalzi = caso.colpo - 1;
    ASSERT_TRUE(k->Rimbalza(Palla(*k), Giocatore::ROSSO));
    const double t0 = engine::Time::time();
    // The landing switches input off, which makes canTap the sign that the flight is over.
    ASSERT_TRUE(h.RunUntil([&] { return !k->canTap; }, 3)) << "it landed";
    EXPECT_NEAR(engine::Time::time() - t0, caso.secondi, 2.5 / 60);  // the tween starts and ends on frames
    EXPECT_NEAR(Palla(*k).z, 0, 1e-3f) << "on the sand";
    EXPECT_NEAR((Piatto(Palla(*k)) - Piatto(k->centroCampoNord)).magnitude(), 0, 1e-3f);
    // Red hit last in each case, so every landing gives red a point. Once that has won the game,
    // no next rally opens and the wait below would run out.
    if (k->vinto) break;
    ASSERT_TRUE(h.RunUntil([&] { return k->canTap; }, 3));
  }
}

TEST_F(CrabbyVolleyTest, TheLastHitterSteersTheLandingAfterTheDelayFadingToTheEndWithinTheField) {
  ControllerCrabbyVolley* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  // At 2 s the first hit flies for 1.96 s, which leaves time for the delay and for an early and a
  // late steer.
  k->velocitaPalla = 2;
  Prepara(*k, {0, -4, 0}, false, Giocatore::BLU);
  k->scriptPalla->Tocca();  // red hits: the ball flies to blue's field
  ASSERT_EQ(k->scriptPalla->ultimoGiocatoreCheHaColpito.get(), Giocatore::ROSSO);
  // This is a copy, so it keeps the original landing point while the steering moves the live one.
  const engine::Vector3 centro = k->posizioneArrivo->position();
  const engine::Vector2 destra{1, 0};
  k->EffettoPalla(destra, Giocatore::ROSSO);
  EXPECT_EQ(k->posizioneArrivo->position().x, centro.x) << "within the delay after the hit";
  // The extra 0.02 s takes the flight just past the delay, so from here a refusal can only depend
  // on who steers.
  h.RunFor(k->ritardoEffetto + 0.02);
  k->EffettoPalla(destra, Giocatore::BLU);
  EXPECT_EQ(k->posizioneArrivo->position().x, centro.x) << "blue did not hit it";
  // The progress is read just before steering with no frame between, so the controller works with
  // the same value.
  const float p = k->tweenTraiettoria->GetPercentualeProgresso();
  k->EffettoPalla(destra, Giocatore::ROSSO);
  // A steer moves the landing by potenzaEffetto x (1 - p x p): at half way that is 0.75 of the
  // full power.
  EXPECT_NEAR(k->posizioneArrivo->position().x - centro.x, k->potenzaEffetto * (1 - p * p), 1e-4f) << "red bends it";
  // Late in the flight the same steer moves it less.
  ASSERT_TRUE(h.RunUntil([&] { return k->tweenTraiettoria->GetPercentualeProgresso() > 0.8f; }, 3));
  // The second shift is measured from the already bent landing point, not from the middle of the
  // field.
  const float x = k->posizioneArrivo->position().x;
  const float q = k->tweenTraiettoria->GetPercentualeProgresso();
  k->EffettoPalla(destra, Giocatore::ROSSO);
  EXPECT_NEAR(k->posizioneArrivo->position().x - x, k->potenzaEffetto * (1 - q * q), 1e-4f);
  // Past 80 % of the flight less than 1 - 0.64 = 0.36 of the power is left, hence the bound of
  // 0.4.
  EXPECT_LT(k->posizioneArrivo->position().x - x, 0.4f * k->potenzaEffetto);
  // However long it is steered, it lands inside blue's field.
  for (int i = 0; i < 200; ++i) k->EffettoPalla({1, 1}, Giocatore::ROSSO);
  // The landing must sit on the field's corner itself, not merely inside it: 200 diagonal steers
  // push it to both limits, and it is held there.
  EXPECT_NEAR(k->posizioneArrivo->position().x, k->campoNord.xMassima, 1e-4f);
  EXPECT_NEAR(k->posizioneArrivo->position().y, k->campoNord.yMassima, 1e-4f);
  ASSERT_TRUE(h.RunUntil([&] { return !k->canTap; }, 3));
  EXPECT_NEAR(Palla(*k).x, k->campoNord.xMassima, 1e-3f) << "the flight bent to the new landing";
}

TEST_F(CrabbyVolleyTest, ALandingScoresForTheLastHitterAndTheLoserServesTheNextRally) {
  ControllerCrabbyVolley* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  for (Giocatore chi : {Giocatore::BLU, Giocatore::ROSSO}) {
    SCOPED_TRACE(chi == Giocatore::ROSSO ? "red hit last" : "blue hit last");
    const int prima = k->GetPunteggioGiocatore(chi);
    // The ball starts in the hitter's own half with the other side as last hitter, so the touch is
    // accepted.
    Prepara(*k, {1, chi == Giocatore::ROSSO ? -3.0f : 3.0f, 0}, false, MetodiStaticiCorbettoGames::Inverso(chi));
    // Red's crab is moved away from its starting place, or the later check that it has returned
    // would prove nothing.
    k->granchioRosso->transform().SetPosition({-4, -8, 0});
    k->scriptPalla->Tocca();
    ASSERT_TRUE(h.RunUntil([&] { return !k->canTap; }, 3));
    EXPECT_EQ(k->GetPunteggioGiocatore(chi), prima + 1);
    EXPECT_EQ(k->granchioRosso->stato, Granchio::Stato::Idle) << "the crabs stop";
    h.RunFor(0.7);
    EXPECT_TRUE(k->onda->gameObject().activeSelf()) << "the wave washes in";
    // The hit counter falling back to 0 marks the moment the rally is set up again. The ball and
    // the crab must be in place by then, while input is still closed.
    ASSERT_TRUE(h.RunUntil([&] { return k->rimbalzi == 0; }, 1));
    // The last hitter wins the point, so after red's hit the ball is put on the north side for
    // blue to serve.
    const engine::Transform& battuta = chi == Giocatore::ROSSO ? *k->posizionePallaNord : *k->posizionePallaSud;
    EXPECT_NEAR((Palla(*k) - battuta.position()).magnitude(), 0, 1e-4f) << "the side that lost serves";
    EXPECT_TRUE(k->scriptPalla->vergine);
    // The cast turns the field's wrapper into a plain vector so that it can be subtracted.
    EXPECT_NEAR((k->granchioRosso->transform().position() - static_cast<const engine::Vector3&>(k->granchioRosso->posizioneIniziale)).magnitude(), 0, 1e-4f);
    EXPECT_FALSE(k->canTap);
    ASSERT_TRUE(h.RunUntil([&] { return k->canTap; }, 0.6)) << "input opens 0.5 s later";
  }
}

TEST_F(CrabbyVolleyTest, TheComputerRunsToTheLandingAtItsStrengthAndAimsWiderTheStrongerItIs) {
  // The averages of the setting before. Starting at 0, they also require the weakest setting to
  // move and to aim off the middle.
  float passoPrima = 0, scartoPrima = 0;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerCrabbyVolley* k = Avvia(true, d);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(Pronto(*k));
    const engine::Vector2 intervallo = k->PrendiIntervalloDifficolta();
    Granchio& blu = *k->granchioBlu;
    float somma = 0, scarto = 0;
    // The strength is drawn at random on each hit, so the settings are compared by their averages
    // over 30 tries.
    const int prove = 30;
    for (int i = 0; i < prove; ++i) {
      // Red hits from its field: the computer's strength is drawn again, within the setting's range
      // (or halved now and then), and its crab heads for the landing at that strength.
      Prepara(*k, {2, -3, 0}, false, Giocatore::BLU);
      k->scriptPalla->Tocca();
      // The strength is read after the touch that draws it and before the frame in which the crab
      // uses it.
      const float forza = k->difficolta;
      EXPECT_TRUE((forza >= intervallo.x - 1e-4f && forza <= intervallo.y + 1e-4f) ||
                  (forza >= intervallo.x / 2 - 1e-4f && forza <= intervallo.y / 2 + 1e-4f))
          << forza;
      // The crab's place is kept before the single frame, because its wanted position is measured
      // from there.
      const engine::Vector3 da = blu.transform().position();
      h.Step();
      const engine::Vector3 voluto = blu.posizioneVoluta;
      engine::Vector2 verso{k->posizioneArrivo->position().x - da.x, k->posizioneArrivo->position().y - da.y};
      // The pull towards the landing is cut to length 1 and scaled by the strength. A landing 3
      // units away at strength 0.5 gives 0.5, so the wanted place is half of `velocita` away; at
      // or below the crab's threshold it does not move at all.
      const float atteso = std::min(verso.magnitude(), 1.0f) * forza;
      EXPECT_NEAR((Piatto(voluto) - Piatto(da)).magnitude(), atteso > blu.sogliaMovimento ? atteso * blu.velocita : 0, 1e-3f);
      somma += (Piatto(voluto) - Piatto(da)).magnitude();
      // Blue's own hit lands at most 8 x strength from the middle of red's field.
      Prepara(*k, {-1, 3, 0}, false, Giocatore::ROSSO);
      k->scriptPalla->Tocca();
      // The distance is taken on the ground, from where the computer's shot will land to the
      // middle of red's field.
      const float lontano = (Piatto(k->posizioneArrivo->position()) - Piatto(k->centroCampoSud)).magnitude();
      EXPECT_LE(lontano, 8 * k->difficolta + 1e-3f);
      EXPECT_TRUE(k->campoSud.IsPositionInside(Piatto(k->posizioneArrivo->position()))) << "on red's field";
      scarto += lontano;
      // After its own hit it stands.
      h.Step();
      EXPECT_EQ(blu.stato, Granchio::Stato::Idle);
    }
    // The averages must rise strictly from each setting to the next, not merely stay level.
    EXPECT_GT(somma / prove, passoPrima) << "a stronger setting runs faster";
    passoPrima = somma / prove;
    EXPECT_GT(scarto / prove, scartoPrima) << "a stronger setting aims further from the middle";
    scartoPrima = scarto / prove;
    // The game is closed unfinished, and the menu must be back before the next setting can start.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(CrabbyVolleyTest, AtTheWeakestTheComputerStandsAndForAServeInItsHalfItGoesThroughTheBall) {
  ControllerCrabbyVolley* k = Avvia(true, Difficolta::Easy);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Granchio& blu = *k->granchioBlu;
  Prepara(*k, {2, -3, 0}, false, Giocatore::BLU);
  k->scriptPalla->Tocca();
  // The strength is set after red's touch, because an accepted hit draws a new one and would
  // overwrite it.
  k->difficolta = 0.08f;  // below the crab's threshold
  const engine::Vector3 da = blu.transform().position();
  h.RunFor(0.3);
  EXPECT_NEAR((blu.transform().position() - da).magnitude(), 0, 1e-4f);
  // A fresh serve in blue's half: the crab heads for the middle of the beach, through the ball.
  Prepara(*k, {0, 4, 0}, true, Giocatore::ROSSO);
  // No hit has come since Prepara, so the full strength stays in force until the crab reaches the
  // ball.
  k->difficolta = 1;
  const float y0 = blu.transform().position().y;
  // Here the ball is not touched by the test: the serve counts only if the crab really runs into
  // it.
  ASSERT_TRUE(h.RunUntil([&] { return !k->scriptPalla->vergine; }, 2)) << "it served";
  // Blue's crab starts further from the net than the ball, so heading for the middle lowers its y.
  EXPECT_LT(blu.transform().position().y, y0);
  EXPECT_EQ(k->scriptPalla->ultimoGiocatoreCheHaColpito.get(), Giocatore::BLU);
  // Red's serve: it waits.
  Prepara(*k, {0, -4, 0}, true, Giocatore::BLU);
  const engine::Vector3 fermo = blu.transform().position();
  h.RunFor(0.3);
  EXPECT_NEAR((blu.transform().position() - fermo).magnitude(), 0, 1e-4f);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerCrabbyVolley>;

class CrabbyVolleyTemplateGuasto : public CrabbyVolleyTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(CrabbyVolleyTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<ControllerCrabbyVolley>("17_CRABBYVOLLEY", caso.guasta);
  ASSERT_NE(k, nullptr);
  // The message must carry the class name followed by the case's text in full, so a change of
  // wording has to be made in both places.
  VerificaRifiuto(std::string("ControllerCrabbyVolley: ") + caso.messaggio, *k);
}

// Each case spoils one thing in an otherwise good template. The swapped crabs are both present, so
// a check for missing objects alone would let them through. The speed of 0.5 is below the 0.7 s
// floor of a flight and is printed with six decimals.
INSTANTIATE_TEST_SUITE_P(
    Casi, CrabbyVolleyTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"QuickFirstFlight", [](ControllerCrabbyVolley& k) { k.velocitaPalla = 0.5f; },
                   "velocitaPalla must be at least 0.7, found 0.500000"},
        CasoGuasto{"FlatBall", [](ControllerCrabbyVolley& k) { k.scriptPalla->altezzaMassimaPalla = 0; },
                   "scriptPalla.altezzaMassimaPalla must not be 0"},
        CasoGuasto{"NoBall", [](ControllerCrabbyVolley& k) { k.palla = {}; }, "palla is missing"},
        CasoGuasto{"NoBlueCrab", [](ControllerCrabbyVolley& k) { k.granchioBlu = {}; }, "granchioBlu is missing"},
        CasoGuasto{"CrabsSwapped", [](ControllerCrabbyVolley& k) { std::swap(k.granchioRosso, k.granchioBlu); },
                   "granchioRosso must be red's crab and granchioBlu blue's"},
        CasoGuasto{"NoLandingHandle", [](ControllerCrabbyVolley& k) { k.manigliaArrivo = {}; }, "manigliaArrivo is missing"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(CrabbyVolleyTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  // The renderer is started before the game, as this test needs real pixels, and with the size
  // that the 720 x 1280 coordinates assume.
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerCrabbyVolley* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  h.RunFor(1.5);  // the start sign, the umbrella and the palms are gone
  Prepara(*k, {-1.5f, -3, 0}, false, Giocatore::BLU);
  k->granchioRosso->transform().SetPosition({-1.5f, -3.6f, 0});
  // The wanted position is set together with the real one, so the crab is already at its goal and
  // stays beside the ball.
  k->granchioRosso->posizioneVoluta = engine::Vector3{-1.5f, -3.6f, 0};
  k->scriptPalla->Tocca();
  h.RunFor(0.6);  // the ball high over the net
  // The environment variable lets a person choose where the picture goes; without it the file
  // lands in the test's data directory.
  const char* dove = std::getenv("CRABBYVOLLEY_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/crabbyvolley.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  // No frame is run after the screenshot, so the pixels, the saved picture and the positions read
  // below belong to the same moment.
  engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  // The cap of 190 on the blue channel keeps sand apart from white, which needs more than 225 in
  // all three channels.
  auto sabbia = [](engine::Color32 c) { return c.r > 200 && c.g > 170 && c.b > 110 && c.b < 190; };
  auto bianco = [](engine::Color32 c) { return c.r > 225 && c.g > 225 && c.b > 225; };
  // Each check takes the share of matching pixels around a world point and asks for less than all
  // of them, which leaves room for outlines and details.
  EXPECT_GT(QuotaIntorno(px, {2.5f, -6.5f, 0}, 0.4f, sabbia, cam), 0.9f) << "the sand";
  EXPECT_GT(QuotaIntorno(px, Piatto(k->granchioRosso->transform().position()), 0.25f, Rosso, cam), 0.8f) << "red's crab";
  EXPECT_GT(QuotaIntorno(px, Piatto(k->granchioBlu->transform().position()), 0.25f, Blu, cam), 0.8f) << "blue's crab";
  EXPECT_GT(QuotaIntorno(px, Piatto(Palla(*k)) + engine::Vector3{-0.22f, 0, 0}, 0.06f, bianco, cam), 0.6f) << "the ball";
  // Up is negative z, so this asks for more than one unit of height above the sand.
  EXPECT_LT(Palla(*k).z, -1) << "in the air";
  // Both points are flattened first, so the gap is a sideways shift on the ground and not just the
  // ball's height.
  const engine::Vector3 ombra = k->scriptPalla->ombraPalla->transform().position();
  EXPECT_GT((Piatto(ombra) - Piatto(Palla(*k))).magnitude(), 0.2f) << "its shadow lies apart from it";
  engine::RenderSystem::Shutdown();
}

}  // namespace
