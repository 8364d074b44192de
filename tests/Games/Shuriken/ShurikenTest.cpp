// Shuriken air hockey played through its real template by scripted fingers on the 720 x 1280
// screen (64 pixels a world unit once the camera's intro is over, the origin at the centre): red's
// finger is id 0, blue's id 1. Red's canes stand at y -8.2, blue's at 8.2, at x 0, +-1.6, +-3.2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/Shuriken/CannaBamboo.h"
#include "Games/Shuriken/ControllerShuriken.h"
#include "Games/Shuriken/ParteTagliente.h"
#include "Games/Shuriken/Shuriken.h"
#include "Games/Shuriken/ShurikenCPU.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/Draggable.h"
#include "toolkit/Tocco/Touchable.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Shuriken;
using Stella = Quorvane::Vessaros::Shuriken::Shuriken;

namespace {

// Holds only at orthographic size 10, where 1280 pixels cover 20 units. Red's middle cane at y
// -8.2 falls on pixel (360, 115.2), so y grows upwards here as in the world.
engine::Vector2 Pixel(engine::Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

// Starts the game, places the puck and plays it with fingers for the tests below. Avvia comes
// first, then InGioco, since the pixel mapping and the puck's position can be relied on only after
// both.
class ShurikenTest : public ShellTest {
 protected:
  ControllerShuriken* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    // Named with its class because this method hides the base one of the same name.
    ShellTest::Avvia("30_SHURIKEN", cpu, d);
    if (!AttendiGioco()) return nullptr;
    // Null comes back both when the game does not start and when the scene lacks the controller,
    // so callers check it before they dereference.
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerShuriken>() : nullptr;
  }
  // Runs to the end of the countdown and of the camera's intro, with every cane built.
  bool InGioco(ControllerShuriken& k) {
    // Size 10 is what Pixel relies on, a positive score shows that the canes have been counted,
    // and a puck still in a tween would move away from where a test puts it.
    return h.RunUntil([&] {
      return k.canTap && k.telecamera->orthographicSize == 10 && k.punteggioRosso > 0 &&
             !PeltoTween::IsTweening(&k.shuriken->gameObject());
    }, 6);
  }
  static Stella& Puck(ControllerShuriken& k) { return *k.shuriken; }
  static engine::Vector3 Dove(ControllerShuriken& k) { return k.shuriken->transform().position(); }
  // Puts the still puck at `p`.
  static void Metti(ControllerShuriken& k, engine::Vector3 p) {
    Stella& s = Puck(k);
    // Transform and body are both moved, so the drawn puck and the physical one agree at once,
    // without waiting for a step.
    s.transform().SetPosition(p);
    s.myRigid->SetPosition({p.x, p.y});
    s.myRigid->SetVelocity({0, 0});
    // The stored height moves along with the puck, so the jump leaves no old height behind to
    // compare with.
    s.oldY = p.y;
    // Who may touch the puck depends on the half it is in. Refreshing that here lets a test read
    // the permission right after the move, before any frame has run.
    s.AggiornaTocchiPermessi();
  }
  // A flick: the finger lands on the puck and sweeps towards `verso` for `frame` frames, `passo`
  // units a frame, then lifts (if the middle line has not taken the puck from it already).
  void Lancia(ControllerShuriken& k, int dito, engine::Vector3 verso, int frame = 7, float passo = 0.55f) {
    // The path starts at the puck and then runs on by itself; it is not read back from the puck,
    // which may lag behind or be dropped on the way.
    engine::Vector3 p = Dove(k);
    // With a unit direction the speed of a flick depends on passo alone, not on how far the target
    // is.
    const engine::Vector3 d = verso.normalized();
    h.FingerDown(dito, Pixel(p));
    h.Step();
    for (int i = 0; i < frame; ++i) {
      // The default 7 frames of 0.55 make a sweep of 3.85 units.
      p = p + d * passo;
      h.FingerMove(dito, Pixel(p));
      h.Step();
    }
    // One more frame lets the game see the release before the caller looks at the puck.
    h.FingerUp(dito);
    h.Step();
  }
  static CannaBamboo* Ritta(const std::vector<engine::Ref<CannaBamboo>>& lista) {
    // The lists run outwards with the right cane of each pair first, so walking back from the end
    // gives the outermost left cane first. Empty references and cut canes are passed over; null
    // means no listed cane stands.
    for (auto it = lista.rbegin(); it != lista.rend(); ++it)
      if (*it && !(*it)->tagliata) return it->get();
    return nullptr;
  }
  // Plays until the game is won: the aiming player flicks the puck at the other's outermost
  // standing cane whenever it lies still in its half; the other only pats it back over the line.
  bool Gioca(ControllerShuriken& k, Giocatore mira, double secondi = 200) {
    // The condition itself plays: Lancia steps the harness from inside it, so one check may take
    // several frames.
    return h.RunUntil([&] {
      if (k.vinto) return true;
      Stella& s = Puck(k);
      const engine::Vector3 p = Dove(k);
      // The puck must be slow, and back at full size after a respawn, before a finger goes for it.
      if (!k.canTap || s.myRigid->velocity().magnitude() > 0.5f || s.transform().localScale().x < 0.99f) return false;
      const Giocatore lato = p.y < 0 ? Giocatore::ROSSO : Giocatore::BLU;
      const int dito = lato == Giocatore::ROSSO ? 0 : 1;
      if (lato == mira) {
        // The aiming player shoots at the other side's canes, so red aims at the blue list.
        const auto& bersagli = mira == Giocatore::ROSSO ? k.listaCanneBlu : k.listaCanneRosse;
        const CannaBamboo* b = Ritta(bersagli);
        // The middle cane is not in the list. When no listed cane stands, the shot goes at x 0 on
        // the far side's row, which is where that last cane is.
        const engine::Vector3 t = b ? b->transform().position() : engine::Vector3{0, mira == Giocatore::ROSSO ? 8.2f : -8.2f, 0};
        Lancia(k, dito, t - p);
      } else {
        // Three frames of 0.35 move the puck about one unit, a gentle push towards the other half
        // with no aim at a cane.
        Lancia(k, dito, {0, lato == Giocatore::ROSSO ? 1.0f : -1.0f, 0}, 3, 0.35f);
      }
      // Read again because the flick just played may have cut the last cane.
      return static_cast<bool>(k.vinto);
    }, secondi);
  }
};

TEST_F(ShurikenTest, BetweenTwoPeopleTheOneWhoAimsAtTheCanesWins) {
  struct Caso {
    Giocatore mira;
    Models::GameFinishedState fine;
  };
  // The same play with the roles exchanged, so a win cannot come from one side being favoured.
  for (const Caso& caso : {Caso{Giocatore::ROSSO, Models::GameFinishedState::RED_WIN},
                           Caso{Giocatore::BLU, Models::GameFinishedState::BLUE_WIN}}) {
    SCOPED_TRACE(caso.mira == Giocatore::ROSSO ? "red aims" : "blue aims");
    ControllerShuriken* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(InGioco(*k)) << Registro();
    ASSERT_TRUE(Gioca(*k, caso.mira)) << Registro();
    // The loser's score counts its standing canes, so it must be at zero.
    EXPECT_EQ(caso.mira == Giocatore::ROSSO ? k->punteggioBlu : k->punteggioRosso, 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<CannaBamboo>(true).empty()) << "nothing outlives the game";
    EXPECT_TRUE(engine::FindObjectsOfType<Stella>(true).empty());
  }
  // Both games ran on the same shell, so each colour has exactly one win by now.
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(ShurikenTest, EachSideGetsOnePlusTwoNCanesAsLives) {
  struct Caso {
    float incremento;
    int canne;
  };
  // Canes stand at 0 and at plus and minus each multiple of the spacing up to the side limit. 1.6
  // gives 0, 1.6 and 3.2, so 5 canes; 1.0 reaches 3, so 7; 4.0 is already past the limit and
  // leaves the middle one.
  for (const Caso& caso : {Caso{1.6f, 5}, Caso{1.0f, 7}, Caso{4.0f, 1}}) {
    SCOPED_TRACE(caso.incremento);
    // The spacing is changed before the canes are built, which is why the counts below follow it.
    ControllerShuriken* k = AvviaGuasto<ControllerShuriken>("30_SHURIKEN", [&](ControllerShuriken& s) { s.incrementoCanna = caso.incremento; });
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(InGioco(*k));
    EXPECT_EQ(k->punteggioRosso, caso.canne);
    EXPECT_EQ(k->punteggioBlu, caso.canne);
    EXPECT_EQ(k->listaCanneRosse.size() + 1, static_cast<size_t>(caso.canne)) << "the middle cane is not listed";
    EXPECT_EQ(k->listaCanneBlu.size() + 1, static_cast<size_t>(caso.canne));
    for (const auto& canna : k->listaCanneRosse) {
      EXPECT_EQ(canna->giocatore, Giocatore::ROSSO);
      EXPECT_FLOAT_EQ(canna->transform().position().y, -8.2f);
      EXPECT_LE(canna->transform().position().x, k->limiteDx->position().x);
    }
    // Red's list runs outwards pair by pair, the right cane of each pair first.
    for (size_t i = 0; i + 1 < k->listaCanneRosse.size(); i += 2) {
      // The pairs mirror each other about x 0. Ritta and the computer's order of targets depend on
      // this layout.
      EXPECT_GT(k->listaCanneRosse[i]->transform().position().x, 0);
      EXPECT_FLOAT_EQ(k->listaCanneRosse[i + 1]->transform().position().x, -k->listaCanneRosse[i]->transform().position().x);
    }
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(ShurikenTest, AHeldPuckStopsAtTheMiddleLine) {
  ControllerShuriken* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Stella& s = Puck(*k);
  // Starts well inside red's half, so the hold begins normally and is lost only on the way up.
  Metti(*k, {0, -2.5f, 0});
  h.FingerDown(0, Pixel(Dove(*k)));
  h.Step();
  // One constraint means that one finger holds the puck.
  ASSERT_EQ(s.scriptDraggable->numeroVincoli(), 1);
  EXPECT_TRUE(s.isRaccolto);
  // The finger goes on into blue's half; the puck is dropped where it crosses.
  engine::Vector3 dito = Dove(*k);
  bool lasciato = false;
  for (int i = 0; i < 40 && !lasciato; ++i) {
    // At 0.3 a frame from -2.5 the finger passes the middle on the ninth move. The cap at 4 keeps
    // it on the table short of blue's canes, and 40 frames are more than enough to get there.
    dito.y = std::min(dito.y + 0.3f, 4.0f);
    h.FingerMove(0, Pixel(dito));
    h.Step();
    lasciato = s.scriptDraggable->numeroVincoli() == 0;
  }
  ASSERT_TRUE(lasciato) << "the middle line takes the puck from the finger";
  EXPECT_LT(std::fabs(Dove(*k).y), 1.0f);
  h.Step();
  EXPECT_FALSE(s.isRaccolto);
  // The finger is still down during this half second, so a puck that could be caught again would
  // be.
  h.RunFor(0.5);
  EXPECT_EQ(s.scriptDraggable->numeroVincoli(), 0) << "and the finger does not take it back";
  h.FingerUp(0);
  h.Step();
}

TEST_F(ShurikenTest, RedAndBlueFingersInOneFrameEachActOnTheirSide) {
  ControllerShuriken* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Stella& s = Puck(*k);
  Metti(*k, {1, -3, 0});
  // Red takes the puck in its half while blue drags across its own half: blue's drag does not
  // push a held puck.
  h.FingerDown(0, Pixel(Dove(*k)));
  // Both fingers go down before one Step, so the game gets the two touches in the same frame.
  h.FingerDown(1, Pixel({-3, 4, 0}));
  h.Step();
  EXPECT_EQ(s.scriptDraggable->numeroVincoli(), 1);
  for (int i = 1; i <= 4; ++i) {
    // Blue's finger moves half a unit to the right each frame, from -3 to -1 here and on to 1 in
    // the second loop.
    h.FingerMove(1, Pixel({-3.0f + 0.5f * i, 4, 0}));
    h.Step();
    EXPECT_EQ(s.effetto, 0) << "no push on a held puck";
  }
  // Red lets go; blue's drag now pushes the free puck sideways.
  h.FingerUp(0);
  h.Step();
  for (int i = 5; i <= 8; ++i) {
    h.FingerMove(1, Pixel({-3.0f + 0.5f * i, 4, 0}));
    h.Step();
  }
  EXPECT_GT(s.effetto, 0) << "a drag to the right pushes to the right";
  // The push is bounded, however long the drag goes on.
  EXPECT_LE(s.effetto, 200);
  h.FingerUp(1);
  h.Step();
}

TEST_F(ShurikenTest, AgainstTheComputerRedCannotTouchThePuckInBluesHalf) {
  ControllerShuriken* k = Avvia(true, Difficolta::Easy);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Stella& s = Puck(*k);
  // Otherwise the computer could take the puck, and the zero constraints expected below would no
  // longer be about red's finger.
  k->controlliGiocatoreCPU->SetActive(false);  // the computer's hand keeps still
  Metti(*k, {0, 3, 0});
  // In blue's half the puck accepts virtual touches only, so the real finger below gets no hold.
  EXPECT_TRUE(s.scriptTouchable->permettiSoloTocchiVirtuali);
  h.FingerDown(0, Pixel(Dove(*k)));
  h.Step();
  EXPECT_EQ(s.scriptDraggable->numeroVincoli(), 0);
  h.FingerUp(0);
  h.Step();
  Metti(*k, {0, -3, 0});
  EXPECT_FALSE(s.scriptTouchable->permettiSoloTocchiVirtuali);
  h.FingerDown(0, Pixel(Dove(*k)));
  h.Step();
  EXPECT_EQ(s.scriptDraggable->numeroVincoli(), 1) << "in red's half it is red's";
  h.FingerUp(0);
  h.Step();
}

TEST_F(ShurikenTest, ASlowPuckBrakesAndFeelsNoPushAFastOneIsPushed) {
  ControllerShuriken* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Stella& s = Puck(*k);
  engine::Rigidbody2D& rb = *s.myRigid;
  // With the body's own drag off, a change of speed along y comes from the game's braking alone.
  s.myRigid->drag = 0;
  struct Caso {
    engine::Vector2 velocita;
    bool frena;
  };
  // The two speeds lie on either side of the braking limit; both get the same push value, so only
  // the speed decides.
  for (const Caso& caso : {Caso{{0, 2.5f}, true}, Caso{{0, 6}, false}}) {
    SCOPED_TRACE(caso.velocita.y);
    Metti(*k, {0, -4, 0});
    rb.SetVelocity(caso.velocita);
    s.effetto = 150;
    const double t0 = engine::Time::fixedTime();
    // The small tolerance keeps rounding in the summed step times from costing an extra step.
    h.RunUntil([&] { return engine::Time::fixedTime() >= t0 + 0.1 - 1e-9; }, 1);
    // The wait can run past its goal, so the steps really taken are counted and used as the
    // exponent.
    const int passi = static_cast<int>(std::lround((engine::Time::fixedTime() - t0) / engine::Time::fixedDeltaTime()));
    if (caso.frena) {
      // After five steps, for instance, 2.5 x 0.95^5 leaves about 1.93.
      EXPECT_NEAR(rb.velocity().y, 2.5f * std::pow(0.95f, static_cast<float>(passi)), 0.02f) << "5 % a step";
      EXPECT_NEAR(rb.velocity().x, 0, 1e-4f) << "no push";
    } else {
      EXPECT_NEAR(rb.velocity().y, 6, 0.05f);
      EXPECT_GT(rb.velocity().x, 1) << "pushed along x";
    }
  }
}

TEST_F(ShurikenTest, ACaneIsCutOnceAndEveryPassRespawnsThePuckInTheOtherHalf) {
  ControllerShuriken* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Stella& s = Puck(*k);
  CannaBamboo& canna = *k->listaCanneBlu.back();
  const engine::Vector3 dove = canna.transform().position();
  // This holds the half that was served last, so ROSSO here means that the next respawn is at y
  // 3.8, in blue's half.
  const Giocatore prossimo = s.oldSpawnGiocatore;
  // Straight at a blue cane: cut, one life, and a respawn.
  Metti(*k, dove - engine::Vector3{0, 3, 0});
  // At speed 12 the three units take about a quarter of a second, well within the wait.
  s.myRigid->SetVelocity({0, 12});
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(canna.tagliata); }, 1));
  EXPECT_FALSE(canna.sopra->gameObject().activeSelf());
  EXPECT_EQ(k->punteggioBlu, 4);
  h.Step(2);
  EXPECT_NEAR(Dove(*k).y, prossimo == Giocatore::ROSSO ? 3.8f : -3.8f, 1e-3f) << "respawned";
  EXPECT_NE(s.oldSpawnGiocatore, prossimo) << "the halves take turns";
  // The same cane again: no second life lost, but the puck respawns in the other half.
  ASSERT_TRUE(h.RunUntil([&] { return s.transform().localScale().x >= 1; }, 1));
  const Giocatore poi = s.oldSpawnGiocatore;
  Metti(*k, dove - engine::Vector3{0, 3, 0});
  s.myRigid->SetVelocity({0, 12});
  // The respawn sets the height to exactly 3.8 or -3.8, so an exact comparison picks out that
  // moment.
  ASSERT_TRUE(h.RunUntil([&] { return std::fabs(Dove(*k).y) == 3.8f; }, 1));
  EXPECT_EQ(k->punteggioBlu, 4) << "a cut cane counts once";
  EXPECT_NEAR(Dove(*k).y, poi == Giocatore::ROSSO ? 3.8f : -3.8f, 1e-3f);
  // Held, the puck cuts nothing.
  ASSERT_TRUE(h.RunUntil([&] { return s.transform().localScale().x >= 1; }, 1));
  CannaBamboo& altra = *k->listaCanneRosse.front();
  // The hold has to be in place before the cane is moved next to the puck, or a free puck would
  // touch it.
  h.FingerDown(0, Pixel(Dove(*k)));
  h.Step();
  ASSERT_TRUE(s.isRaccolto);
  // Within the blade's reach but clear of the body (which would respawn the puck).
  altra.transform().SetPosition(Dove(*k) + engine::Vector3{1.13f, 0, 0});
  h.Step(3);
  EXPECT_FALSE(altra.tagliata) << "a held puck cuts nothing";
  EXPECT_EQ(k->punteggioRosso, 5);
  h.FingerUp(0);
  h.Step();
}

TEST_F(ShurikenTest, TheLastCaneLosesTheGameAndACutAfterTheWinChangesNothing) {
  ControllerShuriken* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  // One life left makes the next cut the last, without playing the whole game.
  k->punteggioRosso = 1;
  k->CannaTagliata(Giocatore::ROSSO);
  EXPECT_TRUE(k->vinto);
  EXPECT_EQ(k->punteggioRosso, 0);
  // The game is already won at this point, so blue's score has to stay at its full five.
  k->CannaTagliata(Giocatore::BLU);
  EXPECT_EQ(k->punteggioBlu, 5) << "nothing once won";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  // A side loses when its own canes run out, so red's last cut is blue's win.
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

TEST_F(ShurikenTest, TheComputerCatchesCarriesAndThrowsAtTheOutermostRedCane) {
  ControllerShuriken* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  ShurikenCPU& cpu = *k->controlliGiocatoreCPU->GetComponent<ShurikenCPU>();
  Stella& s = Puck(*k);
  // The order of its targets: left before right, outermost first, then straight down.
  auto& rosse = k->listaCanneRosse;
  // The list reversed, with canes 1.6 apart: -3.2, 3.2, -1.6, 1.6.
  std::vector<float> xAttese;
  for (auto it = rosse.rbegin(); it != rosse.rend(); ++it) xAttese.push_back((*it)->transform().position().x);
  EXPECT_LT(xAttese[0], 0) << "the outermost left cane first";
  EXPECT_LT(xAttese[0], xAttese.back());
  for (float x : xAttese) {
    bool trovato = false;
    // Each round marks the cane just found as cut, by its flag alone, so the next call has to move
    // on to the next one.
    EXPECT_FLOAT_EQ(cpu.Bersaglio(trovato).x, x);
    EXPECT_TRUE(trovato);
    for (auto& canna : rosse)
      if (canna->transform().position().x == x) canna->tagliata = true;
  }
  // Starts out true, so the call itself must write false for the check to pass.
  bool trovato = true;
  cpu.Bersaglio(trovato);
  EXPECT_FALSE(trovato) << "all listed canes cut";
  // The canes stand again, so the computer has a target for the throw that follows.
  for (auto& canna : rosse) canna->tagliata = false;

  // A puck coming slowly into blue's half is caught, carried towards the middle and thrown at red.
  Metti(*k, {1, 2, 0});
  s.myRigid->SetVelocity({0, 1});
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(cpu.isLaunching); }, 2));
  EXPECT_NEAR(s.myRigid->velocity().magnitude(), 0, 0.5f) << "caught";
  // Nothing else in the carry comes near speed 25, so crossing it marks the moment of the throw,
  // whose full speed is about 30.
  ASSERT_TRUE(h.RunUntil([&] { return s.myRigid->velocity().magnitude() > 25; }, 3)) << "thrown";
  EXPECT_NEAR(s.myRigid->velocity().magnitude(), 30, 0.5f);
  EXPECT_LT(s.myRigid->velocity().y, 0) << "towards red";
  // The height of release is 6 - 3.8 x strength: a strength of 0.5 would let go at 4.1, a strength
  // of 1 at 2.2.
  EXPECT_NEAR(Dove(*k).y, 6 - 3.8f * cpu.difficolta, 0.6f) << "from where it was carried";
  // A puck moving away from blue's canes is left alone.
  ASSERT_TRUE(h.RunUntil([&] { return !cpu.isLaunching; }, 2));
  h.RunFor(1.5);
  Metti(*k, {-1, 3, 0});
  // In blue's half but heading for red, so the hand must not start a catch.
  s.myRigid->SetVelocity({0, -2});
  h.RunFor(0.3);
  EXPECT_FALSE(cpu.isLaunching);
}

TEST_F(ShurikenTest, TheComputersCarryAndAimFollowTheDifficulty) {
  // Through the real path, many catches per difficulty: where it lets go (6 - 3.8 x strength) and
  // how far off its aim is grow from Easy to Hard.
  engine::Random::InitState(4);
  // Larger than a height can be, so the first difficulty passes the comparison.
  float yPrecedente = 1e9f;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerShuriken* k = Avvia(true, d);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(InGioco(*k));
    ShurikenCPU& cpu = *k->controlliGiocatoreCPU->GetComponent<ShurikenCPU>();
    Stella& s = Puck(*k);
    const engine::Vector2 intervallo = k->PrendiIntervalloDifficolta();
    float somma = 0;
    int lanci = 0, deboli = 0;
    for (int i = 0; i < 12; ++i) {
      Metti(*k, {0, 2, 0});
      s.myRigid->SetVelocity({0, 0.5f});
      ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(cpu.isLaunching); }, 2));
      const float forza = cpu.difficolta;
      // The strength is drawn from the difficulty's interval, except for a weak catch at exactly
      // 0.1, which is let through here and counted below.
      EXPECT_TRUE((forza >= intervallo.x && forza <= intervallo.y) || forza == 0.1f) << forza;
      deboli += forza == 0.1f;
      ASSERT_TRUE(h.RunUntil([&] { return s.myRigid->velocity().magnitude() > 25; }, 3));
      // Read right as the throw begins, so this is the height the hand carried the puck to.
      somma += Dove(*k).y;
      ++lanci;
      // The hand must finish one throw before the puck is put back for the next catch.
      ASSERT_TRUE(h.RunUntil([&] { return !cpu.isLaunching; }, 1));
    }
    const float media = somma / static_cast<float>(lanci);
    // A lower y is nearer the middle, so the mean must fall with each harder level. A weak catch
    // lets go at 5.62 and pulls the mean up.
    EXPECT_LT(media, yPrecedente) << "a stronger hand carries the puck further towards the middle";
    yPrecedente = media;
    // No more than a third of the twelve catches may be weak, or the mean would say little about
    // the interval.
    EXPECT_LE(deboli, 4);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(ShurikenTest, EveryDifficultyPlaysToAnEnd) {
  // Seeds both the computer's choices and the random sideways part of red's flicks.
  engine::Random::InitState(9);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerShuriken* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(InGioco(*k)) << Registro();
    EXPECT_TRUE(k->controlliGiocatoreCPU->activeSelf()) << "the computer's hand is there against the computer";
    // Red flicks the puck roughly upwards whenever it lies still in red's half.
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->vinto) return true;
      Stella& s = Puck(*k);
      const engine::Vector3 p = Dove(*k);
      // The margin below the middle line leaves room to take hold of the puck and gather speed
      // before the line takes it away.
      if (p.y < -0.8f && s.myRigid->velocity().magnitude() < 0.5f && s.transform().localScale().x >= 0.99f)
        Lancia(*k, 0, {engine::Random::Range(-0.6f, 0.6f), 1, 0});
      return static_cast<bool>(k->vinto);
    }, 200)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    // Red does not aim, so either side may win; what counts is that the game ends with a winner.
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

using CasoShuriken = CasoGuasto<ControllerShuriken>;
// Adds the parameter to the whole fixture, so each case can use the same start and menu helpers.
class ShurikenTemplateTest : public ShurikenTest, public ::testing::WithParamInterface<CasoShuriken> {};

TEST_P(ShurikenTemplateTest, ABadTemplateIsRefusedByNameAndTheGameCloses) {
  const CasoShuriken& caso = GetParam();
  ControllerShuriken* k = AvviaGuasto<ControllerShuriken>("30_SHURIKEN", caso.guasta);
  // The controller exists even with a bad template, since the refusal is then checked on it.
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerShuriken: ") + caso.messaggio, *k);
}

// Each case spoils one setting and names the message expected for it. Swapping the cane prefabs
// makes both wrong, and the message names the blue one. The case names become part of the test
// names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Campi, ShurikenTemplateTest,
    ::testing::Values(
        CasoShuriken{"cane_spacing_zero", [](ControllerShuriken& k) { k.incrementoCanna = 0; }, "incrementoCanna must be above 0"},
        CasoShuriken{"cane_spacing_negative", [](ControllerShuriken& k) { k.incrementoCanna = -1; }, "incrementoCanna must be above 0"},
        CasoShuriken{"top_speed", [](ControllerShuriken& k) { k.shuriken->velocitaMassima = 0; },
                     "shuriken.velocitaMassima must be above 0"},
        CasoShuriken{"top_spin", [](ControllerShuriken& k) { k.shuriken->velocitaRotazioneMassima = 0; },
                     "shuriken.velocitaRotazioneMassima must be above 0"},
        CasoShuriken{"no_limit", [](ControllerShuriken& k) { k.limiteDx = {}; }, "limiteDx is missing"},
        CasoShuriken{"canes_swapped", [](ControllerShuriken& k) { std::swap(k.prefabCannaBlu, k.prefabCannaRossa); },
                     "prefabCannaBlu needs a blue cane"}),
    [](const ::testing::TestParamInfo<CasoShuriken>& i) { return std::string(i.param.nome); });

TEST_F(ShurikenTest, MidGamePicture) {
  engine::RenderOptions ro;
  // The size must match the one Pixel assumes, because the samples below are read at the positions
  // it gives.
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerShuriken* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  h.RunFor(2);  // the canes take their colours
  // Two blue canes and one red cut, the puck flying fast towards blue.
  k->listaCanneBlu[1]->Taglia();
  k->listaCanneBlu[2]->Taglia();
  k->listaCanneRosse[0]->Taglia();
  Metti(*k, {-1.2f, 1.5f, 0});
  // In 0.15 s this takes the puck about 0.6 to the right and 2.1 up, to a height near 3.6: clear
  // of the canes and of the sampled points.
  Puck(*k).myRigid->SetVelocity({4, 14});
  h.RunFor(0.15);
  // The request comes before the step, so that the step draws the frame that is saved and read.
  engine::RenderSystem::RequestFrame();
  h.Step();
  // The variable lets a person choose where the picture goes; without it the file lands in the
  // harness's data folder.
  const char* dove = std::getenv("SHURIKEN_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/shuriken.png";
  ASSERT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  auto at = [&](engine::Vector3 w) {
    const engine::Vector2 p = Pixel(w);
    return px.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // The canes in their players' colours, the felt between them.
  const engine::Color32 rossa = at({0, -8.2f, 0}), blu = at({0, 8.2f, 0}), panno = at({3, -4, 0});
  // Compares channels by a wide margin instead of exact colours, so shading and texture do not
  // upset the check.
  EXPECT_GT(rossa.r, rossa.b + 60) << "red's middle cane";
  EXPECT_GT(blu.b, blu.r + 60) << "blue's middle cane";
  EXPECT_GT(panno.g, panno.r + 30) << "the green felt";
  engine::RenderSystem::Shutdown();
}

}  // namespace
