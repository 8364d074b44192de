#pragma once
// One vehicle of the traffic, in its own lane: a bus, a car or a truck (one of its three models
// shown at a time, each with its own collider) moving along the road with the scroll, faster than
// the road by its kind's speed factor. It starts after `delay` seconds; when it has left the
// road it comes back at the road's start in the same lane, as a newly drawn kind.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Traffico {

class OstacoloTraffico : public engine::Component {
 public:
  enum class TipoOstacoloTraffico { Autobus = 0, Macchina = 1, Camion = 2 };

  TipoOstacoloTraffico tipoOstacolo = TipoOstacoloTraffico::Macchina;
  float velocita = 1;  // speed factor of the current kind, times the road's speed
  float delay = 0;     // seconds from creation before it starts
  float velocitaAutobus = 1, velocitaMacchina = 1, velocitaCamion = 1;
  engine::Ref<engine::GameObject> oggettoAutobus, oggettoMacchina, oggettoCamion;
  engine::ResetOnCopy<bool> attivo = false;  // moves with the road

  // A kind drawn at random: a car below 0.33, a truck above 0.66, else a bus.
  void GeneraOstacolo();
  // Shows the kind's model only and takes its speed factor.
  void Inizializza(TipoOstacoloTraffico tipo);

  static void Reflect(engine::Reflector<OstacoloTraffico>& r);
};

}  // namespace Quorvane::Vessaros::Traffico
