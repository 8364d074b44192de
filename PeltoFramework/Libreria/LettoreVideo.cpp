/*
 * Plays one video into a texture, from a shipped clip, a file or a download kept in a cache.
 * Prepare finds the file and Open creates the stream, with Downloaded in between when the file
 * must be fetched first; Update then polls the stream, and OnPrepared makes the texture and starts
 * a remembered Play. From then on Update moves the clock, following the attached sound while it
 * plays and frame time otherwise, and Present shows the matching frame. The state of a run lives
 * in run_, which Stop clears except for the attempt counter.
 */
#include "PeltoFramework/Libreria/LettoreVideo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/components/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Services.h"
#include "engine/scene/Resources.h"
#include "engine/store/Files.h"
#include "engine/video/VideoStream.h"
#include "engine/video/VideoTexture.h"

namespace {

// The file kinds a delivered clip may be, in the order they are looked for.
constexpr const char* kClipExtensions[] = {".webm", ".mkv", ".mp4"};

bool Headless() { return engine::Engine::Current().options().headless; }

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Where a download of `address` is kept: VideoCache/<hash of the address>.<its extension>.
std::string CacheFile(const std::string& address) {
  std::string ext = "video";
  // The query is cut off first, so "a/b.webm?v=1.2" gives "webm". A dot before the last slash
  // belongs to a folder or host and is ignored.
  const std::string path = address.substr(0, address.find_first_of("?#"));
  const size_t dot = path.find_last_of('.'), slash = path.find_last_of('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    const std::string e = path.substr(dot + 1);
    if (!e.empty() && e.size() <= 5 && std::all_of(e.begin(), e.end(), [](unsigned char c) { return std::isalnum(c); }))
      ext = e;
  }
  char name[32];
  // The hash covers the whole address, query included, so addresses differing only there are
  // normally kept in separate files.
  std::snprintf(name, sizeof name, "%016llx.", static_cast<unsigned long long>(Fnv1a(address)));
  return engine::Files::Join(engine::Files::Join(engine::Files::PrivateDir(), "VideoCache"), name + ext);
}

uint64_t Megabytes(int n) { return static_cast<uint64_t>(std::max(n, 0)) << 20; }

}  // namespace

std::string LettoreVideo::FileOfAddress(const std::string& address, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::string();
  };
  if (!StartsWith(address, "file:")) return fail("LettoreVideo: \"" + address + "\" is not a file: address");
  std::string rest = address.substr(5);
  if (StartsWith(rest, "//")) {
    // After the scheme, "///data/a.mp4" becomes the absolute "/data/a.mp4", while "//host/a.mp4"
    // leaves "host/a.mp4" and is refused.
    rest = rest.substr(2);
    if (!StartsWith(rest, "/")) return fail("LettoreVideo: the address \"" + address + "\" names another machine");
  }
  if (StartsWith(rest, "/")) return rest;
  // A clip shipped with the application: inside the asset folder, never above it.
  if (!engine::Files::IsSafeRelativeName(rest))
    return fail("LettoreVideo: the address \"" + address + "\" leaves the asset folder");
  return engine::Files::Join(engine::Resources::AssetsDir(), rest);
}

// The prefix keeps a clip and a url with the same text apart, so changing the source counts as a
// new address in Prepare.
std::string LettoreVideo::Address() const { return source == VideoSource::Url ? "url:" + url : "clip:" + clip; }

void LettoreVideo::Prepare() {
  Run& r = run_;
  const std::string address = Address();
  if ((r.prepared || r.preparing) && address == r.address) return;
  if (r.prepared || r.preparing) {
    // The wish to play must be read before Stop, which resets run_, and is put back so that the
    // new address starts playing as well.
    const bool play = r.playWhenPrepared || r.playing;
    Stop();
    r.playWhenPrepared = play;
  }
  r.error.clear();
  r.preparing = true;
  r.prepareStarted = engine::Time::realtimeSinceStartup();
  r.address = address;
  ++r.attempt;
  if (source == VideoSource::VideoClip) {
    if (clip.empty()) return Fail("LettoreVideo: no clip to play");
    for (const char* ext : kClipExtensions) {
      const std::string file = engine::Resources::FilePath(clip, ext);
      if (!file.empty()) return Open(file);
    }
    return Fail("LettoreVideo: clip not found: " + clip);
  }
  if (url.empty()) return Fail("LettoreVideo: no address to play");
  if (StartsWith(url, "http://") || StartsWith(url, "https://")) {
    const std::string file = CacheFile(url);
    // A cached download is reused on its existence alone, without asking the server again.
    if (engine::Files::Exists(file)) return Open(file);
    std::string why;
    const std::string folder = file.substr(0, file.find_last_of('/'));
    if (!engine::Files::CreateDirectories(folder, &why))
      return Fail("LettoreVideo: cannot keep downloaded videos in " + folder + ": " + why);
    engine::HttpRequestDesc desc = engine::HttpRequestDesc::Get(url);
    desc.timeoutSeconds = prepareTimeout > 0 ? prepareTimeout : 0;
    desc.maxBytes = Megabytes(maxDownloadMegabytes);
    r.download = engine::Http().Send(desc);
    engine::Ref<LettoreVideo> self(this);
    const uint64_t attempt = r.attempt;
    r.download->onComplete = [self, attempt, file](engine::HttpRequest& done) {
      // The component may be gone when the request ends. The attempt number rejects an answer
      // meant for an earlier preparation, and the preparing flag one that arrives after Stop or a
      // time-out.
      LettoreVideo* p = self.get();
      if (p && p->run_.attempt == attempt && p->run_.preparing) p->Downloaded(file, done);
    };
    return;
  }
  if (StartsWith(url, "file:")) {
    std::string why;
    const std::string file = FileOfAddress(url, &why);
    if (file.empty()) return Fail(why);
    return Open(file);
  }
  Fail("LettoreVideo: cannot play the address \"" + url + "\"");
}

void LettoreVideo::Open(const std::string& file) {
  engine::VideoLimits limits;
  limits.maxFileBytes = Megabytes(maxClipMegabytes);
  // Remembers what the stream was told, so that Update can notice a later change of isLooping.
  run_.looping = isLooping;
  run_.stream = std::make_shared<engine::VideoStream>(file, limits, isLooping);
}

void LettoreVideo::Downloaded(const std::string& file, engine::HttpRequest& request) {
  run_.download.reset();
  if (request.result() != engine::HttpRequest::Result::Success)
    return Fail("LettoreVideo: cannot download " + url + ": " + request.error());
  std::string why;
  // Prepare accepts whatever file it finds under this name, so a partly written one must not be
  // left there.
  if (!engine::Files::WriteAtomic(file, request.text(), &why))
    return Fail("LettoreVideo: cannot keep the download of " + url + ": " + why);
  Open(file);
}

void LettoreVideo::Play() {
  Run& r = run_;
  if (!r.prepared) {
    // Set before Prepare, which carries the flag over to a new address, and whose immediate
    // failure clears it. Once prepared, Play no longer looks at the address: a changed clip or url
    // needs a call to Prepare.
    r.playWhenPrepared = true;
    Prepare();
    return;
  }
  if (r.playing) return;
  if (!isLooping && r.time >= length()) {
    r.time = 0;
    if (engine::AudioSource* a = r.soundOut.get(); a && a->clip == r.sound) a->SetTime(0);
  }
  r.playing = true;
  // Makes the next Update leave the clock alone, so the starting frame is shown before time
  // advances.
  r.justStarted = true;
  if (engine::AudioSource* a = r.soundOut.get(); a && a->clip == r.sound) {
    a->UnPause();
    // Still silent after UnPause means the source was not merely paused, so it is started and
    // moved to the video's time.
    if (!a->isPlaying()) {
      a->Play();
      a->SetTime(static_cast<float>(r.time));
    }
  }
}

void LettoreVideo::Pause() {
  Run& r = run_;
  r.playing = false;
  // Pausing during preparation also cancels a Play that was waiting for it.
  r.playWhenPrepared = false;
  if (FollowingSound()) r.soundOut->Pause();
}

void LettoreVideo::Stop() {
  Run& r = run_;
  // The last test matters for a silent video: its null sound would match a source with no clip,
  // and an unrelated source would be stopped.
  if (engine::AudioSource* a = r.soundOut.get(); a && a->clip == r.sound && r.sound) a->Stop();
  if (r.download) r.download->Abort();
  const uint64_t attempt = r.attempt;
  r = Run{};
  // The counter has to survive the reset, or a late download could match the number of a newer
  // attempt.
  r.attempt = attempt;
}

long LettoreVideo::frameCount() const {
  return run_.prepared ? static_cast<long>(run_.stream->info().frameCount) : 0;
}

double LettoreVideo::frameRate() const { return run_.prepared ? run_.stream->info().frameRate : 0.0; }

double LettoreVideo::length() const { return run_.prepared ? run_.stream->info().length : 0.0; }

long LettoreVideo::frame() const {
  if (!run_.prepared) return -1;
  const long n = frameCount();
  // In doubles 1.0 / 49 * 49 falls just below 1, so without the small addition frame 1 at 49
  // frames per second would read as 0. The clamp matters at the very end: 50 frames at 25 per
  // second give 50 at 2 s, shown as 49.
  return std::clamp(static_cast<long>(std::floor(run_.time * frameRate() + 1e-6)), 0L, n - 1);
}

std::shared_ptr<engine::Texture> LettoreVideo::texture() const { return run_.texture; }

void LettoreVideo::Seek(long f) {
  Run& r = run_;
  if (!r.prepared) return;
  f = std::clamp(f, 0L, frameCount() - 1);
  r.time = static_cast<double>(f) / frameRate();
  if (engine::AudioSource* a = r.soundOut.get(); a && a->clip == r.sound && r.sound)
    a->SetTime(static_cast<float>(r.time));
  Present(true);
}

void LettoreVideo::PlaySoundThrough(engine::AudioSource& audio) {
  Run& r = run_;
  // With no sound ready, the source plays what it already holds and the video does not follow it.
  if (!r.prepared || !r.sound) {
    audio.Play();
    return;
  }
  audio.clip = r.sound;
  audio.SetLoop(isLooping);
  audio.Play();
  audio.SetTime(static_cast<float>(r.time));
  if (!r.playing) audio.Pause();
  r.soundOut = engine::Ref<engine::AudioSource>(&audio);
}

// Checks the clip as well as the playing state, because the source may have been given another
// clip since; Update then falls back on frame time.
bool LettoreVideo::FollowingSound() const {
  const engine::AudioSource* a = run_.soundOut.get();
  return a && run_.sound && a->clip == run_.sound && a->isPlaying();
}

void LettoreVideo::Start() {
  if (playOnAwake) Play();
}

void LettoreVideo::OnDisable() {
  // A player out of sight lets its decoder go; playing again prepares anew.
  if (run_.prepared || run_.preparing) Stop();
}

void LettoreVideo::OnPrepared() {
  Run& r = run_;
  const engine::VideoInfo& info = r.stream->info();
  r.preparing = false;
  r.prepared = true;
  r.texture = std::make_shared<engine::VideoTexture>(info.width, info.height);
  r.texture->name = source == VideoSource::Url ? url : clip;
  r.sound = r.stream->sound();
  r.time = 0;
  r.loops = 0;
  r.shown = -1;
  // The first picture is in the texture before prepareCompleted tells its listeners, which may use
  // it or call back into the player.
  Present(true);
  if (r.playWhenPrepared) {
    r.playing = true;
    r.justStarted = true;
  }
  r.playWhenPrepared = false;
  prepareCompleted.Invoke();
}

void LettoreVideo::Present(bool force) {
  Run& r = run_;
  const int64_t n = r.stream->info().frameCount;
  // Numbers frames across loops so that each pass differs: with 50 frames, frame 10 of the third
  // pass is 2 * 50 + 10 = 110.
  const int64_t serial = (isLooping ? r.loops * n : 0) + frame();
  if (serial == r.shown && !force) return;
  // If the frame is not available, the old picture stays and shown is unchanged, so the next
  // Update tries again.
  if (r.stream->Fetch(serial, Headless(), r.buffer)) {
    r.texture->Swap(r.buffer);
    r.shown = serial;
  }
}

void LettoreVideo::Update() {
  Run& r = run_;
  if (r.preparing) {
    if (r.stream) {
      // Headless runs block here, so the outcome does not depend on how fast the decoder is
      // against the frames.
      if (Headless()) r.stream->WaitUntilPrepared();
      const auto state = r.stream->state();
      if (state == engine::VideoStream::State::Failed) return Fail("LettoreVideo: " + r.stream->error());
      if (state == engine::VideoStream::State::Ready) OnPrepared();
    }
    // The limit runs from Prepare and so covers download and decoding together; zero or less turns
    // it off. OnPrepared may just have cleared preparing, hence the second test.
    if (r.preparing && prepareTimeout > 0 && engine::Time::realtimeSinceStartup() - r.prepareStarted >= prepareTimeout)
      Fail("LettoreVideo: preparation timed out: " + (source == VideoSource::Url ? url : clip));
    return;
  }
  if (!r.prepared) return;
  if (r.looping != isLooping) {
    r.looping = isLooping;
    r.stream->SetLooping(isLooping);
  }
  if (r.stream->damaged()) {
    // Damage is reported once; later updates find the error set and return quietly.
    if (r.error.empty()) {
      r.playing = false;
      Fail("LettoreVideo: " + r.stream->error());
    }
    return;
  }
  if (r.playing) {
    if (r.justStarted) {
      r.justStarted = false;
    } else {
      const double len = length();
      const double before = r.time;
      if (FollowingSound()) {
        const double t = r.soundOut->time();
        // A jump back of more than half the length means the sound has looped. With length 10,
        // going from 9.9 to 0.1 counts (5.1 < 9.9), while slipping to 9.8 does not.
        if (isLooping && t + len / 2 < before) ++r.loops;
        r.time = std::min(t, len);
      } else {
        r.time += engine::Time::unscaledDeltaTime();
      }
      if (r.time >= len) {
        // A long frame can span several passes: length 2 and time 5 end at time 1 with two more
        // loops. A zero length must stay out, or the loop would never end.
        if (isLooping && len > 0) {
          while (r.time >= len) {
            r.time -= len;
            ++r.loops;
          }
        } else {
          // Stopping exactly at the end keeps the last frame visible and lets Play recognise that
          // it must rewind.
          r.time = len;
          r.playing = false;
        }
      }
    }
  }
  Present(false);
}

void LettoreVideo::Fail(const std::string& message) {
  Run& r = run_;
  r.preparing = false;
  r.playWhenPrepared = false;
  // Before preparation is complete everything is dropped, so a later Prepare starts afresh. After
  // it, the stream and texture stay and the last picture remains.
  if (!r.prepared) {
    r.stream.reset();
    if (r.download) r.download->Abort();
    r.download.reset();
    r.address.clear();
  }
  r.error = message;
  engine::LogWarning(message);
  // Comes last because a listener may call Prepare or Play again, which must find the failed state
  // already settled.
  errorReceived.Invoke(message);
}

void LettoreVideo::Reflect(engine::Reflector<LettoreVideo>& r) {
  ENGINE_FIELDS(r, source, clip, url, playOnAwake, isLooping, prepareTimeout, maxClipMegabytes, maxDownloadMegabytes,
                prepareCompleted, errorReceived);
  r.Method("Prepare", &LettoreVideo::Prepare)
      .Method("Play", &LettoreVideo::Play)
      .Method("Pause", &LettoreVideo::Pause)
      .Method("Stop", &LettoreVideo::Stop);
}

ENGINE_REGISTER_ENUM(LettoreVideo::VideoSource)
ENGINE_REGISTER_COMPONENT(LettoreVideo, engine::Component)
