#include "engine/render/Raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render_detail {

namespace {

inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }

// x / 255, rounded, for x up to 255 * 255, on the two 16-bit lanes of a word.
inline uint32_t Div255Lanes(uint32_t x) { return ((x + 0x00800080u + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu; }

// a + (b - a) * f / 256 on each byte, f in 0..256.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t g = 256 - f;
  const uint32_t rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
  const uint32_t ag = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
  return rb | ag;
}

// Premultiplied source over the target pixel.
inline uint32_t Over(uint32_t d, uint32_t s) {
  const uint32_t sa = s >> 24;
  if (sa == 255) return s;
  if (sa == 0) return d;
  const uint32_t ia = 255 - sa;
  return s + (Div255Lanes((d & 0x00ff00ffu) * ia) | (Div255Lanes(((d >> 8) & 0x00ff00ffu) * ia) << 8));
}

// Each byte of t times the byte of m, / 255 (m = 0xffffffff leaves t as it is).
inline uint32_t Modulate(uint32_t t, uint32_t m) {
  return Pack(((t & 0xff) * (m & 0xff) + 255) >> 8, (((t >> 8) & 0xff) * ((m >> 8) & 0xff) + 255) >> 8,
              (((t >> 16) & 0xff) * ((m >> 16) & 0xff) + 255) >> 8, ((t >> 24) * (m >> 24) + 255) >> 8);
}

// A straight-alpha colour premultiplied.
inline uint32_t Premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
  return Pack(m(r), m(g), m(b), a);
}

// Texture rows are padded by one texel on each side (the edge repeated), so that a bilinear
// sample at any coordinate the clamp admits reads inside the copy.
#define RASTER_INLINE inline __attribute__((always_inline))

// The bilinear blend of four texels (p q on one row, r s below), across first, then down: the
// same steps as Lerp(Lerp(p, q, fx), Lerp(r, s, fx), fy).
RASTER_INLINE uint32_t Lerp2D(uint32_t p, uint32_t q, uint32_t r, uint32_t s, uint32_t fx, uint32_t fy) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i pr = _mm_unpacklo_epi8(_mm_setr_epi32(static_cast<int>(p), static_cast<int>(r), 0, 0), zero);
  const __m128i qs = _mm_unpacklo_epi8(_mm_setr_epi32(static_cast<int>(q), static_cast<int>(s), 0, 0), zero);
  const __m128i across = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(pr, _mm_set1_epi16(static_cast<short>(256 - fx))),
                    _mm_mullo_epi16(qs, _mm_set1_epi16(static_cast<short>(fx)))),
      8);
  const short gy = static_cast<short>(256 - fy), wy = static_cast<short>(fy);
  const __m128i v = _mm_mullo_epi16(across, _mm_setr_epi16(gy, gy, gy, gy, wy, wy, wy, wy));
  const __m128i down = _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_si128(v, 8)), 8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(down, zero)));
#else
  return Lerp(Lerp(p, q, fx), Lerp(r, s, fx), fy);
#endif
}

RASTER_INLINE uint32_t Bilinear(const uint32_t* r0, size_t stride, uint32_t fx, uint32_t fy) {
  const uint32_t a = r0[0], b = r0[1], c = r0[stride], d = r0[stride + 1];
  if (a == b && c == d && a == c) return a;  // inside a flat region of the picture
  return Lerp2D(a, b, c, d, fx, fy);
}

// Blends a row of premultiplied pixels, each times the colour m (0xffffffff: as they are), over
// the target: out = src * m + out * (1 - alpha). Four pixels at a time where SSE2 is there, with
// the same integer steps as the scalar Modulate and Over, so both give the same bytes.
void BlendRow(uint32_t* out, const uint32_t* src, int n, uint32_t m) {
  int i = 0;
  const bool white = m == 0xffffffffu;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i mod = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(m)), zero);
  const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;  // all four clear
    if (white && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xffff) {  // all four opaque
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);
      continue;
    }
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    if (!white) {
      slo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(slo, mod), c255), 8);
      shi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(shi, mod), c255), 8);
    }
    const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i* o = reinterpret_cast<__m128i*>(out + i);
    const __m128i d = _mm_loadu_si128(o);
    __m128i xlo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(c255, alo));
    __m128i xhi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(c255, ahi));
    xlo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(xlo, c128), _mm_srli_epi16(xlo, 8)), 8);
    xhi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(xhi, c128), _mm_srli_epi16(xhi, 8)), 8);
    _mm_storeu_si128(o, _mm_packus_epi16(_mm_add_epi16(slo, xlo), _mm_add_epi16(shi, xhi)));
  }
#endif
  for (; i < n; ++i) out[i] = Over(out[i], white ? src[i] : Modulate(src[i], m));
}

// out[i] = Lerp(a[i], b[i], f) for n pixels, four at a time where SSE2 is there (same steps).
void LerpRows(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t f) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i wf = _mm_set1_epi16(static_cast<short>(f)), wg = _mm_set1_epi16(static_cast<short>(256 - f));
  for (; i + 4 <= n; i += 4) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wg),
                                                    _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wf)), 8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wg),
                                                    _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wf)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) out[i] = Lerp(a[i], b[i], f);
}

// out[i] = Lerp(src[taps[i].i0], src[taps[i].i1], taps[i].f) for n pixels; `weights` holds each
// tap's f in four 16-bit lanes. Four at a time where SSE2 is there (same steps).
void LerpTaps(uint32_t* out, const uint32_t* src, const Rasterizer::Tap* taps, const uint64_t* weights, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), c256 = _mm_set1_epi16(256);
  for (; i + 4 <= n; i += 4) {
    const Rasterizer::Tap* t = taps + i;
    const __m128i a = _mm_setr_epi32(static_cast<int>(src[t[0].i0]), static_cast<int>(src[t[1].i0]),
                                     static_cast<int>(src[t[2].i0]), static_cast<int>(src[t[3].i0]));
    const __m128i b = _mm_setr_epi32(static_cast<int>(src[t[0].i1]), static_cast<int>(src[t[1].i1]),
                                     static_cast<int>(src[t[2].i1]), static_cast<int>(src[t[3].i1]));
    const __m128i flo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + i));
    const __m128i fhi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + i + 2));
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(c256, flo)),
                                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), flo)), 8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(c256, fhi)),
                                                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), fhi)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#else
  (void)weights;
#endif
  for (; i < n; ++i) out[i] = Lerp(src[taps[i].i0], src[taps[i].i1], taps[i].f);
}

// One span's start values and steps along x.
struct Span {
  int64_t s, t, ds, dt;        // texel coordinates, 16.16
  int32_t c[4], dc[4];         // premultiplied colour, 8.16 (varying colour only)
  uint32_t color;              // constant colour (premultiplied), or the texture's modulation
};

enum Kind { kSolid, kTexture, kTexturePoint };

template <bool Vary>
RASTER_INLINE uint32_t SpanColor(Span& sp) {
  if constexpr (!Vary) {
    return sp.color;
  } else {
    auto ch = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v >> 16, 0, 255)); };
    const uint32_t a = ch(sp.c[3]);
    const uint32_t m = Pack(std::min(ch(sp.c[0]), a), std::min(ch(sp.c[1]), a), std::min(ch(sp.c[2]), a), a);
    for (int k = 0; k < 4; ++k) sp.c[k] += sp.dc[k];
    return m;
  }
}

// Four bilinear samples at once: p, q the two texels of each sample's upper row (as one 64-bit
// pair each), r, s those below, fx, fy the weights. The same steps as Lerp2D on each.
#if defined(__SSE2__)
RASTER_INLINE __m128i Bilinear4(const uint32_t* const at[4], size_t stride, const uint32_t fx[4], const uint32_t fy[4]) {
  const __m128i zero = _mm_setzero_si128();
  auto pair = [](const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
  // [p0 q0 p1 q1] and [p2 q2 p3 q3] become [p0 p1 p2 p3] and [q0 q1 q2 q3].
  auto split = [](__m128i a, __m128i b, __m128i& first, __m128i& second) {
    const __m128i x = _mm_shuffle_epi32(a, _MM_SHUFFLE(3, 1, 2, 0)), y = _mm_shuffle_epi32(b, _MM_SHUFFLE(3, 1, 2, 0));
    first = _mm_unpacklo_epi64(x, y);
    second = _mm_unpackhi_epi64(x, y);
  };
  __m128i p, q, r, s;
  split(_mm_unpacklo_epi64(pair(at[0]), pair(at[1])), _mm_unpacklo_epi64(pair(at[2]), pair(at[3])), p, q);
  split(_mm_unpacklo_epi64(pair(at[0] + stride), pair(at[1] + stride)),
        _mm_unpacklo_epi64(pair(at[2] + stride), pair(at[3] + stride)), r, s);
  // Each sample's weight in the four 16-bit lanes of its pixel.
  auto lanes = [](const uint32_t w[4], __m128i& lo, __m128i& hi) {
    const __m128i v = _mm_setr_epi16(static_cast<short>(w[0]), static_cast<short>(w[1]), static_cast<short>(w[2]),
                                     static_cast<short>(w[3]), 0, 0, 0, 0);
    const __m128i d = _mm_unpacklo_epi16(v, v);
    lo = _mm_unpacklo_epi32(d, d);
    hi = _mm_unpackhi_epi32(d, d);
  };
  __m128i fxl, fxh, fyl, fyh;
  lanes(fx, fxl, fxh);
  lanes(fy, fyl, fyh);
  const __m128i c256 = _mm_set1_epi16(256);
  auto lerp = [&](__m128i a, __m128i b, __m128i f) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(c256, f)), _mm_mullo_epi16(b, f)), 8);
  };
  const __m128i topL = lerp(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero), fxl);
  const __m128i topH = lerp(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero), fxh);
  const __m128i botL = lerp(_mm_unpacklo_epi8(r, zero), _mm_unpacklo_epi8(s, zero), fxl);
  const __m128i botH = lerp(_mm_unpackhi_epi8(r, zero), _mm_unpackhi_epi8(s, zero), fxh);
  return _mm_packus_epi16(lerp(topL, botL, fyl), lerp(topH, botH, fyh));
}
#endif

// The texels of a span, sampled into `row`; Clamped keeps every sample inside the texture (the
// span reaches past its edge).
template <bool Point, bool Clamped>
RASTER_INLINE void SampleSpan(uint32_t* row, int n, const Span& sp, const RasterTexture& tex) {
  const uint32_t* base = tex.px.data();
  const size_t stride = static_cast<size_t>(tex.w) + 2;
  const int maxX = tex.w - 1, maxY = tex.h - 1;
  int64_t s = sp.s, t = sp.t;
  const int64_t ds = sp.ds, dt = sp.dt;
  int i = 0;
#if defined(__SSE2__)
  if constexpr (!Point) {
    for (; i + 4 <= n; i += 4) {
      const uint32_t* at[4];
      uint32_t fx[4], fy[4];
      for (int k = 0; k < 4; ++k, s += ds, t += dt) {
        int x = static_cast<int>(s >> 16), y = static_cast<int>(t >> 16);
        if constexpr (Clamped) {
          x = std::clamp(x, -1, maxX);
          y = std::clamp(y, -1, maxY);
        }
        at[k] = base + static_cast<size_t>(y + 1) * stride + static_cast<size_t>(x + 1);
        fx[k] = static_cast<uint32_t>(s >> 8) & 0xff;
        fy[k] = static_cast<uint32_t>(t >> 8) & 0xff;
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), Bilinear4(at, stride, fx, fy));
    }
  }
#endif
  for (; i < n; ++i, s += ds, t += dt) {
    if constexpr (Point) {
      int x = static_cast<int>((s + 32768) >> 16), y = static_cast<int>((t + 32768) >> 16);
      if constexpr (Clamped) {
        x = std::clamp(x, 0, maxX);
        y = std::clamp(y, 0, maxY);
      }
      row[i] = base[static_cast<size_t>(y + 1) * stride + static_cast<size_t>(x + 1)];
    } else {
      int x = static_cast<int>(s >> 16), y = static_cast<int>(t >> 16);
      if constexpr (Clamped) {
        x = std::clamp(x, -1, maxX);
        y = std::clamp(y, -1, maxY);
      }
      row[i] = Bilinear(base + static_cast<size_t>(y + 1) * stride + static_cast<size_t>(x + 1), stride,
                        static_cast<uint32_t>(s >> 8) & 0xff, static_cast<uint32_t>(t >> 8) & 0xff);
    }
  }
}

// One premultiplied colour over n target pixels (the steps of Over), four at a time where SSE2
// is there.
void BlendSolid(uint32_t* out, int n, uint32_t s) {
  const uint32_t sa = s >> 24;
  if (sa == 255) {
    std::fill(out, out + n, s);
    return;
  }
  if (sa == 0) return;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(s)), zero);
  const __m128i ia = _mm_set1_epi16(static_cast<short>(255 - sa)), c128 = _mm_set1_epi16(128);
  for (; i + 4 <= n; i += 4) {
    __m128i* o = reinterpret_cast<__m128i*>(out + i);
    const __m128i d = _mm_loadu_si128(o);
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ia);
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ia);
    lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, c128), _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, c128), _mm_srli_epi16(hi, 8)), 8);
    _mm_storeu_si128(o, _mm_packus_epi16(_mm_add_epi16(src, lo), _mm_add_epi16(src, hi)));
  }
#endif
  for (; i < n; ++i) out[i] = Over(out[i], s);
}

template <Kind K, bool Vary>
void FillSpan(uint32_t* out, int n, Span sp, const RasterTexture* tex, uint32_t* row) {
  if constexpr (K == kSolid) {
    if constexpr (!Vary) {
      BlendSolid(out, n, sp.color);
    } else {
      for (int i = 0; i < n; ++i) out[i] = Over(out[i], SpanColor<true>(sp));
    }
  } else {
    // Every sample of the span inside the texture (the padding included): no clamping.
    constexpr bool kPoint = K == kTexturePoint;
    const int64_t lo = kPoint ? -32768 : -65536;
    const int64_t hiS = kPoint ? (static_cast<int64_t>(tex->w) << 16) - 32769 : (static_cast<int64_t>(tex->w) << 16) - 1;
    const int64_t hiT = kPoint ? (static_cast<int64_t>(tex->h) << 16) - 32769 : (static_cast<int64_t>(tex->h) << 16) - 1;
    const int64_t s1 = sp.s + sp.ds * (n - 1), t1 = sp.t + sp.dt * (n - 1);
    const bool inside = std::min(sp.s, s1) >= lo && std::max(sp.s, s1) <= hiS && std::min(sp.t, t1) >= lo &&
                        std::max(sp.t, t1) <= hiT;
    if (inside) SampleSpan<kPoint, false>(row, n, sp, *tex);
    else SampleSpan<kPoint, true>(row, n, sp, *tex);
    if constexpr (!Vary) {
      BlendRow(out, row, n, sp.color);
    } else {
      for (int i = 0; i < n; ++i) out[i] = Over(out[i], Modulate(row[i], SpanColor<true>(sp)));
    }
  }
}

using SpanFn = void (*)(uint32_t*, int, Span, const RasterTexture*, uint32_t*);

SpanFn PickSpan(Kind k, bool vary) {
  switch (k) {
    case kSolid: return vary ? FillSpan<kSolid, true> : FillSpan<kSolid, false>;
    case kTexture: return vary ? FillSpan<kTexture, true> : FillSpan<kTexture, false>;
    case kTexturePoint: return vary ? FillSpan<kTexturePoint, true> : FillSpan<kTexturePoint, false>;
  }
  return FillSpan<kSolid, false>;
}

// The first pixel index whose centre lies at or past `edge` (clamped to lo..hi).
inline int FirstCentre(float edge, int lo, int hi) {
  const float f = std::ceil(edge - 0.5f);
  if (!(f > static_cast<float>(lo))) return lo;
  if (f >= static_cast<float>(hi)) return hi;
  return static_cast<int>(f);
}

// 16.16 fixed point, rounded (kept within a range no span can leave).
inline int64_t Fixed16(float f) {
  const double d = static_cast<double>(std::clamp(f, -1.0e9f, 1.0e9f)) * 65536.0;
  return static_cast<int64_t>(d < 0 ? d - 0.5 : d + 0.5);
}

// Linear attribute over the triangle: f(x, y) = f0 + dx * (x - x0) + dy * (y - y0).
struct Plane {
  float f0 = 0, dx = 0, dy = 0;
};

// The plane taking f0, f1, f2 at three corners, the second and third (dx1, dy1) and (dx2, dy2)
// from the first; inv is 1 / (dx1 * dy2 - dx2 * dy1).
inline Plane PlaneThrough(float f0, float f1, float f2, float dx1, float dy1, float dx2, float dy2, float inv) {
  Plane q;
  q.f0 = f0;
  q.dx = ((f1 - f0) * dy2 - (f2 - f0) * dy1) * inv;
  q.dy = ((f2 - f0) * dx1 - (f1 - f0) * dx2) * inv;
  return q;
}

}  // namespace

void RasterImage::Resize(int width, int height) {
  w = std::max(1, width);
  h = std::max(1, height);
  px.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
}

void RasterTexture::Upload(const uint32_t* pixels, int width, int height, bool bottomRowFirst) {
  static std::atomic<uint64_t> uploads{0};
  serial = ++uploads;
  w = std::max(1, width);
  h = std::max(1, height);
  const size_t stride = static_cast<size_t>(w) + 2;
  px.resize(stride * (static_cast<size_t>(h) + 2));
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = pixels + static_cast<size_t>(bottomRowFirst ? h - 1 - y : y) * static_cast<size_t>(w);
    uint32_t* dst = px.data() + static_cast<size_t>(y + 1) * stride + 1;
    for (int x = 0; x < w; ++x) {
      const uint32_t c = src[x], a = c >> 24;
      dst[x] = a == 255 ? c : a == 0 ? 0u : Premultiply(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, static_cast<uint8_t>(a));
    }
    dst[-1] = dst[0];
    dst[w] = dst[w - 1];
  }
  std::memcpy(px.data(), px.data() + stride, stride * 4);
  std::memcpy(px.data() + (static_cast<size_t>(h) + 1) * stride, px.data() + static_cast<size_t>(h) * stride, stride * 4);
}

void Rasterizer::SetTarget(RasterImage* target) {
  target_ = target;
  if (target_ && row_.size() < static_cast<size_t>(target_->w)) row_.resize(static_cast<size_t>(target_->w));
  SetClip(nullptr);
}

void Rasterizer::SetStripe(int index, int count) {
  stripes_ = std::max(1, count);
  stripe_ = std::clamp(index, 0, stripes_ - 1);
}

void Rasterizer::SetClip(const DrawList::ClipRect* r) {
  const int w = target_ ? target_->w : 0, h = target_ ? target_->h : 0;
  if (!r) {
    cx0_ = cy0_ = 0;
    cx1_ = w;
    cy1_ = h;
    return;
  }
  cx0_ = std::clamp(r->x, 0, w);
  cy0_ = std::clamp(r->y, 0, h);
  cx1_ = std::clamp(r->x + std::max(0, r->w), cx0_, w);
  cy1_ = std::clamp(r->y + std::max(0, r->h), cy0_, h);
}

void Rasterizer::Fill(const DrawList::ClipRect* r, uint32_t rgba) {
  if (!target_) return;
  int x0 = 0, y0 = 0, x1 = target_->w, y1 = target_->h;
  if (r) {
    x0 = std::clamp(r->x, 0, target_->w);
    y0 = std::clamp(r->y, 0, target_->h);
    x1 = std::clamp(r->x + std::max(0, r->w), x0, target_->w);
    y1 = std::clamp(r->y + std::max(0, r->h), y0, target_->h);
  }
  for (int y = FirstMine(y0); y < y1; y = Next(y)) {
    uint32_t* row = target_->px.data() + static_cast<size_t>(y) * static_cast<size_t>(target_->w);
    std::fill(row + x0, row + x1, rgba);
  }
}

void Rasterizer::DrawTriangles(const DrawList::Vertex* v, const int* idx, int indexCount, const RasterTexture* tex) {
  if (!target_ || cx0_ >= cx1_ || cy0_ >= cy1_) return;
  int i = 0;
  while (i + 2 < indexCount) {
    if (i + 6 <= indexCount && (Rect(v, idx + i, tex) || Quad(v, idx + i, tex))) {
      i += 6;
      continue;
    }
    Triangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], tex);
    i += 3;
  }
}

void Rasterizer::Taps(std::vector<Tap>& out, int n, int from, int to, int first, int count, bool mirrored, bool point) {
  out.resize(static_cast<size_t>(to - from));
  // Pixel i samples at (i + 0.5) * count / n texels from the start of the run; kept exact as a
  // fraction over 2n, stepped by 2 * count a pixel.
  const int64_t den = 2 * static_cast<int64_t>(n), step = 2 * static_cast<int64_t>(count);
  // Bilinear: the sample half a texel back, (2i + 1) * count - n over 2n; point: (2i + 1) * count.
  int64_t num = (2 * static_cast<int64_t>(from) + 1) * count - (point ? 0 : n);
  int64_t j = num >= 0 ? num / den : -((-num + den - 1) / den);  // floor
  int64_t rem = num - j * den;
  const int64_t whole = step / den, part = step % den;
  for (int i = from; i < to; ++i) {
    Tap t{};
    if (point) {
      const int k = static_cast<int>(std::clamp<int64_t>(j, 0, count - 1));
      t = {k, k, 0};
    } else {
      t.f = static_cast<uint32_t>((rem * 256 + n) / den);  // the fraction in 256ths, rounded
      t.i0 = static_cast<int>(std::clamp<int64_t>(j, 0, count - 1));
      t.i1 = static_cast<int>(std::clamp<int64_t>(j + 1, 0, count - 1));
    }
    if (mirrored) {
      t.i0 = count - 1 - t.i0;
      t.i1 = count - 1 - t.i1;
    }
    t.i0 += first;
    t.i1 += first;
    out[static_cast<size_t>(i - from)] = t;
    j += whole;
    rem += part;
    if (rem >= den) {
      rem -= den;
      ++j;
    }
  }
}

bool Rasterizer::Rect(const DrawList::Vertex* v, const int* ix, const RasterTexture* tex) {
  if (ix[0] != ix[3] || ix[2] != ix[4]) return false;
  const DrawList::Vertex &a = v[ix[0]], &b = v[ix[1]], &c = v[ix[2]], &d = v[ix[5]];
  auto same = [](float p, float q) { return std::fabs(p - q) < 1e-3f; };
  if (!same(a.x, b.x) || !same(c.x, d.x) || !same(b.y, c.y) || !same(a.y, d.y)) return false;
  if (tex && (!same(a.u, b.u) || !same(c.u, d.u) || !same(b.v, c.v) || !same(a.v, d.v))) return false;
  if (std::memcmp(&a.r, &b.r, 4) != 0 || std::memcmp(&a.r, &c.r, 4) != 0 || std::memcmp(&a.r, &d.r, 4) != 0) return false;
  if (!std::isfinite(a.x + a.y + c.x + c.y)) return false;
  // Whole pixels: those whose centres lie inside the quad, as a triangle would cover them.
  const float fx0 = std::round(std::min(a.x, c.x)), fx1 = std::round(std::max(a.x, c.x));
  const float fy0 = std::round(std::min(a.y, b.y)), fy1 = std::round(std::max(a.y, b.y));
  if (fx1 - fx0 < 1 || fy1 - fy0 < 1) return false;
  constexpr float kFar = 1.0e7f;  // quads reaching farther are left to the triangle path
  if (fx0 < -kFar || fy0 < -kFar || fx1 > kFar || fy1 > kFar) return false;
  if (fx1 <= static_cast<float>(cx0_) || fx0 >= static_cast<float>(cx1_) || fy1 <= static_cast<float>(cy0_) ||
      fy0 >= static_cast<float>(cy1_))
    return true;  // wholly clipped
  const uint32_t color = Premultiply(a.r, a.g, a.b, a.a);
  if (a.a == 0) return true;
  int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
  int dw = static_cast<int>(fx1) - x0, dh = static_cast<int>(fy1) - y0;
  int vx0 = std::max(x0, cx0_), vx1 = std::min(x0 + dw, cx1_);
  int vy0 = std::max(y0, cy0_), vy1 = std::min(y0 + dh, cy1_);
  const size_t W = static_cast<size_t>(target_->w);
  if (!tex || tex->px.empty()) {
    Span sp{};
    sp.color = color;
    for (int y = FirstMine(vy0); y < vy1; y = Next(y))
      FillSpan<kSolid, false>(target_->px.data() + static_cast<size_t>(y) * W + static_cast<size_t>(vx0), vx1 - vx0, sp, nullptr, nullptr);
    return true;
  }
  // The texel rectangle (u grows with x, v downwards, unless mirrored).
  const bool flipX = (c.x > a.x) != (c.u > a.u), flipY = (a.y > b.y) != (a.v > b.v);
  const float u0 = std::min(a.u, c.u), u1 = std::max(a.u, c.u), v0 = std::min(a.v, b.v), v1 = std::max(a.v, b.v);
  const int sx = std::clamp(static_cast<int>(std::lround(u0 * static_cast<float>(tex->w))), 0, tex->w - 1);
  const int sy = std::clamp(static_cast<int>(std::lround(v0 * static_cast<float>(tex->h))), 0, tex->h - 1);
  const int sw = std::clamp(static_cast<int>(std::lround(u1 * static_cast<float>(tex->w))) - sx, 1, tex->w - sx);
  const int sh = std::clamp(static_cast<int>(std::lround(v1 * static_cast<float>(tex->h))) - sy, 1, tex->h - sy);
  // A picture drawn within a pixel of its own size is copied texel for pixel, centred where the
  // quad is: as sharp as it was made, and far cheaper than resampling it.
  const float ew = std::fabs(c.x - a.x), eh = std::fabs(b.y - a.y);
  if ((sw != dw || sh != dh) && std::fabs(ew - static_cast<float>(sw)) <= 0.75f && std::fabs(eh - static_cast<float>(sh)) <= 0.75f) {
    x0 = static_cast<int>(std::lround((a.x + c.x) * 0.5f - static_cast<float>(sw) * 0.5f));
    y0 = static_cast<int>(std::lround((a.y + b.y) * 0.5f - static_cast<float>(sh) * 0.5f));
    dw = sw;
    dh = sh;
    vx0 = std::max(x0, cx0_);
    vx1 = std::min(x0 + dw, cx1_);
    vy0 = std::max(y0, cy0_);
    vy1 = std::min(y0 + dh, cy1_);
  }
  const int n = vx1 - vx0;
  if (n <= 0 || vy1 <= vy0) return true;
  const size_t stride = static_cast<size_t>(tex->w) + 2;
  const uint32_t* texels = tex->px.data() + stride + 1;  // texel (0, 0)
  if (sw == dw && sh == dh) {  // one texel per pixel
    for (int y = FirstMine(vy0); y < vy1; y = Next(y)) {
      const int ty = sy + (flipY ? dh - 1 - (y - y0) : y - y0);
      const uint32_t* texRow = texels + static_cast<size_t>(ty) * stride;
      uint32_t* out = target_->px.data() + static_cast<size_t>(y) * W + static_cast<size_t>(vx0);
      if (!flipX) {
        BlendRow(out, texRow + sx + (vx0 - x0), n, color);
      } else {
        for (int x = vx0; x < vx1; ++x) row_[static_cast<size_t>(x - vx0)] = texRow[sx + dw - 1 - (x - x0)];
        BlendRow(out, row_.data(), n, color);
      }
    }
    return true;
  }
  uint32_t* const px = target_->px.data();
  auto blend = [&](int y, const uint32_t* samples) {
    BlendRow(px + static_cast<size_t>(y) * W + static_cast<size_t>(vx0), samples, n, color);
  };
  if (cache_ && static_cast<int64_t>(dw) * dh <= PrescaleCache::kLargest) {
    const PrescaleCache::Key key{tex->serial, sx, sy, sw, sh, dw, dh, flipX, flipY};
    if (const uint32_t* pre = cache_->Find(key, *this, *tex)) {
      for (int y = FirstMine(vy0); y < vy1; y = Next(y))
        blend(y, pre + static_cast<size_t>(y - y0) * static_cast<size_t>(dw) + static_cast<size_t>(vx0 - x0));
      return true;
    }
  }
  Stretched(*tex, sx, sy, sw, sh, dw, dh, flipX, flipY, vx0 - x0, vx1 - x0, vy0 - y0, vy1 - y0, true, y0, blend);
  return true;
}

template <class RowFn>
void Rasterizer::Stretched(const RasterTexture& tex, int sx, int sy, int sw, int sh, int dw, int dh, bool flipX, bool flipY,
                           int colFrom, int colTo, int rowFrom, int rowTo, bool onTarget, int y0, RowFn&& row) {
  const size_t stride = static_cast<size_t>(tex.w) + 2;
  const uint32_t* texels = tex.px.data() + stride + 1;  // texel (0, 0)
  const int n = colTo - colFrom;
  Taps(cols_, dw, colFrom, colTo, sx, sw, flipX, tex.point);
  Taps(rows_, dh, rowFrom, rowTo, sy, sh, flipY, tex.point);
  weights_.resize(cols_.size());
  for (size_t i = 0; i < cols_.size(); ++i) weights_[i] = 0x0001000100010001ull * cols_[i].f;
  // Down first (the texel columns the row reads, blended between their two rows), then across.
  int c0 = cols_[0].i0, c1 = c0;
  for (const Tap& t : cols_) {
    c0 = std::min(c0, std::min(t.i0, t.i1));
    c1 = std::max(c1, std::max(t.i0, t.i1));
  }
  if (down_.size() < static_cast<size_t>(c1 - c0 + 1)) down_.resize(static_cast<size_t>(c1 - c0 + 1));
  if (row_.size() < static_cast<size_t>(n)) row_.resize(static_cast<size_t>(n));
  uint32_t* samples = row_.data();
  const int first = onTarget ? FirstMine(y0 + rowFrom) - y0 : rowFrom;
  for (int r = first; r < rowTo; r = onTarget ? Next(y0 + r) - y0 : r + 1) {
    const Tap& ry = rows_[static_cast<size_t>(r - rowFrom)];
    const uint32_t* r0 = texels + static_cast<size_t>(ry.i0) * stride + c0;
    const uint32_t* col = r0;
    if (ry.f != 0 && ry.i1 != ry.i0) {
      LerpRows(down_.data(), r0, texels + static_cast<size_t>(ry.i1) * stride + c0, c1 - c0 + 1, ry.f);
      col = down_.data();
    }
    LerpTaps(samples, col - c0, cols_.data(), weights_.data(), n);
    row(onTarget ? y0 + r : r, samples);
  }
}

void Rasterizer::Resample(const RasterTexture& tex, const PrescaleCache::Key& k, uint32_t* out) {
  Stretched(tex, k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.flipX, k.flipY, 0, k.dw, 0, k.dh, false, 0,
            [&](int r, const uint32_t* samples) {
              std::memcpy(out + static_cast<size_t>(r) * static_cast<size_t>(k.dw), samples, static_cast<size_t>(k.dw) * 4);
            });
}

// ---- pictures kept at the size they are drawn ----

PrescaleCache::PrescaleCache() { entries_.reserve(kEntries); }

void PrescaleCache::NextFrame() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++frame_;
  // Pictures no longer drawn at their size give their memory back.
  for (Entry& e : entries_)
    if (e.built && frame_ - e.lastFrame > kKeptFrames) {
      pixels_ -= e.px.size();
      e.built = false;
      std::vector<uint32_t>().swap(e.px);
    }
}

size_t PrescaleCache::keptPixels() {
  std::lock_guard<std::mutex> lock(mutex_);
  return pixels_;
}

const uint32_t* PrescaleCache::Find(const Key& k, Rasterizer& builder, const RasterTexture& tex) {
  std::lock_guard<std::mutex> lock(mutex_);
  Entry* hit = nullptr;
  for (Entry& e : entries_)
    if (e.key == k) {
      hit = &e;
      break;
    }
  if (!hit) {
    // Noted now, resampled once it is drawn at this size again in the next frame.
    Entry* slot = nullptr;
    if (entries_.size() < kEntries) {
      slot = &entries_.emplace_back();
    } else {
      for (Entry& e : entries_)  // the longest unused, never one drawn in this frame
        if (e.lastFrame < frame_ && (!slot || e.lastFrame < slot->lastFrame)) slot = &e;
      if (!slot) return nullptr;
      pixels_ -= slot->px.size();
      std::vector<uint32_t>().swap(slot->px);
    }
    slot->key = k;
    slot->built = false;
    slot->lastFrame = frame_;
    slot->firstFrame = frame_;
    return nullptr;
  }
  if (!hit->built) {
    if (hit->firstFrame == frame_) return nullptr;  // first seen in this frame
    const size_t size = static_cast<size_t>(k.dw) * static_cast<size_t>(k.dh);
    if (pixels_ + size > kBudget) return nullptr;
    hit->px.resize(size);
    builder.Resample(tex, k, hit->px.data());
    hit->built = true;
    pixels_ += size;
  }
  hit->lastFrame = frame_;
  return hit->px.data();
}

bool Rasterizer::Quad(const DrawList::Vertex* v, const int* ix, const RasterTexture* tex) {
  if (ix[0] != ix[3] || ix[2] != ix[4]) return false;
  const DrawList::Vertex &a = v[ix[0]], &b = v[ix[1]], &c = v[ix[2]], &d = v[ix[5]];
  if (std::memcmp(&a.r, &b.r, 4) != 0 || std::memcmp(&a.r, &c.r, 4) != 0 || std::memcmp(&a.r, &d.r, 4) != 0) return false;
  const bool textured = tex && !tex->px.empty();
  // The fourth corner where the other three put it, within a hundredth of a pixel and of a texel.
  if (std::fabs(a.x + c.x - b.x - d.x) > 0.01f || std::fabs(a.y + c.y - b.y - d.y) > 0.01f) return false;
  if (textured && (std::fabs((a.u + c.u - b.u - d.u) * static_cast<float>(tex->w)) > 0.01f ||
                   std::fabs((a.v + c.v - b.v - d.v) * static_cast<float>(tex->h)) > 0.01f))
    return false;
  const float dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = c.x - a.x, dy2 = c.y - a.y;
  const float det = dx1 * dy2 - dx2 * dy1;
  if (!std::isfinite(det) || det == 0.0f || !std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y + d.x + d.y)) return true;
  const uint32_t color = Premultiply(a.r, a.g, a.b, a.a);
  if (a.a == 0) return true;

  const DrawList::Vertex* corner[4] = {&a, &b, &c, &d};
  float top = a.y, bottom = a.y;
  for (const DrawList::Vertex* p : corner) {
    top = std::min(top, p->y);
    bottom = std::max(bottom, p->y);
  }
  const int yStart = FirstCentre(top, cy0_, cy1_), yEnd = FirstCentre(bottom, cy0_, cy1_);
  if (yStart >= yEnd) return true;
  // The four sides, each over the rows [y0, y1) it spans.
  struct Side {
    float y0, y1, x0, slope;
  } sides[4];
  int nSides = 0;
  for (int k = 0; k < 4; ++k) {
    const DrawList::Vertex *p = corner[k], *q = corner[(k + 1) % 4];
    if (p->y == q->y) continue;
    if (q->y < p->y) std::swap(p, q);
    sides[nSides++] = Side{p->y, q->y, p->x, (q->x - p->x) / (q->y - p->y)};
  }

  Span sp{};
  sp.color = color;
  Kind kind = kSolid;
  Plane us, vs;
  const float inv = 1.0f / det;
  auto plane = [&](float f0, float f1, float f2) { return PlaneThrough(f0, f1, f2, dx1, dy1, dx2, dy2, inv); };
  if (textured) {
    kind = tex->point ? kTexturePoint : kTexture;
    const float tw = static_cast<float>(tex->w), th = static_cast<float>(tex->h);
    us = plane(a.u * tw - 0.5f, b.u * tw - 0.5f, c.u * tw - 0.5f);
    vs = plane(a.v * th - 0.5f, b.v * th - 0.5f, c.v * th - 0.5f);
    sp.ds = Fixed16(us.dx);
    sp.dt = Fixed16(vs.dx);
  }
  const SpanFn span = PickSpan(kind, false);
  const size_t W = static_cast<size_t>(target_->w);
  for (int y = FirstMine(yStart); y < yEnd; y = Next(y)) {
    const float py = static_cast<float>(y) + 0.5f;
    float xl = std::numeric_limits<float>::infinity(), xr = -xl;
    for (int k = 0; k < nSides; ++k) {
      const Side& e = sides[k];
      if (py < e.y0 || py >= e.y1) continue;
      const float x = e.x0 + (py - e.y0) * e.slope;
      xl = std::min(xl, x);
      xr = std::max(xr, x);
    }
    if (!(xl < xr)) continue;
    const int xs = FirstCentre(xl, cx0_, cx1_), xe = FirstCentre(xr, cx0_, cx1_);
    if (xs >= xe) continue;
    if (kind != kSolid) {
      const float px = static_cast<float>(xs) + 0.5f;
      sp.s = Fixed16(us.f0 + us.dx * (px - a.x) + us.dy * (py - a.y));
      sp.t = Fixed16(vs.f0 + vs.dx * (px - a.x) + vs.dy * (py - a.y));
    }
    span(target_->px.data() + static_cast<size_t>(y) * W + static_cast<size_t>(xs), xe - xs, sp, tex, row_.data());
  }
  return true;
}

void Rasterizer::Triangle(const DrawList::Vertex& a, const DrawList::Vertex& b, const DrawList::Vertex& c,
                          const RasterTexture* tex) {
  const DrawList::Vertex* p[3] = {&a, &b, &c};
  if (p[1]->y < p[0]->y) std::swap(p[0], p[1]);
  if (p[2]->y < p[1]->y) std::swap(p[1], p[2]);
  if (p[1]->y < p[0]->y) std::swap(p[0], p[1]);
  const float x0 = p[0]->x, y0 = p[0]->y, x1 = p[1]->x, y1 = p[1]->y, x2 = p[2]->x, y2 = p[2]->y;
  const float dx1 = x1 - x0, dy1 = y1 - y0, dx2 = x2 - x0, dy2 = y2 - y0;
  const float det = dx1 * dy2 - dx2 * dy1;
  if (!std::isfinite(det) || det == 0.0f || !std::isfinite(x0 + y0 + x1 + y1 + x2 + y2)) return;

  const int yStart = FirstCentre(y0, cy0_, cy1_), yEnd = FirstCentre(y2, cy0_, cy1_);
  if (yStart >= yEnd) return;

  const float inv = 1.0f / det;
  auto plane = [&](float f0, float f1, float f2) { return PlaneThrough(f0, f1, f2, dx1, dy1, dx2, dy2, inv); };
  auto at = [&](const Plane& q, float x, float y) { return q.f0 + q.dx * (x - x0) + q.dy * (y - y0); };

  const bool vary = std::memcmp(&a.r, &b.r, 4) != 0 || std::memcmp(&a.r, &c.r, 4) != 0;
  Span sp{};
  Plane col[4];
  if (vary) {
    // Premultiplied at the corners, then interpolated.
    for (int k = 0; k < 4; ++k) {
      auto pm = [k](const DrawList::Vertex& v) {
        const float ch = k == 0 ? v.r : k == 1 ? v.g : k == 2 ? v.b : 255.0f;
        return ch * static_cast<float>(v.a) / 255.0f;
      };
      col[k] = plane(pm(*p[0]), pm(*p[1]), pm(*p[2]));
      sp.dc[k] = static_cast<int32_t>(Fixed16(std::clamp(col[k].dx, -256.0f, 256.0f)));
    }
  } else {
    sp.color = Premultiply(a.r, a.g, a.b, a.a);
    if (sp.color == 0 && a.a == 0) return;
  }

  Kind kind = kSolid;
  Plane us, vs;
  if (tex && !tex->px.empty()) {
    kind = tex->point ? kTexturePoint : kTexture;
    const float tw = static_cast<float>(tex->w), th = static_cast<float>(tex->h);
    us = plane(p[0]->u * tw - 0.5f, p[1]->u * tw - 0.5f, p[2]->u * tw - 0.5f);
    vs = plane(p[0]->v * th - 0.5f, p[1]->v * th - 0.5f, p[2]->v * th - 0.5f);
    sp.ds = Fixed16(us.dx);
    sp.dt = Fixed16(vs.dx);
  }
  const SpanFn span = PickSpan(kind, vary);

  const float s01 = dy1 > 0 ? dx1 / dy1 : 0.0f, s02 = dx2 / dy2;
  const float s12 = y2 > y1 ? (x2 - x1) / (y2 - y1) : 0.0f;
  const int W = target_->w;
  for (int y = FirstMine(yStart); y < yEnd; y = Next(y)) {
    const float py = static_cast<float>(y) + 0.5f;
    const float xa = x0 + (py - y0) * s02;
    const float xb = py < y1 ? x0 + (py - y0) * s01 : x1 + (py - y1) * s12;
    const int xs = FirstCentre(std::min(xa, xb), cx0_, cx1_), xe = FirstCentre(std::max(xa, xb), cx0_, cx1_);
    if (xs >= xe) continue;
    const float px = static_cast<float>(xs) + 0.5f;
    if (kind != kSolid) {
      sp.s = Fixed16(at(us, px, py));
      sp.t = Fixed16(at(vs, px, py));
    }
    if (vary)
      for (int k = 0; k < 4; ++k) sp.c[k] = static_cast<int32_t>(Fixed16(std::clamp(at(col[k], px, py), -1.0f, 256.0f)));
    span(target_->px.data() + static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(xs), xe - xs, sp, tex,
         row_.data());
  }
}

void Rasterizer::Stretch(const RasterImage& src) {
  if (!target_ || src.px.empty()) return;
  RasterImage& dst = *target_;
  if (src.w == dst.w && src.h == dst.h && stripes_ == 1) {
    dst.px = src.px;
    return;
  }
  const double kx = static_cast<double>(src.w) / dst.w, ky = static_cast<double>(src.h) / dst.h;
  for (int y = FirstMine(0); y < dst.h; y = Next(y)) {
    const double sy = (y + 0.5) * ky - 0.5;
    const int iy = static_cast<int>(std::floor(sy));
    const uint32_t fy = static_cast<uint32_t>(std::lround((sy - iy) * 256.0));
    const uint32_t* r0 = src.px.data() + static_cast<size_t>(std::clamp(iy, 0, src.h - 1)) * static_cast<size_t>(src.w);
    const uint32_t* r1 = src.px.data() + static_cast<size_t>(std::clamp(iy + 1, 0, src.h - 1)) * static_cast<size_t>(src.w);
    uint32_t* out = dst.px.data() + static_cast<size_t>(y) * static_cast<size_t>(dst.w);
    for (int x = 0; x < dst.w; ++x) {
      const double sx = (x + 0.5) * kx - 0.5;
      const int ix = static_cast<int>(std::floor(sx));
      const uint32_t fx = static_cast<uint32_t>(std::lround((sx - ix) * 256.0));
      const int xa = std::clamp(ix, 0, src.w - 1), xb = std::clamp(ix + 1, 0, src.w - 1);
      out[x] = Lerp(Lerp(r0[xa], r0[xb], fx), Lerp(r1[xa], r1[xb], fx), fy);
    }
  }
}

// ---- threads ----

RasterThreads::RasterThreads(int count) : count_(std::clamp(count, 1, 16)) {
  threads_.reserve(static_cast<size_t>(count_ - 1));
  for (int i = 1; i < count_; ++i) threads_.emplace_back([this, i] { Work(i); });
}

RasterThreads::~RasterThreads() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

int RasterThreads::DefaultCount() {
  if (const char* v = std::getenv("LUDO_RENDER_THREADS"); v && *v) {
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (end && *end == 0 && n >= 1 && n <= 16) return static_cast<int>(n);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, 4u));
}

void RasterThreads::Take(int thread) {
  for (;;) {
    const uint64_t claim = next_.fetch_add(1, std::memory_order_acq_rel);
    const uint32_t task = static_cast<uint32_t>(claim), tasks = static_cast<uint32_t>(claim >> 32);
    if (task >= tasks) return;
    // A task taken keeps its run going, so the job and its context stay as they were set.
    job_(context_, thread, static_cast<int>(task));
    if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == static_cast<int>(tasks)) {
      std::lock_guard<std::mutex> lock(mutex_);
      done_.notify_one();
    }
  }
}

void RasterThreads::Run(void (*job)(void*, int, int), void* context, int tasks) {
  if (tasks <= 0) return;
  if (count_ == 1) {
    for (int t = 0; t < tasks; ++t) job(context, 0, t);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = job;
    context_ = context;
    finished_.store(0, std::memory_order_relaxed);
    next_.store(static_cast<uint64_t>(tasks) << 32, std::memory_order_release);
    ++generation_;
  }
  wake_.notify_all();
  Take(0);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == tasks; });
  // Nothing is left to take: a thread still to wake finds the count spent.
}

void RasterThreads::Work(int thread) {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
    }
    Take(thread);
  }
}

}  // namespace engine::render_detail
