#pragma once
// The steering of king of the yard's computer player: every frequenzaAggiornamento seconds it
// heads for targetChase (Chase), away from targetRunaway (Runaway) or on its way (Wander). A circle
// of raggioCircleCast swept lunghezzaRaycastPrevisione ahead looks for obstacles on layerMask;
// when the way is blocked it tries risoluzioneDirezioniRaycast directions round the circle,
// counter-clockwise first and clockwise when that one nearly turns it back. Its heading errs by up
// to (1 - percentualeAccuratezza) x angoloErroreMassimo degrees, drawn at each recomputation.
// Between recomputations Aggiorna returns the last direction.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::KingYard {

class PersonaggioCPU : public engine::Component {
 public:
  enum class Stato { Chase = 0, Runaway = 1, Wander = 2 };

  Stato stato = Stato::Chase;
  float lunghezzaRaycastPrevisione = 3;
  float frequenzaAggiornamento = 0.1f;
  int risoluzioneDirezioniRaycast = 16;
  float sogliaDirezioneParallela = 0.17f;
  float raggioCircleCast = 0.5f;
  float percentualeAccuratezza = 1;
  float angoloErroreMassimo = 120;
  engine::LayerMask layerMask;
  engine::Ref<engine::Transform> targetChase, targetRunaway;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Vector2> direzioneAttuale, posizioneChase, posizioneRunaway;
  engine::ResetOnCopy<float> timerFrequenzaAggiornamento = 0;
  // Circle casts made since creation (every look-ahead and every candidate of TrovaPercorso).
  engine::ResetOnCopy<long long> circleCastFatti = 0;

  // The steering direction for this physics step (unit length once computed).
  engine::Vector2 Aggiorna();
  // The first of `count` directions round the circle from direzioneAttuale that is free, or the
  // last one tried when all are blocked.
  engine::Vector2 TrovaPercorso(int count, bool sensoOrario);
  void CambiaStato(Stato nuovo) { stato = nuovo; }
  bool IsInseguendo() const { return stato == Stato::Chase; }
  bool IsFuggendo() const { return stato == Stato::Runaway; }
  bool IsVagando() const { return stato == Stato::Wander; }

  static void Reflect(engine::Reflector<PersonaggioCPU>& r);

 private:
  bool Bloccato(engine::Vector2 verso);
  engine::Vector2 Posizione() const;
};

}  // namespace Quorvane::Vessaros::KingYard
