// Input scripts press UI objects by their path or by the method their authored click calls.
#include "UiTestUtil.h"

#include "engine/core/Reflection.h"
#include "engine/input/InputScript.h"

using namespace engine;

namespace {

// Plays short JSON input scripts against a canvas with two buttons and checks which clicks arrive.
// Play's click is a persistent call that names a probe method, so a script can find the button
// through that method; Other's click is a plain code listener and is pressed by its path. Run
// parses a script and plays it for one simulated second, after which the tests read the two
// counters and the log. Malformed entries are checked against the parser alone, without a player.
class PressProbe : public Component {
 public:
  int plays = 0;
  void PlayPressed() { ++plays; }
  static void Reflect(Reflector<PressProbe>& r) { r.Method("PlayPressed", &PressProbe::PlayPressed); }
};

class InputScriptPress : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    probe = &canvasObject->AddComponent<PressProbe>();
    Button& play = uitest::MakeButton(root(), "Play", {0, -200}, {300, 120});
    // The scripts and the expected warning below repeat this method string, and its second half is
    // the name given in Reflect, so a rename has to touch all of them.
    play.onClick.persistentCalls.push_back(PersistentCall{Ref<Object>(probe), "PressProbe.PlayPressed", {}, false});
    Button& other = uitest::MakeButton(root(), "Other", {0, 200}, {300, 120});
    other.onClick.AddListener(probe, [this] { ++otherClicks; });
    Canvas::ForceUpdateCanvases();
  }
  void Run(const std::string& text) {
    InputScript script;
    std::string error;
    // A fatal assertion leaves just this helper, not the calling test: after a parse error the
    // player stays null and the caller's expectations still run.
    ASSERT_TRUE(InputScript::Parse(text, "test", script, error)) << error;
    player = std::make_unique<InputScriptPlayer>(std::move(script));
    player->Start();
    // The latest entry in these scripts is at 0.3 s, so one second plays them all.
    h.RunFor(1.0);
  }
  PressProbe* probe = nullptr;
  int otherClicks = 0;
  std::unique_ptr<InputScriptPlayer> player;
};

TEST_F(InputScriptPress, PressesByPathAndByAuthoredMethod) {
  Run(R"([{"t": 0.1, "type": "press", "path": "Canvas/Other"},
          {"t": 0.3, "type": "press", "method": "PressProbe.PlayPressed"}])");
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(probe->plays, 1);
  EXPECT_FALSE(h.HasLog(LogType::Warning, "InputScript"));
}

TEST_F(InputScriptPress, TargetNotOnScreenIsSkippedWithAWarning) {
  // The persistent call still names the method, but its button is now inactive, so the press must
  // be skipped and not call the method directly.
  root().Find("Play")->gameObject().SetActive(false);
  Run(R"([{"t": 0.1, "type": "press", "method": "PressProbe.PlayPressed"},
          {"t": 0.2, "type": "press", "path": "Canvas/Nowhere"},
          {"t": 0.3, "type": "press", "path": "Canvas/Other"}])");
  EXPECT_EQ(probe->plays, 0);
  EXPECT_EQ(otherClicks, 1);  // later presses still play
  EXPECT_TRUE(h.HasLog(LogType::Warning, "press at t=0.100000 skipped: the button calling PressProbe.PlayPressed is not on screen"));
  EXPECT_TRUE(h.HasLog(LogType::Warning, "skipped: \"Canvas/Nowhere\" is not on screen"));
}

TEST_F(InputScriptPress, BadPressEntriesAreRefused) {
  // In order: no target, two targets at once, an empty path, and a method combined with
  // coordinates.
  const char* bad[] = {R"([{"t": 0, "type": "press"}])",
                       R"([{"t": 0, "type": "press", "path": "A", "method": "B.C"}])",
                       R"([{"t": 0, "type": "press", "path": ""}])",
                       R"([{"t": 0, "type": "press", "method": "B.C", "x": 1, "y": 2}])"};
  for (const char* text : bad) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, "bad", script, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace

ENGINE_REGISTER_COMPONENT(PressProbe, engine::Component)
