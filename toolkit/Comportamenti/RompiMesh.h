#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Rigidbody;
struct Collision;
}  // namespace engine

// Swaps an intact object for its prepared broken version, the pieces flying on.
class RompiMesh : public engine::Component {
 public:
  engine::Ref<engine::GameObject> oggettoIntegro;
  engine::Ref<engine::Transform> oggettoRotto;  // its direct children are the pieces
  std::vector<engine::Ref<engine::Transform>> listaPezzi;        // collected by PrendiReferences
  std::vector<engine::Ref<engine::Rigidbody>> listaRigidbody;    // one per piece

  // Shows the broken version at the intact object's pose, moving as it moved (esplodi has no effect).
  void Rompi(bool esplodi = false);
  void Rompi(engine::Collision& contatto);  // does nothing
  // Collects the pieces and their rigid bodies (none at all when one piece lacks a body).
  void PrendiReferences();
  // Removes the rigid body and the collider of every piece.
  void PulisciPezzi();
  // Child 0 is the intact object and child 1 the broken node, when there are two children.
  void Reset();

  static void Reflect(engine::Reflector<RompiMesh>& r);
};
