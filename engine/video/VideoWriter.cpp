/*
 * Forwards clip writing to a backend loaded at run time, so no codec library is touched here.
 * Create loads the backend's table, opens a writer through it and hands both to the VideoWriter,
 * whose other methods pass that writer back to the table's functions. Create returns null when
 * either step fails, so those methods use the table and the writer without checking them.
 */
#include "engine/video/VideoWriter.h"

#include "engine/video/detail/VideoBackendLoader.h"

namespace engine {

struct VideoWriter::Impl {
  const video_detail::VideoBackend* backend = nullptr;
  video_detail::BackendWriter* writer = nullptr;

  // The backend made the writer, so the backend must free it; after a failed Create there is none
  // to close.
  ~Impl() {
    if (writer) backend->closeWriter(writer);
  }
};

VideoWriter::VideoWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete; the header just declares it.
VideoWriter::~VideoWriter() = default;
int64_t VideoWriter::framesWritten() const { return impl_->backend->framesWritten(impl_->writer); }

std::unique_ptr<VideoWriter> VideoWriter::Create(const std::string& path, const VideoWriterOptions& options,
                                                 std::string* error) {
  std::string scratch;
  // The backend writes to `error` without a null check.
  if (!error) error = &scratch;
  auto d = std::make_unique<Impl>();
  d->backend = video_detail::LoadVideoBackend(error);
  if (!d->backend) return nullptr;
  // Filled by position: the order must stay that of BackendWriterOptions.
  const video_detail::BackendWriterOptions plain{options.width,     options.height,  options.outWidth,
                                                 options.outHeight, options.frameRate, options.quality,
                                                 options.keyframeInterval, options.speed, options.sound,
                                                 options.soundKbps};
  d->writer = d->backend->createWriter(path, plain, error);
  if (!d->writer) return nullptr;
  return std::unique_ptr<VideoWriter>(new VideoWriter(std::move(d)));
}

bool VideoWriter::AddFrame(const std::vector<Color32>& pixels, std::string* error) {
  std::string scratch;
  static_assert(sizeof(Color32) == 4, "a frame's pixels are RGBA bytes");
  return impl_->backend->addFrame(impl_->writer, reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size(),
                                  error ? error : &scratch);
}

bool VideoWriter::AddSound(const float* samples, int frames, std::string* error) {
  std::string scratch;
  return impl_->backend->addSound(impl_->writer, samples, frames, error ? error : &scratch);
}

bool VideoWriter::Finish(std::string* error) {
  std::string scratch;
  return impl_->backend->finish(impl_->writer, error ? error : &scratch);
}

}  // namespace engine
