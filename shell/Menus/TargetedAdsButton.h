#pragma once
// The personalised-ads switch of the options panel, made of two authored children "On" and
// "Off" (each with the images "Background" and "CheckIcon"). At creation the off and on looks are
// read from them and only "On" stays shown; its parts then move between the two looks. Each time
// the switch is shown it takes the stored choice at once; a press flips and saves the choice.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Image;
}

namespace Quorvane::Vessaros::Menus {

class TargetedAdsButton : public engine::Component {
 public:
  engine::Ref<engine::GameObject> onChild;
  engine::Ref<engine::GameObject> offChild;
  engine::Ref<engine::Image> onBackgroundImage;
  engine::Ref<engine::GameObject> onCheckIconChild;
  std::vector<engine::Color> backgroundColors;  // [0] off, [1] on
  std::vector<engine::Color> checkIconColors;   // [0] off, [1] on
  std::vector<engine::Vector3> localPositions;  // check icon, [0] off, [1] on
  engine::Ref<engine::Image> onCheckIconImage;

  void Pressed();
  void AnimateTo(bool isOn, float duration);
  // The switch shows on: the shell's ad manager exists and the user accepted personalised ads.
  static bool IsOn();

  void Awake() override;
  void OnEnable() override;
  static void Reflect(engine::Reflector<TargetedAdsButton>& r);
};

}  // namespace Quorvane::Vessaros::Menus
