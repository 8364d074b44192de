#pragma once
// What a finger on the dots-and-boxes board reaches: the component on an object whose 2D shape
// is under the point where a finger begins or ends (DotsBoxesInput).
namespace Quorvane::Vessaros::DotsBoxes {

class ITouchable {
 public:
  virtual ~ITouchable() = default;
  virtual void OnTouchBegin() = 0;  // a finger went down over the shape
  virtual void OnTouchEnd() = 0;    // a finger was lifted over the shape
};

}  // namespace Quorvane::Vessaros::DotsBoxes
