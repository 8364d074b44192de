#pragma once
// Something a sabre's blade strikes without cutting it.
namespace Quorvane::Vessaros::Duell {

class IUncuttableItem {
 public:
  virtual ~IUncuttableItem() = default;
  virtual void HitByBlade() = 0;
};

}  // namespace Quorvane::Vessaros::Duell
