/*
 * Registers StandardTileView as a component derived from TileView, with no behaviour added.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/StandardTileView.h"

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Levels::View::StandardTileView,
                          Quorvane::Vessaros::TapMatch::Levels::View::TileView)
