/*
 * Shows and hides one tutorial step by running two effects side by side: an animator state for the
 * speech bubble and an alpha fade on the step's object. FadeInCo and FadeOutCo wait as long as the
 * alpha fade they start, so a caller awaiting them resumes at about its end. The pointer is
 * handled apart from this: PointTo moves its holder, and SetPointerAnimation plays a state on the
 * pointer's own animator.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialStepView.h"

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
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerBackTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerCompleteTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerReshuffleTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerTutorialViewBase.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/SolveTriplesTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialsView.h"
#include "engine/anim/Animator.h"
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

namespace {

// A null animator is skipped, so a step without one still gets its alpha fade.
void PlayBase(engine::Animator* a, const std::string& stato) {
  if (a) a->Play(stato, a->GetLayerIndex("Base Layer"), 0);
}

}  // namespace

// The pointer is optional: without one its animator stays null and SetPointerAnimation does
// nothing.
void TutorialStepView::Awake() {
  animator = gameObject().GetComponent<engine::Animator>();
  engine::Transform* p = transform().Find("PointerHolder/Pointer");
  pointerAnimator = p ? p->gameObject().GetComponent<engine::Animator>() : nullptr;
}

engine::Routine TutorialStepView::FadeInCo() {
  PlayBase(animator, APPEAR_STATE);
  // The fade starts at 0.21, not at zero. Its 0.4 seconds must match the wait below, or the caller
  // resumes too early or too late.
  CrossFadeAlpha(0.21f, 1, 0.4f);
  co_await engine::WaitForSeconds{0.4f};
}

engine::Routine TutorialStepView::FadeOutCo() {
  PlayBase(animator, DISAPPEAR_STATE);
  // Ends at 0.21, so the step is still faintly visible until the caller switches its object off,
  // as TutorialView::FadeOutStepCo does.
  CrossFadeAlpha(1, 0.21f, 0.4f);
  co_await engine::WaitForSeconds{0.4f};
}

// The starting alpha is set at once, so the old value is not shown before the coroutine takes
// over. The fade is started and not awaited, which is why the callers time their own wait.
void TutorialStepView::CrossFadeAlpha(float from, float to, float duration) {
  GameObjectUtil::SetAlpha(&gameObject(), from);
  StartCoroutine(GameObjectUtil::CrossFadeAlphaCo(&transform(), from, to, duration));
}

engine::Transform* TutorialStepView::pointerHolder() const { return transform().Find("PointerHolder"); }

// Shifts the holder by 0.8 to the right and 0.8 down from the given point: a target at (2, 3, 0)
// puts it at (2.8, 2.2, 0). Without a holder nothing moves.
void TutorialStepView::PointTo(const engine::Vector3& p) {
  if (engine::Transform* h = pointerHolder()) h->SetPosition({p.x + 0.8f, p.y - 0.8f, p.z});
}

void TutorialStepView::SetPointerAnimation(const std::string& state) { PlayBase(pointerAnimator, state); }

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::TutorialStepView,
                          engine::Component)
