/*
 * Gives a popup its show and hide behaviour, while the manager keeps the record of which popups
 * are open. The manager calls Open, awaits AnimateOpenCo, then calls OpenFinished; Close asks the
 * manager, which later awaits AnimateCloseCo and hides the object. The plain view plays a named
 * animator state or an alpha fade, and MarbeckoPopupView puts its transition component's entry and
 * exit in their place. Either routine holds the manager's queue until it returns, so it must end.
 */
#include "shared/Views/PopupView.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "shared/Views/PopupManager.h"
#include "toolkit/Interfaccia/AnimatorUtil.h"
#include "toolkit/Interfaccia/GameObjectUtil.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Shared::Views {

using Utils::AnimatorUtil;
using Utils::GameObjectUtil;

void PopupView::Awake() {
  engine::Transform* wrapper = nullptr;
  for (engine::Transform* child : transform().children())
    if (child->gameObject().name == "Wrapper") {
      wrapper = child;
      break;
    }
  // Without a direct child named Wrapper the popup's own transform serves, so wrapperChild is set
  // either way.
  if (!wrapper) wrapper = &transform();
  wrapperChild = engine::Ref<engine::Transform>(wrapper);
  wrapperAnimator = engine::Ref<engine::Animator>(wrapper->gameObject().GetComponent<engine::Animator>());
  canvasGroup = engine::Ref<engine::CanvasGroup>(wrapper->gameObject().GetComponent<engine::CanvasGroup>());
  // One custom state is enough; the default routines then skip the fade in both directions.
  hasCustomOpenOrCloseAnimation = !openAnimationStateName.empty() || !closeAnimationStateName.empty();
}

std::string PopupView::popupName() const { return gameObject().name; }
std::string PopupView::typeName() const { return type() ? type()->shortName : std::string(); }
std::string PopupView::fullTypeName() const { return type() ? type()->fullName : std::string(); }

bool PopupView::isOpen() const {
  PopupManager* m = PopupManager::instance();
  return m && m->IsPopupOpen(this);
}
bool PopupView::isClosing() const {
  PopupManager* m = PopupManager::instance();
  return m && m->IsPopupClosing(this);
}

void PopupView::Open() {
  // Undoes the block that Close puts on input, since the same view is reused for later openings.
  if (canvasGroup) canvasGroup->blocksRaycasts = true;
  gameObject().SetActive(true);
  opening_ = true;
}

void PopupView::OpenFinished() { opening_ = false; }

void PopupView::Close() {
  // Input stops here, at the request, as the close animation may have to wait its turn in the
  // queue.
  if (canvasGroup) canvasGroup->blocksRaycasts = false;
  if (PopupManager* m = PopupManager::instance()) m->ClosePopup(this);
}

void PopupView::SetVisible(bool visible) { gameObject().SetActive(visible); }

engine::Routine PopupView::AnimateOpenCo() { return DefaultOpenCo(engine::Ref<PopupView>(this)); }
engine::Routine PopupView::AnimateCloseCo() { return DefaultCloseCo(engine::Ref<PopupView>(this)); }

engine::Routine PopupView::DefaultOpenCo(engine::Ref<PopupView> self) {
  if (!self) co_return;
  if (!self->openAnimationStateName.empty()) {
    co_await AnimatorUtil::PlayUntilFinishedCo(self->wrapperAnimator.get(), AnimatorUtil::BASE_LAYER,
                                               self->openAnimationStateName, 0);
    co_return;
  }
  // Only the close is custom, so the popup appears at once with no fade.
  if (!self->closeAnimationStateName.empty()) co_return;
  if (self->moveOnOpenAndClose && self->wrapperChild)
    self->wrapperChild->SetLocalPosition({0, -0.05f * static_cast<float>(engine::Screen::height()), 0});
  GameObjectUtil::SetAlpha(&self->transform(), 0);
  co_await GameObjectUtil::CrossFadeAlphaCo(&self->transform(), 0, 1, OPEN_DURATION * 0.25f);
  // The fade takes a quarter of OPEN_DURATION and this wait the rest: for a duration of 0.4 that
  // is 0.1 and 0.3.
  co_await engine::WaitForSeconds{OPEN_DURATION * 0.75f};
}

engine::Routine PopupView::DefaultCloseCo(engine::Ref<PopupView> self) {
  if (!self) co_return;
  if (!self->closeAnimationStateName.empty()) {
    co_await AnimatorUtil::PlayUntilFinishedCo(self->wrapperAnimator.get(), AnimatorUtil::BASE_LAYER,
                                               self->closeAnimationStateName, 0);
    co_return;
  }
  if (!self->openAnimationStateName.empty()) co_return;
  GameObjectUtil::SetAlpha(&self->transform(), 1);
  co_await GameObjectUtil::CrossFadeAlphaCo(&self->transform(), 1, 0, CLOSE_DURATION);
}

void PopupView::AddPopupButtonListener(engine::GameObject* node, std::function<void()> action) {
  // A null node becomes a null button, so the other overload throws for both cases.
  AddPopupButtonListener(node ? node->GetComponent<engine::Button>() : nullptr, std::move(action));
}

void PopupView::AddPopupButtonListener(engine::Button* button, std::function<void()> action) {
  if (!button) throw std::invalid_argument("AddPopupButtonListener needs a node with a button");
  // The listener owns the action by move; an empty one is accepted and makes the click do nothing.
  button->onClick.AddListener([action = std::move(action)] {
    if (action) action();
  });
}

void PopupView::Reflect(engine::Reflector<PopupView>& r) {
  // hasCustomOpenOrCloseAnimation is left out because Awake derives it from the first two.
  ENGINE_FIELDS(r, openAnimationStateName, closeAnimationStateName, moveOnOpenAndClose);
  r.Method("ClosePressed", &PopupView::ClosePressed);
}

}  // namespace Quorvane::Shared::Views

namespace Quorvane::Shared::Marbecko {

void MarbeckoPopupView::Awake() {
  PopupView::Awake();
  transizione = engine::Ref<Transizione>(GetComponent<Transizione>());
  if (transizione) {
    // Cleared so that the transition starts from WaitTransitionCo, where its end is awaited.
    transizione->onEnable = false;
    transizione->onStart = false;
  }
}

engine::Routine MarbeckoPopupView::AnimateOpenCo() { return WaitTransitionCo(engine::Ref<MarbeckoPopupView>(this), true); }
engine::Routine MarbeckoPopupView::AnimateCloseCo() {
  return WaitTransitionCo(engine::Ref<MarbeckoPopupView>(this), false);
}

engine::Routine MarbeckoPopupView::WaitTransitionCo(engine::Ref<MarbeckoPopupView> self, bool open) {
  // Without a transition component the popup opens or closes with no animation or wait.
  if (!self || !self->transizione) co_return;
  Transizione* t = self->transizione.get();
  // Shared with the callback, which may fire after the deadline has ended this routine and its
  // locals.
  auto done = std::make_shared<bool>(false);
  // A transition of 0.5 begun at time 10 has its deadline at 10.5 plus the margin.
  const float length =
      (open ? t->animazioneEntrata : t->animazioneUscita).TempoAnimazioneTotale() + TRANSITION_WAIT_MARGIN;
  const bool unscaled = t->timeIndipendent;
  // The deadline uses the transition's own kind of time, so a changed time scale affects both
  // alike.
  auto clock = [unscaled] { return unscaled ? engine::Time::unscaledTime() : engine::Time::time(); };
  const double deadline = clock() + length;
  if (open)
    t->Appari([done] { *done = true; });
  else
    t->Scompari([done] { *done = true; });
  // The transition drops its callback when its object goes inactive or its tweens are cancelled;
  // the wait then ends at the deadline instead of holding every later popup.
  while (!*done && clock() < deadline) co_await engine::NextFrame{};
}

void MarbeckoPopupView::Reflect(engine::Reflector<MarbeckoPopupView>&) {}

}  // namespace Quorvane::Shared::Marbecko

ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Views::PopupView, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Marbecko::MarbeckoPopupView, Quorvane::Shared::Views::PopupView)
