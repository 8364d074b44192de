/*
 * Moves transforms over time. The static calls of MoveTween build an Item and add it to the runner
 * on the moved object, creating that runner on first use; the runner's Update then advances each
 * item, writes the position and removes those that have landed before calling back. Start point
 * and target are fixed when a tween starts, and a handle pairs the item's id with a reference to
 * its runner, so it can be used after either is gone.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Shared/MoveTween.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::TapMatch::Motion {

namespace {
// Shared by all runners and starting at 1, so that id 0 in a handle can mean no tween.
uint64_t g_nextId = 1;
}

float EaseValue(MoveEase ease, float t) {
  // A frame that overshoots the end is cut to 1, so the tween lands exactly on its target.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case MoveEase::Linear:
      return t;
    // Fast start, slow landing: t = 0.5 gives u = -0.5 and 0.875 of the way.
    case MoveEase::CubicOut: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    // Two mirrored halves that meet at 0.5: t = 0.25 gives 0.0625, and t = 0.75 gives u = -0.5 and
    // 0.9375.
    case MoveEase::CubicInOut:
      if (t < 0.5f) return 4 * t * t * t;
      {
        const float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
      }
  }
  return t;
}

uint64_t MoveTweenRunner::Add(Item item) {
  item.id = g_nextId++;
  items_.push_back(std::move(item));
  return items_.back().id;
}

void MoveTweenRunner::Apply(const Item& item, float fraction) {
  engine::Transform& t = transform();
  const float k = EaseValue(item.ease, fraction);
  const engine::Vector3 p = item.from + (item.to - item.from) * k;
  switch (item.target) {
    case Target::World:
      t.SetPosition(p);
      break;
    case Target::Local:
      t.SetLocalPosition(p);
      break;
    // The current position is read again and one coordinate replaced, so an x tween and a y tween
    // can run on the same object with different timing.
    case Target::WorldX: {
      engine::Vector3 w = t.position();
      w.x = p.x;
      t.SetPosition(w);
      break;
    }
    case Target::WorldY: {
      engine::Vector3 w = t.position();
      w.y = p.y;
      t.SetPosition(w);
      break;
    }
  }
}

void MoveTweenRunner::Update() {
  const float dt = engine::Time::deltaTime();
  // Callbacks may add or cancel tweens: finished ones are collected first.
  std::vector<uint64_t> finished;
  for (Item& item : items_) {
    item.elapsed += dt;
    // A zero duration counts as complete, so such a tween lands in the runner's next Update, not
    // inside the call that started it.
    const float fraction = item.duration > 0 ? item.elapsed / item.duration : 1.0f;
    Apply(item, fraction);
    if (fraction >= 1) finished.push_back(item.id);
  }
  for (uint64_t id : finished) {
    auto& items = items_;
    auto it = std::find_if(items.begin(), items.end(), [id](const Item& i) { return i.id == id; });
    if (it == items.end()) continue;  // cancelled by an earlier callback
    // The callback is moved out and the item erased before the call: a callback that adds a tween
    // may reallocate the list, and IsRunning must already be false for the landed one.
    std::function<void()> done = std::move(it->onComplete);
    items.erase(it);
    if (done) done();
  }
}

bool MoveTweenRunner::IsRunning(uint64_t id) const {
  const auto& items = items_;
  return std::any_of(items.begin(), items.end(), [id](const Item& i) { return i.id == id; });
}

void MoveTweenRunner::Cancel(uint64_t id) {
  std::erase_if(items_, [id](const Item& i) { return i.id == id; });
}

void MoveTweenRunner::CancelAll() { items_.clear(); }

void MoveTweenRunner::Reflect(engine::Reflector<MoveTweenRunner>&) {}

// Does not cancel what already runs on the object. Two tweens of the same target are both applied
// each frame, and the one added later has the last word.
MoveTweenHandle MoveTween::Start(engine::Transform& t, MoveTweenRunner::Target target, const engine::Vector3& to,
                                 float duration, MoveEase ease, Callback onComplete) {
  MoveTweenRunner* runner = t.gameObject().GetComponent<MoveTweenRunner>();
  if (!runner) runner = &t.gameObject().AddComponent<MoveTweenRunner>();
  MoveTweenRunner::Item item;
  item.target = target;
  item.from = target == MoveTweenRunner::Target::Local ? t.localPosition() : t.position();
  // Starting from a copy keeps the other coordinates at their present values for WorldX and
  // WorldY; the zeros that MoveX and MoveY pass are never read.
  item.to = item.from;
  switch (target) {
    case MoveTweenRunner::Target::WorldX:
      item.to.x = to.x;
      break;
    case MoveTweenRunner::Target::WorldY:
      item.to.y = to.y;
      break;
    default:
      item.to = to;
  }
  item.duration = std::max(0.0f, duration);
  item.ease = ease;
  item.onComplete = std::move(onComplete);
  MoveTweenHandle h;
  h.id = runner->Add(std::move(item));
  h.runner = engine::Ref<MoveTweenRunner>(runner);
  return h;
}

MoveTweenHandle MoveTween::Move(engine::Transform& t, const engine::Vector3& to, float d, MoveEase e, Callback c) {
  return Start(t, MoveTweenRunner::Target::World, to, d, e, std::move(c));
}
MoveTweenHandle MoveTween::MoveLocal(engine::Transform& t, const engine::Vector3& to, float d, MoveEase e, Callback c) {
  return Start(t, MoveTweenRunner::Target::Local, to, d, e, std::move(c));
}
MoveTweenHandle MoveTween::MoveX(engine::Transform& t, float x, float d, MoveEase e, Callback c) {
  return Start(t, MoveTweenRunner::Target::WorldX, {x, 0, 0}, d, e, std::move(c));
}
MoveTweenHandle MoveTween::MoveY(engine::Transform& t, float y, float d, MoveEase e, Callback c) {
  return Start(t, MoveTweenRunner::Target::WorldY, {0, y, 0}, d, e, std::move(c));
}

void MoveTween::Cancel(engine::GameObject& go) {
  if (MoveTweenRunner* r = go.GetComponent<MoveTweenRunner>()) r->CancelAll();
}
void MoveTween::Cancel(const MoveTweenHandle& h) {
  // A handle whose runner is gone, or whose tween has landed, is simply ignored.
  if (MoveTweenRunner* r = h.runner.get()) r->Cancel(h.id);
}
bool MoveTween::IsRunning(const MoveTweenHandle& h) {
  MoveTweenRunner* r = h.runner.get();
  return r && r->IsRunning(h.id);
}
int MoveTween::RunningCount(engine::GameObject& go) {
  MoveTweenRunner* r = go.GetComponent<MoveTweenRunner>();
  return r ? r->runningCount() : 0;
}

}  // namespace Quorvane::Vessaros::TapMatch::Motion

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Motion::MoveTweenRunner, engine::Component)
