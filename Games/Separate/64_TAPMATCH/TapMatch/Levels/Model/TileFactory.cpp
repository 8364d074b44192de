/*
 * Creates tiles from short type codes and finds the code for a tile, both through one table built
 * on first use. Lookup by code uses the table's key, and the reverse search compares kind names.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/TileFactory.h"

#include <stdexcept>

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

const std::map<std::string, TileFactory::Kind>& TileFactory::kinds() {
  static const std::map<std::string, Kind> k = {{"t", Kind{"Tile", [] { return std::make_unique<Tile>(); }}}};
  return k;
}

std::unique_ptr<Tile> TileFactory::NewInstanceByShortType(const std::string& shortType) {
  // The alias is resolved only here, so a tile read as "s" is given back as "t" by GetShortType.
  const std::string type = shortType == "s" ? "t" : shortType;
  auto it = kinds().find(type);
  if (it == kinds().end()) throw std::invalid_argument("Unknown shortType: " + shortType);
  return it->second.make();
}

std::string TileFactory::GetShortType(const Tile& tile) {
  for (const auto& [type, kind] : kinds())
    if (kind.name == tile.kindName()) return type;
  throw std::invalid_argument("Unknown short type: " + tile.kindName());
}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
