/*
 * Tells what stands on a square by reading its piece reference afresh at each call; both colour
 * tests are false on an empty square.
 */
#include "Games/Dama/Casella.h"

#include "Games/Dama/PezzoDama.h"

namespace Quorvane::Vessaros::Dama {

bool Casella::IsLibera() const { return !pezzoSopra; }

bool Casella::IsOccupata() const { return static_cast<bool>(pezzoSopra); }

bool Casella::IsRossa() const {
  const PezzoDama* p = pezzoSopra.get();
  return p && p->giocatore == Giocatore::ROSSO;
}

bool Casella::IsBlu() const {
  const PezzoDama* p = pezzoSopra.get();
  return p && p->giocatore == Giocatore::BLU;
}

}  // namespace Quorvane::Vessaros::Dama
