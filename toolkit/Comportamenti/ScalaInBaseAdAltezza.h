#pragma once
#include <vector>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "PeltoFramework/Base/EventiSerializzabili.h"
#include "engine/platform/Application.h"
#include "toolkit/Interfaccia/EventoWrapped.h"

// Scales the object by its world coordinate along one axis.
class ScalaInBaseAdAltezza : public engine::Component {
 public:
  struct IntervalloScala {
    float coordinataA = 0;
    float scalaA = 1;
    float coordinataB = 10;
    float scalaB = 2;
    engine::Curve curvaScala = engine::Curve::Linear(0, 0, 1, 1);
    EventoWrappedFloat eventoOnUpdate;  // raised with the interval's parameter each frame it applies
    static void Reflect(engine::Reflector<IntervalloScala>& r);
  };

  Asse asse = Asse::Y;
  std::vector<IntervalloScala> intervalli;

  // Appends a default interval.
  void AggiungiElemento();
  float coordinataCorrente() const { return coordinata_; }

  void LateUpdate() override;
  static void Reflect(engine::Reflector<ScalaInBaseAdAltezza>& r);

 private:
  float coordinata_ = 0;
};
