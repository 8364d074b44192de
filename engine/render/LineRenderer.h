#pragma once
// Lines and trails: ribbons of a width along a list of points, facing the camera.
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"

namespace engine {

// A colour ramp from a start colour to an end colour.
struct Gradient {
  Color startColor = Color::white();
  Color endColor = Color::white();
  Color Evaluate(float t) const { return Color::Lerp(startColor, endColor, t); }
  static void Reflect(Reflector<Gradient>& r);
};

// Width at a point: widthCurve (when it has keys) times widthMultiplier, else the blend from
// startWidth to endWidth times widthMultiplier. Colour: the blend from startColor to endColor,
// times the material's tint. Points are in world space (useWorldSpace) or in the object's space.
class LineRenderer : public Renderer {
 public:
  LineRenderer();

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int n);  // new points are zero
  void SetPosition(int index, const Vector3& p);  // out of range: logged, ignored
  Vector3 GetPosition(int index) const;           // out of range: zero
  void SetPositions(const std::vector<Vector3>& points);
  const std::vector<Vector3>& GetPositions() const { return positions_; }

  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Curve widthCurve;  // over 0..1 of the line's length; empty = startWidth..endWidth
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;
  bool loop = false;
  int numCapVertices = 0;     // round ends made of this many extra points (0 = square ends)
  int numCornerVertices = 0;  // round joints made of this many extra points

  Gradient colorGradient() const { return {startColor, endColor}; }
  void SetColorGradient(Gradient g) { startColor = g.startColor; endColor = g.endColor; }
  // The width at t (0..1 along the line).
  float WidthAt(float t) const;

  Bounds bounds() const override;
  void Draw(DrawContext& ctx) override;
  static void Reflect(Reflector<LineRenderer>& r);

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;

 private:
  std::vector<Vector3> positionsCopy() const { return positions_; }
  void SetPositionsValue(std::vector<Vector3> p) { positions_ = std::move(p); }
  std::vector<Vector3> positions_;
  mutable std::vector<Vector3> scratch_;
};

// Leaves a fading ribbon behind a moving object: a point is added when the object has moved
// minVertexDistance since the last one (while emitting), and each point lives `time` seconds of
// game time. Width and colour go from start (newest point, at the object) to end (oldest).
class TrailRenderer : public Renderer {
 public:
  TrailRenderer();

  float time = 5.0f;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Curve widthCurve;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool emitting = true;
  float minVertexDistance = 0.1f;
  int numCapVertices = 0;
  int numCornerVertices = 0;
  bool autodestruct = false;  // destroy the object once it stands still and the trail is empty

  Gradient colorGradient() const { return {startColor, endColor}; }
  void SetColorGradient(Gradient g) { startColor = g.startColor; endColor = g.endColor; }

  // Removes every point.
  void Clear();
  // Adds a point now (as if the object had moved there).
  void AddPosition(const Vector3& p);
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;  // 0 = oldest

  Bounds bounds() const override;
  void Draw(DrawContext& ctx) override;
  void OnEnable() override;
  void LateUpdate() override;
  static void Reflect(Reflector<TrailRenderer>& r);

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;

 private:
  struct Point {
    Vector3 position;
    double born;
  };
  void Expire();
  std::vector<Point> points_;
  mutable std::vector<Vector3> scratch_;
  mutable std::vector<float> scratchT_;
  double lastMoveTime_ = 0;
};

}  // namespace engine
