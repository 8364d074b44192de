#pragma once
// The table's touch area: it lists the touches on it (nothing reads the list).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Rubasoldi {

class TavoloRubasoldi : public engine::Component {
 public:
  // Declared for authored data; no rule uses it.
  struct CoppiaToccoOggetto {
    ToccoTenuto tocco;
    engine::Ref<engine::GameObject> oggetto;
  };

  // ---- run-time ----
  engine::ResetOnCopy<std::vector<ToccoTenuto>> listaTocchiPresenti;

  void AggiungiTocco(Tocco* tocco);
  void RimuoviTocco(Tocco* tocco);

  static void Reflect(engine::Reflector<TavoloRubasoldi>& r);
};

}  // namespace Quorvane::Vessaros::Rubasoldi
