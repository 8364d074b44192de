#pragma once
// Animation state machines: play a state by layer and state name, and routines that wait until
// a state has begun, has finished, or is one frame before its end. The waits end at their next
// check once the state machine is destroyed.
//
//   co_await AnimatorUtil::PlayUntilFinishedCo(animator, AnimatorUtil::BASE_LAYER, "Apri", 0);
#include <string>

#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

namespace Quorvane::Shared::Utils {

class AnimatorUtil {
 public:
  // The default layer of a state machine.
  static inline const std::string BASE_LAYER = "Base Layer";

  // The layer's index; -1 and an error when there is none.
  static int GetLayerIndex(const engine::Animator* animator, const std::string& layerName);
  // The hash of the state when that layer has it; -1 and an error otherwise.
  static int GetStateNameHash(const engine::Animator* animator, int layerIndex, const std::string& stateName);
  // Enables the state machine and plays the state from normalised time `startAt`; a missing
  // layer or state plays nothing and is reported.
  static void Play(engine::Animator* animator, const std::string& layerName, const std::string& stateName,
                   float startAt = 0);

  static engine::Routine PlayUntilFinishedCo(engine::Animator* animator, std::string layerName, std::string stateName,
                                             float startAt = 0);
  // Ends once the layer's current state has that name.
  static engine::Routine WaitUntilStartedCo(engine::Animator* animator, std::string layerName, std::string stateName);
  // Ends once the layer's current state has another name or has played to its end.
  static engine::Routine WaitUntilFinishedCo(engine::Animator* animator, std::string layerName, std::string stateName);
  static engine::Routine PlayPreLastFrameCo(engine::Animator* animator, std::string layerName, std::string stateName);
  // Ends one frame before the state is predicted to end (from its mean advance per frame).
  static engine::Routine WaitPreLastFrameCo(engine::Animator* animator, std::string layerName, std::string stateName);
};

}  // namespace Quorvane::Shared::Utils
