// Checkers played through its real template by scripted fingers: red's finger (id 0), blue's
// (id 1), tapping squares of the board. Set positions are laid out on the live board from small
// diagrams (row 7 first): '.' empty, 'r' red man, 'R' red king, 'b' blue man, 'B' blue king.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Games/Dama/ControllerDama.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using engine::Vector2Int;
using Quorvane::Vessaros::Dama::Casella;
using Quorvane::Vessaros::Dama::ControllerDama;
using Quorvane::Vessaros::Dama::PezzoDama;
using Quorvane::Vessaros::Dama::StatoDelGioco;

namespace {

using Diagramma = std::vector<std::string>;  // 8 rows, y = 7 first

// Lists of squares are compared as text, so order counts and a failure prints both lists whole:
// {2,2} and {3,3} become "(2,2)(3,3)".
std::string Testo(Vector2Int c) { return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")"; }

std::string Testo(const std::vector<Vector2Int>& lista) {
  std::string s;
  for (Vector2Int c : lista) s += Testo(c);
  return s;
}

// A policy of the scripted players: which eligible piece and which destination.
enum class Stile {
  Primo,    // the first eligible piece and its first destination
  Suicida,  // a move that lets the other player capture, when there is one
  Prudente, // a move that lets the other player capture nothing, when there is one
  Caso,     // a random eligible piece and a random destination
};

// Fixture for the checkers tests. A test starts a game with Avvia, waits with AttendiInizio, then
// either plays on from the opening or replaces the position with Disponi. Moves go in as taps on
// squares, and the results are read straight from the controller's fields, so the tests cover the
// input path as well as the rules.
class DamaTest : public ShellTest {
 protected:
  // Returns null when play does not begin or no scene is active, so callers assert on the pointer
  // before using it. The controller is a component of the active scene and must not be used once
  // that scene has closed.
  ControllerDama* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("02_DAMA", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerDama>() : nullptr;
  }
  // Runs until the pieces stand and the countdown is over (a human may tap).
  bool AttendiInizio(ControllerDama& t) {
    // All three conditions are needed: the pieces stand while the countdown still runs, and input
    // opens only after it. Against the computer canTap also means that it is red's turn.
    return h.RunUntil([&] { return t.inizializzato && !t.PrendiTuttiPezzi().empty() && t.canTap; }, 6);
  }
  // The screen pixel of a square's centre: the camera (size 8) at the board's centre, 80 px a unit.
  static engine::Vector2 Pixel(Vector2Int q) { return {360 + 80 * (q.x + 0.5f - 4), 640 + 80 * (q.y + 0.5f - 4)}; }
  // With the mapping above, square (2,2) is tapped at pixel (240,520). Finger 0 plays red and
  // finger 1 plays blue.
  void Tocca(Vector2Int q, int dito = 0) { h.Tap(dito, Pixel(q)); }

  // Lays a position out on the live board and begins `turno`'s turn.
  void Disponi(ControllerDama& t, const Diagramma& d, Giocatore turno) {
    // The square is emptied before its piece is switched off, so no square is left pointing at a
    // piece that has gone. The game itself goes on running, which lets one test lay out many
    // positions in turn.
    for (PezzoDama* p : t.PrendiTuttiPezzi()) {
      t.PrendiCasella(p)->Svuota();
      p->gameObject().SetActive(false);
    }
    // Highlights belong to the position just removed; left on, they would spoil the next count of
    // lit markers.
    t.RimuoviCaselleEvidenziate();
    int rossi = 0, blu = 0;
    for (int riga = 0; riga < 8; ++riga)
      for (int x = 0; x < 8; ++x) {
        const char k = d[static_cast<size_t>(riga)][static_cast<size_t>(x)];
        if (k == '.') continue;
        // The first string is the far row, so the row index is turned round: string 5, character 2
        // is square (2,2).
        const Vector2Int q{x, 7 - riga};
        Casella* casella = t.TrovaCasella(q);
        const bool rosso = k == 'r' || k == 'R';
        // Red pieces stand upright and blue ones are turned by 180 degrees about z.
        engine::GameObject* g = t.poolPezzi->Instantiate(casella->GetPosition(), engine::Vector3{0, 0, rosso ? 0.0f : 180.0f});
        PezzoDama* p = g->GetComponent<PezzoDama>();
        p->Inizializza(rosso ? Giocatore::ROSSO : Giocatore::BLU, &t);
        if (k == 'R' || k == 'B') p->Promuovi();
        // The square holds the link to its piece, and everything that looks a piece up by square
        // depends on it.
        casella->pezzoSopra = p;
        ++(rosso ? rossi : blu);
      }
    // The counts are set by hand because these pieces did not come from the normal setup. Captures
    // count down from here, and a player at zero has lost.
    t.numeroPezziRossi = rossi;
    t.numeroPezziBlu = blu;
    c->Punto(Giocatore::ROSSO, rossi, false);
    c->Punto(Giocatore::BLU, blu, false);
    // CambiaTurno passes the turn on, so the turn is first set to the opposite player. Going
    // through it, rather than writing `turno` directly, also rebuilds the list of eligible pieces,
    // and for the computer starts the wait before its move.
    t.turno = MetodiStaticiCorbettoGames::Inverso(turno);
    t.CambiaTurno();
  }
  // Null for an empty square. The square itself is used unchecked, so `q` must lie on the board.
  static PezzoDama* Su(ControllerDama& t, Vector2Int q) { return t.TrovaCasella(q)->pezzoSopra.get(); }
  static std::vector<Vector2Int> Coordinate(const std::vector<Casella*>& caselle) {
    std::vector<Vector2Int> out;
    for (const Casella* c : caselle) out.push_back(c->coordinate);
    return out;
  }
  // Keeps the order of the controller's own list, since the tests compare that order and
  // Stile::Primo depends on it.
  std::vector<Vector2Int> Eligibili(ControllerDama& t) {
    std::vector<Vector2Int> out;
    for (const auto& r : t.listaPezziEligible) out.push_back(t.PrendiCasella(r.get())->coordinate);
    return out;
  }
  // Highlights are pooled objects that get switched on and off, so the active ones are counted,
  // not the size of the pool.
  static int MarcatoriAccesi(const ControllerDama& t) {
    int n = 0;
    for (const auto& g : t.poolEvidenziatori->oggettiPool)
      if (g && g->activeSelf()) ++n;
    return n;
  }
  static std::vector<Vector2Int> Occupate(ControllerDama& t, Giocatore g) {
    std::vector<Vector2Int> out;
    for (PezzoDama* p : t.PrendiPezziGiocatore(g)) out.push_back(t.PrendiCasella(p)->coordinate);
    return out;
  }
  // Runs until a human may tap, or the game is over (false then, or after `secondi`).
  bool AttendiTocco(ControllerDama& t, double secondi = 10) {
    // The wait also ends when the game is won, so the win is tested again afterwards: true means
    // that a move can really be made.
    return h.RunUntil([&] { return t.vinto || t.canTap; }, secondi) && !t.vinto;
  }

  // Whether `da` moving to `a` leaves a piece of the other player a capture of it.
  static bool Espone(ControllerDama& t, const PezzoDama& p, Vector2Int da, Vector2Int a) {
    // Tries the four diagonals around the landing square. An enemy at a+d captures by jumping to
    // a-d. Example: red goes from (2,2) to (3,3) with a blue man on (4,4). For d = (1,1) the jump
    // would land on (2,2), which the move has just emptied, so the piece is exposed.
    for (Vector2Int d : {Vector2Int{1, 1}, Vector2Int{-1, 1}, Vector2Int{1, -1}, Vector2Int{-1, -1}}) {
      // TrovaCasella gives null off the board, so a piece on the edge cannot be jumped across that
      // edge.
      const Casella* nemica = t.TrovaCasella({a.x + d.x, a.y + d.y});
      const Casella* oltre = t.TrovaCasella({a.x - d.x, a.y - d.y});
      if (!nemica || !oltre || !nemica->IsOccupata() || nemica->pezzoSopra->giocatore == p.giocatore) continue;
      // The board is still as it was before the move, so the mover's own square looks occupied
      // although it will be free by then.
      if (oltre->IsOccupata() && oltre->coordinate != da) continue;
      const PezzoDama& e = *nemica->pezzoSopra;
      // The enemy jumps along -d. A man does so only towards its far row, up for red and down for
      // blue, while a king may jump either way.
      const int avanti = e.giocatore == Giocatore::ROSSO ? 1 : -1;
      if (e.isKing || -d.y == avanti) return true;
    }
    return false;
  }
  // One whole move of the player to move, chains included, through the fingers.
  void Gioca(ControllerDama& t, Stile stile) {
    // Each player has a finger of their own, and the turn decides which one taps.
    const int dito = t.turno == Giocatore::ROSSO ? 0 : 1;
    // Every legal move as a pair of start and landing, in the order of the eligible pieces and
    // then of their destinations. The first pair is therefore the move of Stile::Primo.
    std::vector<std::pair<Vector2Int, Vector2Int>> mosse;
    for (const auto& r : t.listaPezziEligible) {
      PezzoDama* p = r.get();
      const Vector2Int da = t.PrendiCasella(p)->coordinate;
      for (Vector2Int a : Coordinate(t.PrendiCaselleInCuiPuoMuoversi(p))) mosse.emplace_back(da, a);
    }
    ASSERT_FALSE(mosse.empty());
    // The first move is also the fallback: when no move suits Suicida or Prudente, the loop below
    // leaves it in place and the player still moves.
    auto scelta = mosse.front();
    // The size is passed as the upper bound and the result used as an index, which relies on the
    // integer Range leaving its upper bound out.
    if (stile == Stile::Caso) scelta = mosse[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(mosse.size())))];
    // One comparison serves both styles: Suicida wants Espone to be true, Prudente wants it to be
    // false. The first match ends the search.
    if (stile == Stile::Suicida || stile == Stile::Prudente)
      for (const auto& m : mosse)
        if (Espone(t, *Su(t, m.first), m.first, m.second) == (stile == Stile::Suicida)) {
          scelta = m;
          break;
        }
    // A move takes two taps: the first picks the piece up, the second puts it down.
    Tocca(scelta.first, dito);
    ASSERT_EQ(t.statoDelGioco, StatoDelGioco::PedinaInMano);
    Tocca(scelta.second, dito);
    // A capture that can go on keeps the same piece in hand until the chain ends. The style no
    // longer matters here: the first highlighted landing is taken each time. Each jump removes a
    // piece, so the loop must end.
    while (t.statoDelGioco == StatoDelGioco::SceltaCatena) {
      ASSERT_FALSE(t.listaCaselleEvidenziate.empty());
      Tocca(t.listaCaselleEvidenziate.front()->coordinate, dito);
    }
  }
  // A whole game between two styles (blue's ignored against the computer): true once decided.
  bool Partita(ControllerDama& t, Stile rosso, Stile blu, double secondi = 900) {
    // The limit is a budget, not measured time. Each wait costs the full 10 even when it ends at
    // once, and each move costs 1 more, so 900 allows about 82 moves by the fingers. The
    // computer's own moves fall inside the waits.
    const double fine = secondi;
    double trascorso = 0;
    while (trascorso < fine) {
      const bool pronto = h.RunUntil([&] { return t.vinto || t.canTap; }, 10);
      trascorso += 10;
      if (t.vinto) return true;
      // A wait that ran out is not a failure; the loop waits again until the budget is spent.
      if (!pronto) continue;
      Gioca(t, t.turno == Giocatore::ROSSO ? rosso : blu);
      // A failed ASSERT in Gioca returns from Gioca alone, so the failure has to be looked for
      // here to stop the game.
      if (::testing::Test::HasFatalFailure()) return false;
      trascorso += 1;
    }
    return t.vinto;
  }
};

TEST_F(DamaTest, TheTwelveMenOfEachPlayerStandOnTheDarkSquaresAndRedBeginsAgainstTheComputer) {
  ControllerDama* t = Avvia(true, Difficolta::Medium);
  ASSERT_NE(t, nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio(*t)) << Registro();
  EXPECT_EQ(t->turno, Giocatore::ROSSO);
  EXPECT_EQ(t->numeroPezziRossi, 12);
  EXPECT_EQ(t->numeroPezziBlu, 12);
  // Both lists run column by column, upwards within a column, as the controller returns them. On
  // every square used x + y is even.
  const std::vector<Vector2Int> rossi{{0, 0}, {0, 2}, {1, 1}, {2, 0}, {2, 2}, {3, 1}, {4, 0}, {4, 2}, {5, 1}, {6, 0}, {6, 2}, {7, 1}};
  const std::vector<Vector2Int> blu{{0, 6}, {1, 5}, {1, 7}, {2, 6}, {3, 5}, {3, 7}, {4, 6}, {5, 5}, {5, 7}, {6, 6}, {7, 5}, {7, 7}};
  EXPECT_EQ(Testo(Occupate(*t, Giocatore::ROSSO)), Testo(rossi));
  EXPECT_EQ(Testo(Occupate(*t, Giocatore::BLU)), Testo(blu));
  for (PezzoDama* p : t->PrendiTuttiPezzi()) {
    const engine::Vector3 at = p->transform().position();
    const Vector2Int q = t->PrendiCasella(p)->coordinate;
    EXPECT_NEAR(at.x, q.x + 0.5f, 1e-4f);
    EXPECT_NEAR(at.y, q.y + 0.5f, 1e-4f);
    EXPECT_FALSE(p->isKing);
  }
  // Only the front row can move at first.
  EXPECT_EQ(Testo(Eligibili(*t)), Testo({{0, 2}, {2, 2}, {4, 2}, {6, 2}}));
  EXPECT_EQ(t->statoDelGioco, StatoDelGioco::Scelta);
  h.RunFor(0.3);
  const engine::Color sfondo = t->telecamera->backgroundColor;
  EXPECT_NEAR(sfondo.r, c->coloreRosso.r, 1e-3f) << "the background shows whose turn it is";
  EXPECT_NEAR(sfondo.g, c->coloreRosso.g, 1e-3f);
  EXPECT_NEAR(sfondo.b, c->coloreRosso.b, 1e-3f);
  EXPECT_NEAR(t->difficoltaCalcolata, 0.625f, 1e-5f);
  // Blue's finger does nothing against the computer, even on red's turn.
  Tocca({1, 5}, 1);
  Tocca({0, 4}, 1);
  EXPECT_EQ(Testo(Occupate(*t, Giocatore::BLU)), Testo(blu));
}

TEST_F(DamaTest, NoMoveBeforeTheCountdownEndsAndCallsThatCannotApplyChangeNothing) {
  ControllerDama* t = Avvia(false);
  ASSERT_NE(t, nullptr);
  // The pieces stand once the board has appeared, while the countdown still runs.
  ASSERT_TRUE(h.RunUntil([&] { return !t->PrendiTuttiPezzi().empty(); }, 3));
  ASSERT_FALSE(t->inizializzato);
  // Either colour may begin between two people, so the test reads who does and uses that side's
  // front man at x = 2 or x = 1.
  const Giocatore primo = t->turno;
  const Vector2Int davanti = primo == Giocatore::ROSSO ? Vector2Int{2, 2} : Vector2Int{1, 5};
  Tocca(davanti);
  EXPECT_EQ(t->statoDelGioco, StatoDelGioco::Scelta) << "no piece is chosen during the countdown";
  ASSERT_TRUE(AttendiInizio(*t));
  // Placing the pieces a second time places nothing.
  t->GeneraPezzi();
  EXPECT_EQ(t->PrendiTuttiPezzi().size(), 24u);
  EXPECT_EQ(t->turno, primo);
  // A move onto an occupied square moves nothing and keeps input on.
  PezzoDama* p = Su(*t, davanti);
  // The target is one of the mover's own men, diagonally behind the front man. The call bypasses
  // the taps, so it tests the guard inside MuoviPezzo itself.
  t->MuoviPezzo(p, t->TrovaCasella(primo == Giocatore::ROSSO ? Vector2Int{1, 1} : Vector2Int{0, 6}));
  EXPECT_EQ(Su(*t, davanti), p);
  EXPECT_TRUE(t->canTap);
  // The computer's move with nothing eligible does nothing.
  t->listaPezziEligible.clear();
  t->MossaCPU();
  EXPECT_EQ(t->statoDelGioco, StatoDelGioco::Scelta);
  EXPECT_EQ(MarcatoriAccesi(*t), 0);
}

// One position with the piece to ask about. The landing squares must match in order too: up right,
// up left, down right, down left, as the king cases show.
struct CasoDestinazioni {
  const char* nome;
  Diagramma diagramma;
  Vector2Int pezzo;
  std::vector<Vector2Int> destinazioni;  // in the order they are found
  bool puoMangiare;
};

TEST_F(DamaTest, DestinationsFromSetPositions) {
  ControllerDama* t = Avvia(false);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(AttendiInizio(*t));
  // Worked example, "a capture leaves only the captures": red stands on (2,2) and blue on (3,3),
  // so the jump lands on (4,4). The open step to (1,3) is dropped because a capture exists. With
  // another blue man on (4,4) the jump is blocked and (1,3) is the answer again.
  const std::vector<CasoDestinazioni> casi = {
      {"a red man steps forward only",
       {"........", "........", "........", "........", "........", "..r.....", "........", "........"}, {2, 2}, {{3, 3}, {1, 3}}, false},
      {"a man on the side has one step",
       {"........", "........", "........", "........", "........", "........", "........", "r......."}, {0, 0}, {{1, 1}}, false},
      {"a man held by its own pieces cannot move",
       {"........", "........", "........", "........", ".r.r....", "..r.....", "........", "........"}, {2, 2}, {}, false},
      {"a man never captures backwards",
       {"........", "........", "........", "........", "...r....", "..b.....", "........", "........"}, {3, 3}, {{4, 4}, {2, 4}}, false},
      {"a capture leaves only the captures",
       {"........", "........", "........", "........", "...b....", "..r.....", "........", "........"}, {2, 2}, {{4, 4}}, true},
      {"no capture onto an occupied square",
       {"........", "........", "........", "....b...", "...b....", "..r.....", "........", "........"}, {2, 2}, {{1, 3}}, false},
      {"no capture off the board",
       {".......b", "......r.", "........", "........", "........", "........", "........", "........"}, {6, 6}, {{5, 7}}, false},
      {"own pieces are never jumped",
       {"........", "........", "........", "........", "...r....", "..r.....", "........", "........"}, {2, 2}, {{1, 3}}, false},
      {"a blue man steps down the board",
       {"........", "........", "...b....", "........", "........", "........", "........", "........"}, {3, 5}, {{4, 4}, {2, 4}}, false},
      {"a man captures a king",
       {"........", "........", "...b....", "....R...", "........", "........", "........", "........"}, {3, 5}, {{5, 3}}, true},
      {"a king steps one square every way",
       {"........", "........", "........", "........", "...R....", "........", "........", "........"}, {3, 3}, {{4, 4}, {2, 4}, {4, 2}, {2, 2}}, false},
      {"a king captures backwards",
       {"........", "........", "........", "........", "...R....", "..b.....", "........", "........"}, {3, 3}, {{1, 1}}, true},
      {"a king's captures in direction order",
       {"........", "........", "........", "....b...", "...R....", "..b.....", "........", "........"}, {3, 3}, {{5, 5}, {1, 1}}, true},
      {"a blue king captures up the board",
       {"........", "........", "........", "..r.....", ".B......", "........", "........", "........"}, {1, 3}, {{3, 5}}, true},
  };
  for (const CasoDestinazioni& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // Red is to move even in the cases about blue pieces. The destinations are asked of the piece
    // directly, and its direction comes from its owner, not from the turn.
    Disponi(*t, caso.diagramma, Giocatore::ROSSO);
    PezzoDama* p = Su(*t, caso.pezzo);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Testo(Coordinate(t->PrendiCaselleInCuiPuoMuoversi(p))), Testo(caso.destinazioni));
    EXPECT_EQ(p->puoMangiare, caso.puoMangiare);
    // The table has no column for this flag: it must be true exactly when there is at least one
    // destination.
    EXPECT_EQ(p->puoMuoversi, !caso.destinazioni.empty());
  }
}

TEST_F(DamaTest, WhenAPieceCanCaptureOnlyCapturingPiecesCanBeChosen) {
  ControllerDama* t = Avvia(false);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(AttendiInizio(*t));
  // Red on (2,2) can take the man on (3,3), while red on (6,0) can only step. The blue man on
  // (7,7) keeps the game going after the capture, so the change of turn can be checked as well.
  Disponi(*t, {".......b", "........", "........", "........", "...b....", "..r.....", "........", "......r."}, Giocatore::ROSSO);
  EXPECT_EQ(Testo(Eligibili(*t)), Testo({{2, 2}}));
  h.RunFor(0.3);
  EXPECT_TRUE(Su(*t, {2, 2})->selettore->activeSelf()) << "the capturing piece shows its marker";
  EXPECT_FALSE(Su(*t, {6, 0})->selettore->activeSelf());
  // The free piece is refused although it could move.
  Tocca({6, 0});
  EXPECT_EQ(t->statoDelGioco, StatoDelGioco::Scelta);
  EXPECT_EQ(MarcatoriAccesi(*t), 0);
  Tocca({2, 2});
  EXPECT_EQ(t->statoDelGioco, StatoDelGioco::PedinaInMano);
  EXPECT_EQ(t->pezzoSelezionato.get(), Su(*t, {2, 2}));
  ASSERT_EQ(MarcatoriAccesi(*t), 1);
  // Landing square (4,4) has its centre at x = 4.5.
  EXPECT_EQ(t->poolEvidenziatori->oggettiPool[0]->transform().position().x, 4.5f);
  // An empty square drops the highlights and goes back to choosing; so does a refused piece.
  Tocca({1, 3});
  EXPECT_EQ(t->statoDelGioco, StatoDelGioco::Scelta);
  EXPECT_EQ(MarcatoriAccesi(*t), 0);
  Tocca({2, 2});
  Tocca({6, 0});
  EXPECT_EQ(t->statoDelGioco, StatoDelGioco::Scelta);
  EXPECT_EQ(MarcatoriAccesi(*t), 0);
  // Off the board nothing happens.
  Tocca({2, 2});
  h.Tap(0, {360, 100});
  EXPECT_EQ(t->statoDelGioco, StatoDelGioco::PedinaInMano);
  Tocca({4, 4});
  // The squares and the counts change at the tap itself; only the picture of the piece follows
  // later.
  EXPECT_EQ(Su(*t, {4, 4}), t->pezzoSelezionato.get());
  EXPECT_EQ(Su(*t, {3, 3}), nullptr);
  EXPECT_EQ(t->numeroPezziBlu, 1);
  EXPECT_TRUE(t->haMangiato);
  EXPECT_EQ(t->statoDelGioco, StatoDelGioco::Mosso);
  EXPECT_FALSE(t->canTap);
  // 0.5 s lies after the 0.4 s slide and before the change of turn at 0.8 s. The next wait brings
  // the total to 0.9 s, just past it.
  h.RunFor(0.5);
  EXPECT_NEAR(Su(*t, {4, 4})->transform().position().y, 4.5f, 1e-4f) << "the slide lasts 0.4 s";
  EXPECT_EQ(t->turno, Giocatore::ROSSO);
  h.RunFor(0.4);
  EXPECT_EQ(t->turno, Giocatore::BLU) << "the turn changes 0.8 s after the move";
  EXPECT_TRUE(t->canTap);
}

// One whole move with its expected outcome. A plain step has two squares in `percorso`, and a
// chain has one more for each further jump.
struct CasoMossa {
  const char* nome;
  Diagramma diagramma;
  Giocatore turno;
  std::vector<Vector2Int> percorso;  // the piece's square, then each landing
  bool re;                           // a king at the end
  int rossi, blu;                    // pieces left
};

TEST_F(DamaTest, CaptureChainsAndCrowningFromSetPositions) {
  ControllerDama* t = Avvia(false);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(AttendiInizio(*t));
  // In each case the other player keeps a piece that can move, so the move never ends the game. "A
  // man crowned by a capture": red on (2,5) takes (3,6) and lands on (4,7). As a king it could go
  // on over (5,6) to (6,5), but the move stops there, so two blue men are left.
  const std::vector<CasoMossa> casi = {
      {"a red man jumps twice",
       {".......b", "........", "........", "....b...", "........", "..b.....", ".r......", "........"}, Giocatore::ROSSO,
       {{1, 1}, {3, 3}, {5, 5}}, false, 1, 1},
      {"a chain that reaches the far row crowns the man",
       {"........", "..b.....", "........", "..b.....", ".r.....b", "........", "........", "........"}, Giocatore::ROSSO,
       {{1, 3}, {3, 5}, {1, 7}}, true, 1, 1},
      {"a man crowned by a capture does not go on as a king",
       {"........", "...b.b..", "..r.....", "........", "........", "........", "........", "b......."}, Giocatore::ROSSO,
       {{2, 5}, {4, 7}}, true, 1, 2},
      {"a king captures on in every direction",
       {"b.......", "........", "........", "........", "........", "..b.b.b.", ".R......", "........"}, Giocatore::ROSSO,
       {{1, 1}, {3, 3}, {5, 1}, {7, 3}}, true, 1, 1},
      {"a blue man jumps twice onto red's home row",
       {"........", "........", "........", "......b.", ".....r..", "........", "...r....", ".......r"}, Giocatore::BLU,
       {{6, 4}, {4, 2}, {2, 0}}, true, 1, 1},
      {"a red man steps onto the far row",
       {"........", "...r....", "........", "........", ".......b", "........", "........", "........"}, Giocatore::ROSSO,
       {{3, 6}, {4, 7}}, true, 1, 1},
      {"a blue man steps onto red's home row",
       {"........", "........", "........", "........", ".......r", "........", "....b...", "........"}, Giocatore::BLU,
       {{4, 1}, {3, 0}}, true, 1, 1},
      {"a step short of the far row is no crown",
       {"........", "........", "...r....", "........", ".......b", "........", "........", "........"}, Giocatore::ROSSO,
       {{3, 5}, {4, 6}}, false, 1, 1},
  };
  for (const CasoMossa& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Disponi(*t, caso.diagramma, caso.turno);
    ASSERT_TRUE(AttendiTocco(*t));
    PezzoDama* p = Su(*t, caso.percorso.front());
    ASSERT_NE(p, nullptr);
    // One case starts with a king, so during a chain the piece is compared with its own start and
    // not with false.
    const bool reAllInizio = p->isKing;
    const int dito = caso.turno == Giocatore::ROSSO ? 0 : 1;
    Tocca(caso.percorso.front(), dito);
    ASSERT_EQ(t->statoDelGioco, StatoDelGioco::PedinaInMano);
    for (size_t i = 1; i < caso.percorso.size(); ++i) {
      Tocca(caso.percorso[i], dito);
      // The same object must stand on each landing square, right after the tap and before its
      // slide has finished.
      ASSERT_EQ(Su(*t, caso.percorso[i]), p) << "landing " << i;
      if (i + 1 == caso.percorso.size()) break;
      // Mid-chain: only the next captures are accepted, the chain cannot be left.
      ASSERT_EQ(t->statoDelGioco, StatoDelGioco::SceltaCatena);
      EXPECT_EQ(p->isKing, reAllInizio) << "a man is crowned only where its chain ends";
      EXPECT_EQ(MarcatoriAccesi(*t), static_cast<int>(t->listaCaselleEvidenziate.size()));
      // Neither tap is a legal landing. The first is the square just left, whose way back no
      // longer has a piece to jump; the second is only one step away, and a capture lands two
      // away.
      Tocca(caso.percorso[i - 1], dito);
      Tocca({caso.percorso[i].x + 1, caso.percorso[i].y + (caso.turno == Giocatore::ROSSO ? 1 : -1)}, dito);
      EXPECT_EQ(t->statoDelGioco, StatoDelGioco::SceltaCatena);
      EXPECT_EQ(Su(*t, caso.percorso[i]), p);
    }
    EXPECT_EQ(t->statoDelGioco, StatoDelGioco::Mosso);
    EXPECT_EQ(p->isKing, caso.re);
    // The crown is looked at 0.35 s after the move. The later wait makes 0.85 s in all, just past
    // the change of turn at 0.8 s.
    h.RunFor(0.35);
    EXPECT_EQ(p->corona->activeSelf(), caso.re);
    EXPECT_EQ(t->numeroPezziRossi, caso.rossi);
    EXPECT_EQ(t->numeroPezziBlu, caso.blu);
    EXPECT_EQ(static_cast<int>(t->PrendiTuttiPezzi().size()), caso.rossi + caso.blu);
    EXPECT_FALSE(t->vinto);
    h.RunFor(0.5);
    EXPECT_EQ(t->turno, MetodiStaticiCorbettoGames::Inverso(caso.turno));
  }
}

TEST_F(DamaTest, APlayerWhosePiecesAreAllBlockedLosesAtTheEndOfTheOtherPlayersMove) {
  ControllerDama* t = Avvia(false);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(AttendiInizio(*t));
  // Blue's only man is held in the corner by red's man on its one square.
  Disponi(*t, {"........", "........", "........", "........", ".....r..", "........", "b.......", ".r......"}, Giocatore::ROSSO);
  Tocca({5, 3});
  Tocca({6, 4});
  // The win is known at the tap, but the shell is told only later, so the flag and the recorded
  // result are checked apart.
  EXPECT_TRUE(t->vinto);
  EXPECT_EQ(t->statoDelGioco, StatoDelGioco::Mosso);
  h.RunFor(0.9);
  EXPECT_FALSE(c->ultimoFinePartita.has_value()) << "the result comes 1 s later";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

TEST_F(DamaTest, TakingTheLastPieceWins) {
  ControllerDama* t = Avvia(false);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(AttendiInizio(*t));
  // The same capture as in the compulsory capture test, but without a second blue man, so the
  // count drops to zero.
  Disponi(*t, {"........", "........", "........", "........", "...b....", "..r.....", "........", "........"}, Giocatore::ROSSO);
  Tocca({2, 2});
  Tocca({4, 4});
  EXPECT_EQ(t->numeroPezziBlu, 0);
  EXPECT_TRUE(t->vinto);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

TEST_F(DamaTest, TheComputerMovesOneSecondAfterItsTurnBeginsAndChainsEveryEightTenths) {
  ControllerDama* t = Avvia(true, Difficolta::Hard);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(AttendiInizio(*t));
  const std::vector<Vector2Int> blu = Occupate(*t, Giocatore::BLU);
  Tocca({2, 2});
  Tocca({3, 3});
  // The turn changes 0.8 s after red's move and the computer waits 1 s more: nothing may have
  // moved at 1.75 s, and something must have at 1.85 s.
  h.RunFor(1.75);
  EXPECT_EQ(Testo(Occupate(*t, Giocatore::BLU)), Testo(blu)) << "not before 1.8 s after red's move";
  EXPECT_EQ(t->turno, Giocatore::BLU);
  EXPECT_FALSE(t->canTap);
  h.RunFor(0.1);
  EXPECT_NE(Testo(Occupate(*t, Giocatore::BLU)), Testo(blu));
  ASSERT_TRUE(AttendiTocco(*t));
  EXPECT_EQ(t->turno, Giocatore::ROSSO);

  // A double jump of the computer: the second capture comes 0.8 s after the first, and the man
  // reaching red's home row is crowned.
  Disponi(*t, {"........", "........", "........", "......b.", ".....r..", "........", "...r....", ".......r"}, Giocatore::BLU);
  PezzoDama* p = Su(*t, {6, 4});
  h.RunFor(0.95);
  EXPECT_EQ(Su(*t, {6, 4}), p);
  h.RunFor(0.1);
  EXPECT_EQ(Su(*t, {4, 2}), p);
  EXPECT_EQ(t->numeroPezziRossi, 2);
  h.RunFor(0.7);
  EXPECT_EQ(Su(*t, {4, 2}), p);
  h.RunFor(0.15);
  EXPECT_EQ(Su(*t, {2, 0}), p);
  EXPECT_EQ(t->numeroPezziRossi, 1);
  EXPECT_TRUE(p->isKing);
  EXPECT_FALSE(t->canTap);
}

TEST_F(DamaTest, AtFullStrengthTheComputerTakesTheLastManOneStepFromCrowning) {
  ControllerDama* t = Avvia(true, Difficolta::Hard);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(AttendiInizio(*t));
  // Several pieces can move here. Five rounds make it unlikely that the right man is picked by
  // chance every time.
  for (int prova = 0; prova < 5; ++prova) {
    SCOPED_TRACE(prova);
    // Men on row 1 at x = 1 and 3 (the king at x = 5 does not count), others elsewhere.
    Disponi(*t, {"........", "........", "...b....", "........", "......r.", "........", ".b.b.B..", "........"}, Giocatore::BLU);
    // Set after the turn has begun but before the computer moves at 1 s, so the move is chosen at
    // this strength.
    t->ImpostaDifficolta(1);
    h.RunFor(1.1);
    EXPECT_EQ(Su(*t, {3, 1}), nullptr) << "the last man on row 1 in scan order moved";
    EXPECT_NE(Su(*t, {1, 1}), nullptr);
    EXPECT_NE(Su(*t, {5, 1}), nullptr);
    EXPECT_NE(Su(*t, {3, 5}), nullptr);
    // The computer's turn must be over before the next round lays out its position, or the old
    // turn would run on into the new one.
    ASSERT_TRUE(AttendiTocco(*t));
  }
}

TEST_F(DamaTest, RedWinsBetweenTwoPeople) {
  // Seeded before the game starts, so any random choice made during setup is fixed too and the
  // game plays out the same way each run.
  engine::Random::InitState(21);
  ControllerDama* t = Avvia(false);
  ASSERT_NE(t, nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio(*t));
  ASSERT_TRUE(Partita(*t, Stile::Prudente, Stile::Suicida)) << Registro();
  // Partita returns as soon as the game is decided. The result is recorded about a second later,
  // so it is read only once the menu is back.
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(DamaTest, BlueWinsBetweenTwoPeople) {
  engine::Random::InitState(8);
  ControllerDama* t = Avvia(false);
  ASSERT_NE(t, nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio(*t));
  ASSERT_TRUE(Partita(*t, Stile::Suicida, Stile::Prudente)) << Registro();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(DamaTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  // Seeded once for all three games, so each game depends on the random numbers used by those
  // before it; changing the order of the difficulties changes the games.
  engine::Random::InitState(4);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerDama* t = Avvia(true, d);
    ASSERT_NE(t, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*t));
    ASSERT_TRUE(Partita(*t, Stile::Suicida, Stile::Primo)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  // The win counters add up over the games played in one shell, so three decided games must give
  // three wins in total.
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

// An object with three components adds 4, so a component left behind on a surviving object shows
// up as well as a whole object left behind.
size_t Oggetti() {
  size_t n = 0;
  for (engine::GameObject* root : engine::AllRootObjects(true))
    root->VisitTree(true, [&](const engine::GameObject& g) {
      n += 1 + g.components().size();
      return true;
    });
  return n;
}

TEST_F(DamaTest, ClosingDuringTheComputersChainLeavesACleanEngine) {
  // Plays the computer's double jump and closes the game between the two captures. An ASSERT that
  // fails in here leaves only this lambda, not the test.
  auto partita = [&] {
    ControllerDama* t = Avvia(true, Difficolta::Hard);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(AttendiInizio(*t));
    Disponi(*t, {"........", "........", "........", "......b.", ".....r..", "........", "...r....", ".......r"}, Giocatore::BLU);
    h.RunFor(1.2);  // the first capture is made, the second is pending
    ASSERT_EQ(t->numeroPezziRossi, 2);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    h.Step(2);
  };
  // A first game fills the shared caches (templates, sounds, the audio channels).
  partita();
  // The baseline is taken after one complete game, so what is loaded once and kept does not look
  // like a leak. The second game must bring both numbers back to exactly these values.
  const size_t oggetti = Oggetti();
  const int tween = PeltoTween::Instance()->tweenAttivi;
  partita();
  EXPECT_EQ(Oggetti(), oggetti);
  EXPECT_EQ(PeltoTween::Instance()->tweenAttivi, tween);
  // The second capture would have come 0.6 s after the closing. Running past that moment shows
  // that no pending move still acts on the closed game.
  h.RunFor(1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

// A description of one faulty template and the message expected for it, without the controller's
// name in front. Each row gets one thing wrong and the rest right, so the message can only come
// from that fault. Without a template, `pezzoConComponente` has no effect.
struct TemplateRotto {
  const char* messaggio;
  bool conPezzi, pezzoConComponente;
  int numeroPezzi;
  bool conEvidenziatori, conSuoni;
};

class DamaTemplateTest : public DamaTest, public ::testing::WithParamInterface<TemplateRotto> {};

TEST_P(DamaTemplateTest, ABadTemplateIsRefusedByNameAndTheGameCloses) {
  const TemplateRotto& caso = GetParam();
  // The template is built by hand instead of being opened through Avvia, so the shell must be told
  // which game is running.
  c->giocoSelezionato = Catalogo::Trova("02_DAMA");
  engine::GameObject* g = engine::GameObject::Create("DamaRotta");
  // The root stays off while it is filled in. It is switched on only after the fields are set and
  // `scenaAttiva` points to it, so the controller meets the finished template.
  g->SetActive(false);
  auto pool = [&](const char* nome, bool conModello, bool conPezzo, int numero) {
    engine::GameObject* o = engine::GameObject::Create(nome);
    o->transform().SetParent(&g->transform());
    auto& p = o->AddComponent<PoolSystem>();
    p.numeroOggetti = numero;
    // A pool that cannot grow has exactly `numeroOggetti` places, so 20 is too few for the 24
    // pieces.
    p.canExpand = false;
    p.onStart = false;
    if (conModello) {
      engine::GameObject* m = engine::GameObject::Create("Modello");
      m->transform().SetParent(&o->transform());
      if (conPezzo) m->AddComponent<PezzoDama>();
      p.prefab = engine::Ref<engine::GameObject>(m);
    }
    return engine::Ref<PoolSystem>(&p);
  };
  auto& t = g->AddComponent<ControllerDama>();
  t.poolPezzi = pool("Pezzi", caso.conPezzi, caso.pezzoConComponente, caso.numeroPezzi);
  if (caso.conEvidenziatori) t.poolEvidenziatori = pool("Evidenziatori", true, false, 4);
  // One entry without a clip, which is enough to make the list non-empty.
  if (caso.conSuoni) t.suonoMosso.push_back(nullptr);
  c->scenaAttiva = g;
  g->SetActive(true);
  VerificaRifiuto(std::string("ControllerDama: ") + caso.messaggio, t);
}

INSTANTIATE_TEST_SUITE_P(
    Campi, DamaTemplateTest,
    ::testing::Values(TemplateRotto{"poolPezzi needs a piece template", false, false, 24, true, true},
                      TemplateRotto{"poolPezzi's template needs a PezzoDama", true, false, 24, true, true},
                      TemplateRotto{"poolPezzi needs room for 24 pieces, has 20", true, true, 20, true, true},
                      TemplateRotto{"poolEvidenziatori needs a marker template", true, true, 24, false, true},
                      TemplateRotto{"suonoMosso needs at least one clip", true, true, 24, true, false}));

TEST_F(DamaTest, MidGamePicture) {
  engine::RenderOptions ro;
  // Pixel() places the board's centre at (360,640), the middle of a 720 by 1280 picture; another
  // size would make the samples miss the squares.
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  engine::Random::InitState(2);
  ControllerDama* t = Avvia(false);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(AttendiInizio(*t));
  // Up to six moves, fewer if the game is decided first, so the picture is taken from a game that
  // has really been played.
  for (int mossa = 0; mossa < 6 && AttendiTocco(*t); ++mossa) Gioca(*t, Stile::Primo);
  ASSERT_TRUE(AttendiTocco(*t));
  // A position with kings and a compulsory capture; the capturing piece is chosen.
  Disponi(*t, {"........", "b...b.b.", ".b.B.b..", "..b.r...", "...r.r..", "r.r...R.", ".r...r..", "r.r....."}, Giocatore::ROSSO);
  ASSERT_TRUE(AttendiTocco(*t));
  h.RunFor(2);  // the turn's banner has come and gone
  Tocca({4, 4});
  h.RunFor(0.3);
  const char* dove = std::getenv("DAMA_SCREENSHOT");
  // The environment variable chooses where the picture goes; without it the picture lands in the
  // test's data folder.
  const std::string file = dove ? dove : h.dataDir() + "/dama.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  // Every piece drawn in its owner's colour on its square, the empty squares in neither, and the
  // capture's landing square marked.
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) {
      SCOPED_TRACE(testing::Message() << "square " << x << "," << y);
      const engine::Vector2 centro = Pixel({x, y});
      const PezzoDama* p = t->TrovaCasella({x, y})->pezzoSopra.get();
      // Squares are 80 px wide, so a sample of 28 around the centre stays inside its own square
      // and picks up no neighbouring piece.
      const float rosso = QuotaPixel(px, centro, 28, Rosso), blu = QuotaPixel(px, centro, 28, Blu);
      if (!p) {
        EXPECT_LT(rosso + blu, 0.02f);
      } else {
        // The owner's colour must fill more than half of the sample and the other colour less than
        // 2 percent, so a piece drawn in the wrong colour fails both checks.
        EXPECT_GT(p->giocatore == Giocatore::ROSSO ? rosso : blu, 0.5f);
        EXPECT_LT(p->giocatore == Giocatore::ROSSO ? blu : rosso, 0.02f);
      }
    }
  // Strong red and green with little blue; the limit on blue keeps white and light grey from
  // passing as gold.
  const auto oro = [](engine::Color32 c) { return c.r > 200 && c.g > 150 && c.b < 110; };
  EXPECT_GT(QuotaPixel(px, Pixel({2, 6}), 36, oro), 0.1f) << "the landing square of the capture";
  engine::RenderSystem::Shutdown();
}

// The computer's results against a red that plays at random, over a few dozen seeds: a
// measurement for the notes, printed, not asserted. Run with --gtest_also_run_disabled_tests.
TEST_F(DamaTest, DISABLED_WinRateAgainstARandomRed) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    int blu = 0, rosso = 0, aperte = 0;
    // The seed is the loop number, so any single game can be repeated. Three difficulties make 108
    // games in all.
    for (uint32_t seme = 1; seme <= 36; ++seme) {
      engine::Random::InitState(seme);
      ControllerDama* t = Avvia(true, d);
      ASSERT_NE(t, nullptr);
      ASSERT_TRUE(AttendiInizio(*t));
      // A budget of 1500 allows about 137 moves by red, more than the default, since random play
      // can drag on.
      const bool finita = Partita(*t, Stile::Caso, Stile::Primo, 1500);
      // An undecided game does not end by itself, so it is closed here to bring back the menu
      // before the next one starts.
      if (!finita) c->ChiudiScena();
      ASSERT_TRUE(AttendiMenu(20)) << Registro();
      // The recorded winner is read only for decided games; an undecided one has no result of its
      // own.
      if (!finita) ++aperte;
      else ++(c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN ? blu : rosso);
      // Cleared after each game so that messages do not pile up over the whole run and a failure
      // prints only its own game's log.
      h.ClearLogs();
    }
    std::printf("%s: computer %d, red %d, unfinished %d of 36\n", NomeDifficolta(d), blu, rosso, aperte);
  }
}

}  // namespace
