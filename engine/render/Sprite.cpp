/*
 * Builds sprites from image textures or SVG text, works out their geometry and supplies the
 * texture to draw. An image sprite returns the texture it was given, while a vector sprite keeps
 * its SVG text and rasterises it on demand, caching one texture per density. The density is shared
 * by the whole process: changing it redraws nothing at once, but the next texture() call looks
 * under the new key. The file loaders at the end read the bytes, pick the SVG or image route by
 * extension and report failures through the error string.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/render/ImageIO.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_rasterizations{0};
float g_density = 1.0f;

// Reads an attribute of the <svg> root element (the text between "<svg" and ">").
bool SvgAttribute(const std::string& root, const char* name, std::string& out) {
  const std::string key(name);
  size_t at = 0;
  while ((at = root.find(key, at)) != std::string::npos) {
    // The name must start the text or follow white space, and an equals sign must come after it.
    // In ' stroke-width="2" width="64"' a search for width skips the first hit, which follows a
    // hyphen, and returns 64.
    bool startOk = at == 0 || std::isspace(static_cast<unsigned char>(root[at - 1]));
    size_t p = at + key.size();
    while (p < root.size() && std::isspace(static_cast<unsigned char>(root[p]))) ++p;
    if (startOk && p < root.size() && root[p] == '=') {
      ++p;
      while (p < root.size() && std::isspace(static_cast<unsigned char>(root[p]))) ++p;
      if (p < root.size() && (root[p] == '"' || root[p] == '\'')) {
        char q = root[p];
        size_t end = root.find(q, p + 1);
        if (end == std::string::npos) return false;
        out = root.substr(p + 1, end - p - 1);
        return true;
      }
    }
    at += key.size();
  }
  return false;
}

std::vector<float> Numbers(const std::string& s) {
  std::vector<float> v;
  const char* p = s.c_str();
  while (*p) {
    while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
    if (!*p) break;
    char* end = nullptr;
    float f = std::strtof(p, &end);
    // strtof leaves end at p when it finds no number; stopping here prevents an endless loop and
    // keeps what was read. "0 0 64,32" gives four values, "10px 5" only the 10.
    if (end == p) break;
    v.push_back(f);
    p = end;
  }
  return v;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit, const Vector4& border) {
  if (!texture) return nullptr;
  auto s = std::shared_ptr<Sprite>(new Sprite());
  s->texture_ = std::move(texture);
  s->name = s->texture_->name;
  s->rect_ = rect;
  s->pivot_ = pivot;
  // Zero, negative and NaN values all fail the comparison and fall back to 100, so size() never
  // divides by zero.
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  s->border_ = border;
  return s;
}

std::shared_ptr<Sprite> Sprite::FromSvg(std::string svgText, std::string name, float pixelsPerUnit,
                                        const Vector4& border, const Vector2& pivot, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<Sprite> {
    if (error) *error = why;
    return nullptr;
  };
  size_t at = svgText.find("<svg");
  if (at == std::string::npos) return fail("not an SVG document (no <svg> element)");
  size_t close = svgText.find('>', at);
  if (close == std::string::npos) return fail("the <svg> element is not closed");
  // A copy of the attribute text, so it can still be searched for the data- attributes after
  // svgText is moved into the sprite.
  std::string root = svgText.substr(at + 4, close - at - 4);

  float w = 0, h = 0;
  std::string v;
  if (SvgAttribute(root, "viewBox", v)) {
    auto n = Numbers(v);
    if (n.size() == 4) {
      // Only the extent is used; the viewBox origin does not enter the sprite's rectangle.
      w = n[2];
      h = n[3];
    }
  }
  if (w <= 0 || h <= 0) {
    std::string ws, hs;
    if (SvgAttribute(root, "width", ws) && SvgAttribute(root, "height", hs)) {
      // strtof stops at a unit suffix, so "64px" counts as 64.
      w = std::strtof(ws.c_str(), nullptr);
      h = std::strtof(hs.c_str(), nullptr);
    }
  }
  // Written as a negated comparison so that NaN is rejected too. RasterizeAt later divides by this
  // width.
  if (!(w > 0) || !(h > 0)) return fail("the SVG has no size (viewBox or width and height)");

  auto s = std::shared_ptr<Sprite>(new Sprite());
  s->svg_ = std::move(svgText);
  s->name = std::move(name);
  s->rect_ = Rect(0, 0, w, h);
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  s->border_ = border;
  // Attributes in the SVG override the caller's arguments. A value with the wrong count of
  // numbers, or a density that is not positive, is ignored without an error.
  if (SvgAttribute(root, "data-ppu", v)) {
    float ppu = std::strtof(v.c_str(), nullptr);
    if (ppu > 0) s->pixelsPerUnit_ = ppu;
  }
  if (SvgAttribute(root, "data-border", v)) {
    auto n = Numbers(v);
    if (n.size() == 4) s->border_ = Vector4(n[0], n[1], n[2], n[3]);
    else if (n.size() == 1) s->border_ = Vector4(n[0], n[0], n[0], n[0]);
  }
  if (SvgAttribute(root, "data-pivot", v)) {
    auto n = Numbers(v);
    if (n.size() == 2) s->pivot_ = Vector2(n[0], n[1]);
  }
  return s;
}

Vector2 Sprite::pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }

Bounds Sprite::bounds() const {
  Vector2 sz = size();
  // The pivot is the local origin, so the centre moves away from it. A 200 x 100 sprite at 100
  // pixels per unit with pivot (0, 0) measures 2 x 1 and is centred on (1, 0.5).
  Vector3 c((0.5f - pivot_.x) * sz.x, (0.5f - pivot_.y) * sz.y, 0);
  return Bounds(c, Vector3(sz.x, sz.y, 0));
}

float Sprite::QuantizeDensity(float d) {
  // Catches NaN as well as zero and negatives; NaN would pass through the clamp and break the
  // ordering of the raster map's keys. Otherwise 9 becomes 4 and 1.23456 becomes 1.235.
  if (!(d > 0)) return 1.0f;
  return std::round(std::clamp(d, 0.25f, 4.0f) * 1000.0f) / 1000.0f;
}

void Sprite::SetRasterDensity(float d, bool keepNear) {
  const float q = QuantizeDensity(d);
  // The tolerance is relative to the density in use: at 2.0 a request for 2.15 changes nothing,
  // while 2.3 replaces it.
  if (keepNear && std::fabs(q - g_density) <= 0.1f * g_density) return;
  g_density = q;
}
float Sprite::rasterDensity() { return g_density; }
uint64_t Sprite::rasterizationCount() { return g_rasterizations.load(); }

std::shared_ptr<Texture2D> Sprite::RasterizeAt(float density) const {
  // Rounds up so that no part of a pixel is lost: 64 at density 1.235 is 79.04 and gives 80. The
  // small slack keeps a product such as 100.0005 at 100, and the minimum of 1 avoids an empty
  // picture.
  int w = std::max(1, static_cast<int>(std::ceil(rect_.width * density - 1e-3f)));
  int h = std::max(1, static_cast<int>(std::ceil(rect_.height * density - 1e-3f)));
  std::vector<Color32> px;
  std::string err;
  ++g_rasterizations;
  if (!render_detail::RasterizeSvg(svg_, w, h, px, &err)) {
    LogError("Sprite \"" + name + "\": " + err);
    // A failed rasterisation becomes a transparent picture of the full size. texture() caches it
    // like any other, so the error is logged once per density rather than at every draw.
    px.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Color32(0, 0, 0, 0));
  }
  render_detail::BleedAlpha(px, w, h);
  // Passes the ratio actually reached after rounding up, 80 / 64 = 1.25 in the example above, not
  // the requested density.
  auto t = std::make_shared<Texture2D>(w, h, std::move(px), static_cast<float>(w) / rect_.width);
  t->name = name;
  return t;
}

std::shared_ptr<Texture2D> Sprite::texture() const {
  if (texture_) return texture_;
  if (svg_.empty()) return nullptr;
  // Read once, so the lookup, the raster and the cache key use the same density. Rasters of
  // earlier densities stay in the map and are reused if that density returns.
  float d = g_density;
  auto it = rasters_.find(d);
  if (it != rasters_.end()) return it->second;
  auto t = RasterizeAt(d);
  rasters_.emplace(d, t);
  return t;
}

Rect Sprite::textureRect() const {
  if (texture_) return rect_;
  // A vector sprite fills its whole raster, whose size depends on the current density, so its
  // rectangle comes from the texture and not from rect_.
  auto t = texture();
  if (!t) return rect_;
  return Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height()));
}

Rect Sprite::uv() const {
  auto t = texture();
  if (!t) return Rect(0, 0, 1, 1);
  Rect r = textureRect();
  float tw = static_cast<float>(t->width()), th = static_cast<float>(t->height());
  // An image sprite at (32, 0) sized 32 x 64 in a 128 x 64 texture gives (0.25, 0, 0.25, 1); a
  // vector sprite gives the full unit square.
  return Rect(r.x / tw, r.y / th, r.width / tw, r.height / th);
}

// ---- files ----

std::shared_ptr<Texture2D> LoadTextureFile(const std::string& path, std::string* error) {
  std::vector<unsigned char> bytes;
  if (!render_detail::ReadFileBytes(path, bytes)) {
    if (error) *error = path + ": cannot read the file";
    return nullptr;
  }
  int w = 0, h = 0;
  std::vector<Color32> px;
  std::string why;
  if (!render_detail::DecodeImage(bytes.data(), bytes.size(), w, h, px, &why)) {
    if (error) *error = path + ": " + why;
    return nullptr;
  }
  auto t = std::make_shared<Texture2D>(w, h, std::move(px));
  t->name = std::filesystem::path(path).stem().string();
  return t;
}

std::shared_ptr<Sprite> LoadSpriteFile(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  std::string ext = fs::path(path).extension().string();
  // Lower-cased so that ".SVG" takes the vector route too. Every other extension is handed to the
  // image decoder.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string name = fs::path(path).stem().string();
  if (ext == ".svg") {
    std::vector<unsigned char> bytes;
    if (!render_detail::ReadFileBytes(path, bytes)) {
      if (error) *error = path + ": cannot read the file";
      return nullptr;
    }
    std::string why;
    auto s = Sprite::FromSvg(std::string(bytes.begin(), bytes.end()), name, 100.0f, {}, {0.5f, 0.5f}, &why);
    if (!s && error) *error = path + ": " + why;
    return s;
  }
  auto tex = LoadTextureFile(path, error);
  if (!tex) return nullptr;
  float ppu = 100.0f;
  Vector4 border;
  Vector2 pivot(0.5f, 0.5f);
  std::vector<unsigned char> meta;
  // The settings file adds to the full name, as in "hero.png.json". When it cannot be read the
  // defaults above apply, but one that is present and malformed fails the whole load.
  if (render_detail::ReadFileBytes(path + ".json", meta)) {
    auto j = nlohmann::json::parse(meta.begin(), meta.end(), nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
      if (error) *error = path + ".json: not a JSON object";
      return nullptr;
    }
    // Values of the wrong type make the JSON library throw, and the count checks throw as well, so
    // one handler turns both into an error naming the file.
    try {
      if (j.contains("pixelsPerUnit")) ppu = j["pixelsPerUnit"].get<float>();
      if (j.contains("border")) {
        auto b = j["border"].get<std::vector<float>>();
        if (b.size() != 4) throw std::runtime_error("border needs four numbers");
        border = Vector4(b[0], b[1], b[2], b[3]);
      }
      if (j.contains("pivot")) {
        auto p = j["pivot"].get<std::vector<float>>();
        if (p.size() != 2) throw std::runtime_error("pivot needs two numbers");
        pivot = Vector2(p[0], p[1]);
      }
      if (j.contains("filterMode") && j["filterMode"].get<std::string>() == "Point") tex->filterMode = FilterMode::Point;
    } catch (const std::exception& e) {
      if (error) *error = path + ".json: " + e.what();
      return nullptr;
    }
  }
  auto s = Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())), pivot,
                          ppu, border);
  s->name = name;
  return s;
}

}  // namespace engine
