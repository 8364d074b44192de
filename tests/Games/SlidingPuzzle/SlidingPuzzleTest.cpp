// The sliding puzzle played through its real templates by a scripted finger: the shuffle is
// watched frame by frame (it moves the gap once a frame) and the finger then presses the pieces
// that walk the gap back along its path, which solves the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Games/SlidingPuzzle/SlidingPuzzleButton.h"
#include "Games/SlidingPuzzle/SlidingPuzzleGameController.h"
#include "Games/SlidingPuzzle/SlidingPuzzleLayoutOrganizer.h"
#include "Games/SlidingPuzzle/SlidingPuzzleShuffle.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::SlidingPuzzle;
using engine::Vector2;

namespace {

// Avvia must succeed before the other helpers are used, since they dereference the `t` and `o` it
// sets. It leaves the shuffle's path in `percorso`, and Risolvi plays that path backwards. In,
// Pixel and Premi read the live board at each call, so they stay right after pieces have moved.
class SlidingPuzzleTest : public ShellTest {
 protected:
  // Starts the game and records the gap's grid position after every shuffle move.
  SlidingPuzzleGameController* Avvia(Difficolta d) {
    // The qualification is needed: this class's one-argument Avvia hides the inherited one.
    ShellTest::Avvia("61_SLIDINGPUZZLE", true, d);
    if (!AttendiGioco()) return nullptr;
    t = c->scenaAttiva->GetComponent<SlidingPuzzleGameController>();
    o = SlidingPuzzleLayoutOrganizer::Instance;
    if (!t || !o || !SlidingPuzzleButton::Gap()) return nullptr;
    // One test may start several games, and cells left from an earlier board would make Risolvi
    // press the wrong pieces.
    percorso.clear();
    // The barrier is up while the shuffle runs. The gap is read before each step, so the cell it
    // starts from is the first entry.
    while (t->InvisibleBarrier->activeSelf()) {
      const Vector2 g = Gap().PositionInGrid;
      // A frame in which the gap stood still adds nothing. A repeated entry would make Risolvi
      // press the gap's own cell, where In finds no piece. A cell the gap returns to later is
      // still recorded again.
      if (percorso.empty() || !(percorso.back() == g)) percorso.push_back(g);
      h.Step();
    }
    return t;
  }
  SlidingPuzzleButton& Gap() const { return *SlidingPuzzleButton::Gap(); }
  // The gap is itself one of `pieces`, so it is skipped by address. The result is null for the
  // gap's cell and for a cell off the board, which lets callers probe past the edges.
  SlidingPuzzleButton* In(Vector2 cella) const {
    for (auto& p : o->pieces) {
      auto* b = p->GetComponent<SlidingPuzzleButton>();
      if (b && b != &Gap() && b->PositionInGrid == cella) return b;
    }
    return nullptr;
  }
  engine::Vector2 Pixel(const SlidingPuzzleButton& b) const {
    const engine::Vector3 p = b.transform().position();
    // World units to screen pixels, 64 to a unit from the centre (360, 640): a piece at (-2, 1) is
    // pressed at (232, 704).
    return {360 + 64 * p.x, 640 + 64 * p.y};
  }
  // The assertion returns from Premi alone: with no piece at `cella` the test is marked failed,
  // but the caller carries on.
  void Premi(Vector2 cella) {
    SlidingPuzzleButton* b = In(cella);
    ASSERT_NE(b, nullptr) << "no piece at " << cella.x << "," << cella.y;
    h.Tap(0, Pixel(*b));
  }
  void AttendiFermo() { h.RunUntil([&] { return !t->isMoving; }, 5); h.Step(); }
  // Walks the gap back along the recorded path: each earlier gap cell holds the piece to press.
  void Risolvi() {
    // The last entry is where the gap already stands, so pressing starts one before it. With 4
    // entries the cells pressed are 2, 1 and 0; with one entry or none the loop does not run.
    for (size_t i = percorso.size(); i-- > 1;) {
      Premi(percorso[i - 1]);
      AttendiFermo();
    }
  }

  SlidingPuzzleGameController* t = nullptr;
  SlidingPuzzleLayoutOrganizer* o = nullptr;
  // Gap cells in the order visited, the starting cell first; neighbouring entries always differ.
  std::vector<Vector2> percorso;
};

TEST_F(SlidingPuzzleTest, EachDifficultyIsShuffledThenSolvedByTheFingerAndReportedAsAWin) {
  const struct {
    Difficolta d;
    int lato;
  } casi[] = {{Difficolta::Easy, 3}, {Difficolta::Medium, 4}, {Difficolta::Hard, 5}};
  for (const auto& k : casi) {
    SCOPED_TRACE(NomeDifficolta(k.d));
    ASSERT_NE(Avvia(k.d), nullptr) << Registro();
    EXPECT_EQ(static_cast<int>(o->gameField.x), k.lato);
    EXPECT_FALSE(o->PositionCheck()) << "the shuffle left the picture in pieces";
    // The starting cell counts as an entry, so more than 20 entries means at least 20 moves of the
    // gap.
    EXPECT_GT(percorso.size(), 20u);
    EXPECT_EQ(t->punteggioRosso, 0) << "shuffle moves are not counted";
    Risolvi();
    ASSERT_TRUE(h.RunUntil([&] { return t->finalImage->activeSelf(); }, 2)) << "solved";
    EXPECT_TRUE(t->InvisibleBarrier->activeSelf());
    EXPECT_GT(t->punteggioRosso, 0);
    const int mosse = t->punteggioRosso;
    // After the solution the gap is back at entry 0, so entry 1 is a cell beside it, whose piece
    // would slide if the barrier let the press through.
    Premi(percorso.size() > 1 ? percorso[1] : percorso[0]);  // behind the barrier: nothing
    h.RunFor(1.0);
    EXPECT_EQ(t->punteggioRosso, mosse) << "the move count stays";
    EXPECT_FALSE(c->closingScene) << "reported 1.6 s after the end, not before";
    // The game has to be closed before the next difficulty can start from the menu.
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::SINGLE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "") || h.HasLog(engine::LogType::Error, "")) << Registro();
}

TEST_F(SlidingPuzzleTest, PressesNextToTheGapAlongItsLineOrElsewhere) {
  ASSERT_NE(Avvia(Difficolta::Easy), nullptr) << Registro();
  const Vector2 g = Gap().PositionInGrid;
  // A piece in neither the gap's row nor its column is refused with a shake and not counted.
  Vector2 lontano{-1, 1};
  // Columns run 0 to 2 and rows 0 down to -2. The last match wins: a gap at (0, 0) gives (2, -2).
  // Wherever the gap is, four cells share neither its row nor its column, so the off-board
  // starting value is always replaced.
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y > -3; --y)
      if (x != g.x && y != g.y) lontano = {static_cast<float>(x), static_cast<float>(y)};
  SlidingPuzzleButton* b = In(lontano);
  ASSERT_NE(b, nullptr);
  const engine::Vector3 prima = b->transform().localPosition();
  Premi(lontano);
  EXPECT_TRUE(b->vibrating);
  Premi(lontano);  // still shaking: no second shake, nothing counted
  h.RunFor(0.4);
  EXPECT_FALSE(b->vibrating);
  // Compared exactly: a shake that ended slightly off would leave the piece out of line with its
  // cell.
  EXPECT_EQ(b->transform().localPosition(), prima);
  EXPECT_EQ(t->punteggioRosso, 0);

  // The far end of the gap's row: the whole segment moves as one move.
  const Vector2 capo{g.x == 0 ? 2.0f : 0.0f, g.y};
  SlidingPuzzleButton* primo = In(capo);
  SlidingPuzzleButton* medio = In({1, g.y});
  ASSERT_TRUE(primo && medio);
  if (g.x != 1) {
    Premi(capo);
    AttendiFermo();
    // With the gap at (0, 0) the press is on (2, 0): the middle piece goes to column 0, the
    // pressed one to column 1 and the gap to column 2. Two pieces moved, yet the count rises by
    // one.
    EXPECT_EQ(t->punteggioRosso, 1);
    EXPECT_EQ(Gap().PositionInGrid, capo);
    EXPECT_EQ(primo->PositionInGrid, (Vector2{1, g.y}));
    EXPECT_EQ(medio->PositionInGrid, g);
  }
  // Next to the gap, during a slide: nothing happens.
  const Vector2 g2 = Gap().PositionInGrid;
  // The row above the gap, or the one below when the gap is in the top row, so the cell is always
  // on the board.
  const Vector2 vicino{g2.x, g2.y == 0 ? -1.0f : g2.y + 1};
  // Also beside the gap, but in its row: this press would be a valid move if no slide were
  // running.
  const Vector2 altro{g2.x == 0 ? 1.0f : g2.x - 1, g2.y};
  const int prima2 = t->punteggioRosso;
  Premi(vicino);
  // No wait after the first press, so this one lands while that slide is still running.
  h.Tap(0, Pixel(*In(altro)));
  AttendiFermo();
  EXPECT_EQ(t->punteggioRosso, prima2 + 1) << "the press during the slide counted nothing";
  EXPECT_EQ(Gap().PositionInGrid, vicino);
}

TEST_F(SlidingPuzzleTest, AGameClosedMidSlideLeavesTheNextGameFree) {
  ASSERT_NE(Avvia(Difficolta::Easy), nullptr) << Registro();
  const Vector2 g = Gap().PositionInGrid;
  Premi({g.x, g.y == 0 ? -1.0f : g.y + 1});
  h.Step(2);
  // Makes sure the scene really is closed in the middle of a slide; otherwise the rest would prove
  // nothing.
  ASSERT_TRUE(t->isMoving);
  c->ChiudiScena();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  ASSERT_NE(Avvia(Difficolta::Easy), nullptr) << Registro();
  // `t` is the second game's controller here, as Avvia has set it again.
  EXPECT_FALSE(t->isMoving);
  const Vector2 g2 = Gap().PositionInGrid;
  Premi({g2.x, g2.y == 0 ? -1.0f : g2.y + 1});
  AttendiFermo();
  EXPECT_EQ(t->punteggioRosso, 1) << "the new game takes presses";
}

TEST_F(SlidingPuzzleTest, TheShuffleAvoidsTheLastFourPiecesForItsFirstEightTries) {
  ASSERT_NE(Avvia(Difficolta::Easy), nullptr) << Registro();
  auto* s = Gap().GetComponent<SlidingPuzzleShuffle>();
  ASSERT_NE(s, nullptr);
  // Over many steps from every kind of position a step never takes one of the last four pieces
  // while another neighbour is free, and the board stays a permutation of its home cells.
  int rari = 0;
  for (int passo = 0; passo < 300; ++passo) {
    // Copied before the step, so the piece taken is compared with the list as it stood when the
    // choice was made.
    const std::array<engine::Ref<SlidingPuzzleButton>, 4> ultimi = s->LastButtons;
    const Vector2 g = Gap().PositionInGrid;
    int liberi = 0;
    for (Vector2 d : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}}) {
      SlidingPuzzleButton* v = In(g + d);
      // In gives null past the edges, so a gap in a corner has only two neighbours to count.
      if (v && !s->CheckIfInLastButtons(v)) ++liberi;
    }
    ASSERT_TRUE(s->Passo());
    const bool recente = std::any_of(ultimi.begin(), ultimi.end(), [&](const auto& r) { return r.get() == s->button.get(); });
    // When every neighbour is recent the step has no other choice, so that case is not counted.
    if (liberi > 0 && recente) {
      // Allowed only when eight tries in a row drew recent pieces: rare, never systematic.
      ++rari;
    }
  }
  EXPECT_LT(rari, 20);
  std::vector<Vector2> celle;
  for (auto& p : o->pieces) celle.push_back(p->GetComponent<SlidingPuzzleButton>()->PositionInGrid);
  // The gap is counted too, so nine cells are expected: i = 5 stands for column 2, row -1. A lost
  // piece or two on one cell would break a count.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(std::count(celle.begin(), celle.end(), Vector2{float(i % 3), -float(i / 3)}), 1);
}

TEST(SlidingPuzzlePicture, IsCutTopRowFirstLeftToRight) {
  engine::TestHarness h;
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='300' viewBox='0 0 300 300'>"
      "<rect width='300' height='100' fill='#FF0000'/><rect y='100' width='300' height='200' fill='#0000FF'/></svg>";
  auto picture = engine::Sprite::FromSvg(svg, "prova");
  ASSERT_NE(picture, nullptr);
  const auto fette = SlidingPuzzleLayoutOrganizer::SlicedImage(picture, 3, 3);
  ASSERT_EQ(fette.size(), 9u);
  const engine::Rect intera = picture->textureRect();
  EXPECT_NEAR(fette[0]->rect().width, intera.width / 3, 0.01f);
  // Texture rows count from the bottom: the first slice is the highest rectangle.
  EXPECT_NEAR(fette[0]->rect().y, intera.y + intera.height * 2 / 3, 0.01f);
  EXPECT_NEAR(fette[8]->rect().y, intera.y, 0.01f);
  // The third slice ends the top row. Cutting by columns would put it at the left edge instead.
  EXPECT_NEAR(fette[2]->rect().x, intera.x + intera.width * 2 / 3, 0.01f);
  EXPECT_TRUE(SlidingPuzzleLayoutOrganizer::SlicedImage(nullptr, 3, 3).empty());
}

TEST_F(SlidingPuzzleTest, TheStoredLayoutIsWhatOrganizeMakes) {
  for (const char* nome : {"SlidingPuzzle/Facile", "SlidingPuzzle/Medio", "SlidingPuzzle/Difficile"}) {
    SCOPED_TRACE(nome);
    engine::GameObject* modello = engine::Resources::LoadTemplate(nome);
    ASSERT_NE(modello, nullptr);
    engine::GameObject* fermo = engine::GameObject::Create("Fermo");
    fermo->SetActive(false);
    engine::GameObject* g = engine::Instantiate(*modello, &fermo->transform());
    auto* k = g->GetComponent<SlidingPuzzleLayoutOrganizer>();
    // A copy, taken before Organize recomputes the positions in place.
    const auto posizioni = k->Allpositions;
    std::vector<Vector2> griglia;
    for (auto& p : k->pieces) griglia.push_back(p->GetComponent<SlidingPuzzleButton>()->PositionInGrid);
    k->Organize();
    EXPECT_EQ(k->Allpositions, posizioni);
    // Compared by index, so Organize has to keep the order of `pieces` as well as their cells.
    for (size_t i = 0; i < k->pieces.size(); ++i)
      EXPECT_EQ(k->pieces[i]->GetComponent<SlidingPuzzleButton>()->PositionInGrid, griglia[i]);
    engine::DestroyImmediate(fermo);
  }
}

using CasoGuasto = shelltest::CasoGuasto<SlidingPuzzleGameController>;

class SlidingPuzzleTemplateGuasto : public SlidingPuzzleTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(SlidingPuzzleTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<SlidingPuzzleGameController>("61_SLIDINGPUZZLE", caso.guasta);
  ASSERT_NE(k, nullptr);
  // The refusal has to come before the board is created, not after.
  EXPECT_FALSE(k->GameHolder) << "no puzzle was made";
  VerificaRifiuto(std::string("SlidingPuzzleGameController: ") + caso.messaggio, *k);
}

// Each case breaks one setting and gives the message expected for it. The range 0.2 to 0.2 has its
// middle on its own bounds, so not even that range holds it strictly. Widening Medium to 0.1 to
// 0.9 makes it hold Easy's middle, 0.25, along with Easy itself, hence 2.
INSTANTIATE_TEST_SUITE_P(
    Casi, SlidingPuzzleTemplateGuasto,
    ::testing::Values(CasoGuasto{"SenzaImmagini", [](auto& k) { k.MediumGameImages.clear(); }, "MediumGameImages has no pictures"},
                      CasoGuasto{"SenzaGioco", [](auto& k) { k.HardGame = nullptr; }, "HardGame is missing"},
                      CasoGuasto{"VelocitaNulla", [](auto& k) { k.moveSpeed = 0; }, "moveSpeed must be above 0"},
                      CasoGuasto{"NoRangeHoldsTheStartingStrength", [](auto& k) { k.intervalloDifficoltaEasy = {0.2f, 0.2f}; },
                                 "intervalloDifficoltaEasy: its middle 0.2, the starting strength, lies strictly inside none "
                                 "of the three difficulty ranges"},
                      CasoGuasto{"TwoRangesHoldTheStartingStrength", [](auto& k) { k.intervalloDifficoltaMedium = {0.1f, 0.9f}; },
                                 "intervalloDifficoltaEasy: its middle 0.25, the starting strength, lies strictly inside 2 "
                                 "of the three difficulty ranges"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
