#pragma once
// A wavy rope drawn by a line renderer between two objects: slack it waves, stretched to
// estensioneMassima it lies straight.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class LineRenderer;
}

class Corda : public engine::Component {
 public:
  int risoluzione = 0;  // number of line points
  int frequenzaCreste = 1;
  float ampiezzaMassima = 1;
  engine::Curve curvaAmpiezza;  // authored: amplitude factor by normalised length
  float estensioneMassima = 4;
  float estensioneMinima = 1;
  bool offsetGuardaTelecamera = false;
  engine::Ref<engine::Transform> telecamera;
  float angoloRotazione = 0;  // degrees
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::Transform> direzioneCordaTransform;  // guide turned along the rope
  engine::Ref<engine::Transform> puntoIniziale;
  engine::Ref<engine::Transform> puntoFinale;

  float lunghezza() const { return lunghezza_; }
  float lunghezzaNormalizzata() const { return lunghezzaNormalizzata_; }
  float ampiezza() const { return ampiezza_; }
  engine::Vector3 direzioneOffset() const { return direzioneOffset_; }

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<Corda>& r);

 private:
  float lunghezza_ = 0;
  float lunghezzaNormalizzata_ = 0;
  float ampiezza_ = 0;
  engine::Vector3 direzioneOffset_;
};
