#pragma once
// Colours to and from HTML-style text.
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

struct ColorUtility {
  // Accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case; a missing alpha is
  // opaque) and the colour names red, cyan, blue, darkblue, lightblue, purple, yellow, lime,
  // fuchsia, white, silver, grey, black, orange, brown, maroon, green, olive, navy, teal, aqua and
  // magenta (in any case). On success stores the colour and returns true; on failure leaves
  // `color` unchanged and returns false.
  static bool TryParseHtmlString(std::string_view text, Color& color);
  static bool TryParseHtmlString(std::string_view text, Color* color) { return TryParseHtmlString(text, *color); }
  // "RRGGBB" / "RRGGBBAA" in upper-case hex, without '#', through Color32 rounding.
  static std::string ToHtmlStringRGB(const Color& color);
  static std::string ToHtmlStringRGBA(const Color& color);
};

}  // namespace engine
