/*
 * Holds two settings records in memory and hands their values to the engine. Start runs a routine
 * that loads the records and, after a short pause, applies them. From then on the setters change
 * memory only: a change reaches the engine through ApplicaImpostazioni and the disk through
 * SalvaImpostazioni. Until the load has run both records are null, and setting, applying or saving
 * logs a warning and does nothing. SbloccaFPS writes the same engine-wide target frame rate as the
 * manager, so the later write wins, while FpsCounter measures and draws the rate independently.
 */
#include "PeltoFramework/Base/OpzioniManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "PeltoFramework/Base/SaveManager.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderSystem.h"

// ---- records ----

void OpzioniGrafiche::Reflect(engine::Reflector<OpzioniGrafiche>& r) {
  ENGINE_FIELDS(r, fpsMassimi, renderScale, antialias);
}

void OpzioniAudio::Reflect(engine::Reflector<OpzioniAudio>& r) {
  ENGINE_FIELDS(r, volume, volumeMusica, volumeSFX);
}

void ImpostazioniRenderPipeline::Reflect(engine::Reflector<ImpostazioniRenderPipeline>& r) {
  ENGINE_FIELDS(r, renderScale, msaaSampleCount);
}

// ---- OpzioniManager ----

void OpzioniManager::CaricaImpostazioni() {
  // An exception is logged and turned into a null record, so a damaged file ends in the same
  // default branch below as a null result from Carica.
  try {
    opzioniGrafiche = SaveManager::Carica<std::shared_ptr<OpzioniGrafiche>>(chiaveGrafiche);
  } catch (const std::exception& e) {
    engine::LogError(std::string("OpzioniManager: the graphics settings could not be read, using the defaults: ") +
                     e.what());
    opzioniGrafiche = nullptr;
  }
  // These defaults come from the authored pipeline settings and the display, not from the
  // initialisers of the struct: on a 120 Hz screen fpsMassimi starts at 120, not 60.
  // ApplicaImpostazioni overwrites the pipeline's renderScale, so a later load that falls back to
  // defaults picks up the scale applied last.
  if (!opzioniGrafiche) {
    opzioniGrafiche = std::make_shared<OpzioniGrafiche>();
    opzioniGrafiche->antialias = impostazioniRenderPipeline.msaaSampleCount;
    opzioniGrafiche->renderScale = impostazioniRenderPipeline.renderScale;
    opzioniGrafiche->fpsMassimi = engine::Device::RefreshRate();
  }
  // The audio record has a try block of its own, so a damaged graphics file does not cost the user
  // the saved volumes.
  try {
    opzioniAudio = SaveManager::Carica<std::shared_ptr<OpzioniAudio>>(chiaveAudio);
  } catch (const std::exception& e) {
    engine::LogError(std::string("OpzioniManager: the audio settings could not be read, using the defaults: ") +
                     e.what());
    opzioniAudio = nullptr;
  }
  if (!opzioniAudio) opzioniAudio = std::make_shared<OpzioniAudio>();
}

// Needs both records, since it reads from each. The render scale goes to the pipeline record as
// well as to the render system, which keeps the two in step.
void OpzioniManager::ApplicaImpostazioni() {
  if (!opzioniGrafiche || !opzioniAudio) {
    engine::LogWarning("OpzioniManager: settings not loaded yet, nothing to apply");
    return;
  }
  engine::Application::SetTargetFrameRate(opzioniGrafiche->fpsMassimi);
  impostazioniRenderPipeline.renderScale = opzioniGrafiche->renderScale;
  engine::RenderSystem::SetRenderScale(opzioniGrafiche->renderScale);
  engine::AudioListener::SetVolume(opzioniAudio->volume);
}

void OpzioniManager::SalvaImpostazioni() {
  if (!opzioniGrafiche || !opzioniAudio) {
    engine::LogWarning("OpzioniManager: settings not loaded yet, nothing to save");
    return;
  }
  // The casts pass the shared_ptr itself, the type that CaricaImpostazioni asks Carica for,
  // instead of the ResetOnCopy wrapper around it. If the first save throws, the audio record is
  // not written.
  SaveManager::Salva(chiaveGrafiche, static_cast<std::shared_ptr<OpzioniGrafiche>&>(opzioniGrafiche));
  SaveManager::Salva(chiaveAudio, static_cast<std::shared_ptr<OpzioniAudio>&>(opzioniAudio));
}

// The gate in front of each setter: it must return true before a record is dereferenced. The
// setter's name goes into the warning, so the log shows which call came too early.
bool OpzioniManager::Caricate(const char* setter) {
  if (opzioniGrafiche && opzioniAudio) return true;
  engine::LogWarning(std::string("OpzioniManager: ") + setter + " before the settings were loaded is ignored");
  return false;
}

void OpzioniManager::SetFpsMassimi(int valore) {
  if (Caricate("SetFpsMassimi")) opzioniGrafiche->fpsMassimi = valore;
}
// The cast to int selects the int overload, which does the check and the store; without it the
// function would call itself. 59.9 is stored as 59.
void OpzioniManager::SetFpsMassimi(float valore) { SetFpsMassimi(static_cast<int>(std::trunc(valore))); }
void OpzioniManager::SetRenderScale(float valore) {
  if (Caricate("SetRenderScale")) opzioniGrafiche->renderScale = valore;
}
void OpzioniManager::SetVolumeGlobale(float valore) {
  if (Caricate("SetVolumeGlobale")) opzioniAudio->volume = valore;
}
void OpzioniManager::SetVolumeMusica(float valore) {
  if (Caricate("SetVolumeMusica")) opzioniAudio->volumeMusica = valore;
}
void OpzioniManager::SetVolumeSFX(float valore) {
  if (Caricate("SetVolumeSFX")) opzioniAudio->volumeSFX = valore;
}

// When IsIstanzaRegistrata is false no routine starts, and this object's records stay null unless
// CaricaImpostazioni is called on it directly.
void OpzioniManager::Start() {
  if (IsIstanzaRegistrata()) StartCoroutine(Avvio(engine::Ref<OpzioniManager>(this)));
}

// The component can be destroyed during either wait, so the Ref is tested after each one before it
// is used. A setter called between the load and the apply already works on the loaded records, and
// its value is applied with the rest.
engine::Routine OpzioniManager::Avvio(engine::Ref<OpzioniManager> self) {
  co_await engine::WaitForSecondsRealtime{0.1f};
  if (!self) co_return;
  self->CaricaImpostazioni();
  co_await engine::WaitForSecondsRealtime{0.1f};
  if (!self) co_return;
  self->ApplicaImpostazioni();
}

void OpzioniManager::Reflect(engine::Reflector<OpzioniManager>& r) {
  ENGINE_FIELDS(r, impostazioniRenderPipeline, eventoApplicaImpostazioni);
  // SetFpsMassimi is overloaded, so its address needs the cast to pick one version. Calls made
  // through reflection take the float version and are therefore truncated.
  r.Method("CaricaImpostazioni", &OpzioniManager::CaricaImpostazioni)
      .Method("ApplicaImpostazioni", &OpzioniManager::ApplicaImpostazioni)
      .Method("SalvaImpostazioni", &OpzioniManager::SalvaImpostazioni)
      .Method("SetFpsMassimi", static_cast<void (OpzioniManager::*)(float)>(&OpzioniManager::SetFpsMassimi))
      .Method("SetRenderScale", &OpzioniManager::SetRenderScale)
      .Method("SetVolumeGlobale", &OpzioniManager::SetVolumeGlobale)
      .Method("SetVolumeMusica", &OpzioniManager::SetVolumeMusica)
      .Method("SetVolumeSFX", &OpzioniManager::SetVolumeSFX);
}

// ---- SbloccaFPS ----

void SbloccaFPS::ApplicaFPS() { engine::Application::SetTargetFrameRate(maxFPS); }

void SbloccaFPS::Start() { StartCoroutine(Avvio(engine::Ref<SbloccaFPS>(this))); }

// Started together with OpzioniManager, this sets its rate after about 0.1 s and the manager sets
// its own about 0.1 s later, replacing it.
engine::Routine SbloccaFPS::Avvio(engine::Ref<SbloccaFPS> self) {
  co_await engine::WaitForSecondsRealtime{0.1f};
  if (self) self->ApplicaFPS();
}

void SbloccaFPS::Reflect(engine::Reflector<SbloccaFPS>& r) {
  ENGINE_FIELDS(r, maxFPS);
  r.Method("ApplicaFPS", &SbloccaFPS::ApplicaFPS);
}

// ---- FpsCounter ----

void FpsCounter::Update() {
  // Unscaled time keeps the readings coming while the game is paused or slowed. Aggiorna sets the
  // timer back to zero without carrying the excess: with a threshold of 0.25 and frames of 0.1 s,
  // a reading comes every third frame, at 0.3 s.
  timer += engine::Time::unscaledDeltaTime();
  if (timer >= sogliaTimer) Aggiorna();
}

void FpsCounter::Aggiorna() {
  const float durata = engine::Time::smoothDeltaTime();
  // The smallest integer not below the rate (a hair of float noise is not a whole frame).
  const double rate = durata > 0 ? 1.0 / static_cast<double>(durata) : 9999.0;
  // A smoothed frame time of 0.0167 s gives a rate of 59.88 and a reading of 60. A rate of
  // 60.00001 also gives 60, because the subtraction brings it just under the whole number before
  // rounding up. A zero frame time reads as 9999.
  fps = std::clamp(static_cast<int>(std::ceil(rate - 1e-4)), 0, 9999);
  // Steadies a reading that flickers around a multiple of ten: 59 and 61 both become 60, while 58
  // and 62 stay. The unadjusted number remains in fps.
  if (normalizzaFPS) {
    fpsNormalizzati = fps;
    if (fps % 10 == 9) fpsNormalizzati += 1;
    else if (fps % 10 == 1) fpsNormalizzati -= 1;
  }
  if (mostraFPS || eventoAggiornaScritta.GetPersistentEventCount() > 0)
    stringaFps = std::to_string(normalizzaFPS ? fpsNormalizzati : fps);
  if (mostraMillisecondi) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(durata) * 1000.0 - 1.0);
    stringaMillisecondi = std::string(buf) + " ms";
  }
  eventoAggiornaScritta.Invoke(stringaFps);
  timer = 0;
}

void FpsCounter::OnOverlay() {
  // The font size follows the current screen height: 0.04 of 1080 is 43.2, cut to 43 pixels.
  const float size = std::trunc(percentualeGrandezzaFont * static_cast<float>(engine::Screen::height()));
  const float w = static_cast<float>(engine::Screen::width());
  // The black copy, shifted by 3 pixels, must be drawn first so that the white text lies on top of
  // it and stays readable on bright scenes.
  auto ombreggiato = [&](const std::string& testo, float y, float px) {
    engine::Overlay::Label(engine::Rect(3, 3 + y, w, px * 2), testo, px, engine::Color(0, 0, 0, 1), true);
    engine::Overlay::Label(engine::Rect(0, y, w, px * 2), testo, px, engine::Color(1, 1, 1, 1), true);
  };
  if (mostraFPS) ombreggiato(stringaFps, 0, size);
  // The milliseconds go one font height down, or to the top when the frame rate is hidden, at
  // three quarters of the size: 32 pixels for a size of 43.
  if (mostraMillisecondi) ombreggiato(stringaMillisecondi, mostraFPS ? size : 0, std::trunc(size * 0.75f));
}

void FpsCounter::Reflect(engine::Reflector<FpsCounter>& r) {
  ENGINE_FIELDS(r, sogliaTimer, normalizzaFPS, mostraFPS, mostraMillisecondi, percentualeGrandezzaFont,
                eventoAggiornaScritta);
  r.Method("Aggiorna", &FpsCounter::Aggiorna);
}

ENGINE_REGISTER_TYPE(Opzioni)
ENGINE_REGISTER_TYPE(ImpostazioniRenderPipeline)
ENGINE_REGISTER_COMPONENT(OpzioniGrafiche, Opzioni)
ENGINE_REGISTER_COMPONENT(OpzioniAudio, Opzioni)
ENGINE_REGISTER_COMPONENT(OpzioniManager, engine::Component)
ENGINE_REGISTER_COMPONENT(SbloccaFPS, engine::Component)
ENGINE_REGISTER_COMPONENT(FpsCounter, engine::Component)
