// Tic-tac-toe played through its real template by scripted fingers: red's finger (id 0) from the
// bottom half, blue's (id 1) from the top, on the nine touch areas of the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Games/Tris/ControllerTris.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::Tris::ControllerTris;
using Quorvane::Vessaros::Tris::TipoTris;

namespace {

class TrisTest : public ShellTest {
 protected:
  ControllerTris* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("04_TRIS", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerTris>() : nullptr;
  }
  // The screen pixel of a cell's centre (64 pixels per world unit, the origin at the centre).
  engine::Vector2 Pixel(const ControllerTris& t, int cella) const {
    const engine::Vector3 p = t.posizioniGriglia[static_cast<size_t>(cella)]->position();
    return {360 + 64 * p.x, 640 + 64 * p.y};
  }
  void Tocca(const ControllerTris& t, Giocatore g, int cella) { h.Tap(g == Giocatore::ROSSO ? 0 : 1, Pixel(t, cella)); }
  // Waits until the player may tap (false when the game ended or 10 s passed).
  bool AttendiTurno(const ControllerTris& t) {
    return h.RunUntil([&] { return t.canTap || t.vinto; }, 10) && !t.vinto;
  }
  int Segni(const ControllerTris& t) const {
    return static_cast<int>(std::count_if(t.listaSegni.begin(), t.listaSegni.end(), [](auto& r) { return static_cast<bool>(r); }));
  }
};

TEST_F(TrisTest, RedWinsWithARowBetweenTwoPeople) {
  ControllerTris* t = Avvia(false);
  ASSERT_NE(t, nullptr) << Registro();
  EXPECT_FALSE(c->UI_gruppoPunteggio->activeSelf()) << "the game keeps no score";
  std::vector<int> rosso{0, 1, 2}, blu{3, 4, 8};
  while (!t->vinto) {
    ASSERT_TRUE(AttendiTurno(*t) || t->vinto) << Registro();
    if (t->vinto) break;
    std::vector<int>& mosse = t->turno == Giocatore::ROSSO ? rosso : blu;
    ASSERT_FALSE(mosse.empty());
    const Giocatore chi = t->turno;
    Tocca(*t, chi, mosse.front());
    mosse.erase(mosse.begin());
  }
  EXPECT_TRUE(rosso.empty());
  EXPECT_EQ(t->ControllaSeVinto(Giocatore::ROSSO), 0);
  EXPECT_TRUE(t->righeBianche[0]->activeSelf());
  EXPECT_FALSE(t->righeBianche[1]->activeSelf());
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_FALSE(c->scenaAttiva);
}

TEST_F(TrisTest, TapsOutsideTheTurnAreIgnored) {
  ControllerTris* t = Avvia(false);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(AttendiTurno(*t));
  const Giocatore primo = t->turno;
  Tocca(*t, primo, 4);
  EXPECT_EQ(t->griglia[4].contenuto, primo == Giocatore::ROSSO ? TipoTris::X : TipoTris::O);
  // Between a move and the next player's input, and on a filled cell, nothing happens.
  Tocca(*t, t->turno, 0);
  EXPECT_EQ(t->griglia[0].contenuto, TipoTris::VUOTO);
  ASSERT_TRUE(AttendiTurno(*t));
  Tocca(*t, t->turno, 4);
  EXPECT_EQ(Segni(*t), 1);
  EXPECT_TRUE(t->canTap);
}

TEST_F(TrisTest, TheComputerWinsAsBlueAgainstARedWhoNeverDefends) {
  engine::Random::InitState(11);
  ControllerTris* t = Avvia(true, Difficolta::Hard);
  ASSERT_NE(t, nullptr) << Registro();
  EXPECT_FALSE(c->UI_gruppoPunteggio->activeSelf());
  int mosseRosse = 0;
  while (!t->vinto) {
    if (!h.RunUntil([&] { return t->vinto || (t->canTap && t->turno == Giocatore::ROSSO); }, 20)) break;
    if (t->vinto) break;
    // Red plays the first empty cell that neither wins nor blocks blue.
    std::vector<int> evitare;
    for (const auto& linea : t->tripletteDaControllare) {
      if (int v = linea.PuoVincere(Giocatore::BLU); v >= 0) evitare.push_back(v);
      if (int v = linea.PuoBloccare(Giocatore::BLU); v >= 0) evitare.push_back(v);
    }
    int scelta = -1;
    for (int i = 0; i < 9 && scelta < 0; ++i)
      if (t->griglia[static_cast<size_t>(i)].contenuto == TipoTris::VUOTO &&
          std::find(evitare.begin(), evitare.end(), i) == evitare.end())
        scelta = i;
    if (scelta < 0)
      for (int i = 0; i < 9 && scelta < 0; ++i)
        if (t->griglia[static_cast<size_t>(i)].contenuto == TipoTris::VUOTO) scelta = i;
    Tocca(*t, Giocatore::ROSSO, scelta);
    ++mosseRosse;
    // Blue's finger on red's turn or on its own does nothing against the computer.
    Tocca(*t, Giocatore::BLU, (scelta + 1) % 9);
  }
  ASSERT_TRUE(t->vinto) << Registro();
  EXPECT_GE(t->ControllaSeVinto(Giocatore::BLU), 0);
  EXPECT_GT(mosseRosse, 0);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
  EXPECT_EQ(c->blueWinsCount, 1);
}

TEST_F(TrisTest, EveryDifficultyPlaysToAnEnd) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerTris* t = Avvia(true, d);
    ASSERT_NE(t, nullptr) << Registro();
    EXPECT_EQ(t->impostazioneDifficolta, d);
    // Red takes the first empty cell each time.
    while (h.RunUntil([&] { return t->vinto || (t->canTap && t->turno == Giocatore::ROSSO); }, 20) && !t->vinto) {
      int i = 0;
      while (t->griglia[static_cast<size_t>(i)].contenuto != TipoTris::VUOTO) ++i;
      Tocca(*t, Giocatore::ROSSO, i);
    }
    ASSERT_TRUE(t->vinto) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerTris>;

class TrisTemplateGuasto : public TrisTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(TrisTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerTris* t = AvviaGuasto<ControllerTris>("04_TRIS", caso.guasta);
  ASSERT_NE(t, nullptr);
  VerificaRifiuto(std::string("ControllerTris: ") + caso.messaggio, *t);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, TrisTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoCells", [](ControllerTris& t) { t.posizioniGriglia.clear(); }, "posizioniGriglia needs 9 positions, found 0"},
        CasoGuasto{"AMissingCell", [](ControllerTris& t) { t.posizioniGriglia[4] = {}; }, "posizioniGriglia needs 9 positions, found 8"},
        CasoGuasto{"SevenLines", [](ControllerTris& t) { t.righeBianche.pop_back(); }, "righeBianche needs 8 lines, found 7"},
        CasoGuasto{"NoCrossTemplate", [](ControllerTris& t) { t.pool_X = {}; }, "pool_X needs a mark template"},
        CasoGuasto{"NoBoard", [](ControllerTris& t) { t.trisTransform = {}; }, "trisTransform is missing"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(TrisTest, AFullBoardSpinsClearsAndTheOtherPlayerBegins) {
  ControllerTris* t = Avvia(false);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(AttendiTurno(*t));
  // A drawn board: the first player takes 0 2 7 3 8, the second 1 4 5 6.
  const Giocatore primo = t->turno, secondo = MetodiStaticiCorbettoGames::Inverso(primo);
  std::vector<int> mossePrimo{0, 2, 7, 3, 8}, mosseSecondo{1, 4, 5, 6};
  for (int mossa = 0; mossa < 9; ++mossa) {
    ASSERT_TRUE(AttendiTurno(*t)) << "move " << mossa;
    std::vector<int>& lista = t->turno == primo ? mossePrimo : mosseSecondo;
    Tocca(*t, t->turno, lista.front());
    lista.erase(lista.begin());
  }
  EXPECT_TRUE(t->IsGrigliaPiena());
  EXPECT_FALSE(t->vinto) << "a full board is not the end";
  EXPECT_EQ(Segni(*t), 9);
  EXPECT_FALSE(t->canTap);
  h.RunFor(0.55);
  EXPECT_FALSE(t->IsGrigliaPiena());
  EXPECT_EQ(t->griglia[0].contenuto, TipoTris::VUOTO);
  h.RunFor(0.5);  // 1.05 s: the board is spinning, the marks shrinking
  EXPECT_NE(t->trisTransform->localEulerAngles().z, 0.0f);
  h.RunFor(0.1);  // 1.15 s: the turn has changed
  EXPECT_EQ(t->turno, secondo) << "the player who did not fill the last cell begins";
  EXPECT_FALSE(t->canTap);
  h.RunFor(t->tempoAttesa - 0.1);
  EXPECT_FALSE(t->canTap);
  h.RunFor(0.1 + h.frameSeconds());
  EXPECT_TRUE(t->canTap) << "taps come back 1.1 s + tempoAttesa after the last mark";
  h.RunFor(0.5);
  EXPECT_EQ(Segni(*t), 0);
  Tocca(*t, secondo, 4);
  EXPECT_EQ(t->griglia[4].contenuto, secondo == Giocatore::ROSSO ? TipoTris::X : TipoTris::O);
}

// How often the computer plays smart follows its difficulty: on a board where blue can both
// complete its line (cell 5) and block red's (cell 2), the cell it picks, through the game's own
// choice at each setting. A smart move takes the win; the other moves fall on one of the five
// empty cells at random, so the win comes with p + (1 - p) / 5 for a smart chance p, the middle of
// the setting's range, and the block only by chance.
TEST_F(TrisTest, HowOftenTheComputerWinsInsteadOfPlayingAtRandomFollowsItsDifficulty) {
  struct Riga {
    Difficolta d;
    double vittorie, blocchi;  // shares of the draws
  };
  const Riga righe[] = {{Difficolta::Easy, 0.25 + 0.75 / 5, 0.75 / 5},
                        {Difficolta::Medium, 0.625 + 0.375 / 5, 0.375 / 5},
                        {Difficolta::Hard, 0.875 + 0.125 / 5, 0.125 / 5}};
  constexpr int kMosse = 800;
  for (const Riga& r : righe) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    engine::Random::InitState(5);
    ControllerTris* t = Avvia(true, r.d);
    ASSERT_NE(t, nullptr) << Registro();
    ASSERT_TRUE(h.RunUntil([&] { return t->inizializzato; }, 5));
    for (auto& cella : t->griglia) cella.contenuto = TipoTris::VUOTO;
    for (int i : {0, 1}) t->griglia[static_cast<size_t>(i)].contenuto = TipoTris::X;
    for (int i : {3, 4}) t->griglia[static_cast<size_t>(i)].contenuto = TipoTris::O;
    int vittorie = 0, blocchi = 0;
    for (int k = 0; k < kMosse; ++k) {
      const int cella = t->ScegliCellaCPU();
      ASSERT_EQ(t->griglia[static_cast<size_t>(cella)].contenuto, TipoTris::VUOTO);
      vittorie += cella == 5;
      blocchi += cella == 2;
    }
    EXPECT_NEAR(static_cast<double>(vittorie) / kMosse, r.vittorie, 0.05);
    EXPECT_NEAR(static_cast<double>(blocchi) / kMosse, r.blocchi, 0.04);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(TrisTest, TheComputerWinsBeforeItBlocksAndBlocksTheLowerLine) {
  ControllerTris* t = Avvia(true, Difficolta::Hard);
  ASSERT_NE(t, nullptr);
  auto metti = [&](std::vector<int> x, std::vector<int> o) {
    for (auto& cella : t->griglia) cella.contenuto = TipoTris::VUOTO;
    for (int i : x) t->griglia[static_cast<size_t>(i)].contenuto = TipoTris::X;
    for (int i : o) t->griglia[static_cast<size_t>(i)].contenuto = TipoTris::O;
  };
  metti({0, 1}, {3, 4});
  EXPECT_EQ(t->ControllaSePuoiVincere(), 5);
  EXPECT_EQ(t->ControllaSePuoiBloccare(), 2);
  metti({0, 1, 6, 8}, {4});
  EXPECT_EQ(t->ControllaSePuoiVincere(), -1);
  EXPECT_EQ(t->ControllaSePuoiBloccare(), 2) << "two threats: the line of the lower index";
  metti({0, 1, 2, 3, 4, 5, 6, 7}, {});
  EXPECT_EQ(t->MettilaDoveVuoi(), 8);
  metti({0, 1, 2, 3, 4, 5, 6, 7, 8}, {});
  EXPECT_EQ(t->MettilaDoveVuoi(), -1);
}

}  // namespace
