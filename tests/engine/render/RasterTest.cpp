// The frame rasteriser on its own: striped drawing gives the bytes of a whole draw, triangles
// sharing an edge cover each pixel once, turned quads drawn as one shape cover what their two
// triangles cover, axis-aligned pictures are copied texel for pixel, and stretched pictures kept
// at their drawn size give the bytes of resampling them anew.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/render/Raster.h"

using engine::DrawList;
using namespace engine::render_detail;

namespace {

DrawList::Vertex V(float x, float y, uint32_t rgba, float u = 0, float v = 0) {
  return DrawList::Vertex{x, y, static_cast<uint8_t>(rgba), static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba >> 16),
                          static_cast<uint8_t>(rgba >> 24), u, v};
}

// A 16 x 16 picture: a bright disc with a soft edge on a clear ground, bottom row first.
RasterTexture Disc(bool point = false) {
  std::vector<uint32_t> px(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const float d = std::hypot(x - 7.5f, y - 7.5f);
      const uint32_t a = d < 6 ? 255u : d < 8 ? static_cast<uint32_t>(255 * (8 - d) / 2) : 0u;
      px[static_cast<size_t>(y * 16 + x)] = 0x0040c0f0u | (a << 24);
    }
  RasterTexture t;
  t.Upload(px.data(), 16, 16, true);
  t.point = point;
  return t;
}

struct Scene {
  std::vector<DrawList::Vertex> v;
  std::vector<int> ix;
  void Quad(DrawList::Vertex a, DrawList::Vertex b, DrawList::Vertex c, DrawList::Vertex d) {
    const int base = static_cast<int>(v.size());
    v.insert(v.end(), {a, b, c, d});
    for (int k : {0, 1, 2, 0, 2, 3}) ix.push_back(base + k);
  }
};

// Turned, stretched, translucent and shaded quads over 97 x 83 pixels, some past the edges.
Scene Mixed() {
  Scene s;
  std::mt19937 rnd(11);
  std::uniform_real_distribution<float> pos(-10, 100), size(3, 40), turn(0, 6.3f);
  for (int i = 0; i < 60; ++i) {
    const float cx = pos(rnd), cy = pos(rnd), r = size(rnd), a = turn(rnd);
    const uint32_t col = static_cast<uint32_t>(rnd()) | (i % 3 == 0 ? 0xff000000u : 0x80000000u);
    const uint32_t shade = i % 5 == 0 ? 0xff20ff20u : col;
    if (i % 2 == 0) {  // axis-aligned: copied or stretched as a whole
      const float w = r * (i % 4 == 0 ? 1.0f : 0.37f);
      s.Quad(V(cx, cy + r, col, 0, 1), V(cx, cy, col, 0, 0), V(cx + w, cy, col, 1, 0), V(cx + w, cy + r, col, 1, 1));
      continue;
    }
    DrawList::Vertex q[4];
    for (int k = 0; k < 4; ++k) {
      const float ang = a + 1.5708f * static_cast<float>(k);
      q[k] = V(cx + r * std::cos(ang), cy + r * std::sin(ang), k == 2 ? shade : col, k >= 2 ? 1.0f : 0.0f,
               k == 1 || k == 2 ? 1.0f : 0.0f);
    }
    s.Quad(q[0], q[1], q[2], q[3]);
  }
  return s;
}

TEST(Raster, StripesDrawnApartGiveTheBytesOfTheWholeDraw) {
  const Scene s = Mixed();
  for (bool point : {false, true}) {
    const RasterTexture tex = Disc(point);
    const DrawList::ClipRect clip{5, 3, 80, 70};
    RasterImage whole, striped;
    whole.Resize(97, 83);
    striped.Resize(97, 83);
    Rasterizer r;
    r.SetTarget(&whole);
    r.Fill(nullptr, 0xff302010u);
    r.SetClip(&clip);
    r.DrawTriangles(s.v.data(), s.ix.data(), static_cast<int>(s.ix.size()), &tex);
    r.DrawTriangles(s.v.data(), s.ix.data(), static_cast<int>(s.ix.size()) / 2, nullptr);
    for (int stripe = 0; stripe < 3; ++stripe) {
      Rasterizer part;
      part.SetTarget(&striped);
      part.SetStripe(stripe, 3);
      part.Fill(nullptr, 0xff302010u);
      part.SetClip(&clip);
      part.DrawTriangles(s.v.data(), s.ix.data(), static_cast<int>(s.ix.size()), &tex);
      part.DrawTriangles(s.v.data(), s.ix.data(), static_cast<int>(s.ix.size()) / 2, nullptr);
    }
    EXPECT_EQ(whole.px, striped.px) << (point ? "point" : "bilinear");
    EXPECT_NE(whole.px, std::vector<uint32_t>(whole.px.size(), 0xff302010u)) << "nothing was drawn";
  }
}

TEST(Raster, TrianglesSharingAnEdgeCoverEachPixelOnce) {
  // A half-clear white fan of twelve triangles around (30.3, 29.7) over black: a pixel drawn
  // twice would be brighter, a pixel left out black.
  Scene s;
  const float cx = 30.3f, cy = 29.7f, radius = 25;
  s.v.push_back(V(cx, cy, 0x80ffffffu));
  for (int k = 0; k <= 12; ++k) {
    const float a = 6.2832f * static_cast<float>(k) / 12 + 0.1f;
    s.v.push_back(V(cx + radius * std::cos(a), cy + radius * std::sin(a), 0x80ffffffu));
  }
  for (int k = 1; k <= 12; ++k)
    for (int i : {0, k, k + 1}) s.ix.push_back(i);
  RasterImage img;
  img.Resize(60, 60);
  Rasterizer r;
  r.SetTarget(&img);
  r.Fill(nullptr, 0xff000000u);
  r.DrawTriangles(s.v.data(), s.ix.data(), static_cast<int>(s.ix.size()), nullptr);
  int inside = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      const uint32_t p = img.px[static_cast<size_t>(y * 60 + x)];
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d < radius * 0.96f) {  // well inside the twelve-sided outline
        ++inside;
        ASSERT_EQ(p, 0xff808080u) << "pixel " << x << "," << y;
      } else if (d > radius + 1) {
        ASSERT_EQ(p, 0xff000000u) << "pixel " << x << "," << y;
      }
    }
  EXPECT_GT(inside, 1500);
}

TEST(Raster, AxisAlignedPicturesAreCopiedTexelForPixel) {
  std::vector<uint32_t> px(4 * 3);
  for (int i = 0; i < 12; ++i) px[static_cast<size_t>(i)] = 0xff000000u | static_cast<uint32_t>(i * 20);
  RasterTexture tex;
  tex.Upload(px.data(), 4, 3, false);  // top row first: texel (x, y) holds (y * 4 + x) * 20
  struct Case {
    const char* name;
    float x0, x1;  // the quad's left and right edges (pixels), u from 0 at x0 to 1 at x1
    bool mirrored;
  };
  const Case cases[] = {{"on whole pixels", 2, 6, false},
                        {"between pixels, within a pixel of its size", 2.4f, 6.7f, false},
                        {"mirrored", 2, 6, true}};
  for (const Case& c : cases) {
    RasterImage img;
    img.Resize(10, 6);
    Rasterizer r;
    r.SetTarget(&img);
    r.Fill(nullptr, 0xff000000u);
    Scene s;
    const float u0 = c.mirrored ? 1.0f : 0.0f, u1 = 1.0f - u0;
    s.Quad(V(c.x0, 4, 0xffffffffu, u0, 1), V(c.x0, 1, 0xffffffffu, u0, 0), V(c.x1, 1, 0xffffffffu, u1, 0),
           V(c.x1, 4, 0xffffffffu, u1, 1));
    r.DrawTriangles(s.v.data(), s.ix.data(), 6, &tex);
    const int left = c.x0 == 2.4f ? 3 : 2;  // centred where the quad is: 2.4..6.7 centres on 4.55
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        const int tx = c.mirrored ? 3 - x : x;
        EXPECT_EQ(img.px[static_cast<size_t>((1 + y) * 10 + left + x)], 0xff000000u | static_cast<uint32_t>((y * 4 + tx) * 20))
            << c.name << ": pixel " << left + x << "," << 1 + y;
      }
    EXPECT_EQ(img.px[static_cast<size_t>(2 * 10 + left - 1)], 0xff000000u) << c.name << ": left of the copy";
    EXPECT_EQ(img.px[static_cast<size_t>(2 * 10 + left + 4)], 0xff000000u) << c.name << ": right of the copy";
  }
}

TEST(Raster, TurnedQuadCoversThePixelsOfItsTwoTriangles) {
  // Each quad drawn whole (six indices: one shape) and as its two triangles apart (three and
  // three), over a clear target: the same pixels covered, the same colours within a step.
  const RasterTexture tex = Disc();
  struct Case {
    const char* name;
    float angle, w, h;
    bool textured;
  };
  const Case cases[] = {{"textured, turned a little", 0.2f, 30, 20, true},
                        {"textured, turned far, narrow", 2.1f, 40, 3.5f, true},
                        {"one colour, turned", 0.9f, 25, 25, false},
                        {"textured, past the clip", 0.6f, 90, 70, true}};
  const DrawList::ClipRect clip{4, 6, 52, 47};
  for (const Case& c : cases) {
    Scene s;
    const float cx = 30.4f, cy = 29.3f, ca = std::cos(c.angle), sa = std::sin(c.angle);
    auto at = [&](float x, float y, float u, float v) {
      return V(cx + x * ca - y * sa, cy + x * sa + y * ca, 0xc0ffa040u, u, v);
    };
    s.Quad(at(-c.w / 2, c.h / 2, 0, 1), at(-c.w / 2, -c.h / 2, 0, 0), at(c.w / 2, -c.h / 2, 1, 0), at(c.w / 2, c.h / 2, 1, 1));
    RasterImage whole, apart;
    whole.Resize(60, 60);
    apart.Resize(60, 60);
    Rasterizer r;
    const RasterTexture* t = c.textured ? &tex : nullptr;
    r.SetTarget(&whole);
    r.Fill(nullptr, 0);
    r.SetClip(&clip);
    r.DrawTriangles(s.v.data(), s.ix.data(), 6, t);
    r.SetTarget(&apart);
    r.Fill(nullptr, 0);
    r.SetClip(&clip);
    r.DrawTriangles(s.v.data(), s.ix.data(), 3, t);
    r.DrawTriangles(s.v.data(), s.ix.data() + 3, 3, t);
    int covered = 0;
    for (size_t i = 0; i < whole.px.size(); ++i) {
      const uint32_t p = whole.px[i], q = apart.px[i];
      ASSERT_EQ(p == 0, q == 0) << c.name << ": pixel " << i % 60 << "," << i / 60;
      covered += p != 0;
      for (int k = 0; k < 32; k += 8)
        ASSERT_LE(std::abs(static_cast<int>((p >> k) & 0xff) - static_cast<int>((q >> k) & 0xff)), 1)
            << c.name << ": pixel " << i % 60 << "," << i / 60;
    }
    EXPECT_GT(covered, 50) << c.name;
  }
}

TEST(Raster, KeptStretchedPicturesGiveTheBytesOfResamplingThem) {
  // One picture stretched, shrunk and mirrored, partly past the clip, drawn over three frames
  // through a cache of resampled pictures (noted in the first frame, kept from the second) and
  // drawn without one: every frame the same bytes.
  struct Case {
    const char* name;
    float x0, y0, x1, y1;  // corners; mirrored where x1 < x0 or y1 < y0
  };
  const Case cases[] = {{"stretched", 3.2f, 5.7f, 61.0f, 40.4f},
                        {"shrunk", 10, 10, 21.5f, 19},
                        {"mirrored both ways", 70.3f, 50, 20, 2.5f},
                        {"reaching past the clip", -20, 30, 50, 95}};
  for (bool point : {false, true}) {
    const RasterTexture t = Disc(point);
    PrescaleCache cache;
    for (int frame = 0; frame < 3; ++frame) {
      RasterImage kept, fresh;
      kept.Resize(80, 64);
      fresh.Resize(80, 64);
      const DrawList::ClipRect clip{2, 1, 75, 60};
      Rasterizer withCache, without;
      withCache.SetCache(&cache);
      withCache.SetTarget(&kept);
      without.SetTarget(&fresh);
      for (Rasterizer* r : {&withCache, &without}) {
        r->Fill(nullptr, 0xff203040u);
        r->SetClip(&clip);
      }
      for (const Case& c : cases) {
        Scene s;
        s.Quad(V(c.x0, c.y1, 0xffffffffu, 0, 1), V(c.x0, c.y0, 0xffffffffu, 0, 0), V(c.x1, c.y0, 0xffffffffu, 1, 0),
               V(c.x1, c.y1, 0xffffffffu, 1, 1));
        withCache.DrawTriangles(s.v.data(), s.ix.data(), 6, &t);
        without.DrawTriangles(s.v.data(), s.ix.data(), 6, &t);
      }
      ASSERT_EQ(kept.px, fresh.px) << (point ? "point" : "bilinear") << ", frame " << frame;
      if (frame > 0) {
        EXPECT_GT(cache.keptPixels(), 0u) << "nothing was kept";
      }
      cache.NextFrame();
    }
  }
}

}  // namespace
