/*
 * Opens a clip through the backend plugin and turns its frames into pixel arrays. Open goes from
 * cheap file checks to the backend's own checks, then rewinds and decodes frame 0, which it keeps
 * so that the first Next costs no decoding. Later calls to Next go to the backend, which holds the
 * position in the file, and Seek moves that position and discards the kept frame.
 */
#include "engine/video/VideoDecoder.h"

#include <sys/stat.h>

#include <cstring>

#include "engine/video/detail/VideoBackendLoader.h"

namespace engine {

using video_detail::VideoBackend;

static_assert(sizeof(Color32) == 4, "a frame's pixels are RGBA bytes");
static_assert(VideoDecoder::kSoundRate == video_detail::kBackendSoundRate &&
              VideoDecoder::kSoundChannels == video_detail::kBackendSoundChannels);

struct VideoDecoder::Impl {
  std::string path;
  VideoInfo info;
  const VideoBackend* backend = nullptr;
  video_detail::BackendDecoder* decoder = nullptr;
  bool firstReady = false;  // `first` holds frame 0, decoded while opening
  std::vector<Color32> first;

  // Also runs when Open gives up half way, so the decoder may still be null here.
  ~Impl() {
    if (decoder) backend->closeDecoder(decoder);
  }

  // False with an empty error is the end of the file, which VideoStream tells apart from damage by
  // that emptiness.
  bool Decode(std::vector<Color32>& out, int64_t& index, std::string* error) {
    const uint8_t* rows = nullptr;
    size_t stride = 0;
    if (!backend->nextFrame(decoder, &rows, &stride, &index, error)) return false;
    // Copied from the last row up, so the texture's bottom row comes first.
    const size_t w = static_cast<size_t>(info.width), h = static_cast<size_t>(info.height);
    out.resize(w * h);
    // The stride is in bytes and may exceed w * 4, so rows are copied singly. With h = 3, source
    // row 0 lands in row 2 and row 2 in row 0.
    for (size_t y = 0; y < h; ++y) std::memcpy(out.data() + (h - 1 - y) * w, rows + y * stride, w * 4);
    return true;
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

const VideoInfo& VideoDecoder::info() const { return impl_->info; }
const std::string& VideoDecoder::path() const { return impl_->path; }

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, const VideoLimits& limits,
                                                 std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  auto fail = [&](const std::string& why) {
    *error = "the clip " + path + " " + why;
    return nullptr;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail("does not exist");
  if (!S_ISREG(st.st_mode)) return fail("is not a file");
  if (st.st_size == 0) return fail("is empty");
  if (static_cast<uint64_t>(st.st_size) > limits.maxFileBytes)
    return fail("holds " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(limits.maxFileBytes) +
                " a clip may hold");

  auto d = std::make_unique<Impl>();
  d->path = path;
  d->backend = video_detail::LoadVideoBackend(error);
  if (!d->backend) return nullptr;
  const video_detail::BackendLimits plain{limits.maxFileBytes, limits.maxWidth, limits.maxHeight, limits.maxSoundSeconds};
  video_detail::BackendClipInfo got;
  d->decoder = d->backend->openDecoder(path, plain, &got, error);
  if (!d->decoder) return nullptr;
  d->info = VideoInfo{got.width, got.height, got.frameRate, got.frameCount, got.length, got.hasSound, got.codec};

  std::string why;
  // Checking the clip has moved the backend's position, so it must return to frame 0 before the
  // first decode.
  if (!d->backend->seek(d->decoder, 0, &why)) return fail("cannot be rewound after reading it through");
  int64_t index = 0;
  if (!d->Decode(d->first, index, &why)) {
    return fail(why.empty() ? std::string("is damaged: its first frame does not decode")
                            : "is damaged: its first frame does not decode (" + why + ")");
  }
  d->firstReady = true;
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(d)));
}

bool VideoDecoder::Next(std::vector<Color32>& pixels, int64_t& index, std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  if (impl_->firstReady) {
    impl_->firstReady = false;
    // The caller gets the kept frame without a copy; its old buffer lands in `first` and is
    // emptied.
    pixels.swap(impl_->first);
    impl_->first.clear();
    index = 0;
    error->clear();
    return true;
  }
  return impl_->Decode(pixels, index, error);
}

bool VideoDecoder::Seek(int64_t index, std::string* error) {
  std::string scratch;
  // Without this, Seek(10) followed by Next would still hand out the kept frame 0.
  impl_->firstReady = false;
  return impl_->backend->seek(impl_->decoder, index, error ? error : &scratch);
}

std::shared_ptr<AudioClip> VideoDecoder::DecodeSound(std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  // Clearing first lets a caller tell a clip without sound (null, empty error) from a failed
  // decode.
  error->clear();
  if (!impl_->info.hasSound) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->frequency = kSoundRate;
  clip->channels = kSoundChannels;
  if (!impl_->backend->decodeSound(impl_->decoder, &clip->data, error)) return nullptr;
  // Without a slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole path becomes
  // the name.
  clip->name = impl_->path.substr(impl_->path.find_last_of('/') + 1);
  return clip;
}

}  // namespace engine
