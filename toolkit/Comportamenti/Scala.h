#pragma once
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Transform.h"
#include "toolkit/Comportamenti/CicloProgresso.h"

namespace engine {
class GameObject;
}

// A scale pulse or growth of its object through the progress cycle of CicloProgresso while
// isPlaying, from the scale captured at its first frame.
class Scala : public CicloProgresso {
 public:
  enum class TipoScala { Assoluta = 0, Relativa = 1 };

  engine::Vector3 scalaFinale{1.1f, 1.1f, 1.1f};
  TipoScala tipoScala = TipoScala::Assoluta;
  bool dontRunEveryFrame = false;
  float frequenzaAggiornamento = 0.5f;  // seconds of real time between refreshes when throttled

  Scala();
  // Target scale: scalaFinale (Assoluta) or starting scale x scalaFinale per axis (Relativa).
  void CalcolaScalaFinale();
  engine::Vector3 scalaIniziale() const { return scalaIniziale_; }
  engine::Vector3 scalaTarget() const { return scalaTarget_; }

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<Scala>& r);

 protected:
  void PosaDiRiposo() override;

 private:
  engine::Vector3 scalaIniziale_{1, 1, 1};
  engine::Vector3 scalaTarget_{1.1f, 1.1f, 1.1f};
  float timerAggiornamento_ = 0;
  float tempoAccumulato_ = 0;
};

// ScalaOneShot on any object: one pulse of its Scala, when it has one.
class ScalaExtensionMethod {
 public:
  static void ScalaOneShot(engine::GameObject* oggetto);
};
