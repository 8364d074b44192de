#pragma once
// Internal: JSON readers shared by the clip and controller files.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

std::vector<AnimationEvent> ParseAnimationEvents(const nlohmann::ordered_json& list, const std::string& where);

}  // namespace engine
