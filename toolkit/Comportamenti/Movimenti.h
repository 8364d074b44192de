#pragma once
// The authored motion behaviours: Muovi (position), Rotazione (spin, or turn along a curve),
// Scala (scale pulse or growth) and Pendolo (swing of one angle). Each captures its starting pose
// at its first frame and runs the progress cycle of CicloProgresso while isPlaying.
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Transform.h"
#include "toolkit/Comportamenti/CicloProgresso.h"

namespace engine {
class GameObject;
}

class Muovi : public CicloProgresso {
 public:
  enum class TipoMovimento { Vettore = 0, Posizione = 1 };

  TipoMovimento tipoMovimento = TipoMovimento::Vettore;
  bool isLocale = false;  // Vettore mode: move the local position instead of the world position
  engine::Vector3 vettoreMovimento;
  engine::Ref<engine::Transform> posizioneIniziale;  // Posizione mode: from here...
  engine::Ref<engine::Transform> posizioneFinale;    // ...to here

  Muovi();
  // Editor's reset: the five-key wave.
  void Reset();
  engine::Vector3 posizioneDiPartenza() const { return posizioneDiPartenza_; }

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<Muovi>& r);

 protected:
  void PosaDiRiposo() override;

 private:
  void Applica(float valore);

  engine::Vector3 posizioneDiPartenza_;
  engine::Vector2 anchoredDiPartenza_;
  bool isUI_ = false;
};

class Rotazione : public CicloProgresso {
 public:
  enum class TipoRotazione { Lineare = 0, Curva = 1 };

  TipoRotazione tipoRotazione = TipoRotazione::Lineare;
  engine::Vector3 rotazione;  // Lineare: rates, x 100 degrees per second on each axis
  engine::Space coordinateLocali = engine::Space::Self;  // 1: own axes, 0: world axes
  Asse asseRotazione = Asse::Z;

  Rotazione();
  // Curve mode only: the unit axis from asseRotazione.
  void Aggiorna();
  // Curve mode: one cycle then stop; linear mode only warns.
  void PlayOneShot() override;
  void BottonePlayOneShot() override;
  engine::Vector3 asse() const { return asse_; }

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<Rotazione>& r);

 protected:
  void PosaDiRiposo() override;

 private:
  engine::Vector3 asse_;
};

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

class Pendolo : public CicloProgresso {
 public:
  Asse asseRotazione = Asse::Z;
  float angolo = 90;  // degrees at curve value 1

  Pendolo();
  // Editor's reset: the five-key wave.
  void Reset();
  void BottonePlayOneShot() override;
  engine::Vector3 angoliIniziali() const { return angoliIniziali_; }

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<Pendolo>& r);

 protected:
  void PosaDiRiposo() override;

 private:
  void ImpostaAngolo(float valore);

  engine::Vector3 angoliIniziali_;
  bool valido_ = false;
};
