#pragma once
// One target layout: its targets (the layout's children) and the arrows each player gets for it.
// Imposta hides every target at once, shows the layout and brings its targets back one a frame,
// in list order.
#include <vector>

#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Quorvane::Vessaros::Archery {

class BersaglioArchery;
class ControllerArchery;

class SchemaArchery : public engine::Component {
 public:
  int munizioni = 3;  // arrows each player gets for this layout
  engine::Ref<ControllerArchery> controllerLivello;  // set by the game when it is created
  std::vector<engine::Ref<BersaglioArchery>> listaBersagli;  // its targets, in order

  void Imposta();
  // Hides every target, with its disappear animation or at once.
  void DisattivaBersagli(bool animazione);
  engine::Routine ResettaSchema();
  // Fills listaBersagli with the targets among its children, inactive ones included.
  void PrendiBersagli();
  // The first target of the list whose object is active, or none.
  BersaglioArchery* PrendiBersaglioAttivo() const;
  void BersaglioColpito(BersaglioArchery& bersaglio, Giocatore giocatore);

  static void Reflect(engine::Reflector<SchemaArchery>& r);
};

}  // namespace Quorvane::Vessaros::Archery
