#pragma once
// Authored events with one argument, whose persistent listeners the scenes set and that code
// raises with Invoke(argument); and EventoAnimazione, an event fired when a motion passes a
// fraction of its progress.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Transform;
class PointerEventData;
}  // namespace engine

using EventoString = engine::Event<std::string>;
using EventoPointerEventData = engine::Event<engine::PointerEventData&>;
using EventoBool = engine::Event<bool>;
using EventoFloat = engine::Event<float>;
using EventoInt = engine::Event<int>;
using EventoGameObject = engine::Event<engine::GameObject*>;
using EventoTransform = engine::Event<engine::Transform*>;
using EventoVector2 = engine::Event<engine::Vector2>;
using EventoVector3 = engine::Event<engine::Vector3>;

struct EventoAnimazione {
  float percentualeProgresso = 0;  // 0..1: the fraction of the motion at which to fire
  engine::Event<> evento;
  static void Reflect(engine::Reflector<EventoAnimazione>& r);
};
