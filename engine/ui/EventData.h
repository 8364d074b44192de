#pragma once
// What the event system passes to the handlers: pointer state and raycast hits.
//
// Objects are held as weak handles: a handler that destroys the pressed object leaves the
// handle reading as none, never dangling.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class BaseRaycaster;
class Camera;
class EventSystem;

// One hit of a raycaster under a screen point.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<BaseRaycaster> module;  // the raycaster that found it
  float distance = 0;         // from the event camera (0 for overlay canvases)
  float index = 0;            // order of the hit in its raycaster's list
  int depth = 0;              // drawing depth of the graphic in its canvas (later = higher)
  int sortingLayer = 0;       // sorting layer id
  int sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;
  int displayIndex = 0;

  bool isValid() const;  // a live object and module
  void Clear() { *this = RaycastResult(); }
};

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* eventSystem = nullptr) : eventSystem_(eventSystem) {}
  virtual ~BaseEventData() = default;
  BaseEventData(const BaseEventData&) = default;
  BaseEventData& operator=(const BaseEventData&) = default;

  // A handler marks the event used so that later handlers may skip it.
  void Use() { used = true; }
  void Reset() { used = false; }
  bool used = false;

  EventSystem* eventSystem() const { return eventSystem_; }
  GameObject* selectedObject() const;
  void SetSelectedObject(GameObject* go);

 private:
  EventSystem* eventSystem_ = nullptr;
};

// The state of one pointer: a finger (pointerId 0, 1, ... as Touch.fingerId) or a mouse button
// (-1 left, -2 right, -3 middle).
class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };
  enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };

  explicit PointerEventData(EventSystem* eventSystem = nullptr) : BaseEventData(eventSystem) {}

  int pointerId = -1;
  Vector2 position;       // pixels, y from the bottom
  Vector2 delta;          // since the last frame
  Vector2 pressPosition;  // where the press began
  Vector2 scrollDelta;
  InputButton button = InputButton::Left;

  Ref<GameObject> pointerEnter;     // the object under the pointer that got the enter event
  Ref<GameObject> pointerPress;     // the object that received the down event (handles the click)
  Ref<GameObject> rawPointerPress;  // what was under the pointer at the press, handler or not
  Ref<GameObject> lastPress;        // the previous pointerPress (for double clicks)
  Ref<GameObject> pointerDrag;      // the object receiving drag events
  Ref<GameObject> pointerClick;     // the object that got the click
  std::vector<Ref<GameObject>> hovered;  // every object that got an enter event, innermost first

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool eligibleForClick = false;
  bool useDragThreshold = true;
  bool dragging = false;
  int clickCount = 0;
  float clickTime = 0;  // unscaled time of the last click

  // The cameras of the hits (null for overlay canvases).
  const Camera* enterEventCamera() const;
  const Camera* pressEventCamera() const;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
  bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
