/*
 * Start sets the object's active state from one comparison of the running platform with attivaSe.
 * After a mismatch the object is off, and nothing here turns it back on.
 */
#include "toolkit/Comportamenti/AttivaSePlatform.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector3;

// ---- platform switches ----

void AttivaSePlatform::Start() {
  gameObject().SetActive(engine::Application::platform() == attivaSe);
}

void AttivaSePlatform::Reflect(engine::Reflector<AttivaSePlatform>& r) { ENGINE_FIELDS(r, attivaSe); }
ENGINE_REGISTER_COMPONENT(AttivaSePlatform, engine::Component)
