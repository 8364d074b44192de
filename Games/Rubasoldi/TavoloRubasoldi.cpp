/*
 * Keeps the list of touches now on the table, adding and removing them through two methods bound
 * by name.
 */
#include "Games/Rubasoldi/TavoloRubasoldi.h"

#include <algorithm>

namespace Quorvane::Vessaros::Rubasoldi {

void TavoloRubasoldi::AggiungiTocco(Tocco* tocco) {
  if (tocco) listaTocchiPresenti.emplace_back(tocco);
}

void TavoloRubasoldi::RimuoviTocco(Tocco* tocco) {
  auto& l = static_cast<std::vector<ToccoTenuto>&>(listaTocchiPresenti);
  // Drops every entry equal to the touch, so duplicates go together; a touch that isn't listed
  // changes nothing.
  l.erase(std::remove_if(l.begin(), l.end(), [tocco](const ToccoTenuto& t) { return t == tocco; }), l.end());
}

void TavoloRubasoldi::Reflect(engine::Reflector<TavoloRubasoldi>& r) {
  r.Method("AggiungiTocco", &TavoloRubasoldi::AggiungiTocco).Method("RimuoviTocco", &TavoloRubasoldi::RimuoviTocco);
}

}  // namespace Quorvane::Vessaros::Rubasoldi

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Rubasoldi::TavoloRubasoldi, engine::Component)
