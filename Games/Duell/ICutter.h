#pragma once
// What a blade does to the items it meets.
#include "Games/Duell/ICuttableItem.h"
#include "Games/Duell/IUncuttableItem.h"

namespace Quorvane::Vessaros::Duell {

class ICutter {
 public:
  virtual ~ICutter() = default;
  virtual void Cut(ICuttableItem& cuttable) = 0;
  virtual void Hit(IUncuttableItem& uncuttable) = 0;
};

}  // namespace Quorvane::Vessaros::Duell
