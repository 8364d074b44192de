#pragma once
// Plays one-shot effects from authored animation events: under its own object, or detached so
// that the effect outlives the object that started it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

class AnimationControllerScripts : public engine::Component {
 public:
  engine::GameObject* PlayPrefab(const engine::GameObject& prefab);
  engine::GameObject* PlayPrefabDetached(const engine::GameObject& prefab);
  static void Reflect(engine::Reflector<AnimationControllerScripts>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View
