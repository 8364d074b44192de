/*
 * Runs one detached worker per stream, which opens the clip and then fills a short queue of
 * decoded frames that Fetch empties. Both sides meet in Shared, whose mutex guards the queue, the
 * pending seek and the flags, and whose one condition variable signals changes in either
 * direction. The worker releases the mutex while it decodes or seeks, so after each such step it
 * checks again for a stop or a newer seek. Pixel buffers circulate by swapping between the caller,
 * the queue and the spare list.
 */
#include "engine/video/VideoStream.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

struct VideoStream::Shared {
  struct Frame {
    int64_t serial = 0;
    std::vector<Color32> pixels;
  };

  std::string path;
  VideoLimits limits;

  mutable std::mutex m;
  std::condition_variable cv;
  std::atomic<State> state{State::Preparing};
  VideoInfo info;                          // set before state becomes Ready
  std::shared_ptr<AudioClip> sound;  // likewise
  std::string error;
  bool damaged = false;
  bool stop = false;
  bool looping = false;
  bool ended = false;        // the worker reached the end (not looping) or stopped on damage
  int64_t seekTo = -1;       // a seek asked for and not yet begun
  uint64_t generation = 0;   // changes with every seek the worker begins
  int64_t next = 0;          // the serial the worker decodes next
  std::deque<Frame> queue;   // decoded, in serial order
  std::vector<std::vector<Color32>> spare;  // buffers to decode into

  void Recycle(std::vector<Color32>&& px) { spare.push_back(std::move(px)); }
  void DropQueue() {
    for (Frame& f : queue) Recycle(std::move(f.pixels));
    queue.clear();
  }

  // Called with `m` held. After Ready the state stays Ready and the queue is kept, so frames
  // decoded before the damage can still be fetched.
  void Fail(std::string why, bool afterReady) {
    error = std::move(why);
    damaged = afterReady;
    ended = true;
    if (!afterReady) state = State::Failed;
    cv.notify_all();
  }

  static void Run(std::shared_ptr<Shared> s) {
    std::string why;
    std::unique_ptr<VideoDecoder> decoder = VideoDecoder::Open(s->path, s->limits, &why);
    std::shared_ptr<AudioClip> sound;
    if (decoder && decoder->info().hasSound) {
      sound = decoder->DecodeSound(&why);
      // A clip whose sound cannot be decoded is refused whole: dropping the decoder leads to the
      // failure branch below, with `why` already set.
      if (!sound) decoder.reset();
    }
    {
      std::lock_guard lock(s->m);
      if (!decoder) {
        s->Fail(why, false);
        return;
      }
      s->info = decoder->info();
      s->sound = std::move(sound);
    }
    const int64_t count = decoder->info().frameCount;
    int64_t base = 0;   // the serial of frame 0 of the pass being decoded
    int64_t last = -1;  // the last frame decoded in this pass
    for (;;) {
      std::vector<Color32> buffer;
      uint64_t generation = 0;
      {
        std::unique_lock lock(s->m);
        // A stop or a seek wakes the worker even when the queue is full or the stream has ended;
        // otherwise it decodes only while fewer than kAhead frames wait.
        s->cv.wait(lock, [&] {
          return s->stop || s->seekTo >= 0 ||
                 (!s->ended && s->queue.size() < static_cast<size_t>(kAhead));
        });
        if (s->stop) return;
        if (s->seekTo >= 0) {
          const int64_t target = s->seekTo;
          s->seekTo = -1;
          ++s->generation;
          s->DropQueue();
          s->ended = false;
          // Seeking can be slow, so Fetch and the destructor must not wait on the mutex for it.
          lock.unlock();
          const int64_t index = target % count;
          const bool ok = decoder->Seek(index, &why);
          lock.lock();
          if (!ok) {
            s->Fail(why, true);
            continue;
          }
          // For a 100-frame clip and target 203, index is 3 and base 200, so the next frame
          // decoded gets serial 203 again.
          base = target - index;
          // Counts the frames before the target as read, so that the check for missing frames at
          // the end of the file still holds after a seek.
          last = index - 1;
          s->next = target;
          // Another seek may have come while the mutex was free; it replaces this one before any
          // frame is decoded for it.
          if (s->seekTo >= 0 || s->stop) continue;
        }
        generation = s->generation;
        if (!s->spare.empty()) {
          buffer.swap(s->spare.back());
          s->spare.pop_back();
        }
      }
      int64_t index = 0;
      const bool ok = decoder->Next(buffer, index, &why);
      std::unique_lock lock(s->m);
      if (s->stop) return;
      // A seek was asked for during the decode, so this frame belongs to the abandoned sequence:
      // only its memory is kept.
      if (generation != s->generation || s->seekTo >= 0) {
        s->Recycle(std::move(buffer));
        continue;
      }
      if (ok) {
        last = index;
        s->queue.push_back(Frame{base + index, std::move(buffer)});
        s->next = base + index + 1;
        // Ready waits for the first queued frame, so info and sound are in place and Fetch(0) can
        // succeed at once.
        if (s->state == State::Preparing) s->state = State::Ready;
        s->cv.notify_all();
      } else if (!why.empty()) {
        s->Fail(why, s->state == State::Ready);
      } else if (last + 1 < count) {
        // The decoder passed over frames it could not read without a word.
        s->Fail("the clip " + s->path + " is damaged: frame " + std::to_string(last + 1) + " and after do not decode",
                s->state == State::Ready);
      } else if (s->looping && s->state == State::Ready) {
        lock.unlock();
        const bool rewound = decoder->Seek(0, &why);
        lock.lock();
        if (!rewound) {
          s->Fail(why, true);
        } else if (generation == s->generation && s->seekTo < 0) {
          // Serials run on across passes: with 100 frames, frame 0 of the second pass is 100. A
          // seek that arrived during the rewind skips this, as it sets base itself.
          base += count;
          last = -1;
          s->next = base;
        }
      } else {
        s->ended = true;
        s->cv.notify_all();
      }
    }
  }
};

VideoStream::VideoStream(std::string path, VideoLimits limits, bool looping) : s_(std::make_shared<Shared>()) {
  s_->path = std::move(path);
  s_->limits = limits;
  s_->looping = looping;
  // The thread holds its own reference to Shared, so the state outlives the stream until the
  // worker has seen `stop`.
  std::thread(&Shared::Run, s_).detach();
}

VideoStream::~VideoStream() {
  std::lock_guard lock(s_->m);
  s_->stop = true;
  s_->cv.notify_all();
}

VideoStream::State VideoStream::state() const { return s_->state; }

void VideoStream::WaitUntilPrepared() {
  std::unique_lock lock(s_->m);
  s_->cv.wait(lock, [&] { return s_->state != State::Preparing; });
}

std::string VideoStream::error() const {
  std::lock_guard lock(s_->m);
  return s_->error;
}

bool VideoStream::damaged() const {
  std::lock_guard lock(s_->m);
  return s_->damaged;
}

// Read without the mutex: the worker writes info once, before the atomic state becomes Ready, and
// not again.
const VideoInfo& VideoStream::info() const { return s_->info; }

std::shared_ptr<AudioClip> VideoStream::sound() const {
  std::lock_guard lock(s_->m);
  return s_->sound;
}

void VideoStream::SetLooping(bool looping) {
  std::lock_guard lock(s_->m);
  s_->looping = looping;
  s_->cv.notify_all();
}

bool VideoStream::Ready(int64_t serial) const {
  std::lock_guard lock(s_->m);
  return std::any_of(s_->queue.begin(), s_->queue.end(), [&](const Shared::Frame& f) { return f.serial == serial; });
}

bool VideoStream::Fetch(int64_t serial, bool wait, std::vector<Color32>& pixels) {
  Shared& s = *s_;
  std::unique_lock lock(s.m);
  if (s.state != State::Ready || serial < 0) return false;
  const int64_t count = s.info.frameCount;
  if (!s.looping && serial >= count) return false;
  // Where the worker's sequence stands, and whether it reaches `serial` soon.
  const int64_t from = s.seekTo >= 0 ? s.seekTo : s.queue.empty() ? s.next : s.queue.front().serial;
  const int64_t to = s.seekTo >= 0 ? s.seekTo : s.next;
  const int64_t soon = std::max<int64_t>(kAhead * 2, static_cast<int64_t>(s.info.frameRate));
  // The last case covers looping switched on after the end: the idle worker would not reach the
  // serial without a seek.
  if (!s.damaged && (serial < from || serial > to + soon || (s.ended && serial >= s.next))) {
    s.seekTo = serial;
    // Dropped at once, so the loop below cannot take a frame of the old sequence for an answer.
    s.DropQueue();
    s.ended = false;
    s.cv.notify_all();
  }
  for (;;) {
    bool dropped = false;
    // Frames older than the one asked for are skipped, and the room they leave lets the worker
    // decode on.
    while (!s.queue.empty() && s.queue.front().serial < serial) {
      s.Recycle(std::move(s.queue.front().pixels));
      s.queue.pop_front();
      dropped = true;
    }
    if (dropped) s.cv.notify_all();
    if (!s.queue.empty()) {
      Shared::Frame& f = s.queue.front();
      if (f.serial != serial) return false;  // a frame the file lacks: keep the picture
      pixels.swap(f.pixels);
      // After the swap this is the caller's former buffer, kept for a later decode.
      s.Recycle(std::move(f.pixels));
      s.queue.pop_front();
      s.cv.notify_all();
      return true;
    }
    // An ended stream with a seek pending is still worth waiting for, as the worker will start
    // again.
    if (!wait || (s.ended && s.seekTo < 0) || s.damaged) return false;
    s.cv.wait(lock);
  }
}

}  // namespace engine
