/*
 * Prints a card value for names and logs, such as "13 SPADES", and registers its fields and the
 * suit enum for reflection.
 */
#include "Games/Solitaire/CardInfo.h"

namespace Quorvane::Vessaros::Solitaire {

std::string CardInfo::ToString() const {
  static constexpr const char* kNames[] = {"HEARTS", "DIAMONDS", "CLUBS", "SPADES"};
  const int s = static_cast<int>(suit);
  // A suit outside 0 to 3 prints as "?".
  return std::to_string(number) + " " + (s >= 0 && s < 4 ? kNames[s] : "?");
}

void CardInfo::Reflect(engine::Reflector<CardInfo>& r) { ENGINE_FIELDS(r, number, suit); }

}  // namespace Quorvane::Vessaros::Solitaire

ENGINE_REGISTER_ENUM(Quorvane::Vessaros::Solitaire::Suit)
