#pragma once
// The jellyfish: it drifts across the sea in pulses (MuoviAvanti, called by its authored
// animation: one push of potenzaSpinta units along its up axis in tempoSpinta seconds, with its
// bubbles and a sound quieter towards the sides) and trails two tentacles drawn as Bezier curves.
// A hook that touches it shocks its rod. Past its leaving point it goes away until launched again.
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/CurvaBezier.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Curve.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvane::Vessaros::Fishing {

class Medusa : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> bolle;
  ClipAudio suonoMedusa;
  engine::Curve curvaAnimazioneSpinta = engine::Curve::EaseInOut(0, 0, 1, 1);
  float potenzaSpinta = 3;
  float potenzaSpintaMinima = 3, potenzaSpintaMassima = 10;
  float tempoSpinta = 0.8f;
  engine::Ref<engine::Transform> limiteDestro;
  engine::Ref<engine::LineRenderer> tentacoloSinistraOutline, tentacoloSinistraFill, tentacoloDestraOutline,
      tentacoloDestraFill;
  CurvaBezier curvaTentacoloSinistra, curvaTentacoloDestra;

  // ---- run-time ----
  engine::ResetOnCopy<bool> isAvanzando = false;
  engine::ResetOnCopy<engine::Vector3> coordinataDiMorte;
  engine::ResetOnCopy<Direzione> direzione = Direzione::Right;
  engine::ResetOnCopy<Tween::Ptr> tweenMovimento;

  void Spawna(engine::Vector3 posizione, engine::Vector3 direzione, engine::Vector3 coordinataDiMorte);
  void MuoviAvanti();
  // The pulse's volume at world x: 1 in the middle, 0 at twice limiteDestro's x.
  float Volume(float x) const;

  void Update() override;

  static void Reflect(engine::Reflector<Medusa>& r);

 private:
  void DisegnaTentacoli();
};

}  // namespace Quorvane::Vessaros::Fishing
