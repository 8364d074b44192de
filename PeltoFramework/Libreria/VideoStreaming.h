#pragma once
// Plays one video (an authored clip or a web address, as its player is set up) into a UI raw
// image, showing a still thumbnail until the video is ready.
//
// A video that cannot be prepared (the player reports an error, or it is still not ready after
// tempoMassimoPreparazione seconds of real time) is given up with a warning: the thumbnail stays,
// the callback is not called and a later Play may try again. A clip found damaged while it plays
// puts the thumbnail back. With usaAudio and an audio source, the clip's sound track plays through
// that source in step with the picture (a clip without one plays the source's own clip).
#include <functional>
#include <memory>

#include "PeltoFramework/Libreria/LettoreVideo.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

class VideoStreaming : public engine::Component {
 public:
  bool onStart = true;   // show the thumbnail and play whenever the component is enabled
  bool usaAudio = true;  // also start the audio source with the video
  std::shared_ptr<engine::Texture> thumbnail;
  float delay = 0.15f;   // real seconds from the start of playback to the switch to the video
  float tempoMassimoPreparazione = 10;  // real seconds the player may take to prepare
  engine::Ref<engine::AudioSource> audioSource;
  engine::Event<> eventoOnPlay;
  engine::Ref<engine::RawImage> rawImage;
  engine::Ref<engine::RawImage> thumbnailRawImage;  // optional
  engine::Ref<LettoreVideo> videoPlayer;
  bool inizializzato = false;    // playback has started at least once
  bool isInizializzando = false;  // a play routine is preparing the video

  void OnEnable() override;
  // Ignored while a play routine runs; otherwise starts one.
  void Play(std::function<void()> callback);
  void Play() { Play(nullptr); }
  // Shows the given texture (or the authored thumbnail): on the thumbnail image when there is one
  // (the video image hidden), else on the video image.
  void ApplicaThumbnail(std::shared_ptr<engine::Texture> thumbnail = nullptr);
  // Editor convenience: the missing player, image and audio source from this object.
  void Reset();

  static void Reflect(engine::Reflector<VideoStreaming>& r);

 private:
  engine::Routine PlayCo(std::function<void()> callback);
  void Rinuncia(const std::string& motivo);
};
