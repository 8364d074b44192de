/*
 * Plays one looping music track at a time on an audio source, with fades in and out, and runs each
 * operation as a routine. Play, Stop, Pausa, Riprendi and CambiaTraccia first call NuovaAzione,
 * which stops the previous operation's routine and gives out a new generation number. The routines
 * check that number after their waits and leave the player alone once a newer operation has begun.
 * Volume changes run on a separate handle and take no number, so they do not interrupt an
 * operation.
 */
#include "PeltoFramework/Base/MusicManager.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"

namespace {

struct SegnaFine {
  std::shared_ptr<bool> fatto;
  // Runs however the routine's frame goes away, so a routine waiting on the flag is released after
  // a failure or a stop too.
  ~SegnaFine() { *fatto = true; }
};

engine::Routine Segui(engine::Routine r, std::shared_ptr<bool> fatto) {
  SegnaFine segna{fatto};
  co_await std::move(r);
  *fatto = true;
}

// Starts `r` as a routine of its own on `owner`; the flag turns true when it has ended.
std::shared_ptr<bool> AvviaSeparata(engine::Component& owner, engine::Routine r) {
  // The routine has its own handle, so stopping the operation that waits for it does not stop it.
  // That is why PlayInterno and StopInterno check their generation themselves.
  auto fatto = std::make_shared<bool>(false);
  if (!owner.StartCoroutine(Segui(std::move(r), fatto))) *fatto = true;
  return fatto;
}

}  // namespace

void MusicManager::Debug::Reflect(engine::Reflector<Debug>& r) {
  ENGINE_FIELDS(r, nomeTraccia, nomeTracciaSuccessiva, durataTransizione, volumeDaImpostare);
}

void MusicManager::Awake() {
  if (!CreaSingleton()) return;
  engine::AudioSource* s = audioSource.get();
  // The authored source comes first, then one on the same object, and only then a new one.
  if (!s) s = GetComponent<engine::AudioSource>();
  if (!s) {
    // A manager made on demand brings its own player.
    s = &gameObject().AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
  }
  audioSource = s;
  s->SetLoop(true);
  // Silent at first, so the first fade-in rises from zero; PlayInterno sets the volume directly
  // when there is no fade.
  s->SetVolume(0);
}

// Must be called before the new routine starts, which carries the number along. If Play gets 1 and
// a Stop during loading gets 2, the finished load still holds 1 and starts nothing.
uint64_t MusicManager::NuovaAzione() {
  FermaCoroutineMultimedia();
  return ++generazione_;
}

void MusicManager::FermaCoroutineMultimedia() {
  if (coroutineMultimedia) StopCoroutine(coroutineMultimedia);
  coroutineMultimedia = {};
}

// Only starts the fade and returns at once; callers wait the same duration themselves. The fade
// ignores the time scale to keep step with their WaitForSecondsRealtime, so music still fades
// while game time stands still.
void MusicManager::Sfuma(float volume, float durata) {
  if (engine::AudioSource* s = audioSource.get())
    PeltoTween::Audio(s, volume, durata)->SetIgnoreTimeScale(true)->SetCancellaTweenSimili(true);
}

// ---- media operations ----

void MusicManager::Play(const std::string& nomeTraccia, float durataFadeIn, Callback callbackCompletata) {
  uint64_t gen = NuovaAzione();
  coroutineMultimedia = StartCoroutine(PlayCo(Self(this), nomeTraccia, durataFadeIn, std::move(callbackCompletata), gen));
}

void MusicManager::Stop(float durataFadeOut, bool chiamaGarbageCollector, Callback callbackCompletata) {
  uint64_t gen = NuovaAzione();
  coroutineMultimedia =
      StartCoroutine(StopCo(Self(this), durataFadeOut, chiamaGarbageCollector, std::move(callbackCompletata), gen));
}

void MusicManager::Pausa(float durataFade, Callback callbackCompletata) {
  uint64_t gen = NuovaAzione();
  coroutineMultimedia = StartCoroutine(PausaCo(Self(this), durataFade, std::move(callbackCompletata), gen));
}

void MusicManager::Riprendi(float durataFade, Callback callbackCompletata) {
  uint64_t gen = NuovaAzione();
  coroutineMultimedia = StartCoroutine(RiprendiCo(Self(this), durataFade, std::move(callbackCompletata), gen));
}

void MusicManager::TogglePausa(float durataFade, Callback callbackCompletata) {
  if (isPaused) Riprendi(durataFade, std::move(callbackCompletata));
  else Pausa(durataFade, std::move(callbackCompletata));
}

void MusicManager::CambiaTraccia(const std::string& nomeTraccia, float durataFadeOut, float durataFadeIn,
                                 bool chiamaGarbageCollector, Callback callbackCompletata) {
  uint64_t gen = NuovaAzione();
  coroutineMultimedia = StartCoroutine(CambiaTracciaCo(Self(this), nomeTraccia, durataFadeOut, durataFadeIn,
                                                       chiamaGarbageCollector, std::move(callbackCompletata), gen));
}

void MusicManager::ImpostaVolumeMassimo(float volume, float durataTransizione, Callback callbackCompletata) {
  // A newer volume request replaces the older one, whose callback is then not called if it was
  // still waiting.
  if (coroutineVolume) StopCoroutine(coroutineVolume);
  coroutineVolume = StartCoroutine(VolumeCo(Self(this), volume, durataTransizione, std::move(callbackCompletata)));
}

// ---- routines ----

engine::Routine MusicManager::PlayCo(Self self, std::string nomeTraccia, float durataFadeIn, Callback cb, uint64_t gen) {
  self->isAzioneInCorso = true;
  // Only the end of PlayInterno is awaited, not its success, so the callback also runs when the
  // track was not found.
  auto fatto = AvviaSeparata(*self, PlayInterno(self, nomeTraccia, durataFadeIn, gen));
  engine::WaitUntil attesa{[fatto] { return *fatto; }};
  if (!*fatto) co_await attesa;
  // The manager may have been destroyed during the wait, so the reference is tested before its
  // members are touched.
  if (!self) co_return;
  if (cb) cb();
  self->isAzioneInCorso = false;
}

engine::Routine MusicManager::PlayInterno(Self self, std::string nomeTraccia, float durataFadeIn, uint64_t gen) {
  auto richiesta = engine::Resources::LoadAsync<engine::AudioClip>(nomeTraccia);
  self->richiestaCaricamentoRisorsa = richiesta;
  while (!richiesta->isDone()) co_await engine::NextFrame{};
  MusicManager* m = self.get();
  if (!m || !m->Attuale(gen)) co_return;  // stopped or replaced while loading: stay silent
  std::shared_ptr<engine::AudioClip> clip = richiesta->asset();
  if (!clip) {
    engine::LogWarning("MUSIC MANAGER: Traccia non trovata: " + nomeTraccia);
    co_return;
  }
  m->SetIsPlaying(true);
  engine::AudioSource* s = m->audioSource.get();
  if (!s) co_return;
  s->clip = clip;
  s->Play();
  // Without a fade the volume jumps to the maximum and the routine ends at once, with no wait.
  if (durataFadeIn == 0) {
    s->SetVolume(m->volumeMassimo);
    co_return;
  }
  m->Sfuma(m->volumeMassimo, durataFadeIn);
  // Keeps this routine alive for the length of the fade, so PlayCo calls back at full volume and
  // not at its start.
  co_await engine::WaitForSecondsRealtime{durataFadeIn};
}

engine::Routine MusicManager::StopCo(Self self, float durataFadeOut, bool gc, Callback cb, uint64_t gen) {
  self->isAzioneInCorso = true;
  auto fatto = AvviaSeparata(*self, StopInterno(self, durataFadeOut, gc, gen));
  engine::WaitUntil attesa{[fatto] { return *fatto; }};
  if (!*fatto) co_await attesa;
  if (!self) co_return;
  if (cb) cb();
  self->isAzioneInCorso = false;
}

engine::Routine MusicManager::StopInterno(Self self, float durataFadeOut, bool gc, uint64_t gen) {
  if (durataFadeOut != 0) {
    self->Sfuma(0, durataFadeOut);
    co_await engine::WaitForSecondsRealtime{durataFadeOut};
  }
  MusicManager* m = self.get();
  if (!m || !m->Attuale(gen)) co_return;  // a newer operation owns the player now
  if (engine::AudioSource* s = m->audioSource.get()) {
    s->Stop();
    // Dropping the clip comes before the unload below, so this source no longer keeps it in use.
    // CambiaTracciaCo also reads an empty clip as nothing to stop.
    s->clip = nullptr;
  }
  if (gc) engine::Resources::UnloadUnusedAssets();
  m->SetIsPlaying(false);
}

engine::Routine MusicManager::PausaCo(Self self, float durataFade, Callback cb, uint64_t gen) {
  self->isAzioneInCorso = true;
  if (durataFade != 0) {
    self->Sfuma(0, durataFade);
    co_await engine::WaitForSecondsRealtime{durataFade};
  }
  MusicManager* m = self.get();
  // An overtaken pause leaves the source, the flags and the callback untouched; the newer
  // operation handles them.
  if (!m || !m->Attuale(gen)) co_return;
  if (engine::AudioSource* s = m->audioSource.get()) s->Pause();
  m->SetIsPaused(true);
  if (cb) cb();
  m->isAzioneInCorso = false;
}

engine::Routine MusicManager::RiprendiCo(Self self, float durataFade, Callback cb, uint64_t gen) {
  self->isAzioneInCorso = true;
  // Playback resumes before the fade, so the rising volume is heard.
  if (engine::AudioSource* s = self->audioSource.get()) s->UnPause();
  self->SetIsPaused(false);
  if (durataFade != 0) {
    self->Sfuma(self->volumeMassimo, durataFade);
    co_await engine::WaitForSecondsRealtime{durataFade};
  }
  MusicManager* m = self.get();
  if (!m || !m->Attuale(gen)) co_return;
  if (cb) cb();
  m->isAzioneInCorso = false;
}

engine::Routine MusicManager::CambiaTracciaCo(Self self, std::string nomeTraccia, float durataFadeOut,
                                              float durataFadeIn, bool gc, Callback cb, uint64_t gen) {
  self->isAzioneInCorso = true;
  engine::AudioSource* s = self->audioSource.get();
  // Both halves carry the same generation, so each counts as the current operation. They get no
  // callback of their own; `cb` runs once at the end. Fades of 1 and 2 seconds call it after about
  // 3 seconds plus loading time.
  if (s && s->clip) co_await StopCo(self, durataFadeOut, gc, nullptr, gen);
  if (!self) co_return;
  co_await PlayCo(self, nomeTraccia, durataFadeIn, nullptr, gen);
  if (!self) co_return;
  if (cb) cb();
  self->isAzioneInCorso = false;
}

engine::Routine MusicManager::VolumeCo(Self self, float volume, float durataTransizione, Callback cb) {
  // The new maximum is stored in every case but applied at once only to a track that plays with no
  // operation under way. Set to 0.5 while paused, the source stays silent and a later Riprendi
  // with a fade rises to 0.5.
  self->volumeMassimo = volume;
  if (!self->isAzioneInCorso && self->isPlaying && !self->isPaused) {
    if (durataTransizione == 0) {
      if (engine::AudioSource* s = self->audioSource.get()) s->SetVolume(volume);
    } else {
      self->Sfuma(volume, durataTransizione);
      co_await engine::WaitForSecondsRealtime{durataTransizione};
    }
  }
  if (!self) co_return;
  if (cb) cb();
}

// ---- editor test buttons ----

void MusicManager::PlayInspector() { Play(debug.nomeTraccia, debug.durataTransizione); }
void MusicManager::StopInspector() { Stop(debug.durataTransizione, true); }
void MusicManager::PausaInspector() { Pausa(debug.durataTransizione); }
void MusicManager::RiprendiInspector() { Riprendi(debug.durataTransizione); }
void MusicManager::ImpostaVolumeMassimoInspector() { ImpostaVolumeMassimo(debug.volumeDaImpostare, debug.durataTransizione); }
void MusicManager::CambiaTracciaInspector() {
  // The single debug duration serves both fades, so 2 means two seconds out and two seconds in.
  CambiaTraccia(debug.nomeTracciaSuccessiva, debug.durataTransizione, debug.durataTransizione, true);
}

void MusicManager::Reflect(engine::Reflector<MusicManager>& r) {
  // Only the authored settings are listed; the running state, such as the generation and the
  // routine handles, is left out.
  ENGINE_FIELDS(r, audioSource, volumeMassimo, debug);
  r.Method("PlayInspector", &MusicManager::PlayInspector)
      .Method("StopInspector", &MusicManager::StopInspector)
      .Method("PausaInspector", &MusicManager::PausaInspector)
      .Method("RiprendiInspector", &MusicManager::RiprendiInspector)
      .Method("ImpostaVolumeMassimoInspector", &MusicManager::ImpostaVolumeMassimoInspector)
      .Method("CambiaTracciaInspector", &MusicManager::CambiaTracciaInspector)
      .Method("FermaCoroutineMultimedia", &MusicManager::FermaCoroutineMultimedia);
}

ENGINE_REGISTER_TYPE(MusicManager::Debug)
ENGINE_REGISTER_COMPONENT(MusicManager, engine::Component)
