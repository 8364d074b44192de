#pragma once
// The main menu's win tally: how many games each colour has won since the application started.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {
class Text;
}

namespace Quorvane::Vessaros {

class Controller;

class FasciaPunteggi : public engine::Component {
 public:
  engine::Ref<Controller> controller;
  engine::Ref<engine::Text> scrittaPuntiRosso, scrittaPuntiBlu;
  engine::Ref<engine::GameObject> immagineGiocatoreRosso, immagineGiocatoreBlu;  // badges that pulse

  // Writes the player's win count and pulses its badge.
  void Punto(Giocatore giocatore);

  static void Reflect(engine::Reflector<FasciaPunteggi>& r);
};

}  // namespace Quorvane::Vessaros
