#pragma once
// Shaking: an object (a camera's parent, a UI element) moved around its resting position by small
// random steps. Each frame the strength (intensita, 0..1) is the sum of a constant intensity, the
// spherical shake volumes (VolumeShaker) that reach the object and the one-shot impulses still running.
#include <vector>

#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class VolumeShaker;

// A short impulse: intensita shaped by curva over tempo seconds of game time.
class OneShotShake {
 public:
  float intensita = 0.5f;
  float tempo = 0.15f;
  CurvaAnimazionePtr curva;  // read only while running; shared between copies

  OneShotShake();
  // Copies intensita and tempo and shares the curve; the copy starts from the beginning.
  OneShotShake(const OneShotShake& altro);
  OneShotShake(float intensita, float tempo, CurvaAnimazionePtr curva);
  OneShotShake(OneShotShake&&) noexcept = default;
  OneShotShake& operator=(OneShotShake&&) noexcept = default;
  OneShotShake& operator=(const OneShotShake&) = default;

  // One frame of the impulse (scaled frame time).
  void Update();
  float GetIntensitaCorrente() const { return intensitaCorrente_; }
  float GetLifeTime() const { return tempoTrascorso_; }
  bool IsTerminato() const { return terminato_; }

  // Authoring access to the curve (a copy in, a copy out).
  engine::Curve GetCurva() const;
  void SetCurva(engine::Curve c);
  static engine::Curve CurvaPredefinita();  // (0, 0) tangents 2, (1, 1) tangents 0
  static void Reflect(engine::Reflector<OneShotShake>& r);

 private:
  float intensitaCorrente_ = 0;
  float tempoTrascorso_ = 0;
  bool terminato_ = false;
};

class Shaker : public engine::Component {
 public:
  enum class TipoRicercaVolumi { Manuale = 0, Continua = 1, Observer = 2 };

  bool attivo = true;
  float intensita = 0;
  engine::Vector3 modificatoreIntensita{1, 1, 1};
  float tempoMovimento = 0.01f;
  engine::Curve curvaMovimento = OneShotShake::CurvaPredefinita();
  bool usaCostante = false;
  float intensitaCostante = 0;
  bool usaVolumi = false;
  bool prendiAncheVolumiInattivi = true;
  bool cercaVolumiOnEnable = false;
  TipoRicercaVolumi metodoRicercaVolumi = TipoRicercaVolumi::Manuale;
  float frequenzaAggiornamentoRicercaVolumi = 1;
  std::vector<engine::Ref<VolumeShaker>> listaVolumi;
  OneShotShake oneShotTest;
  std::vector<OneShotShake> listaOneShot;

  // Starts shaking from where the object is now.
  void Attiva();
  // Stops and brings the object back to its resting position over tempoMovimento.
  void Disattiva();
  // Adds an impulse (ignored while inactive); without a curve it fades along LogaritmicaInversa.
  void OneShot(float intensita = 0.5f, float tempo = 0.15f, CurvaAnimazionePtr curva = nullptr);
  void OneShot(float intensita, float tempo, const engine::Curve& curva);
  // Fires an impulse like the record (the record itself is not added).
  void OneShot(const OneShotShake& oneShot);
  // Refills listaVolumi from the loaded scenes.
  void CercaVolumi();
  // Observer mode only: adds a volume once / removes it.
  void RegistraVolume(VolumeShaker* volume);
  void UnregistraVolume(VolumeShaker* volume);
  // Fires oneShotTest.
  void OneShotInspector();
  // Default curve (Logaritmica); warns when sitting right on a camera.
  void Reset();

  engine::Vector3 posizioneIniziale() const { return posizioneIniziale_; }

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<Shaker>& r);

 private:
  engine::Vector3 PosizioneCorrente() const;  // anchored position for UI, else local position
  void NuovoTarget();

  engine::Vector3 posizioneIniziale_;
  bool isUI_ = false;
  engine::Vector3 targetPrecedente_;
  engine::Vector3 target_;
  float timerMovimento_ = 0;
  float valoreCurva_ = 0;
  float timerRicercaVolumi_ = 0;
};
