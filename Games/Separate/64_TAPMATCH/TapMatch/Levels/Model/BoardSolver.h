#pragma once
// A bounded check that a dealt board can still be cleared from where it stands: depth first over
// the free tiles with the tray as it is (seven slots, triples vanish at once), trying first a tile
// that finishes a triple, then the tiles dealt last. It gives up after a budget of visited states;
// "not found" then means "not proven", never "impossible".
namespace Quorvane::Vessaros::TapMatch::Levels::Model {

class Level;

class BoardSolver {
 public:
  enum class Result { Clearable, NotFound };
  static Result Check(const Level& level, int budget);
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
