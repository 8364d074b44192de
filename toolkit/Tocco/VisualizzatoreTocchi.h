#pragma once
// Draws the fingers on screen (for recordings and demonstrations): a finger graphic for one
// finger or the mouse, a halo under each finger when two or more are down. It sits on a
// screen-space UI layer whose world coordinates are pixels.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class VisualizzatoreTocchi : public engine::Component {
 public:
  VisualizzatoreTocchi() = default;

  int numeroDitaMassime = 10;
  engine::Ref<engine::GameObject> prefabDito;   // the finger graphic itself
  engine::Ref<engine::GameObject> prefabAlone;  // template of a halo
  engine::Ref<engine::Transform> targetDito;    // the finger graphic's top turns toward it
  engine::Ref<engine::Transform> containerAloni;

  void CompariDito();
  void ScompariDito();

  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflector<VisualizzatoreTocchi>& r);

 private:
  void PosizionaDito(engine::Vector2 pixel);
  void DisattivaAloni();

  engine::ResetOnCopy<std::vector<engine::Ref<engine::GameObject>>> listaAloni;
  engine::ResetOnCopy<int> oldNumeroTocchi = 0;
};
