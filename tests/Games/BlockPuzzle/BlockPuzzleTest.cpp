// Block puzzle played through its real template on the headless harness (720 x 1280): pieces are
// dragged by a scripted finger, boards are set cell by cell where a case needs a given board.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Games/BlockPuzzle/BlockPuzzleController.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "shared/Models/TemporalHighscores.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Shared::Models::TemporalHighscores;
using namespace Quorvane::Vessaros::BlockPuzzle;
using engine::Vector2Int;

namespace {

using Forma = std::vector<Vector2Int>;

// Drives the real game through its controller and checks the state it leaves behind. A test first
// starts a game with Avvia or AvviaPronto, which fill b; the other helpers read the board and the
// offered pieces through b, so they need that start and a scene that is still open. Trascina goes
// through the finger, the drag and the release, while tests that need an exact board set cells
// with Occupa, make a piece with PezzoCon and call the controller directly. A direct call skips
// what the release does afterwards, so those tests destroy the placed piece themselves.
class BlockPuzzleTest : public ShellTest {
 protected:
  // Returns null when the game does not come up in time or the scene has no controller, so callers
  // assert on the result before touching b. It may be called again in the same test once the
  // previous scene has closed; b then points at the new controller.
  BlockPuzzleController* Avvia(Difficolta d = Difficolta::Medium) {
    ShellTest::Avvia("62_BLOCKPUZZLE", true, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    b = g ? g->GetComponent<BlockPuzzleController>() : nullptr;
    return b;
  }
  // Started, past the countdown, the first three pieces grown in.
  BlockPuzzleController* AvviaPronto(Difficolta d = Difficolta::Medium) {
    if (!Avvia(d)) return nullptr;
    // The size test comes before Piece0(), which gives null on an empty list and would be
    // dereferenced here. A piece stays locked while it grows in, and a locked piece cannot be
    // grabbed, so waiting for canTap alone would be too early for a drag.
    if (!h.RunUntil([&] { return b->canTap && b->alivePieces.size() == 3 && !Piece0()->locked; }, 6)) return nullptr;
    return b;
  }
  Piece* Piece0() const { return b->alivePieces.empty() ? nullptr : b->alivePieces.front().get(); }
  // Dereferences without a test: x and y must lie in 0 to 8, since SlotAt gives null off the
  // board. Code that may step outside calls SlotAt itself.
  Slot& S(int x, int y) const { return *b->SlotAt(x, y); }
  // The piece covers exactly `forma` from its pivot, unmirrored (its tiles are relabelled).
  static void DaiForma(Piece& p, const Forma& forma) {
    // A fatal assertion in a void helper leaves only the helper, not the calling test. The piece
    // must already have enough tiles, because this function can take tiles away but not add them.
    ASSERT_LE(forma.size(), p.tiles.size());
    // Surplus tiles go at once rather than at the end of the frame, so the tile list and the shape
    // have the same length before the next controller call. From five tiles to a domino, the last
    // three are destroyed.
    while (p.tiles.size() > forma.size()) {
      engine::DestroyImmediate(&p.tiles.back()->gameObject());
      p.tiles.pop_back();
    }
    p.positions = forma;
    // Tile k and cell k belong together, and the availability, preview and placement checks rely
    // on that pairing. The tiles are not moved on screen and p.pivot is not reassigned, so
    // reshaped pieces are handed to the controller directly and not dragged.
    for (size_t k = 0; k < forma.size(); ++k) p.tiles[k]->pivotOffset = forma[k];
  }
  // A piece made at the middle spawn place with a shape of at least `forma`'s size.
  Piece* PezzoCon(const Forma& forma) {
    // CreatePiece draws its shape at random, so it is repeated until the draw has at least as many
    // tiles as wanted. Null comes back after 200 draws without one. The piece returned stays
    // listed in alivePieces and counts as an offered piece until the test removes it.
    for (int tentativi = 0; tentativi < 200; ++tentativi) {
      Piece* p = b->CreatePiece({0, -7.8f});
      if (p && p->tiles.size() >= forma.size()) {
        DaiForma(*p, forma);
        return p;
      }
      if (p) {
        // The entry is taken out of the list while the pointer still names a living object; after
        // DestroyImmediate the comparison would no longer find it and the rejected draw would
        // leave a dead entry among the offered pieces.
        std::erase_if(b->alivePieces, [p](const auto& r) { return r.get() == p; });
        engine::DestroyImmediate(&p->gameObject());
      }
    }
    return nullptr;
  }
  void Occupa(const std::vector<Vector2Int>& celle) {
    for (const auto& v : celle) S(v.x, v.y).SetOccupied(true);
  }
  // Gives the cells of row y except the columns in `tranne`, which are the gaps a test fills
  // later. Riga(0, {3, 4}) gives seven cells, so a domino dropped at (3, 0) completes the row.
  static std::vector<Vector2Int> Riga(int y, std::set<int> tranne = {}) {
    std::vector<Vector2Int> out;
    for (int x = 0; x < 9; ++x)
      if (!tranne.count(x)) out.push_back({x, y});
    return out;
  }
  static std::vector<Vector2Int> Colonna(int x, std::set<int> tranne = {}) {
    std::vector<Vector2Int> out;
    for (int y = 0; y < 9; ++y)
      if (!tranne.count(y)) out.push_back({x, y});
    return out;
  }
  // Finger positions are in screen pixels, while pieces and cells live in world units; the depth
  // that comes back with the projection is dropped.
  engine::Vector2 Schermo(engine::Vector3 w) const {
    const engine::Vector3 s = b->myCamera->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  // Drags the piece so that its pivot lands on cell (x, y).
  void Trascina(Piece& p, int x, int y) {
    const engine::Vector3 da = p.transform().position();
    const engine::Vector3 pivotLocale = p.pivot->transform().localPosition();
    const engine::Vector3 cella = S(x, y).transform().position();
    // A dragged piece rides at the finger plus p.offset, and its pivot tile sits pivotLocale
    // further on, so both are subtracted from the target cell. With an offset of (0, 2), a pivot
    // at (-1, 0) and a cell at (3, 1), the finger must end at (4, -1).
    const engine::Vector3 a{cella.x - p.offset.x - pivotLocale.x, cella.y - p.offset.y - pivotLocale.y, 0};
    // The press lands on the piece's own position and the move lasts 0.4 s. A release that comes
    // while the grab is still running sends the piece back instead of placing it, so the drag must
    // not be cut much shorter.
    h.Drag(0, Schermo(da), Schermo(a), 0.4);
  }
  // Plays first fit (the first offered piece that fits, at its first cell) until the game is over.
  bool GiocaFinoAllaFine(double secondi = 600) {
    // The condition given to RunUntil does the playing: each call makes at most one drag and then
    // reports whether the game has ended. False comes back when the time limit passes first.
    return h.RunUntil([&] {
      if (b->isGameOver()) return true;
      // Presses are ignored while a clearing runs, so a drag begun now would be lost; the next
      // call tries again.
      if (!b->canTap) return false;
      for (const auto& ref : b->alivePieces) {
        Piece* p = ref.get();
        if (!p || p->locked || !p->isAvailable) continue;
        for (int x = 0; x < 9; ++x)
          for (int y = 0; y < 9; ++y) {
            // The fit is worked out here from the piece's cells instead of asking the controller's
            // preview, so a wrong preview shows up as a drag that places nothing. One missing or
            // taken cell rules the place out.
            bool entra = true;
            for (const auto& o : p->positions) {
              const Slot* s = b->SlotAt(x + o.x, y + o.y);
              if (!s || !s->IsFree()) entra = false;
            }
            if (entra) {
              Trascina(*p, x, y);
              // The loops must end after a drag: a placement removes the piece from alivePieces
              // and may add others, which invalidates the iteration and the pointer p.
              return b->isGameOver();
            }
          }
      }
      return false;
    }, secondi);
  }
  // The centre of the game-over panel's Menu button on screen.
  engine::Vector2 PuntoMenu() const {
    engine::Transform* menu = b->gameOver->transform().Find("Scheda/Menu");
    auto* rt = menu ? dynamic_cast<engine::RectTransform*>(menu) : nullptr;
    if (!rt) return {};
    // The layout is brought up to date before the corners are read; otherwise a panel shown in
    // this frame could still report old positions.
    engine::Canvas::ForceUpdateCanvases();
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corners 0 and 2 are diagonal opposites, so their mean is the button's centre wherever its
    // own pivot lies.
    const engine::Vector3 centro = (c[0] + c[2]) * 0.5f;
    return engine::RectTransformUtility::WorldToScreenPoint(nullptr, centro);
  }
  BlockPuzzleController* b = nullptr;
};

// ---- the board and the pieces ----

TEST_F(BlockPuzzleTest, TheBoardIsNineByNineInBoxColoursAndOnlyHardBlocksALayout) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(d), nullptr) << Registro();
    h.Step(2);
    EXPECT_EQ(BlockPuzzleController::instance, b);
    std::set<std::pair<int, int>> bloccate;
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y) {
        const Slot& s = S(x, y);
        EXPECT_EQ(s.position, (Vector2Int{x, y}));
        // Colours alternate by 3 x 3 box, not by cell: the two box indices must agree in parity
        // for color1. Cell (4, 4) is in box (1, 1) and takes color1; cell (3, 0) is in box (1, 0)
        // and takes color2. The corner boxes and the middle one therefore share a colour.
        EXPECT_EQ(s.originalColor, ((x / 3) % 2 == (y / 3) % 2) ? b->color1 : b->color2);
        if (s.isBlocked) {
          bloccate.insert({x, y});
          EXPECT_EQ(s.picture()->color, s.blockedColor);
          EXPECT_FLOAT_EQ(s.transform().localScale().x, b->scale * s.blockedScaleMultiplier);
        }
      }
    // Centred on the board's parent, cells a pitch apart, no larger than maxScale.
    const engine::Vector3 centro = b->gridParent->position();
    // With nine cells a side, (4, 4) is the exact middle, so it must coincide with the parent
    // whatever the scale and the gap are.
    EXPECT_NEAR(S(4, 4).transform().position().x, centro.x, 1e-4);
    EXPECT_NEAR(S(4, 4).transform().position().y, centro.y, 1e-4);
    EXPECT_NEAR(S(1, 0).transform().position().x - S(0, 0).transform().position().x, b->scale + b->gridDistance, 1e-4);
    EXPECT_LE(b->scale, b->maxScale);
    if (d != Difficolta::Hard) {
      EXPECT_TRUE(bloccate.empty());
    } else {
      bool unaDelleDisposizioni = false;
      for (const Grid& g : b->grids) {
        std::set<std::pair<int, int>> attese;
        for (const auto& v : g.configuration) attese.insert({v.x, v.y});
        // The sets must be equal, not just overlap: a layout blocked only in part, or two layouts
        // mixed together, matches none of them. Using sets makes the order of the authored cells
        // irrelevant.
        unaDelleDisposizioni |= attese == bloccate;
      }
      EXPECT_TRUE(unaDelleDisposizioni) << "the blocked cells are exactly one authored layout";
    }
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  // The static instances must be empty again once the scene has closed, or the next game would
  // find a pointer to a destroyed controller.
  EXPECT_EQ(BlockPuzzleController::instance, nullptr);
  EXPECT_EQ(ScoreController::instance, nullptr);
}

TEST_F(BlockPuzzleTest, ShapesAreMirroredInEachAxisAndNeverTurned) {
  ASSERT_NE(AvviaPronto(), nullptr) << Registro();
  std::map<std::pair<int, int>, int> visti;
  for (int i = 0; i < 60; ++i) {
    Piece* p = b->CreatePiece({0, -7.8f});
    ASSERT_NE(p, nullptr);
    // The drawn shape is one of the authored ones, mirrored by `rotation`.
    bool trovata = false;
    for (const PieceInfo& info : b->pieces) {
      // Shapes of another size are skipped first, as the cell by cell comparison below indexes
      // both lists with the same k.
      if (info.shape.size() != p->positions.size()) continue;
      bool uguale = true;
      for (size_t k = 0; k < info.shape.size(); ++k)
        uguale &= p->positions[k] == Vector2Int{p->rotation.x * info.shape[k].x, p->rotation.y * info.shape[k].y};
      trovata |= uguale;
    }
    EXPECT_TRUE(trovata);
    for (size_t k = 0; k < p->tiles.size(); ++k) EXPECT_EQ(p->tiles[k]->pivotOffset, p->positions[k]);
    ASSERT_TRUE(p->pivot);
    // Mirroring multiplies by 1 or -1, so the cell (0, 0) stays where it is and the pivot remains
    // the tile at zero in all four mirrorings.
    EXPECT_EQ(p->pivot->pivotOffset, (Vector2Int{0, 0}));
    ++visti[{p->rotation.x, p->rotation.y}];
    std::erase_if(b->alivePieces, [p](const auto& r) { return r.get() == p; });
    engine::DestroyImmediate(&p->gameObject());
  }
  // If the four mirrorings are equally likely, 60 draws miss one of them about once in eight
  // million runs, so a failure here means a mirroring that is not drawn.
  EXPECT_EQ(visti.size(), 4u) << "all four mirrorings occur";
}

// ---- fit test and preview ----

struct CasoAnteprima {
  const char* nome;
  // Both kinds fill a row, column or box, but they are kept apart because a blocked cell keeps its
  // own colour in the preview.
  std::vector<Vector2Int> occupate, bloccate;
  Forma forma;
  Vector2Int dove;
  int coperte;       // cells in `highlight`
  int daCancellare;  // cells in `scoreHighlight`
};

// The expected counts are sizes of unions, because a cell shared by two groups is listed once: a
// crossing row and column give 9 + 9 - 1 = 17, and a row with a box it runs through gives 9 + 9 -
// 3 = 15. Where the piece does not fit, both counts are 0, even if some of its cells lie over free
// ones.
TEST_F(BlockPuzzleTest, ThePreviewShowsTheCoveredCellsAndTheGroupsADropWouldComplete) {
  auto riga0 = Riga(0, {3, 4});
  std::vector<Vector2Int> rigaEColonna = Riga(0, {4});
  for (const auto& v : Colonna(4, {0})) rigaEColonna.push_back(v);
  std::vector<Vector2Int> rigaEScatola = Riga(0, {0, 1});
  for (int x = 0; x < 3; ++x)
    for (int y = 1; y < 3; ++y) rigaEScatola.push_back({x, y});
  rigaEScatola.push_back({2, 0});
  const std::vector<CasoAnteprima> casi = {
      {"empty board", {}, {}, {{0, 0}, {1, 0}}, {0, 0}, 2, 0},
      {"completes row 0", riga0, {}, {{0, 0}, {1, 0}}, {3, 0}, 2, 9},
      {"blocked cells count as filled", Riga(4, {0, 7, 8}), {{0, 4}, {8, 4}}, {{0, 0}}, {7, 4}, 1, 9},
      {"over an occupied cell", {{1, 0}}, {}, {{0, 0}, {1, 0}}, {0, 0}, 0, 0},
      {"over a blocked cell", {}, {{1, 0}}, {{0, 0}, {1, 0}}, {0, 0}, 0, 0},
      {"partly outside the board", {}, {}, {{0, 0}, {1, 0}}, {8, 0}, 0, 0},
      {"a row and a column that cross", rigaEColonna, {}, {{0, 0}}, {4, 0}, 1, 17},
      {"a row and a box share cells once", rigaEScatola, {}, {{0, 0}, {1, 0}}, {0, 0}, 2, 15},
  };
  ASSERT_NE(AvviaPronto(), nullptr) << Registro();
  for (const CasoAnteprima& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // The preview of the previous case is cleared before the cells are reset, so no highlight or
    // colour from it can reach this case. All 81 cells then start free and unblocked.
    b->TotalClear();
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y) {
        S(x, y).isBlocked = false;
        S(x, y).SetOccupied(false);
      }
    Occupa(caso.occupate);
    for (const auto& v : caso.bloccate) S(v.x, v.y).SetBlocked();
    Piece* p = PezzoCon(caso.forma);
    ASSERT_NE(p, nullptr);
    b->CheckPiece(&S(caso.dove.x, caso.dove.y), p);
    EXPECT_EQ(static_cast<int>(b->highlight.size()), caso.coperte);
    EXPECT_EQ(static_cast<int>(b->scoreHighlight.size()), caso.daCancellare);
    for (const auto& ref : b->highlight) EXPECT_TRUE(ref->isHighlighted);
    // Three states meet in this set. Blocked cells keep their colour, occupied cells take the
    // clearing colour, and the free cells under the piece are not checked for colour here.
    for (const Slot* s : b->scoreHighlight) {
      if (s->isBlocked) EXPECT_EQ(s->picture()->color, s->blockedColor) << "blocked cells keep their colour";
      else if (!s->isFree) EXPECT_EQ(s->picture()->color, s->scoreHighlightColor);
    }
    // The tiles lying in completed groups light up, the others do not.
    for (size_t k = 0; k < p->tiles.size(); ++k) {
      // In the case partly outside the board the second tile lies over (9, 0), where SlotAt gives
      // null; such a tile counts as in no group. The const_cast only serves the lookup, since the
      // set holds non-const pointers.
      const Slot* sotto = b->SlotAt(caso.dove.x + p->positions[k].x, caso.dove.y + p->positions[k].y);
      const bool inGruppo = sotto && b->scoreHighlight.count(const_cast<Slot*>(sotto)) > 0;
      EXPECT_EQ(p->tiles[k]->isHighlighted, inGruppo);
    }
    b->TotalClear();
    EXPECT_TRUE(b->highlight.empty());
    EXPECT_TRUE(b->scoreHighlight.empty());
    for (const auto& t : p->tiles) EXPECT_FALSE(t->isHighlighted);
    std::erase_if(b->alivePieces, [p](const auto& r) { return r.get() == p; });
    engine::DestroyImmediate(&p->gameObject());
  }
}

TEST_F(BlockPuzzleTest, APieceIsAvailableOnlyWhereAllItsCellsAreFree) {
  struct Caso {
    const char* nome;
    Forma forma;
    std::vector<Vector2Int> libere, bloccate;  // every other cell is occupied
    bool disponibile;
  };
  const std::vector<Caso> casi = {
      {"a dot in the last free cell", {{0, 0}}, {{8, 8}}, {}, true},
      {"a domino with one free cell", {{0, 0}, {1, 0}}, {{8, 8}}, {}, false},
      {"a domino in two free cells", {{0, 0}, {1, 0}}, {{3, 5}, {4, 5}}, {}, true},
      {"a domino whose only place holds a blocked cell", {{0, 0}, {1, 0}}, {{3, 5}}, {{4, 5}}, false},
      {"a vertical domino by a horizontal gap", {{0, 0}, {0, 1}}, {{3, 5}, {4, 5}}, {}, false},
  };
  ASSERT_NE(AvviaPronto(), nullptr) << Registro();
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y) {
        S(x, y).isBlocked = false;
        S(x, y).SetOccupied(true);
      }
    for (const auto& v : caso.libere) S(v.x, v.y).SetOccupied(false);
    for (const auto& v : caso.bloccate) {
      // The cell is freed before it is blocked, so the piece is refused because of the block alone
      // and not because the cell is also occupied.
      S(v.x, v.y).SetOccupied(false);
      S(v.x, v.y).SetBlocked();
    }
    Piece* p = PezzoCon(caso.forma);
    ASSERT_NE(p, nullptr);
    p->UpdateAvailability();
    EXPECT_EQ(p->isAvailable, caso.disponibile);
    for (const auto& t : p->tiles) EXPECT_EQ(t->picture()->color, caso.disponibile ? t->originalColor : t->unavailableColor);
    std::erase_if(b->alivePieces, [p](const auto& r) { return r.get() == p; });
    engine::DestroyImmediate(&p->gameObject());
  }
}

TEST_F(BlockPuzzleTest, TheClosestCellIsNoneBeyondOneCellOfTheBoard) {
  ASSERT_NE(AvviaPronto(), nullptr) << Registro();
  // The two opposite corner cells bound the board: a has the lowest x and y, z the highest.
  const engine::Vector3 a = S(0, 0).transform().position(), z = S(8, 8).transform().position();
  const float s = b->scale;
  struct Caso {
    engine::Vector2 punto;
    const Slot* atteso;
  };
  // The limit is one cell size, b->scale, measured from the centre of the border cell, and not the
  // pitch, which also contains the gap. At a scale of 1, a point 0.99 to the left of the first
  // cell still picks it, and one 1.01 away picks none.
  const std::vector<Caso> casi = {
      {{a.x, a.y}, &S(0, 0)},
      {{z.x, z.y}, &S(8, 8)},
      {{a.x - 0.99f * s, a.y}, &S(0, 0)},
      {{a.x - 1.01f * s, a.y}, nullptr},
      {{z.x, z.y + 1.01f * s}, nullptr},
      {{(a.x + z.x) / 2, (a.y + z.y) / 2}, &S(4, 4)},
  };
  for (const Caso& caso : casi) EXPECT_EQ(b->GetClosestSlot(caso.punto), caso.atteso) << caso.punto.x << "," << caso.punto.y;
}

// ---- drag, placement and dealing ----

TEST_F(BlockPuzzleTest, ADropThatFitsPlacesThePieceAndOneThatDoesNotReturnsIt) {
  ASSERT_NE(AvviaPronto(), nullptr) << Registro();
  Piece* p = Piece0();
  const engine::Vector2 origine = p->origin;
  // Far outside the board: back to the spawn place, nothing else changes.
  h.Drag(0, Schermo(p->transform().position()), {360, 1250}, 0.4);
  // The piece travels back over several frames and stays locked until it arrives, so its position
  // is compared only after that.
  ASSERT_TRUE(h.RunUntil([&] { return !p->locked; }, 2));
  EXPECT_EQ(p->transform().position().x, origine.x);
  EXPECT_FLOAT_EQ(p->transform().localScale().x, p->scaleReduction);
  EXPECT_EQ(b->turns, 0);
  EXPECT_EQ(ScoreController::instance->score, 0);
  // On the board: placed, its cells occupied, its tiles counted.
  const int tessere = static_cast<int>(p->tiles.size());
  // A Ref turns false when its object is destroyed, while the raw pointer p would dangle. After
  // the drop only `ref` and the tile count taken beforehand may be used.
  engine::Ref<Piece> ref(p);
  Trascina(*p, 4, 4);
  h.Step(2);
  EXPECT_FALSE(ref) << "a placed piece is destroyed";
  EXPECT_EQ(b->turns, 1);
  EXPECT_EQ(b->streak, 0);
  int occupate = 0;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) occupate += S(x, y).isFree ? 0 : 1;
  EXPECT_EQ(occupate, tessere);
  EXPECT_EQ(ScoreController::instance->score, tessere) << "a placement that clears nothing earns its tiles";
  // At Medium the freed place stays empty until the whole set of three has been placed.
  EXPECT_EQ(b->alivePieces.size(), 2u);
}

TEST_F(BlockPuzzleTest, AReleaseDuringTheGrabReturnsThePieceOnceTheGrabHasEnded) {
  ASSERT_NE(AvviaPronto(), nullptr) << Registro();
  Piece* p = Piece0();
  const engine::Vector2 origine = p->origin;
  // A tap lifts the finger before the grab has finished, which is the case where the release must
  // wait instead of being lost.
  h.Tap(0, Schermo(p->transform().position()));
  EXPECT_TRUE(p->locked) << "grabbed";
  ASSERT_TRUE(h.RunUntil([&] { return !p->locked; }, 2)) << "the piece came back and can be grabbed again";
  EXPECT_FALSE(p->isDragging);
  EXPECT_EQ(p->transform().position().x, origine.x);
  EXPECT_EQ(p->transform().position().y, origine.y);
  EXPECT_FLOAT_EQ(p->transform().localScale().x, p->scaleReduction);
  EXPECT_EQ(b->turns, 0);
  // Presses are ignored while a clearing runs.
  b->canTap = false;
  h.FingerDown(0, Schermo(p->transform().position()));
  h.Step(2);
  EXPECT_FALSE(p->locked);
  // The finger is lifted again so that the ignored press does not remain held.
  h.FingerUp(0);
  h.Step();
}

TEST_F(BlockPuzzleTest, EasyReplacesEachPlacedPieceAndMediumDealsAfterEveryThird) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(AvviaPronto(d), nullptr) << Registro();
    // The three cells lie in three different boxes and share at most a row or a column in pairs,
    // so single tiles there complete nothing and no clearing delays the deal.
    const Vector2Int dove[3] = {{0, 0}, {0, 6}, {6, 0}};
    for (int i = 0; i < 3; ++i) {
      Piece* p = Piece0();
      ASSERT_NE(p, nullptr);
      DaiForma(*p, {{0, 0}});
      // Place takes the piece out of the offered list but neither destroys it nor replaces it at
      // Easy; the lines below do both, in the order that reads p->origin while p is still alive.
      ASSERT_TRUE(b->Place(&S(dove[i].x, dove[i].y), p));
      const engine::Vector2 origine = p->origin;
      if (d == Difficolta::Easy) b->CreatePiece(origine);  // as the release does
      engine::Destroy(&p->gameObject());
      h.Step(2);
      // Easy goes from three to two and back to three with each placement. Medium counts down to 2
      // and then 1, and the third placement brings it back to 3 by itself.
      if (d == Difficolta::Easy) EXPECT_EQ(b->alivePieces.size(), 3u);
      else if (i < 2) EXPECT_EQ(b->alivePieces.size(), static_cast<size_t>(2 - i)) << "nothing new before the third";
      else EXPECT_EQ(b->alivePieces.size(), 3u) << "three new pieces after the third";
      ASSERT_TRUE(h.RunUntil([&] { return !Piece0()->locked; }, 2));
    }
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// ---- clearing in waves ----

TEST_F(BlockPuzzleTest, ARowAColumnAndABoxClearInWavesFromThePlacedCell) {
  ASSERT_NE(AvviaPronto(), nullptr) << Registro();
  // Row 4 and column 4 give eight cells each without the centre, and the four corners of the
  // middle box add the rest: 20 cells, and the dot at (4, 4) makes 21.
  std::vector<Vector2Int> piene = Riga(4, {4});
  for (const auto& v : Colonna(4, {4})) piene.push_back(v);
  for (int x = 3; x < 6; ++x)
    for (int y = 3; y < 6; ++y)
      if (x != 4 && y != 4) piene.push_back({x, y});
  Occupa(piene);
  Piece* p = PezzoCon({{0, 0}});
  ASSERT_NE(p, nullptr);
  const int prima = ScoreController::instance->score;
  ASSERT_TRUE(b->Place(&S(4, 4), p));
  EXPECT_EQ(b->scoreHighlight.size(), 21u);
  EXPECT_EQ(b->streak, 1);
  EXPECT_FALSE(b->canTap) << "no grab while cells pop";
  // The score moves at the placement, before a cell has popped. The last argument is 0 because a
  // placement that clears earns nothing for its own tile; only the 21 cleared cells count, at
  // streak 1.
  EXPECT_EQ(ScoreController::instance->score - prima, ScoreController::Gain(ScoreController::instance->comboEquation, 1, 21, 0));
  // Record the frame each cell becomes free again.
  std::map<std::pair<int, int>, int> liberata;
  // Each cell is noted the first time it is seen free. The other 60 cells are free from the start,
  // so the condition restricts the record to the 21 that must pop. The limit of 120 frames ends
  // the loop if one never does.
  for (int frame = 0; frame < 120 && liberata.size() < 21; ++frame) {
    h.Step();
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y)
        if (S(x, y).isFree && !liberata.count({x, y}) && (x == 4 || y == 4 || (x >= 3 && x < 6 && y >= 3 && y < 6)))
          liberata[{x, y}] = frame;
  }
  ASSERT_EQ(liberata.size(), 21u);
  std::map<int, std::set<int>> frameDiDistanza;
  // Distance is counted in steps along x and y, so a corner of the box is at 2 and the ends of the
  // row at 4. The waves hold 1, 4, 8, 4 and 4 cells, which add up to 21.
  for (const auto& [cella, frame] : liberata) frameDiDistanza[std::abs(cella.first - 4) + std::abs(cella.second - 4)].insert(frame);
  ASSERT_EQ(frameDiDistanza.size(), 5u) << "distances 0 to 4, one wave each";
  // Starts below any frame number so that a first wave in frame 0 still passes. The map is sorted
  // by distance, so each wave is compared with the nearer one before it.
  int precedente = -1;
  for (const auto& [distanza, frames] : frameDiDistanza) {
    EXPECT_EQ(frames.size(), 1u) << "distance " << distanza << " pops in one wave";
    EXPECT_GT(*frames.begin(), precedente) << "distance " << distanza << " pops after the nearer ones";
    precedente = *frames.begin();
  }
  ASSERT_TRUE(h.RunUntil([&] { return b->canTap; }, 2));
  EXPECT_TRUE(b->scoreHighlight.empty());
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) EXPECT_FALSE(S(x, y).isHighlighted) << x << "," << y;
  // A crossing of groups shows the combo message at streak 1.
  EXPECT_EQ(b->streakText->text, b->comboString.GetStringaTradotta());
}

TEST_F(BlockPuzzleTest, TheStreakMessageCountsClearingPlacementsInARow) {
  ASSERT_NE(AvviaPronto(), nullptr) << Registro();
  struct Passo {
    bool cancella;
    int streak;
    std::string messaggio;  // empty: no text shown
  };
  const std::string parola = b->streakString.GetStringaTradotta();
  // The message starts at the second clearing in a row; a placement that clears nothing resets the
  // count, so the clearing after it is number 1 again and shows no text.
  const std::vector<Passo> passi = {{true, 1, ""}, {true, 2, "2x " + parola}, {true, 3, "3x " + parola},
                                    {false, 0, ""}, {true, 1, ""}};
  for (size_t i = 0; i < passi.size(); ++i) {
    SCOPED_TRACE(i);
    // Emptied before each step, or the previous step's message would be taken for a new one where
    // none is expected.
    b->streakText->text.clear();
    // With row 0 full except for (0, 0), a dot there clears it. A step that must not clear puts
    // its dot at (0, 8), which completes no group and is freed again at the end of the step.
    if (passi[i].cancella) Occupa(Riga(0, {0}));
    Piece* p = PezzoCon({{0, 0}});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(b->Place(&S(0, passi[i].cancella ? 0 : 8), p));
    EXPECT_EQ(b->streak, passi[i].streak);
    h.RunFor(0.2);
    EXPECT_EQ(b->streakText->text, passi[i].messaggio);
    if (!passi[i].messaggio.empty()) {
      const int n = static_cast<int>(b->streakSizes.size());
      // The streak itself is the index, limited to the last entry: with five entries, streak 2
      // uses entry 2 and a streak of 7 would use entry 4.
      EXPECT_EQ(b->streakText->color, b->streakColors[static_cast<size_t>(std::min(passi[i].streak, n - 1))]);
    }
    ASSERT_TRUE(h.RunUntil([&] { return b->canTap; }, 2));
    S(0, 8).SetOccupied(false);
    engine::Destroy(&p->gameObject());
  }
}

// ---- game over ----

TEST_F(BlockPuzzleTest, GameOverComesOnceWhenNoPieceFitsAndTheButtonReportsOnce) {
  ASSERT_NE(AvviaPronto(), nullptr) << Registro();
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) S(x, y).SetOccupied(true);
  // Several requests in one frame.
  b->UpdatePiecesAvailability();
  b->UpdatePiecesAvailability();
  b->TryGameOver();
  b->TryGameOver();
  h.RunFor(0.15);
  EXPECT_FALSE(b->gameOver->activeSelf()) << "the test waits 0.2 s";
  ASSERT_TRUE(h.RunUntil([&] { return b->isGameOver(); }, 1));
  EXPECT_TRUE(b->gameOver->activeSelf());
  h.RunFor(3);
  // Exactly one of the two objects may show; both on or both off fails.
  EXPECT_TRUE(b->noNewScoreObject->activeSelf() != b->newScoreObject->activeSelf());
  EXPECT_TRUE(b->mediumElement[0]->activeSelf());
  EXPECT_FALSE(b->easyElement[0]->activeSelf());
  EXPECT_FALSE(c->UI->activeSelf()) << "the shell's in-game UI faded out and was hidden";
  // Two presses in a row must report the end of the game once; the shell logs a line for a
  // repeated report, and the count at the end of the test must be 0.
  b->ReturnToMenu();
  b->ReturnToMenu();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::SINGLE_GAME_OVER);
  EXPECT_EQ(ContaLog("Duplicate GameFinishedSingle"), 0) << Registro();
}

TEST_F(BlockPuzzleTest, NoGameOverWhileAClearingStillMakesRoom) {
  ASSERT_NE(AvviaPronto(), nullptr) << Registro();
  // Everything full but (0, 0); a dot there completes row 0, and the remaining pieces fit only
  // once the row has popped.
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if (x || y) S(x, y).SetOccupied(true);
  b->delayBeforeAnimation = 0.6f;  // a clearing slower than the test's 0.2 s
  Piece* p = PezzoCon({{0, 0}});
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(b->Place(&S(0, 0), p));
  engine::Destroy(&p->gameObject());
  b->TryGameOver();
  ASSERT_TRUE(h.RunUntil([&] { return b->canTap; }, 3));
  // Longer than the 0.2 s delay of the game-over test, so a test asked for when the clearing ended
  // has run by now.
  h.RunFor(0.5);
  bool qualcunoEntra = false;
  for (const auto& r : b->alivePieces) qualcunoEntra |= r->isAvailable;
  // The other offered pieces are drawn at random, so no fixed outcome is expected: the game must
  // be over exactly when none of them is available on the board as it is after the clearing.
  EXPECT_EQ(b->isGameOver(), !qualcunoEntra);
}

TEST_F(BlockPuzzleTest, TheLastPieceOfASetPlacedQuicklyIsNoGameOver) {
  // The second placement asks for a game-over test; when the third comes just before it runs,
  // for a moment no piece is offered at all while the new set is dealt. Every gap is tried.
  for (int attesa = 1; attesa <= 30; ++attesa) {
    SCOPED_TRACE(attesa);
    ASSERT_NE(AvviaPronto(Difficolta::Medium), nullptr) << Registro();
    const Vector2Int dove[3] = {{0, 0}, {0, 6}, {6, 0}};
    for (int i = 0; i < 3; ++i) {
      Piece* p = Piece0();
      DaiForma(*p, {{0, 0}});
      ASSERT_TRUE(b->Place(&S(dove[i].x, dove[i].y), p));
      engine::Destroy(&p->gameObject());
      // Only the gap between the second and the third placement varies, from 1 to 30 steps, so
      // that the third falls before, at and after the moment the pending test runs.
      h.Step(i == 1 ? attesa : 1);
    }
    // Leaves time for any pending game-over test to run against the newly dealt set.
    h.RunFor(1);
    ASSERT_FALSE(b->isGameOver());
    EXPECT_EQ(b->alivePieces.size(), 3u);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// ---- whole games ----

TEST_F(BlockPuzzleTest, AGameAtEachDifficultyIsPlayedByFingerToItsGameOver) {
  // The shell's own screens hold effects too: only the game's must go.
  const size_t effettiDelGuscio = engine::FindObjectsOfType<engine::ParticleSystem>(true).size();
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(AvviaPronto(d), nullptr) << Registro();
    ASSERT_TRUE(GiocaFinoAllaFine()) << "turns " << b->turns;
    EXPECT_GT(b->turns, 3);
    // The score is read while the game is open, because ScoreController goes away with the scene.
    const int punti = ScoreController::instance->score;
    EXPECT_GT(punti, 0);
    h.RunFor(3);
    engine::Ref<engine::GameObject> gioco(&b->gameObject());
    h.Tap(0, PuntoMenu());
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::SINGLE_GAME_OVER);
    EXPECT_FALSE(gioco);
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_EQ(BlockPuzzleController::instance, nullptr);
    EXPECT_EQ(ScoreController::instance, nullptr);
    // Nothing of the game is left: cells, pieces, tiles, pop copies and effects went with it.
    EXPECT_TRUE(engine::FindObjectsOfType<Slot>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<Piece>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<PieceTile>(true).empty());
    EXPECT_EQ(engine::FindObjectsOfType<engine::ParticleSystem>(true).size(), effettiDelGuscio);
    // The score was stored for this difficulty, and survives a restart of the store.
    const std::string file = engine::Prefs().path();
    // Closing the store and clearing the cache force the record to be read back from the file;
    // with either still in memory, a score that was never written would pass too.
    engine::Prefs().Close();
    TemporalHighscores::ClearCache();
    ASSERT_TRUE(engine::Prefs().Open(file));
    TemporalHighscores* r = TemporalHighscores::FindOrInitialize("62_BLOCKPUZZLE", static_cast<int>(d));
    EXPECT_EQ(r->allTimeHighscore, punti);
    EXPECT_EQ(r->GetToday(), punti);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

// ---- score and ladder ----

TEST_F(BlockPuzzleTest, TheGainOfAPlacement) {
  // The gain is the tiles placed plus the streak times e.x n² + e.y n + e.z, cut to a whole number
  // before the multiplication. For n = 9 this is 8.1 + 9 + 0.5 = 17.6, so 17, and streak 2 earns
  // 34 and not 35. For n = 21 it is 65.6, so streak 3 with two tiles earns 2 + 3 x 65 = 197.
  const engine::Vector3 e{0.1f, 1, 0.5f};
  struct Caso {
    int streak, cancellate, posate, atteso;
  };
  for (const Caso& k : {Caso{0, 0, 4, 4}, Caso{0, 0, 1, 1}, Caso{1, 9, 1, 1 + 17}, Caso{2, 9, 0, 2 * 17},
                        Caso{1, 17, 0, 46}, Caso{3, 21, 2, 2 + 3 * 65}})
    EXPECT_EQ(ScoreController::Gain(e, k.streak, k.cancellate, k.posate), k.atteso)
        << k.streak << " " << k.cancellate << " " << k.posate;
}

// One run up the ladder of bests: the stored record, the target expected at the start, the targets
// after each gain, and the best step beaten at the end. `passoRecord` is compared only when
// `record` is true.
struct CasoScala {
  const char* nome;
  std::vector<int> giorni;  // daily bests, today first
  int sempre;
  ScoreType inizio;
  std::vector<std::pair<int, ScoreType>> dopo;  // points gained, the target afterwards
  bool record;
  ScoreType passoRecord;
};

class BlockPuzzleLadderTest : public BlockPuzzleTest, public ::testing::WithParamInterface<CasoScala> {};

TEST_P(BlockPuzzleLadderTest, TheTargetClimbsTheLadderOfBests) {
  const CasoScala& caso = GetParam();
  ASSERT_NE(Avvia(), nullptr) << Registro();
  TemporalHighscores* r = TemporalHighscores::FindOrInitialize("62_BLOCKPUZZLE", 1);
  // The record is filled in during the countdown, before the first target is checked. The date
  // must be today's, or the first entry of the list would not stand for today.
  r->dailyScores = caso.giorni;
  r->dateOfLastDailyScore = PeltoFramework::DateTime::Now().Date();
  r->allTimeHighscore = caso.sempre;
  ScoreController* sc = ScoreController::instance;
  ASSERT_TRUE(h.RunUntil([&] { return b->canTap; }, 6));
  EXPECT_EQ(sc->currentSettings().scoreType, caso.inizio);
  h.RunFor(2.5);  // the opening animation
  EXPECT_FALSE(sc->blocked);
  for (const auto& [punti, dopo] : caso.dopo) {
    // With no streak and no cleared cells, the gain is exactly `punti`. The gains add up: in the
    // week and month case the score goes 55, 70, 210.
    sc->AddScore(0, 0, punti);
    EXPECT_EQ(sc->currentSettings().scoreType, dopo) << "at score " << sc->score;
    h.RunFor(0.5);
  }
  const auto [record, passo] = sc->HasNewRecord();
  EXPECT_EQ(record, caso.record);
  if (caso.record) {
    ASSERT_NE(passo, nullptr);
    EXPECT_EQ(passo->scoreType, caso.passoRecord);
  }
  EXPECT_EQ(r->allTimeHighscore, std::max(caso.sempre, sc->score)) << "stored at every placement";
}

// A step is left only when the score is above it, and steps with the same value are passed
// together. With a week's best of 50, a month's of 80 and 200 overall, 55 moves the target to the
// month, 70 leaves it there and 210 passes everything. When day, week and month all stand at 30,
// the target starts at the month, and a score of 30 beats none of them.
INSTANTIATE_TEST_SUITE_P(
    Casi, BlockPuzzleLadderTest,
    ::testing::Values(
        CasoScala{"FirstGameEver", {}, 0, ScoreType::ALLTIME, {{3, ScoreType::NEWRECORD}, {4, ScoreType::NEWRECORD}}, true, ScoreType::ALLTIME},
        CasoScala{"WeekThenMonthThenRecord", {0, 0, 50, 0, 0, 0, 0, 0, 80}, 200, ScoreType::WEEKLY,
                  {{55, ScoreType::MONTHLY}, {15, ScoreType::MONTHLY}, {140, ScoreType::NEWRECORD}}, true, ScoreType::ALLTIME},
        CasoScala{"EqualBestsMoveOn", {0, 50, 0, 0, 0, 0, 0, 0, 50}, 90, ScoreType::MONTHLY, {{60, ScoreType::ALLTIME}}, true,
                  ScoreType::MONTHLY},
        CasoScala{"TodayTiedIsNoRecord", {30}, 100, ScoreType::MONTHLY, {{30, ScoreType::MONTHLY}}, false, ScoreType::DAILY},
        CasoScala{"ADailyRecordOnly", {20, 0, 0, 60}, 100, ScoreType::DAILY, {{30, ScoreType::MONTHLY}, {20, ScoreType::MONTHLY}}, true,
                  ScoreType::DAILY}),
    [](const ::testing::TestParamInfo<CasoScala>& i) { return std::string(i.param.nome); });

// ---- stored keys ----

TEST_F(BlockPuzzleTest, OldStoredKeysMoveOnceAndLoseNothing) {
  engine::PrefStore& prefs = engine::Prefs();
  const std::string vecchio = "TemporalHighscores.blockpuzzle.$", nuovo = "TemporalHighscores.62_BLOCKPUZZLE.";
  // Three situations are prepared: difficulty 0 has only old keys, which must move unchanged;
  // difficulty 2 has both, so they must be merged; difficulty 1 has none and must stay without.
  prefs.SetString(vecchio + "0.dailyScores", "40,10");
  prefs.SetInt(vecchio + "0.allTimeHighscore", 1);
  prefs.SetString(vecchio + "0.dateOfLastDailyScore", "2026-01-02T00:00:00");
  prefs.SetInt(vecchio + "2.allTimeHighscore", 70);
  prefs.SetInt(nuovo + "2.allTimeHighscore", 90);  // this installation's own best is higher
  prefs.SetString(nuovo + "2.dailyScores", "5");
  prefs.SetString(vecchio + "2.dailyScores", "3");
  prefs.Save();
  BlockPuzzleController::MigrateOldData();
  EXPECT_EQ(prefs.GetInt(nuovo + "0.allTimeHighscore", -1), 1);
  EXPECT_EQ(prefs.GetString(nuovo + "0.dailyScores"), "40,10");
  EXPECT_EQ(prefs.GetString(nuovo + "0.dateOfLastDailyScore"), "2026-01-02T00:00:00");
  EXPECT_EQ(prefs.GetInt(nuovo + "2.allTimeHighscore", -1), 90) << "the higher best stays";
  EXPECT_EQ(prefs.GetString(nuovo + "2.dailyScores"), "5") << "the newer daily list stays";
  // The old keys must go even where their value lost to the newer one, so that a later move has
  // nothing left to apply.
  for (const char* k : {"0.dailyScores", "0.allTimeHighscore", "0.dateOfLastDailyScore", "2.allTimeHighscore", "2.dailyScores"})
    EXPECT_FALSE(prefs.HasKey(vecchio + k)) << k;
  EXPECT_FALSE(prefs.HasKey(nuovo + "1.allTimeHighscore")) << "nothing is made up for a difficulty never played";
  // Moved keys are on disk: a restart of the store still has them.
  const std::string file = prefs.path();
  prefs.Close();
  ASSERT_TRUE(prefs.Open(file));
  EXPECT_EQ(prefs.GetInt(nuovo + "0.allTimeHighscore", -1), 1);
  EXPECT_FALSE(prefs.HasKey(vecchio + "0.allTimeHighscore"));
  // Opening the game reads them; a second move finds nothing to do.
  BlockPuzzleController::MigrateOldData();
  EXPECT_EQ(prefs.GetInt(nuovo + "0.allTimeHighscore", -1), 1);
  EXPECT_EQ(prefs.GetString(nuovo + "0.dailyScores"), "40,10");
}

TEST_F(BlockPuzzleTest, UnreadableStoredScoresCountAsNoneWithOneLoggedLine) {
  // A record of today, stored, then its daily list damaged on disk.
  TemporalHighscores* r = TemporalHighscores::FindOrInitialize("62_BLOCKPUZZLE", 1);
  r->TrackScore(12);
  // The second entry is no number. The overall best is set to 0 as well, so that an unreadable
  // list leaves no best at all, and the cache is cleared so that the game reads these stored
  // values instead of the object still in memory.
  engine::Prefs().SetString("TemporalHighscores.62_BLOCKPUZZLE.1.dailyScores", "12,x,7");
  engine::Prefs().SetInt("TemporalHighscores.62_BLOCKPUZZLE.1.allTimeHighscore", 0);
  TemporalHighscores::ClearCache();
  ASSERT_NE(AvviaPronto(), nullptr) << Registro();
  h.RunFor(0.5);
  ScoreController* sc = ScoreController::instance;
  ASSERT_NE(sc->temporalHighscores, nullptr);
  // The whole list is dropped, including the readable 12 at its head, which would otherwise count
  // as today's best.
  EXPECT_EQ(sc->temporalHighscores->GetToday(), 0);
  EXPECT_EQ(sc->currentSettings().scoreType, ScoreType::ALLTIME);
  // The exception thrown by std::stoi names the function in its text, which is what is searched
  // for. A single line shows that the list is not parsed again and again.
  EXPECT_EQ(ContaLog("stoi"), 1) << Registro();
}

// ---- bad templates ----

using CasoGuasto = shelltest::CasoGuasto<BlockPuzzleController>;

class BlockPuzzleTemplateGuasto : public BlockPuzzleTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(BlockPuzzleTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  // Each case changes the template in one way through `guasta`, and the controller must refuse it
  // with the message that names the field. The messages are compared in full, so a change of
  // wording in the controller must be repeated in the table below.
  const CasoGuasto& caso = GetParam();
  BlockPuzzleController* k = AvviaGuasto<BlockPuzzleController>("62_BLOCKPUZZLE", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("BlockPuzzleController: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, BlockPuzzleTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoShapes", [](BlockPuzzleController& k) { k.pieces.clear(); }, "pieces needs at least one shape"},
        CasoGuasto{"NoHardShapes",
                   [](BlockPuzzleController& k) {
                     // Only Easy shapes remain, so the list is not empty and passes the first
                     // check, but a draw of a harder shape would find none.
                     std::erase_if(k.pieces, [](const PieceInfo& p) { return p.difficulty != Difficolta::Easy; });
                   },
                   "pieces needs a Medium shape (difficulty.y can draw one)"},
        CasoGuasto{"ShapeWithoutPivot", [](BlockPuzzleController& k) { k.pieces[1].shape = {{1, 0}, {2, 0}}; },
                   "pieces[1].shape needs the pivot (0, 0)"},
        CasoGuasto{"NoGrids", [](BlockPuzzleController& k) { k.grids.clear(); }, "grids needs at least one layout"},
        CasoGuasto{"GridOffTheBoard", [](BlockPuzzleController& k) { k.grids[0].configuration[0] = {9, 0}; },
                   "grids[0].configuration has a cell outside the board"},
        CasoGuasto{"StreakListsOfDifferentLength", [](BlockPuzzleController& k) { k.streakColors.erase(k.streakColors.begin()); },
                   "streakColors needs as many entries as streakSizes (5), found 4"},
        CasoGuasto{"NoStreakSizes",
                   [](BlockPuzzleController& k) {
                     // Both lists are emptied together; clearing one alone would be reported as a
                     // difference in length instead.
                     k.streakSizes.clear();
                     k.streakColors.clear();
                   },
                   "streakSizes needs at least one entry"},
        CasoGuasto{"LadderWithoutItsLastStep",
                   [](BlockPuzzleController& k) {
                     // The ScoreController sits on a child object, and `true` includes inactive
                     // ones. Removing entry 4, the last of five, leaves the ladder without its
                     // final step; the message then carries both controllers' names.
                     auto& passi = k.gameObject().GetComponentInChildren<ScoreController>(true)->settings;
                     passi.erase(passi.begin() + 4);
                   },
                   "ScoreController: settings needs 5 steps"},
        CasoGuasto{"PiecesThatCannotBeGrabbed", [](BlockPuzzleController& k) { k.piecePrefab->touchRadius = 0; },
                   "piecePrefab.touchRadius must be above 0"},
        CasoGuasto{"NoCellSize", [](BlockPuzzleController& k) { k.maxScale = 0; }, "maxScale must be above 0"},
        CasoGuasto{"ANegativeCellSize", [](BlockPuzzleController& k) { k.maxScale = -1.2f; }, "maxScale must be above 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

}  // namespace
