#pragma once
// One course: its obstacles (each with its appear / disappear transition) and the point where the
// computer lets go of its pull for a perfect shot from blue's end.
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

  void Entra();
  void Esci();

  static void Reflect(engine::Reflector<PistaMinigolf>& r);
};

}  // namespace Quorvane::Vessaros::Minigolf
