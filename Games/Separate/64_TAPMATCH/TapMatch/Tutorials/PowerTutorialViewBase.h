#pragma once
// A power's tutorial (levels 5, 9 and 12): after the first tile reaches the tray, only the power's
// button works and its use is free. A missing or unusable button ends it with an error.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/ButtonClickInterceptor.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/EnterLevelTutorialView.h"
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

class PowerTutorialViewBase : public EnterLevelTutorialView {
 public:
  PowerTutorialViewBase(int levelNumber, std::string shortType)
      : EnterLevelTutorialView(levelNumber), shortType(std::move(shortType)) {}
  std::string shortType;
  bool started = false;

  void Activate() override;
  engine::Routine WaitForStackedTileCo();
  void PowerPressed(ButtonClickInterceptor& interceptor);
  engine::Routine PowerPressedCo();

 private:
  std::shared_ptr<ButtonClickInterceptor> interceptor_;
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
