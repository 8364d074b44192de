// The clip player and clips: play, cross-fade, length, wrap modes, the bound properties, files.
#include "AnimTestUtil.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// The harness `h` is a fixture member, so it exists before a test body creates its first object
// and is destroyed only after the body has returned. Googletest builds a new fixture for each
// test, so no objects or logs are shared through it.
class AnimationTest : public ::testing::Test {
 protected:
  // The component is added first and given its clip afterwards, so nothing that runs inside
  // AddComponent can see the clip or the autoplay flag set here.
  Animation& Make(std::shared_ptr<AnimationClip> clip, bool autoPlay = false) {
    GameObject* g = GameObject::Create("Door");
    Animation& a = g->AddComponent<Animation>();
    a.playAutomatically = autoPlay;
    a.clip = std::move(clip);
    return a;
  }
  // Reads the position back from the Transform, so the tests check what the clip wrote to the
  // object and not just the state's own clock.
  static float X(const Component& c) { return c.transform().localPosition().x; }
  TestHarness h;
};

TEST_F(AnimationTest, PlaysItsClipForItsLengthThenStops) {
  Animation& a = Make(animtest::MoveX("Apri", 0, 4, 2));
  EXPECT_EQ(a.GetClipCount(), 1);
  ASSERT_NE(a["Apri"], nullptr);
  EXPECT_FLOAT_EQ(a["Apri"]->length(), 2.0f);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_TRUE(a.Play("Apri"));
  EXPECT_TRUE(a.isPlaying());
  EXPECT_TRUE(a.IsPlaying("Apri"));
  // The clip covers 4 units in 2 seconds, so one second of frames should give x = 2 and a
  // normalised time of 0.5. The tolerances leave room for the frame steps not landing exactly on
  // the second.
  h.RunFor(1.0);
  EXPECT_NEAR(X(a), 2.0f, 0.1f);
  EXPECT_NEAR(a["Apri"]->normalizedTime(), 0.5f, 0.02f);
  // The total is now 2.1 seconds, just past the clip's length of 2.
  h.RunFor(1.1);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_FLOAT_EQ(X(a), 4.0f);  // the last pose stays
  // No clip of this name was added: Play reports false and logs a warning that carries the name.
  EXPECT_FALSE(a.Play("Chiudi"));
  EXPECT_TRUE(h.HasLog(LogType::Warning, "Chiudi"));
}

TEST_F(AnimationTest, PlaysAutomaticallyWhenEnabledAndAgainWhenReactivated) {
  Animation& a = Make(animtest::MoveX("Burst", 0, 1, 0.5f), true);
  // Make assigns the clip after the component exists, so the object is switched off and on to get
  // an activation that happens with clip and flag in place.
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_TRUE(a.isPlaying());
  h.RunFor(0.6);
  EXPECT_FALSE(a.isPlaying());
  // The second activation must start a finished clip over. The time is read before another frame
  // runs, so it has to be exactly 0.
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_TRUE(a.IsPlaying("Burst"));
  EXPECT_FLOAT_EQ(a["Burst"]->time, 0.0f);
}

TEST_F(AnimationTest, CrossFadeBlendsFromOneClipToTheOther) {
  // Both clips hold a constant, 0 and 10, which makes x a direct reading of the blend: x is 10
  // times the weight of "Right".
  Animation& a = Make(animtest::HoldX("Left", 0, 1));
  a.AddClip(animtest::HoldX("Right", 10, 1), "Right");
  EXPECT_EQ(a.GetClipCount(), 2);
  a.Play("Left");
  h.Step();
  EXPECT_FLOAT_EQ(X(a), 0.0f);
  a.CrossFade("Right", 0.5f);
  // Half of the 0.5 second fade gives weight 0.5 and x = 5. Both clips count as playing until the
  // fade ends.
  h.RunFor(0.25);
  EXPECT_NEAR(X(a), 5.0f, 0.4f);
  EXPECT_TRUE(a.IsPlaying("Left"));
  // 0.6 seconds in total, past the end of the fade: the old clip has stopped and x is the pure
  // value of the new one.
  h.RunFor(0.35);
  EXPECT_FLOAT_EQ(X(a), 10.0f);
  EXPECT_FALSE(a.IsPlaying("Left"));
  EXPECT_TRUE(a.IsPlaying("Right"));
}

TEST_F(AnimationTest, StateSpeedAndTimeCanBeSetByHand) {
  Animation& a = Make(animtest::MoveX("Face", 0, 10, 1));
  a.Play("Face");
  // With speed 0 the clock stands still, so the time set by hand survives half a second of frames:
  // 0.3 of a move from 0 to 10 is 3. A frozen state still counts as playing; Stop ends it and
  // rewinds its time to 0.
  a["Face"]->speed = 0;
  a["Face"]->SetNormalizedTime(0.3f);
  h.RunFor(0.5);
  EXPECT_NEAR(X(a), 3.0f, 1e-4f);
  EXPECT_TRUE(a.isPlaying());
  a.Stop();
  EXPECT_FALSE(a.isPlaying());
  EXPECT_FLOAT_EQ(a["Face"]->time, 0.0f);
}

// `at` is the number of seconds given to a one-second clip that moves from 0 to 10, so `expected`
// is ten times the wrapped time.
struct WrapCase {
  WrapMode mode;
  float at;
  float expected;
  bool playing;
};
// AnimationTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AnimationWrap : public AnimationTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(AnimationWrap, WrapModeDecidesWhatFollowsTheEnd) {
  Animation& a = Make(animtest::MoveX("M", 0, 10, 1, GetParam().mode));
  a.Play("M");
  // One direct Update jumps past the end in a single step, so the time is exact and does not
  // depend on the harness's frames.
  a.Update(GetParam().at);
  EXPECT_NEAR(X(a), GetParam().expected, 1e-3f);
  EXPECT_EQ(a.isPlaying(), GetParam().playing);
}

// Loop turns 1.25 into 0.25, giving 2.5; PingPong runs back to 0.75, giving 7.5. Once and
// ClampForever both end at 10 and differ in whether the player still counts as playing.
INSTANTIATE_TEST_SUITE_P(Modes, AnimationWrap,
                         ::testing::Values(WrapCase{WrapMode::Once, 1.5f, 10, false},
                                           WrapCase{WrapMode::Loop, 1.25f, 2.5f, true},
                                           WrapCase{WrapMode::PingPong, 1.25f, 7.5f, true},
                                           WrapCase{WrapMode::ClampForever, 3, 10, true}));

// A component with a float field, animated through reflection.
class AnimProbeField : public Component {
 public:
  float intensity = 0;
  bool lit = false;
  // The strings registered here are the property names that the curves below use to reach the
  // fields.
  static void Reflect(Reflector<AnimProbeField>& r) { r.Field("intensity", &AnimProbeField::intensity).Field("lit", &AnimProbeField::lit); }
};

TEST_F(AnimationTest, ClipsDriveTransformsActiveFlagsColoursAndFields) {
  GameObject* root = GameObject::Create("Root");
  GameObject* arm = GameObject::Create("Arm", &root->transform());
  GameObject* hand = GameObject::Create("Hand", &arm->transform());
  auto& sr = hand->AddComponent<SpriteRenderer>();
  auto& probe = hand->AddComponent<AnimProbeField>();
  AnimationClip clip;
  clip.SetCurve("Arm", "Transform", "localEulerAngles.z", Curve::Linear(0, 0, 1, 90));
  // Two curves drive separate axes of one rotation. Checking both angles afterwards shows that
  // writing one axis does not lose the other.
  clip.SetCurve("Arm", "Transform", "localEulerAngles.x", Curve::Linear(0, 0, 1, 30));
  clip.SetCurve("Arm/Hand", "Transform", "localScale.y", Curve::Linear(0, 1, 1, 3));
  clip.SetCurve("Arm/Hand", "SpriteRenderer", "color.a", Curve::Linear(0, 1, 1, 0));
  clip.SetCurve("Arm/Hand", "AnimProbeField", "intensity", Curve::Linear(0, 0, 1, 2));
  clip.SetCurve("Arm/Hand", "AnimProbeField", "lit", Curve::Constant(0, 1, 1));
  // The infinite tangent makes the curve a step: it stays at 1 until the key at 0.75 and then
  // drops to 0, so the object is active at 0.5 and inactive at 0.8.
  clip.SetCurve("Arm/Hand", "GameObject", "active", Curve(std::vector<CurveKey>{CurveKey(0, 1, 0, Math::Infinity), CurveKey(0.75f, 0, 0, 0)}));
  clip.SetCurve("Arm/Missing", "Transform", "localPosition.x", Curve::Linear(0, 0, 1, 1));  // ignored
  // Samples the clip on the hierarchy directly, with no player component. Halfway, the linear
  // curves give 45 and 15 degrees, scale 2, alpha 0.5 and intensity 1.
  clip.SampleAnimation(*root, 0.5f);
  Vector3 e = arm->transform().localEulerAngles();
  EXPECT_NEAR(e.z, 45, 1e-2f);
  EXPECT_NEAR(e.x, 15, 1e-2f);
  EXPECT_NEAR(hand->transform().localScale().y, 2, 1e-4f);
  EXPECT_NEAR(sr.color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(probe.intensity, 1, 1e-4f);
  EXPECT_TRUE(probe.lit);
  EXPECT_TRUE(hand->activeSelf());
  clip.SampleAnimation(*root, 0.8f);
  EXPECT_FALSE(hand->activeSelf());
}

TEST_F(AnimationTest, EventsOfTheClipPlayerReachTheObject) {
  auto c = animtest::MoveX("Fx", 0, 1, 1);
  c->AddEvent(AnimationEvent{0.5f, "Boom", 0, 2.5f, ""});
  Animation& a = Make(c);
  // The probe registers fields but no method, so the event finds a component on the object and
  // still has nothing to call.
  auto& probe = a.gameObject().AddComponent<AnimProbeField>();
  (void)probe;
  a.Play();
  h.RunFor(0.6);
  EXPECT_TRUE(h.HasLog(LogType::Warning, "'Boom'"));  // nobody has Boom: a warning, no crash
}

TEST_F(AnimationTest, DestroyedTargetsAreSkipped) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", &root->transform());
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Wiggle";
  clip->wrapMode = WrapMode::Loop;
  clip->SetCurve("Child", "Transform", "localPosition.y", Curve::Linear(0, 0, 1, 1));
  Animation& a = root->AddComponent<Animation>();
  a.clip = clip;
  a.Play();
  // These steps let the clip run while the child is alive, so the later ones meet a target that
  // disappeared during play.
  h.Step(3);
  Destroy(child);
  h.Step(3);  // the bound transform is gone: nothing to write, nothing breaks
  EXPECT_TRUE(a.isPlaying());
}

struct BadClip {
  const char* json;
  const char* message;
};
class ClipErrors : public ::testing::TestWithParam<BadClip> {};

// Only DataError is caught, so another exception type fails the test too. The message is matched
// by fragment and its remaining wording is free to change.
TEST_P(ClipErrors, BadClipFilesAreRefused) {
  try {
    AnimationClip::FromJson(GetParam().json, "Bad");
    FAIL() << "accepted";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ClipErrors,
    ::testing::Values(BadClip{"[]", "expected an object"},
                      BadClip{R"({"length": -1})", "negative"},
                      BadClip{R"({"wrapMode": "Sometimes"})", "unknown wrapMode"},
                      BadClip{R"({"curves": [{"path": "", "keys": [[0, 1]]}]})", "property"},
                      BadClip{R"({"curves": [{"property": "localPosition.x", "keys": 3}]})", "curves[0]"},
                      BadClip{R"({"events": [{"time": 1}]})", "function"},
                      BadClip{R"({"spriteCurves": [{"keys": [{"time": 0, "sprite": "A/B"}]}]})", "cannot be loaded"}));

TEST(AnimationClipFile, ReadsCurvesEventsAndLength) {
  // The two curves use the two accepted spellings, "keys" directly or inside a "curve" object. The
  // events are listed out of time order on purpose, for the sorting check below.
  auto c = AnimationClip::FromJson(R"({
      "frameRate": 30, "wrapMode": "Loop",
      "curves": [{"path": "", "type": "Transform", "property": "localPosition.x", "keys": [[0, 0, 0, 0], [2, 4, 0, 0]]},
                 {"path": "A", "type": "Transform", "property": "localScale.x", "curve": {"keys": [[0, 1], [1, 2]]}}],
      "events": [{"time": 1.5, "function": "Hit", "intParameter": 2}, {"time": 0.5, "function": "Go"}]})",
                                   "Swing");
  EXPECT_EQ(c->name, "Swing");
  // The file gives no length: 2 comes from the last key of the longer curve.
  EXPECT_FLOAT_EQ(c->length(), 2.0f);
  EXPECT_TRUE(c->isLooping());
  EXPECT_FLOAT_EQ(c->frameRate, 30.0f);
  ASSERT_EQ(c->curves.size(), 2u);
  // Both tangents are 0, so the curve eases in and out symmetrically and passes the midpoint, 2,
  // at half time.
  EXPECT_FLOAT_EQ(c->curves[0].curve.Evaluate(1), 2.0f);
  ASSERT_EQ(c->events.size(), 2u);
  EXPECT_EQ(c->events[0].functionName, "Go");  // sorted by time
  EXPECT_EQ(c->events[1].intParameter, 2);
  EXPECT_FLOAT_EQ(c->WrapTime(2.5f), 0.5f);
}

}  // namespace

// Stands outside the unnamed namespace; the class name still resolves because such a namespace's
// members are visible in the scope around it.
ENGINE_REGISTER_COMPONENT(AnimProbeField, engine::Component)
