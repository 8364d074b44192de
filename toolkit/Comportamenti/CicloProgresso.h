#pragma once
// The progress cycle shared by the authored motion behaviours (Muovi, Rotazione in curve mode,
// Scala, Pendolo, SquashStretch): each frame while isPlaying the progress grows by frame time x
// velocita, the curve maps it (shifted by offsetAnimazione) to the driving value, and the
// authored progress events fire as it passes their points. A cycle ends when the progress goes
// above 1; every cycle, the first included, begins with a pause of pausaTraAnimazioni seconds.
// The curves repeat on both sides (loop), so a phase shift reads the end of the curve.
#include <vector>

#include "PeltoFramework/Base/EventiSerializzabili.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

class CicloProgresso : public engine::Component {
 public:
  bool isPlaying = true;
  bool timeIndipendent = true;  // unscaled frame time (ignores the time scale) when set
  float velocita = 1;           // cycles per second
  engine::Curve curva;
  float pausaTraAnimazioni = 0;
  float offsetAnimazione = 0;
  float percentualeProgresso = 0;
  std::vector<EventoAnimazione> eventiAnimazione;

  // Runs exactly one cycle from progress 0, then rests and stops.
  virtual void PlayOneShot();
  void SetIsPlaying(bool valore) { isPlaying = valore; }
  // Editor button: starts the one-shot (some behaviours ask for play mode first).
  virtual void BottonePlayOneShot() { PlayOneShot(); }
  // Appends an empty progress event.
  void AggiungiEvento();

  float progressoPrecedente() const { return progressoPrecedente_; }
  bool oneShotFinito() const { return oneShotFinito_; }
  float timerPausa() const { return timerPausa_; }

  void Awake() override;
  static void Reflect(engine::Reflector<CicloProgresso>& r);

 protected:
  CicloProgresso() = default;
  // The frame time the cycle runs on (timeIndipendent).
  float DeltaTempo() const;
  // One frame of the cycle by dt. False while the pause runs (the pose is kept); else the
  // driving value for this frame in `valore`.
  bool Avanza(float dt, float& valore);
  // Puts the object in its resting pose after a one-shot.
  virtual void PosaDiRiposo() = 0;
  engine::Routine OneShotCo();

  float progressoPrecedente_ = -1;
  bool oneShotFinito_ = false;
  float timerPausa_ = 0;
  float valore_ = 0;
};

// The five-key wave the editor's reset gives to Muovi, Pendolo and SquashStretch.
engine::Curve CurvaOnda();
