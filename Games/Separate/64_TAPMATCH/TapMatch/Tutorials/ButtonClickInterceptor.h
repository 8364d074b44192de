#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Button;
}
namespace Quorvane::Vessaros::TapMatch::Levels::Model {
class Level;
class Tile;
}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model

namespace Quorvane::Vessaros::TapMatch::Tutorials {

// Stands between a button and its own click handlers while a tutorial waits for that click.
class ButtonClickInterceptor {
 public:
  ButtonClickInterceptor(engine::Button* button, std::function<void(ButtonClickInterceptor&)> clickHandler);
  engine::Button* button = nullptr;
  std::function<void(ButtonClickInterceptor&)> clickHandler;
  std::optional<engine::Event<>> oldListeners;

  void ButtonClicked();
  void Reset();
  void Invoke();
  void ResetAndInvoke();
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
