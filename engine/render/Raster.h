#pragma once
// Internal: the frame rasteriser every back end draws with (a window shows its picture, a headless
// run reads it), so a screenshot holds the pixels a player sees.
//
// Images are 32-bit RGBA (r in the lowest byte), top row first. A target holds colour with alpha
// premultiplied, as blending over it leaves it; texture copies are premultiplied at upload.
// Triangles are filled by pixel centre with a top-left rule, so two triangles sharing an edge
// never draw a pixel twice; colour and texture coordinates are interpolated linearly; textures
// are sampled bilinearly (nearest for point-filtered ones) and clamped at their edges. Only
// integer and single-thread float arithmetic is used: the same input gives the same bytes.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine::render_detail {

struct RasterImage {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  void Resize(int width, int height);
};

struct RasterTexture {
  int w = 0, h = 0;
  bool point = false;
  uint64_t serial = 0;  // new at every upload, unique in the process
  std::vector<uint32_t> px;  // premultiplied, (w + 2) x (h + 2): the edges repeated around
  // Copies straight-alpha pixels (a Texture's CPU copy, bottom row first, or a target's image,
  // top row first), premultiplying them.
  void Upload(const uint32_t* pixels, int width, int height, bool bottomRowFirst);
};

class Rasterizer;

// Stretched pictures drawn at one size frame after frame, kept resampled to that size: a draw
// then blends the kept rows, which hold the very samples it would compute. Shared by the threads
// of a pass; a picture is resampled once it is drawn at one size in a second frame.
class PrescaleCache {
 public:
  static constexpr int64_t kLargest = 1 << 21;      // pixels of one kept picture, at most
  static constexpr size_t kBudget = size_t{1} << 23;  // pixels kept in all
  static constexpr size_t kEntries = 256;
  static constexpr uint64_t kKeptFrames = 120;      // unused this long, a picture is let go
  struct Key {
    uint64_t texture;  // RasterTexture::serial
    int sx, sy, sw, sh, dw, dh;
    bool flipX, flipY;
    bool operator==(const Key&) const = default;
  };
  PrescaleCache();
  // Between passes, once a frame.
  void NextFrame();
  // The picture resampled to dw x dh (dw pixels a row), or null: first drawn at this size in
  // this frame, or no room. `builder` resamples it when it is first kept.
  const uint32_t* Find(const Key& k, Rasterizer& builder, const RasterTexture& tex);
  size_t keptPixels();

 private:
  struct Entry {
    Key key{};
    uint64_t firstFrame = 0, lastFrame = 0;
    bool built = false;
    std::vector<uint32_t> px;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
  uint64_t frame_ = 1;
  size_t pixels_ = 0;
};

class Rasterizer {
 public:
  void SetTarget(RasterImage* target);
  // Stretched pictures are kept at their drawn size there (null: always resampled).
  void SetCache(PrescaleCache* cache) { cache_ = cache; }
  RasterImage* target() const { return target_; }
  // Draws only the rows of stripe `index` of `count`: rows in blocks of 16, dealt in turn. The
  // stripes of one draw, drawn apart (on other threads), give the bytes the whole draw gives.
  void SetStripe(int index, int count);
  // Later draws are clipped to r (target pixels, y down), or to the whole target with null.
  void SetClip(const DrawList::ClipRect* r);
  // Writes the colour (straight RGBA, as given) over a rectangle, or the whole target; no blending.
  void Fill(const DrawList::ClipRect* r, uint32_t rgba);
  // Blends triangles (three indices each) over the target.
  void DrawTriangles(const DrawList::Vertex* v, const int* idx, int indexCount, const RasterTexture* tex);
  // Stretches src over the whole target, bilinearly, replacing what was there.
  void Stretch(const RasterImage& src);

 private:
  void Triangle(const DrawList::Vertex& a, const DrawList::Vertex& b, const DrawList::Vertex& c,
                const RasterTexture* tex);
  // An axis-aligned quad of one colour (two triangles 0 1 2, 0 2 3): covers whole pixels and
  // copies texels one to one when its size matches theirs, so text and unscaled pictures stay
  // sharp wherever they stand. False when the six indices are not such a quad.
  bool Rect(const DrawList::Vertex* v, const int* ix, const RasterTexture* tex);
  // A parallelogram of one colour whose texture lies flat on it (two triangles 0 1 2, 0 2 3, the
  // fourth corner a + c - b, in place and in texture): filled as one shape, a span per row, with
  // the pixels its two triangles cover. False when the six indices are not such a quad.
  bool Quad(const DrawList::Vertex* v, const int* ix, const RasterTexture* tex);

 public:
  // One sample position of a stretched copy, along one axis.
  struct Tap {
    int i0, i1;     // texel index (row or column) of the two samples
    uint32_t f;     // weight of the second, 0..256
  };

 private:
  // Sample positions along one axis of a stretched copy of n pixels over `count` texels from
  // `first` (reversed when mirrored), clamped to those texels: those of pixels from..to-1.
  friend class PrescaleCache;
  // The stretched samples of rows rowFrom..rowTo-1 and columns colFrom..colTo-1 of a dw x dh copy
  // of the texels (sx, sy, sw, sh), each row handed to row(y, samples): onTarget, those on this
  // stripe's rows of the target, y0 + row; else every row, by its index.
  template <class RowFn>
  void Stretched(const RasterTexture& tex, int sx, int sy, int sw, int sh, int dw, int dh, bool flipX, bool flipY,
                 int colFrom, int colTo, int rowFrom, int rowTo, bool onTarget, int y0, RowFn&& row);
  void Resample(const RasterTexture& tex, const PrescaleCache::Key& k, uint32_t* out);
  PrescaleCache* cache_ = nullptr;
  static void Taps(std::vector<Tap>& out, int n, int from, int to, int first, int count, bool mirrored, bool point);
  std::vector<Tap> cols_, rows_;
  std::vector<uint64_t> weights_;  // each column tap's f, in four 16-bit lanes
  std::vector<uint32_t> row_;   // one row of samples
  std::vector<uint32_t> down_;  // one row of texels blended between two rows
  bool Mine(int y) const { return stripes_ == 1 || ((y >> 4) % stripes_) == stripe_; }
  // The first row from y (not below 0) that this stripe draws; then Next(y) steps through its rows.
  int FirstMine(int y) const {
    if (stripes_ == 1) return y;
    const int block = y >> 4, owner = block % stripes_;
    return owner == stripe_ ? y : (block + (stripe_ - owner + stripes_) % stripes_) << 4;
  }
  int Next(int y) const { return stripes_ == 1 || ((y + 1) & 15) ? y + 1 : FirstMine(y + 1); }
  RasterImage* target_ = nullptr;
  int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;  // clip, exclusive max
  int stripe_ = 0, stripes_ = 1;
};

// Threads that share the tasks of one job, the caller among them: each takes the next task not
// yet taken, so a thread the machine is slow to wake leaves its share to the others. Started
// once; a run allocates nothing.
class RasterThreads {
 public:
  // `count` threads in all (the caller and count - 1 more); 1 runs everything on the caller.
  explicit RasterThreads(int count);
  ~RasterThreads();
  RasterThreads(const RasterThreads&) = delete;
  RasterThreads& operator=(const RasterThreads&) = delete;
  int count() const { return count_; }
  // Calls job(context, thread, task) once for every task 0..tasks-1 (thread: 0 the caller,
  // 1..count-1 the others) and returns once all have returned.
  void Run(void (*job)(void*, int, int), void* context, int tasks);
  // The thread count a back end uses: LUDO_RENDER_THREADS when set (1..16), else up to 4 of
  // the machine's cores.
  static int DefaultCount();

 private:
  // Takes tasks of the current run until none is left.
  void Take(int thread);
  void Work(int thread);
  int count_ = 1;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  uint64_t generation_ = 0;  // under mutex_: a new run to look at
  bool stop_ = false;
  // The run's next task (low 32 bits) and its task count (high 32): a claim and the count it
  // belongs to are read at once, so a thread waking after its run has ended takes nothing.
  std::atomic<uint64_t> next_{0};
  std::atomic<int> finished_{0};
  void (*job_)(void*, int, int) = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine::render_detail
