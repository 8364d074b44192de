#pragma once
// Internal: the pages of the process's glyph atlas (see Font.h).
namespace engine {
class Texture2D;
namespace render_detail {
// The atlas page a laid-out glyph refers to (LaidOutGlyph::atlasPage); null when unknown.
const Texture2D* GlyphPage(int page);
}  // namespace render_detail
}  // namespace engine
