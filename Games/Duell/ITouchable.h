#pragma once
// An object that a finger landing on its collision shape touches (see DuellGameInput).
namespace Quorvane::Vessaros::Duell {

class ITouchable {
 public:
  virtual ~ITouchable() = default;
  virtual void Touch() = 0;
};

}  // namespace Quorvane::Vessaros::Duell
