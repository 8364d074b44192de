#pragma once
// Colours: Color holds float channels (nominally 0..1, values above 1 allowed for HDR);
// Color32 holds bytes. == on Color is exact per channel.
#include <cmath>
#include <cstdint>

#include "engine/math/MathFunctions.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Color32;

struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color(const Color32& c);  // NOLINT: implicit by design (byte / 255)
  explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  explicit constexpr operator Vector4() const { return {r, g, b, a}; }

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // A warm yellow (235/255 green, 4/255 blue) rather than the pure (1, 1, 0).
  static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  float& operator[](int i) {
    if (i == 0) return r;
    if (i == 1) return g;
    if (i == 2) return b;
    if (i == 3) return a;
    math_detail::IndexOutOfRange("Color", i);
  }
  float operator[](int i) const { return const_cast<Color&>(*this)[i]; }

  // Perceived brightness (0.299 r + 0.587 g + 0.114 b).
  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  float maxColorComponent() const { return Math::Max(Math::Max(r, g), b); }
  // This colour, taken as linear, encoded to sRGB (alpha unchanged).
  Color gamma() const {
    return {Math::LinearToGammaSpace(r), Math::LinearToGammaSpace(g), Math::LinearToGammaSpace(b), a};
  }
  // This colour, taken as sRGB, decoded to linear (alpha unchanged).
  Color linear() const {
    return {Math::GammaToLinearSpace(r), Math::GammaToLinearSpace(g), Math::GammaToLinearSpace(b), a};
  }

  Color& operator+=(const Color& o) { r += o.r; g += o.g; b += o.b; a += o.a; return *this; }
  Color& operator-=(const Color& o) { r -= o.r; g -= o.g; b -= o.b; a -= o.a; return *this; }
  Color& operator*=(const Color& o) { r *= o.r; g *= o.g; b *= o.b; a *= o.a; return *this; }
  Color& operator*=(float s) { r *= s; g *= s; b *= s; a *= s; return *this; }
  Color& operator/=(float s) { r /= s; g /= s; b /= s; a /= s; return *this; }
  friend Color operator+(Color x, const Color& y) { return x += y; }
  friend Color operator-(Color x, const Color& y) { return x -= y; }
  friend Color operator*(Color x, const Color& y) { return x *= y; }
  friend Color operator*(Color x, float s) { return x *= s; }
  friend Color operator*(float s, Color x) { return x *= s; }
  friend Color operator/(Color x, float s) { return x /= s; }
  friend bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }

  static Color Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Math::Clamp01(t)); }
  static Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

  // Hue, saturation and value, each 0..1 (hue 0 = red, 1/3 = green, 2/3 = blue).
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
  static void RGBToHSV(const Color& rgb, float* h, float* s, float* v) { RGBToHSV(rgb, *h, *s, *v); }
  // Opaque colour from hue (wrapped into 0..1), saturation and value. Without hdr the channels are
  // clamped to 0..1; with it a value above 1 gives channels above 1.
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);
};

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Each channel clamped to 0..1, scaled to 0..255 and rounded to nearest (NaN gives 0).
  Color32(const Color& c)  // NOLINT: implicit by design
      : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

  uint8_t& operator[](int i) {
    if (i == 0) return r;
    if (i == 1) return g;
    if (i == 2) return b;
    if (i == 3) return a;
    math_detail::IndexOutOfRange("Color32", i);
  }
  uint8_t operator[](int i) const { return const_cast<Color32&>(*this)[i]; }

  friend bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  static uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(std::round(v * 255.0f));
  }
};

constexpr Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

}  // namespace engine
