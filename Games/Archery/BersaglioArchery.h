#pragma once
// One target of a layout: a round trigger area that any arrow destroys on entering it. A hit
// switches the area off (no second hit), shows a small burst, tells its layout who shot it and
// plays the target's disappear animation; Resetta brings it back with its appear animation.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics2d/Collider2D.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Archery {

class SchemaArchery;

class BersaglioArchery : public engine::Component {
 public:
  engine::Ref<SchemaArchery> schema;  // its layout (set by the game when it is created)
  engine::Ref<engine::CircleCollider2D> myCollider;  // the trigger area
  engine::Ref<Transizione> transizione;              // appear and disappear

  // An arrow of `giocatore` entered the area; ignored once the area is off.
  void Colpito(Giocatore giocatore);
  // Appears again with its area on.
  void Resetta();
  // Whether an arrow can still destroy it.
  bool Attivo() const;

  static void Reflect(engine::Reflector<BersaglioArchery>& r);
};

}  // namespace Quorvane::Vessaros::Archery
