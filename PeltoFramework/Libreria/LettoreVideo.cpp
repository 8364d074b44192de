#include "PeltoFramework/Libreria/LettoreVideo.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"

void LettoreVideo::Prepare() {
  if (prepared_ || preparing_) return;
  error_.clear();
  preparing_ = true;
  prepareStarted_ = engine::Time::realtimeSinceStartup();
  if (source == VideoSource::Url) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) Fail("LettoreVideo: cannot play the address \"" + url + "\"");
  } else if (clip.empty()) {
    Fail("LettoreVideo: no clip to play");
  }
}

void LettoreVideo::Play() {
  if (prepared_) {
    playing_ = true;
    return;
  }
  playWhenPrepared_ = true;
  Prepare();
}

void LettoreVideo::Pause() {
  playing_ = false;
  playWhenPrepared_ = false;
}

void LettoreVideo::Stop() {
  playing_ = preparing_ = prepared_ = playWhenPrepared_ = false;
  time_ = 0;
  texture_.reset();
}

long LettoreVideo::frameCount() const {
  if (source == VideoSource::Url || !prepared_) return 0;
  return std::max(1L, std::lround(static_cast<double>(clipLength) * frameRate));
}

double LettoreVideo::length() const { return source == VideoSource::Url ? 0.0 : static_cast<double>(clipLength); }

long LettoreVideo::frame() const {
  if (!prepared_) return -1;
  return std::min(frameCount() - 1, static_cast<long>(std::floor(time_ * frameRate)));
}

void LettoreVideo::Seek(long f) {
  if (!prepared_ || frameRate <= 0) return;
  f = std::clamp(f, 0L, frameCount() - 1);
  time_ = static_cast<double>(f) / frameRate;
}

void LettoreVideo::Start() {
  if (playOnAwake) Play();
}

void LettoreVideo::Update() {
  if (preparing_) {
    if (source == VideoSource::VideoClip) {
      // The still may be an image or vector art (an SVG, drawn at the screen's density).
      std::shared_ptr<engine::Texture2D> immagine;
      if (auto figura = engine::Resources::Load<engine::Sprite>(clip)) immagine = figura->texture();
      if (!immagine) {
        Fail("LettoreVideo: clip not found: " + clip);
        return;
      }
      texture_ = immagine;
      preparing_ = false;
      prepared_ = true;
      time_ = 0;
      if (playWhenPrepared_) playing_ = true;
      playWhenPrepared_ = false;
      prepareCompleted.Invoke();
    } else if (prepareTimeout > 0 && engine::Time::realtimeSinceStartup() - prepareStarted_ >= prepareTimeout) {
      Fail("LettoreVideo: preparation timed out: " + url);
    }
    return;
  }
  if (!playing_) return;
  time_ += engine::Time::unscaledDeltaTime();
  if (time_ >= clipLength) {
    if (isLooping && clipLength > 0) {
      time_ = std::fmod(time_, static_cast<double>(clipLength));
    } else {
      time_ = clipLength;
      playing_ = false;
    }
  }
}

void LettoreVideo::Fail(const std::string& message) {
  preparing_ = false;
  playWhenPrepared_ = false;
  error_ = message;
  engine::LogWarning(message);
  errorReceived.Invoke(message);
}

void LettoreVideo::Reflect(engine::Reflector<LettoreVideo>& r) {
  ENGINE_FIELDS(r, source, clip, url, playOnAwake, isLooping, frameRate, clipLength, prepareTimeout,
                prepareCompleted, errorReceived);
  r.Method("Prepare", &LettoreVideo::Prepare)
      .Method("Play", &LettoreVideo::Play)
      .Method("Pause", &LettoreVideo::Pause)
      .Method("Stop", &LettoreVideo::Stop);
}

ENGINE_REGISTER_ENUM(LettoreVideo::VideoSource)
ENGINE_REGISTER_COMPONENT(LettoreVideo, engine::Component)
