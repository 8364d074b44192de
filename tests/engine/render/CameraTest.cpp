// Cameras: conversions, rays, viewports, the main camera.
#include "RenderTestUtil.h"

#include "engine/core/Screen.h"

using namespace engine;

namespace {

struct ConversionCase {
  const char* name;
  bool orthographic;
  Vector3 position;
  Vector3 euler;
  // In fractions of the screen: x, y, width and height, with y counted from the bottom.
  Rect viewport;
  Vector3 world;
};

class CameraConversions : public ::testing::TestWithParam<ConversionCase> {
 protected:
  Engine engine_;
};

// Sends one world point through each conversion and back. In the OrthoCorner case, at 48 px per
// unit, the point is 5 units left of the camera and 6 above it, so it lands at x = 270 - 240 = 30,
// y = 480 + 288 = 768, with a depth of 3 + 10 = 13.
TEST_P(CameraConversions, WorldScreenViewportRoundTrips) {
  const ConversionCase& c = GetParam();
  Screen::SetSize(540, 960);
  auto* g = GameObject::Create("Cam");
  g->transform().SetPosition(c.position);
  g->transform().SetEulerAngles(c.euler);
  auto& cam = g->AddComponent<Camera>();
  cam.orthographic = c.orthographic;
  cam.rect = c.viewport;
  Vector3 s = cam.WorldToScreenPoint(c.world);
  // The way back needs the depth in s.z; with x and y alone a screen point stands for a whole line
  // in the world.
  Vector3 back = cam.ScreenToWorldPoint(s);
  EXPECT_NEAR(back.x, c.world.x, 1e-3f);
  EXPECT_NEAR(back.y, c.world.y, 1e-3f);
  EXPECT_NEAR(back.z, c.world.z, 1e-3f);
  Vector3 v = cam.WorldToViewportPoint(c.world);
  Vector3 vs = cam.ViewportToScreenPoint(v);
  // Pixels get a wider tolerance than viewport fractions, because a fraction's rounding error is
  // multiplied by up to 960.
  EXPECT_NEAR(vs.x, s.x, 1e-2f);
  EXPECT_NEAR(vs.y, s.y, 1e-2f);
  Vector3 sv = cam.ScreenToViewportPoint(s);
  EXPECT_NEAR(sv.x, v.x, 1e-5f);
  EXPECT_NEAR(sv.y, v.y, 1e-5f);
  // z is the distance in front of the camera along its view direction.
  EXPECT_NEAR(s.z, Vector3::Dot(c.world - c.position, g->transform().forward()), 1e-3f);
  // A ray through the screen point passes through the world point.
  Ray r = cam.ScreenPointToRay(s);
  Vector3 toPoint = c.world - r.origin;
  // The cross product of two unit vectors has the sine of their angle as its length, so a value
  // near zero means that the ray and the line to the point are parallel.
  EXPECT_LT(Vector3::Cross(toPoint.normalized(), r.direction).magnitude(), 1e-3f);
}

// The cases vary one thing at a time: position, roll, part of the screen, projection and turn. A
// partial viewport matters because its offset and size must enter both directions of each
// conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraConversions,
    ::testing::Values(ConversionCase{"OrthoCentre", true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {0, 0, 0}},
                      ConversionCase{"OrthoCorner", true, {1, 2, -10}, {0, 0, 0}, {0, 0, 1, 1}, {-4, 8, 3}},
                      ConversionCase{"OrthoRolled", true, {0, 0, -10}, {0, 0, 180}, {0, 0, 1, 1}, {2, 3, 0}},
                      ConversionCase{"OrthoTopHalf", true, {0, 0, -10}, {0, 0, 0}, {0, 0.5f, 1, 0.5f}, {1, -2, 0}},
                      ConversionCase{"PerspectiveAhead", false, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {1, 2, 5}},
                      ConversionCase{"PerspectiveTurned", false, {3, 1, 0}, {20, -35, 0}, {0, 0, 1, 1}, {-2, -1, 6}},
                      ConversionCase{"PerspectiveLeftHalf", false, {0, 0, 0}, {0, 90, 0}, {0, 0, 0.5f, 1}, {8, 1, -1}}),
    [](const ::testing::TestParamInfo<ConversionCase>& i) { return std::string(i.param.name); });

TEST(CameraMaths, KnownPointsOfAnOrthographicCamera) {
  Engine engine;
  Screen::SetSize(540, 960);
  auto* g = GameObject::Create("Cam");
  g->transform().SetPosition(Vector3(0, 0, -10));
  auto& cam = g->AddComponent<Camera>();
  EXPECT_FLOAT_EQ(cam.aspect(), 540.0f / 960.0f);
  EXPECT_EQ(cam.pixelWidth(), 540);
  // Size 10: 20 units of height over 960 px (48 px per unit), origin at the centre.
  Vector3 s = cam.WorldToScreenPoint(Vector3(1, 10, 0));
  EXPECT_NEAR(s.x, 270 + 48, 1e-3f);
  EXPECT_NEAR(s.y, 960, 1e-3f);
  EXPECT_NEAR(s.z, 10, 1e-4f);
  // The lower left corner is half a view away from the centre: 10 units down and 10 * 540 / 960 =
  // 5.625 to the left. The z of 10 puts the point on the world plane z = 0.
  Vector3 w = cam.ScreenToWorldPoint(Vector3(0, 0, 10));
  EXPECT_NEAR(w.x, -10 * 540.0f / 960.0f, 1e-4f);
  EXPECT_NEAR(w.y, -10, 1e-4f);
  EXPECT_NEAR(w.z, 0, 1e-4f);
  Ray r = cam.ScreenPointToRay(Vector3(270, 480, 0));
  EXPECT_EQ(r.direction, Vector3(0, 0, 1));
  // Rays begin on the near plane and not at the camera itself, so anything closer than that is not
  // hit.
  EXPECT_NEAR(r.origin.z, -10 + cam.nearClipPlane, 1e-5f);
  // The clip-space matrices agree with the conversions.
  Vector4 clip = cam.projectionMatrix() * (cam.worldToCameraMatrix() * Vector4(1, 10, 0, 1));
  // The top edge of the view must be 1 in clip space after the division by w.
  EXPECT_NEAR(clip.y / clip.w, 1, 1e-5f);
}

// Half of the 90 degrees lies above the view axis, so the ray through the middle of the top edge
// rises at 45 degrees. Its origin has the near distance along z, which is shorter than the
// distance along the slanted ray.
TEST(CameraMaths, PerspectiveRayThroughACornerFollowsTheFieldOfView) {
  Engine engine;
  Screen::SetSize(400, 400);
  auto* g = GameObject::Create("Cam");
  auto& cam = g->AddComponent<Camera>();
  cam.orthographic = false;
  cam.fieldOfView = 90;
  Ray centre = cam.ViewportPointToRay(Vector3(0.5f, 0.5f, 0));
  EXPECT_EQ(centre.direction, Vector3(0, 0, 1));
  Ray top = cam.ViewportPointToRay(Vector3(0.5f, 1, 0));
  EXPECT_NEAR(Vector3::Angle(top.direction, Vector3::forward()), 45, 1e-3f);
  EXPECT_NEAR(top.origin.z, cam.nearClipPlane, 1e-5f);
}

// The tagged camera wins although it was created second. Once its object is inactive the untagged
// one takes over, and with that disabled too the answer is null, so callers must be ready for no
// camera.
TEST(CameraMaths, MainCameraPrefersTheTaggedOne) {
  Engine engine;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* a = GameObject::Create("A");
  auto& ca = a->AddComponent<Camera>();
  auto* b = GameObject::Create("B");
  b->tag = "MainCamera";
  auto& cb = b->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &cb);
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  b->SetActive(false);
  EXPECT_EQ(Camera::main(), &ca);
  ca.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}

class SplitScreen : public rtest::RenderTest {};

TEST_F(SplitScreen, TwoCamerasShareTheScreenByTheirRectangles) {
  Camera& bottom = MakeCamera(Color(1, 0, 0, 1), 5, "Bottom");
  bottom.rect = Rect(0, 0, 1, 0.5f);
  Camera& top = MakeCamera(Color(0, 0, 1, 1), 5, "Top");
  top.rect = Rect(0, 0.5f, 1, 0.5f);
  // The sprite at the origin is far outside this camera's view, so white in the top half would
  // mean that the bottom camera drew beyond its rectangle.
  top.transform().SetPosition(Vector3(100, 0, -10));  // looks elsewhere
  MakeSprite(rtest::SolidSprite(Color32(255, 255, 255, 255)), Vector3(0, 0, 0));
  Frame();
  EXPECT_COLOR(Pixel(10, 10), Color32(255, 0, 0, 255));
  EXPECT_COLOR(Pixel(10, 190), Color32(0, 0, 255, 255));
  // The bottom camera shows 10 world units over its 100 px of height (and, at aspect 2, 20 over
  // its width): the unit sprite at its centre is 10 px square.
  EXPECT_COLOR(Pixel(100, 50), Color32(255, 255, 255, 255));
  // The sprite covers 95 to 105 in both directions, so an offset of 3 is inside it and an offset
  // of 7 shows the background.
  EXPECT_COLOR(Pixel(100 + 3, 50 + 3), Color32(255, 255, 255, 255));
  EXPECT_COLOR(Pixel(100 + 7, 50), Color32(255, 0, 0, 255));
  EXPECT_COLOR(Pixel(100, 50 + 7), Color32(255, 0, 0, 255));
  EXPECT_COLOR(Pixel(100, 150), Color32(0, 0, 255, 255));
  // Screen points of the bottom camera stay in its half.
  EXPECT_NEAR(bottom.WorldToScreenPoint(Vector3(0, 5, 0)).y, 100, 1e-3f);
  // The top camera's lower edge and the bottom camera's upper edge are the same screen line, y =
  // 100.
  EXPECT_NEAR(top.WorldToScreenPoint(Vector3(100, -5, 0)).y, 100, 1e-3f);
}

TEST_F(SplitScreen, CullingMaskHidesLayersFromACamera) {
  Camera& cam = MakeCamera();
  auto& s = MakeSprite(rtest::SolidSprite(Color32(255, 255, 255, 255)), Vector3(0, 0, 0));
  s.gameObject().layer = 8;
  // Layer n is bit n of the mask, so this value shows everything except layer 8, and the one used
  // further down shows layer 8 alone.
  cam.cullingMask = LayerMask(~(1 << 8));
  Frame();
  EXPECT_COLOR(Pixel(100, 100), Color32(0, 0, 0, 255));
  cam.cullingMask = LayerMask(1 << 8);
  Frame();
  EXPECT_COLOR(Pixel(100, 100), Color32(255, 255, 255, 255));
}

// The sprite is on layer 9, which only the upper camera shows, so white in the centre must come
// from that camera. Its Depth clear leaves colours alone, and the green below stays visible around
// the sprite.
TEST_F(SplitScreen, HigherDepthDrawsLaterAndDepthClearKeepsThePicture) {
  Camera& under = MakeCamera(Color(0, 1, 0, 1), 5, "Under");
  under.depth = 0;
  Camera& over = MakeCamera(Color(1, 0, 1, 1), 5, "Over");
  over.depth = 1;
  over.clearFlags = CameraClearFlags::Depth;
  over.cullingMask = LayerMask(1 << 9);
  auto& s = MakeSprite(rtest::SolidSprite(Color32(255, 255, 255, 255)), Vector3(0, 0, 0));
  s.gameObject().layer = 9;
  under.cullingMask = LayerMask(1 << 0);
  Frame();
  EXPECT_COLOR(Pixel(10, 10), Color32(0, 255, 0, 255));        // the lower camera's clear stays
  EXPECT_COLOR(Pixel(100, 100), Color32(255, 255, 255, 255));  // drawn by the upper camera
  // A solid colour clear wipes the whole viewport, so the upper camera's magenta now replaces the
  // green.
  over.clearFlags = CameraClearFlags::SolidColor;
  Frame();
  EXPECT_COLOR(Pixel(10, 10), Color32(255, 0, 255, 255));
}

}  // namespace
