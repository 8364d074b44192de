#pragma once
// The user's graphics and audio settings: loaded from the save files "OpzioniGrafiche" and
// "OpzioniAudio" shortly after start-up, applied to the engine, saved on request. A damaged save
// file is logged and replaced by the same defaults as a missing one.
//
// SbloccaFPS sets the target frame rate once at start; FpsCounter draws a frame-rate read-out.
#include <memory>
#include <string>

#include "PeltoFramework/Base/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

// The base of the two settings records.
struct Opzioni {
  static void Reflect(engine::Reflector<Opzioni>&) {}
};

struct OpzioniGrafiche : Opzioni {
  int fpsMassimi = 60;
  float renderScale = 1;
  int antialias = 2;  // multisample level: 1 (off), 2, 4 or 8
  static void Reflect(engine::Reflector<OpzioniGrafiche>& r);
};

struct OpzioniAudio : Opzioni {
  float volume = 1;  // global listener volume, 0..1
  float volumeMusica = 1;
  float volumeSFX = 1;
  static void Reflect(engine::Reflector<OpzioniAudio>& r);
};

// The authored render-pipeline settings that the render scale and the multisample level live in.
struct ImpostazioniRenderPipeline {
  float renderScale = 1;
  int msaaSampleCount = 2;
  static void Reflect(engine::Reflector<ImpostazioniRenderPipeline>& r);
};

class OpzioniManager : public Singleton<OpzioniManager> {
 public:
  ImpostazioniRenderPipeline impostazioniRenderPipeline;
  engine::ResetOnCopy<std::shared_ptr<OpzioniGrafiche>> opzioniGrafiche;  // null until CaricaImpostazioni
  engine::ResetOnCopy<std::shared_ptr<OpzioniAudio>> opzioniAudio;        // null until CaricaImpostazioni
  engine::Event<> eventoApplicaImpostazioni;

  OpzioniManager() = default;

  // Loads both records; a missing or damaged file gives the defaults. Nothing is saved here.
  void CaricaImpostazioni();
  // Target frame rate, render scale and global listener volume.
  void ApplicaImpostazioni();
  // Saves "OpzioniGrafiche" and "OpzioniAudio".
  void SalvaImpostazioni();

  // Each changes one field without applying or saving (a warning while the records are not loaded).
  void SetFpsMassimi(int valore);
  void SetFpsMassimi(float valore);  // truncated towards zero
  void SetFpsMassimi(double valore) { SetFpsMassimi(static_cast<float>(valore)); }
  void SetRenderScale(float valore);
  void SetVolumeGlobale(float valore);
  void SetVolumeMusica(float valore);
  void SetVolumeSFX(float valore);

  void Start() override;

  static void Reflect(engine::Reflector<OpzioniManager>& r);

  static inline const std::string chiaveGrafiche = "OpzioniGrafiche";
  static inline const std::string chiaveAudio = "OpzioniAudio";

 private:
  static engine::Routine Avvio(engine::Ref<OpzioniManager> self);
  bool Caricate(const char* setter);
};

class SbloccaFPS : public engine::Component {
 public:
  int maxFPS = -1;  // the platform's default rate
  void ApplicaFPS();
  void Start() override;
  static void Reflect(engine::Reflector<SbloccaFPS>& r);

 private:
  static engine::Routine Avvio(engine::Ref<SbloccaFPS> self);
};

class FpsCounter : public engine::Component {
 public:
  float sogliaTimer = 0.25f;
  bool normalizzaFPS = true;
  bool mostraFPS = true;
  bool mostraMillisecondi = true;
  float percentualeGrandezzaFont = 0.04f;
  engine::Event<std::string> eventoAggiornaScritta;
  int fps = 0;
  int fpsNormalizzati = 0;
  float timer = 0;
  std::string stringaFps;
  std::string stringaMillisecondi;

  // Takes a new reading.
  void Aggiorna();

  void Update() override;
  void OnOverlay() override;
  static void Reflect(engine::Reflector<FpsCounter>& r);
};
