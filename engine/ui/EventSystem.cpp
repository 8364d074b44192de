/*
 * Turns the frame's touches and mouse state into handler calls on UI objects. Process takes the
 * fingers and then the mouse buttons, asks the enabled raycasters what lies under each, sorts the
 * hits front to back and keeps the first live one in the pointer's event data. Press, enter and
 * exit, and drag handling then work from that data. Pointer state lasts between frames in
 * pointers_, so that a release can be matched with its press. Handlers may destroy objects or the
 * system itself along the way, so targets are reread from weak handles.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace engine {

using ui_detail::FindSystem;
using ui_detail::System;
using ui_detail::UISystem;

// ---- event data ----

bool RaycastResult::isValid() const { return gameObject.get() != nullptr && module.get() != nullptr; }

// The event system is held as a raw pointer, so IsAlive is asked before it is used; event data
// that outlives its system reads as having no selection.
GameObject* BaseEventData::selectedObject() const {
  return eventSystem_ && IsAlive(eventSystem_) ? eventSystem_->currentSelectedGameObject() : nullptr;
}
void BaseEventData::SetSelectedObject(GameObject* go) {
  if (eventSystem_ && IsAlive(eventSystem_)) eventSystem_->SetSelectedGameObject(go, this);
}

const Camera* PointerEventData::enterEventCamera() const {
  BaseRaycaster* m = pointerCurrentRaycast.module.get();
  return m ? m->eventCamera() : nullptr;
}
const Camera* PointerEventData::pressEventCamera() const {
  BaseRaycaster* m = pointerPressRaycast.module.get();
  return m ? m->eventCamera() : nullptr;
}

PointerEventData& ExecuteEvents::Pointer(BaseEventData& d) {
  auto* p = dynamic_cast<PointerEventData*>(&d);
  if (!p) throw std::bad_cast();
  return *p;
}

// ---- raycasters ----

int BaseRaycaster::sortOrderPriority() const { return INT_MIN; }
int BaseRaycaster::renderOrderPriority() const { return INT_MIN; }

// Only raycasters in this list are asked by RaycastAll, so enabling and disabling a component is
// what puts it in and takes it out.
void BaseRaycaster::OnEnable() { UISystem::Add(System().raycasters, this); }
void BaseRaycaster::OnDisable() {
  if (UISystem* s = FindSystem()) UISystem::Remove(s->raycasters, this);
}
void BaseRaycaster::Reflect(Reflector<BaseRaycaster>&) {}

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
  Canvas* c = canvas();
  return c ? c->eventCamera() : nullptr;
}

// Overlay canvases report their sorting order, the rest INT_MIN. CompareResults therefore puts an
// overlay with order 0, or even -5, in front of a camera or world canvas.
int GraphicRaycaster::sortOrderPriority() const {
  Canvas* c = canvas();
  if (c && c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) return c->EffectiveSortingOrder();
  return BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
  Canvas* c = canvas();
  if (c && c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) return c->rootCanvas()->renderOrder();
  return BaseRaycaster::renderOrderPriority();
}

// Nested canvases with raycasters of their own share the root's one as identity, which tells
// CompareResults that their graphic depths may be compared. Without a raycaster on the root, this
// one stands for itself.
BaseRaycaster* GraphicRaycaster::rootRaycaster() const {
  Canvas* c = canvas();
  Canvas* root = c ? c->rootCanvas() : nullptr;
  if (root)
    if (auto* r = root->GetComponent<GraphicRaycaster>()) return r;
  return const_cast<GraphicRaycaster*>(this);
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) {
  Canvas* c = canvas();
  if (!c || !c->isActiveAndEnabled()) return;
  UISystem* sys = FindSystem();
  if (!sys) return;
  const ui_detail::RaycastList* list = sys->RaycastListFor(c);
  if (!list || list->graphics.empty()) return;
  Camera* cam = eventCamera();
  Vector2 pos = eventData.position;
  // With a camera, points outside its pixel rectangle hit nothing; the edges count as inside.
  // Overlays have no camera and skip the test.
  if (cam) {
    Rect pr = cam->pixelRect();
    if (pos.x < pr.xMin() || pos.x > pr.xMax() || pos.y < pr.yMin() || pos.y > pr.yMax()) return;
  }
  // Hits in depth order, front first.
  std::vector<Hit>& hits = hits_;
  // The member buffer is emptied and reused, so repeated raycasts need not allocate once it has
  // grown.
  hits.clear();
  for (Graphic* g : list->graphics) {
    if (!IsAlive(g) || !g->raycastTarget || g->depth() == -1) continue;
    const CanvasRenderer* cr = g->canvasRenderer();
    if (cr && cr->cull) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, pos, cam, g->raycastPadding)) continue;
    // A graphic whose pivot position lies beyond the far plane is left out, even if part of its
    // rectangle reaches nearer.
    if (cam && cam->WorldToScreenPoint(rt->position()).z > cam->farClipPlane) continue;
    if (g->Raycast(pos, cam)) hits.push_back({g, g->depth()});
  }
  // Equal depths keep the order of the canvas's list, because the sort is stable.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });
  Ray ray = RectTransformUtility::ScreenPointToRay(cam, pos);
  for (const Hit& h : hits) {
    Transform& t = h.g->transform();
    Vector3 fwd = t.forward();
    if (ignoreReversedGraphics) {
      Vector3 dir = cam ? cam->transform().rotation() * Vector3::forward() : Vector3::forward();
      // A graphic counts as facing the viewer when its forward axis points the same way as the
      // view, so turning it 180 degrees about its vertical axis makes the product negative and
      // drops it.
      if (Vector3::Dot(dir, fwd) <= 0) continue;
    }
    float distance = 0;
    if (cam) {
      // Intersects the ray with the graphic's plane: distance = fwd·(position - origin) /
      // fwd·direction. A plane 100 units straight ahead gives 100 / 1 = 100. A near-zero divisor
      // means the ray runs along the plane, and a negative distance puts the plane behind the
      // ray's origin; neither is a hit.
      float denom = Vector3::Dot(fwd, ray.direction);
      if (std::fabs(denom) < 1e-9f) continue;
      distance = Vector3::Dot(fwd, t.position() - ray.origin) / denom;
      if (distance < 0) continue;
    }
    RaycastResult r;
    r.gameObject = &h.g->gameObject();
    r.module = this;
    r.distance = distance;
    r.screenPosition = pos;
    // Counted over the whole output list, which already holds the hits of raycasters asked
    // earlier. As the last key in CompareResults it keeps ties in the order they were found.
    r.index = static_cast<float>(out.size());
    r.depth = h.depth;
    r.sortingLayer = c->EffectiveSortingLayerID();
    r.sortingOrder = c->EffectiveSortingOrder();
    r.worldPosition = ray.origin + ray.direction * distance;
    // Forward points away from the viewer on a graphic seen from the front, so the normal is its
    // opposite.
    r.worldNormal = -fwd;
    out.push_back(r);
  }
}

void GraphicRaycaster::Reflect(Reflector<GraphicRaycaster>& r) {
  ENGINE_FIELDS(r, ignoreReversedGraphics);
}

void StandaloneInputModule::Reflect(Reflector<StandaloneInputModule>& r) {
  ENGINE_FIELDS(r, forceModuleActive);
}

// ---- event system ----

struct EventSystem::Pointer {
  explicit Pointer(EventSystem* es) : data(es) {}
  PointerEventData data;
  Vector2 lastPosition;
  bool seen = false;
  uint64_t frame = 0;
};

// Defined here because Pointer is complete only in this file, and destroying the owned pointers
// needs the full type.
EventSystem::EventSystem() = default;
EventSystem::EventSystem(const EventSystem&) = default;
EventSystem::~EventSystem() {
  if (UISystem* s = FindSystem()) {
    UISystem::Remove(s->eventSystems, this);
    // If this was the current system, the last one still in the list takes over, or none if the
    // list is empty.
    if (s->current == this) s->current = s->eventSystems.empty() ? nullptr : s->eventSystems.back();
  }
}

EventSystem* EventSystem::current() {
  UISystem* s = FindSystem();
  if (!s) return nullptr;
  if (s->current && !IsAlive(s->current)) s->current = nullptr;
  return s->current;
}

void EventSystem::SetCurrent(EventSystem* es) { System().current = es; }

void EventSystem::OnEnable() {
  UISystem& s = System();
  UISystem::Add(s.eventSystems, this);
  s.current = this;
}

void EventSystem::OnDisable() {
  // Pointers held by this system are released so no press stays stuck.
  for (auto& p : pointers_) {
    PointerEventData& e = p->data;
    if (GameObject* press = e.pointerPress.get()) ExecuteEvents::Execute(press, e, ExecuteEvents::pointerUpHandler);
    if (e.dragging)
      if (GameObject* drag = e.pointerDrag.get()) ExecuteEvents::Execute(drag, e, ExecuteEvents::endDragHandler);
    HandleEnterExit(e, nullptr);
  }
  // Dropped only after the up, end-drag and exit events above, since those handlers are given data
  // that lives in these entries.
  pointers_.clear();
  if (UISystem* s = FindSystem()) {
    UISystem::Remove(s->eventSystems, this);
    if (s->current == this) s->current = s->eventSystems.empty() ? nullptr : s->eventSystems.back();
  }
}

void EventSystem::OnDestroy() {
  if (UISystem* s = FindSystem()) {
    UISystem::Remove(s->eventSystems, this);
    if (s->current == this) s->current = s->eventSystems.empty() ? nullptr : s->eventSystems.back();
  }
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData* pointer) {
  // Select and deselect handlers run while this flag is set, so a selection they attempt is
  // refused with a warning instead of recursing. Each way out past this check clears the flag.
  if (selecting_) {
    LogWarning("Attempting to select " + (go ? go->name : std::string("nothing")) + " while already selecting an object.");
    return;
  }
  selecting_ = true;
  GameObject* old = selected_.get();
  if (go == old) {
    selecting_ = false;
    return;
  }
  BaseEventData local(this);
  BaseEventData& data = pointer ? *pointer : local;
  // The old object is told first, while selected_ still names it; by the time the select handlers
  // run, selected_ already names the new one.
  if (old) ExecuteEvents::Execute(old, data, ExecuteEvents::deselectHandler);
  selected_ = go;
  if (go) ExecuteEvents::Execute(go, data, ExecuteEvents::selectHandler);
  selecting_ = false;
}

// True while the pointer has a live entered object. An id without state gives false, which
// includes a finger once its release has been processed.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (auto& p : pointers_)
    if (p->data.pointerId == pointerId) return p->data.pointerEnter.get() != nullptr;
  return false;
}

PointerEventData* EventSystem::GetPointerData(int pointerId) {
  for (auto& p : pointers_)
    if (p->data.pointerId == pointerId) return &p->data;
  return nullptr;
}

namespace {
// Negative means a is in front of b. Camera depth and the raycaster priorities matter only between
// different raycasters; after them come sorting layer, sorting order, graphic depth, distance and
// index.
int CompareResults(const RaycastResult& a, const RaycastResult& b) {
  BaseRaycaster* ma = a.module.get();
  BaseRaycaster* mb = b.module.get();
  if (ma != mb && ma && mb) {
    const Camera* ca = ma->eventCamera();
    const Camera* cb = mb->eventCamera();
    if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth ? -1 : 1;
    if (ma->sortOrderPriority() != mb->sortOrderPriority()) return ma->sortOrderPriority() > mb->sortOrderPriority() ? -1 : 1;
    if (ma->renderOrderPriority() != mb->renderOrderPriority())
      return ma->renderOrderPriority() > mb->renderOrderPriority() ? -1 : 1;
  }
  if (a.sortingLayer != b.sortingLayer) {
    // Layer ids are turned into their layer values before comparing; ids that differ but share a
    // value fall through to sortingOrder.
    int la = SortingLayer::GetLayerValueFromID(a.sortingLayer), lb = SortingLayer::GetLayerValueFromID(b.sortingLayer);
    if (la != lb) return la > lb ? -1 : 1;
  }
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder ? -1 : 1;
  // Depth is a position within one canvas tree, so it decides only between hits with the same root
  // raycaster; others go on to distance, nearest first.
  if (a.depth != b.depth && ma && mb && ma->rootRaycaster() == mb->rootRaycaster()) return a.depth > b.depth ? -1 : 1;
  if (a.distance != b.distance) return a.distance < b.distance ? -1 : 1;
  if (a.index != b.index) return a.index < b.index ? -1 : 1;
  return 0;
}
}  // namespace

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results.clear();
  UISystem* s = FindSystem();
  if (!s) return;
  for (size_t i = 0; i < s->raycasters.size(); ++i) {
    BaseRaycaster* r = s->raycasters[i];
    if (r->isActiveAndEnabled()) r->Raycast(eventData, results);
  }
  std::stable_sort(results.begin(), results.end(),
                   [](const RaycastResult& a, const RaycastResult& b) { return CompareResults(a, b) < 0; });
}

EventSystem::Pointer& EventSystem::GetPointer(int id, bool& created) {
  for (auto& p : pointers_)
    if (p->data.pointerId == id) {
      created = false;
      return *p;
    }
  // Each entry is allocated on its own, so references to a pointer's data stay good when the
  // vector grows or others are erased.
  pointers_.push_back(std::make_unique<Pointer>(this));
  Pointer& p = *pointers_.back();
  p.data.pointerId = id;
  created = true;
  return p;
}

void EventSystem::RemovePointer(int id) {
  std::erase_if(pointers_, [id](const std::unique_ptr<Pointer>& p) { return p->data.pointerId == id; });
}

namespace {
// The nearest object that is an ancestor of both, where an object counts as its own ancestor; null
// when they lie in separate trees.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t1 = &a->transform(); t1; t1 = t1->parent())
    for (Transform* t2 = &b->transform(); t2; t2 = t2->parent())
      if (t1 == t2) return &t1->gameObject();
  return nullptr;
}

void RemoveHovered(PointerEventData& e, GameObject* go) {
  std::erase_if(e.hovered, [go](const Ref<GameObject>& h) { return h.get() == go || !h.get(); });
}
}  // namespace

// Sends exits up from the old object and enters up from the new one, both stopping below their
// common ancestor. Going from button A to button B in panel P, A exits and B enters while P hears
// nothing. Going from A to P itself, A exits and P gets no second enter.
void EventSystem::HandleEnterExit(PointerEventData& e, GameObject* newEnter) {
  if (!newEnter || !e.pointerEnter.get()) {
    // Reached when the pointer moves onto nothing, or when the entered object has been destroyed
    // and its parents can no longer be walked; the hovered list still knows who is owed an exit.
    // It is copied because handlers may change it.
    std::vector<Ref<GameObject>> hovered = e.hovered;
    for (auto& h : hovered)
      if (GameObject* g = h.get()) ExecuteEvents::Execute(g, e, ExecuteEvents::pointerExitHandler);
    e.hovered.clear();
    if (!newEnter) {
      e.pointerEnter.reset();
      return;
    }
  }
  if (e.pointerEnter.get() == newEnter) return;
  GameObject* oldEnter = e.pointerEnter.get();
  GameObject* common = FindCommonRoot(oldEnter, newEnter);
  if (oldEnter) {
    // The chain is collected before any handler runs, as weak handles, so reparenting or
    // destroying objects in a handler cannot upset the walk.
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = &oldEnter->transform(); t; t = t->parent()) {
      if (common && &common->transform() == t) break;
      chain.emplace_back(&t->gameObject());
    }
    for (auto& c : chain)
      if (GameObject* g = c.get()) {
        ExecuteEvents::Execute(g, e, ExecuteEvents::pointerExitHandler);
        RemoveHovered(e, g);
      }
  }
  e.pointerEnter = newEnter;
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = &newEnter->transform(); t; t = t->parent()) {
    if (&t->gameObject() == common) break;
    chain.emplace_back(&t->gameObject());
  }
  for (auto& c : chain)
    if (GameObject* g = c.get()) {
      ExecuteEvents::Execute(g, e, ExecuteEvents::pointerEnterHandler);
      e.hovered.emplace_back(g);
    }
}

// Clears the selection unless the press lands on the selected object or on a child whose nearest
// select handler is that object. It never selects anything itself; that is left to the handlers.
void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo, PointerEventData& e) {
  GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
  if (handler != currentSelectedGameObject()) SetSelectedGameObject(nullptr, &e);
}

// Handles the start and end of a press. Both flags may be set for a mouse button that went down
// and up in one frame, and then the whole sequence down, up, click runs in this one call.
void EventSystem::ProcessPress(PointerEventData& e, bool pressed, bool released, bool touch) {
  GameObject* over = e.pointerCurrentRaycast.gameObject.get();
  if (pressed) {
    e.eligibleForClick = true;
    e.delta = Vector2::zero();
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    DeselectIfSelectionChanged(over, e);
    // A finger has not hovered before it lands, so its enter must go out here to come before the
    // down event. The mouse gets its enter from ProcessMove.
    if (touch && e.pointerEnter.get() != over) HandleEnterExit(e, over);
    over = e.pointerCurrentRaycast.gameObject.get();  // a handler may have destroyed it
    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(over, e, ExecuteEvents::pointerDownHandler);
    // An object that handles clicks but not downs still has to own the press, or the release could
    // not match it.
    if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    float now = static_cast<float>(Time::unscaledTime());
    if (newPressed && newPressed == e.lastPress.get()) {
      // The gap is measured from press to press, since clickTime is set below on each press. On
      // the same object, mouse presses at 10.0 and 10.2 s count 1 and 2; another at 10.6 starts
      // again at 1.
      e.clickCount = now - e.clickTime < 0.3f ? e.clickCount + 1 : 1;
    } else {
      e.clickCount = 1;
    }
    e.clickTime = now;
    e.pointerPress = newPressed;
    e.rawPointerPress = over;
    // The drag target is fixed at the press and keeps receiving the drag after the pointer leaves
    // it. It may differ from the pressed object, as with a button inside a scrolling list.
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = e.pointerDrag.get()) ExecuteEvents::Execute(drag, e, ExecuteEvents::initializePotentialDrag);
  }
  if (released) {
    if (GameObject* press = e.pointerPress.get()) ExecuteEvents::Execute(press, e, ExecuteEvents::pointerUpHandler);
    over = e.pointerCurrentRaycast.gameObject.get();
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    GameObject* press = e.pointerPress.get();
    // A click needs the release to resolve to the same click handler as the press, with no drag
    // having taken the press away. Otherwise a drag in progress is offered as a drop to what lies
    // under the pointer, before the dragged object hears its end.
    if (press && press == clickHandler && e.eligibleForClick) {
      e.pointerClick = press;
      ExecuteEvents::Execute(press, e, ExecuteEvents::pointerClickHandler);
    } else if (e.pointerDrag.get() && e.dragging) {
      ExecuteEvents::ExecuteHierarchy(over, e, ExecuteEvents::dropHandler);
    }
    e.eligibleForClick = false;
    if (e.pointerPress.get()) e.lastPress = e.pointerPress;
    e.pointerPress.reset();
    e.rawPointerPress.reset();
    if (e.dragging)
      if (GameObject* drag = e.pointerDrag.get()) ExecuteEvents::Execute(drag, e, ExecuteEvents::endDragHandler);
    e.dragging = false;
    e.pointerDrag.reset();
  }
}

void EventSystem::ProcessMove(PointerEventData& e) { HandleEnterExit(e, e.pointerCurrentRaycast.gameObject.get()); }

// Begins or continues a drag, and does nothing in a frame without movement.
void EventSystem::ProcessDrag(PointerEventData& e) {
  if (!e.IsPointerMoving() || !e.pointerDrag.get()) return;
  if (!e.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root, and measures from the press position so that slow movement
    // adds up. With a threshold of 10, an offset of (6, 8) gives 36 + 64 = 100 and starts the
    // drag. A handler of initializePotentialDrag can turn the threshold off, as each press sets it
    // back on before that event.
    if (!e.useDragThreshold || (e.pressPosition - e.position).sqrMagnitude() >= threshold * threshold) {
      if (GameObject* drag = e.pointerDrag.get()) ExecuteEvents::Execute(drag, e, ExecuteEvents::beginDragHandler);
      e.dragging = true;
    }
  }
  if (e.dragging) {
    // When another object takes over the drag, the pressed one gets its up event now and loses the
    // click. An object that handles both keeps its press, so releasing over it still clicks.
    if (e.pointerPress.get() != e.pointerDrag.get()) {
      if (GameObject* press = e.pointerPress.get()) ExecuteEvents::Execute(press, e, ExecuteEvents::pointerUpHandler);
      e.eligibleForClick = false;
      e.pointerPress.reset();
      e.rawPointerPress.reset();
    }
    if (GameObject* drag = e.pointerDrag.get()) ExecuteEvents::Execute(drag, e, ExecuteEvents::dragHandler);
  }
}

void EventSystem::ReleasePointer(PointerEventData& e) {
  // A finger that lifts leaves every object it was over.
  if (GameObject* enter = e.pointerEnter.get()) {
    (void)enter;
    HandleEnterExit(e, nullptr);
  }
}

void EventSystem::ProcessMouse() {
  const uint64_t frame = Time::frameCount();
  std::vector<RaycastResult>& hits = raycastScratch_;
  auto raycastFirst = [&](PointerEventData& e) {
    RaycastAll(e, hits);
    e.pointerCurrentRaycast.Clear();
    for (const RaycastResult& r : hits)
      if (r.gameObject.get()) {
        e.pointerCurrentRaycast = r;
        break;
      }
  };
  Ref<EventSystem> self(this);
  auto gone = [&] { return !self || !isActiveAndEnabled(); };
  Vector3 mp = Input::mousePosition();
  Vector2 pos(mp.x, mp.y);
  // One raycast serves the three buttons, as they share a position. The hit is kept by weak
  // handle, so if a handler of an earlier button destroys the object, later ones see none.
  bool computed = false;
  RaycastResult mouseHit;
  for (int b = 0; b < 3; ++b) {
    if (gone()) return;
    int id = -1 - b;
    bool down = Input::GetMouseButtonDown(b), up = Input::GetMouseButtonUp(b);
    bool created = false;
    Pointer& p = GetPointer(id, created);
    PointerEventData& e = p.data;
    e.button = static_cast<PointerEventData::InputButton>(b);
    // The first sighting has no earlier position to subtract, so it counts as no movement.
    e.delta = p.seen ? pos - p.lastPosition : Vector2::zero();
    e.position = pos;
    p.lastPosition = pos;
    p.seen = true;
    p.frame = frame;
    e.scrollDelta = b == 0 ? Input::mouseScrollDelta() : Vector2::zero();
    e.Reset();
    if (!computed) {
      raycastFirst(e);
      mouseHit = e.pointerCurrentRaycast;
      computed = true;
    } else {
      e.pointerCurrentRaycast = mouseHit;
    }
    // The right and middle buttons are over what the left one is over (enter and exit go to
    // the left one only).
    if (b > 0)
      if (PointerEventData* left = GetPointerData(-1)) e.pointerEnter = left->pointerEnter;
    // For the mouse, press comes before move and drag, so a drag handler found in this press can
    // already be used by ProcessDrag.
    ProcessPress(e, down, up, false);
    if (gone()) return;
    if (b == 0) ProcessMove(e);
    if (gone()) return;
    ProcessDrag(e);
    if (gone()) return;
    if (b == 0 && e.IsScrolling())
      if (GameObject* over = e.pointerCurrentRaycast.gameObject.get())
        ExecuteEvents::ExecuteHierarchy(over, e, ExecuteEvents::scrollHandler);
  }
}

void EventSystem::Process() {
  if (!isActiveAndEnabled()) return;
  const uint64_t frame = Time::frameCount();
  std::vector<RaycastResult>& hits = raycastScratch_;
  auto raycastFirst = [&](PointerEventData& e) {
    RaycastAll(e, hits);
    e.pointerCurrentRaycast.Clear();
    for (const RaycastResult& r : hits)
      if (r.gameObject.get()) {
        e.pointerCurrentRaycast = r;
        break;
      }
  };
  Ref<EventSystem> self(this);
  // A handler may disable or destroy this system (which drops every pointer).
  auto gone = [&] { return !self || !isActiveAndEnabled(); };

  // Fingers: each its own pointer.
  // The frame's touches stay as they are while handlers run (new input waits for the next latch).
  const std::vector<Touch>& touches = Input::touches();
  // Runs the fingers first, then releases of lost fingers, then the mouse, and last the selected
  // object's update.
  for (const Touch& t : touches) {
    if (gone()) return;
    bool created = false;
    Pointer& p = GetPointer(t.fingerId, created);
    PointerEventData& e = p.data;
    p.frame = frame;
    bool pressed = t.phase == TouchPhase::Began;
    bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    e.button = PointerEventData::InputButton::Left;
    e.scrollDelta = Vector2::zero();
    // A new press also has zero delta, so a finger id used again elsewhere on the screen does not
    // report a jump.
    e.delta = p.seen && !pressed ? t.position - p.lastPosition : Vector2::zero();
    e.position = t.position;
    p.lastPosition = t.position;
    p.seen = true;
    e.Reset();
    raycastFirst(e);
    ProcessPress(e, pressed, released, true);
    if (gone()) return;
    if (!released) {
      ProcessMove(e);
      if (gone()) return;
      ProcessDrag(e);
    } else {
      // A lifted finger leaves no hover behind: it gets its exits and its state is dropped, so the
      // next touch with this id starts afresh.
      ReleasePointer(e);
      if (gone()) return;
      RemovePointer(t.fingerId);
    }
  }
  // Fingers that vanished without an end (a lost event) are released.
  for (size_t i = 0; i < pointers_.size();) {
    PointerEventData& e = pointers_[i]->data;
    // Mouse pointers have negative ids and are left alone; their frame is still an older one here
    // because ProcessMouse runs later.
    if (e.pointerId >= 0 && pointers_[i]->frame != frame) {
      int id = e.pointerId;
      // Treated as an ordinary release at the last known position, using the raycast result from
      // the finger's last update.
      ProcessPress(e, false, true, true);
      if (gone()) return;
      ReleasePointer(e);
      RemovePointer(id);
      // Removal moves the next pointer into slot i, so the index must not advance.
      continue;
    }
    ++i;
  }
  if (gone()) return;

  // The mouse: the left, right and middle buttons share its position.
  if (Input::mousePresent()) ProcessMouse();
  if (gone()) return;
  if (GameObject* sel = selected_.get()) {
    // Fresh data each frame, so a used mark from an earlier event does not carry over.
    BaseEventData data(this);
    ExecuteEvents::Execute(sel, data, ExecuteEvents::updateSelectedHandler);
  }
}

void EventSystem::Reflect(Reflector<EventSystem>& r) {
  ENGINE_FIELDS(r, sendNavigationEvents, pixelDragThreshold, firstSelectedGameObject);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::BaseRaycaster, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::GraphicRaycaster, engine::BaseRaycaster)
ENGINE_REGISTER_COMPONENT(engine::StandaloneInputModule, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::EventSystem, engine::Component)
