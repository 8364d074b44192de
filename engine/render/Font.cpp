/*
 * Turns UTF-8 text into placed glyph quads and keeps the glyph cache they draw from. LayoutText
 * has Parse split the text into styled characters, gets an opened face at a rounded pixel size
 * from Face, and has GlyphOf rasterise new characters into a page chosen by Pack. A second pass
 * turns the lines into rectangles, and GlyphPage later maps a glyph's page index to its texture.
 * The Cache behind C() is shared by all of this and takes no lock, so calls that reach it must not
 * overlap between threads.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/math/ColorUtility.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextFontId{1};

constexpr int kPageSize = 512;
constexpr int kSizeSteps[] = {6, 8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 48, 56, 64, 72, 80, 96, 112, 128, 160, 192, 256};

struct Glyph {
  bool hasPicture = false;
  int page = -1;
  Rect uv;
  float offsetX = 0;  // picture's left edge from the pen
  float w = 0, h = 0;
  float advance = 0;
  float right = 0;    // ink/box right edge from the pen
};

struct FaceSize {
  TTF_Font* font = nullptr;
  int px = 0;
  float ascent = 0, height = 0, lineSkip = 0;
  std::unordered_map<uint32_t, Glyph> glyphs;
  std::shared_ptr<const std::vector<unsigned char>> bytes;  // kept alive for TTF
};

struct PageState {
  std::shared_ptr<Texture2D> texture;
  int penX = 3, penY = 3, rowH = 0;  // top-down packing
};

struct Cache {
  // Keyed by font id, pixel size and SDL_ttf style bits. The unique_ptr keeps each FaceSize at a
  // fixed address, which the raw pointers returned by Face depend on.
  std::map<std::tuple<uint64_t, int, int>, std::unique_ptr<FaceSize>> faces;
  std::vector<PageState> pages;
  bool ttfReady = false;
  ~Cache() {
    // Faces must be closed before TTF_Quit, and before faces.clear() releases the bytes that an
    // open face reads from.
    for (auto& [k, f] : faces)
      if (f->font) TTF_CloseFont(f->font);
    faces.clear();
    if (ttfReady) TTF_Quit();
  }
};

Cache& C() {
  static Cache cache;
  if (!cache.ttfReady) cache.ttfReady = TTF_Init() == 0;
  return cache;
}

// Picks the smallest step that is not below the size, so glyphs are shrunk rather than enlarged:
// 13 gives 14, drawn at 13/14 scale. The 0.01 slack keeps 12.005 at step 12. Sizes above 256 use
// 256 and are scaled up.
int StepFor(float sizePx) {
  for (int s : kSizeSteps)
    if (static_cast<float>(s) >= sizePx - 0.01f) return s;
  return kSizeSteps[std::size(kSizeSteps) - 1];
}

// The face of `font` (bold: its bold face or an emboldened copy; italic: slanted by the
// rasteriser) at a size step.
FaceSize* Face(const Font& font, bool bold, int px, bool italic = false) {
  const Font* f = &font;
  bool synthBold = false;
  if (bold) {
    // A separate bold face brings its own fontId and so its own cache entries; without one, the
    // regular id is kept and the style bit tells the entries apart.
    if (font.boldFace()) f = font.boldFace().get();
    else synthBold = true;
  }
  int style = (synthBold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
  auto key = std::make_tuple(f->fontId(), px, style);
  Cache& c = C();
  auto it = c.faces.find(key);
  if (it != c.faces.end()) return it->second.get();
  auto face = std::make_unique<FaceSize>();
  face->px = px;
  face->bytes = f->sharedBytes();
  if (c.ttfReady && face->bytes && !face->bytes->empty()) {
    // SDL reads straight from this buffer without copying it, so the bytes must outlive the open
    // face. The 1 makes SDL_ttf close the stream together with the font.
    SDL_RWops* rw = SDL_RWFromConstMem(face->bytes->data(), static_cast<int>(face->bytes->size()));
    face->font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
  }
  if (face->font) {
    if (style) TTF_SetFontStyle(face->font, style);
    TTF_SetFontHinting(face->font, TTF_HINTING_LIGHT);
    face->ascent = static_cast<float>(TTF_FontAscent(face->font));
    face->height = static_cast<float>(TTF_FontHeight(face->font));
    face->lineSkip = static_cast<float>(std::max(TTF_FontLineSkip(face->font), TTF_FontHeight(face->font)));
  } else {
    LogError("Font \"" + font.name + "\": cannot open the face at " + std::to_string(px) + " px");
    // The failed face is cached as well, so the error is logged once per key, and layout still
    // gets usable line heights from these estimates.
    face->ascent = px * 0.8f;
    face->height = face->lineSkip = px * 1.2f;
  }
  FaceSize* raw = face.get();
  c.faces.emplace(key, std::move(face));
  return raw;
}

// Reserves a w x h spot and returns its page and top-left corner, counted from the top. Pictures
// over 506 pixels either way are refused, since 3 pixels stay free on each side. Only the newest
// page is tried; if it has no room, the second attempt starts a new page, and earlier pages are
// not revisited.
bool Pack(int w, int h, int& page, int& x, int& y) {
  Cache& c = C();
  constexpr int pad = 3;  // keeps neighbours out of reach of a slightly skewed or scaled sample
  if (w + 2 * pad > kPageSize || h + 2 * pad > kPageSize) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (c.pages.empty() || attempt == 1) {
      PageState p;
      p.texture = std::make_shared<Texture2D>(kPageSize, kPageSize, Color32(255, 255, 255, 0));
      p.texture->name = "Glyphs" + std::to_string(c.pages.size());
      c.pages.push_back(std::move(p));
    }
    PageState& p = c.pages.back();
    if (p.penX + w + pad > kPageSize) {
      p.penX = pad;
      p.penY += p.rowH + pad;
      p.rowH = 0;
    }
    if (p.penY + h + pad <= kPageSize) {
      page = static_cast<int>(c.pages.size()) - 1;
      x = p.penX;
      y = p.penY;
      p.penX += w + pad;
      p.rowH = std::max(p.rowH, h);
      return true;
    }
  }
  return false;
}

// Returns the cached glyph, rasterising it on first use. Failures are stored too, as a glyph
// without a picture, and are not retried. Layout holds pointers to the results, which works
// because unordered_map does not move its elements when it grows.
const Glyph& GlyphOf(FaceSize& face, uint32_t cp) {
  auto it = face.glyphs.find(cp);
  if (it != face.glyphs.end()) return it->second;
  Glyph g;
  if (face.font) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(face.font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) {
      g.advance = static_cast<float>(adv);
      // With minx = -2 the picture starts 2 pixels left of the pen; with minx = 3 it starts at the
      // pen and the gap is inside the picture.
      g.offsetX = static_cast<float>(std::min(0, minx));
      g.right = static_cast<float>(std::max(adv, maxx));
      if (maxx > minx && maxy > miny) {
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = TTF_RenderGlyph32_Blended(face.font, cp, white);
        SDL_Surface* conv = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        int page = -1, px = 0, py = 0;
        if (conv && Pack(conv->w, conv->h, page, px, py)) {
          auto& tex = *C().pages[static_cast<size_t>(page)].texture;
          SDL_LockSurface(conv);
          for (int r = 0; r < conv->h; ++r) {
            const auto* row = static_cast<const unsigned char*>(conv->pixels) + static_cast<size_t>(r) * static_cast<size_t>(conv->pitch);
            // Surface rows run downwards and texture rows upwards. A picture packed at py = 3 with
            // height 20 fills texture rows 508 down to 489, so its uv starts at 489/512.
            int ty = kPageSize - 1 - (py + r);
            for (int x = 0; x < conv->w; ++x) tex.SetPixel32(px + x, ty, Color32(255, 255, 255, row[x * 4 + 3]));
          }
          SDL_UnlockSurface(conv);
          tex.Apply();
          g.hasPicture = true;
          g.page = page;
          g.w = static_cast<float>(conv->w);
          g.h = static_cast<float>(conv->h);
          g.uv = Rect(static_cast<float>(px) / kPageSize, static_cast<float>(kPageSize - py - conv->h) / kPageSize,
                      static_cast<float>(conv->w) / kPageSize, static_cast<float>(conv->h) / kPageSize);
        }
        if (conv) SDL_FreeSurface(conv);
        if (s) SDL_FreeSurface(s);
      }
    }
  }
  return face.glyphs.emplace(cp, g).first->second;
}

float Kerning(FaceSize& face, uint32_t a, uint32_t b) {
  if (!face.font || !a) return 0;
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face.font, a, b));
}

// Decodes one UTF-8 sequence; invalid bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  // The lead byte gives the length n. E2 82 AC has n = 3 and builds 0x2, then 0x82, then 0x20AC.
  // The caller must pass i below s.size(); i moves by at least one, so a loop over the text ends.
  unsigned char c = static_cast<unsigned char>(s[i]);
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < n; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh and
    // not lost.
    if ((cc >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<size_t>(n);
  return cp;
}

struct Item {
  uint32_t cp;
  int byteIndex;
  float sizePx;
  bool bold, italic;
  Color color;
  int link;
};

// Splits text into characters with their style, reading tags when rich.
void Parse(const TextSettings& s, std::string_view text, std::vector<Item>& out, std::vector<std::string>& links) {
  // The bottom entry is the caller's own colour and is not popped, so back() stays valid even with
  // surplus closing tags; sizes works the same way. Bold and italic are counters, so nested tags
  // need as many closing ones.
  std::vector<Color> colors{s.color};
  std::vector<float> sizes{s.sizePx};
  int bold = s.bold ? 1 : 0, italic = s.italic ? 1 : 0;
  int link = -1;
  size_t i = 0;
  while (i < text.size()) {
    if (s.richText && text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool handled = true;
        if (tag == "b") ++bold;
        else if (tag == "/b") bold = std::max(0, bold - 1);
        else if (tag == "i") ++italic;
        else if (tag == "/i") italic = std::max(0, italic - 1);
        else if (tag.rfind("color=", 0) == 0) {
          std::string v(tag.substr(6));
          if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
          Color c;
          if (ColorUtility::TryParseHtmlString(v, c)) colors.push_back(c);
          else handled = false;
        } else if (tag == "/color") {
          if (colors.size() > 1) colors.pop_back();
        } else if (tag.rfind("size=", 0) == 0) {
          float v = std::strtof(std::string(tag.substr(5)).c_str(), nullptr);
          if (v > 0) sizes.push_back(v);
          else handled = false;
        } else if (tag == "/size") {
          if (sizes.size() > 1) sizes.pop_back();
        } else if (tag.rfind("link=", 0) == 0) {
          std::string v(tag.substr(5));
          if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
          // Each link tag gets its own index, even when the id repeats. Links do not nest: a
          // closing tag leads back to no link.
          links.push_back(v);
          link = static_cast<int>(links.size()) - 1;
        } else if (tag == "/link") {
          link = -1;
        } else {
          handled = false;
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    // An unhandled tag falls through to here and is output character by character, beginning with
    // its '<'. The byte offset is taken before NextCodepoint moves i.
    int at = static_cast<int>(i);
    uint32_t cp = NextCodepoint(text, i);
    out.push_back({cp, at, sizes.back(), bold > 0, italic > 0, colors.back(), link});
  }
}
}  // namespace

namespace render_detail {
const Texture2D* GlyphPage(int page) {
  Cache& c = C();
  if (page < 0 || static_cast<size_t>(page) >= c.pages.size()) return nullptr;
  return c.pages[static_cast<size_t>(page)].texture.get();
}
}  // namespace render_detail

// ---- Font ----

std::shared_ptr<Font> Font::FromMemory(std::vector<unsigned char> bytes, std::string name, std::string* error) {
  if (bytes.size() < 12) {
    if (error) *error = "not a TrueType font";
    return nullptr;
  }
  Cache& c = C();
  if (c.ttfReady) {
    // A trial open, made before the bytes are moved, reports a bad font here rather than at first
    // use. When SDL_ttf is not ready the trial is skipped, and a bad font only shows up in Face.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* probe = rw ? TTF_OpenFontRW(rw, 1, 12) : nullptr;
    if (!probe) {
      if (error) *error = std::string("not a TrueType font (") + TTF_GetError() + ")";
      return nullptr;
    }
    TTF_CloseFont(probe);
  }
  auto f = std::shared_ptr<Font>(new Font());
  f->bytes_ = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
  f->name = std::move(name);
  f->id_ = g_nextFontId++;
  return f;
}

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
  std::vector<unsigned char> bytes;
  if (!render_detail::ReadFileBytes(path, bytes)) {
    if (error) *error = path + ": cannot read the file";
    return nullptr;
  }
  std::string why;
  auto f = FromMemory(std::move(bytes), std::filesystem::path(path).stem().string(), &why);
  if (!f && error) *error = path + ": " + why;
  return f;
}

std::shared_ptr<Font> Font::Default() {
  // Searched once, on the first call; the result is kept for the whole process, including a null
  // one.
  static std::shared_ptr<Font> def = [] {
    namespace fs = std::filesystem;
    std::vector<std::string> dirs{render_detail::AssetRoot() + "/Resources/Fonts", "/usr/share/fonts/truetype/dejavu",
                                  "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"};
    std::shared_ptr<Font> regular;
    for (auto& d : dirs) {
      std::error_code ec;
      if (!fs::exists(d + "/DejaVuSans.ttf", ec)) continue;
      regular = Font::Load(d + "/DejaVuSans.ttf");
      if (!regular) continue;
      if (fs::exists(d + "/DejaVuSans-Bold.ttf", ec)) regular->SetBoldFace(Font::Load(d + "/DejaVuSans-Bold.ttf"));
      break;
    }
    if (!regular) LogError("No DejaVu Sans font found (assets Fonts/ or the system font folder)");
    return regular;
  }();
  return def;
}

float Font::LineHeight(float sizePx) const {
  // The face is measured at its step and scaled back: size 13 uses step 14 and returns that step's
  // line skip times 13/14.
  int step = StepFor(sizePx);
  FaceSize* f = Face(*this, false, step);
  return f->lineSkip * sizePx / static_cast<float>(step);
}

float Font::Ascent(float sizePx) const {
  int step = StepFor(sizePx);
  FaceSize* f = Face(*this, false, step);
  return f->ascent * sizePx / static_cast<float>(step);
}

// ---- layout ----

TextLayout LayoutText(const TextSettings& s, std::string_view utf8) {
  TextLayout out;
  const Font* font = s.font;
  std::shared_ptr<Font> def;
  if (!font) {
    def = Font::Default();
    font = def.get();
  }
  // Written as a negation so that a NaN size also returns the empty layout, as zero and negative
  // sizes do.
  if (!font || !(s.sizePx > 0)) return out;

  std::vector<Item> items;
  Parse(s, utf8, items, out.links);

  struct Placed {
    const Glyph* g;
    float scale;
    float ascent;
    float x;  // pen position in the line
    const Item* item;
  };
  struct Line {
    std::vector<Placed> glyphs;
    float width = 0, ascent = 0, descent = 0, height = 0;
  };
  // There is one line from the start, so empty text still has the height of a line.
  std::vector<Line> lines(1);
  float baseHeight = font->LineHeight(s.sizePx) * s.lineSpacing;

  float pen = 0;
  uint32_t prev = 0;
  const FaceSize* prevFace = nullptr;
  int lastSpace = -1;  // index in the current line's glyphs
  auto finishLine = [&]() {
    lines.emplace_back();
    pen = 0;
    prev = 0;
    prevFace = nullptr;
    lastSpace = -1;
  };
  for (const Item& it : items) {
    if (it.cp == '\r') continue;
    if (it.cp == '\n') {
      finishLine();
      continue;
    }
    int step = StepFor(it.sizePx);
    float scale = it.sizePx / static_cast<float>(step);
    FaceSize* face = Face(*font, it.bold, step, it.italic);
    uint32_t cp = it.cp == '\t' ? ' ' : it.cp;
    const Glyph& g = GlyphOf(*face, cp);
    // Kerning applies within one face, so a change of size step or style resets it. The value is
    // in step pixels and needs the same scale as the advance.
    float kern = prevFace == face ? Kerning(*face, prev, cp) * scale : 0;
    float adv = g.advance * scale * (it.cp == '\t' ? 4.0f : 1.0f);
    Line* line = &lines.back();
    // Spaces do not trigger a break and may run past the limit. The test for an empty line lets a
    // glyph wider than wrapWidth still be placed.
    if (s.wrapWidth > 0 && cp != ' ' && !line->glyphs.empty() && pen + kern + g.right * scale > s.wrapWidth) {
      // With 10-pixel glyphs and wrapWidth 45, the d of "ab cd" would end at 50: a and b stay, the
      // space is dropped, c moves to x = 0 and d follows at 10. A word with no space before it on
      // the line breaks at the current glyph instead.
      if (lastSpace >= 0) {
        // Move the word after the last space to a new line.
        std::vector<Placed> carry(line->glyphs.begin() + lastSpace + 1, line->glyphs.end());
        line->glyphs.resize(static_cast<size_t>(lastSpace));
        finishLine();
        // finishLine may have reallocated lines, so the old pointer is no longer usable.
        line = &lines.back();
        for (Placed p : carry) {
          float w = p.g->advance * p.scale;
          p.x = pen;
          pen += w;
          line->glyphs.push_back(p);
        }
        prev = 0;
        prevFace = nullptr;
      } else {
        finishLine();
        line = &lines.back();
      }
      kern = 0;
    }
    pen += kern;
    line->glyphs.push_back({&g, scale, face->ascent * scale, pen, &it});
    if (cp == ' ') lastSpace = static_cast<int>(line->glyphs.size()) - 1;
    pen += adv;
    prev = cp;
    prevFace = face;
  }

  // Line metrics.
  float top = 0;
  float blockW = 0;
  for (Line& l : lines) {
    // Ink left of the line's start widens the line: with minX = -2, its glyphs shift right by 2
    // and its width grows by 2.
    float minX = 0, maxX = 0;
    l.ascent = 0;
    l.descent = 0;
    for (auto& p : l.glyphs) {
      minX = std::min(minX, p.x + p.g->offsetX * p.scale);
      float end = p.x + std::max(p.g->advance, p.g->right) * p.scale;
      if (p.item->cp == ' ' && &p == &l.glyphs.back()) end = p.x;  // a trailing space adds nothing
      maxX = std::max(maxX, end);
      l.ascent = std::max(l.ascent, p.ascent);
      int step = StepFor(p.item->sizePx);
      FaceSize* f = Face(*font, p.item->bold, step, p.item->italic);
      l.descent = std::max(l.descent, (f->height - f->ascent) * p.scale);
    }
    if (l.glyphs.empty()) {
      l.ascent = font->Ascent(s.sizePx);
      l.descent = font->LineHeight(s.sizePx) - l.ascent;
    }
    for (auto& p : l.glyphs) p.x -= minX;
    l.width = maxX - minX;
    // Smaller inline sizes do not shrink a line below the base height; larger ones make it taller.
    l.height = std::max(baseHeight, (l.ascent + l.descent) * s.lineSpacing);
    blockW = std::max(blockW, l.width);
  }
  for (size_t li = 0; li < lines.size(); ++li) {
    Line& l = lines[li];
    float x0 = s.alignment == TextAlignment::Center ? (blockW - l.width) * 0.5f
               : s.alignment == TextAlignment::Right ? blockW - l.width
                                                     : 0.0f;
    // y counts up from the block's top, so a second line with top 40 and height 40 has its
    // rectangle at y = -80.
    out.lineRects.push_back(Rect(x0, -(top + l.height), l.width, l.height));
    float baseline = top + l.ascent;
    for (auto& p : l.glyphs) {
      if (!p.g->hasPicture) continue;
      LaidOutGlyph g;
      float gx = x0 + p.x + p.g->offsetX * p.scale;
      // Each glyph hangs from the shared baseline by its own ascent: with ascents 40 and 20, the
      // smaller one's picture starts 20 pixels lower.
      float gTop = baseline - p.ascent;  // the picture's top, downwards from the block top
      g.rect = Rect(gx, -(gTop + p.g->h * p.scale), p.g->w * p.scale, p.g->h * p.scale);
      g.uv = p.g->uv;
      g.atlasPage = p.g->page;
      g.color = p.item->color;
      g.italic = p.item->italic;
      g.charIndex = p.item->byteIndex;
      g.line = static_cast<int>(li);
      g.link = p.item->link;
      out.glyphs.push_back(g);
    }
    top += l.height;
  }
  out.size = Vector2(blockW, top);
  return out;
}

Vector2 MeasureText(const TextSettings& s, std::string_view utf8) { return LayoutText(s, utf8).size; }

Vector2 MeasureText(const Font* font, float sizePx, std::string_view utf8, bool bold) {
  TextSettings s;
  s.font = font;
  s.sizePx = sizePx;
  s.bold = bold;
  return MeasureText(s, utf8);
}

}  // namespace engine
