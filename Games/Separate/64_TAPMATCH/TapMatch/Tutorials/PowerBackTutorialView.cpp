#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerBackTutorialView.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/BackPowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/CompletePowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/ReshufflePowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/View/PowerView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelStackView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/TapMatchController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/ButtonClickInterceptor.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/EnterLevelTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/FirstTimeLoseTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerCompleteTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerReshuffleTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerTutorialViewBase.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/SolveTriplesTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialStepView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialsView.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "shared/Views/PopupView.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Interfaccia/ButtonExtension.h"
#include "toolkit/Interfaccia/GameObjectUtil.h"

namespace Quorvane::Vessaros::TapMatch::Tutorials {

using Levels::Model::Level;
using Levels::Model::Tile;
using Levels::View::LevelView;
using Buttons = Quorvane::Shared::View::ButtonExtension;
using Quorvane::Shared::Utils::GameObjectUtil;



}  // namespace Quorvane::Vessaros::TapMatch::Tutorials

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::PowerBackTutorialView,
                          Quorvane::Vessaros::TapMatch::Tutorials::PowerTutorialViewBase)
