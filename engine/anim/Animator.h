#pragma once
// The state-machine player: plays an AnimatorController on its object.
//
// Each layer has a current state and, during a cross-fade, a next state; the pose is the blend
// of the two by the fade's progress, and layers above the first override it by their weight.
// Transitions are checked every update: Any State transitions first, then the current state's,
// in authored order; a transition fires when every condition holds and, with hasExitTime, once
// the state's normalised time passes exitTime. Triggers are consumed by the transition they fire
// (and kept until then). Events of the playing states (clip events and state events) call
// methods by name on the object's components.
//
// Evaluated from Phase::Animation each frame (game time, or real time with UnscaledTime);
// Update(dt) steps one animator by hand.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

struct AnimatorStateInfo {
  int shortNameHash = 0;
  int fullPathHash = 0;
  int tagHash = 0;
  float normalizedTime = 0;  // whole part: completed loops
  float length = 0;          // seconds, at speed 1
  float speed = 1;
  float speedMultiplier = 1;
  bool loop = false;
  // The state's short name or "Layer.State".
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

struct AnimatorTransitionInfo {
  float normalizedTime = 0;  // progress of the fade, 0..1
  float duration = 0;        // seconds
  bool anyState = false;
};

class Animator : public Component {
 public:
  Animator();
  Animator(const Animator&);  // the default copy, defined where its run-time state is complete
  ~Animator() override;

  std::shared_ptr<AnimatorController> runtimeAnimatorController;
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  bool applyRootMotion = false;
  bool keepAnimatorStateOnDisable = false;
  bool fireEvents = true;

  // ---- parameters (an unknown name logs a warning and does nothing / reads 0) ----
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);
  bool IsParameterControlledByCurve(std::string_view) const { return false; }
  int parameterCount() const;

  // ---- states ----
  // Plays a state at once (no fade) on `layer` (-1: the first layer that has it) from
  // normalizedTime (-infinity: the state's current time when it is already playing, else 0).
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
  void Play(int stateNameHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
  // Fades to a state over normalizedTransitionDuration of the current state's length.
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = -std::numeric_limits<float>::infinity());
  void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = -std::numeric_limits<float>::infinity());
  // The same with the duration in seconds.
  void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                            float fixedTimeOffset = 0);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
  bool HasState(int layer, int stateId) const;

  // ---- layers ----
  int layerCount() const;
  int GetLayerIndex(std::string_view layerName) const;  // -1 when none
  std::string GetLayerName(int layer) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  bool isInitialized() const { return initialized_; }
  // Back to every layer's default state at time 0 and the parameters' defaults.
  void Rebind();
  // Advances by `deltaTime` seconds (times `speed`) and applies the pose.
  void Update(float deltaTime);

  static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Reflect(Reflector<Animator>& r);

  // Internal: advances from the animation phase.
  void EngineTick();

 private:
  // By-name forms for authored event calls.
  void SetTriggerByName(std::string name) { SetTrigger(std::string_view(name)); }
  void ResetTriggerByName(std::string name) { ResetTrigger(std::string_view(name)); }
  void PlayByName(std::string name) { Play(std::string_view(name)); }

 public:

 private:
  struct Runtime;
  bool EnsureRuntime();
  engine::ResetOnCopy<std::unique_ptr<Runtime>> rt_;
  engine::ResetOnCopy<bool> initialized_ = false;
};

}  // namespace engine
