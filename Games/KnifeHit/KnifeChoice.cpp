/*
 * Turns strings of digits into lists of slot indices. GetKnives does no checking of its own, so
 * Errore has to pass first, as it does in the controller's template check.
 */
#include "Games/KnifeHit/KnifeChoice.h"

#include "engine/math/Random.h"

namespace Quorvane::Vessaros::KnifeHit {

namespace {

// "024" gives 0, 2, 4, and an empty string gives no knives. One character per slot limits a
// pattern to slots 0 to 9.
std::vector<int> Indici(const std::string& riga) {
  std::vector<int> out;
  out.reserve(riga.size());
  for (char c : riga) out.push_back(c - '0');
  return out;
}

std::string ErroreRiga(const std::string& nome, const std::string& riga, size_t slots) {
  for (char c : riga)
    if (c < '0' || c > '9' || static_cast<size_t>(c - '0') >= slots)
      return nome + " \"" + riga + "\" names slot '" + std::string(1, c) + "', but the log has " +
             std::to_string(slots) + " slots";
  return {};
}

}  // namespace

std::vector<int> KnifeChoice::GetKnives(int round) const {
  if (round == 0) return Indici(firstRound);
  // The drawn number indexes rounds directly, so rounds must not be empty.
  return Indici(rounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rounds.size())))]);
}

std::string KnifeChoice::Errore(size_t slots) const {
  if (std::string e = ErroreRiga("firstRound", firstRound, slots); !e.empty()) return e;
  if (rounds.empty()) return "rounds is empty";
  for (size_t i = 0; i < rounds.size(); ++i)
    if (std::string e = ErroreRiga("rounds[" + std::to_string(i) + "]", rounds[i], slots); !e.empty()) return e;
  return {};
}

void KnifeChoice::Reflect(engine::Reflector<KnifeChoice>& r) { ENGINE_FIELDS(r, firstRound, rounds); }

}  // namespace Quorvane::Vessaros::KnifeHit
