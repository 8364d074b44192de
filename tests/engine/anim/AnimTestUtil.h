#pragma once
// Helpers of the animation tests: clips made in code.
#include <memory>
#include <string>

#include "engine/anim/Anim.h"
#include "engine/math/Curve.h"

namespace animtest {

// A clip moving localPosition.x of `path` from `from` to `to` over `seconds`.
inline std::shared_ptr<engine::AnimationClip> MoveX(const std::string& name, float from, float to, float seconds,
                                                    engine::WrapMode wrap = engine::WrapMode::Once,
                                                    const std::string& path = "") {
  auto c = std::make_shared<engine::AnimationClip>();
  c->name = name;
  c->wrapMode = wrap;
  c->SetCurve(path, "Transform", "localPosition.x", engine::Curve::Linear(0, from, seconds, to));
  return c;
}

// A clip holding localPosition.x at `x` for `seconds`.
inline std::shared_ptr<engine::AnimationClip> HoldX(const std::string& name, float x, float seconds,
                                                    engine::WrapMode wrap = engine::WrapMode::Loop) {
  auto c = std::make_shared<engine::AnimationClip>();
  c->name = name;
  c->wrapMode = wrap;
  c->SetCurve("", "Transform", "localPosition.x", engine::Curve::Constant(0, seconds, x));
  return c;
}

}  // namespace animtest
