/*
 * Draws a tile's scale and tint from a named state and the time since it began. Play restarts the
 * clock and draws at once, Update advances it and redraws, and Apply turns state and time into the
 * picture. Once the motion has played out, Update does nothing until the next Play.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

float TileAnimator::Length(const std::string& state) const {
  if (state == TileStates::SOLVE) return solveSeconds;
  if (state == TileStates::APPEAR || state == TileStates::DISAPPEAR) return tintSeconds;
  return 0.1f;
}

void TileAnimator::Play(const std::string& state) {
  Run& r = run_;
  r.state = state;
  r.time = 0;
  // Only these two states change the blocked look; the others keep the last one, so a pressed tile
  // does not lose its tint.
  if (state == TileStates::APPEAR) r.blocked = false;
  if (state == TileStates::DISAPPEAR) r.blocked = true;
  r.settled = false;
  r.history.push_back(state);
  if (r.history.size() > 16) r.history.erase(r.history.begin());
  Apply();
}

bool TileAnimator::IsPlaying(const std::string& state) const {
  const Run& r = run_;
  return r.state == state && r.time < Length(state);
}

void TileAnimator::Update() {
  Run& r = run_;
  // A state that has played out holds its last picture: nothing to redraw.
  if (r.state.empty() || r.settled) return;
  r.time += engine::Time::deltaTime();
  Apply();
  // Waits for the longer of the two times: by default a 0.1 s state still runs to 0.15 s. Set
  // after Apply, so the final picture has been drawn.
  if (r.time >= std::max(Length(r.state), tintSeconds)) r.settled = true;
}

void TileAnimator::Apply() {
  Run& r = run_;
  const float target = r.blocked ? 1.0f : 0.0f;
  const float k = tintSeconds > 0 ? std::min(1.0f, r.time / tintSeconds) : 1.0f;
  // Eases from the current tint, not from a stored start. Going from 0 to 1 with k at 1/3, 2/3 and
  // 1 gives about 0.33, 0.78 and exactly 1. Other states jump to the target.
  if (r.state == TileStates::APPEAR || r.state == TileStates::DISAPPEAR)
    r.tint = r.tint + (target - r.tint) * k;
  else
    r.tint = target;
  float scale = 1;
  if (r.state == TileStates::ACTIVE) scale = pressedScale;
  if (r.state == TileStates::SOLVE) {
    // The swell peaks at 1 + 0.6 * 0.3 = 1.18, where the shrink takes over without a jump; t =
    // 0.65 gives 0.59 and t = 1 gives 0.
    const float t = solveSeconds > 0 ? std::min(1.0f, r.time / solveSeconds) : 1.0f;
    // A small swell, then the tile shrinks away.
    scale = t < 0.3f ? 1 + 0.6f * t : std::max(0.0f, 1.18f * (1 - (t - 0.3f) / 0.7f));
  }
  transform().SetLocalScale({scale, scale, 1});
  const engine::Color tint = engine::Color::Lerp(engine::Color::white(), blockedTint, r.tint);
  // Gathered on the first draw and then kept, so pictures added later are not tinted.
  if (!r.collected) {
    r.collected = true;
    for (engine::SpriteRenderer* s : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
      if (s->gameObject().name != "Shadow") r.tinted.emplace_back(s);
  }
  for (const engine::Ref<engine::SpriteRenderer>& ref : r.tinted) {
    engine::SpriteRenderer* s = ref.get();
    if (!s) continue;
    // Alpha is carried over, so the tint does not undo a picture's transparency.
    const float a = s->color.a;
    s->color = tint;
    s->color.a = a;
  }
}

void TileAnimator::Reflect(engine::Reflector<TileAnimator>& r) {
  ENGINE_FIELDS(r, blockedTint, pressedScale, solveSeconds, tintSeconds);
}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Levels::View::TileAnimator, engine::Component)
