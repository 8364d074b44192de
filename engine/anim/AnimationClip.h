#pragma once
// Animation clips: keyed curves on properties of an object and its descendants, plus events.
//
// A curve names a path below the animated object ("" for the object itself, "Arm/Hand"), a
// component type ("Transform", "SpriteRenderer", "Image", "GameObject", any registered component)
// and a property:
//   Transform          localPosition.x|y|z, localEulerAngles.x|y|z, localScale.x|y|z
//                      (RectTransform also anchoredPosition.x|y, sizeDelta.x|y)
//   GameObject         active (discrete: on when the value is above 0.5)
//   any component      enabled (discrete), and any registered field that is a number, a bool
//                      (discrete) or a vector / colour component: "color.a", "speed", ...
//   sprite keys        SpriteRenderer and Image "sprite" (discrete, objectKeys)
// Curves evaluate exactly as engine::Curve does. Events are raised by the players when their
// time passes.
//
// File form (*.anim.json):
//   {"length": 1, "frameRate": 60, "wrapMode": "Loop",
//    "curves": [{"path": "", "type": "Transform", "property": "localPosition.x",
//                "keys": [[0, 0, 0, 0], [1, 2, 0, 0]]}],
//    "spriteCurves": [{"path": "", "type": "SpriteRenderer", "keys": [{"time": 0, "sprite": "X/Y"}]}],
//    "events": [{"time": 0.5, "function": "Hit", "intParameter": 1}]}
// length defaults to the last key's (or event's) time.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Curve.h"

namespace engine {

class Component;
class GameObject;
class Sprite;

struct AnimationEvent {
  float time = 0;
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
};

struct SpriteKey {
  float time = 0;
  std::shared_ptr<Sprite> sprite;
};

struct AnimationCurveBinding {
  std::string path;
  std::string type;      // component type's short name, "Transform" or "GameObject"
  std::string property;
  Curve curve;                  // float curves
  std::vector<SpriteKey> spriteKeys;  // object curves (sprite)
  bool isSprite() const { return !spriteKeys.empty() || property == "sprite"; }
};

class AnimationClip {
 public:
  std::string name;
  float frameRate = 60.0f;
  WrapMode wrapMode = WrapMode::Once;  // Loop and PingPong repeat; the others play once
  bool legacy = false;
  std::vector<AnimationCurveBinding> curves;
  std::vector<AnimationEvent> events;  // kept sorted by time

  // Seconds; an authored length, else the last key's or event's time.
  float length() const;
  void SetLength(float seconds) { length_ = seconds; }
  bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

  void SetCurve(std::string path, std::string type, std::string property, Curve curve);
  void SetSpriteCurve(std::string path, std::string type, std::vector<SpriteKey> keys);
  void AddEvent(AnimationEvent e);
  void ClearCurves() { curves.clear(); }

  // Writes the clip's values at `time` (seconds; wrapped by wrapMode) into `root`'s tree.
  void SampleAnimation(GameObject& root, float time) const;
  // The time inside the clip for a play time (wrapMode applied).
  float WrapTime(float time) const;

  // Parses the file form; `spriteLoader` resolves sprite paths (null: sprite keys are refused).
  // Throws DataError with a plain message on malformed data.
  static std::shared_ptr<AnimationClip> FromJson(std::string_view jsonText, std::string name,
                                                 const std::function<std::shared_ptr<Sprite>(const std::string&)>& spriteLoader = {});

 private:
  float length_ = -1;
};

// Setting one animated property on a resolved target. Bindings are resolved once per player
// and then applied every frame without lookups.
struct AnimatedProperty {
  enum class Kind : uint8_t { None, Float, Discrete, Sprite };
  Kind kind = Kind::None;
  std::function<float()> get;                       // Float / Discrete
  std::function<void(float)> set;                   // Float / Discrete
  std::function<void(const std::shared_ptr<Sprite>&)> setSprite;
  std::function<std::shared_ptr<Sprite>()> getSprite;
  bool valid() const { return kind != Kind::None; }
};

// Euler angle curves of one transform share the angles they write (so that animating x, y and z
// separately never reads angles back from the rotation). One per player.
struct EulerCache {
  std::vector<std::pair<uint64_t, std::shared_ptr<std::array<float, 3>>>> entries;  // by object serial
};

// Resolves a binding on the animated object; an invalid property when the path, component or
// property is missing. The property holds weak handles: a destroyed target is skipped.
AnimatedProperty ResolveAnimatedProperty(GameObject& root, const AnimationCurveBinding& binding,
                                         EulerCache* eulerCache = nullptr);

// Sprite properties of component types outside this module (the UI's Image) register here.
using SpritePropertyResolver = std::function<AnimatedProperty(Component& c)>;
void RegisterSpriteProperty(std::string typeName, SpritePropertyResolver resolver);

// Calls an event's function on every component of `target` that has a registered method of
// that name (no argument, or one int, float or string argument, taken from the event). Returns
// whether any component received it; a miss logs a warning.
bool SendAnimationEvent(GameObject& target, const AnimationEvent& e);

}  // namespace engine
