#pragma once
// The video player: prepares one clip and plays it into an output texture, on real time (the
// game's time scale does not touch it).
//
// The source is a clip delivered with the application (`clip`, a resource path without
// extension: "Promozione/VideoCalmirto" is Resources/Promozione/VideoCalmirto.webm) or an address
// (`url`): "file:" and a path inside the asset folder ("file:Resources/Tutorial/04_TRIS.webm"),
// "file://" and an absolute path, or an http or https address, downloaded once through the
// platform's HTTP client into the data folder's VideoCache/ and played from there.
//
// Preparing and decoding run on a worker thread (engine/video/VideoStream.h): a window never waits
// for them and shows the newest frame that is ready; a headless run waits for each frame it
// shows, so that it is the same run after run. A clip that is missing, damaged, larger than its
// cap (maxClipMegabytes for a file, maxDownloadMegabytes for a download) or in a codec this build
// does not decode fails with one warning line starting "LettoreVideo: ", raised through
// errorReceived; the picture stays as it was (a view such as VideoStreaming shows its still).
//
// The sound track plays only when asked (PlaySoundThrough, which VideoStreaming calls when it uses
// audio); while it plays, the picture follows the sound's clock, so the two never drift apart by
// more than a frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"

namespace engine {
class AudioSource;
class HttpRequest;
class VideoStream;
class VideoTexture;
struct AudioClip;
}  // namespace engine

class LettoreVideo : public engine::Component {
 public:
  enum class VideoSource : int { VideoClip = 0, Url = 1 };

  VideoSource source = VideoSource::VideoClip;
  std::string clip;              // resource path of a delivered clip
  std::string url;               // file: or http(s): address
  bool playOnAwake = false;
  bool isLooping = true;
  float prepareTimeout = 20;     // real seconds a download and preparation may take; 0 or less: no limit
  int maxClipMegabytes = 32;     // the largest clip file played
  int maxDownloadMegabytes = 32; // the largest download taken
  engine::Event<> prepareCompleted;
  engine::Event<std::string> errorReceived;

  LettoreVideo() = default;

  // Starts preparing the source (nothing while it is prepared or preparing already, unless the
  // source has changed since: then the old preparation is dropped).
  void Prepare();
  // Plays from the current frame, preparing first when needed.
  void Play();
  void Pause();
  // Stops and forgets the preparation; the next Play starts from the first frame.
  void Stop();
  // Moves to a frame (clamped to the clip); ignored until prepared.
  void Seek(long frame);
  // Plays the clip's sound track through `audio`, in step with the picture (the picture follows
  // the sound from now on); a clip without a sound track plays the source's own clip instead.
  void PlaySoundThrough(engine::AudioSource& audio);

  bool isPrepared() const { return run_.prepared; }
  bool isPreparing() const { return run_.preparing; }
  bool isPlaying() const { return run_.playing; }
  // The frame shown: 0 to frameCount() - 1; -1 until prepared.
  long frame() const;
  long frameCount() const;
  double frameRate() const;
  // Seconds into the clip.
  double time() const { return run_.time; }
  double length() const;
  // The last error, empty when none since the last Prepare.
  const std::string& error() const { return run_.error; }
  // The picture the player shows (none until prepared).
  std::shared_ptr<engine::Texture> texture() const;

  // The file a "file:" address names; empty and *error when it names none (a folder outside
  // the asset folder's tree, or another scheme).
  static std::string FileOfAddress(const std::string& address, std::string* error = nullptr);

  void Start() override;
  void Update() override;
  void OnDisable() override;

  static void Reflect(engine::Reflector<LettoreVideo>& r);

 private:
  struct Run {
    bool preparing = false, prepared = false, playing = false, playWhenPrepared = false;
    bool justStarted = false;  // Play came after the last Update: this frame shows the start time
    double prepareStarted = 0;
    double time = 0;
    int64_t loops = 0;     // passes completed while looping
    int64_t shown = -1;    // serial of the frame in the texture
    bool looping = true;   // what the stream was told
    std::string error;
    std::string address;   // what was prepared (source and address)
    std::shared_ptr<engine::VideoStream> stream;
    std::shared_ptr<engine::HttpRequest> download;
    uint64_t attempt = 0;  // tells a stale download's completion from the current one
    std::shared_ptr<engine::VideoTexture> texture;
    std::vector<engine::Color32> buffer;  // the picture before the one shown, handed back to the decoder
    std::shared_ptr<engine::AudioClip> sound;
    engine::Ref<engine::AudioSource> soundOut;  // plays the sound track; the picture follows it
  };

  std::string Address() const;
  void Open(const std::string& file);
  void Downloaded(const std::string& file, engine::HttpRequest& request);
  void OnPrepared();
  void Present(bool force);
  bool FollowingSound() const;
  void Fail(const std::string& message);

  engine::ResetOnCopy<Run> run_;
};
