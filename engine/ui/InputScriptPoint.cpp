// Where an input script's press lands: the centre of a UI object's rectangle through its canvas's
// camera, or a world object's position through the main camera.
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

std::optional<Vector2> ScreenPointOf(const GameObject& g) {
  if (auto* rt = dynamic_cast<const RectTransform*>(&g.transform())) {
    Canvas* canvas = g.GetComponentInParent<Canvas>();
    if (!canvas) return std::nullopt;
    Canvas::ForceUpdateCanvases();
    Vector3 c[4];
    rt->GetWorldCorners(c);
    const Vector3 centre = (c[0] + c[2]) * 0.5f;
    Canvas* root = canvas->rootCanvas();
    return RectTransformUtility::WorldToScreenPoint(root ? root->eventCamera() : nullptr, centre);
  }
  Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  const Vector3 p = cam->WorldToScreenPoint(g.transform().position());
  if (p.z < 0) return std::nullopt;
  return Vector2(p.x, p.y);
}

const bool kInstalled = [] {
  SetInputScriptScreenPointResolver(&ScreenPointOf);
  return true;
}();

}  // namespace
}  // namespace engine
