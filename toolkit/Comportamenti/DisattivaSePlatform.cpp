/*
 * Compares the running platform with the chosen one once, in Start, and switches the whole game
 * object off on a match; otherwise the object is left as it is.
 */
#include "toolkit/Comportamenti/DisattivaSePlatform.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector3;

void DisattivaSePlatform::Start() {
  if (engine::Application::platform() == disattivaSe) gameObject().SetActive(false);
}

void DisattivaSePlatform::Reflect(engine::Reflector<DisattivaSePlatform>& r) {
  ENGINE_FIELDS(r, disattivaSe);
}
ENGINE_REGISTER_COMPONENT(DisattivaSePlatform, engine::Component)
