#pragma once
// Handler interfaces of the event system, and their delivery.
//
// A component receives an event by deriving from the matching interface as well:
//   class Pad : public engine::Component, public engine::IPointerDownHandler {
//     void OnPointerDown(engine::PointerEventData& e) override;
//   };
// ExecuteEvents::Execute calls every enabled handler of that kind on one object;
// ExecuteHierarchy walks up from an object to the first one that has such a handler, calls it
// and returns that object. The event system uses the same calls, so code can send synthetic events:
//   engine::PointerEventData e(engine::EventSystem::current());
//   engine::ExecuteEvents::Execute(button, e, engine::ExecuteEvents::pointerClickHandler);
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"

namespace engine {

class Camera;

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};
class IUpdateSelectedHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};
class ISubmitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSubmit(BaseEventData& eventData) = 0;
};
class ICancelHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnCancel(BaseEventData& eventData) = 0;
};

// Components that can refuse a pointer ray at a point (masks, canvas groups, images with an
// alpha threshold). Consulted on the hit graphic's object and its parents.
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

struct ExecuteEvents {
  template <class H>
  using EventFunction = void (*)(H& handler, BaseEventData& eventData);

  // The standard event functions.
  static void pointerEnterHandler(IPointerEnterHandler& h, BaseEventData& d) { h.OnPointerEnter(Pointer(d)); }
  static void pointerExitHandler(IPointerExitHandler& h, BaseEventData& d) { h.OnPointerExit(Pointer(d)); }
  static void pointerDownHandler(IPointerDownHandler& h, BaseEventData& d) { h.OnPointerDown(Pointer(d)); }
  static void pointerUpHandler(IPointerUpHandler& h, BaseEventData& d) { h.OnPointerUp(Pointer(d)); }
  static void pointerClickHandler(IPointerClickHandler& h, BaseEventData& d) { h.OnPointerClick(Pointer(d)); }
  static void initializePotentialDrag(IInitializePotentialDragHandler& h, BaseEventData& d) {
    h.OnInitializePotentialDrag(Pointer(d));
  }
  static void beginDragHandler(IBeginDragHandler& h, BaseEventData& d) { h.OnBeginDrag(Pointer(d)); }
  static void dragHandler(IDragHandler& h, BaseEventData& d) { h.OnDrag(Pointer(d)); }
  static void endDragHandler(IEndDragHandler& h, BaseEventData& d) { h.OnEndDrag(Pointer(d)); }
  static void dropHandler(IDropHandler& h, BaseEventData& d) { h.OnDrop(Pointer(d)); }
  static void scrollHandler(IScrollHandler& h, BaseEventData& d) { h.OnScroll(Pointer(d)); }
  static void selectHandler(ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); }
  static void deselectHandler(IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); }
  static void updateSelectedHandler(IUpdateSelectedHandler& h, BaseEventData& d) { h.OnUpdateSelected(d); }
  static void submitHandler(ISubmitHandler& h, BaseEventData& d) { h.OnSubmit(d); }
  static void cancelHandler(ICancelHandler& h, BaseEventData& d) { h.OnCancel(d); }

  // Calls `fn` on every enabled handler of kind H on `target` (components of inactive objects
  // and disabled components are skipped). Returns whether any handler was called.
  template <class H>
  static bool Execute(GameObject* target, BaseEventData& eventData, EventFunction<H> fn) {
    if (!target || !IsAlive(target)) return false;
    // Handlers are taken first (a handler may add or remove components), as weak handles.
    constexpr size_t kInline = 16;
    Ref<Component> inlineHandlers[kInline];
    std::vector<Ref<Component>> more;
    size_t n = 0;
    for (Component* c : target->components()) {
      if (!dynamic_cast<H*>(c)) continue;
      if (n < kInline) inlineHandlers[n] = c;
      else more.emplace_back(c);
      ++n;
    }
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
      Component* c = (i < kInline ? inlineHandlers[i] : more[i - kInline]).get();
      if (!c || !c->isActiveAndEnabled()) continue;  // a previous handler may have changed it
      if (H* h = dynamic_cast<H*>(c)) {
        RunningOwnerScope scope(c);  // the handler's code runs now
        fn(*h, eventData);
        any = true;
      }
    }
    return any;
  }
  // Walks from `root` up its parents to the first object with an enabled handler of kind H, runs
  // the event there and returns that object (null when none handles it).
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& eventData, EventFunction<H> fn) {
    GameObject* handler = GetEventHandler<H>(root);
    if (!handler) return nullptr;
    Execute<H>(handler, eventData, fn);
    return handler;
  }
  // Whether `go` has an enabled handler of kind H.
  template <class H>
  static bool CanHandleEvent(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (Component* c : go->components())
      if (dynamic_cast<H*>(c) && c->isActiveAndEnabled()) return true;
    return false;
  }
  // The first object from `root` up its parents with an enabled handler of kind H.
  template <class H>
  static GameObject* GetEventHandler(GameObject* root) {
    for (GameObject* g = (root && IsAlive(root)) ? root : nullptr; g; g = g->parentObject())
      if (CanHandleEvent<H>(g)) return g;
    return nullptr;
  }

 private:
  static PointerEventData& Pointer(BaseEventData& d);  // throws std::bad_cast for other data
};

}  // namespace engine
