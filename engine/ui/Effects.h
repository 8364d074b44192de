#pragma once
// Graphic effects: Shadow draws a copy of its object's graphic behind it, offset by
// effectDistance (canvas units) in effectColor; Outline draws four such copies, one to each
// diagonal. With useGraphicAlpha the copies also take the graphic's own alpha.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {

class Shadow : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
  bool useGraphicAlpha = true;

  // The offsets of the copies (one for a shadow, four for an outline).
  virtual int copyCount() const { return 1; }
  virtual Vector2 copyOffset(int) const { return effectDistance; }

  static void Reflect(Reflector<Shadow>& r);
};

class Outline : public Shadow {
 public:
  int copyCount() const override { return 4; }
  Vector2 copyOffset(int i) const override;
  static void Reflect(Reflector<Outline>&) {}
};

}  // namespace engine
