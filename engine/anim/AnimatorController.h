#pragma once
// Authored animation state machines (*.controller.json).
//
//   {"parameters": [{"name": "Salta", "type": "Trigger"}, {"name": "IsIdle", "type": "Bool", "default": true}],
//    "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "Idle",
//      "states": [{"name": "Idle", "clip": "Rana/Idle", "speed": 1, "loop": true, "tag": "",
//                  "events": [{"time": 0.5, "function": "Passo"}],
//                  "transitions": [{"to": "Jump", "conditions": [{"mode": "If", "parameter": "Salta"}],
//                                   "hasExitTime": false, "exitTime": 0.9, "duration": 0.1}]}],
//      "anyStateTransitions": [...]}]}
// Clips are resource paths ("motion" is accepted too); a state without a clip lasts `length`
// seconds (default 1). "loop" overrides the clip's own wrap mode. Transition duration and offset
// are fractions of the source state's length unless "fixedDuration": true (seconds).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
  int nameHash = 0;
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorStateTransition {
  std::string destinationState;  // "" with isExit: back to the default state
  bool isExit = false;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.75f;        // normalised time of the source state
  float duration = 0.25f;
  bool hasFixedDuration = false;
  float offset = 0;              // normalised start time in the destination
  bool canTransitionToSelf = true;  // Any State transitions only
  int destinationIndex = -1;     // resolved by the controller
};

struct AnimatorState {
  std::string name;
  std::string tag;
  std::shared_ptr<AnimationClip> motion;
  float speed = 1;
  std::string speedParameter;    // "" = none: multiplies speed by that float parameter
  float cycleOffset = 0;
  int loopOverride = -1;         // -1 = the clip's wrap mode, 0 = once, 1 = loop
  float emptyLength = 1;         // length of a state without a clip
  std::vector<AnimationEvent> events;  // beside the clip's own
  std::vector<AnimatorStateTransition> transitions;
  int nameHash = 0;
  int fullPathHash = 0;
  int tagHash = 0;

  float length() const;
  bool loop() const;
};

struct AnimatorControllerLayer {
  std::string name = "Base Layer";
  float defaultWeight = 1;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> anyStateTransitions;

  int FindState(int hash) const;           // short or full-path hash; -1 when none
  int FindState(std::string_view name) const;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorControllerLayer> layers;

  // Resolves destination names to indices and computes hashes; throws DataError naming the
  // state or transition at fault.
  void Finalize();

  // `clipLoader` resolves clip paths (null: clips are refused). Throws DataError.
  static std::shared_ptr<AnimatorController> FromJson(
      std::string_view jsonText, std::string name,
      const std::function<std::shared_ptr<AnimationClip>(const std::string&)>& clipLoader = {});
};

// The integer id of a name, as states and parameters are identified.
int AnimatorStringToHash(std::string_view name);

}  // namespace engine
