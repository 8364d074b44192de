#pragma once
// A stand-in video player, for as long as the engine has none: it prepares and plays a clip or a
// web address into an output texture, on real time (the game's time scale does not touch it).
//
// This build decodes no video. A clip is named by its resource path and stands as its still
// picture (an image or SVG resource at that path) for clipLength seconds at frameRate frames a second. An
// address (http or https) is a stream that never arrives here: preparing it ends with the
// time-out error. Errors (a missing clip, an address that cannot be played, the time-out) are
// reported through errorReceived and error().
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"

class LettoreVideo : public engine::Component {
 public:
  enum class VideoSource : int { VideoClip = 0, Url = 1 };

  VideoSource source = VideoSource::VideoClip;
  std::string clip;              // resource path of the clip
  std::string url;               // web address of the video
  bool playOnAwake = false;
  bool isLooping = true;
  float frameRate = 30;
  float clipLength = 10;         // seconds
  float prepareTimeout = 10;     // seconds of real time before preparing fails; 0 or less: never
  engine::Event<> prepareCompleted;
  engine::Event<std::string> errorReceived;

  LettoreVideo() = default;

  // Starts preparing the source (nothing while it is prepared or preparing already).
  void Prepare();
  // Plays from the current frame, preparing first when needed.
  void Play();
  void Pause();
  // Stops and forgets the preparation; the next Play starts from the first frame.
  void Stop();
  // Moves to a frame (clamped to the clip).
  void Seek(long frame);

  bool isPrepared() const { return prepared_; }
  bool isPreparing() const { return preparing_; }
  bool isPlaying() const { return playing_; }
  long frame() const;
  long frameCount() const;
  double time() const { return time_; }
  double length() const;
  // The last error, empty when none since the last Prepare.
  const std::string& error() const { return error_; }
  // The picture the player shows (none until prepared).
  std::shared_ptr<engine::Texture> texture() const { return texture_; }

  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflector<LettoreVideo>& r);

 private:
  void Fail(const std::string& message);

  engine::ResetOnCopy<bool> preparing_, prepared_, playing_, playWhenPrepared_;
  engine::ResetOnCopy<double> prepareStarted_;
  engine::ResetOnCopy<double> time_;
  engine::ResetOnCopy<std::string> error_;
  engine::ResetOnCopy<std::shared_ptr<engine::Texture>> texture_;
};
