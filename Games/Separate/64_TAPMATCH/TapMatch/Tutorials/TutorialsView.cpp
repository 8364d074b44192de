#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialsView.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/PowerControllers.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/View/PowerView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelStackView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/TapMatchController.h"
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
void ShowShellUI(bool on) {
  if (Controller::IsCreato())
    if (engine::GameObject* ui = Controller::Instance()->UI.get()) ui->SetActive(on);
}
}  // namespace

// ---- host ----

void TutorialsView::Awake() {
  instance = this;
  tutorialViews = gameObject().GetComponentsInChildren<TutorialView>(true);
  std::erase_if(tutorialViews, [this](TutorialView* t) { return &t->gameObject() == &gameObject(); });
  for (TutorialView* t : tutorialViews) t->gameObject().SetActive(true);
  if (engine::GameObject* cover = clickCoverChild.get()) {
    cover->SetActive(false);
    if (auto* b = cover->GetComponent<engine::Button>()) b->onClick.AddListener(this, [this] { ClickCoverPressed(); });
  }
}

void TutorialsView::EnsureStarted() {
  if (started_) return;
  started_ = true;
  for (TutorialView* t : tutorialViews) {
    t->Register();
    t->gameObject().SetActive(false);
  }
}

void TutorialsView::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void TutorialsView::RequestActivation(TutorialView* tutorial) {
  if (currentTutorialView) {
    engine::LogWarning(currentTutorialView->ToString() + " already active - cannot activate " + tutorial->ToString());
    return;
  }
  currentTutorialView = tutorial;
  tutorial->gameObject().SetActive(true);
  tutorial->Activate();
}

void TutorialsView::Deactivate(TutorialView* tutorial) {
  if (tutorial != currentTutorialView) throw std::logic_error("Cannot deactivate - not active: " + tutorial->ToString());
  currentTutorialView->gameObject().SetActive(false);
  currentTutorialView = nullptr;
}

engine::Routine TutorialsView::TapToContinueCo() {
  const int counter = clickCoverCounter;
  engine::GameObject* cover = clickCoverChild.get();
  if (!cover) co_return;
  if (cover->activeSelf()) throw std::logic_error("Already active");
  Buttons::WhitelistButtons(&cover->transform());
  cover->SetActive(true);
  while (clickCoverCounter == counter) co_await engine::NextFrame{};
  cover->SetActive(false);
  Buttons::RestoreButtons();
}

void TutorialsView::Reflect(engine::Reflector<TutorialsView>& r) { ENGINE_FIELDS(r, clickCoverChild); }

// ---- steps ----

engine::Routine TutorialStepView::FadeInCo() {
  lastState = APPEAR_STATE;
  CrossFadeAlpha(0.21f, 1, 0.4f);
  co_await engine::WaitForSeconds{0.4f};
}

engine::Routine TutorialStepView::FadeOutCo() {
  lastState = DISAPPEAR_STATE;
  CrossFadeAlpha(1, 0.21f, 0.4f);
  co_await engine::WaitForSeconds{0.4f};
}

void TutorialStepView::CrossFadeAlpha(float from, float to, float duration) {
  GameObjectUtil::SetAlpha(&gameObject(), from);
  StartCoroutine(GameObjectUtil::CrossFadeAlphaCo(&transform(), from, to, duration));
}

engine::Transform* TutorialStepView::pointerHolder() const { return transform().Find("PointerHolder"); }

void TutorialStepView::PointTo(const engine::Vector3& p) {
  if (engine::Transform* h = pointerHolder()) h->SetPosition({p.x + 0.8f, p.y - 0.8f, p.z});
}

void TutorialStepView::SetPointerAnimation(const std::string& state) { lastPointerState = state; }

// ---- tutorial base ----

void TutorialView::Awake() {
  tutorialsView = TutorialsView::instance;
  static const std::regex kStep("^Step(\\d+)$");
  tutorialSteps.clear();
  for (TutorialStepView* s : gameObject().GetComponentsInChildren<TutorialStepView>(true)) {
    std::smatch m;
    const std::string name = s->gameObject().name;
    if (std::regex_match(name, m, kStep)) tutorialSteps[std::stoi(m[1].str())] = s;
  }
  DeactivateAllSteps();
}

void TutorialView::RequestActivation() {
  if (TutorialsView* host = TutorialsView::instance) host->RequestActivation(this);
}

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

engine::Routine TutorialView::FadeInStepCo(int n) {
  ShowShellUI(false);
  TutorialStepView* s = ActivateStep(n);
  if (s) co_await s->FadeInCo();
}

engine::Routine TutorialView::FadeOutStepCo(int n) {
  auto it = tutorialSteps.find(n);
  if (it != tutorialSteps.end()) co_await it->second->FadeOutCo();
  DeactivateStep(n);
  ShowShellUI(true);
}

void TutorialView::Done() {
  if (TutorialsView* host = TutorialsView::instance) host->Deactivate(this);
}

engine::Routine TutorialView::TapToContinueCo() {
  if (TutorialsView* host = TutorialsView::instance) co_await host->TapToContinueCo();
}

void TutorialView::PointTo(int step, const engine::Vector3& position) {
  if (auto it = tutorialSteps.find(step); it != tutorialSteps.end()) it->second->PointTo(position);
}

void TutorialView::SetPointerAnimation(int step, const std::string& state) {
  if (TutorialStepView* s = ActivateStep(step)) s->SetPointerAnimation(state);
}

// ---- button interception ----

ButtonClickInterceptor::ButtonClickInterceptor(engine::Button* b, std::function<void(ButtonClickInterceptor&)> handler)
    : button(b), clickHandler(std::move(handler)) {
  oldListeners.emplace(std::move(button->onClick));
  button->onClick = engine::Event<>{};
  button->onClick.AddListener(nullptr, [this] { ButtonClicked(); });
}

void ButtonClickInterceptor::ButtonClicked() {
  if (clickHandler) clickHandler(*this);
}

void ButtonClickInterceptor::Reset() {
  if (!oldListeners) return;
  button->onClick = std::move(*oldListeners);
  oldListeners.reset();
}

void ButtonClickInterceptor::Invoke() { button->onClick.Invoke(); }

void ButtonClickInterceptor::ResetAndInvoke() {
  Reset();
  Invoke();
}

// ---- level tutorials ----

void EnterLevelTutorialView::Register() {
  beforePlayListener_ = TapMatchController::OnBeforePlay.AddListener(this, [this](Level& l) { OnBeforePlay(l); });
}

void EnterLevelTutorialView::OnDestroy() {
  if (beforePlayListener_) TapMatchController::OnBeforePlay.RemoveListener(beforePlayListener_);
  beforePlayListener_ = 0;
}

bool EnterLevelTutorialView::ShouldRequestActivation(const Level& level) const { return level.number() == levelNumber; }

void EnterLevelTutorialView::OnBeforePlay(Level& level) {
  if (ShouldRequestActivation(level)) RequestActivation();
}

void EnterLevelTutorialView::Activate() {
  if (LevelView* board = LevelView::instance) playListener_ = board->OnPlay.AddListener(this, [this] { OnPlay(); });
}

void EnterLevelTutorialView::OnPlay() {
  if (LevelView* board = LevelView::instance) board->OnPlay.RemoveListener(playListener_);
  playListener_ = 0;
  StartCoroutine(OnPlayCo());
}

engine::Routine EnterLevelTutorialView::OnPlayCo() {
  if (LevelView* board = LevelView::instance) board->BlockInput();
  Buttons::DisableButtons();
  co_await FadeInStepCo(1);
}

// ---- level 1 ----

engine::Routine SolveTriplesTutorialView::OnPlayCo() { return SolveTriplesCo(); }

void SolveTriplesTutorialView::End() {
  if (LevelView* board = LevelView::instance) board->whitelistedTiles.reset();
  DeactivateAllSteps();
  ShowShellUI(true);
  Buttons::RestoreButtons();
  Done();
}

engine::Routine SolveTriplesTutorialView::SolveTriplesCo() {
  engine::Ref<SolveTriplesTutorialView> self(this);
  LevelView* board = LevelView::instance;
  if (!board || !board->level) co_return;
  engine::Ref<LevelView> boardRef(board);
  Level* level = board->level;
  std::vector<Tile*> tiles;
  for (Tile* t : level->allTiles)
    if (t->iconNumber == 1) tiles.push_back(t);
  for (Tile* t : tiles)
    if (auto* v = board->FindTileView(t))
      for (engine::SpriteRenderer* r : v->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        r->sortingOrder += tutorialSortingOrder;

  co_await EnterLevelTutorialView::OnPlayCo();
  if (!self.get() || !boardRef.get()) co_return;
  board->UnblockInput();
  if (tiles.size() < 3) {
    engine::LogError(ToString() + ": level " + std::to_string(levelNumber) + " has " + std::to_string(tiles.size()) +
                     " icon-1 tiles, three are needed - tutorial skipped");
    End();
    co_return;
  }
  board->whitelistedTiles = tiles;
  const size_t n = level->allTiles.size();
  while (boardRef.get() && board->level == level && level->allTiles.size() > n - 3) {
    // The icon-1 board tile furthest right is the one to press next.
    Tile* target = nullptr;
    for (Tile* t : level->allTiles)
      if (t->iconNumber == 1 && (!target || t->x() > target->x())) target = t;
    const bool pressable =
        std::any_of(level->accessibleTiles.begin(), level->accessibleTiles.end(),
                    [&](const Tile* t) { return std::find(tiles.begin(), tiles.end(), t) != tiles.end(); });
    if (!target || !pressable) {
      engine::LogError(ToString() + ": no icon-1 tile can be pressed - tutorial ended");
      End();
      co_return;
    }
    if (auto* v = board->FindTileView(target)) PointTo(1, v->transform().position());
    const size_t count = level->allTiles.size();
    while (boardRef.get() && board->level == level && level->allTiles.size() == count) {
      // The tiles may become unreachable while the player waits (nothing else moves them; kept
      // for safety against a board changed from elsewhere).
      co_await engine::NextFrame{};
    }
    if (!self.get()) co_return;
  }
  if (!boardRef.get()) co_return;
  board->whitelistedTiles.reset();
  board->BlockInput();
  co_await FadeOutStepCo(1);
  if (!self.get() || !boardRef.get()) co_return;
  board->UnblockInput();
  Buttons::RestoreButtons();
  Done();
}

// ---- power tutorials ----

void PowerTutorialViewBase::Activate() {
  started = false;
  StartCoroutine(WaitForStackedTileCo());
}

engine::Routine PowerTutorialViewBase::WaitForStackedTileCo() {
  engine::Ref<PowerTutorialViewBase> self(this);
  while (true) {
    LevelView* board = LevelView::instance;
    if (board && board->level && !board->level->stack->isEmpty()) break;
    co_await engine::NextFrame{};
    if (!self.get()) co_return;
  }
  if (started) {
    engine::LogError(gameObject().name + " already started!");
    co_return;
  }
  started = true;
  LevelView* board = LevelView::instance;
  engine::Ref<LevelView> boardRef(board);
  Game::View::PowerView* power = Game::View::PowerView::FindByShortType(shortType);
  if (!power || !power->button) {
    engine::LogError(gameObject().name + ": the " + shortType + " power button is missing - tutorial ended");
    Done();
    co_return;
  }
  engine::Ref<Game::View::PowerView> powerRef(power);
  board->BlockInput();
  Buttons::DisableButtons();
  co_await engine::WaitForSeconds{0.2f};
  if (!self.get() || !powerRef.get() || !boardRef.get()) co_return;
  power->tutorialRunning = true;
  power->UpdateState();
  if (!power->GetButtonIsInteractable()) {
    // Nothing to spend and no video: the button cannot be pressed, so the lesson cannot happen.
    engine::LogError(gameObject().name + ": the " + shortType + " power cannot be used now - tutorial ended");
    power->tutorialRunning = false;
    power->UpdateState();
    board->UnblockInput();
    Buttons::RestoreButtons();
    Done();
    co_return;
  }
  co_await FadeInStepCo(1);
  if (!self.get() || !powerRef.get()) co_return;
  Buttons::WhitelistButtons(&power->gameObject().transform());
  interceptor_ = std::make_shared<ButtonClickInterceptor>(power->button,
                                                          [this](ButtonClickInterceptor& i) { PowerPressed(i); });
}

void PowerTutorialViewBase::PowerPressed(ButtonClickInterceptor&) { StartCoroutine(PowerPressedCo()); }

engine::Routine PowerTutorialViewBase::PowerPressedCo() {
  engine::Ref<PowerTutorialViewBase> self(this);
  std::shared_ptr<ButtonClickInterceptor> interceptor = interceptor_;
  Buttons::RestoreButtons();
  co_await FadeOutStepCo(1);
  if (!self.get()) co_return;
  if (LevelView* board = LevelView::instance) board->UnblockInput();
  if (interceptor) interceptor->ResetAndInvoke();
  interceptor_.reset();
  if (Game::View::PowerView* power = Game::View::PowerView::FindByShortType(shortType)) {
    power->tutorialRunning = false;
    power->UpdateState();
  }
  Buttons::RestoreButtons();
  Done();
}

// ---- first loss ----

void FirstTimeLoseTutorialView::Awake() {
  instance = this;
  TutorialView::Awake();
  if (engine::Transform* holder = transform().Find("Step1/SpeechBubbleHolder")) {
    if (engine::Transform* b = holder->Find("ButtonContinue"))
      Quorvane::Shared::Views::PopupView::AddPopupButtonListener(&b->gameObject(), [this] { ButtonContinuePressed(); });
    if (engine::Transform* b = holder->Find("CloseButton"))
      Quorvane::Shared::Views::PopupView::AddPopupButtonListener(&b->gameObject(), [this] { CloseButtonPressed(); });
  }
  engine::Transform* hole = transform().Find("Step1/HoleHolder/Hole");
  step1HoleChild = hole ? &hole->gameObject() : nullptr;
}

void FirstTimeLoseTutorialView::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void FirstTimeLoseTutorialView::Activate() { StartCoroutine(ActivateCo()); }

engine::Routine FirstTimeLoseTutorialView::ActivateCo() {
  engine::Ref<FirstTimeLoseTutorialView> self(this);
  Buttons::DisableButtons();
  if (step1HoleChild && Levels::View::LevelStackView::instance)
    step1HoleChild->transform().SetPosition(Levels::View::LevelStackView::instance->transform().position());
  co_await FadeInStepCo(1);
  if (!self.get()) co_return;
  Buttons::RestoreButtons();
  Buttons::WhitelistButtons(&transform());
}

engine::Routine FirstTimeLoseTutorialView::EndCo() {
  co_await FadeOutStepCo(1);
  Buttons::RestoreButtons();
}

engine::Routine FirstTimeLoseTutorialView::ContinueCo() {
  engine::Ref<FirstTimeLoseTutorialView> self(this);
  co_await EndCo();
  if (!self.get()) co_return;
  Done();
  if (auto* c = Game::Controllers::CompletePowerController::instance) c->Continue();
}

engine::Routine FirstTimeLoseTutorialView::CloseCo() {
  engine::Ref<FirstTimeLoseTutorialView> self(this);
  co_await EndCo();
  if (!self.get()) co_return;
  Done();
  if (TapMatchController* c = TapMatchController::instance)
    c->GameFinishedSingle(ControllerLivello::GameFinishedState::SINGLE_LOSE, false, 0, true);
}

void FirstTimeLoseTutorialView::ButtonContinuePressed() { StartCoroutine(ContinueCo()); }
void FirstTimeLoseTutorialView::CloseButtonPressed() { StartCoroutine(CloseCo()); }

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::TutorialsView, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::TutorialStepView, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::TutorialView, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::EnterLevelTutorialView,
                          Quorvane::Vessaros::TapMatch::Tutorials::TutorialView)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::SolveTriplesTutorialView,
                          Quorvane::Vessaros::TapMatch::Tutorials::EnterLevelTutorialView)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::PowerTutorialViewBase,
                          Quorvane::Vessaros::TapMatch::Tutorials::EnterLevelTutorialView)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::PowerBackTutorialView,
                          Quorvane::Vessaros::TapMatch::Tutorials::PowerTutorialViewBase)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::PowerCompleteTutorialView,
                          Quorvane::Vessaros::TapMatch::Tutorials::PowerTutorialViewBase)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::FirstTimeLoseTutorialView,
                          Quorvane::Vessaros::TapMatch::Tutorials::TutorialView)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::PowerReshuffleTutorialView,
                          Quorvane::Vessaros::TapMatch::Tutorials::PowerTutorialViewBase)
