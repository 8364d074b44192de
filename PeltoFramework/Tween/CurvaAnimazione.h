#pragma once
// The nine preset easing curves of the tween engine, and their names.
//
// A preset is an engine keyed curve (engine::Curve) handed out as a shared, read-only instance:
// while the tween engine exists every preset but LogaritmicaInversa is the engine's own cached
// copy, so callers must never change it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Curve.h"

enum class TipoCurvaAnimazione : int32_t {
  Lineare = 0,
  LineareInversa = 1,
  Smooth = 2,
  Esponenziale = 3,
  Logaritmica = 4,
  LogaritmicaInversa = 5,
  BackOut = 6,
  BackIn = 7,
  Pulse = 8,
};

// An easing curve as the tweens and components pass it around.
using CurvaAnimazionePtr = std::shared_ptr<const engine::Curve>;

class CurvaAnimazione {
 public:
  static CurvaAnimazionePtr Lineare();             // p
  static CurvaAnimazionePtr LineareInversa();      // 1 - p
  static CurvaAnimazionePtr Smooth();              // 3p^2 - 2p^3
  static CurvaAnimazionePtr Esponenziale();        // p^2
  static CurvaAnimazionePtr Logaritmica();         // 2p - p^2
  static CurvaAnimazionePtr LogaritmicaInversa();  // 1 - p^2, always a new curve
  static CurvaAnimazionePtr BackOut();             // overshoots to about 1.199
  static CurvaAnimazionePtr BackIn();              // dips to about -0.199
  static CurvaAnimazionePtr Pulse();               // 0 -> 1 at 0.5 -> 0
  // The preset of that kind; any value outside the enumeration gives Smooth.
  static CurvaAnimazionePtr TipoCurva(TipoCurvaAnimazione tipoCurva);

  // A new curve built from the preset's keys (never the engine's shared instance).
  static engine::Curve Costruisci(TipoCurvaAnimazione tipoCurva);
};

// Authoring aid: holds a curve that a preset can be loaded into, and a readable list of its keys.
// Plays no part in the running game.
class CurvaAnimazioneEditor : public engine::Component {
 public:
  struct KeyframeDebug {
    float time = 0, value = 0, inTangent = 0, outTangent = 0, inWeight = 0, outWeight = 0;
    engine::WeightedMode weightedMode = engine::WeightedMode::None;
  };

  engine::Curve curva{std::vector<engine::CurveKey>{engine::CurveKey(0, 0), engine::CurveKey(1, 0)}};
  TipoCurvaAnimazione tipoCurvaAnimazione = TipoCurvaAnimazione::Lineare;
  std::vector<KeyframeDebug> listaKeyframe;  // read only, for inspection

  // Loads the preset named by tipoCurvaAnimazione into curva.
  void CaricaCurva();
  // Refreshes listaKeyframe from curva.
  void AggiornaListaKeyframe();

  static void Reflect(engine::Reflector<CurvaAnimazioneEditor>& r);
};
