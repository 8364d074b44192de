/*
 * Shakes the camera with a tween on the component's own game object; strength and resting place
 * are fixed in the call, so Reflect lists no fields.
 */
#include "Games/Duell/CameraController.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Vessaros::Duell {

void CameraController::ShakeCamera() { PeltoTween::Shake(&gameObject(), 0.2f, 0.2f, engine::Vector3{0, 0, -10}); }

void CameraController::Reflect(engine::Reflector<CameraController>&) {}

}  // namespace Quorvane::Vessaros::Duell

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Duell::CameraController, engine::Component)
