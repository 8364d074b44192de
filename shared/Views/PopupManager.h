#pragma once
// PopupManager: owns every popup of the application. It registers the popup views of its own
// object and of later-loaded PopupsContainers by their class, opens and closes them, keeps the
// open list and a queue of popups waiting for none to be open, and runs every open and close
// animation strictly one after another on its CoroutineQueueComponent.
//
// A view leaves the open list when its close is asked; it stays "closing" until its close
// routine ends. Queued popups open one by one, each once every open popup has closed.
#include <deque>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "PeltoFramework/Base/CoroutineUtil.h"
#include "PeltoFramework/Base/SharedEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "shared/Views/PopupView.h"

namespace Quorvane::Shared::Views {

class PopupManager : public engine::Component {
 public:
  // The last manager created, or null.
  static PopupManager* instance();

  // Listeners are run-time state: a copy starts with none.
  engine::ResetOnCopy<SharedEvent<PopupView*>> OnBeforeOpenPopup, OnOpenPopup, OnOpenPopupFinished;
  engine::ResetOnCopy<SharedEvent<PopupView*>> OnBeforeClosePopup, OnClosePopup, OnClosePopupFinished;

  void Awake() override;

  int openPopupsCount() const { return static_cast<int>(openPopupViews.size()); }
  bool hasOpenPopups() const { return !openPopupViews.empty(); }
  bool hasClosingPopups() const { return !closingPopupViews.empty(); }
  bool hasQueuedPopups() const { return !queuedPopupViews.empty(); }
  PopupView* topmostPopupView() const;
  std::vector<std::string> openPopupNames() const;
  bool IsPopupOpen(const PopupView* popupView) const;
  bool IsPopupClosing(const PopupView* popupView) const;

  template <class T>
  T* GetPopupView(bool allowNull = false) const {
    auto it = popupViewsByType.find(&engine::TypeOf<T>());
    PopupView* v = it == popupViewsByType.end() ? nullptr : it->second.get();
    if (!v && !allowNull) throw std::runtime_error("Missing PopupView: " + engine::TypeOf<T>().shortName);
    return static_cast<T*>(v);
  }
  template <class T>
  T* OpenPopup(const std::function<void(T*)>& preOpenCallback = nullptr) {
    T* v = GetPopupView<T>();
    if (preOpenCallback) preOpenCallback(v);
    OpenPopup(static_cast<PopupView*>(v));
    return v;
  }
  template <class T>
  T* QueuePopup() {
    if (!hasOpenPopups()) return OpenPopup<T>();
    T* v = GetPopupView<T>();
    queuedPopupViews.push_back(engine::Ref<PopupView>(v));
    return v;
  }
  template <class T>
  T* ClosePopup() {
    T* v = GetPopupView<T>();
    ClosePopup(static_cast<PopupView*>(v));
    return v;
  }
  template <class T>
  bool IsPopupOpen() const {
    return IsPopupOpen(GetPopupView<T>());
  }
  template <class T>
  engine::Routine OpenAndWaitForPopupCo(std::function<void(T*)> onOpenCallback = nullptr) {
    T* v = OpenPopup<T>(onOpenCallback);
    return WaitWhileOpenCo(engine::Ref<PopupManager>(this), engine::Ref<PopupView>(v));
  }

  void OpenPopup(PopupView* popupView);
  void ClosePopup(PopupView* popupView);
  // Closes the first popup view on `node` or its ancestors; "PopupView not found!" otherwise.
  void ClosePopup(engine::GameObject* node);
  void CloseAllPopups();
  void QueueCoroutineAfterAllClosed(engine::Routine coroutine);
  void AddPopupsContainer(engine::GameObject* container);
  engine::Routine WaitForNoPopupsOpenCo();

  static void Reflect(engine::Reflector<PopupManager>& r);

 private:
  static engine::Routine OpenCo(engine::Ref<PopupManager> self, engine::Ref<PopupView> view);
  static engine::Routine CloseCo(engine::Ref<PopupManager> self, engine::Ref<PopupView> view);
  static engine::Routine WaitWhileOpenCo(engine::Ref<PopupManager> self, engine::Ref<PopupView> view);

  engine::ResetOnCopy<std::unordered_map<const engine::TypeInfo*, engine::Ref<PopupView>>> popupViewsByType;
  engine::ResetOnCopy<std::vector<engine::Ref<PopupView>>> openPopupViews;
  engine::ResetOnCopy<std::vector<engine::Ref<PopupView>>> closingPopupViews;
  engine::ResetOnCopy<std::deque<engine::Ref<PopupView>>> queuedPopupViews;
  engine::ResetOnCopy<std::deque<engine::Routine>> coroutinesAfterAllClosed;
  engine::ResetOnCopy<engine::Ref<CoroutineQueueComponent>> coroutineQueueComponent;
};

// Hands the popups of a later-loaded scene to the manager once one exists.
class PopupsContainer : public engine::Component {
 public:
  void Start() override;
  static void Reflect(engine::Reflector<PopupsContainer>& r);

 private:
  static engine::Routine WaitAndRegister(engine::Ref<PopupsContainer> self);
};

}  // namespace Quorvane::Shared::Views
