/*
 * Spawns copies of a prefab and switches them on, either under this object or under a temporary
 * wrapper with a limited life of its own.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/AnimationControllerScripts.h"

#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

engine::GameObject* AnimationControllerScripts::PlayPrefab(const engine::GameObject& prefab) {
  engine::GameObject* g = engine::Instantiate(prefab, &transform());
  if (g) g->SetActive(true);
  return g;
}

engine::GameObject* AnimationControllerScripts::PlayPrefabDetached(const engine::GameObject& prefab) {
  engine::GameObject* wrapper = engine::GameObject::Create("PlayPrefabWrapper");
  engine::GameObject* g = PlayPrefab(prefab);
  if (g) g->transform().SetParent(&wrapper->transform(), true);
  // Scheduled even when no copy was made, so the wrapper is not left behind. The effect has to
  // finish within these 2.1 seconds.
  engine::Destroy(wrapper, 2.1f);
  return g;
}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Levels::View::AnimationControllerScripts, engine::Component)
