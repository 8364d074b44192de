// The writing half of the video backend: RGBA frames and stereo sound encoded as VP9 and Opus in
// a WebM file, written beside its final name and renamed over it when finished.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/video_libav/LibAv.h"

namespace engine {

using video_detail::BackendWriterOptions;
using video_libav::AvError;

// One clip being made: the muxer, an encoder for each stream and the buffers between them.
// CreateWriter sets it up, and `finished` tells the destructor whether the file at `partPath` is
// to be removed.
struct video_detail::BackendWriter {
  std::string path, partPath;
  BackendWriterOptions o;
  AVFormatContext* out = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* sound = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* soundStream = nullptr;
  SwsContext* sws = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* rgba = nullptr;  // the frame given, rows padded as the converter reads them
  AVFrame* samples = nullptr;
  AVPacket* packet = nullptr;
  std::vector<float> pending;  // sound not yet encoded, interleaved stereo
  // Each is also the time stamp of the next frame sent: pictures in units of 1/frameRate s, sound
  // in units of 1/48000 s.
  int64_t frames = 0, soundFrames = 0;
  bool headerWritten = false, finished = false;

  // Must cope with a half-built writer, since CreateWriter can fail at any step; the FFmpeg
  // functions called unconditionally accept null. The file is closed before the context that holds
  // `pb` is freed, and before it is removed.
  ~BackendWriter() {
    sws_freeContext(sws);
    av_frame_free(&picture);
    av_frame_free(&rgba);
    av_frame_free(&samples);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&sound);
    if (out) {
      if (out->pb) avio_closep(&out->pb);
      avformat_free_context(out);
    }
    if (!finished && !partPath.empty()) std::remove(partPath.c_str());
  }

  // Moves the packets the encoder has ready into the file. EAGAIN means that it wants more input
  // and AVERROR_EOF that it is flushed; both count as success.
  bool Drain(AVCodecContext* c, AVStream* s, std::string* error) {
    for (;;) {
      int rc = avcodec_receive_packet(c, packet);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) {
        *error = "encoding failed (" + AvError(rc) + ")";
        return false;
      }
      // The encoder counts in its own time base, but writing the header may have changed the
      // stream's. WebM's is milliseconds: at 30 frames a second, frame 1 becomes 33.
      av_packet_rescale_ts(packet, c->time_base, s->time_base);
      packet->stream_index = s->index;
      // Takes over the packet's data and leaves `packet` blank for the next round. It may hold
      // packets back to put sound and picture in order of time.
      rc = av_interleaved_write_frame(out, packet);
      if (rc < 0) {
        *error = "writing " + path + " failed (" + AvError(rc) + ")";
        return false;
      }
    }
  }

  // A null `f` tells the encoder that no more input comes; Drain then collects what it held back.
  bool Send(AVCodecContext* c, AVStream* s, const AVFrame* f, std::string* error) {
    const int rc = avcodec_send_frame(c, f);
    if (rc < 0) {
      *error = "encoding failed (" + AvError(rc) + ")";
      return false;
    }
    return Drain(c, s, error);
  }

  // Encodes the pending sound in whole encoder frames (and, when `last`, what is left).
  bool EncodeSound(bool last, std::string* error) {
    // Must equal the size CreateWriter gave `samples`, which has the same fallback; 960 frames are
    // 20 ms.
    const int size = sound->frame_size > 0 ? sound->frame_size : 960;
    size_t at = 0;
    // With a size of 960 and 2500 stereo frames pending (5000 floats), two rounds take 3840 floats
    // and 580 frames wait for the next call. With `last`, a third round takes those 580 and adds
    // 380 of silence. AddSound appends whole pairs, so what is left is even and the loop ends.
    while (pending.size() - at >= static_cast<size_t>(size) * 2 || (last && pending.size() > at)) {
      const int n = static_cast<int>(std::min<size_t>(size, (pending.size() - at) / 2));
      // The encoder may still refer to the buffer of the previous round; writing into it would
      // change sound already handed over.
      int rc = av_frame_make_writable(samples);
      if (rc < 0) {
        *error = "encoding failed (" + AvError(rc) + ")";
        return false;
      }
      auto* dst = reinterpret_cast<float*>(samples->data[0]);
      std::copy_n(pending.data() + at, static_cast<size_t>(n) * 2, dst);
      // The last, short frame is padded with silence.
      std::fill(dst + static_cast<size_t>(n) * 2, dst + static_cast<size_t>(size) * 2, 0.0f);
      samples->pts = soundFrames;
      soundFrames += size;
      at += static_cast<size_t>(n) * 2;
      if (!Send(sound, soundStream, samples, error)) return false;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
  }
};

namespace {

using Writer = video_detail::BackendWriter;

// Sets up muxer, encoders, buffers and converter, then opens the file and writes its header. `d`
// owns each part as it is made, so a failure on the way frees them through the destructor.
Writer* CreateWriter(const std::string& path, const BackendWriterOptions& options, std::string* error) {
  auto d = std::make_unique<Writer>();
  d->path = path;
  d->o = options;
  BackendWriterOptions& o = d->o;
  if (o.outWidth <= 0) o.outWidth = o.width;
  if (o.outHeight <= 0) o.outHeight = o.height;
  auto fail = [&](const std::string& why) {
    *error = "cannot write the clip " + path + ": " + why;
    return nullptr;
  };
  // The clip's 4:2:0 format stores one colour sample for two by two pixels, hence the even sizes.
  if (o.width <= 0 || o.height <= 0 || o.outWidth % 2 || o.outHeight % 2)
    return fail("the frame sizes must be positive and the clip's even");
  if (o.frameRate <= 0 || o.frameRate > 240) return fail("the frame rate must be 1 to 240");
  const size_t slash = path.find_last_of('/');
  // "clips/a.webm" gives "clips/.a.webm.part": the same directory, so that Finish can rename it in
  // place.
  d->partPath = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." +
                path.substr(slash == std::string::npos ? 0 : slash + 1) + ".part";

  int rc = avformat_alloc_output_context2(&d->out, nullptr, "webm", d->partPath.c_str());
  if (rc < 0 || !d->out) return fail("no WebM writer (" + AvError(rc) + ")");
  // The same frames make the same file: no random segment id, date or library version in it.
  d->out->flags |= AVFMT_FLAG_BITEXACT;
  d->packet = av_packet_alloc();
  d->picture = av_frame_alloc();
  if (!d->packet || !d->picture) return fail("out of memory");

  const AVCodec* vp9 = avcodec_find_encoder_by_name("libvpx-vp9");
  if (!vp9) return fail("this build has no VP9 encoder");
  d->video = avcodec_alloc_context3(vp9);
  d->videoStream = avformat_new_stream(d->out, nullptr);
  if (!d->video || !d->videoStream) return fail("out of memory");
  AVCodecContext* v = d->video;
  v->width = o.outWidth;
  v->height = o.outHeight;
  // One tick is one frame, so a frame's number serves as its time stamp.
  v->time_base = AVRational{1, o.frameRate};
  v->framerate = AVRational{o.frameRate, 1};
  v->pix_fmt = AV_PIX_FMT_YUV420P;
  // Without a given interval, key frames are at most 10 s apart: 300 frames at 30 a second.
  v->gop_size = o.keyframeInterval > 0 ? o.keyframeInterval : 10 * o.frameRate;
  // With a bit rate of zero, libvpx takes crf as a constant quality rather than as a limit under a
  // target rate.
  v->bit_rate = 0;
  v->thread_count = 1;
  // These labels match what the converter produces by default, BT.601 in limited range; other
  // labels would make players show wrong colours.
  v->colorspace = AVCOL_SPC_SMPTE170M;
  v->color_primaries = AVCOL_PRI_SMPTE170M;
  v->color_trc = AVCOL_TRC_SMPTE170M;
  v->color_range = AVCOL_RANGE_MPEG;
  v->flags |= AV_CODEC_FLAG_BITEXACT;
  av_opt_set_int(v->priv_data, "crf", std::clamp(o.quality, 0, 63), 0);
  av_opt_set_int(v->priv_data, "cpu-used", std::clamp(o.speed, 0, 8), 0);
  av_opt_set(v->priv_data, "deadline", "good", 0);
  // Must be set before the encoder opens, because it decides whether the codec's headers go into
  // the stream's parameters for the file header.
  if (d->out->oformat->flags & AVFMT_GLOBALHEADER) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  rc = avcodec_open2(v, vp9, nullptr);
  if (rc < 0) return fail("the VP9 encoder does not start (" + AvError(rc) + ")");
  // Copied after opening, when the encoder has filled in its headers and final settings.
  avcodec_parameters_from_context(d->videoStream->codecpar, v);
  d->videoStream->time_base = v->time_base;
  d->videoStream->avg_frame_rate = v->framerate;

  if (o.sound) {
    const AVCodec* opus = avcodec_find_encoder_by_name("libopus");
    if (!opus) return fail("this build has no Opus encoder");
    d->sound = avcodec_alloc_context3(opus);
    d->soundStream = avformat_new_stream(d->out, nullptr);
    d->samples = av_frame_alloc();
    if (!d->sound || !d->soundStream || !d->samples) return fail("out of memory");
    AVCodecContext* a = d->sound;
    a->sample_rate = 48000;
    a->sample_fmt = AV_SAMPLE_FMT_FLT;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&a->ch_layout, &stereo);
    a->bit_rate = static_cast<int64_t>(std::max(6, o.soundKbps)) * 1000;
    a->time_base = AVRational{1, 48000};
    a->flags |= AV_CODEC_FLAG_BITEXACT;
    if (d->out->oformat->flags & AVFMT_GLOBALHEADER) a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    rc = avcodec_open2(a, opus, nullptr);
    if (rc < 0) return fail("the Opus encoder does not start (" + AvError(rc) + ")");
    avcodec_parameters_from_context(d->soundStream->codecpar, a);
    d->soundStream->time_base = a->time_base;
    d->samples->format = a->sample_fmt;
    d->samples->nb_samples = a->frame_size > 0 ? a->frame_size : 960;
    d->samples->sample_rate = a->sample_rate;
    av_channel_layout_copy(&d->samples->ch_layout, &a->ch_layout);
    if (av_frame_get_buffer(d->samples, 0) < 0) return fail("out of memory");
  }

  d->rgba = av_frame_alloc();
  if (!d->rgba) return fail("out of memory");
  d->rgba->format = AV_PIX_FMT_RGBA;
  d->rgba->width = o.width;
  d->rgba->height = o.height;
  if (av_frame_get_buffer(d->rgba, 64) < 0) return fail("out of memory");
  d->picture->format = v->pix_fmt;
  d->picture->width = v->width;
  d->picture->height = v->height;
  if (av_frame_get_buffer(d->picture, 0) < 0) return fail("out of memory");
  d->sws = sws_getContext(o.width, o.height, AV_PIX_FMT_RGBA, o.outWidth, o.outHeight, AV_PIX_FMT_YUV420P,
                          o.outWidth < o.width ? SWS_AREA : SWS_BICUBIC, nullptr, nullptr, nullptr);
  if (!d->sws) return fail("the frames cannot be converted");

  // Opened this late so that the failures above leave no file behind. The header describes the
  // streams, so both must be complete by now.
  rc = avio_open(&d->out->pb, d->partPath.c_str(), AVIO_FLAG_WRITE);
  if (rc < 0) return fail(AvError(rc));
  rc = avformat_write_header(d->out, nullptr);
  if (rc < 0) return fail("the WebM header cannot be written (" + AvError(rc) + ")");
  d->headerWritten = true;
  return d.release();
}

void CloseWriter(Writer* d) { delete d; }
// Counts the frames AddFrame has passed on to the encoder, which may not have given out their
// packets yet.
int64_t FramesWritten(const Writer* d) { return d->frames; }

bool AddFrame(Writer* writer, const uint8_t* pixels, size_t count, std::string* error) {
  Writer& d = *writer;
  if (d.finished) {
    *error = "the clip " + d.path + " is already finished";
    return false;
  }
  if (count != static_cast<size_t>(d.o.width) * static_cast<size_t>(d.o.height)) {
    *error = "a frame for " + d.path + " has " + std::to_string(count) + " pixels, not " +
             std::to_string(d.o.width) + "x" + std::to_string(d.o.height);
    return false;
  }
  int rc = av_frame_make_writable(d.picture);
  if (rc < 0) {
    *error = "encoding failed (" + AvError(rc) + ")";
    return false;
  }
  // The pixels come bottom row first; the converter reads past the end of a row, so they are
  // copied into a padded frame top row first.
  rc = av_frame_make_writable(d.rgba);
  if (rc < 0) {
    *error = "encoding failed (" + AvError(rc) + ")";
    return false;
  }
  const size_t w = static_cast<size_t>(d.o.width), h = static_cast<size_t>(d.o.height);
  // With three rows, y = 0 copies source row 2 and y = 2 copies row 0. Target rows start linesize
  // bytes apart, which padding can make more than w * 4.
  for (size_t y = 0; y < h; ++y)
    std::memcpy(d.rgba->data[0] + y * static_cast<size_t>(d.rgba->linesize[0]), pixels + (h - 1 - y) * w * 4, w * 4);
  sws_scale(d.sws, d.rgba->data, d.rgba->linesize, 0, d.o.height, d.picture->data, d.picture->linesize);
  d.picture->pts = d.frames++;
  return d.Send(d.video, d.videoStream, d.picture, error);
}

bool AddSound(Writer* writer, const float* samples, int frames, std::string* error) {
  Writer& d = *writer;
  if (!d.sound) {
    *error = "the clip " + d.path + " was made without a sound track";
    return false;
  }
  if (frames <= 0) return true;
  // Any amount is taken; what does not fill an encoder frame waits in `pending` for the next call
  // or for Finish.
  d.pending.insert(d.pending.end(), samples, samples + static_cast<size_t>(frames) * 2);
  return d.EncodeSound(false, error);
}

// The order matters: the sound still pending, then the flush of each encoder, then the trailer,
// the closing and the rename. A packet flushed after the trailer would have no place in the file.
// A further call after success does nothing and returns true.
bool Finish(Writer* writer, std::string* error) {
  Writer& d = *writer;
  if (d.finished) return true;
  if (d.frames == 0) {
    *error = "the clip " + d.path + " has no frames";
    return false;
  }
  if (d.sound && (!d.EncodeSound(true, error) || !d.Send(d.sound, d.soundStream, nullptr, error))) return false;
  if (!d.Send(d.video, d.videoStream, nullptr, error)) return false;
  int rc = av_write_trailer(d.out);
  // Closing writes out buffered bytes, so an error such as a full disk can show up here; it stops
  // the rename and leaves an earlier clip at `path` as it was.
  if (rc >= 0) rc = avio_closep(&d.out->pb);
  if (rc < 0) {
    *error = "writing " + d.path + " failed (" + AvError(rc) + ")";
    return false;
  }
  if (std::rename(d.partPath.c_str(), d.path.c_str()) != 0) {
    *error = "cannot put the clip in place at " + d.path;
    return false;
  }
  // Set after the rename, so that after a failure above the destructor still removes the partial
  // file.
  d.finished = true;
  return true;
}

}  // namespace

namespace video_libav {

void AddWriter(video_detail::VideoBackend& table) {
  table.createWriter = CreateWriter;
  table.closeWriter = CloseWriter;
  table.addFrame = AddFrame;
  table.addSound = AddSound;
  table.finish = Finish;
  table.framesWritten = FramesWritten;
}

}  // namespace video_libav

}  // namespace engine
