#pragma once
// Shuriken air hockey.
//
// The table is split at y = 0: red owns the lower half and guards a row of bamboo canes at its
// bottom edge, blue the upper half and the row at the top. One spinning throwing star, the puck,
// is dragged and flung by the players; its blade cuts any cane it touches, and every cut cane
// costs its owner one life. Each side gets 1 + 2n canes, n the steps of `incrementoCanna` from
// the middle cane that fit inside `limiteDx`, and as many lives (the scores hold them); the
// player who loses the last cane loses the game. A drag across the table pushes a flying puck
// sideways. Against the computer blue catches the puck in its half, carries it towards the middle
// and throws it at red's canes (ShurikenCPU).
//
// The template (Resources/30_SHURIKEN.json) authors the table, its walls and the areas outside
// it, the puck with its body, drag, blade, pictures and sounds, the two middle canes (the
// templates of the others), the cane spacing and limit, the drag area and the computer. A
// template with a missing piece, a cane spacing that is not above 0 (the canes would be built
// for ever), or a top speed or top spin of the puck that is not above 0 is refused with an error
// naming the field, and the game closes.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

class Tocco;

namespace engine {
class Camera;
}

namespace Quorvane::Vessaros::Shuriken {

class CannaBamboo;
class Shuriken;

class ControllerShuriken : public ControllerLivello {
 public:
  engine::Ref<engine::Camera> telecamera;
  engine::Ref<Shuriken> shuriken;
  float incrementoCanna = 1;  // spacing of the canes along x
  engine::Ref<engine::GameObject> containerCanne;
  engine::Ref<engine::Transform> limiteDx;             // no cane right of its x
  engine::Ref<engine::Transform> coordinataCanneBlu;   // the middle blue cane; its y is blue's row, -y red's
  engine::Ref<CannaBamboo> prefabCannaBlu, prefabCannaRossa;  // the middle canes, templates of the others
  engine::Ref<engine::GameObject> scriptCPU, coordinataCanneRosse;  // kept for authored data

  // ---- run-time ----
  engine::ResetOnCopy<std::vector<engine::Ref<CannaBamboo>>> listaCanneBlu, listaCanneRosse;

  void Awake() override;
  void Inizializza() override;

  engine::Routine CoroutineStart();
  engine::Routine CostruisciCanne();
  void OnDrag(Tocco* tocco);
  void CannaTagliata(Giocatore giocatore);

  static void Reflect(engine::Reflector<ControllerShuriken>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::Shuriken
