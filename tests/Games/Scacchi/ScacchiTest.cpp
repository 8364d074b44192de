// Chess played through its real template: scripted fingers tap squares of the board (80 pixels per
// square on the 720 x 1280 screen, square (0, 0) at the bottom left), and set positions placed on
// the real board show the move lists, the special moves and the computer's choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "Games/Scacchi/ControllerScacchi.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::Scacchi::Casella;
using Quorvane::Vessaros::Scacchi::ControllerScacchi;
using Quorvane::Vessaros::Scacchi::PezzoScacchi;
using Tipo = PezzoScacchi::TipoPezzo;

namespace {

constexpr Giocatore R = Giocatore::ROSSO, B = Giocatore::BLU;

// A plain square for scripts and expected lists. The comparison is needed by std::find when a
// computer move is looked up among the allowed ones.
struct Q {
  int x, y;
  bool operator==(const Q&) const = default;
};

// Lists are compared as text so that a failure prints both sequences in full, and so that order
// counts: (4,2) then (4,3) gives "(4,2)(4,3)", which differs from the reverse.
std::string Testo(const std::vector<Q>& v) {
  std::string s;
  for (const Q& q : v) s += "(" + std::to_string(q.x) + "," + std::to_string(q.y) + ")";
  return s;
}

std::vector<Q> Coordinate(const std::vector<Casella*>& lista) {
  std::vector<Q> v;
  for (const Casella* c : lista) v.push_back({c->coordinate.x, c->coordinate.y});
  return v;
}

// Tests start either from the real opening through Avvia or from a position built with Vuota and
// Metti. Moves then go through real taps with Gioca, and AttendiTurno lets the slide, the board
// change and the checks finish before the next one. Calling Gioca again without that wait would
// tap while the board takes no input.
class ScacchiTest : public ShellTest {
 protected:
  ControllerScacchi* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("01_SCACCHI", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    ControllerScacchi* s = g ? g->GetComponent<ControllerScacchi>() : nullptr;
    // The pieces must be placed and the first player allowed to tap; either alone is too early.
    // Vuota relies on this too, because pieces generated after it had emptied the board would
    // spoil the position.
    if (s && !h.RunUntil([&] { return s->pezziGenerati && s->canTap; }, 10)) return nullptr;
    return s;
  }
  // The game opened between two people with an empty board, red to move.
  ControllerScacchi* Vuota(bool cpu = false) {
    ControllerScacchi* s = Avvia(cpu);
    if (!s) return nullptr;
    // Each piece is switched off and unlinked from its square, since move lists read the square's
    // link. The piece counters are left alone: they stay at 16 each from the opening, and pieces
    // added with Metti do not raise them.
    for (auto& colonna : s->scacchiera)
      for (Casella& q : colonna)
        if (q.pezzoSopra) {
          q.pezzoSopra->gameObject().SetActive(false);
          q.pezzoSopra = nullptr;
        }
    s->ultimoPezzoMossoRosso = s->ultimoPezzoMossoBlu = nullptr;
    // Sets red to move whoever was to begin, so a position test never depends on the opening turn.
    // Tests that need blue first set it afterwards.
    s->turno = R;
    return s;
  }
  // The piece comes back as never moved, so a pawn placed anywhere may step two and a king may
  // castle. Tests clear maiMosso on the returned piece when that is not wanted.
  static PezzoScacchi* Metti(ControllerScacchi& s, int x, int y, Tipo t, Giocatore g) {
    return s.GeneraPezzo(s.TrovaCasella(x, y), t, g);
  }
  // Gives an empty list both for an empty square and for a piece that cannot move, so the caller
  // has to know that a piece stands there. `attacco` asks for the list used in attack tests, which
  // leaves castling out.
  static std::vector<Q> Lista(ControllerScacchi& s, int x, int y, bool attacco = false) {
    PezzoScacchi* p = s.TrovaCasella(x, y)->pezzoSopra;
    return p ? Coordinate(p->TrovaCaselleDovePossoMuovermi(attacco)) : std::vector<Q>{};
  }
  // The centre of a square: (0, 0) gives (80, 360) and (7, 7) gives (640, 920). The half square
  // added keeps a tap away from the border between two squares.
  static engine::Vector2 Pixel(int x, int y) { return {360 + 80 * (x + 0.5f - 4), 640 + 80 * (y + 0.5f - 4)}; }
  void Tocca(Giocatore g, int x, int y) { h.Tap(g == R ? 0 : 1, Pixel(x, y)); }
  // Waits until the player to move may tap (false once the game is over or after 10 s).
  bool AttendiTurno(const ControllerScacchi& s, double secondi = 10) {
    return h.RunUntil([&] { return s.canTap || s.vinto; }, secondi) && !s.vinto;
  }
  // Red's random move through two taps: a piece drawn among those with a move, then a square of
  // its list. False when red has no move.
  bool MossaCasuale(ControllerScacchi& s, std::mt19937& rnd) {
    std::vector<PezzoScacchi*> pezzi;
    // Pieces without a move are left out before the draw, so the random choice cannot land on one
    // and waste the turn. This also makes an empty `pezzi` mean that red has no move at all.
    for (PezzoScacchi* p : s.PrendiPezziViviGiocatore(R))
      if (!p->TrovaCaselleDovePossoMuovermi(false).empty()) pezzi.push_back(p);
    if (pezzi.empty()) return false;
    PezzoScacchi* p = pezzi[std::uniform_int_distribution<size_t>(0, pezzi.size() - 1)(rnd)];
    const std::vector<Casella*> lista = p->TrovaCaselleDovePossoMuovermi(false);
    const Casella* a = lista[std::uniform_int_distribution<size_t>(0, lista.size() - 1)(rnd)];
    const engine::Vector2Int da = p->casella->coordinate;
    // The first tap selects the piece and the second sends it to a square of its own list, the
    // same path a person would take. Finger 0 is used for both because red is the only side this
    // helper plays.
    Tocca(R, da.x, da.y);
    Tocca(R, a->coordinate.x, a->coordinate.y);
    return true;
  }
  // Red plays at random against the computer until the game is decided (false after `secondi`).
  bool GiocaControCPU(ControllerScacchi& s, unsigned seme, int* mosseRosse = nullptr, double secondi = 900) {
    // Red's choices come from their own generator, separate from the engine's random numbers that
    // a test seeds by itself. The same `seme` therefore gives the same draws for red whatever the
    // engine consumes.
    std::mt19937 rnd(seme);
    int mosse = 0;
    const bool finita = h.RunUntil([&] {
      if (s.vinto) return true;
      // A move is tried only when the board takes taps, it is red's turn and nothing is in hand.
      // Without the last test a piece that is still selected could be met by a new random choice.
      // Only moves really tapped are counted.
      if (s.canTap && s.turno == R && !s.pedinaInMano && MossaCasuale(s, rnd)) ++mosse;
      return s.vinto;
    }, secondi);
    // Written even when the time ran out, so a failed game still reports how far it got.
    if (mosseRosse) *mosseRosse = mosse;
    return finita;
  }
  // A move by the player to move through two taps; then the move runs to the next turn's start.
  void Gioca(ControllerScacchi& s, Q da, Q a) {
    // Both taps read the same `turno`, which is sound because the turn changes only about 0.6 s
    // after a move begins. An illegal target therefore leaves the turn where it was.
    Tocca(s.turno, da.x, da.y);
    Tocca(s.turno, a.x, a.y);
  }
};

TEST_F(ScacchiTest, TheGameOpensWithThirtyTwoPiecesInTheirRows) {
  ControllerScacchi* s = Avvia(false);
  ASSERT_NE(s, nullptr) << Registro();
  // One row serves both colours, indexed by column: the queen stands on x = 3 and the king on x =
  // 4 for red at y = 0 and for blue at y = 7.
  const Tipo traversa[8] = {Tipo::Torre, Tipo::Cavallo, Tipo::Alfiere, Tipo::Regina,
                            Tipo::Re,    Tipo::Alfiere, Tipo::Cavallo, Tipo::Torre};
  for (int x = 0; x < 8; ++x) {
    struct Attesa { int y; Tipo t; Giocatore g; };
    for (const Attesa& a : {Attesa{0, traversa[x], R}, Attesa{1, Tipo::Pedone, R}, Attesa{6, Tipo::Pedone, B},
                            Attesa{7, traversa[x], B}}) {
      const PezzoScacchi* p = s->TrovaCasella(x, a.y)->pezzoSopra;
      ASSERT_NE(p, nullptr) << x << "," << a.y;
      EXPECT_EQ(p->tipoPezzo, a.t);
      EXPECT_EQ(p->giocatore, a.g);
      // The link must hold both ways, from square to piece and from piece to square. Moves and
      // captures rewrite both sides, so a one-sided link at the start would go wrong later.
      EXPECT_EQ(p->casella, s->TrovaCasella(x, a.y));
      // The kind's enum value is the index into spritePezzi, so the order of the pictures in the
      // template must follow the order of the enum.
      EXPECT_EQ(p->spriteRenderer->sprite, s->spritePezzi[static_cast<size_t>(a.t)]);
      EXPECT_EQ(p->spriteRendererOmbra->sprite, p->spriteRenderer->sprite);
      EXPECT_EQ(p->spriteRenderer->color, c->PrendiColoreGiocatore(a.g));
    }
    for (int y = 2; y < 6; ++y) EXPECT_TRUE(s->TrovaCasella(x, y)->IsLibera());
  }
  EXPECT_EQ(s->numeroPezziRossi, 16);
  EXPECT_EQ(s->numeroPezziBlu, 16);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

// Move lists from set positions, in list order.
TEST_F(ScacchiTest, MoveListsFromSetPositions) {
  struct Pezzo { int x, y; Tipo t; Giocatore g; bool mosso = false; };
  struct Caso {
    const char* nome;
    std::vector<Pezzo> pezzi;
    Q chi;
    bool attacco;
    std::vector<Q> attesa;
  };
  // The rook row shows the general rule: going north it adds (0, 1) and stops before its own pawn
  // on (0, 2); going east it adds (1, 0) and (2, 0), then takes the knight on (3, 0) and stops;
  // south and west leave the board. The king of the last row counts as moved, so castling cannot
  // enter its list.
  const std::vector<Caso> casi = {
      {"a red pawn at home: one step, then two", {{4, 1, Tipo::Pedone, R}}, {4, 1}, false, {{4, 2}, {4, 3}}},
      {"a blue pawn goes down", {{2, 6, Tipo::Pedone, B}}, {2, 6}, false, {{2, 5}, {2, 4}}},
      {"a moved pawn: one step", {{4, 2, Tipo::Pedone, R, true}}, {4, 2}, false, {{4, 3}}},
      {"blocked ahead: no step and no two-step", {{4, 1, Tipo::Pedone, R}, {4, 2, Tipo::Cavallo, B}}, {4, 1}, false, {}},
      {"two ahead blocked: one step", {{4, 1, Tipo::Pedone, R}, {4, 3, Tipo::Cavallo, B}}, {4, 1}, false, {{4, 2}}},
      {"captures right first, then left, never the own piece",
       {{4, 3, Tipo::Pedone, R, true}, {5, 4, Tipo::Torre, B}, {3, 4, Tipo::Alfiere, B}, {4, 4, Tipo::Torre, R}},
       {4, 3}, false, {{5, 4}, {3, 4}}},
      {"a rook's rays: north, east, south, west; stops at pieces, takes the enemy",
       {{0, 0, Tipo::Torre, R}, {0, 2, Tipo::Pedone, R}, {3, 0, Tipo::Cavallo, B}}, {0, 0}, false,
       {{0, 1}, {1, 0}, {2, 0}, {3, 0}}},
      {"a knight's jumps in their order, off the board left out",
       {{1, 0, Tipo::Cavallo, R}, {3, 1, Tipo::Pedone, R}}, {1, 0}, false, {{2, 2}, {0, 2}}},
      {"a knight in the middle", {{4, 4, Tipo::Cavallo, B}}, {4, 4}, false,
       {{5, 6}, {3, 6}, {6, 5}, {6, 3}, {3, 2}, {5, 2}, {2, 3}, {2, 5}}},
      {"a bishop's rays: NE, SE, SW, NW", {{2, 1, Tipo::Alfiere, R}, {4, 3, Tipo::Pedone, B}}, {2, 1}, false,
       {{3, 2}, {4, 3}, {3, 0}, {1, 0}, {1, 2}, {0, 3}}},
      {"a queen's eight rays", {{0, 0, Tipo::Regina, R}, {0, 2, Tipo::Pedone, R}, {2, 2, Tipo::Pedone, B}, {1, 0, Tipo::Re, R}},
       {0, 0}, false, {{0, 1}, {1, 1}, {2, 2}}},
      {"a king's one-square steps", {{0, 0, Tipo::Re, R, true}, {1, 1, Tipo::Pedone, B}}, {0, 0}, false,
       {{0, 1}, {1, 1}, {1, 0}}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ControllerScacchi* s = Vuota();
    ASSERT_NE(s, nullptr) << Registro();
    // The table says `mosso`, the piece says `maiMosso`, hence the negation. For a pawn this alone
    // decides whether the two-square step is offered.
    for (const Pezzo& p : caso.pezzi) Metti(*s, p.x, p.y, p.t, p.g)->maiMosso = !p.mosso;
    EXPECT_EQ(Testo(Lista(*s, caso.chi.x, caso.chi.y, caso.attacco)), Testo(caso.attesa));
    // Every case gets a freshly opened game, so marks, counters and last moves of one position
    // cannot reach the next. The menu has to be back before the next game is opened.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// Castling from set positions: red's king on (4, 0) with both rooks at home.
TEST_F(ScacchiTest, CastlingIsRefusedThroughOutOfAndIntoAttack) {
  struct Caso {
    const char* nome;
    std::vector<std::tuple<int, int, Tipo>> blu;  // blue pieces
    bool reMosso, torreCortaMossa;
    std::vector<Q> arrocchi;  // the castling squares in the king's list
  };
  // Every square between king and rook must be free of attack, as well as the king's own, so (1,
  // 0) blocks the long side although the king does not cross it. An attack on the rook alone does
  // not matter. The last pawn stands on (5, 2) as never moved: its two-square step reaches (5, 0)
  // and refuses the short side.
  const std::vector<Caso> casi = {
      {"both sides free: short first", {}, false, false, {{6, 0}, {2, 0}}},
      {"the king has moved", {}, true, false, {}},
      {"the short rook has moved", {}, false, true, {{2, 0}}},
      {"the king is attacked", {{4, 5, Tipo::Torre}}, false, false, {}},
      {"(5, 0) attacked: short refused", {{5, 5, Tipo::Torre}}, false, false, {{2, 0}}},
      {"(6, 0) attacked: short refused", {{6, 5, Tipo::Torre}}, false, false, {{2, 0}}},
      {"(3, 0) attacked: long refused", {{3, 5, Tipo::Torre}}, false, false, {{6, 0}}},
      {"(1, 0), next to the rook, attacked: long refused", {{1, 5, Tipo::Torre}}, false, false, {{6, 0}}},
      {"only the rook attacked: both granted", {{7, 5, Tipo::Torre}, {0, 5, Tipo::Torre}}, false, false, {{6, 0}, {2, 0}}},
      {"a blue pawn's empty diagonal is not an attack", {{4, 1, Tipo::Pedone}}, false, false, {{6, 0}, {2, 0}}},
      {"a blue pawn's step ahead is", {{5, 2, Tipo::Pedone}}, false, false, {{2, 0}}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ControllerScacchi* s = Vuota();
    ASSERT_NE(s, nullptr) << Registro();
    PezzoScacchi* re = Metti(*s, 4, 0, Tipo::Re, R);
    PezzoScacchi* lunga = Metti(*s, 0, 0, Tipo::Torre, R);
    PezzoScacchi* corta = Metti(*s, 7, 0, Tipo::Torre, R);
    // Blue's king stands at the far end of the king's column, where it attacks nothing in red's
    // row.
    Metti(*s, 4, 7, Tipo::Re, B);
    for (const auto& [x, y, t] : caso.blu) Metti(*s, x, y, t, B);
    re->maiMosso = !caso.reMosso;
    corta->maiMosso = !caso.torreCortaMossa;
    std::vector<Q> arrocchi;
    for (Q q : Coordinate(re->TrovaCaselleArrocco())) arrocchi.push_back(q);
    EXPECT_EQ(Testo(arrocchi), Testo(caso.arrocchi));
    // Finding a castling square also writes on it what the later tap needs: the rook to move and
    // where it goes. For (6, 0) that is the rook of column 7 going to (5, 0), for (2, 0) the rook
    // of column 0 going to (3, 0).
    for (Q q : caso.arrocchi) {
      const Casella* k = s->TrovaCasella(q.x, q.y);
      EXPECT_TRUE(k->arrocco);
      EXPECT_EQ(k->torreArrocco, q.x == 6 ? corta : lunga);
      EXPECT_EQ(k->casellaDoveLaTorreDeveAndareDopoArrocco, s->TrovaCasella(q.x == 6 ? 5 : 3, 0));
    }
    // With both sides free the king has five ordinary steps and two castlings, so the lists hold 5
    // and 7 squares. Castling captures nothing, so counting it as an attack would mark squares the
    // king does not threaten.
    EXPECT_TRUE(Coordinate(re->TrovaCaselleDovePossoMuovermi(true)).size() ==
                Coordinate(re->TrovaCaselleDovePossoMuovermi(false)).size() - arrocchi.size())
        << "the attack list leaves castling out";
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(ScacchiTest, ACastlingTapMovesTheRookAndClearsTheMarks) {
  // The king's arrival column, 6 for the short side and 2 for the long one. The rook's start (7 or
  // 0) and end (5 or 3) follow from it.
  for (int lato : {6, 2}) {
    SCOPED_TRACE(lato);
    ControllerScacchi* s = Vuota();
    ASSERT_NE(s, nullptr) << Registro();
    PezzoScacchi* re = Metti(*s, 4, 0, Tipo::Re, R);
    PezzoScacchi* torre = Metti(*s, lato == 6 ? 7 : 0, 0, Tipo::Torre, R);
    Metti(*s, 4, 7, Tipo::Re, B);
    Gioca(*s, {4, 0}, {lato, 0});
    // Checked before any waiting: it proves the second tap was taken as a move by the king, and
    // not as a new selection.
    ASSERT_EQ(s->pezzoMosso, re);
    ASSERT_TRUE(AttendiTurno(*s)) << Registro();
    const int xTorre = lato == 6 ? 5 : 3;
    EXPECT_EQ(s->TrovaCasella(lato, 0)->pezzoSopra, re);
    EXPECT_EQ(s->TrovaCasella(xTorre, 0)->pezzoSopra, torre);
    EXPECT_EQ(torre->casella, s->TrovaCasella(xTorre, 0));
    EXPECT_TRUE(s->TrovaCasella(lato == 6 ? 7 : 0, 0)->IsLibera());
    // The picture must have moved as well as the board's links. A square's centre lies half a unit
    // past its column, so column 5 means x = 5.5.
    EXPECT_NEAR(torre->transform().position().x, xTorre + 0.5f, 1e-3);
    // All 64 squares are searched, because a mark left on any of them would make a later ordinary
    // move onto that square drag a rook along.
    for (auto& colonna : s->scacchiera)
      for (Casella& q : colonna) EXPECT_FALSE(q.arrocco || q.torreArrocco || q.casellaDoveLaTorreDeveAndareDopoArrocco);
    EXPECT_FALSE(re->maiMosso);
    EXPECT_EQ(s->turno, B);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// Three games, one for each part of the rule: right after a two-step the capture is offered, after
// another blue move it is gone, and beside a pawn that made a single step it never appears.
TEST_F(ScacchiTest, EnPassantOnlyOnTheMoveRightAfterTheTwoStep) {
  ControllerScacchi* s = Vuota();
  ASSERT_NE(s, nullptr) << Registro();
  Metti(*s, 0, 0, Tipo::Re, R);
  Metti(*s, 7, 7, Tipo::Re, B);
  PezzoScacchi* rosso = Metti(*s, 4, 4, Tipo::Pedone, R);
  // Marked as moved, so its list holds just the one step to (4, 5); whatever else turns up must be
  // the capture.
  rosso->maiMosso = false;
  PezzoScacchi* nero = Metti(*s, 3, 6, Tipo::Pedone, B);
  Metti(*s, 0, 6, Tipo::Pedone, B);
  s->turno = B;
  // The blue pawn goes from row 6 to row 4 and stops beside the red one on (4, 4). The square it
  // jumped over, (3, 5), is where red may now land.
  Gioca(*s, {3, 6}, {3, 4});
  ASSERT_TRUE(AttendiTurno(*s)) << Registro();
  EXPECT_TRUE(nero->avanzatoDiDueCase);
  EXPECT_EQ(Testo(Lista(*s, 4, 4)), Testo({{3, 5}, {4, 5}})) << "the side pawn that just stepped two";
  EXPECT_TRUE(s->TrovaCasella(3, 5)->enPassant);

  // Taken now: the capture lands behind it and removes it.
  Gioca(*s, {4, 4}, {3, 5});
  ASSERT_TRUE(AttendiTurno(*s)) << Registro();
  // The captured pawn was on (3, 4), not on the arrival square, so it is this separate square that
  // must be emptied and the pawn's own link cleared.
  EXPECT_TRUE(s->TrovaCasella(3, 4)->IsLibera());
  EXPECT_EQ(nero->casella, nullptr);
  // The 16 blue pieces counted at the opening less this one; the three placed by hand were never
  // added.
  EXPECT_EQ(s->numeroPezziBlu, 15);
  EXPECT_FALSE(s->TrovaCasella(3, 5)->enPassant) << "marks are cleared after the move";
  h.RunFor(0.5);
  EXPECT_FALSE(nero->gameObject().activeSelf()) << "the captured pawn has gone";

  // Not later: a two-step followed by another blue move gives nothing.
  c->ChiudiScena();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  ControllerScacchi* t = Vuota();
  ASSERT_NE(t, nullptr);
  Metti(*t, 0, 0, Tipo::Re, R);
  Metti(*t, 7, 7, Tipo::Re, B);
  Metti(*t, 4, 4, Tipo::Pedone, R)->maiMosso = false;
  Metti(*t, 3, 6, Tipo::Pedone, B);
  Metti(*t, 0, 6, Tipo::Pedone, B);
  t->turno = B;
  Gioca(*t, {3, 6}, {3, 4});
  ASSERT_TRUE(AttendiTurno(*t));
  Gioca(*t, {0, 0}, {0, 1});
  ASSERT_TRUE(AttendiTurno(*t));
  // Another blue pawn becomes blue's last moved piece. The first one still stands beside red's on
  // (3, 4), so only the lost turn can take the capture away.
  Gioca(*t, {0, 6}, {0, 5});
  ASSERT_TRUE(AttendiTurno(*t));
  EXPECT_EQ(Testo(Lista(*t, 4, 4)), Testo({{4, 5}}));
  EXPECT_FALSE(t->TrovaCasella(3, 5)->enPassant);

  // Nor beside a pawn whose last move, just made, was a single step.
  c->ChiudiScena();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  ControllerScacchi* u = Vuota();
  ASSERT_NE(u, nullptr);
  Metti(*u, 0, 0, Tipo::Re, R);
  Metti(*u, 7, 7, Tipo::Re, B);
  Metti(*u, 4, 4, Tipo::Pedone, R)->maiMosso = false;
  PezzoScacchi* passo = Metti(*u, 3, 5, Tipo::Pedone, B);
  passo->maiMosso = false;
  u->turno = B;
  Gioca(*u, {3, 5}, {3, 4});
  ASSERT_TRUE(AttendiTurno(*u));
  // Pins down which condition refuses the capture here: the pawn is the last one moved and stands
  // in the right place, so what is missing is the two-square step alone.
  EXPECT_EQ(u->ultimoPezzoMossoBlu, passo) << "the side pawn is blue's last moved piece";
  EXPECT_FALSE(passo->avanzatoDiDueCase);
  EXPECT_EQ(Testo(Lista(*u, 4, 4)), Testo({{4, 5}}));
  EXPECT_FALSE(u->TrovaCasella(3, 5)->enPassant);
}

TEST_F(ScacchiTest, APawnReachingTheLastRowBecomesAQueen) {
  struct Caso { const char* nome; Giocatore g; Q da, a; bool cattura; };
  for (const Caso& caso : {Caso{"red steps", R, {0, 6}, {0, 7}, false}, Caso{"red captures", R, {2, 6}, {3, 7}, true},
                           Caso{"blue steps", B, {5, 1}, {5, 0}, false}}) {
    SCOPED_TRACE(caso.nome);
    ControllerScacchi* s = Vuota();
    ASSERT_NE(s, nullptr) << Registro();
    // The kings stand on column 7, out of reach of the pawn and of the queen's first move, so no
    // king falls and AttendiTurno can report a next turn.
    Metti(*s, 7, 3, Tipo::Re, R);
    Metti(*s, 7, 5, Tipo::Re, B);
    if (caso.cattura) Metti(*s, caso.a.x, caso.a.y, Tipo::Torre, MetodiStaticiCorbettoGames::Inverso(caso.g));
    // The pointer is kept because promotion changes this same piece. Afterwards the arrival square
    // must hold the same object with a new kind and new pictures, not a replacement.
    PezzoScacchi* p = Metti(*s, caso.da.x, caso.da.y, Tipo::Pedone, caso.g);
    p->maiMosso = false;
    s->turno = caso.g;
    Gioca(*s, caso.da, caso.a);
    ASSERT_TRUE(AttendiTurno(*s)) << Registro();
    EXPECT_EQ(p->tipoPezzo, Tipo::Regina);
    EXPECT_EQ(p->spriteRenderer->sprite, s->spritePezzi[4]);
    EXPECT_EQ(p->spriteRendererOmbra->sprite, s->spritePezzi[4]);
    EXPECT_EQ(s->TrovaCasella(caso.a.x, caso.a.y)->pezzoSopra, p);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// An attacked square is one that some piece's attack list contains. The pawn on (3, 6) therefore
// attacks (3, 5) and (3, 4) straight ahead, and (2, 5) because a red knight stands there, but not
// the empty diagonal (4, 5).
TEST_F(ScacchiTest, TheAttackTestCountsWhatAListHoldsAndNamesTheAttacker) {
  ControllerScacchi* s = Vuota();
  ASSERT_NE(s, nullptr) << Registro();
  PezzoScacchi* pedone = Metti(*s, 3, 6, Tipo::Pedone, B);
  PezzoScacchi* torre = Metti(*s, 0, 3, Tipo::Torre, B);
  Metti(*s, 2, 5, Tipo::Cavallo, R);
  struct Caso { Q q; bool attaccata; PezzoScacchi* chi; };
  for (const Caso& caso : {Caso{{3, 5}, true, pedone}, Caso{{3, 4}, true, pedone}, Caso{{4, 5}, false, nullptr},
                           Caso{{2, 5}, true, pedone}, Caso{{5, 3}, true, torre}, Caso{{4, 7}, false, nullptr}}) {
    SCOPED_TRACE(Testo({caso.q}));
    // Cleared before each query so that a null afterwards belongs to this query, and not to a
    // value kept from the square tested before.
    s->pezzoCheAttacca = nullptr;
    EXPECT_EQ(s->IsCasellaSottoAttacco(s->TrovaCasella(caso.q.x, caso.q.y), B), caso.attaccata);
    EXPECT_EQ(s->pezzoCheAttacca, caso.chi);
  }
  EXPECT_FALSE(s->IsCasellaSottoAttacco(nullptr, B));
  // The second argument is the attacking side. Red's only piece, the knight on (2, 5), has no jump
  // to (3, 5), although blue does attack that square.
  EXPECT_FALSE(s->IsCasellaSottoAttacco(s->TrovaCasella(3, 5), R));
  EXPECT_EQ(s->TrovaCasella(8, 0), nullptr);
  EXPECT_EQ(s->TrovaCasella(0, -1), nullptr);
  EXPECT_EQ(s->TrovaCasellaAdiacente(s->TrovaCasella(7, 7), Quorvane::Vessaros::Scacchi::Direzione2D::NordEst), nullptr);
  // The distance is taken on one axis without sign: rows 2 and 0 give 2, while the five columns
  // between them are ignored. A null square gives 0, which looks the same as being level.
  EXPECT_EQ(ControllerScacchi::GetDistanzaCaselle(s->TrovaCasella(1, 2), s->TrovaCasella(6, 0),
                                                  Quorvane::Vessaros::Scacchi::Asse::Y), 2);
  EXPECT_EQ(ControllerScacchi::GetDistanzaCaselle(nullptr, s->TrovaCasella(6, 0), Quorvane::Vessaros::Scacchi::Asse::X), 0);
}

TEST_F(ScacchiTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  // Seeded before the game opens, because the computer's two answers decide what stands on the
  // board when the picture is taken.
  engine::Random::InitState(3);
  ControllerScacchi* s = Avvia(true);
  ASSERT_NE(s, nullptr) << Registro();
  // Red opens; the computer answers; red selects a knight to show its squares.
  Gioca(*s, {4, 1}, {4, 3});
  ASSERT_TRUE(h.RunUntil([&] { return s->canTap && s->turno == R; }, 10)) << Registro();
  // The queen's way over (4, 1), (5, 2) and (6, 3) is open because the king's pawn left (4, 1) on
  // the move before.
  Gioca(*s, {3, 0}, {7, 4});
  ASSERT_TRUE(h.RunUntil([&] { return s->canTap && s->turno == R; }, 10)) << Registro();
  Tocca(R, 6, 0);
  h.RunFor(0.4);
  const char* dove = std::getenv("SCACCHI_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/scacchi.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  // Every piece drawn in its owner's colour on its square, the empty squares in neither, and the
  // knight's three squares marked.
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) {
      SCOPED_TRACE(testing::Message() << "square " << x << "," << y);
      const engine::Vector2 centro = Pixel(x, y);
      const PezzoScacchi* p = s->TrovaCasella(x, y)->pezzoSopra;
      const float rosso = QuotaPixel(px, centro, 28, Rosso), blu = QuotaPixel(px, centro, 28, Blu);
      if (!p) {
        EXPECT_LT(rosso + blu, 0.02f);
      } else {
        // The piece's own colour must fill over 15 per cent of the sampled area and the other
        // colour less than 2, which catches both a missing piece and one drawn for the wrong
        // player.
        EXPECT_GT(p->giocatore == R ? rosso : blu, 0.15f);
        EXPECT_LT(p->giocatore == R ? blu : rosso, 0.02f);
      }
    }
  const auto oro = [](engine::Color32 c) { return c.r > 200 && c.g > 150 && c.b < 110; };
  // The knight on (6, 0) reaches (5, 2), (7, 2) and also (4, 1), which is free only since the
  // opening pawn move.
  for (Q q : {Q{5, 2}, Q{7, 2}, Q{4, 1}}) EXPECT_GT(QuotaPixel(px, Pixel(q.x, q.y), 36, oro), 0.1f) << q.x;
  engine::RenderSystem::Shutdown();
}

// Between two people: the side that captures the other king wins, whoever began.
TEST_F(ScacchiTest, TheCaptureOfAKingWinsBetweenTwoPeople) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<Q, Q>> rosso, blu;
    Models::GameFinishedState fine;
  };
  // The attacker's queen comes out over the open diagonal and takes the pawn before the king.
  const std::vector<Caso> casi = {
      {"red wins",
       {{{4, 1}, {4, 3}}, {{3, 0}, {7, 4}}, {{7, 4}, {5, 6}}, {{5, 6}, {4, 7}}},
       {{{0, 6}, {0, 5}}, {{0, 5}, {0, 4}}, {{0, 4}, {0, 3}}, {{0, 3}, {0, 2}}},
       Models::GameFinishedState::RED_WIN},
      {"blue wins",
       {{{0, 1}, {0, 2}}, {{0, 2}, {0, 3}}, {{0, 3}, {0, 4}}, {{0, 4}, {0, 5}}},
       {{{4, 6}, {4, 4}}, {{3, 7}, {7, 3}}, {{7, 3}, {5, 1}}, {{5, 1}, {4, 0}}},
       Models::GameFinishedState::BLUE_WIN},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ControllerScacchi* s = Avvia(false);
    ASSERT_NE(s, nullptr) << Registro();
    size_t mosseRosse = 0, mosseBlu = 0;
    // The script is chosen by whose turn it is and each side keeps its own index, so the test
    // works whichever side begins. The loser also needs four moves, since it plays its fourth
    // before the winner's if it started.
    while (AttendiTurno(*s)) {
      const bool rosso = s->turno == R;
      const auto& lista = rosso ? caso.rosso : caso.blu;
      size_t& i = rosso ? mosseRosse : mosseBlu;
      ASSERT_LT(i, lista.size()) << Registro();
      Gioca(*s, lista[i].first, lista[i].second);
      // A tap pair that was not accepted would leave canTap true and the same player to move.
      // Checking here reports the bad move at once instead of a puzzling failure further on.
      ASSERT_FALSE(s->canTap) << "the move has begun";
      ++i;
    }
    const std::vector<std::pair<Q, Q>>& vincitore = caso.fine == Models::GameFinishedState::RED_WIN ? caso.rosso : caso.blu;
    EXPECT_EQ(caso.fine == Models::GameFinishedState::RED_WIN ? mosseRosse : mosseBlu, vincitore.size());
    EXPECT_FALSE(s->IsReVivo(caso.fine == Models::GameFinishedState::RED_WIN ? B : R));
    // The queen takes the pawn before the king and then the king itself, so the loser's count goes
    // from 16 to 14.
    EXPECT_EQ(caso.fine == Models::GameFinishedState::RED_WIN ? s->numeroPezziBlu : s->numeroPezziRossi, 14);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
    EXPECT_FALSE(c->scenaAttiva);
  }
  // The shell's counters run on over both games, one win for each side.
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(ScacchiTest, TapsSelectReselectAndDropAsTheBoardSays) {
  ControllerScacchi* s = Vuota();
  ASSERT_NE(s, nullptr) << Registro();
  PezzoScacchi* torre = Metti(*s, 0, 0, Tipo::Torre, R);
  PezzoScacchi* cavallo = Metti(*s, 6, 0, Tipo::Cavallo, R);
  Metti(*s, 4, 0, Tipo::Re, R);
  Metti(*s, 4, 7, Tipo::Re, B);
  Metti(*s, 7, 7, Tipo::Torre, B);
  Tocca(R, 4, 7);
  EXPECT_FALSE(s->pedinaInMano) << "the other player's piece cannot be selected";
  Tocca(R, 0, 0);
  ASSERT_EQ(s->pezzoSelezionato, torre);
  // The rook on (0, 0) has seven squares up its column and (1, 0) to (3, 0) along the row, where
  // its own king on (4, 0) stops it: one marker for each of the 10 squares.
  EXPECT_EQ(s->evidenziatori.size(), 10u) << "seven up, three to the king";
  // A selected piece is drawn at order 30, above the usual 20. Losing the selection must bring it
  // back, which is checked on the rook below.
  EXPECT_EQ(torre->spriteRenderer->sortingOrder, 30);
  Tocca(R, 0, 0);
  EXPECT_EQ(s->pezzoSelezionato, torre) << "the selected piece again keeps it";
  Tocca(R, 7, 7);
  EXPECT_EQ(s->pezzoSelezionato, torre) << "an enemy piece out of reach does nothing";
  Tocca(R, 6, 0);
  EXPECT_EQ(s->pezzoSelezionato, cavallo) << "another own piece takes over the selection";
  EXPECT_EQ(torre->spriteRenderer->sortingOrder, 20);
  EXPECT_EQ(s->evidenziatori.size(), 3u);
  Tocca(R, 3, 3);
  EXPECT_FALSE(s->pedinaInMano) << "an empty square off the list drops it";
  EXPECT_TRUE(s->evidenziatori.empty());
  h.Tap(0, {360, 100});  // below the board
  EXPECT_FALSE(s->pedinaInMano);
  Tocca(R, 6, 0);
  Tocca(R, 5, 2);
  EXPECT_FALSE(s->canTap);
  EXPECT_EQ(s->casellaDestinazione, s->TrovaCasella(5, 2));
  EXPECT_EQ(s->ultimoPezzoMossoRosso, cavallo);
  // The next waits walk through a move's schedule from the second tap: at 0.05 s the board is
  // unchanged, at 0.15 s the piece is on its new square but the turn is still red's, and at 0.65 s
  // blue may tap.
  h.RunFor(0.05);
  EXPECT_EQ(s->TrovaCasella(6, 0)->pezzoSopra, cavallo) << "the board changes 0.1 s in";
  h.RunFor(0.1);
  EXPECT_EQ(s->TrovaCasella(5, 2)->pezzoSopra, cavallo);
  EXPECT_EQ(s->turno, R);
  h.RunFor(0.5);
  EXPECT_EQ(s->turno, B) << "the next turn 0.6 s after the move began";
  EXPECT_TRUE(s->canTap);
  // The turning of the pieces toward the new player takes a little longer than the change of turn,
  // so it gets its own wait before the angle is read.
  h.RunFor(0.3);
  for (PezzoScacchi* p : s->PrendiPezziViviGiocatore(R))
    EXPECT_NEAR(p->spriteRenderer->transform().localEulerAngles().z, 180, 0.5) << "turned to blue";
}

TEST_F(ScacchiTest, TheCheckWarningShowsAfterTheMoveAndStopsAtTheNext) {
  ControllerScacchi* s = Vuota();
  ASSERT_NE(s, nullptr) << Registro();
  Metti(*s, 0, 0, Tipo::Re, R);
  Metti(*s, 3, 1, Tipo::Torre, R);
  Metti(*s, 4, 7, Tipo::Re, B);
  Metti(*s, 7, 6, Tipo::Pedone, B);
  // The rook steps into column 4, and nothing stands between it and the king on (4, 7), so the
  // checks at the end of the move find the king attacked.
  Gioca(*s, {3, 1}, {4, 1});
  ASSERT_TRUE(AttendiTurno(*s)) << Registro();
  ASSERT_TRUE(s->avvertimentoScacco->isPlaying());
  // The warning is placed on the centre of the attacked king's square, (4.5, 7.5), one unit nearer
  // in z.
  EXPECT_NEAR(s->avvertimentoScacco->transform().position().x, 4.5f, 1e-4);
  EXPECT_NEAR(s->avvertimentoScacco->transform().position().y, 7.5f, 1e-4);
  EXPECT_NEAR(s->avvertimentoScacco->transform().position().z, -1, 1e-4);
  // The tremolo's volume fades instead of jumping, both up to 0.5 and back to 0, so each value is
  // read a little over a second after its cause.
  h.RunFor(1.1);
  EXPECT_NEAR(s->audioTremolo->volume(), 0.5f, 0.02f);
  // Blue ignores the check; the warning stops as the move begins.
  Gioca(*s, {7, 6}, {7, 5});
  EXPECT_FALSE(s->avvertimentoScacco->isPlaying());
  h.RunFor(1.1);
  EXPECT_NEAR(s->audioTremolo->volume(), 0, 0.02f);
  // The game simply goes on. A player may leave the king attacked here, and the game is decided
  // only when a king is captured.
  ASSERT_TRUE(AttendiTurno(*s));
  // Red takes the king although its own is not safe: the game ends 1 s after the checks.
  Gioca(*s, {4, 1}, {4, 7});
  ASSERT_TRUE(h.RunUntil([&] { return !s->IsReVivo(B); }, 1));
  EXPECT_FALSE(s->vinto);
  // The king falls 0.1 s into the move, the checks come at 0.6 s and the end 1 s later, which
  // makes 1.5 s from the capture; the 0.05 s on top is slack.
  h.RunFor(1.55);
  EXPECT_TRUE(s->vinto);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

// A player with no piece able to move passes; when neither can move the game is a tie.
TEST_F(ScacchiTest, APlayerWhoCannotMovePassesAndTwoWhoCannotTie) {
  for (bool bluBloccato : {false, true}) {
    SCOPED_TRACE(bluBloccato ? "neither can move" : "red cannot move");
    ControllerScacchi* s = Vuota();
    ASSERT_NE(s, nullptr) << Registro();
    // Red's king shut in the top-left corner by its own pawns, none of which can move.
    Metti(*s, 0, 7, Tipo::Re, R);
    // The king is walled in by its own pawns. Those on row 7 have no row ahead, (0, 6) is blocked
    // by the king and (1, 6) by the pawn on (1, 7). Blue's corner below is the same picture turned
    // round.
    for (Q q : {Q{1, 7}, Q{0, 6}, Q{1, 6}}) Metti(*s, q.x, q.y, Tipo::Pedone, R)->maiMosso = false;
    Metti(*s, 7, 0, Tipo::Re, B);
    if (bluBloccato)
      for (Q q : {Q{6, 0}, Q{7, 1}, Q{6, 1}}) Metti(*s, q.x, q.y, Tipo::Pedone, B)->maiMosso = false;
    else
      Metti(*s, 3, 3, Tipo::Torre, B);
    EXPECT_FALSE(s->HaMosse(R));
    s->turno = R;
    // The turn is set to red first and then handed over, so the real change of turn does the
    // search for a player who can move. With blue shut in as well, neither side has one and the
    // game ends.
    s->CambiaTurno();  // to blue
    if (!bluBloccato) {
      EXPECT_EQ(s->turno, B);
      Gioca(*s, {3, 3}, {3, 4});
      ASSERT_TRUE(AttendiTurno(*s)) << Registro();
      // Blue has just moved and is to move again: the turn went to red, found nothing and came
      // straight back.
      EXPECT_EQ(s->turno, B) << "red passed";
      c->ChiudiScena();
    } else {
      EXPECT_FALSE(s->canTap);
      ASSERT_TRUE(h.RunUntil([&] { return s->vinto; }, 0.1));
    }
    ASSERT_TRUE(AttendiMenu()) << Registro();
    if (bluBloccato) EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::TIE);
  }
}

TEST_F(ScacchiTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    // Seeded again for each setting, so one game's course does not depend on how many numbers the
    // game before it used.
    engine::Random::InitState(7);
    ControllerScacchi* s = Avvia(true, d);
    ASSERT_NE(s, nullptr) << Registro();
    EXPECT_EQ(s->turno, R) << "red always begins against the computer";
    EXPECT_FLOAT_EQ(s->difficoltaCalcolata, d == Difficolta::Easy ? 0.25f : d == Difficolta::Medium ? 0.625f : 0.875f);
    int mosse = 0;
    ASSERT_TRUE(GiocaControCPU(*s, 100 + static_cast<unsigned>(d), &mosse)) << Registro();
    EXPECT_GT(mosse, 0);
    // Pieces turn only for a second person on the other side of the screen. Against the computer
    // the angle must stay exactly 0.
    for (PezzoScacchi* p : s->PrendiPezziViviGiocatore(R))
      EXPECT_EQ(p->spriteRenderer->transform().localEulerAngles().z, 0) << "against the computer pieces never turn";
    // Exactly one king is left, so a game that ended in a tie would fail here.
    EXPECT_NE(s->IsReVivo(R), s->IsReVivo(B)) << "one king has fallen";
    // Read before returning to the menu, because the pieces belong to the scene, which is gone
    // once the menu is back.
    const bool rossoVince = s->IsReVivo(R);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, rossoVince ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
    EXPECT_FALSE(c->scenaAttiva);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(ScacchiTest, TheComputerAnswersOneSecondAfterRedsMoveHasFinishedItsChecks) {
  ControllerScacchi* s = Avvia(true, Difficolta::Medium);
  ASSERT_NE(s, nullptr) << Registro();
  ASSERT_EQ(s->turno, R);
  Tocca(B, 4, 6);
  EXPECT_FALSE(s->pedinaInMano) << "blue's pieces are the computer's";
  Gioca(*s, {4, 1}, {4, 3});
  // One frame past the 0.6 s of a move, just enough for the turn to have changed while the
  // computer's own second of waiting has barely begun.
  h.RunFor(0.6 + h.frameSeconds());
  EXPECT_EQ(s->turno, B);
  EXPECT_FALSE(s->canTap);
  Tocca(R, 4, 6);
  Tocca(B, 4, 6);
  EXPECT_FALSE(s->pedinaInMano) << "no finger plays for the computer";
  // At 0.9 s of the computer's second nothing has moved; the further 0.15 s brings it to 1.05 s,
  // past the limit. Together the two waits fix the delay from both sides.
  h.RunFor(0.9);
  EXPECT_EQ(s->ultimoPezzoMossoBlu, nullptr);
  h.RunFor(0.15);
  EXPECT_NE(s->ultimoPezzoMossoBlu, nullptr) << "blue moved 1 s after its turn began";
  ASSERT_TRUE(h.RunUntil([&] { return s->canTap && s->turno == R; }, 1));
}

// The computer's choices from set positions, with its draw forced either side of its strength.
TEST_F(ScacchiTest, TheComputerTakesTheKingSavesItsOwnCapturesFleesAndApproaches) {
  struct Pezzo { int x, y; Tipo t; Giocatore g; };
  struct Caso {
    const char* nome;
    std::vector<Pezzo> pezzi;
    float forza;           // difficoltaCalcolata: 2 always captures and flees, -1 never
    Q mosso;               // the square of the piece that must move
    std::vector<Q> arrivi;  // its allowed destinations
  };
  // The rows are in order of precedence: taking the king and saving its own come at any strength,
  // as the rows with -1 show, while captures and flight depend on the draw. In the scan-order row
  // both bishops reach (4, 0) and the one on column 2 moves, because lower columns are looked at
  // first.
  const std::vector<Caso> casi = {
      {"takes the king even when it never captures", {{4, 0, Tipo::Re, R}, {4, 5, Tipo::Torre, B}, {0, 7, Tipo::Re, B}, {1, 6, Tipo::Regina, B}},
       -1, {4, 5}, {{4, 0}}},
      {"the first attacker in scan order takes the king",
       {{4, 0, Tipo::Re, R}, {6, 2, Tipo::Alfiere, B}, {2, 2, Tipo::Alfiere, B}, {7, 7, Tipo::Re, B}}, 2, {2, 2}, {{4, 0}}},
      {"the attacked king steps to its first unattacked square",
       {{0, 0, Tipo::Re, R}, {4, 1, Tipo::Torre, R}, {4, 7, Tipo::Re, B}, {0, 6, Tipo::Pedone, B}}, 2, {4, 7}, {{5, 7}}},
      // Its list runs east (5, 7), south-east (5, 6), south (4, 6), south-west (3, 6), west (3, 7):
      // the first three are attacked.
      {"the attacked king passes over its attacked squares in list order",
       {{0, 0, Tipo::Re, R}, {4, 1, Tipo::Torre, R}, {5, 1, Tipo::Torre, R}, {4, 7, Tipo::Re, B}, {0, 6, Tipo::Pedone, B}},
       -1, {4, 7}, {{3, 6}}},
      {"a king with no safe square lets the others go on",
       {{0, 0, Tipo::Re, R}, {0, 7, Tipo::Torre, R}, {1, 6, Tipo::Torre, R}, {7, 7, Tipo::Re, B}}, -1, {7, 7},
       {{7, 6}, {6, 6}, {6, 7}}},
      {"captures the first attacked red piece", {{7, 0, Tipo::Re, R}, {0, 2, Tipo::Cavallo, R}, {0, 5, Tipo::Torre, B}, {7, 7, Tipo::Re, B}},
       2, {0, 5}, {{0, 2}}},
      {"above its strength it does not capture but nears the king",
       {{7, 0, Tipo::Re, R}, {0, 2, Tipo::Cavallo, R}, {0, 7, Tipo::Torre, B}}, -1, {0, 7}, {{7, 7}}},
      {"flees to a square red does not attack",
       {{7, 0, Tipo::Re, R}, {3, 0, Tipo::Torre, R}, {3, 4, Tipo::Cavallo, B}}, 2, {3, 4}, {{4, 6}, {2, 6}, {5, 5}, {5, 3}, {4, 2}, {2, 2}, {1, 3}, {1, 5}}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // Opened against the computer but left with red to move, so no computer move is waiting to run
    // while the position is being built.
    ControllerScacchi* s = Vuota(true);
    ASSERT_NE(s, nullptr) << Registro();
    for (const Pezzo& p : caso.pezzi) Metti(*s, p.x, p.y, p.t, p.g);
    s->turno = B;
    s->difficoltaCalcolata = caso.forza;
    // Fetched before the computer chooses, so that the comparison is with the piece standing on
    // the square in the set position.
    PezzoScacchi* atteso = s->TrovaCasella(caso.mosso.x, caso.mosso.y)->pezzoSopra;
    // Called directly, so the choice is made at once without the second of thinking. The board
    // itself has not changed yet when it is examined; only the chosen piece and its destination
    // are set.
    s->MossaCPU();
    EXPECT_EQ(s->pezzoMosso, atteso);
    ASSERT_NE(s->casellaDestinazione, nullptr);
    const Q arrivo{s->casellaDestinazione->coordinate.x, s->casellaDestinazione->coordinate.y};
    // Several arrivals are allowed where the choice is left to chance, as for the fleeing knight,
    // none of whose eight jumps is attacked by red.
    EXPECT_NE(std::find(caso.arrivi.begin(), caso.arrivi.end(), arrivo), caso.arrivi.end()) << Testo({arrivo});
    EXPECT_FALSE(s->canTap);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(ScacchiTest, AComputerWithNoMoveAfterItsTriesPassesToRed) {
  ControllerScacchi* s = Vuota(true);
  ASSERT_NE(s, nullptr) << Registro();
  Metti(*s, 0, 0, Tipo::Re, R);
  Metti(*s, 7, 0, Tipo::Re, B);
  for (Q q : {Q{6, 0}, Q{7, 1}, Q{6, 1}}) Metti(*s, q.x, q.y, Tipo::Pedone, B)->maiMosso = false;
  s->turno = B;
  // None of the four blue pieces can move, so the call has to give up by itself and hand the turn
  // back, leaving blue's last moved piece unset.
  s->MossaCPU();
  EXPECT_EQ(s->ultimoPezzoMossoBlu, nullptr);
  EXPECT_EQ(s->turno, R);
  EXPECT_TRUE(s->canTap);
}

TEST_F(ScacchiTest, ClosingInMidMoveLeavesNothingBehind) {
  // The shell's own start-up movements get a second to finish, so that the tween and object counts
  // taken next are a steady baseline.
  h.RunFor(1);
  const int tween = PeltoTween::Instance()->tweenAttivi;
  const size_t oggetti = engine::FindObjectsOfType<engine::Transform>(true).size();
  for (double pausa : {0.05, 0.3, 1.2}) {  // in the slide, after the board changed, while the computer waits
    SCOPED_TRACE(pausa);
    ControllerScacchi* s = Avvia(true, Difficolta::Hard);
    ASSERT_NE(s, nullptr) << Registro();
    Gioca(*s, {6, 0}, {5, 2});
    h.RunFor(pausa);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    // Gives delayed work of the closed game time to run out. A tween or callback that outlived the
    // scene would show in the counts or as a logged error.
    h.RunFor(1);
    EXPECT_TRUE(engine::FindObjectsOfType<PezzoScacchi>(true).empty());
    EXPECT_EQ(engine::FindObjectsOfType<engine::Transform>(true).size(), oggetti);
    EXPECT_EQ(PeltoTween::Instance()->tweenAttivi, tween);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<ControllerScacchi>;

class ScacchiTemplateTest : public ScacchiTest, public ::testing::WithParamInterface<CasoGuasto> {};

// A refused template must stay refused: the game closes with a message naming the field, and
// asking again for the pieces still places none.
TEST_P(ScacchiTemplateTest, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerScacchi* s = AvviaGuasto<ControllerScacchi>("01_SCACCHI", caso.guasta);
  ASSERT_NE(s, nullptr);
  // Called by hand after the refusal, to show that the check also guards this entry and not only
  // the game's normal start.
  s->GeneraPezzi();
  EXPECT_FALSE(s->pezziGenerati) << "no piece is placed";
  VerificaRifiuto(std::string("ControllerScacchi: ") + caso.messaggio, *s);
}

// Pictures are counted by those really present, not by the list's length: a list of six with one
// null is reported as 5. Too many are refused as well, since 7 no longer match the kinds one to
// one.
INSTANTIATE_TEST_SUITE_P(
    Campi, ScacchiTemplateTest,
    ::testing::Values(
        CasoGuasto{"SevenPictures", [](ControllerScacchi& s) { s.spritePezzi.push_back(s.spritePezzi[0]); },
                   "spritePezzi needs 6 pictures (one per piece kind), found 7"},
        CasoGuasto{"AMissingPicture", [](ControllerScacchi& s) { s.spritePezzi[2] = nullptr; },
                   "spritePezzi needs 6 pictures (one per piece kind), found 5"},
        CasoGuasto{"NoPictures", [](ControllerScacchi& s) { s.spritePezzi.clear(); },
                   "spritePezzi needs 6 pictures (one per piece kind), found 0"},
        CasoGuasto{"NoPieceTemplate", [](ControllerScacchi& s) { s.poolPezzi = {}; }, "poolPezzi needs a piece template"},
        CasoGuasto{"NoMarkerTemplate", [](ControllerScacchi& s) { s.poolEvidenziatori = {}; },
                   "poolEvidenziatori needs a marker template"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

}  // namespace
