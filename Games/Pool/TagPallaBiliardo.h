#pragma once
// The type tag every pool ball carries: whose ball it is (red, blue), the cue ball or the black.
// Pockets and the cue ball read it to pot, score and judge fouls.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Pool {

enum class TipoPallaBiliardo { ROSSA = 0, BLU = 1, BIANCA = 2, NERA = 3, NESSUNA = 4 };

class TagPallaBiliardo : public engine::Component {
 public:
  TipoPallaBiliardo tipoPalla = TipoPallaBiliardo::NESSUNA;

  static void Reflect(engine::Reflector<TagPallaBiliardo>& r);
};

}  // namespace Quorvane::Vessaros::Pool
