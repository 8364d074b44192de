/*
 * Converts colours between RGB and HSV, and between Color and HTML-style text. Parsing accepts a
 * colour name or '#' with hex digits and goes through byte channels; writing rounds to bytes
 * through Color32 first, so text keeps at most 256 levels per channel.
 */
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/ColorUtility.h"

namespace engine {

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
  float mx = Math::Max(Math::Max(c.r, c.g), c.b);
  float mn = Math::Min(Math::Min(c.r, c.g), c.b);
  float delta = mx - mn;
  v = mx;
  // Black and greys have no hue; returning zeros here also avoids dividing by zero below.
  if (mx <= 0.0f || delta <= 0.0f) {
    h = 0.0f;
    s = 0.0f;
    return;
  }
  s = delta / mx;
  float hue;
  // Hue is counted in sixths of the circle, from the largest channel's own position: red 0, green
  // 2, blue 4.
  if (c.r == mx) {
    hue = (c.g - c.b) / delta;
  } else if (c.g == mx) {
    hue = 2.0f + (c.b - c.r) / delta;
  } else {
    hue = 4.0f + (c.r - c.g) / delta;
  }
  hue /= 6.0f;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, which wraps
  // to 0.917.
  if (hue < 0.0f) hue += 1.0f;
  h = hue;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  Color out(v, v, v, 1.0f);
  if (s != 0.0f) {
    float hue = h - std::floor(h);  // wrap into [0, 1)
    float scaled = hue * 6.0f;
    int sector = static_cast<int>(std::floor(scaled));
    if (sector > 5) sector = 0;
    // The fraction within the sector drives the one channel that is rising or falling. For h 0.25,
    // s 1, v 1: scaled is 1.5, sector 1, f 0.5, q 0.5, giving (0.5, 1, 0).
    float f = scaled - static_cast<float>(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
      case 0: out = Color(v, t, p); break;
      case 1: out = Color(q, v, p); break;
      case 2: out = Color(p, v, t); break;
      case 3: out = Color(p, q, v); break;
      case 4: out = Color(t, p, v); break;
      default: out = Color(v, p, q); break;
    }
  }
  if (!hdr) {
    out.r = Math::Clamp01(out.r);
    out.g = Math::Clamp01(out.g);
    out.b = Math::Clamp01(out.b);
  }
  return out;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  uint8_t r, g, b;
};

constexpr NamedColor kNames[] = {
    {"red", 0xFF, 0x00, 0x00},     {"cyan", 0x00, 0xFF, 0xFF},      {"blue", 0x00, 0x00, 0xFF},
    {"darkblue", 0x00, 0x00, 0xA0}, {"lightblue", 0xAD, 0xD8, 0xE6}, {"purple", 0x80, 0x00, 0x80},
    {"yellow", 0xFF, 0xFF, 0x00},  {"lime", 0x00, 0xFF, 0x00},      {"fuchsia", 0xFF, 0x00, 0xFF},
    {"white", 0xFF, 0xFF, 0xFF},   {"silver", 0xC0, 0xC0, 0xC0},    {"grey", 0x80, 0x80, 0x80},
    {"black", 0x00, 0x00, 0x00},   {"orange", 0xFF, 0xA5, 0x00},    {"brown", 0xA5, 0x2A, 0x2A},
    {"maroon", 0x80, 0x00, 0x00},  {"green", 0x00, 0x80, 0x00},     {"olive", 0x80, 0x80, 0x00},
    {"navy", 0x00, 0x00, 0x80},    {"teal", 0x00, 0x80, 0x80},      {"aqua", 0x00, 0xFF, 0xFF},
    {"magenta", 0xFF, 0x00, 0xFF},
};

// Only a is lowered, so b must be lower case already. The final length check rejects longer text
// such as "redx".
bool EqualsIgnoreCase(std::string_view a, const char* b) {
  size_t i = 0;
  for (; b[i] != '\0'; ++i) {
    if (i >= a.size()) return false;
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return i == a.size();
}

void AppendHex(std::string& out, uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.push_back(kDigits[v >> 4]);
  out.push_back(kDigits[v & 15]);
}

}  // namespace

// color is written only on success; a failed parse leaves the caller's value alone.
bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
  if (text.empty()) return false;
  if (text[0] != '#') {
    for (const NamedColor& n : kNames) {
      if (EqualsIgnoreCase(text, n.name)) {
        color = Color(Color32(n.r, n.g, n.b, 255));
        return true;
      }
    }
    return false;
  }
  std::string_view hex = text.substr(1);
  size_t len = hex.size();
  if (len != 3 && len != 4 && len != 6 && len != 8) return false;
  int d[8] = {};
  for (size_t i = 0; i < len; ++i) {
    d[i] = HexDigit(hex[i]);
    if (d[i] < 0) return false;
  }
  // Alpha stays opaque unless the text supplies a fourth channel.
  uint8_t ch[4] = {0, 0, 0, 255};
  if (len <= 4) {
    for (size_t i = 0; i < len; ++i) ch[i] = static_cast<uint8_t>(d[i] * 17);  // 0xF -> 0xFF
  } else {
    // Two digits per channel, high one first: "A5" is 10 * 16 + 5 = 165.
    for (size_t i = 0; i < len / 2; ++i) ch[i] = static_cast<uint8_t>(d[2 * i] * 16 + d[2 * i + 1]);
  }
  color = Color(Color32(ch[0], ch[1], ch[2], ch[3]));
  return true;
}

// Returns six upper-case digits without '#', which a caller must add before TryParseHtmlString can
// read them. A channel of 0.5 rounds to 128 and is written "80".
std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
  Color32 c(color);
  std::string out;
  out.reserve(6);
  AppendHex(out, c.r);
  AppendHex(out, c.g);
  AppendHex(out, c.b);
  return out;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
  Color32 c(color);
  std::string out = ToHtmlStringRGB(color);
  AppendHex(out, c.a);
  return out;
}

}  // namespace engine
