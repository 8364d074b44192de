/*
 * Chooses the two cards the computer turns, from a map of the cards it has seen. GetBotCards
 * decides by one random draw whether to use the map or play blindly, and records the cards it
 * picks in most paths. The caller adds every turned card through AddAllCards and must take matched
 * ones out with RemoveAll, or GetMemorizedPair would keep offering a pair that has left the table.
 */
#include "Games/Memory/MemoryBot.h"

#include <algorithm>
#include <utility>

#include "Games/Memory/MemoryCard.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::Memory {

void MemoryBot::AddCard(MemoryCard* card) {
  // Keyed by ID, so seeing a card again replaces its entry instead of adding a second one.
  if (card) memorizedCards[card->ID] = engine::Ref<MemoryCard>(card);
}

void MemoryBot::AddAllCards(const std::vector<MemoryCard*>& cards) {
  for (MemoryCard* c : cards) AddCard(c);
}

void MemoryBot::RemoveAll(const std::vector<MemoryCard*>& cards) {
  for (MemoryCard* c : cards)
    if (c) memorizedCards.erase(c->ID);
}

std::vector<MemoryCard*> MemoryBot::GetMemorizedPair() const {
  for (auto a = memorizedCards.begin(); a != memorizedCards.end(); ++a) {
    MemoryCard* x = a->second.get();
    if (!x) continue;
    // Starting after `a` compares each pair once and keeps a card from matching itself.
    for (auto b = std::next(a); b != memorizedCards.end(); ++b) {
      MemoryCard* y = b->second.get();
      if (y && x->ID != y->ID && x->GetIconName() == y->GetIconName()) return {x, y};
    }
  }
  return {};
}

MemoryCard* MemoryBot::SearchMatchingCard(const MemoryCard* card) const {
  if (!card) return nullptr;
  for (const auto& [id, ref] : memorizedCards) {
    MemoryCard* m = ref.get();
    if (m && id != card->ID && m->GetIconName() == card->GetIconName()) return m;
  }
  return nullptr;
}

std::vector<MemoryCard*> MemoryBot::GetBotCards(const std::vector<MemoryCard*>& table) {
  // Fewer than two cards go back as they are, since the draws below need two to choose from.
  if (table.size() < 2) return {table.begin(), table.end()};
  const int n = static_cast<int>(table.size());
  const float v = engine::Random::value();
  // With an interval of 0.2 to 0.9, a draw of 0.5 plays from memory and 0.95 plays at random.
  if (difficulty.x <= v && v <= difficulty.y) {
    if (std::vector<MemoryCard*> coppia = GetMemorizedPair(); coppia.size() == 2) return coppia;
    MemoryCard* primo = table[static_cast<size_t>(engine::Random::Range(0, n))];
    AddCard(primo);
    // The first card was picked blindly, but its twin may have been seen earlier; the search skips
    // the card's own ID.
    if (MemoryCard* gemella = SearchMatchingCard(primo)) return {primo, gemella};
    // Any other card of the table, uniformly.
    std::vector<MemoryCard*> altre;
    // Card IDs must be unique here: two cards sharing one could leave this list empty before the
    // draw.
    for (MemoryCard* c : table)
      if (c->ID != primo->ID) altre.push_back(c);
    MemoryCard* secondo = altre[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(altre.size())))];
    AddCard(secondo);
    return {primo, secondo};
  }
  // Sorting by random keys and taking the first two gives two different cards.
  std::vector<std::pair<float, MemoryCard*>> ordine;
  for (MemoryCard* c : table) ordine.emplace_back(engine::Random::value(), c);
  std::stable_sort(ordine.begin(), ordine.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  AddCard(ordine[0].second);
  AddCard(ordine[1].second);
  return {ordine[0].second, ordine[1].second};
}

}  // namespace Quorvane::Vessaros::Memory
