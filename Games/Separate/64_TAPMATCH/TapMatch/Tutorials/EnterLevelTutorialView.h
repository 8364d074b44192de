#pragma once
// A tutorial tied to one level: requested when that level is loaded, started when it runs. The base
// step fades in step 1 and leaves input blocked; its kinds continue from there.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialView.h"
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

class EnterLevelTutorialView : public TutorialView {
 public:
  explicit EnterLevelTutorialView(int levelNumber = 0) : levelNumber(levelNumber) {}
  int levelNumber = 0;

  void Register() override;
  void Activate() override;
  void OnDestroy() override;
  virtual bool ShouldRequestActivation(const Levels::Model::Level& level) const;
  virtual engine::Routine OnPlayCo();

 protected:
  void OnBeforePlay(Levels::Model::Level& level);
  void OnPlay();
  uint64_t beforePlayListener_ = 0;
  uint64_t playListener_ = 0;
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
