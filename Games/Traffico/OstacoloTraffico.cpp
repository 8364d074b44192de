/*
 * Picks which kind of vehicle an obstacle is and keeps its visible model and speed factor in step
 * with that kind. GeneraOstacolo makes the draw and hands the result to Inizializza, which can
 * also be called directly with a chosen kind.
 */
#include "Games/Traffico/OstacoloTraffico.h"

#include "engine/math/Random.h"

namespace Quorvane::Vessaros::Traffico {

void OstacoloTraffico::GeneraOstacolo() {
  // One draw serves both comparisons, so the shares are about 33, 34 and 33 percent; exactly 0.33
  // or 0.66 gives a bus.
  const float v = engine::Random::value();
  Inizializza(v < 0.33f ? TipoOstacoloTraffico::Macchina
              : v > 0.66f ? TipoOstacoloTraffico::Camion
                          : TipoOstacoloTraffico::Autobus);
}

void OstacoloTraffico::Inizializza(TipoOstacoloTraffico tipo) {
  tipoOstacolo = tipo;
  // All models go off first, so the previous kind cannot stay visible beside the new one.
  for (engine::GameObject* g : {oggettoAutobus.get(), oggettoMacchina.get(), oggettoCamion.get()})
    if (g) g->SetActive(false);
  switch (tipo) {
    case TipoOstacoloTraffico::Autobus:
      if (engine::GameObject* g = oggettoAutobus.get()) g->SetActive(true);
      velocita = velocitaAutobus;
      break;
    case TipoOstacoloTraffico::Macchina:
      if (engine::GameObject* g = oggettoMacchina.get()) g->SetActive(true);
      velocita = velocitaMacchina;
      break;
    case TipoOstacoloTraffico::Camion:
      if (engine::GameObject* g = oggettoCamion.get()) g->SetActive(true);
      velocita = velocitaCamion;
      break;
  }
}

void OstacoloTraffico::Reflect(engine::Reflector<OstacoloTraffico>& r) {
  ENGINE_FIELDS(r, tipoOstacolo, velocita, delay, velocitaAutobus, velocitaMacchina, velocitaCamion, oggettoAutobus,
                oggettoMacchina, oggettoCamion);
  r.Method("GeneraOstacolo", &OstacoloTraffico::GeneraOstacolo);
}

}  // namespace Quorvane::Vessaros::Traffico

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Traffico::OstacoloTraffico, engine::Component)
