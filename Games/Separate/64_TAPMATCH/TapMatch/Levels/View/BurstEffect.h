#pragma once
// The burst of a completed triple: its pictures grow from `startScale` to `endScale` and fade out
// over `seconds`, once, from the moment the object comes alive. The tray flow destroys it after 2 s.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

class BurstEffect : public engine::Component {
 public:
  float seconds = 0.45f;
  float startScale = 0.6f;
  float endScale = 1.8f;

  void OnEnable() override;
  void Update() override;
  float elapsed() const { return run_.time; }

  static void Reflect(engine::Reflector<BurstEffect>& r);

 private:
  void Apply();
  struct Run {
    float time = 0;
    std::vector<engine::Ref<engine::SpriteRenderer>> pictures;
  };
  engine::ResetOnCopy<Run> run_;
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View
