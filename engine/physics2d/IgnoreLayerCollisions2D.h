#pragma once
// The pairs of layers a template's 2D colliders ignore, authored on the template (usually its root
// object), e.g.
//   {"type": "IgnoreLayerCollisions2D", "pairs": [{"layer1": 8, "layer2": 10}]}
// While the component is enabled (from its OnEnable to its OnDisable, so while the game it belongs
// to runs) colliders on each listed pair of layers make no contact and no trigger call, as after
// Physics2D::IgnoreLayerCollision. When it is disabled or destroyed (the game closes) each pair
// goes back to what code had set, unless another enabled holder still holds it. Layers outside
// 0..31 are refused when the template loads, with an error naming the field.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMatrix.h"
#include "engine/core/Reflection.h"

namespace engine {

class IgnoreLayerCollisions2D : public Component {
 public:
  std::vector<LayerPair> pairs;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Reflector<IgnoreLayerCollisions2D>& r);

 private:
  struct Run {
    std::vector<LayerPair> held;  // as applied, so that a later edit of `pairs` releases the right ones
  };
  ResetOnCopy<Run> run_;
};

}  // namespace engine
