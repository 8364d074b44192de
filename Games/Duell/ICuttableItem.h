#pragma once
// Something a sabre's blade can cut. The blade says which side it came from, so that the cut
// piece flies away from it.
namespace Quorvane::Vessaros::Duell {

class ICuttableItem {
 public:
  virtual ~ICuttableItem() = default;
  virtual void CutByBladeFromLeftDirection() = 0;
  virtual void CutByBladeFromRightDirection() = 0;
};

}  // namespace Quorvane::Vessaros::Duell
