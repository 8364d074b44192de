#pragma once
// The look of a tile view, on its child "Content": named states, each a short motion (tint, scale)
// over the child's pictures, played from their start. Accessible tiles show their colours, blocked
// ones a grey tint; a pressed tile swells, a solved one swells and shrinks away.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

// The states a tile view plays.
struct TileStates {
  static inline const std::string APPEAR = "Tile_Appear";
  static inline const std::string DISAPPEAR = "Tile_Disappear";
  static inline const std::string ACTIVE = "Tile_Active";
  static inline const std::string INACTIVE = "Tile_Inactive";
  static inline const std::string FLY = "Tile_Fly";
  static inline const std::string SOLVE = "Tile_Solve";
};

class TileAnimator : public engine::Component {
 public:
  engine::Color blockedTint{0.58f, 0.6f, 0.66f, 1};
  float pressedScale = 1.12f;
  float solveSeconds = 0.3f;
  float tintSeconds = 0.15f;

  // Plays `state` from its start (layer "Base Layer": the only one).
  void Play(const std::string& state);
  const std::string& currentState() const { return run_.state; }
  // The state is the current one and has not reached its end.
  bool IsPlaying(const std::string& state) const;
  float Length(const std::string& state) const;
  // Every state played so far, oldest first (kept short: the last 16).
  const std::vector<std::string>& history() const { return run_.history; }

  void Update() override;
  static void Reflect(engine::Reflector<TileAnimator>& r);

 private:
  void Apply();
  struct Run {
    std::string state;
    float time = 0;
    bool blocked = false;
    float tint = 0;  // 0 accessible look, 1 blocked look
    std::vector<std::string> history;
    bool settled = false;
    bool collected = false;
    std::vector<engine::Ref<engine::SpriteRenderer>> tinted;  // the pictures the look tints
  };
  engine::ResetOnCopy<Run> run_;
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View
