/*
 * Gives the defaults that the pile kinds override: a plain pile accepts, lifts and receives
 * nothing.
 */
#include "Games/Solitaire/Pile.h"

#include "Games/Solitaire/Card.h"

namespace Quorvane::Vessaros::Solitaire {

// The call is virtual, so a GamePile runs its own Setup, which ignores null.
void Pile::Awake() { Setup(nullptr); }

// Ignores its argument; an override has to store the values itself.
void Pile::Setup(const std::vector<CardInfo>* /*initialCards*/) {
  cards.clear();
  hasList_ = true;
}

void Pile::Insert(const CardList& /*moved*/) {}

CardList Pile::Grab(const CardInfo& /*info*/) { return {}; }

void Pile::Return(const CardList& /*moved*/) {}

bool Pile::CanPlaceHere(const CardInfo& /*info*/) const { return false; }

void Pile::Highlight(bool /*state*/) {}

std::optional<CardInfo> Pile::GetPileEnd() const {
  if (cards.empty()) return std::nullopt;
  return cards.back();
}

void Pile::Reflect(engine::Reflector<Pile>& /*r*/) {}

}  // namespace Quorvane::Vessaros::Solitaire

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Solitaire::Pile, engine::Component)
