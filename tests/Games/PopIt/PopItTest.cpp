// Pop-it played through its real template by scripted fingers: red's finger (id 0) and blue's
// (id 1) press bubbles of the shared board and their own pass buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Games/PopIt/PopItButton.h"
#include "Games/PopIt/PopItGameController.h"
#include "Games/PopIt/PopItLine.h"
#include "Games/PopIt/PopitGameAI.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/scene/Resources.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::PopIt::PopItButton;
using Quorvane::Vessaros::PopIt::PopItGameController;
using Quorvane::Vessaros::PopIt::PopItLine;
using Quorvane::Vessaros::PopIt::PopitGameAI;
using Giocante = PopItGameController::CurrentPlayer;

namespace {

// Fixture for the tests below. Its helpers turn a line and index into a tap at the bubble's place
// on the screen, sent with the finger of whoever's turn it is, and read the outcome back from the
// controller. They are public because the checks in the set-board cases are lambdas that receive a
// PopItTest& and call Giu on it, which protected access would refuse.
class PopItTest : public ShellTest {
 public:
  // Loads a fresh game and points t at its controller. Null when the game does not come up or its
  // root has no controller, so each test asserts on the result before touching t.
  PopItGameController* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("09_POPIT", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    t = g ? g->GetComponent<PopItGameController>() : nullptr;
    return t;
  }
  // The world origin falls on pixel (360, 640) and a unit is 64 pixels: an object at (2, -3) is
  // tapped at (488, 448).
  static engine::Vector2 Pixel(const engine::GameObject& o) {
    const engine::Vector3 p = o.transform().position();
    return {360 + 64 * p.x, 640 + 64 * p.y};
  }
  PopItButton& Bolla(int linea, int i) const { return *t->lines[static_cast<size_t>(linea)]->buttons[static_cast<size_t>(i)]; }
  // Read afresh at each tap, so after a pass the next press already comes from the other player's
  // finger.
  int Dito() const { return t->currentPlayer == Giocante::red ? 0 : 1; }
  void Premi(int linea, int i) { h.Tap(Dito(), Pixel(Bolla(linea, i).gameObject())); }
  void Passa() {
    // The fade time divided by the frame time gives whole frames, rounded down; the 2 extra cover
    // the rounding. A fade of 0.5 s at 60 frames a second would wait 32 frames.
    h.Step(int(t->FadeValue / h.frameSeconds()) + 2);  // the pass button has faded in
    h.Tap(Dito(), Pixel(*t->CurrentPassButton));
  }
  // A win ends the wait too but yields false, as does running out of the 10 seconds. True
  // therefore means that a bubble can be pressed now.
  bool AttendiTurno() { return h.RunUntil([&] { return t->canStartPopping || t->vinto; }, 10) && !t->vinto; }
  // Pops every bubble of the board but those listed as {line, index}, straight from the model.
  void Lascia(const std::vector<std::pair<int, int>>& restano) {
    for (size_t l = 0; l < t->lines.size(); ++l)
      for (size_t i = 0; i < t->lines[l]->buttons.size(); ++i) {
        bool resta = false;
        for (auto [a, b] : restano) resta = resta || (a == static_cast<int>(l) && b == static_cast<int>(i));
        PopItButton& k = *t->lines[l]->buttons[i];
        // A listed bubble is left as it was found, not raised again, so it must still be up when
        // this is called.
        if (resta) continue;
        k.toggle.isOn = false;
        k.toggle.interactable = false;
        k.poppedTurn = 1;
      }
    // Written after the loop so that the count agrees with the board whatever it was before: {{3,
    // 0}, {3, 1}} leaves 2. A pair listed twice would be counted twice.
    t->remainingButtons = static_cast<int>(restano.size());
  }
  bool Giu(int l, int i) const { return !Bolla(l, i).toggle.isOn; }
  // Presses the first bubble still up and, for two, its neighbour in the line when that is up too.
  bool PrimaLibera(int quante) {
    // Scans line by line from index 0. With (0, 0), (1, 1) and (1, 2) up, asking for one presses
    // (0, 0), while asking for two skips it, as it has no free neighbour, and presses (1, 1) and
    // (1, 2). False means that nothing suitable was found and nothing was pressed.
    for (size_t l = 0; l < t->lines.size(); ++l)
      for (size_t i = 0; i < t->lines[l]->buttons.size(); ++i) {
        if (!t->lines[l]->buttons[i]->toggle.interactable) continue;
        // The bound is tested first, so the last bubble of a line never looks past the line's end.
        const bool coppia = i + 1 < t->lines[l]->buttons.size() && t->lines[l]->buttons[i + 1]->toggle.interactable;
        if (quante == 2 && !coppia) continue;
        Premi(static_cast<int>(l), static_cast<int>(i));
        // The first press may already have ended the game, in which case the second is not sent.
        if (quante == 2 && !t->vinto) Premi(static_cast<int>(l), static_cast<int>(i + 1));
        return true;
      }
    return false;
  }

  // Belongs to the running scene, so it has to be set again by Avvia for each new game.
  PopItGameController* t = nullptr;
};

// One run is grown and shrunk by single presses, each of which may pop, take back or be refused
// depending on where it falls relative to the run.
TEST_F(PopItTest, ARunOfOneLineWithTakeBacksOnlyAtItsEnds) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTurno());
  EXPECT_FALSE(t->CurrentPassButton->activeSelf()) << "no pass before a pop";
  Premi(2, 2);
  EXPECT_TRUE(Giu(2, 2));
  EXPECT_TRUE(Bolla(2, 2).FrameSelected->activeSelf());
  EXPECT_TRUE(Bolla(3, 0).Barrier->activeSelf()) << "other lines are covered";
  EXPECT_FALSE(Bolla(2, 0).Barrier->activeSelf());
  struct Passo {
    int i;
    bool giuDopo;  // the bubble's state after the press
    const char* perche;
  } passi[] = {
      {4, false, "not next to the run: refused"},
      {3, true, "next to the run"},
      {1, true, "the other end"},
      {2, true, "inside the run: the take-back is refused"},
      {3, false, "an end: taken back"},
      {1, false, "the other end: taken back"},
  };
  // Starting from {2}, the run goes {2}, {2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2}, {2}. The order of
  // the table matters: bubble 2 is inside the run only while both 1 and 3 are down.
  for (const Passo& p : passi) {
    Premi(2, p.i);
    EXPECT_EQ(Giu(2, p.i), p.giuDopo) << p.perche;
  }
  EXPECT_TRUE(Giu(2, 2));
  ASSERT_EQ(t->lines[2]->poppedButtons.size(), 1u);
  // Taking back the last pop re-opens every line and hides the pass button again.
  Premi(2, 2);
  EXPECT_FALSE(Giu(2, 2));
  EXPECT_FALSE(Bolla(3, 0).Barrier->activeSelf());
  // The barriers are checked straight after the press, but the pass button is given 20 frames to
  // go.
  h.Step(20);
  EXPECT_FALSE(t->CurrentPassButton->activeSelf());
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "") || h.HasLog(engine::LogType::Error, "")) << Registro();
}

TEST_F(PopItTest, APassCommitsTheRunAndItsBubblesNeverChangeAgain) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTurno());
  // Taken before the first pop, so the expected drop of 2 covers the whole turn, whether the count
  // falls at the pop or at the pass.
  const int prima = t->remainingButtons;
  const Giocante chi = t->currentPlayer;
  Premi(0, 0);
  Premi(0, 1);
  Passa();
  EXPECT_NE(t->currentPlayer, chi);
  EXPECT_EQ(t->remainingButtons, prima - 2);
  EXPECT_FALSE(Bolla(0, 0).FrameSelected->activeSelf());
  EXPECT_FALSE(t->canStartPopping) << "the next turn waits a second";
  // The turn has already changed hands, so this tap comes from the new player's own finger and
  // only the lock can refuse it.
  Premi(1, 0);
  EXPECT_FALSE(Giu(1, 0)) << "pressed during the lock";
  ASSERT_TRUE(AttendiTurno());
  Premi(0, 1);
  EXPECT_TRUE(Giu(0, 1)) << "a bubble of an earlier turn stays down";
  // The refused press must not have started a run either, or the line would hold a bubble of the
  // earlier turn.
  EXPECT_TRUE(t->lines[0]->poppedButtons.empty());
  Premi(0, 2);  // the line's last bubble is free
  EXPECT_TRUE(Giu(0, 2));
}

// The pass sound is silent on the game's first pass and heard on every later one: the voices a
// pass adds to the mixer, measured over three passes once the pops' sounds have ended.
TEST_F(PopItTest, ThePassSoundIsSilentOnTheFirstPassAndHeardOnEveryLaterOne) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_NE(t->passTurnSFX, nullptr);
  engine::Mixer& mixer = engine::AudioSystem::mixer();
  std::vector<int> voci;
  for (int passo = 0; passo < 3; ++passo) {
    ASSERT_TRUE(AttendiTurno());
    ASSERT_TRUE(PrimaLibera(1));
    // A pop's voice that ended between the two counts would lower the difference and hide the pass
    // sound.
    h.RunFor(1.5);  // the pop's sound has ended, the pass button has faded in
    const int prima = mixer.activeVoices();
    const unsigned turno = t->currentTurn;
    // Tapped directly rather than through Passa, which would step more frames between the first
    // count and the tap.
    h.Tap(Dito(), Pixel(*t->CurrentPassButton));
    // A tap that missed the button would also add no voice and look like a silent pass.
    ASSERT_EQ(static_cast<unsigned>(t->currentTurn), turno + 1u) << "the tap passed";
    voci.push_back(mixer.activeVoices() - prima);
  }
  // Compared with the first pass rather than with zero, so other sounds of the tap cancel out: if
  // the tap itself added one voice, the three counts would be 1, 2, 2.
  EXPECT_EQ(voci[1], voci[0] + 1) << "the first pass makes no sound, the second does";
  EXPECT_EQ(voci[2], voci[1]) << "and so does every later one";
}

TEST_F(PopItTest, TheLastBubblesDecideTheGame) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<int, int>> restano;
    std::vector<int> premi;  // indices in line 3 pressed by the player in turn, then a pass
    bool perdeChiGioca;
  } casi[] = {
      {"one bubble left: the press loses", {{3, 0}}, {0}, true},
      {"two side by side, both popped: the pass loses", {{3, 0}, {3, 1}}, {0, 1}, true},
      {"two side by side, one popped: the other player must take the last", {{3, 0}, {3, 1}}, {0}, false},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiTurno());
    Lascia(k.restano);
    // Read before the presses, because a pass changes the current player and the expected loser is
    // told relative to who moved first on the set board.
    const Giocante chi = t->currentPlayer;
    for (int i : k.premi) Premi(3, i);
    // In the first case the press itself ends the game, leaving no turn to pass. In the third, the
    // pass hands over a board with only (3, 1) up.
    if (!t->vinto) Passa();
    if (!t->vinto) {
      ASSERT_TRUE(AttendiTurno());
      Premi(3, 1);  // the other player has only the last one
    }
    ASSERT_TRUE(t->vinto);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    // True when red loses. If blue moved first and the mover loses, false == true gives false, so
    // red wins; if blue moved first and the mover does not lose, false == false gives true, so
    // blue wins.
    const bool rossoPerde = (chi == Giocante::red) == k.perdeChiGioca;
    EXPECT_EQ(c->ultimoFinePartita, rossoPerde ? Models::GameFinishedState::BLUE_WIN : Models::GameFinishedState::RED_WIN);
  }
}

// With a single bubble left, it is the pop of that bubble that ends the game, not just any press
// on the board.
TEST_F(PopItTest, APressOnACommittedBubbleDoesNotEndTheGame) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTurno());
  Lascia({{3, 5}});
  Premi(3, 0);  // committed long ago
  EXPECT_FALSE(t->vinto);
  Premi(3, 5);
  EXPECT_TRUE(t->vinto);
}

TEST_F(PopItTest, RedAndBlueEachWinBetweenTwoPeople) {
  for (Giocante vincitore : {Giocante::red, Giocante::blue}) {
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    // The winner keeps an even number of bubbles for itself to face (it takes one, or two side by
    // side when it faces an odd number); the other takes one a turn and so meets the last one.
    while (AttendiTurno()) {
      // Facing 5, the winner takes two and leaves 3; the other takes one, the winner one of the
      // remaining 2, and the other is left with the last. After such a correction the winner faces
      // even counts, so a pair is needed at most once a game, early on while the board still has
      // neighbours free.
      const bool due = t->currentPlayer == vincitore && t->remainingButtons % 2 == 1;
      ASSERT_TRUE(PrimaLibera(due ? 2 : 1));
      if (!t->vinto) Passa();
    }
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == Giocante::red ? Models::GameFinishedState::RED_WIN
                                                               : Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
}

TEST_F(PopItTest, AgainstTheComputerEachDifficultyPlaysToAnEnd) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    while (h.RunUntil([&] { return t->vinto || (t->canStartPopping && t->currentPlayer == Giocante::red); }, 30) &&
           !t->vinto) {
      // Red takes the first free bubble.
      ASSERT_TRUE(PrimaLibera(1));
      if (!t->vinto) Passa();
      if (!t->vinto && t->TurnoCPU()) {
        h.RunFor(1.2);
        // The pointer may be null during the computer's turn, hence the guard.
        if (t->CurrentPassButton) EXPECT_FALSE(t->CurrentPassButton->activeSelf()) << "blue's pass button never shows";
      }
    }
    // The loop also stops when red's turn fails to come within 30 seconds; this tells that apart
    // from a finished game.
    ASSERT_TRUE(t->vinto) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "") || h.HasLog(engine::LogType::Error, "")) << Registro();
}

// The computer's moves from set boards: Hard's endgame by parity, Easy leaving part of a run.
TEST_F(PopItTest, TheComputersMovesFromSetBoards) {
  // The parity behind the Hard cases: the side to move wants to leave an odd number of bubbles.
  // From a pair and three singles, taking both leaves 3; from a pair and two singles, taking one
  // leaves 3 as well.
  struct Caso {
    const char* nome;
    Difficolta d;
    std::vector<std::pair<int, int>> restano;
    std::function<void(PopItTest&)> verifica;
  } casi[] = {
      {"Hard, a pair and three singles (odd): both of the pair", Difficolta::Hard,
       {{2, 0}, {2, 1}, {3, 0}, {3, 2}, {3, 4}},
       [](PopItTest& k) { EXPECT_TRUE(k.Giu(2, 0) && k.Giu(2, 1)); }},
      {"Hard, a pair and two singles (even): only the pair's first", Difficolta::Hard,
       {{2, 0}, {2, 1}, {3, 0}, {3, 2}},
       [](PopItTest& k) { EXPECT_TRUE(k.Giu(2, 0) && !k.Giu(2, 1)); }},
      {"Hard, only singles: one of them", Difficolta::Hard, {{3, 0}, {3, 2}, {3, 4}},
       [](PopItTest& k) { EXPECT_EQ(k.Giu(3, 0) + k.Giu(3, 2) + k.Giu(3, 4), 1); }},
      {"Hard, only pairs: one pair split", Difficolta::Hard, {{2, 0}, {2, 1}, {3, 0}, {3, 1}},
       [](PopItTest& k) { EXPECT_EQ(k.Giu(2, 0) + k.Giu(2, 1) + k.Giu(3, 0) + k.Giu(3, 1), 1); }},
      {"Easy, one run of three: the last one or two, never the first", Difficolta::Easy, {{3, 0}, {3, 1}, {3, 2}},
       [](PopItTest& k) {
         // Bubble 1 is left unchecked because the computer may take either {2} or {1, 2}.
         EXPECT_FALSE(k.Giu(3, 0));
         EXPECT_TRUE(k.Giu(3, 2));
       }},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    ASSERT_NE(Avvia(true, k.d), nullptr) << Registro();
    ASSERT_TRUE(h.RunUntil([&] { return t->canStartPopping; }, 10));
    // The board may be set only once no computer move is in progress, or that move would go on
    // working on bubbles changed under it.
    if (t->currentPlayer == Giocante::blue) {  // wait for the computer's opening move to finish
      ASSERT_TRUE(h.RunUntil([&] { return t->currentPlayer == Giocante::red && t->canStartPopping; }, 20));
    }
    Lascia(k.restano);
    // NewTurn hands over from the current player, so red and its pass button are put in place
    // first, whoever was really in turn.
    t->currentPlayer = Giocante::red;
    t->CurrentPassButton = t->redPlayerPassButton;
    t->NewTurn();  // blue's turn, from the set board
    ASSERT_TRUE(t->TurnoCPU());
    ASSERT_TRUE(h.RunUntil([&] { return t->currentPlayer == Giocante::red || t->vinto; }, 10));
    // The check reads the live board, so it must come before the scene is closed. Closing is done
    // by hand because most of these boards still have bubbles left.
    k.verifica(*this);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

using CasoGuasto = shelltest::CasoGuasto<PopItGameController>;

class PopItTemplateGuasto : public PopItTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(PopItTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<PopItGameController>("09_POPIT", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("PopItGameController: ") + caso.messaggio, *k);
  // A refused controller must not stay reachable through the static pointer once its game has
  // closed.
  EXPECT_EQ(PopItGameController::Instance, nullptr);
}

// Each case breaks one thing in a sound template and gives the text that must follow the
// controller's name. In the last, the range {0.2, 0.2} has its middle at 0.2, but nothing lies
// strictly inside a range of zero width.
INSTANTIATE_TEST_SUITE_P(
    Casi, PopItTemplateGuasto,
    ::testing::Values(CasoGuasto{"SenzaTavola", [](auto& k) { k.PopItGameParent = nullptr; }, "PopItGameParent is missing"},
                      CasoGuasto{"SenzaPassaBlu", [](auto& k) { k.bluePlayerPassButton = nullptr; },
                                 "bluePlayerPassButton is missing"},
                      CasoGuasto{"LineaVuota",
                                 [](auto& k) {
                                   // Bubbles are destroyed immediately so that childCount falls at
                                   // each pass of the loop; a destruction put off to a later frame
                                   // would keep it from ending.
                                   engine::Transform* l = k.PopItGameParent->GetChild(0);
                                   while (l->childCount() > 0) engine::DestroyImmediate(&l->GetChild(0)->gameObject());
                                 },
                                 "line Linea0 has no bubbles"},
                      CasoGuasto{"NoRangeHoldsTheStartingStrength", [](auto& k) { k.intervalloDifficoltaEasy = {0.2f, 0.2f}; },
                                 "intervalloDifficoltaEasy: its middle 0.2, the starting strength, lies strictly inside none "
                                 "of the three difficulty ranges"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
