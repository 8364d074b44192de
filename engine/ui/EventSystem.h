#pragma once
// The event system: turns fingers and the mouse into pointer events on UI objects.
//
// One EventSystem per scene; `current()` is the one enabled last. Each frame, after input is
// latched (Phase::Input), it brings the canvases up to date and then, for every finger (its own
// pointer, id = Touch.fingerId) and - when Input::mousePresent() - the mouse's left, right and
// middle buttons (ids -1, -2, -3), it raycasts the pointer position through every enabled
// raycaster and sends:
//   enter / exit      as the object under the pointer changes (to the objects and their parents)
//   down              to the nearest handler above the hit (or the nearest click handler)
//   initialize drag   to the nearest drag handler above the hit, at the press
//   begin drag / drag once the pointer moved pixelDragThreshold pixels from the press
//   up, click         at the release; the click only when the release is over the pressed object
//                     (or one of its children) and no drag began
//   end drag, drop    at the release after a drag
//   scroll            for the mouse wheel
// A child without drag handlers lets the drag go to the nearest drag handler above it (a scroll
// view), and a drag that begins cancels the pending click.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;

// Finds what lies under a pointer. Enabled raycasters are asked in every RaycastAll.
class BaseRaycaster : public Component {
 public:
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
  // The camera whose view the raycaster tests (null: screen space).
  virtual Camera* eventCamera() const = 0;
  // Orders raycasters against each other (higher first); INT_MIN when not used.
  virtual int sortOrderPriority() const;
  virtual int renderOrderPriority() const;
  // The raycaster of the outermost canvas (itself for non-UI raycasters).
  virtual BaseRaycaster* rootRaycaster() const { return const_cast<BaseRaycaster*>(this); }

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(Reflector<BaseRaycaster>& r);
};

// Raycasts the graphics of the canvas on its object: every drawn graphic with raycastTarget
// whose rectangle (shrunk by raycastPadding) holds the point and whose filters accept it
// (masks, CanvasGroup.blocksRaycasts, image alpha), front to back.
class GraphicRaycaster : public BaseRaycaster {
 public:
  bool ignoreReversedGraphics = true;  // skip graphics facing away from the camera

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
  Camera* eventCamera() const override;
  int sortOrderPriority() const override;
  int renderOrderPriority() const override;
  BaseRaycaster* rootRaycaster() const override;
  Canvas* canvas() const;

  static void Reflect(Reflector<GraphicRaycaster>& r);

 private:
  struct Hit {
    Graphic* g;
    int depth;
  };
  std::vector<Hit> hits_;  // reused by every raycast
};

// Marks the event system's object as fed by fingers and the mouse (the event system does the
// work; this component carries the module's settings).
class StandaloneInputModule : public Component {
 public:
  bool forceModuleActive = false;
  static void Reflect(Reflector<StandaloneInputModule>& r);
};

class EventSystem : public Component {
 public:
  EventSystem();
  EventSystem(const EventSystem&);  // the default copy, defined where its run-time state is complete
  ~EventSystem() override;

  // The enabled event system made current last (null when none).
  static EventSystem* current();
  static void SetCurrent(EventSystem* es);

  bool sendNavigationEvents = true;
  int pixelDragThreshold = 10;  // pixels a pointer must move from its press to begin a drag
  Ref<GameObject> firstSelectedGameObject;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old selection (OnDeselect) and selects `go` (OnSelect); a call made from
  // inside a selection change is refused with a warning.
  void SetSelectedGameObject(GameObject* go, BaseEventData* pointer = nullptr);
  bool alreadySelecting() const { return selecting_; }

  // Whether the pointer (a finger id, or -1 for the mouse) is over an object hit by a raycaster
  // as of the last processed frame.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // Every hit under eventData.position from every enabled raycaster, sorted front to back:
  // raycasters by camera depth and priority, then sorting layer, sorting order, depth, distance.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) const;
  // The pointer state of a finger or mouse button (null when not seen).
  PointerEventData* GetPointerData(int pointerId);

  // Runs one pass of pointer processing now (the engine hook does this every frame).
  void Process();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Reflect(Reflector<EventSystem>& r);

 private:
  struct Pointer;
  Pointer& GetPointer(int id, bool& created);
  void ProcessMouse();
  void ProcessPress(PointerEventData& e, bool pressed, bool released, bool touch);
  void ProcessMove(PointerEventData& e);
  void ProcessDrag(PointerEventData& e);
  void HandleEnterExit(PointerEventData& e, GameObject* newEnter);
  void ReleasePointer(PointerEventData& e);
  void RemovePointer(int id);
  void DeselectIfSelectionChanged(GameObject* currentOverGo, PointerEventData& e);

  engine::ResetOnCopy<std::vector<std::unique_ptr<Pointer>>> pointers_;
  mutable engine::ResetOnCopy<std::vector<RaycastResult>> raycastScratch_;
  engine::ResetOnCopy<Ref<GameObject>> selected_;
  engine::ResetOnCopy<bool> selecting_ = false;
};

}  // namespace engine
