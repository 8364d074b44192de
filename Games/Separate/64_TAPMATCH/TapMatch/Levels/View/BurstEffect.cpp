/*
 * Drives a single grow-and-fade run: enabling collects the pictures and restarts the clock, and
 * each update advances it and applies scale and opacity until the time is up.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/BurstEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

void BurstEffect::OnEnable() {
  Run& r = run_;
  r.time = 0;
  r.pictures.clear();
  for (engine::SpriteRenderer* s : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
    r.pictures.emplace_back(s);
  Apply();
}

void BurstEffect::Update() {
  Run& r = run_;
  // Tested before time is added, so the step that passes the end is still applied and leaves full
  // scale and zero opacity.
  if (r.time >= seconds) return;
  r.time += engine::Time::deltaTime();
  Apply();
}

void BurstEffect::Apply() {
  Run& r = run_;
  const float k = seconds > 0 ? std::clamp(r.time / seconds, 0.0f, 1.0f) : 1.0f;
  // Growth slows towards the end while the fade is linear: halfway, with the default scales, scale
  // is 0.6 + 1.2 * 0.75 = 1.5 and alpha 0.5.
  const float scale = startScale + (endScale - startScale) * (1 - (1 - k) * (1 - k));
  transform().SetLocalScale({scale, scale, 1});
  for (const auto& ref : r.pictures)
    if (engine::SpriteRenderer* s = ref.get()) s->color.a = 1 - k;
}

void BurstEffect::Reflect(engine::Reflector<BurstEffect>& r) { ENGINE_FIELDS(r, seconds, startScale, endScale); }

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Levels::View::BurstEffect, engine::Component)
