// Connect four played through its real template by a scripted finger: it drags the floating disc
// over a column of the input board and lets go.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Games/Connect4/ControllerConnect4.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/TemplateLoader.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::Connect4::Connect4Board;
using Quorvane::Vessaros::Connect4::ControllerConnect4;

namespace {

class Connect4Test : public ShellTest {
 protected:
  // Returns null when the game does not start, so callers assert on it first. The pointer belongs
  // to the open scene and must not be used once the menu is back.
  ControllerConnect4* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("03_CONNECT4", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerConnect4>() : nullptr;
  }
  // The screen pixel over a world point of the board (the game camera turns the board sideways).
  engine::Vector2 Pixel(const ControllerConnect4& k, float x, float y) const {
    // The conversion goes through the game camera, so the tests can speak in board coordinates
    // whatever way the view is turned.
    const engine::Vector3 p = k._gameCamera->WorldToScreenPoint({x, y, 0});
    return {p.x, p.y};
  }
  // The finger goes down over a column, holds for a few frames and lets go.
  void Rilascia(const ControllerConnect4& k, int column) {
    // Column 0 lies at world x = 1, so column 2 is at 3, the middle column at 4 and column 6 at 7.
    h.FingerDown(0, Pixel(k, column + 1.0f, 3));
    h.Step(3);
    h.FingerUp(0);
    h.Step(2);
  }
  // The wait also ends when the game is won, and then gives false just as a timeout does. That
  // lets it serve both as an assertion and as a loop condition.
  bool AttendiInput(const ControllerConnect4& k, double secondi = 20) {
    return h.RunUntil([&] { return k.vinto || k.inputEnabled(); }, secondi) && !k.vinto;
  }
  int Dischi(const ControllerConnect4& k) const {
    int n = 0;
    // Entries of placedPins may be empty, so only the filled ones count as discs.
    for (const auto& p : k.placedPins()) n += p ? 1 : 0;
    return n;
  }
  // Two people take turns on the given columns until the game ends.
  void Partita(ControllerConnect4& k, std::vector<int> columns) {
    // A failed ASSERT leaves only this helper, not the test that called it. Checking the disc
    // count after each release names the column where a game went astray.
    for (int column : columns) {
      ASSERT_TRUE(AttendiInput(k)) << Registro();
      // The turn is read before the release, since a successful drop can pass it on.
      const int turn = k.currentTurn();
      const int before = Dischi(k);
      Rilascia(k, column);
      ASSERT_EQ(Dischi(k), before + 1) << "column " << column << " for player " << turn;
    }
  }
};

TEST_F(Connect4Test, RedWinsAVerticalLineBetweenTwoPeople) {
  ControllerConnect4* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  EXPECT_FALSE(c->UI_gruppoPunteggio->activeSelf()) << "the game keeps no score";
  EXPECT_FLOAT_EQ(engine::Physics2D::gravity().y, -k->_pinSpeed);
  // Player 1 is red and begins: red gets the 1st, 3rd, 5th and 7th drops, all in column 0, while
  // blue has only three in column 1.
  Partita(*k, {0, 1, 0, 1, 0, 1, 0});
  EXPECT_EQ(k->board().Winner(), 1);
  EXPECT_FALSE(k->inputEnabled());
  h.RunFor(1.4);
  ASSERT_TRUE(k->_winnerLine->gameObject().activeSelf()) << "the line is drawn 1 s after the end";
  // Four discs one unit apart have centres 3 units from end to end, and column 0 puts the line at
  // x = 1.
  EXPECT_NEAR(k->_winnerLine->localScale().x, 3.0f, 0.1f) << "from the top disc to the bottom one";
  EXPECT_NEAR(k->_winnerLine->position().x, 1.0f, 0.05f);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_FALSE(c->scenaAttiva);
  // Gravity is global to the physics, so a value left over from this game would change how things
  // fall in the next one.
  EXPECT_FLOAT_EQ(engine::Physics2D::gravity().y, -9.81f) << "gravity returns when the game closes";
  EXPECT_TRUE(engine::FindObjectsOfType<Quorvane::Vessaros::Connect4::Connect4Pin>(true).empty()) << "discs leave with the game";
  EXPECT_TRUE(engine::FindObjectsOfType<ControllerConnect4>(true).empty());
}

TEST_F(Connect4Test, BlueWinsAHorizontalLineBetweenTwoPeople) {
  ControllerConnect4* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  // Blue takes columns 1 to 4 on the bottom row. Red's fourth disc goes to column 6, because a
  // fourth in column 0 would win first.
  Partita(*k, {0, 1, 0, 2, 0, 3, 6, 4});
  EXPECT_EQ(k->board().Winner(), 2);
  EXPECT_EQ(k->board().WinningRotation, 90);
  const std::vector<Connect4Board::Cell> ends{{1, 5}, {4, 5}};
  EXPECT_EQ(k->winnerPins(), ends);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

TEST_F(Connect4Test, AFullColumnKeepsTheTurnAndDraggingOffTheBoardDropsNothing) {
  ControllerConnect4* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  // Six alternating discs fill column 0 without a line and bring the turn back to red.
  Partita(*k, {0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(AttendiInput(*k));
  EXPECT_EQ(k->currentTurn(), 1);
  Rilascia(*k, 0);
  EXPECT_EQ(Dischi(*k), 6);
  EXPECT_EQ(k->currentTurn(), 1);
  EXPECT_TRUE(k->inputEnabled()) << "input stays on";
  // Down over column 2, then off the board to the side, and up: nothing falls.
  h.FingerDown(0, Pixel(*k, 3, 3));
  h.Step(3);
  EXPECT_NEAR(k->_floatingPiece->position().x, 3.0f, 0.01f);
  // x = 12 is well past column 6 at x = 7, so the finger is over no column when it lifts.
  h.FingerMove(0, Pixel(*k, 12, 3));
  h.Step(3);
  h.FingerUp(0);
  h.Step(3);
  EXPECT_EQ(Dischi(*k), 6);
  EXPECT_FLOAT_EQ(k->_floatingPiece->position().x, 4.0f) << "back above the middle column";
}

TEST_F(Connect4Test, AFullBoardWithoutALineIsADraw) {
  ControllerConnect4* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiInput(*k));
  // Rows (from the bottom) alternate RRBBRRB and BBRRBBR: no four anywhere. All but the last
  // cell are set on the model; red's drop into column 6 fills the board.
  const char* rows[6] = {"RRBBRRB", "BBRRBBR", "RRBBRRB", "BBRRBBR", "RRBBRRB", "BBRRBBR"};
  // This is the live model of the running game. Coins dropped on it directly create no discs and
  // do not pass the turn, so red is still to move afterwards.
  Connect4Board& b = k->board();
  // These rows are listed from the bottom, unlike the top-first pictures of the board tests, so a
  // rising r stacks the coins in the right order.
  for (int r = 0; r < 6; ++r)
    for (int col = 0; col < 7; ++col)
      if (!(r == 5 && col == 6)) b.DropCoin(rows[r][col] == 'R' ? 1 : 2, col);
  ASSERT_FALSE(b.Winner());
  // The missing cell is rows[5][6], an 'R', so red's own drop completes the pattern.
  Rilascia(*k, 6);
  EXPECT_TRUE(b.IsFull());
  EXPECT_FALSE(b.Winner());
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::TIE);
}

TEST_F(Connect4Test, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  std::mt19937 red(7);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerConnect4* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    // These are the depths Ai::DepthFor gives for 0.4, 0.75 and 1.0.
    EXPECT_EQ(k->SearchDepth(), d == Difficolta::Easy ? 2 : d == Difficolta::Medium ? 5 : 7);
    int blueMoves = 0;
    while (AttendiInput(*k, 60)) {
      ASSERT_EQ(k->currentTurn(), 1) << "the computer hands the turn back to red";
      // Red draws among the open columns only, so every release must add exactly one disc.
      std::vector<int> free;
      for (int col = 0; col < 7; ++col)
        if (k->board().ColumnFree(col)) free.push_back(col);
      const int discs = Dischi(*k);
      const int col = free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(red)];
      Rilascia(*k, col);
      ASSERT_EQ(Dischi(*k), discs + 1);
      // Once red's drop has decided the game or filled the board there is no answer from blue to
      // time.
      if (k->vinto || k->board().Winner() || k->board().IsFull()) break;
      EXPECT_TRUE(k->searching() || k->lastPlayedColumn() >= 0);
      // Blue's disc comes at least 1 s + the landing wait after red's.
      h.RunFor(1.0 + k->_waitAfterPinHitsTheBottom - 0.1);
      // This moment is 0.1 s before blue's earliest drop, so only red's disc may have been added.
      EXPECT_EQ(Dischi(*k), discs + 1);
      ++blueMoves;
    }
    ASSERT_TRUE(AttendiMenu(30)) << Registro();
    // Without this count a game that stopped before any computer move could still pass.
    EXPECT_GT(blueMoves, 0);
  }
}

TEST_F(Connect4Test, RedsWinningDropEndsTheGameAndTheSearchChoosesNothing) {
  ControllerConnect4* k = Avvia(true, Difficolta::Easy);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiInput(*k));
  Connect4Board& b = k->board();
  // Both sides get three in a row, red on the bottom row and blue on the one above. Red's drop in
  // column 3 lands on the bottom row and wins before blue can answer.
  for (int col : {0, 1, 2}) b.DropCoin(1, col);
  for (int col : {0, 1, 2}) b.DropCoin(2, col);
  Rilascia(*k, 3);
  EXPECT_EQ(b.Winner(), 1);
  h.RunFor(0.5);
  // -2 is distinct from a played column, which is 0 or more. It fits the search's rule of offering
  // no columns once red has won.
  EXPECT_EQ(k->lastPlayedColumn(), -2) << "no move chosen";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

TEST_F(Connect4Test, ClosingDuringASearchStopsAndJoinsIt) {
  ControllerConnect4* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiInput(*k));
  Rilascia(*k, 3);
  // Closing follows two frames after red's drop, when a depth 7 search may still be running.
  // Reaching the menu shows that closing does not hang on it.
  c->ChiudiScena();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_FALSE(c->scenaAttiva);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerConnect4>;

class Connect4TemplateGuasto : public Connect4Test, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(Connect4TemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  // The case's function spoils one field of the controller, and the refusal must name that field
  // after the class name.
  ControllerConnect4* k = AvviaGuasto<ControllerConnect4>("03_CONNECT4", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerConnect4: ") + caso.messaggio, *k);
}

// The last lambda turns each case's name into the test's suffix. Google Test needs these to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casi, Connect4TemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoCamera", [](ControllerConnect4& k) { k._gameCamera = {}; }, "_gameCamera is missing"},
        CasoGuasto{"NoRedDisc", [](ControllerConnect4& k) { k._rPiece = {}; }, "_rPiece needs a disc template with a 2D collider"},
        CasoGuasto{"DiscsThatNeverFall", [](ControllerConnect4& k) { k._pinSpeed = 0; }, "_pinSpeed must be above 0"},
        CasoGuasto{"NoCameraSize", [](ControllerConnect4& k) { k._cameraSize = -1; }, "_cameraSize must be above 0"},
        CasoGuasto{"OneHighlight", [](ControllerConnect4& k) { k._BoardBackgroudHighlights.resize(1); },
                   "_BoardBackgroudHighlights needs 7 highlights, found 1"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

// Times and the discs' bounciness are closed ranges of the fields: a template outside them is
// refused when it is read, naming the field.
TEST_F(Connect4Test, TimesAndBouncinessOutsideTheirRangesAreRefusedWhenTheTemplateIsRead) {
  // The values are pasted into the JSON unquoted, so they are read as numbers. -1 lies below its
  // range, 11 and 1.5 above theirs.
  const std::pair<const char*, const char*> casi[] = {{"_waitAfterPinHitsTheBottom", "-1"},
                                                      {"_highlightTime", "11"},
                                                      {"_pinBounciness", "1.5"}};
  for (const auto& [campo, valore] : casi) {
    SCOPED_TRACE(campo);
    const std::string testo = std::string(R"({"name": "Prova", "components": [{"type": "ControllerConnect4", ")") + campo +
                              "\": " + valore + "}]}";
    try {
      engine::TemplateLoader::Build("Prova.json", testo);
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      // Only the field's name is looked for, so the wording of the message may change freely. An
      // exception of another type is not caught here and fails the test.
      EXPECT_NE(std::string(e.what()).find(campo), std::string::npos) << e.what();
    }
  }
}

}  // namespace
