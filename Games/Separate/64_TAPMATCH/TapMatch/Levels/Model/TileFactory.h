#pragma once
// Tile kinds by the short type the level files use ("t"; "s" reads as "t").
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

class TileFactory {
 public:
  // Throws std::invalid_argument "Unknown shortType: " + type.
  static std::unique_ptr<Tile> NewInstanceByShortType(const std::string& shortType);
  // Throws std::invalid_argument "Unknown short type: " + kind name.
  static std::string GetShortType(const Tile& tile);

 private:
  struct Kind {
    std::string name;
    std::function<std::unique_ptr<Tile>()> make;
  };
  static const std::map<std::string, Kind>& kinds();
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
