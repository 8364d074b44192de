#pragma once
// A scripted solitaire player for the tests: it reads the table from the running game and plays
// with its finger (quick taps, so every card goes to the first pile that takes it), in this
// order: a card that a foundation takes; a column's face-up run that uncovers a face-down card
// (a king also onto an empty column); the draw window's card onto a column; else the stock. It
// gives up after a whole pass through the stock without a move. Every tap is recorded with its
// pixel and the time since the harness started, so a run can be written as an input script.
#include <functional>
#include <optional>
#include <vector>

#include "Games/Solitaire/SolitaireController.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestHarness.h"

namespace soltest {

using namespace Quorvane::Vessaros::Solitaire;

struct Tocco {
  double t = 0;
  engine::Vector2 pixel;
};

class Giocatore {
 public:
  Giocatore(engine::TestHarness& h, std::function<engine::Vector2(engine::Vector2)> pixel) : h_(h), pixel_(std::move(pixel)) {}

  std::vector<Tocco> tocchi;  // every tap, in order

  // Waits until nothing moves: no pile and no card locked (false after 5 s).
  static bool Fermo(const SolitaireController& s) {
    auto libero = [](const Pile* p) { return !p || !p->locked; };
    if (!libero(s.bigPile.get())) return false;
    for (const auto& g : s.gamePiles) if (!libero(g.get())) return false;
    for (const auto& t : s.targetPiles) if (!libero(t.get())) return false;
    for (const auto& [v, c] : s.cardObjects())
      if (c && c->locked) return false;
    return true;
  }

  void Tocca(engine::Vector2 world) {
    const engine::Vector2 px = pixel_(world);
    tocchi.push_back({engine::Time::time(), px});
    h_.Tap(0, px);
  }

  // One move; false when the player found none (stuck) or the game is ending.
  bool Mossa(SolitaireController& s) {
    if (s.isEnding) return false;
    if (!h_.RunUntil([&] { return Fermo(s) || s.isEnding; }, 5) || s.isEnding) return false;
    h_.Step(2);
    BigPile& stock = *s.bigPile;
    const std::optional<CardInfo> finestra =
        stock.window.y >= 0 && stock.window.y < static_cast<int>(stock.cards.size())
            ? std::optional<CardInfo>(stock.cards[static_cast<size_t>(stock.window.y)])
            : std::nullopt;
    auto accetta = [&](const CardInfo& v, const Pile* tranne) {
      for (const auto& g : s.gamePiles) if (g.get() != tranne && g->CanPlaceHere(v)) return true;
      return false;
    };
    auto centro = [&](const CardInfo& v) {
      const engine::Vector3 p = s.GetCard(v)->transform().position();
      return engine::Vector2{p.x, p.y};
    };
    // 1. onto a foundation
    if (finestra && s.GetPossibleTargetPile(*finestra)) return Fatto(centro(*finestra));
    for (const auto& g : s.gamePiles)
      if (auto top = g->GetPileEnd(); top && s.GetPossibleTargetPile(*top)) return Fatto(centro(*top));
    // 2. a run that uncovers a face-down card
    for (const auto& g : s.gamePiles) {
      size_t f = 0;
      while (f < g->cards.size() && !s.GetCard(g->cards[f])->isRevealed) ++f;
      if (f == 0 || f >= g->cards.size()) continue;
      const CardInfo v = g->cards[f];
      if (!accetta(v, g.get())) continue;
      engine::Vector2 p = centro(v);
      if (f + 1 < g->cards.size()) p.y += 0.75f;  // the visible strip of a covered card
      return Fatto(p);
    }
    // 3. the window's card onto a column
    if (finestra && accetta(*finestra, nullptr)) return Fatto(centro(*finestra));
    // 4. the stock
    if (stock.cards.empty() || ++pressioniSenzaMossa_ > static_cast<int>(stock.cards.size()) + 2) return false;
    const engine::Vector3 p = stock.transform().position();
    Tocca({p.x, p.y});
    return true;
  }

  // Plays until the game is ending or the player is stuck; true when the game ended in a win.
  bool Gioca(SolitaireController& s, int mosseMassime = 2000) {
    for (int i = 0; i < mosseMassime && Mossa(s);) ++i;
    return s.isEnding;
  }

 private:
  bool Fatto(engine::Vector2 world) {
    pressioniSenzaMossa_ = 0;
    Tocca(world);
    return true;
  }
  engine::TestHarness& h_;
  std::function<engine::Vector2(engine::Vector2)> pixel_;
  int pressioniSenzaMossa_ = 0;
};

}  // namespace soltest
