/*
 * Builds, reflects and supplies the default easing for the timing record that animated parts
 * share.
 */
#include "toolkit/Interfaccia/ParametriAnimazione.h"

#include <vector>

ParametriAnimazione::ParametriAnimazione(float delay_, float durata_, std::optional<engine::Curve> curva_)
    : delay(delay_), durata(durata_) {
  // The member initialiser has already set the default curve, so only a given curve replaces it.
  if (curva_) curva = std::move(*curva_);
}

engine::Curve ParametriAnimazione::CurvaPredefinita() {
  // Zero slopes at both keys give the slow start and end: progress 0.25 is eased to about 0.156.
  return engine::Curve(std::vector<engine::CurveKey>{engine::CurveKey(0, 0, 0, 0), engine::CurveKey(1, 1, 0, 0)});
}

void ParametriAnimazione::Reflect(engine::Reflector<ParametriAnimazione>& r) {
  ENGINE_FIELDS(r, delay, durata, curva);
}
ENGINE_REGISTER_TYPE(ParametriAnimazione)
