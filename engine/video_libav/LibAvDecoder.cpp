// The reading half of the video backend: a clip checked whole when it opens, its frames as RGBA
// rows, its sound track decoded at once.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/video_libav/LibAv.h"

namespace engine {

using video_libav::AvError;
using video_detail::BackendClipInfo;
using video_detail::BackendLimits;
using video_detail::kBackendSoundChannels;
using video_detail::kBackendSoundRate;

namespace {

// These deleters let unique_ptr own FFmpeg objects, so an early return frees what was opened. The
// FFmpeg functions take the address of a pointer and null it; here that is the deleter's own
// parameter.
struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct SwrFree {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using SwrPtr = std::unique_ptr<SwrContext, SwrFree>;

// Opens the file and probes its streams. On failure it returns null and leaves in `why` the end of
// a sentence that the caller begins with the clip's name.
FormatPtr OpenFormat(const std::string& path, std::string* why) {
  AVFormatContext* f = nullptr;
  int rc = avformat_open_input(&f, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    *why = "it is not a video file this build reads (" + AvError(rc) + ")";
    return nullptr;
  }
  FormatPtr fmt(f);
  rc = avformat_find_stream_info(f, nullptr);
  if (rc < 0) {
    *why = "its streams cannot be read (" + AvError(rc) + ")";
    return nullptr;
  }
  return fmt;
}

// A decoder for stream `index` of `fmt`; null and *why when this build has none.
CodecPtr OpenCodec(AVFormatContext* fmt, int index, std::string* why) {
  const AVCodecParameters* par = fmt->streams[index]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (!codec) {
    *why = std::string("is in a codec that is not built into this program (\"") + avcodec_get_name(par->codec_id) + "\")";
    return nullptr;
  }
  CodecPtr ctx(avcodec_alloc_context3(codec));
  if (!ctx) {
    *why = "out of memory";
    return nullptr;
  }
  int rc = avcodec_parameters_to_context(ctx.get(), par);
  if (rc >= 0) {
    ctx->thread_count = 1;
    // Tells the decoder the unit of the packets' times, which it needs to work out times for its
    // frames.
    ctx->pkt_timebase = fmt->streams[index]->time_base;
    rc = avcodec_open2(ctx.get(), codec, nullptr);
  }
  if (rc < 0) {
    *why = std::string("its \"") + codec->name + "\" stream cannot be decoded (" + AvError(rc) + ")";
    return nullptr;
  }
  return ctx;
}

// Falls back to the decoding time when a packet has no presentation time. The result can still be
// AV_NOPTS_VALUE, which OpenDecoder tests for.
int64_t PacketTime(const AVPacket& p) { return p.pts != AV_NOPTS_VALUE ? p.pts : p.dts; }

}  // namespace

// One open clip: the reader, the decoder it feeds and the converted picture. OpenDecoder fills it
// in, and the methods rely on what it has checked: `times` is not empty and the allocations below
// succeeded.
struct video_detail::BackendDecoder {
  std::string path;
  BackendLimits limits;
  BackendClipInfo info;
  FormatPtr fmt;
  CodecPtr codec;
  PacketPtr packet{av_packet_alloc()};
  FramePtr frame{av_frame_alloc()};
  SwsContext* sws = nullptr;
  int stream = -1;
  // Sorted and without duplicates, so a position in it is a frame number.
  std::vector<int64_t> times;  // the presentation time of each frame, in the stream's time base
  int64_t skipBelow = 0;       // after a seek: frames before this one are dropped
  int64_t sequential = 0;      // the number the next frame gets when it has no time
  bool drained = false;        // end of file reached and the decoder told

  FramePtr rgba{av_frame_alloc()};  // the converted picture, rows padded as the converter needs

  ~BackendDecoder() { sws_freeContext(sws); }

  std::string Where() const { return "the clip " + path; }

  // Finds the frame whose time is nearest to `t`, since a decoder's time can be a little off the
  // packet's. With times 0, 33 and 67, t = 40 first finds 67, but 33 is only 7 away against 27, so
  // the answer is 1. A tie goes to the later frame, and a time past the end gives the last frame.
  int64_t IndexOf(int64_t t) const {
    if (t == AV_NOPTS_VALUE || times.empty()) return sequential;
    auto it = std::lower_bound(times.begin(), times.end(), t);
    if (it == times.end()) return static_cast<int64_t>(times.size()) - 1;
    if (it != times.begin() && *it != t && t - *(it - 1) < *it - t) --it;
    return it - times.begin();
  }

  // Turns the decoded frame into RGBA and points `rows` at it. The pixels live in `rgba`, which
  // the next call overwrites, so Decode can release `frame` straight after.
  bool Convert(const uint8_t** rows, size_t* stride, std::string* error) {
    const AVFrame* f = frame.get();
    if (f->width != info.width || f->height != info.height) {
      *error = Where() + " changes its frame size, which is not supported";
      return false;
    }
    // Keeps the context while the parameters stay the same and makes a new one when the pixel
    // format changes between frames.
    sws = sws_getCachedContext(sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), info.width,
                               info.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) {
      *error = Where() + " has a picture format that cannot be converted";
      return false;
    }
    // The converter writes past the end of a row, so it converts into a padded frame of its own.
    if (!rgba->data[0]) {
      rgba->format = AV_PIX_FMT_RGBA;
      rgba->width = info.width;
      rgba->height = info.height;
      if (av_frame_get_buffer(rgba.get(), 64) < 0) {
        *error = Where() + ": out of memory";
        return false;
      }
    }
    sws_scale(sws, f->data, f->linesize, 0, f->height, rgba->data, rgba->linesize);
    *rows = rgba->data[0];
    *stride = static_cast<size_t>(rgba->linesize[0]);
    return true;
  }

  // Decodes on to the next frame at or after skipBelow; false at the end or on damage.
  bool Decode(const uint8_t** rows, size_t* stride, int64_t& index, std::string* error) {
    // A false result with an empty error means the end of the clip, so no old message may remain.
    error->clear();
    for (;;) {
      // Asks for a decoded frame first and reads another packet when the decoder answers EAGAIN,
      // because one packet may yield no frame or several.
      int rc = avcodec_receive_frame(codec.get(), frame.get());
      if (rc == 0) {
        index = IndexOf(frame->best_effort_timestamp);
        sequential = index + 1;
        // After a seek the reader stands on an earlier key frame. With a target of 100 and a key
        // frame at 90, frames 90 to 99 are decoded, since later ones build on them, and dropped;
        // frame 100 ends the skipping.
        if (index < skipBelow) {
          av_frame_unref(frame.get());
          continue;
        }
        skipBelow = 0;
        const bool ok = Convert(rows, stride, error);
        av_frame_unref(frame.get());
        return ok;
      }
      if (rc == AVERROR_EOF) return false;
      if (rc != AVERROR(EAGAIN)) {
        *error = Where() + " is damaged: a frame after frame " + std::to_string(sequential - 1) +
                 " cannot be decoded (" + AvError(rc) + ")";
        return false;
      }
      if (drained) return false;
      rc = av_read_frame(fmt.get(), packet.get());
      if (rc == AVERROR_EOF) {
        // The null packet makes the decoder give out the frames it still holds; the loop goes on
        // collecting them until AVERROR_EOF.
        drained = true;
        avcodec_send_packet(codec.get(), nullptr);
        continue;
      }
      if (rc < 0) {
        *error = Where() + " is damaged: it cannot be read on (" + AvError(rc) + ")";
        return false;
      }
      if (packet->stream_index == stream) {
        rc = avcodec_send_packet(codec.get(), packet.get());
        if (rc < 0 && rc != AVERROR(EAGAIN)) {
          av_packet_unref(packet.get());
          *error = Where() + " is damaged: frame " + std::to_string(sequential) + " cannot be decoded (" +
                   AvError(rc) + ")";
          return false;
        }
      }
      av_packet_unref(packet.get());
    }
  }

  // Moves the reader to a key frame at or before `index` and leaves it to Decode to skip up to the
  // frame itself. The clamp needs a frameCount of at least 1, which OpenDecoder ensures by
  // refusing a clip without frames.
  bool SeekTo(int64_t index, std::string* error) {
    index = std::clamp<int64_t>(index, 0, info.frameCount - 1);
    const int rc = av_seek_frame(fmt.get(), stream, times[static_cast<size_t>(index)], AVSEEK_FLAG_BACKWARD);
    if (rc < 0) {
      *error = Where() + ": cannot seek to frame " + std::to_string(index) + " (" + AvError(rc) + ")";
      return false;
    }
    // Drops what was buffered from the old position and takes the decoder out of draining, so a
    // seek also works after the end of the clip was reached.
    avcodec_flush_buffers(codec.get());
    drained = false;
    skipBelow = index;
    sequential = 0;
    return true;
  }
};

namespace {

using Decoder = video_detail::BackendDecoder;

// Checks the streams, the frame size, the codec, each packet and then the lengths they add up to.
// `d` owns everything until the release at the end, so a failure at any step frees it all.
Decoder* OpenDecoder(const std::string& path, const BackendLimits& limits, BackendClipInfo* clipInfo,
                     std::string* error) {
  auto fail = [&](const std::string& why) {
    *error = "the clip " + path + " " + why;
    return nullptr;
  };
  auto d = std::make_unique<Decoder>();
  d->path = path;
  d->limits = limits;
  if (!d->packet || !d->frame || !d->rgba) return fail("cannot be read: out of memory");
  std::string why;
  d->fmt = OpenFormat(path, &why);
  if (!d->fmt) return fail(why);
  AVFormatContext* fmt = d->fmt.get();
  const int vs = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (vs < 0) return fail("has no video stream");
  d->stream = vs;
  AVStream* stream = fmt->streams[vs];
  const AVCodecParameters* par = stream->codecpar;
  if (par->width <= 0 || par->height <= 0) return fail("is damaged: its frame size is unknown");
  if (par->width > limits.maxWidth || par->height > limits.maxHeight)
    return fail("has frames of " + std::to_string(par->width) + "x" + std::to_string(par->height) + ", larger than " +
                std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight));
  d->codec = OpenCodec(fmt, vs, &why);
  if (!d->codec) return fail(why);

  const AVRational rate = av_guess_frame_rate(fmt, stream, nullptr);
  if (rate.num <= 0 || rate.den <= 0) return fail("is damaged: its frame rate is unknown");

  // Every packet is read once: a damaged or cut-off file is refused before it plays, and the
  // frames' times give the number of frames and where each one is.
  const int as = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, vs, nullptr, 0);
  // soundSeconds adds up packet durations for the length limit; soundEnd is the latest time at
  // which a sound packet ends, for the cut-off check.
  double soundSeconds = 0, soundEnd = 0;
  int64_t lastDuration = 0;
  for (;;) {
    const int rc = av_read_frame(fmt, d->packet.get());
    if (rc == AVERROR_EOF) break;
    if (rc < 0) return fail("is damaged: it cannot be read to its end (" + AvError(rc) + ")");
    const AVPacket& p = *d->packet;
    if (p.flags & AV_PKT_FLAG_CORRUPT) {
      av_packet_unref(d->packet.get());
      return fail("is damaged: it holds a broken packet");
    }
    // A video packet without any time is not counted, as it could not be placed among the frames.
    if (p.stream_index == vs && PacketTime(p) != AV_NOPTS_VALUE) {
      d->times.push_back(PacketTime(p));
      lastDuration = p.duration;
    } else if (p.stream_index == as && as >= 0 && p.duration > 0) {
      const double tb = av_q2d(fmt->streams[as]->time_base);
      soundSeconds += static_cast<double>(p.duration) * tb;
      if (PacketTime(p) != AV_NOPTS_VALUE) soundEnd = std::max(soundEnd, static_cast<double>(PacketTime(p) + p.duration) * tb);
    }
    av_packet_unref(d->packet.get());
  }
  if (d->times.empty()) return fail("holds no frames");
  // Packets come in decoding order, which can differ from the order of display, so the times are
  // sorted. Packets that share a time count as one frame.
  std::sort(d->times.begin(), d->times.end());
  d->times.erase(std::unique(d->times.begin(), d->times.end()), d->times.end());

  BackendClipInfo& info = d->info;
  info.width = par->width;
  info.height = par->height;
  info.frameRate = av_q2d(rate);
  info.frameCount = static_cast<int64_t>(d->times.size());
  info.length = static_cast<double>(info.frameCount) / info.frameRate;
  info.hasSound = as >= 0;
  info.codec = avcodec_get_name(par->codec_id);
  if (as >= 0 && soundSeconds > limits.maxSoundSeconds)
    return fail("has a sound track of " + std::to_string(static_cast<int>(soundSeconds)) + " s, longer than the " +
                std::to_string(static_cast<int>(limits.maxSoundSeconds)) + " s a clip may have");

  // A file cut short, or with a stretch the reader had to skip, still says how long it was meant
  // to be: its streams must reach that far.
  const double tb = av_q2d(stream->time_base);
  // The end of the sound or of the picture, whichever is later. The picture ends at the last
  // frame's time plus the duration of the last video packet read, less the stream's start time.
  const double covered = std::max(
      soundEnd, static_cast<double>(d->times.back() + std::max<int64_t>(lastDuration, 0)) * tb -
                    (stream->start_time != AV_NOPTS_VALUE ? static_cast<double>(stream->start_time) * tb : 0.0));
  double declared = 0;
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) declared = static_cast<double>(stream->duration) * tb;
  else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0) declared = static_cast<double>(fmt->duration) / AV_TIME_BASE;
  // The slack is one and a half frames. At 30 frames a second that is 0.05 s, so of a declared 10
  // s a clip that holds 9.96 s passes and one that holds 9.94 s is refused. Without a declared
  // length there is nothing to compare.
  if (declared > 0 && covered + 1.5 / info.frameRate < declared) {
    char text[112];
    std::snprintf(text, sizeof text, "is damaged or cut off: it holds %.2f s of the %.2f s it declares", covered, declared);
    return fail(text);
  }
  // Frames lost between the first and the last.
  const double span = static_cast<double>(d->times.back() - d->times.front() + std::max<int64_t>(lastDuration, 0)) * tb;
  const double promised = span * info.frameRate;
  // The tolerance is 2%, but at least 1.5 frames. A span of 10 s at 30 frames a second promises
  // 300, so 6 may be missing: 294 frames pass, 293 do not. A span of 1 s promises 30 and the 1.5
  // applies: 29 pass, 28 do not.
  if (static_cast<double>(info.frameCount) + std::max(1.5, promised * 0.02) < promised)
    return fail("is damaged: it holds " + std::to_string(info.frameCount) + " frames where its length promises " +
                std::to_string(std::lround(promised)));

  *clipInfo = info;
  // Ownership goes to the caller, who gives it back through CloseDecoder.
  return d.release();
}

void CloseDecoder(Decoder* d) { delete d; }

bool NextFrame(Decoder* d, const uint8_t** rows, size_t* stride, int64_t* index, std::string* error) {
  return d->Decode(rows, stride, *index, error);
}

bool Seek(Decoder* d, int64_t index, std::string* error) { return d->SeekTo(index, error); }

// Opens the file a second time with a reader and decoder of its own, so the position and state of
// the picture decoder stay as they are. The loop is the one in Decode: receive, feed on EAGAIN,
// drain at the end of the file. On failure `samples` may already hold part of the track.
bool DecodeSound(Decoder* d, std::vector<float>* samples, std::string* error) {
  const std::string& path = d->path;
  auto fail = [&](const std::string& why) {
    *error = "the sound track of the clip " + path + " " + why;
    return false;
  };
  std::string why;
  FormatPtr fmt = OpenFormat(path, &why);
  if (!fmt) return fail(why);
  const int as = av_find_best_stream(fmt.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (as < 0) return fail("is missing");
  CodecPtr codec = OpenCodec(fmt.get(), as, &why);
  if (!codec) return fail(why);
  SwrContext* raw = nullptr;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  int rc = swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_FLT, kBackendSoundRate, &codec->ch_layout, codec->sample_fmt,
                               codec->sample_rate, 0, nullptr);
  // Owned before the check below, so a failure frees the context as well.
  SwrPtr swr(raw);
  if (rc < 0 || swr_init(swr.get()) < 0) return fail("has a sample format that cannot be converted");

  std::vector<float>& data = *samples;
  // Counted in floats: a limit of 60 s gives 60 * 48000 * 2 = 5,760,000. What `samples` held
  // before the call counts too.
  const size_t cap = static_cast<size_t>(d->limits.maxSoundSeconds * kBackendSoundRate) * kBackendSoundChannels;
  PacketPtr packet(av_packet_alloc());
  FramePtr frame(av_frame_alloc());
  if (!packet || !frame) return fail("cannot be decoded: out of memory");
  // Appends what the converter gives for `in` (null: what it still holds).
  auto append = [&](const AVFrame* in) -> bool {
    // An upper bound: the buffer grows by it and is then cut back to the `n` frames really
    // converted. A negative `n` is an error and restores the old size.
    const int room = swr_get_out_samples(swr.get(), in ? in->nb_samples : 0);
    if (room <= 0) return true;
    const size_t at = data.size();
    data.resize(at + static_cast<size_t>(room) * kBackendSoundChannels);
    uint8_t* out = reinterpret_cast<uint8_t*>(data.data() + at);
    const int n = swr_convert(swr.get(), &out, room, in ? const_cast<const uint8_t**>(in->extended_data) : nullptr,
                              in ? in->nb_samples : 0);
    data.resize(at + static_cast<size_t>(std::max(n, 0)) * kBackendSoundChannels);
    return n >= 0 && data.size() <= cap;
  };
  bool drained = false;
  for (;;) {
    rc = avcodec_receive_frame(codec.get(), frame.get());
    if (rc == 0) {
      const bool ok = append(frame.get());
      av_frame_unref(frame.get());
      if (!ok) return fail("cannot be converted, or is longer than the cap");
      continue;
    }
    if (rc == AVERROR_EOF) break;
    if (rc != AVERROR(EAGAIN)) return fail("is damaged (" + AvError(rc) + ")");
    if (drained) break;
    rc = av_read_frame(fmt.get(), packet.get());
    if (rc == AVERROR_EOF) {
      drained = true;
      avcodec_send_packet(codec.get(), nullptr);
      continue;
    }
    if (rc < 0) return fail("is damaged: it cannot be read on (" + AvError(rc) + ")");
    if (packet->stream_index == as) {
      rc = avcodec_send_packet(codec.get(), packet.get());
      if (rc < 0 && rc != AVERROR(EAGAIN)) {
        av_packet_unref(packet.get());
        return fail("is damaged (" + AvError(rc) + ")");
      }
    }
    av_packet_unref(packet.get());
  }
  // The resampler can hold samples back when it changes the rate; without this last call the end
  // of the track would be missing.
  if (!append(nullptr)) return fail("cannot be converted");
  return true;
}

}  // namespace

namespace video_libav {

void AddDecoder(video_detail::VideoBackend& table) {
  table.openDecoder = OpenDecoder;
  table.closeDecoder = CloseDecoder;
  table.nextFrame = NextFrame;
  table.seek = Seek;
  table.decodeSound = DecodeSound;
}

}  // namespace video_libav

}  // namespace engine
