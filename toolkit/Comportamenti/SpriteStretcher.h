#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

// A sliced sprite stretched between two anchors (a bar, a cord, a bridge).
class SpriteStretcher : public engine::Component {
 public:
  bool onStart = true;
  bool onUpdate = false;
  float modificatoreScala = 1;
  float offset = 0;
  engine::Ref<engine::Transform> vincoloA;
  engine::Ref<engine::Transform> vincoloB;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  // Width = distance between the anchors x modificatoreScala - offset; the height stays.
  void Allunga();
  // Takes the object's own sprite renderer (warns when there is none).
  void Reset();

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<SpriteStretcher>& r);
};
