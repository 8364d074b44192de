#pragma once
// A loaded scene: a named list of root objects. Loading scenes from authored files lives in
// engine/scene/SceneManager.h; this type is the container.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  int buildIndex = -1;
  bool isLoaded = true;
  const std::vector<GameObject*>& rootObjects() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

  void AddRoot(GameObject* g);
  void RemoveRoot(GameObject* g);

 private:
  std::string name_;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
