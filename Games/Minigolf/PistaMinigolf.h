#pragma once
// One course of the minigolf game: the obstacles that appear when it is drawn and leave when the
// next one comes, and the point where the computer lets go of its pull for a perfect shot.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Minigolf {

class PistaMinigolf : public engine::Component {
 public:
  engine::Ref<engine::Transform> posizioneLancioCpuPerfetto;
  std::vector<engine::Ref<Transizione>> listaOstacoli;

  void Entra();  // every obstacle appears
  void Esci();   // every obstacle disappears

  static void Reflect(engine::Reflector<PistaMinigolf>& r);
};

}  // namespace Quorvane::Vessaros::Minigolf
