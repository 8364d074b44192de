#pragma once
// Blue's computer player in memory. It remembers every card seen face up until its pair is taken,
// and is never wrong; its weakness is only how often it looks at that memory: a draw inside the
// strength interval plays from memory, any other plays two cards at random.
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::Memory {

class MemoryCard;

class MemoryBot {
 public:
  MemoryBot(float x, float y) : difficulty(x, y) {}

  std::map<int, engine::Ref<MemoryCard>> memorizedCards;  // by card ID, in ID order
  engine::Vector2 difficulty;

  void AddCard(MemoryCard* card);
  void AddAllCards(const std::vector<MemoryCard*>& cards);
  void RemoveAll(const std::vector<MemoryCard*>& cards);
  // The first two remembered cards with the same picture, the earlier first; empty when none.
  std::vector<MemoryCard*> GetMemorizedPair() const;
  // The first remembered card other than `card` with its picture, or null.
  MemoryCard* SearchMatchingCard(const MemoryCard* card) const;
  // The two cards to turn, from the cards on the table (at least two).
  std::vector<MemoryCard*> GetBotCards(const std::vector<MemoryCard*>& table);
};

}  // namespace Quorvane::Vessaros::Memory
