// The state-machine player: parameters, transitions, cross-fades, Play, events, layers.
#include "AnimTestUtil.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// Receives animation events by name (registered so that events can find its methods).
class AnimEventProbe : public Component {
 public:
  // `steps` and `words` keep the arguments in call order, so a test can check how often an event
  // fired as well as what it passed.
  std::vector<int> steps;
  std::vector<std::string> words;
  int plain = 0;
  void Passo(int n) { steps.push_back(n); }
  void Parla(std::string w) { words.push_back(std::move(w)); }
  void Batti() { ++plain; }
  // An event finds its method by the string given here. The three signatures cover an int
  // argument, a string argument and none.
  static void Reflect(Reflector<AnimEventProbe>& r) {
    r.Method("Passo", &AnimEventProbe::Passo).Method("Parla", &AnimEventProbe::Parla).Method("Batti", &AnimEventProbe::Batti);
  }
};

// A test fills `clips` first and calls Make afterwards, because the controller asks for its clips
// by name while its JSON is being read.
class AnimatorTest : public ::testing::Test {
 protected:
  // The lambda stands in for the resource lookup. A name that is not in `clips` gives null, which
  // the error cases below rely on to get "no clip".
  std::shared_ptr<AnimatorController> Load(const std::string& json) {
    return AnimatorController::FromJson(json, "Test", [this](const std::string& path) {
      auto it = clips.find(path);
      return it == clips.end() ? nullptr : it->second;
    });
  }
  // The probe sits on the same object as the Animator, where the events are delivered. `probe` is
  // a plain pointer for the tests to read and owns nothing.
  Animator& Make(const std::string& json) {
    GameObject* g = GameObject::Create("Frog");
    probe = &g->AddComponent<AnimEventProbe>();
    Animator& a = g->AddComponent<Animator>();
    a.runtimeAnimatorController = Load(json);
    return a;
  }
  float X(const Animator& a) const { return a.transform().localPosition().x; }

  // Declared first, so the harness is built before the other members and destroyed after them.
  TestHarness h;
  std::map<std::string, std::shared_ptr<AnimationClip>> clips;
  AnimEventProbe* probe = nullptr;
};

// Idle leaves only on the trigger, and Jump leaves only by its exit time of 1, which is one full
// pass of its clip. Both transitions have duration 0, so the state changes without a blend.
// "Fermo" appears in no condition.
const char* kJump = R"({
  "parameters": [{"name": "Salta", "type": "Trigger"}, {"name": "Fermo", "type": "Bool", "default": true}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
    {"name": "Idle", "clip": "Idle", "transitions": [
      {"to": "Jump", "conditions": [{"mode": "If", "parameter": "Salta"}], "duration": 0}]},
    {"name": "Jump", "clip": "Jump", "transitions": [
      {"to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0}]}
  ]}]})";

TEST_F(AnimatorTest, TriggerMovesTheMachineToItsStateAndIsConsumed) {
  clips["Idle"] = animtest::HoldX("Idle", 0, 1);
  clips["Jump"] = animtest::MoveX("Jump", 0, 4, 0.5f);
  Animator& a = Make(kJump);
  // The first step puts the machine in its default state before the trigger is set.
  h.Step();
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // A state answers to its short name and to the name prefixed by its layer.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
  a.SetTrigger("Salta");
  // A pending trigger reads as true until a transition uses it up.
  EXPECT_TRUE(a.GetBool("Salta"));
  h.Step();
  AnimatorStateInfo s = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(s.IsName("Jump"));
  EXPECT_FLOAT_EQ(s.length, 0.5f);
  EXPECT_FALSE(a.GetBool("Salta"));  // consumed by the transition
  // The jump covers 4 units in 0.5 seconds, so 0.25 seconds give about 2. The tolerance of 0.15
  // equals roughly 0.02 seconds of movement.
  h.RunFor(0.25);
  EXPECT_NEAR(X(a), 2.0f, 0.15f);
  // The exit time brings it back once the jump has played.
  h.RunFor(0.35);
  // 0.6 seconds have passed since the jump began, more than its 0.5. Idle holds x at exactly 0, so
  // an exact comparison is possible.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FLOAT_EQ(X(a), 0.0f);
}

TEST_F(AnimatorTest, TriggerSetBeforeTheStateCanUseItWaitsForIt) {
  // No default state is named, and the first one listed is entered. The states have no clips, so
  // only the state logic is under test.
  Animator& a = Make(R"({"parameters": [{"name": "Go", "type": "Trigger"}],
    "layers": [{"states": [
      {"name": "A", "transitions": [{"to": "B", "hasExitTime": true, "exitTime": 0.5, "duration": 0}]},
      {"name": "B", "transitions": [{"to": "C", "conditions": [{"mode": "If", "parameter": "Go"}], "duration": 0}]},
      {"name": "C"}]}]})");
  a.SetTrigger("Go");  // A ignores it; B takes it when it is entered
  a.Update(0.25f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
  // At 0.55 seconds in total A has passed its exit time and B is entered. The trigger is already
  // set, yet this Update stops at B; the next one makes the second move and reaches C.
  a.Update(0.3f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));
  a.Update(0.01f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("C"));
}

// `threshold` and `set` are floats for all parameter types: the test casts `set` to int for Int
// and compares it with 0 for Bool.
struct ConditionCase {
  const char* type;
  const char* mode;
  float threshold;
  float set;  // the value given to the parameter
  bool moves;
};
class AnimatorConditions : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditions, ConditionDecidesTheTransition) {
  const ConditionCase& c = GetParam();
  // The JSON is pieced together from raw strings with the case's values between them.
  // std::to_string writes the threshold with decimals, so an Int parameter gets a threshold such
  // as 3.000000.
  std::string json = std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type + R"("}],
    "layers": [{"states": [
      {"name": "A", "transitions": [{"to": "B", "duration": 0, "conditions": [{"mode": ")" + c.mode +
                     R"(", "parameter": "P", "threshold": )" + std::to_string(c.threshold) + R"(}]}]},
      {"name": "B"}]}]})";
  Animator& a = Make(json);
  std::string type = c.type;
  // The setter has to match the declared type, since a value written through the wrong one is not
  // stored, as the test of unknown parameters shows.
  if (type == "Float") a.SetFloat("P", c.set);
  else if (type == "Int") a.SetInteger("P", static_cast<int>(c.set));
  else a.SetBool("P", c.set != 0);
  // The transition has duration 0, so a single Update is enough to arrive in B.
  a.Update(0.1f);
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).IsName("B"), c.moves);
}

// The case with 0.5 against 0.5 fixes "Greater" as a strict comparison; 0.5 is exact in binary, so
// the equality is a true one. IfNot is tried with both values, because it has to move on false and
// stay on true.
INSTANTIATE_TEST_SUITE_P(Modes, AnimatorConditions,
                         ::testing::Values(ConditionCase{"Float", "Greater", 0.5f, 0.6f, true},
                                           ConditionCase{"Float", "Greater", 0.5f, 0.5f, false},
                                           ConditionCase{"Float", "Less", 0.5f, 0.4f, true},
                                           ConditionCase{"Int", "Equals", 3, 3, true},
                                           ConditionCase{"Int", "Equals", 3, 2, false},
                                           ConditionCase{"Int", "NotEqual", 3, 2, true},
                                           ConditionCase{"Int", "Greater", 3, 4, true},
                                           ConditionCase{"Bool", "If", 0, 1, true},
                                           ConditionCase{"Bool", "IfNot", 0, 1, false},
                                           ConditionCase{"Bool", "IfNot", 0, 0, true}));

TEST_F(AnimatorTest, CrossFadeBlendsTwoPositions) {
  clips["Left"] = animtest::HoldX("Left", 0, 1);
  clips["Right"] = animtest::HoldX("Right", 10, 1);
  Animator& a = Make(R"({"layers": [{"states": [{"name": "Left", "clip": "Left"}, {"name": "Right", "clip": "Right"}]}]})");
  a.Update(0.1f);
  EXPECT_FLOAT_EQ(X(a), 0.0f);
  a.CrossFade("Right", 0.5f);  // half of Left's one-second length
  // Half of the half-second fade has passed, so x is 10 times 0.5. The time is passed in directly,
  // which is why the tolerances can be this tight.
  a.Update(0.25f);
  EXPECT_TRUE(a.IsInTransition(0));
  // While the fade runs, the target is reported as the next state. It becomes the current one when
  // the fade ends, at 0.55 seconds in total below.
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Right"));
  EXPECT_NEAR(a.GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-4f);
  EXPECT_NEAR(X(a), 5.0f, 1e-3f);
  a.Update(0.3f);
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Right"));
  EXPECT_FLOAT_EQ(X(a), 10.0f);
}

TEST_F(AnimatorTest, TransitionWithDurationFadesOnGameTime) {
  clips["Idle"] = animtest::HoldX("Idle", 0, 1);
  clips["Jump"] = animtest::HoldX("Jump", 8, 1);
  // With "fixedDuration" the 0.4 is a number of seconds; the fade runs on the harness's frames
  // here and not on direct updates.
  Animator& a = Make(R"({"parameters": [{"name": "Salta", "type": "Trigger"}],
    "layers": [{"states": [
      {"name": "Idle", "clip": "Idle", "transitions": [
        {"to": "Jump", "conditions": [{"mode": "If", "parameter": "Salta"}], "duration": 0.4, "fixedDuration": true}]},
      {"name": "Jump", "clip": "Jump"}]}]})");
  h.Step();
  a.SetTrigger("Salta");
  // This step consumes the trigger and begins the fade.
  h.Step();
  EXPECT_TRUE(a.IsInTransition(0));
  // 0.2 of 0.4 seconds is half the fade, so x is near 4. At 20 units per second the tolerance of
  // 0.5 covers 0.025 seconds of frame error.
  h.RunFor(0.2);
  EXPECT_NEAR(X(a), 4.0f, 0.5f);
  h.RunFor(0.3);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Jump"));
  EXPECT_FLOAT_EQ(X(a), 8.0f);
}

TEST_F(AnimatorTest, PlayAtANormalisedTimeSamplesThere) {
  clips["Move"] = animtest::MoveX("Move", 0, 10, 2);
  clips["Idle"] = animtest::HoldX("Idle", 0, 1);
  Animator& a = Make(R"({"layers": [{"states": [{"name": "Idle", "clip": "Idle"}, {"name": "Move", "clip": "Move"}]}]})");
  // The last argument is a fraction of the state's length: 0.5 of a two-second clip is the
  // one-second mark. The state info shows the change at once, before an Update.
  a.Play("Move", 0, 0.5f);
  AnimatorStateInfo s = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(s.IsName("Move"));
  EXPECT_FLOAT_EQ(s.normalizedTime, 0.5f);
  // An Update of zero seconds writes the pose without moving the clock, so x is the value at
  // exactly half the clip.
  a.Update(0);
  EXPECT_NEAR(X(a), 5.0f, 1e-4f);
  // Half a second is a quarter of the two-second clip: 0.5 becomes 0.75 and x becomes 7.5.
  a.Update(0.5f);
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
  EXPECT_NEAR(X(a), 7.5f, 1e-4f);
  // Without a time, playing the state already playing keeps its time; another starts at 0.
  a.Play("Move");
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
  // Layer -1 names no particular layer; the state is found by its hash alone.
  a.Play(Animator::StringToHash("Idle"), -1);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  // A clip that plays once holds its last pose past the end.
  a.Play("Move", 0, 0);
  // Three seconds on a two-second clip: the normalised time runs on to 1.5 while the pose stays at
  // the last key.
  a.Update(3);
  EXPECT_FLOAT_EQ(X(a), 10.0f);
  EXPECT_GT(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  // An unknown state is refused with a warning and nothing changes.
  a.Play("Nowhere");
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Move"));
  EXPECT_TRUE(h.HasLog(LogType::Warning, "state could not be found"));
}

TEST_F(AnimatorTest, HasStateAndLayers) {
  Animator& a = Make(R"({"layers": [
      {"name": "Base Layer", "states": [{"name": "Idle"}, {"name": "Run"}]},
      {"name": "Faccia", "weight": 0.5, "states": [{"name": "Smile"}]}]})");
  EXPECT_EQ(a.layerCount(), 2);
  EXPECT_EQ(a.GetLayerIndex("Base Layer"), 0);
  EXPECT_EQ(a.GetLayerIndex("Faccia"), 1);
  EXPECT_EQ(a.GetLayerIndex("Nope"), -1);
  EXPECT_EQ(a.GetLayerName(1), "Faccia");
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.5f);
  // Lookup works with the hash of the short name or of the layer-qualified name, but only within
  // the given layer. A layer index out of range, above or below, gives false.
  EXPECT_TRUE(a.HasState(0, Animator::StringToHash("Run")));
  EXPECT_TRUE(a.HasState(0, Animator::StringToHash("Base Layer.Run")));
  EXPECT_FALSE(a.HasState(0, Animator::StringToHash("Smile")));
  EXPECT_TRUE(a.HasState(1, Animator::StringToHash("Smile")));
  EXPECT_FALSE(a.HasState(2, Animator::StringToHash("Smile")));
  EXPECT_FALSE(a.HasState(-1, Animator::StringToHash("Idle")));
  EXPECT_EQ(Animator::StringToHash("Idle"), Animator::StringToHash("Idle"));
  // State names are case-sensitive, and so are their hashes.
  EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));
}

TEST_F(AnimatorTest, UpperLayerOverridesByItsWeight) {
  clips["Base"] = animtest::HoldX("Base", 0, 1);
  clips["Over"] = animtest::HoldX("Over", 10, 1);
  Animator& a = Make(R"({"layers": [
      {"name": "Base Layer", "states": [{"name": "Base", "clip": "Base"}]},
      {"name": "Top", "weight": 0.25, "states": [{"name": "Over", "clip": "Over"}]}]})");
  // The upper layer replaces a quarter of the base value: 0 times 0.75 plus 10 times 0.25 is 2.5.
  // At weight 1 nothing of the base layer is left.
  a.Update(0.1f);
  EXPECT_NEAR(X(a), 2.5f, 1e-4f);
  a.SetLayerWeight(1, 1);
  a.Update(0.1f);
  EXPECT_NEAR(X(a), 10.0f, 1e-4f);
}

TEST_F(AnimatorTest, EventsCallMethodsByNameWithTheirArgument) {
  // HoldX loops by default and lasts one second here, which lets the events come round again. They
  // are added out of time order.
  auto walk = animtest::HoldX("Walk", 0, 1);
  walk->AddEvent(AnimationEvent{0.5f, "Passo", 7, 0, ""});
  walk->AddEvent(AnimationEvent{0.0f, "Parla", 0, 0, "ciao"});
  walk->AddEvent(AnimationEvent{0.9f, "Batti", 0, 0, ""});
  // The probe registers no method of this name, so reaching the event must produce a warning.
  walk->AddEvent(AnimationEvent{0.95f, "Manca", 0, 0, ""});
  clips["Walk"] = walk;
  Animator& a = Make(R"({"layers": [{"states": [{"name": "Walk", "clip": "Walk"}]}]})");
  (void)a;
  // 0.6 seconds pass the events at 0 and 0.5 but not the one at 0.9. The event at time 0 has to
  // fire as well, although no time lies before it.
  h.RunFor(0.6);
  EXPECT_EQ(probe->steps, std::vector<int>{7});
  EXPECT_EQ(probe->words, std::vector<std::string>{"ciao"});
  EXPECT_EQ(probe->plain, 0);
  // At 1.6 seconds the second pass has reached 0.6: the first two events have fired twice, the one
  // at 0.9 once.
  h.RunFor(1.0);  // past 1.5 s: the loop came round once more
  EXPECT_EQ(probe->steps, (std::vector<int>{7, 7}));
  EXPECT_EQ(probe->words, (std::vector<std::string>{"ciao", "ciao"}));
  EXPECT_EQ(probe->plain, 1);
  EXPECT_TRUE(h.HasLog(LogType::Warning, "'Manca'"));
}

TEST_F(AnimatorTest, StateEventsFireBesideTheClip) {
  // The state has no clip and brings its own length and events. The event at 1.5 stays silent
  // after 1.0 seconds and fires when the total reaches 1.6.
  Animator& a = Make(R"({"layers": [{"states": [{"name": "Pausa", "length": 2,
      "events": [{"time": 1.5, "function": "Passo", "intParameter": 3}]}]}]})");
  a.Update(1.0f);
  EXPECT_TRUE(probe->steps.empty());
  a.Update(0.6f);
  EXPECT_EQ(probe->steps, std::vector<int>{3});
}

TEST_F(AnimatorTest, SpeedAndUnscaledTime) {
  clips["Move"] = animtest::MoveX("Move", 0, 10, 1);
  Animator& a = Make(R"({"layers": [{"states": [{"name": "Move", "clip": "Move", "speed": 2}]}]})");
  // Time is set through static functions and not per object, so the scale is put back to 1 further
  // down.
  Time::SetTimeScale(0);
  h.RunFor(0.25);
  EXPECT_FLOAT_EQ(X(a), 0.0f);  // game time stands still
  a.updateMode = AnimatorUpdateMode::UnscaledTime;
  // Unscaled time ignores the scale of 0: 0.25 seconds at state speed 2 is half of the one-second
  // clip, so x is near 5.
  h.RunFor(0.25);
  EXPECT_NEAR(X(a), 5.0f, 0.4f);  // state speed 2
  Time::SetTimeScale(1);
  // The Animator's own speed acts on top of the state's. At 0 the pose is held although the
  // state's speed is still 2.
  a.speed = 0;
  float held = X(a);
  h.RunFor(0.25);
  EXPECT_FLOAT_EQ(X(a), held);
}

TEST_F(AnimatorTest, DisablingResetsUnlessTheStateIsKept) {
  clips["Move"] = animtest::MoveX("Move", 0, 10, 1);
  clips["Idle"] = animtest::HoldX("Idle", 0, 1);
  Animator& a = Make(R"({"layers": [{"states": [{"name": "Idle", "clip": "Idle"}, {"name": "Move", "clip": "Move"}]}]})");
  // Moves away from the default state, so that a reset to Idle can be told apart from no change.
  a.Play("Move", 0, 0.5f);
  a.Update(0);
  a.SetEnabled(false);
  a.SetEnabled(true);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // With the flag set, the same off and on leaves the machine in Move.
  a.keepAnimatorStateOnDisable = true;
  a.Play("Move", 0, 0.5f);
  a.SetEnabled(false);
  a.SetEnabled(true);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Move"));
}

TEST_F(AnimatorTest, UnknownParametersWarnAndReadZero) {
  Animator& a = Make(R"({"parameters": [{"name": "N", "type": "Int"}], "layers": [{"states": [{"name": "A"}]}]})");
  a.SetFloat("Missing", 1);
  EXPECT_TRUE(h.HasLog(LogType::Warning, "Missing"));
  // The write is dropped rather than converted, so the Int still reads 0.
  a.SetBool("N", true);  // wrong type
  EXPECT_EQ(a.GetInteger("N"), 0);
  a.SetInteger("N", 4);
  EXPECT_EQ(a.GetInteger("N"), 4);
  // Reading an Int as a float gives 0 and not the stored 4: the getters do not convert either.
  EXPECT_FLOAT_EQ(a.GetFloat("N"), 0.0f);
}

// `message` is a fragment that the error text must contain; where it quotes a name, the quotes
// have to match too.
struct BadController {
  const char* json;
  const char* message;
};
// Built on AnimatorTest for its Load. `clips` stays empty, so any clip named in these files is
// unknown.
class AnimatorControllerErrors : public AnimatorTest, public ::testing::WithParamInterface<BadController> {};

TEST_P(AnimatorControllerErrors, BadDataIsRefusedWithAPlainMessage) {
  try {
    Load(GetParam().json);
    FAIL() << "accepted";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// The cases cover the outer shape of the file, names that lead nowhere (state, parameter, clip,
// default state), duplicate states, and a condition mode that its parameter's type cannot answer,
// such as "If" on a Float.
INSTANTIATE_TEST_SUITE_P(
    Files, AnimatorControllerErrors,
    ::testing::Values(
        BadController{"[1]", "expected an object"},
        BadController{R"({"layers": []})", "at least one layer"},
        BadController{R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "Z", "hasExitTime": true}]}]}]})",
                      "no state \"Z\""},
        BadController{R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Q"}]}]}]}]})",
                      "no parameter \"Q\""},
        BadController{R"({"layers": [{"states": [{"name": "A", "clip": "Missing"}]}]})", "no clip \"Missing\""},
        BadController{R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "two states"},
        BadController{R"({"parameters": [{"name": "F", "type": "Float"}], "layers": [{"states": [{"name": "A",
            "transitions": [{"to": "A", "conditions": [{"mode": "If", "parameter": "F"}]}]}]}]})", "does not fit"},
        BadController{R"({"layers": [{"defaultState": "B", "states": [{"name": "A"}]}]})", "default state"},
        BadController{"{not json", "not JSON"}));

}  // namespace

// Registers the probe under its class name with Component as the base, outside the unnamed
// namespace that holds the class.
ENGINE_REGISTER_COMPONENT(AnimEventProbe, engine::Component)
