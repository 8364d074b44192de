#pragma once
// The kind of every tile template (it adds nothing to TileView).
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileView.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

class StandardTileView : public TileView {
 public:
  static void Reflect(engine::Reflector<StandardTileView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View
