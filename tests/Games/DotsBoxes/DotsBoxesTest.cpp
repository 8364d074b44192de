// Dots and boxes played through its real template by scripted fingers (red's finger id 0, blue's
// id 1, on the 720 x 1280 headless screen: 64 pixels per world unit, the origin at the centre).
// Set boards are drawn straight through the lines before a move, then played by touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Games/DotsBoxes/DotsBoxesController.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::DotsBoxes;

namespace {

class DotsBoxesTest : public ShellTest {
 protected:
  DotsBoxesController* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("05_DOTSBOXES", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<DotsBoxesController>() : nullptr;
  }
  // Row line R<r>_<c> (r 0..5, c 0..4) and column line C<r>_<c> (r 0..4, c 0..5).
  BoardLine* Riga(const DotsBoxesController& k, int r, int col) const {
    return Trova<BoardLine>(k, "Tavola/Righe/R" + std::to_string(r) + "_" + std::to_string(col));
  }
  BoardLine* Colonna(const DotsBoxesController& k, int r, int col) const {
    return Trova<BoardLine>(k, "Tavola/Colonne/C" + std::to_string(r) + "_" + std::to_string(col));
  }
  BoardBox* Casella(const DotsBoxesController& k, int r, int col) const {
    return Trova<BoardBox>(k, "Tavola/Caselle/B" + std::to_string(r) + "_" + std::to_string(col));
  }
  template <class T>
  T* Trova(const DotsBoxesController& k, const std::string& percorso) const {
    engine::Transform* t = k.transform().Find(percorso);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }
  engine::Vector2 Pixel(const BoardLine& l) const {
    const engine::Vector3 p = l.transform().position();
    return {360 + 64 * p.x, 640 + 64 * p.y};
  }
  void Tocca(const BoardLine& l, long long dito = 0) { h.Tap(dito, Pixel(l)); }
  // Waits until a person may draw (false when the game ended or 20 s passed).
  bool AttendiInput(const DotsBoxesController& k) {
    return h.RunUntil([&] { return k._gameInput->InputIsActive() || k.vinto; }, 20) && !k.vinto;
  }
  // Draws lines straight through the board, as if played earlier, with no box closed.
  void Disegna(DotsBoxesController& k, const std::vector<BoardLine*>& linee) {
    for (BoardLine* l : linee) {
      ASSERT_NE(l, nullptr);
      l->LineIsCompleted(k._lineStaticColor);
    }
  }
  int Punti(const DotsBoxesController& k, Giocatore g) const { return k.GetPunteggioGiocatore(g); }

  // The line a strategy plays: "greedy" takes a three-sided box and otherwise avoids handing
  // one over; "generous" never takes one while another line exists and prefers handing one over.
  BoardLine* Scegli(const DotsBoxesController& k, bool avido) const {
    std::vector<BoardLine*> prende, sicura, regala;
    for (const auto& ref : k._lines) {
      BoardLine* l = ref.get();
      if (l->IsCompleted()) continue;
      int massimo = 0;
      for (const auto& b : l->BoxConnections()) massimo = std::max(massimo, b->NumberOfLinesCompleted());
      (massimo == 3 ? prende : massimo == 2 ? regala : sicura).push_back(l);
    }
    const std::vector<std::vector<BoardLine*>*> ordine =
        avido ? std::vector<std::vector<BoardLine*>*>{&prende, &sicura, &regala}
              : std::vector<std::vector<BoardLine*>*>{&regala, &sicura, &prende};
    for (auto* lista : ordine)
      if (!lista->empty()) return lista->front();
    return nullptr;
  }
  // Plays a whole game between two people where `vincitore` is greedy and the other generous.
  void GiocaFinoAllaFine(DotsBoxesController& k, Giocatore vincitore) {
    while (AttendiInput(k)) {
      BoardLine* l = Scegli(k, k.CurrentPlayerTurn() == vincitore);
      ASSERT_NE(l, nullptr) << Registro();
      Tocca(*l, k.CurrentPlayerTurn() == Giocatore::ROSSO ? 0 : 1);
      h.Step();
      ASSERT_TRUE(l->IsCompleted() || k.vinto) << "a tap on the line draws it";
    }
  }
};

TEST_F(DotsBoxesTest, TheBoardIsAuthoredWholeAndHidden) {
  DotsBoxesController* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_EQ(k->_lines.size(), 60u);
  ASSERT_EQ(k->_boxes.size(), 25u);
  EXPECT_EQ(k->_lines.front().get(), Riga(*k, 0, 0)) << "row lines first";
  EXPECT_EQ(k->_lines[30].get(), Colonna(*k, 0, 0)) << "then column lines";
  for (const auto& b : k->_boxes) {
    ASSERT_EQ(b->LineConnections().size(), 4u);
    for (const auto& l : b->LineConnections())
      EXPECT_NE(std::find_if(l->BoxConnections().begin(), l->BoxConnections().end(),
                             [&](const auto& x) { return x.get() == b.get(); }),
                l->BoxConnections().end())
          << "box-line links are symmetric";
    EXPECT_EQ(b->_componentSprite->transform().localScale().x, 0.0f);
  }
  for (const auto& l : k->_lines) {
    EXPECT_FALSE(l->IsCompleted());
    EXPECT_EQ(l->_componentSprite->transform().localScale().x, 0.0f);
  }
  EXPECT_EQ(Riga(*k, 0, 2)->BoxConnections().size(), 1u) << "an edge line borders one box";
  EXPECT_EQ(Colonna(*k, 2, 3)->BoxConnections().size(), 2u);
}

TEST_F(DotsBoxesTest, ALinkOperationAddsBothSidesOnceAndIgnoresNothing) {
  engine::GameObject* g = engine::GameObject::Create("Pezzi");
  auto& box = engine::GameObject::Create("Casella")->AddComponent<BoardBox>();
  auto& line = engine::GameObject::Create("Linea")->AddComponent<BoardLine>();
  auto& altra = engine::GameObject::Create("Altra")->AddComponent<BoardLine>();
  box.AddLineConnection(&line);
  box.AddLineConnection(&line);
  line.AddBoxConnection(&box);
  box.AddLineConnection(nullptr);
  line.AddLineConnection(&altra);
  EXPECT_EQ(box.LineConnections().size(), 1u);
  EXPECT_EQ(line.BoxConnections().size(), 1u);
  EXPECT_EQ(line.LineConnections().size(), 1u);
  EXPECT_TRUE(altra.LineConnections().empty()) << "a line added to a line is a one-way link";
  line.SetBoardID(2, 3);
  EXPECT_EQ(line.RowID(), 2);
  EXPECT_EQ(line.ColumnID(), 3);
  for (auto* o : {g, &box.gameObject(), &line.gameObject(), &altra.gameObject()}) engine::Destroy(o);
}

TEST_F(DotsBoxesTest, RedWinsBetweenTwoPeople) {
  DotsBoxesController* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  GiocaFinoAllaFine(*k, Giocatore::ROSSO);
  ASSERT_TRUE(k->vinto) << Registro();
  EXPECT_GT(Punti(*k, Giocatore::ROSSO), Punti(*k, Giocatore::BLU));
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  EXPECT_FALSE(c->scenaAttiva);
  EXPECT_TRUE(engine::FindObjectsOfType<BoardLine>(true).empty()) << "the board is gone with the game";
  EXPECT_TRUE(engine::FindObjectsOfType<DotsBoxesAutoplay>(true).empty());
}

TEST_F(DotsBoxesTest, BlueWinsBetweenTwoPeople) {
  DotsBoxesController* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  GiocaFinoAllaFine(*k, Giocatore::BLU);
  ASSERT_TRUE(k->vinto) << Registro();
  EXPECT_EQ(Punti(*k, Giocatore::BLU), k->punteggioPerVincere) << "reaching the target ends the game at once";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
  EXPECT_EQ(c->blueWinsCount, 1);
}

TEST_F(DotsBoxesTest, ALineThatClosesNoBoxHandsTheTurnOverAndOlderLinesTurnStatic) {
  DotsBoxesController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInput(*k));
  const Giocatore primo = k->CurrentPlayerTurn();
  const engine::Color colorePrimo = k->CurrentLineColor();
  BoardLine* a = Riga(*k, 0, 0);
  Tocca(*a);
  h.Step();
  EXPECT_TRUE(a->IsCompleted());
  EXPECT_EQ(a->_componentSprite->color, colorePrimo);
  EXPECT_FALSE(k->_gameInput->InputIsActive());
  Tocca(*Riga(*k, 5, 4));
  h.Step();
  EXPECT_FALSE(Riga(*k, 5, 4)->IsCompleted()) << "no second line before the turn passes";
  EXPECT_EQ(k->CurrentPlayerTurn(), primo);
  h.RunFor(0.15);
  EXPECT_NE(k->CurrentPlayerTurn(), primo) << "the turn passes 0.15 s after the line";
  EXPECT_FALSE(k->_gameInput->InputIsActive());
  ASSERT_TRUE(AttendiInput(*k));
  BoardLine* b = Colonna(*k, 4, 5);
  Tocca(*b, 1);
  h.Step();
  EXPECT_TRUE(b->IsCompleted());
  EXPECT_EQ(a->_componentSprite->color, k->_lineStaticColor) << "the older line turned static";
  EXPECT_NE(b->_componentSprite->color, k->_lineStaticColor);
  h.RunFor(0.8);
  const engine::Color atteso = primo == Giocatore::ROSSO ? c->coloreRosso : c->coloreBlu;
  const engine::Color sfondo = k->_boardCamera->backgroundColor;
  EXPECT_NEAR(sfondo.r, atteso.r, 1e-3) << "the background has faded to the player of the turn";
  EXPECT_NEAR(sfondo.g, atteso.g, 1e-3);
  EXPECT_NEAR(sfondo.b, atteso.b, 1e-3);
}

// Set boards: the lines drawn first, the line touched, and what follows.
struct CasoCatena {
  const char* nome;
  std::vector<std::pair<char, std::pair<int, int>>> prima;  // 'R' row or 'C' column line, (row, column)
  std::pair<char, std::pair<int, int>> tocco;
  int punti;                                      // boxes the player of the turn takes
  std::vector<std::pair<int, int>> treLatiDopo;   // boxes left three-sided for the next player
};

class DotsBoxesCatena : public DotsBoxesTest, public ::testing::WithParamInterface<CasoCatena> {};

TEST_P(DotsBoxesCatena, TheCaptureAndItsChainKeepTheTurn) {
  const CasoCatena& caso = GetParam();
  DotsBoxesController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInput(*k));
  auto linea = [&](const std::pair<char, std::pair<int, int>>& p) {
    return p.first == 'R' ? Riga(*k, p.second.first, p.second.second) : Colonna(*k, p.second.first, p.second.second);
  };
  std::vector<BoardLine*> prima;
  for (const auto& p : caso.prima) prima.push_back(linea(p));
  Disegna(*k, prima);
  ASSERT_EQ(Punti(*k, Giocatore::ROSSO) + Punti(*k, Giocatore::BLU), 0) << "the set board closes nothing";
  const Giocatore chi = k->CurrentPlayerTurn();
  Tocca(*linea(caso.tocco));
  h.Step();
  EXPECT_FALSE(k->_gameInput->InputIsActive());
  EXPECT_TRUE(h.RunUntil([&] { return k->_gameInput->InputIsActive(); }, 10)) << Registro();
  EXPECT_EQ(k->CurrentPlayerTurn(), chi) << "a capture keeps the turn";
  EXPECT_EQ(Punti(*k, chi), caso.punti);
  EXPECT_FALSE(k->_gameAutoplay->AutoplayIsExecuting());
  for (auto [r, col] : caso.treLatiDopo) EXPECT_EQ(Casella(*k, r, col)->NumberOfLinesCompleted(), 3) << r << "," << col;
}

INSTANTIATE_TEST_SUITE_P(
    Tavole, DotsBoxesCatena,
    ::testing::Values(
        // Box (0,0) three-sided; its last side closes it.
        CasoCatena{"OneBox", {{'R', {0, 0}}, {'C', {0, 0}}, {'C', {0, 1}}}, {'R', {1, 0}}, 1, {}},
        // Boxes (2,1) and (2,2) three-sided on each side of column line C2_2: one line, two boxes.
        CasoCatena{"OneLineTwoBoxes",
                   {{'R', {2, 1}}, {'R', {3, 1}}, {'C', {2, 1}}, {'R', {2, 2}}, {'R', {3, 2}}, {'C', {2, 3}}},
                   {'C', {2, 2}},
                   2,
                   {}},
        // A corridor along row 4: (4,0) three-sided, (4,1) (4,2) (4,3) with top and bottom drawn.
        // Closing (4,0) lets the autoplay run down the corridor and take all four.
        CasoCatena{"ChainOfFour",
                   {{'C', {4, 0}}, {'R', {4, 0}}, {'R', {5, 0}}, {'R', {4, 1}}, {'R', {5, 1}}, {'R', {4, 2}},
                    {'R', {5, 2}}, {'R', {4, 3}}, {'R', {5, 3}}, {'C', {4, 4}}},
                   {'C', {4, 1}},
                   4,
                   {}},
        // A three-sided box far from the capture is not reached through the links and stays.
        CasoCatena{"FarBoxStays",
                   {{'R', {0, 0}}, {'C', {0, 0}}, {'C', {0, 1}}, {'R', {4, 4}}, {'R', {5, 4}}, {'C', {4, 5}}},
                   {'R', {1, 0}},
                   1,
                   {{4, 4}}}),
    [](const ::testing::TestParamInfo<CasoCatena>& i) { return std::string(i.param.nome); });

TEST_F(DotsBoxesTest, OneLineClosingTwoBoxesQueuesTheLineTwiceAndTakesTwoSteps) {
  DotsBoxesController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInput(*k));
  Disegna(*k, {Riga(*k, 2, 1), Riga(*k, 3, 1), Colonna(*k, 2, 1), Riga(*k, 2, 2), Riga(*k, 3, 2), Colonna(*k, 2, 3)});
  BoardLine* l = Colonna(*k, 2, 2);
  Tocca(*l);
  h.Step();
  EXPECT_EQ(std::count(k->_gameAutoplay->LineQueue().begin(), k->_gameAutoplay->LineQueue().end(), l), 2);
  EXPECT_EQ(k->CurrentLineTouched(), l);
  h.RunFor(0.3);
  EXPECT_TRUE(k->_gameAutoplay->AutoplayIsExecuting()) << "one step done, one to go";
  EXPECT_FALSE(k->_gameInput->InputIsActive());
  h.RunFor(0.25);
  EXPECT_FALSE(k->_gameAutoplay->AutoplayIsExecuting());
  EXPECT_TRUE(k->_gameInput->InputIsActive());
}

// The computer's choice from set boards, its chances forced to 0 or 1.
struct CasoCPU {
  const char* nome;
  float trova, evita;
  bool atteseTre;  // it closes the three-sided box
  bool atteseDue;  // it plays a side of the two-sided box
};

class DotsBoxesCPUScelta : public DotsBoxesTest, public ::testing::WithParamInterface<CasoCPU> {};

TEST_P(DotsBoxesCPUScelta, PlaysTheBoxItsChancesAllow) {
  const CasoCPU& caso = GetParam();
  DotsBoxesController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInput(*k));
  // (0,0) three-sided, (4,4) two-sided; every other box has no side (their shared lines untouched).
  Disegna(*k, {Riga(*k, 0, 0), Colonna(*k, 0, 0), Colonna(*k, 0, 1), Riga(*k, 5, 4), Colonna(*k, 4, 5)});
  for (int prova = 0; prova < 20; ++prova) {
    engine::Random::InitState(100 + prova);
    const int prima = Casella(*k, 4, 4)->NumberOfLinesCompleted();
    const bool treChiusa = Casella(*k, 0, 0)->IsCompleted();
    k->_gameCPU->ExecuteTurnSequence(caso.trova, caso.evita);
    BoardLine* giocata = k->CurrentLineTouched();
    ASSERT_NE(giocata, nullptr);
    if (caso.atteseTre) {
      EXPECT_TRUE(Casella(*k, 0, 0)->IsCompleted());
      break;
    }
    EXPECT_EQ(treChiusa, Casella(*k, 0, 0)->IsCompleted()) << "it left the three-sided box";
    EXPECT_EQ(Casella(*k, 4, 4)->NumberOfLinesCompleted() > prima, caso.atteseDue);
    if (caso.atteseDue) break;
    h.RunFor(0.3);
  }
}

INSTANTIATE_TEST_SUITE_P(Chances, DotsBoxesCPUScelta,
                         ::testing::Values(CasoCPU{"SureToTake", 1, 1, true, false},
                                           CasoCPU{"UnsetTuningPlaysIntoTheTwoSidedBox", 0, 0, false, true}),
                         [](const ::testing::TestParamInfo<CasoCPU>& i) { return std::string(i.param.nome); });

// What the computer does follows its setting: on a board with one three-sided box, one two-sided
// box and one one-sided box, the boxes it chooses at each difficulty of the real template. It
// takes the three-sided box with the setting's "find" chance, else plays into the two-sided one
// unless its "avoid" chance holds.
TEST_F(DotsBoxesTest, HowOftenTheComputerTakesOrHandsOverABoxFollowsItsDifficulty) {
  struct Atteso {
    Difficolta d;
    double trova, evita;  // the template's chances for the setting
  };
  const Atteso righe[] = {{Difficolta::Easy, 0.35, 0.3}, {Difficolta::Medium, 0.75, 0.7}, {Difficolta::Hard, 1.0, 0.95}};
  constexpr int kMosse = 1500;
  for (const Atteso& r : righe) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    engine::Random::InitState(31);
    DotsBoxesController* k = Avvia(true, r.d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(h.RunUntil([&] { return k->inizializzato; }, 5));
    Disegna(*k, {Riga(*k, 0, 0), Colonna(*k, 0, 0), Colonna(*k, 0, 1), Riga(*k, 5, 4), Colonna(*k, 4, 5)});
    const DotsBoxesCPU::Tuning t = k->_gameCPU->SettingTuning();
    int lati[4] = {};
    for (int i = 0; i < kMosse; ++i) {
      BoardBox* b = k->_gameCPU->ChooseBox(t.find, t.avoid);
      ASSERT_NE(b, nullptr);
      ++lati[b->NumberOfLinesCompleted()];
    }
    EXPECT_NEAR(static_cast<double>(lati[3]) / kMosse, r.trova, 0.04) << "takes the three-sided box";
    EXPECT_NEAR(static_cast<double>(lati[2]) / kMosse, (1 - r.trova) * (1 - r.evita), 0.04) << "hands one over";
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(DotsBoxesTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(7);
    DotsBoxesController* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    EXPECT_EQ(k->_gameCPU->_difficulty, d);
    int mosse = 0;
    while (AttendiInput(*k)) {
      ASSERT_EQ(k->CurrentPlayerTurn(), Giocatore::ROSSO) << "input opens only for red";
      std::vector<BoardLine*> libere;
      for (const auto& l : k->_lines)
        if (!l->IsCompleted()) libere.push_back(l.get());
      ASSERT_FALSE(libere.empty());
      Tocca(*libere[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(libere.size())))]);
      ++mosse;
      h.Step();
    }
    ASSERT_TRUE(k->vinto) << Registro();
    EXPECT_GT(mosse, 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

TEST_F(DotsBoxesTest, FillingTheBoardEndsAfterTheDelayAndATieGoesToRed) {
  DotsBoxesController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInput(*k));
  // No target score: only the full board ends the game; an end count of 2 makes a tie reachable.
  k->punteggioPerVincere = 100;
  k->_numberOfBoxesToEndgame = 2;
  Disegna(*k, {Riga(*k, 0, 0), Colonna(*k, 0, 0), Colonna(*k, 0, 1), Riga(*k, 4, 4), Riga(*k, 5, 4), Colonna(*k, 4, 5)});
  const Giocatore primo = k->CurrentPlayerTurn();
  Tocca(*Riga(*k, 1, 0));
  ASSERT_TRUE(AttendiInput(*k));
  // The same player takes one; hand the second box to the other player.
  ASSERT_EQ(k->CurrentPlayerTurn(), primo);
  Tocca(*Riga(*k, 2, 2));
  ASSERT_TRUE(AttendiInput(*k));
  ASSERT_NE(k->CurrentPlayerTurn(), primo);
  Tocca(*Colonna(*k, 4, 4));
  h.Step();
  EXPECT_TRUE(k->vinto);
  h.RunFor(0.9);
  EXPECT_TRUE(c->scenaAttiva) << "the result waits the victory delay";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN) << "one box each: red wins the tie";
}

using CasoGuasto = shelltest::CasoGuasto<DotsBoxesController>;

class DotsBoxesTemplateGuasto : public DotsBoxesTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(DotsBoxesTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  DotsBoxesController* k = AvviaGuasto<DotsBoxesController>("05_DOTSBOXES", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("DotsBoxesController: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, DotsBoxesTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoBoxes", [](DotsBoxesController& k) { k._boxesContainer = {}; }, "_boxesContainer is missing"},
        CasoGuasto{"MoreBoxesToEndThanTheBoardHas", [](DotsBoxesController& k) { k._numberOfBoxesToEndgame = 26; },
                   "_numberOfBoxesToEndgame is 26 but the board has 25 boxes"},
        CasoGuasto{"NoEndCount", [](DotsBoxesController& k) { k._numberOfBoxesToEndgame = 0; },
                   "_numberOfBoxesToEndgame is 0 but the board has 25 boxes"},
        CasoGuasto{"ABoxWithThreeSides",
                   [](DotsBoxesController& k) {
                     k.transform().Find("Tavola/Caselle/B2_2")->gameObject().GetComponent<BoardBox>()->_lineConnections.pop_back();
                   },
                   "_lineConnections of box B2_2 needs 4 sides, found 3"},
        CasoGuasto{"ALineWithoutTouchZone",
                   [](DotsBoxesController& k) {
                     k.transform().Find("Tavola/Righe/R3_1")->gameObject().GetComponent<BoardLine>()->_lineTrigger = {};
                   },
                   "_lineTrigger of line R3_1 is missing"},
        CasoGuasto{"NoCamera", [](DotsBoxesController& k) { k._boardCamera = {}; }, "_boardCamera is missing"},
        CasoGuasto{"NoTargetScore", [](DotsBoxesController& k) { k.punteggioPerVincere = 0; },
                   "punteggioPerVincere must be above 0, found 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(DotsBoxesTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  DotsBoxesController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  // Both players careful until the first chains are given away: a few boxes each.
  while (Punti(*k, Giocatore::ROSSO) + Punti(*k, Giocatore::BLU) < 5 && AttendiInput(*k)) {
    BoardLine* l = Scegli(*k, true);
    Tocca(*l, k->CurrentPlayerTurn() == Giocatore::ROSSO ? 0 : 1);
    h.Step();
  }
  h.RunFor(0.8);  // the background has faded to the player of the turn
  const char* dove = std::getenv("DOTSBOXES_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/dotsboxes.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  // Each box taken is filled in its taker's colour, as many of each as the scores; the others
  // are the white paper.
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  const auto carta = [](engine::Color32 c) { return c.r > 230 && c.g > 230 && c.b > 230; };
  int rosse = 0, blu = 0;
  for (const auto& b : k->_boxes) {
    SCOPED_TRACE(b->gameObject().name);
    const engine::Vector3 centro = b->transform().position();
    if (b->IsCompleted()) {
      const float r = QuotaIntorno(px, centro, 0.4f, Rosso, cam), u = QuotaIntorno(px, centro, 0.4f, Blu, cam);
      EXPECT_GT(std::max(r, u), 0.5f);
      (r > u ? rosse : blu) += 1;
    } else {
      EXPECT_GT(QuotaIntorno(px, centro, 0.4f, carta, cam), 0.8f);
    }
  }
  EXPECT_EQ(rosse, Punti(*k, Giocatore::ROSSO));
  EXPECT_EQ(blu, Punti(*k, Giocatore::BLU));
  engine::RenderSystem::Shutdown();
}

}  // namespace
