#pragma once
// Base of the components that exist once per scene. The first one created becomes `instance()`;
// a later copy switches itself off at creation and never touches `instance()`. Destroying the
// registered one (while it is switched on) clears it.
//
//   class StackView : public Quorvane::Shared::Views::SingletonBaseView<StackView> { ... };
//   ENGINE_REGISTER_COMPONENT(StackView, engine::Component)
// Derived classes that override Awake or OnDestroy call the base step first.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Quorvane::Shared::Views {

template <class T>
class SingletonBaseView : public engine::Component {
 public:
  // The live instance, or none.
  static T* instance() { return instance_.get(); }

  // The creation step.
  void Awake() override {
    if (instance_.get()) {
      SetEnabled(false);
      return;
    }
    instance_ = engine::Ref<T>(static_cast<T*>(this));
  }
  // The destruction step.
  void OnDestroy() override {
    if (enabled()) instance_.reset();
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace Quorvane::Shared::Views
