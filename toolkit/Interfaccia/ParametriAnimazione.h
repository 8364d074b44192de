#pragma once
// The timing of one animated part of a transition or a button: a wait, a length and an easing
// curve mapping the progress 0..1 to the eased progress.
//
// The default curve has two flat keys, (0, 0) and (1, 1): it eases in and out as 3p^2 - 2p^3.
// Every record holds its own curve.
#include <optional>

#include "engine/core/Reflection.h"
#include "engine/math/Curve.h"

struct ParametriAnimazione {
  float delay = 0;       // seconds before the part starts
  float durata = 0.2f;   // seconds
  engine::Curve curva = CurvaPredefinita();

  ParametriAnimazione() = default;
  // Without a curve the default one is kept.
  ParametriAnimazione(float delay, float durata, std::optional<engine::Curve> curva = std::nullopt);

  float DurataComplessiva() const { return durata + delay; }

  static engine::Curve CurvaPredefinita();
  static void Reflect(engine::Reflector<ParametriAnimazione>& r);
};
