/*
 * Runs a video from preparation to playback as one coroutine, with a still picture covering the
 * wait. OnEnable shows the still and calls Play in the next frame; Play starts PlayCo, which
 * prepares the player, starts it, swaps the images after the delay and then watches for a damaged
 * clip. isInizializzando is the gate between them: every way out of the preparation must clear it,
 * or later calls to Play would be ignored.
 */
#include "PeltoFramework/Libreria/VideoStreaming.h"

#include "PeltoFramework/Libreria/PeltoFrameworkScene.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"

void VideoStreaming::OnEnable() {
  // A routine that ended midway would leave the flag set and block Play, so each enabling starts
  // with it cleared.
  isInizializzando = false;
  if (!onStart) return;
  ApplicaThumbnail();
  PeltoFramework::InvokeNextFrame(this, [this] { Play(); });
}

void VideoStreaming::Play(std::function<void()> callback) {
  // The flag covers preparation, the delay and the callback, so a Play made from inside the
  // callback is ignored. Once the images are swapped, a new Play is accepted.
  if (isInizializzando) return;
  StartCoroutine(PlayCo(std::move(callback)));
}

void VideoStreaming::ApplicaThumbnail(std::shared_ptr<engine::Texture> t) {
  std::shared_ptr<engine::Texture> immagine = t ? t : thumbnail;
  engine::RawImage* video = rawImage.get();
  if (engine::RawImage* miniatura = thumbnailRawImage.get()) {
    miniatura->SetEnabled(true);
    miniatura->texture = immagine;
    if (video) video->SetEnabled(false);
  } else if (video) {
    video->SetEnabled(true);
    // The still takes the place of the player's texture here; PlayCo assigns that texture again
    // when the video starts.
    video->texture = immagine;
  }
}

// Ends only the attempt's state, not the coroutine: PlayCo must co_return right after calling it.
void VideoStreaming::Rinuncia(const std::string& motivo) {
  engine::LogWarning("VIDEO STREAMING: " + motivo);
  if (LettoreVideo* p = videoPlayer.get()) p->Stop();
  isInizializzando = false;
}

engine::Routine VideoStreaming::PlayCo(std::function<void()> callback) {
  isInizializzando = true;
  if (engine::RawImage* miniatura = thumbnailRawImage.get()) {
    if (engine::RawImage* video = rawImage.get()) video->SetEnabled(false);
    miniatura->SetEnabled(true);
  }
  LettoreVideo* player = videoPlayer.get();
  if (!player) {
    Rinuncia("manca il video player!");
    co_return;
  }
  player->Prepare();
  const double inizio = engine::Time::realtimeSinceStartup();
  const float attesaMassima = tempoMassimoPreparazione;
  // The player may vanish during a wait, so the lambdas hold a Ref and the raw pointer is fetched
  // again after each co_await.
  engine::Ref<LettoreVideo> ref = videoPlayer;
  // A named awaitable: the compiler mishandles temporaries holding a std::function in co_await.
  engine::WaitUntil preparato{[ref, inizio, attesaMassima] {
    // Four things end the wait: the player is gone, it is ready, it has stopped preparing, or time
    // is up. Started at 42 s with a limit of 10, it gives up at 52 s.
    LettoreVideo* p = ref.get();
    return !p || p->isPrepared() || !p->isPreparing() ||
           engine::Time::realtimeSinceStartup() - inizio >= attesaMassima;
  }};
  co_await preparato;
  player = videoPlayer.get();
  if (!player) {
    Rinuncia("il video player non esiste pi\u00f9!");
    co_return;
  }
  if (!player->isPrepared()) {
    Rinuncia(player->error().empty() ? "il video non si prepara, rinuncio!" : "video non riproducibile: " + player->error());
    co_return;
  }

  player->Play();
  inizializzato = true;
  // The clip's own sound track, when it has one, plays through the audio source in step.
  if (engine::AudioSource* audio = audioSource.get(); usaAudio && audio) player->PlaySoundThrough(*audio);
  eventoOnPlay.Invoke();
  // A delay of 0 skips the wait, so the swap happens in the same frame as the start of playback.
  if (delay != 0) co_await engine::WaitForSecondsRealtime{delay};
  if (callback) callback();
  if (engine::RawImage* miniatura = thumbnailRawImage.get()) {
    miniatura->SetEnabled(false);
    if (engine::RawImage* video = rawImage.get()) video->SetEnabled(true);
  }
  if (engine::RawImage* video = rawImage.get()) {
    if (LettoreVideo* p = videoPlayer.get()) video->texture = p->texture();
  }
  isInizializzando = false;

  // A clip found damaged while it plays gives its place back to the still.
  engine::WaitUntil guasto{[ref] {
    const LettoreVideo* p = ref.get();
    return !p || !p->isPrepared() || !p->error().empty();
  }};
  co_await guasto;
  // The wait also ends when the player is gone or no longer prepared; only an error on a prepared
  // player brings the still back.
  if (const LettoreVideo* p = videoPlayer.get(); p && p->isPrepared() && !p->error().empty()) ApplicaThumbnail();
}

void VideoStreaming::Reset() {
  if (!videoPlayer) videoPlayer = GetComponent<LettoreVideo>();
  if (!rawImage) rawImage = GetComponent<engine::RawImage>();
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void VideoStreaming::Reflect(engine::Reflector<VideoStreaming>& r) {
  ENGINE_FIELDS(r, onStart, usaAudio, thumbnail, delay, tempoMassimoPreparazione, audioSource, eventoOnPlay,
                rawImage, thumbnailRawImage, videoPlayer, inizializzato);
  // Play is overloaded, so the cast picks the version without arguments.
  r.Method("Play", static_cast<void (VideoStreaming::*)()>(&VideoStreaming::Play));
}

ENGINE_REGISTER_COMPONENT(VideoStreaming, engine::Component)
