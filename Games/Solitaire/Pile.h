#pragma once
// The base of the three kinds of pile: the seven columns (GamePile), the four foundations
// (TargetPile) and the stock with its draw window (BigPile).
//
// `cards` lists the pile's values bottom first; the last one is the top. A pile is `locked` while
// cards leave or join it, so that no second gesture starts on it in between: Grab locks it and
// the routine that receives the lifted cards (an Insert or a Return) unlocks it.
//
// A pile holds no list before the deal: Setup(nullptr) runs when the object is created, and the
// deal calls Setup with the pile's values.
#include <optional>
#include <vector>

#include "Games/Solitaire/CardInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Quorvane::Vessaros::Solitaire {

class Card;
using CardList = std::vector<engine::Ref<Card>>;

class Pile : public engine::Component {
 public:
  std::vector<CardInfo> cards;  // bottom first
  bool locked = false;

  void Awake() override;

  // The pile's values (nullptr: no list yet). The base makes a new empty list.
  virtual void Setup(const std::vector<CardInfo>* initialCards);
  // Starts receiving cards moved here from elsewhere.
  virtual void Insert(const CardList& moved);
  // Lifts `info` (and whatever the pile gives with it): the lifted card objects, or none.
  virtual CardList Grab(const CardInfo& info);
  // Starts putting back cards this pile gave with Grab.
  virtual void Return(const CardList& moved);
  virtual bool CanPlaceHere(const CardInfo& info) const;
  virtual bool IsGamePile() const { return false; }
  virtual bool IsBigPile() const { return false; }
  virtual bool IsTargetPile() const { return false; }
  virtual void Highlight(bool state);

  // The top value, or none on an empty pile.
  std::optional<CardInfo> GetPileEnd() const;
  // True once Setup has given the pile a list.
  bool hasList() const { return hasList_; }

  static void Reflect(engine::Reflector<Pile>& r);

 protected:
  bool hasList_ = false;
};

}  // namespace Quorvane::Vessaros::Solitaire
