/*
 * Drives popups from registration to hiding. AddPopupsContainer indexes views by type; OpenPopup
 * and ClosePopup update the lists at once and queue OpenCo or CloseCo, so the lists can run ahead
 * of what is on screen. CloseCo also decides what follows: the next waiting popup or, when none
 * waits, the stored coroutines. The routines test their references to manager and view again after
 * waits, since either may be gone by then.
 */
#include "shared/Views/PopupManager.h"

#include <algorithm>

#include "PeltoFramework/Base/DelegateUtil.h"
#include "PeltoFramework/Base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace Quorvane::Shared::Views {

namespace {
engine::Ref<PopupManager>& Current() {
  static engine::Ref<PopupManager> current;
  return current;
}
void ResetForContext(engine::Engine&) { Current().reset(); }
const bool g_reset = (engine::Engine::AddContextInitializer(&ResetForContext), true);

template <class V>
bool Contains(const std::vector<engine::Ref<PopupView>>& list, const V* v) {
  return std::any_of(list.begin(), list.end(), [v](const engine::Ref<PopupView>& r) { return r.get() == v; });
}
void Remove(std::vector<engine::Ref<PopupView>>& list, const PopupView* v) {
  std::erase_if(list, [v](const engine::Ref<PopupView>& r) { return r.get() == v; });
}
}  // namespace

PopupManager* PopupManager::instance() { return Current().get(); }

void PopupManager::Awake() {
  // A later manager replaces the earlier one here, so instance() gives the last one awakened.
  Current() = engine::Ref<PopupManager>(this);
  CoroutineQueueComponent* q = GetComponent<CoroutineQueueComponent>();
  if (!q) q = &gameObject().AddComponent<CoroutineQueueComponent>();
  coroutineQueueComponent = engine::Ref<CoroutineQueueComponent>(q);
  AddPopupsContainer(&gameObject());
}

PopupView* PopupManager::topmostPopupView() const {
  // Searched from the back, where the newest popup sits; entries whose view is gone are skipped.
  for (auto it = openPopupViews.rbegin(); it != openPopupViews.rend(); ++it)
    if (PopupView* v = it->get()) return v;
  return nullptr;
}

std::vector<std::string> PopupManager::openPopupNames() const {
  std::vector<std::string> names;
  for (const auto& r : openPopupViews)
    if (PopupView* v = r.get()) names.push_back(v->typeName());
  return names;
}

bool PopupManager::IsPopupOpen(const PopupView* v) const { return v && Contains(openPopupViews, v); }
bool PopupManager::IsPopupClosing(const PopupView* v) const { return v && Contains(closingPopupViews, v); }

void PopupManager::AddPopupsContainer(engine::GameObject* container) {
  if (!container) return;
  const std::vector<PopupView*> views = container->GetComponentsInChildren<PopupView>(true);
  for (PopupView* view : views) {
    const std::string typeName = view->typeName();
    // The object's name must be the class name without its suffix: an object called Shop needs the
    // class ShopPopupView.
    if (view->popupName() + "PopupView" != typeName) {
      Log::Error(view->popupName() + " is the wrong name for " + typeName);
      continue;
    }
    bool activated = false;
    try {
      view->gameObject().SetActive(true);
      activated = true;
    } catch (...) {
      Log::Exception(std::current_exception());
    }
    const engine::TypeInfo* type = view->type();
    auto existing = popupViewsByType.find(type);
    // An entry whose view no longer exists does not count, so the type can be registered again by
    // a new view.
    if (existing != popupViewsByType.end() && existing->second.get()) {
      auto parentName = [](PopupView* v) {
        engine::Transform* p = v->transform().parent();
        return p ? p->gameObject().name : std::string();
      };
      Log::Error(parentName(view) + " contains script " + typeName + " which is already registered by " +
                 parentName(existing->second.get()));
      continue;
    }
    if (!activated) continue;
    view->gameObject().SetActive(false);
    if (container != &gameObject()) view->transform().SetParent(&transform(), false);
    popupViewsByType[type] = engine::Ref<PopupView>(view);
  }
}

void PopupManager::OpenPopup(PopupView* view) {
  if (!view) return;
  if (IsPopupOpen(view)) {
    Log::Error(view->fullTypeName() + " already open!");
    return;
  }
  DelegateUtil::Invoke(OnBeforeOpenPopup, view);
  view->transform().SetAsLastSibling();
  // Listed before its animation runs, so a second request is refused at once. A view still closing
  // can be reopened: the queue finishes the earlier CloseCo, which hides it, before OpenCo shows
  // it.
  openPopupViews.push_back(engine::Ref<PopupView>(view));
  coroutineQueueComponent->QueueCoroutine(OpenCo(engine::Ref<PopupManager>(this), engine::Ref<PopupView>(view)));
}

void PopupManager::ClosePopup(PopupView* view) {
  if (!view) return;
  if (!IsPopupOpen(view)) {
    Log::Error(view->gameObject().name + " (" + view->fullTypeName() + ") not open!");
    return;
  }
  DelegateUtil::Invoke(OnBeforeClosePopup, view);
  Remove(openPopupViews, view);
  // From here until CloseCo removes it, the view keeps WaitForNoPopupsOpenCo waiting although it
  // has left the open list.
  closingPopupViews.push_back(engine::Ref<PopupView>(view));
  coroutineQueueComponent->QueueCoroutine(CloseCo(engine::Ref<PopupManager>(this), engine::Ref<PopupView>(view)));
}

void PopupManager::ClosePopup(engine::GameObject* node) {
  // A null node skips the loop and ends in the error below.
  for (engine::Transform* t = node ? &node->transform() : nullptr; t; t = t->parent()) {
    if (PopupView* v = t->gameObject().GetComponent<PopupView>()) {
      ClosePopup(v);
      return;
    }
  }
  Log::Error("PopupView not found!");
}

void PopupManager::CloseAllPopups() {
  // Emptied first, otherwise the last CloseCo would open a waiting popup.
  queuedPopupViews.clear();
  while (PopupView* top = topmostPopupView()) {
    const size_t before = openPopupViews.size();
    top->Close();
    if (openPopupViews.size() >= before) Remove(openPopupViews, top);  // a Close that did not close
  }
  // Drops entries whose view is gone, which topmostPopupView skipped.
  openPopupViews.clear();
}

// Only stored here; CloseCo runs it once a close leaves no open and no waiting popup.
void PopupManager::QueueCoroutineAfterAllClosed(engine::Routine coroutine) {
  coroutinesAfterAllClosed.push_back(std::move(coroutine));
}

engine::Routine PopupManager::WaitForNoPopupsOpenCo() {
  engine::Ref<PopupManager> self(this);
  while (self && (self->hasOpenPopups() || self->hasClosingPopups())) co_await engine::NextFrame{};
}

engine::Routine PopupManager::WaitWhileOpenCo(engine::Ref<PopupManager> self, engine::Ref<PopupView> view) {
  while (self && view && self->IsPopupOpen(view.get())) co_await engine::NextFrame{};
}

engine::Routine PopupManager::OpenCo(engine::Ref<PopupManager> self, engine::Ref<PopupView> view) {
  if (!self || !view) co_return;
  view->Open();
  DelegateUtil::Invoke(self->OnOpenPopup, view.get());
  co_await view->AnimateOpenCo();
  co_await engine::NextFrame{};
  if (!self || !view) co_return;
  view->OpenFinished();
  DelegateUtil::Invoke(self->OnOpenPopupFinished, view.get());
}

engine::Routine PopupManager::CloseCo(engine::Ref<PopupManager> self, engine::Ref<PopupView> view) {
  if (!self || !view) co_return;
  DelegateUtil::Invoke(self->OnClosePopup, view.get());
  co_await view->AnimateCloseCo();
  if (!self || !view) co_return;
  view->CloseFinished();
  // Removed before the event, so its listeners no longer see the view as closing.
  Remove(self->closingPopupViews, view.get());
  DelegateUtil::Invoke(self->OnClosePopupFinished, view.get());
  view->SetVisible(false);
  // A popup opened meanwhile postpones the rest to its own close.
  if (self->hasOpenPopups()) co_return;
  // With A and B waiting and one stored coroutine, this close opens A, A's close opens B, and B's
  // close runs the coroutine.
  if (!self->queuedPopupViews.empty()) {
    engine::Ref<PopupView> next = self->queuedPopupViews.front();
    self->queuedPopupViews.pop_front();
    if (next) self->OpenPopup(next.get());
    co_return;
  }
  while (self && !self->coroutinesAfterAllClosed.empty()) {
    // Taken out of the deque before it is awaited, so routines added meanwhile cannot disturb it.
    // It runs inside CloseCo, so popup animations requested during it wait until it ends.
    engine::Routine r = std::move(self->coroutinesAfterAllClosed.front());
    self->coroutinesAfterAllClosed.pop_front();
    co_await std::move(r);
  }
}

void PopupManager::Reflect(engine::Reflector<PopupManager>&) {}

void PopupsContainer::Start() { StartCoroutine(WaitAndRegister(engine::Ref<PopupsContainer>(this))); }

engine::Routine PopupsContainer::WaitAndRegister(engine::Ref<PopupsContainer> self) {
  while (!PopupManager::instance()) co_await engine::NextFrame{};
  // The manager was found in this same step, with no suspension since; the container, however, may
  // have gone during the wait.
  if (self) PopupManager::instance()->AddPopupsContainer(&self->gameObject());
}

void PopupsContainer::Reflect(engine::Reflector<PopupsContainer>&) {}

}  // namespace Quorvane::Shared::Views

ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Views::PopupManager, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Views::PopupsContainer, engine::Component)
