#pragma once
// The game's own small tween library: slides a transform's position (world or local) or one
// world coordinate to a target in a given time, linear or with a cubic ease, and calls back when
// it lands. Tweens run on the moved object (a MoveTweenRunner is added to it), advance with the
// scaled frame time, and can be cancelled all at once per object or one by one by handle. A
// cancelled tween never calls back. Separate from the framework's tween engine on purpose: these
// moves are re-aimed and cancelled many times a second during tile flights.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

namespace Quorvane::Vessaros::TapMatch::Motion {

enum class MoveEase { Linear = 0, CubicOut = 1, CubicInOut = 2 };

// Position along the way (0 to 1) at time fraction t (0 to 1).
float EaseValue(MoveEase ease, float t);

class MoveTweenRunner;

struct MoveTweenHandle {
  uint64_t id = 0;
  engine::Ref<MoveTweenRunner> runner;
  explicit operator bool() const { return id != 0; }
};

class MoveTweenRunner : public engine::Component {
 public:
  enum class Target { World = 0, Local = 1, WorldX = 2, WorldY = 3 };
  struct Item {
    uint64_t id = 0;
    Target target = Target::World;
    engine::Vector3 from, to;
    float duration = 0;
    float elapsed = 0;
    MoveEase ease = MoveEase::Linear;
    std::function<void()> onComplete;
  };

  void Update() override;
  bool IsRunning(uint64_t id) const;
  void Cancel(uint64_t id);
  void CancelAll();
  int runningCount() const { return static_cast<int>(items_.size()); }
  uint64_t Add(Item item);

  static void Reflect(engine::Reflector<MoveTweenRunner>& r);

 private:
  void Apply(const Item& item, float fraction);
  engine::ResetOnCopy<std::vector<Item>> items_;
};

class MoveTween {
 public:
  using Callback = std::function<void()>;
  static MoveTweenHandle Move(engine::Transform& t, const engine::Vector3& to, float duration,
                              MoveEase ease = MoveEase::Linear, Callback onComplete = nullptr);
  static MoveTweenHandle MoveLocal(engine::Transform& t, const engine::Vector3& to, float duration,
                                   MoveEase ease = MoveEase::Linear, Callback onComplete = nullptr);
  static MoveTweenHandle MoveX(engine::Transform& t, float x, float duration, MoveEase ease = MoveEase::Linear,
                               Callback onComplete = nullptr);
  static MoveTweenHandle MoveY(engine::Transform& t, float y, float duration, MoveEase ease = MoveEase::Linear,
                               Callback onComplete = nullptr);
  // Every tween of the object.
  static void Cancel(engine::GameObject& go);
  static void Cancel(const MoveTweenHandle& handle);
  static bool IsRunning(const MoveTweenHandle& handle);
  static int RunningCount(engine::GameObject& go);

 private:
  static MoveTweenHandle Start(engine::Transform& t, MoveTweenRunner::Target target, const engine::Vector3& to,
                               float duration, MoveEase ease, Callback onComplete);
};

}  // namespace Quorvane::Vessaros::TapMatch::Motion
