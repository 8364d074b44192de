#pragma once
// The music player: one looping track at a time, loaded by name from the resources
// ("Musiche/MainMenu"), with fades in and out that ignore the time scale, pause and resume,
// track changes, and a maximum volume that fades aim at.
//
// Every media operation (Play, Stop, Pausa, Riprendi, CambiaTraccia) stops the routine of the
// previous one and runs its own on the manager's object; the volume operation has a routine of its
// own. A loading or fading step that a newer media operation has superseded leaves the player
// alone: a track whose load completes after Stop does not start.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "PeltoFramework/Base/Singleton.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
struct AudioClip;
template <class T>
class ResourceRequest;
}  // namespace engine

class MusicManager : public SingletonIstanziabile<MusicManager> {
 public:
  using Callback = std::function<void()>;

  // Values for the editor's test buttons.
  struct Debug {
    std::string nomeTraccia;
    std::string nomeTracciaSuccessiva;
    float durataTransizione = 2;
    float volumeDaImpostare = 0.5f;
    static void Reflect(engine::Reflector<Debug>& r);
  };

  engine::Ref<engine::AudioSource> audioSource;
  float volumeMassimo = 1;
  engine::ResetOnCopy<bool> isPlaying = false;
  engine::ResetOnCopy<bool> isPaused = false;
  engine::ResetOnCopy<std::shared_ptr<engine::ResourceRequest<engine::AudioClip>>> richiestaCaricamentoRisorsa;
  engine::ResetOnCopy<bool> isAzioneInCorso = false;
  engine::ResetOnCopy<engine::RoutineHandle> coroutineMultimedia;
  engine::ResetOnCopy<engine::RoutineHandle> coroutineVolume;
  Debug debug;

  MusicManager() = default;

  void Play(const std::string& nomeTraccia, float durataFadeIn = 0, Callback callbackCompletata = nullptr);
  void Stop(float durataFadeOut = 0, bool chiamaGarbageCollector = false, Callback callbackCompletata = nullptr);
  void Pausa(float durataFade = 0, Callback callbackCompletata = nullptr);
  void Riprendi(float durataFade = 0, Callback callbackCompletata = nullptr);
  // Riprendi when paused, else Pausa.
  void TogglePausa(float durataFade = 0, Callback callbackCompletata = nullptr);
  void CambiaTraccia(const std::string& nomeTraccia, float durataFadeOut, float durataFadeIn,
                     bool chiamaGarbageCollector = false, Callback callbackCompletata = nullptr);
  void FermaCoroutineMultimedia();

  // The volume that fade-ins and resumes aim at; applied now (with a fade) only while music plays
  // and no media operation runs.
  void ImpostaVolumeMassimo(float volume, float durataTransizione = 0, Callback callbackCompletata = nullptr);

  void SetIsPlaying(bool valore) {
    isPlaying = valore;
    isPaused = !valore;
  }
  void SetIsPaused(bool valore) {
    isPaused = valore;
    isPlaying = !valore;
  }

  void PlayInspector();
  void StopInspector();
  void PausaInspector();
  void RiprendiInspector();
  void ImpostaVolumeMassimoInspector();
  void CambiaTracciaInspector();

  void Awake() override;
  static void Reflect(engine::Reflector<MusicManager>& r);

 private:
  using Self = engine::Ref<MusicManager>;
  static engine::Routine PlayCo(Self self, std::string nomeTraccia, float durataFadeIn, Callback cb, uint64_t gen);
  static engine::Routine PlayInterno(Self self, std::string nomeTraccia, float durataFadeIn, uint64_t gen);
  static engine::Routine StopCo(Self self, float durataFadeOut, bool gc, Callback cb, uint64_t gen);
  static engine::Routine StopInterno(Self self, float durataFadeOut, bool gc, uint64_t gen);
  static engine::Routine PausaCo(Self self, float durataFade, Callback cb, uint64_t gen);
  static engine::Routine RiprendiCo(Self self, float durataFade, Callback cb, uint64_t gen);
  static engine::Routine CambiaTracciaCo(Self self, std::string nomeTraccia, float durataFadeOut, float durataFadeIn,
                                         bool gc, Callback cb, uint64_t gen);
  static engine::Routine VolumeCo(Self self, float volume, float durataTransizione, Callback cb);

  // Starts a new media operation: stops the previous one and returns its generation.
  uint64_t NuovaAzione();
  void Sfuma(float volume, float durata);
  bool Attuale(uint64_t gen) const { return gen == generazione_; }

  engine::ResetOnCopy<uint64_t> generazione_ = 0;
};
