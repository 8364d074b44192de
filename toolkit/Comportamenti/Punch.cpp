#include "toolkit/Comportamenti/Punch.h"

#include <algorithm>
#include <cmath>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using engine::Quaternion;
using engine::Vector3;

// ---- Punch ----

// The starting scale is read when the component is created, so that a punch begun by the first
// activation (which comes before the first frame) starts from the authored scale; the first frame
// reads it again unless that punch is still running.
void Punch::Awake() { scalaIniziale_ = transform().localScale().z; }

void Punch::OnEnable() {
  if (onEnable) Play();
}

void Punch::Start() {
  if (!(tween_ && PeltoTween::IsTweening(tween_))) scalaIniziale_ = transform().localScale().z;
  if (onStart) Play();
}

void Punch::Play() {
  if (tween_ && PeltoTween::IsTweening(tween_)) PeltoTween::Cancella(tween_);
  tween_ = PeltoTween::Punch(&gameObject(), scalaDaRaggiungere, scalaIniziale_, tempo,
                             std::make_shared<const engine::Curve>(curvaAnimazione));
}

void Punch::Reflect(engine::Reflector<Punch>& r) {
  ENGINE_FIELDS(r, onStart, onEnable, scalaDaRaggiungere, tempo, curvaAnimazione);
  r.Method("Play", &Punch::Play);
}

ENGINE_REGISTER_COMPONENT(Punch, engine::Component)
