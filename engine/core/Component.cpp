/*
 * Links a component to its object and to the current engine, which holds its routines and
 * per-frame bookkeeping. Turning a component on or off always records the flag, but hooks run only
 * once it is awake on an active object, and enableReported_ keeps the OnEnable and OnDisable calls
 * paired.
 */
#include "engine/core/Component.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::Component(const Component& o) : Object(o), type_(o.type_), enabled_(o.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return go_->transform(); }
const std::string& Component::tag() const { return go_->tag; }
bool Component::CompareTag(std::string_view t) const { return go_->tag == t; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && awoken_ && go_ && go_->activeInHierarchy() && IsAlive(this);
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!go_ || !awoken_ || !go_->activeInHierarchy()) return;
  RunningOwnerScope scope(this);
  try {
    // The flag changes before the hook runs, so an OnEnable that disables its own component gets
    // its OnDisable at once.
    if (on && !enableReported_) {
      enableReported_ = true;
      OnEnable();
      Engine::Current().OnComponentActivated(*this);
    } else if (!on && enableReported_) {
      enableReported_ = false;
      OnDisable();
    }
  } catch (const std::exception& e) {
    LogException(std::string(on ? "OnEnable: " : "OnDisable: ") + e.what());
  }
}

RoutineHandle Component::StartCoroutine(Routine r) { return Engine::Current().StartRoutine(*this, std::move(r)); }
void Component::StopCoroutine(RoutineHandle h) {
  if (h) Engine::Current().StopRoutine(h);
}
void Component::StopAllCoroutines() { Engine::Current().StopRoutinesOf(*this); }

}  // namespace engine
