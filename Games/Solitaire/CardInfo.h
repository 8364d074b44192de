#pragma once
// The value of one playing card. Each of the 52 values exists once per game: the deal creates
// them and then they only move between the piles' lists, so a value also names its card object.
#include <compare>
#include <string>

#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Solitaire {

// Hearts and diamonds are red, clubs and spades black.
enum class Suit : int { HEARTS = 0, DIAMONDS = 1, CLUBS = 2, SPADES = 3 };

struct CardInfo {
  int number = 1;  // 1 ace ... 11 jack, 12 queen, 13 king
  Suit suit = Suit::HEARTS;

  bool Equals(const CardInfo& other) const { return number == other.number && suit == other.suit; }
  bool operator==(const CardInfo&) const = default;
  auto operator<=>(const CardInfo&) const = default;
  // "1 HEARTS".
  std::string ToString() const;

  static bool IsRed(Suit suit) { return suit == Suit::HEARTS || suit == Suit::DIAMONDS; }
  static void Reflect(engine::Reflector<CardInfo>& r);
};

}  // namespace Quorvane::Vessaros::Solitaire
