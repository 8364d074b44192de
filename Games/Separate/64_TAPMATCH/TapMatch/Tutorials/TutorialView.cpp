/*
 * Provides what tutorials built from numbered step children have in common. Awake maps each step
 * number to its step, and the methods that take a number look it up there and skip the step if it
 * is absent. Start and end go through the TutorialsView host: RequestActivation offers the
 * tutorial to it and Done hands it back, and both do nothing without a host. The fade methods tie
 * a step to the shell UI, hidden before the step fades in and shown again after it has faded out.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialView.h"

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
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialStepView.h"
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

void TutorialView::Awake() {
  tutorialsView = TutorialsView::instance;
  // The whole name must match: "Step12" gives 12, while "Step1b" and "step1" are left out. Being
  // static, the pattern is compiled once.
  static const std::regex kStep("^Step(\\d+)$");
  // Emptied first so that a repeated Awake keeps no pointers to earlier steps.
  tutorialSteps.clear();
  for (TutorialStepView* s : gameObject().GetComponentsInChildren<TutorialStepView>(true)) {
    std::smatch m;
    const std::string name = s->gameObject().name;
    // If two children carry the same number, the later one replaces the earlier in the map.
    if (std::regex_match(name, m, kStep)) tutorialSteps[std::stoi(m[1].str())] = s;
  }
  // Has to follow the loop, since it walks the map filled there.
  DeactivateAllSteps();
}

void TutorialView::RequestActivation() {
  if (TutorialsView* host = TutorialsView::instance) host->RequestActivation(this);
}

// The OnStepActivated hook runs once the step's object is active, on each call, even if the step
// was already showing. An unknown number gives null and no hook.
TutorialStepView* TutorialView::ActivateStep(int n) {
  auto it = tutorialSteps.find(n);
  if (it == tutorialSteps.end()) return nullptr;
  it->second->gameObject().SetActive(true);
  OnStepActivated(n, it->second);
  return it->second;
}

void TutorialView::DeactivateStep(int n) {
  if (auto it = tutorialSteps.find(n); it != tutorialSteps.end()) it->second->gameObject().SetActive(false);
}

void TutorialView::DeactivateAllSteps() {
  for (auto& [n, s] : tutorialSteps) s->gameObject().SetActive(false);
}

// IsCreato is asked before Instance, so the singleton is touched only when it exists; a missing UI
// object is skipped too.
void TutorialView::ShowShellUI(bool on) {
  if (Controller::IsCreato())
    if (engine::GameObject* ui = Controller::Instance()->UI.get()) ui->SetActive(on);
}

// The shell UI is hidden even if the step does not exist; in that case the coroutine ends with no
// fade to wait for.
engine::Routine TutorialView::FadeInStepCo(int n) {
  ShowShellUI(false);
  TutorialStepView* s = ActivateStep(n);
  if (s) co_await s->FadeInCo();
}

// The step is switched off only after its fade has finished, or the fade would not be seen. For an
// unknown number the shell UI still comes back.
engine::Routine TutorialView::FadeOutStepCo(int n) {
  auto it = tutorialSteps.find(n);
  if (it != tutorialSteps.end()) co_await it->second->FadeOutCo();
  DeactivateStep(n);
  ShowShellUI(true);
}

void TutorialView::Done() {
  if (TutorialsView* host = TutorialsView::instance) host->Deactivate(this);
}

// Without a host this ends at once instead of waiting for a tap.
engine::Routine TutorialView::TapToContinueCo() {
  if (TutorialsView* host = TutorialsView::instance) co_await host->TapToContinueCo();
}

// Moves the pointer without activating the step, so a hidden step stays hidden.
void TutorialView::PointTo(int step, const engine::Vector3& position) {
  if (auto it = tutorialSteps.find(step); it != tutorialSteps.end()) it->second->PointTo(position);
}

// Goes through ActivateStep, so unlike PointTo it also shows the step and runs the activation
// hook.
void TutorialView::SetPointerAnimation(int step, const std::string& state) {
  if (TutorialStepView* s = ActivateStep(step)) s->SetPointerAnimation(state);
}

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::TutorialView,
                          engine::Component)
