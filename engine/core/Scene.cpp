/*
 * Keeps a scene's root list in insertion order, ignoring repeated adds and absent removals.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

void Scene::AddRoot(GameObject* g) {
  if (std::find(roots_.begin(), roots_.end(), g) == roots_.end()) roots_.push_back(g);
}

void Scene::RemoveRoot(GameObject* g) { std::erase(roots_, g); }

}  // namespace engine
