// Input scripts: the parser and the player.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// Parses under a fixed file name, so that tests can check that messages name the file.
bool Parse(const std::string& text, InputScript& out, std::string& error) {
  return InputScript::Parse(text, "test.json", out, error);
}

// Records the pause notifications in order, true for a pause and false for a resume.
class PauseProbe : public Component {
 public:
  std::vector<bool> pauses;
  void OnApplicationPause(bool p) override { pauses.push_back(p); }
};

}  // namespace

TEST(InputScriptTest, ReadsAGoodFile) {
  TestHarness h;
  const std::string path = h.dataDir() + "/script.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load opens it. The entries are out of time order on purpose: the first has t = 1
  // and the last t = 0.6.
  std::ofstream(path) << R"([
    // comments are allowed
    {"t": 1, "type": "key", "key": "Escape"},
    {"t": 0.5, "type": "down", "id": 2, "x": 100, "y": 200},
    {"t": 0.5, "type": "move", "id": 2, "x": 110, "y": 200},
    {"t": 0.75, "type": "up", "id": 2},
    {"t": 1.1, "type": "keyup", "key": "Escape"},
    {"t": 2, "type": "mouse", "button": 1, "x": 5, "y": 6},
    {"t": 2.1, "type": "mouseup", "button": 1},
    {"t": 2.2, "type": "mousemove", "x": 7, "y": 8},
    {"t": 3, "type": "pause"}, {"t": 3.5, "type": "resume"}, {"t": 4, "type": "quit"},
    {"t": 0.6, "type": "cancel", "id": 3}
  ])";
  InputScript s;
  std::string error;
  ASSERT_TRUE(InputScript::Load(path, s, error)) << error;
  // The loaded list is sorted by time: down and move at 0.5, cancel at 0.6, up at 0.75, key at 1,
  // keyup at 1.1, mouse at 2 and so on up to quit at 4. The indexes below refer to this order, not
  // to the order in the file.
  ASSERT_EQ(s.events.size(), 12u);
  using T = InputScriptEvent::Type;
  EXPECT_EQ(s.events[0].type, T::Down);
  EXPECT_EQ(s.events[0].id, 2);
  EXPECT_FLOAT_EQ(s.events[0].position.y, 200);
  EXPECT_EQ(s.events[1].type, T::Move) << "equal times keep file order";
  // Written last in the file, but its time of 0.6 puts it between the move at 0.5 and the up at
  // 0.75.
  EXPECT_EQ(s.events[2].type, T::Cancel);
  EXPECT_EQ(s.events[3].type, T::Up);
  // An "up" may leave out x and y. The flag tells that apart from a position of 0, 0.
  EXPECT_FALSE(s.events[3].hasPosition);
  EXPECT_EQ(s.events[4].key, KeyCode::Escape);
  EXPECT_EQ(s.events[6].button, 1);
  EXPECT_TRUE(s.events[6].hasPosition);
  EXPECT_EQ(s.events.back().type, T::Quit);
}

TEST(InputScriptTest, NamesTheBadEntryAndField) {
  // A script that must be refused, and a piece of text its error message must contain.
  struct Case {
    const char* text;
    const char* expected;
  };
  // Entries are numbered from 0 in file order. The cases cover missing, mistyped and out-of-range
  // values, unknown names, fields that do not belong to the event type, and text that is not a
  // list or not JSON at all.
  const Case cases[] = {
      {R"([{"t": 0, "type": "down", "x": 1, "y": 2}, 5])", "entry 1: expected an object"},
      {R"([{"type": "down", "x": 1, "y": 2}])", "entry 0, field \"t\": missing"},
      {R"([{"t": "soon", "type": "up"}])", "entry 0, field \"t\": expected a number"},
      {R"([{"t": -1, "type": "up"}])", "entry 0, field \"t\": must not be negative"},
      {R"([{"t": 0, "type": "up"}, {"t": 1}])", "entry 1, field \"type\": missing"},
      {R"([{"t": 0, "type": "tap"}])", "entry 0, field \"type\": unknown event type \"tap\""},
      {R"([{"t": 0, "type": "down", "x": 1}])", "entry 0, field \"y\": missing"},
      {R"([{"t": 0, "type": "move"}])", "entry 0, field \"x\": missing"},
      {R"([{"t": 0, "type": "down", "x": 1, "y": "2"}])", "entry 0, field \"y\": expected a number"},
      {R"([{"t": 0, "type": "up", "id": -1}])", "entry 0, field \"id\": expected a whole number"},
      {R"([{"t": 0, "type": "up", "id": 1.5}])", "entry 0, field \"id\": expected a whole number"},
      {R"([{"t": 0, "type": "key"}])", "entry 0, field \"key\": missing"},
      {R"([{"t": 0, "type": "key", "key": "Esc"}])", "entry 0, field \"key\": unknown key \"Esc\""},
      {R"([{"t": 0, "type": "mouse", "button": 3}])", "entry 0, field \"button\": expected 0, 1 or 2"},
      {R"([{"t": 0, "type": "quit", "id": 1}])", "entry 0, field \"id\": not a field"},
      {R"([{"t": 0, "type": "up", "key": "A"}])", "entry 0, field \"key\": not a field"},
      {R"({"t": 0})", "expected a list of events"},
      {R"([{"t": 0,)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InputScript s;
    // Starts with one leftover event, so the check for an empty list below proves that a failed
    // parse clears the output rather than leaving it as it was.
    s.events.resize(1);
    std::string error;
    EXPECT_FALSE(Parse(c.text, s, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("test.json"), std::string::npos) << error;
    EXPECT_TRUE(s.events.empty());
  }
}

TEST(InputScriptTest, AMissingFileIsAnError) {
  InputScript s;
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/script.json", s, error));
  EXPECT_NE(error.find("/nonexistent/script.json"), std::string::npos);
}

TEST(InputScriptTest, FilesAreCappedInSize) {
  TestHarness h;
  const size_t cap = InputScript::kMaxFileBytes;
  struct Case {
    size_t size;
    bool ok;
  };
  // The limit is inclusive: a file of exactly the cap loads, and one byte more is refused.
  for (const Case& c : {Case{cap, true}, Case{cap + 1, false}}) {
    SCOPED_TRACE(c.size);
    // A valid script padded with spaces to the size.
    const std::string path = h.dataDir() + "/padded.json";
    std::string text = R"([{"t": 0, "type": "quit"}])";
    // Spaces after the closing bracket are still valid JSON, so the size alone decides the result.
    text.resize(c.size, ' ');
    // Both cases write to the same path, so the old content is cut off first. Binary mode keeps
    // the byte count exact.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    InputScript s;
    std::string error;
    EXPECT_EQ(InputScript::Load(path, s, error), c.ok) << error;
    EXPECT_EQ(s.events.size(), c.ok ? 1u : 0u);
    if (!c.ok) {
      EXPECT_NE(error.find("larger than 16 MiB"), std::string::npos) << error;
    }
  }
  // An endless source is refused once the cap is passed, not read until memory runs out.
  InputScript s;
  std::string error;
  // A device like this reports no useful size beforehand, so the limit has to be applied to the
  // bytes actually read.
  EXPECT_FALSE(InputScript::Load("/dev/zero", s, error));
  EXPECT_NE(error.find("/dev/zero"), std::string::npos) << error;
  EXPECT_NE(error.find("larger than 16 MiB"), std::string::npos) << error;
}

TEST(InputScriptTest, QuotedInputIsCutInMessages) {
  // 1 << 20 is 1048576 characters, the number the shortened message must still report.
  const std::string huge(1 << 20, 'Q');
  // The long string stands in turn as a key name, an event type and a field name, since each of
  // these is quoted by a different message.
  for (const std::string& text : {R"([{"t": 0, "type": "key", "key": ")" + huge + R"("}])",
                                  R"([{"t": 0, "type": ")" + huge + R"("}])",
                                  R"([{"t": 0, "type": "up", ")" + huge + R"(": 1}])"}) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(Parse(text, s, error));
    // The text shown on failure is cut as well, or a regression would print a megabyte.
    EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
    EXPECT_NE(error.find("QQQQ... (1048576 bytes)"), std::string::npos) << error.substr(0, 300);
  }
}

TEST(InputScriptTest, PlayerInjectsEventsAtTheirTimes) {
  // With frames of 0.1 s, each event time below falls halfway between two frames, such as 0.25
  // between 0.2 and 0.3. Rounding in the summed time therefore cannot move an event into another
  // frame.
  TestHarness h{HarnessOptions{.frameSeconds = 0.1}};
  auto& probe = GameObject::Create("probe")->AddComponent<PauseProbe>();
  InputScript s;
  std::string error;
  ASSERT_TRUE(Parse(R"([
    {"t": 0.25, "type": "down", "id": 0, "x": 100, "y": 200},
    {"t": 0.45, "type": "move", "id": 0, "x": 150, "y": 200},
    {"t": 0.65, "type": "up", "id": 0},
    {"t": 0.85, "type": "key", "key": "Escape"},
    {"t": 1.05, "type": "pause"},
    {"t": 1.25, "type": "resume"},
    {"t": 1.45, "type": "quit"}
  ])",
                    s, error))
      << error;
  // The script is moved into the player, so s must not be read after this.
  InputScriptPlayer player(std::move(s));
  player.Start();

  h.Step(2);  // 0.1, 0.2
  EXPECT_EQ(Input::touchCount(), 0);
  // The first frame at or past 0.25, so the finger goes down here and not in the frame at 0.2.
  h.Step();  // 0.3
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100);
  // Each check follows directly on the frame that plays the event, because Began, Moved and Ended
  // are reported for a single frame.
  h.Step(2);  // 0.5
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 150);
  h.Step(2);  // 0.7
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  h.Step(2);  // 0.9
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(player.finished());
  h.Step(2);  // 1.1
  EXPECT_TRUE(h.engine().applicationPaused());
  // The resume at 1.25 has to be played while the application is paused, so the player's clock
  // must keep running through a pause.
  h.Step(2);  // 1.3
  EXPECT_FALSE(h.engine().applicationPaused());
  EXPECT_EQ(probe.pauses, (std::vector<bool>{true, false}));
  EXPECT_FALSE(h.engine().quitRequested());
  h.Step(2);  // 1.5
  EXPECT_TRUE(h.engine().quitRequested());
  EXPECT_TRUE(player.finished());
  EXPECT_EQ(player.played(), 7u);
}

TEST(InputScriptTest, AStoppedPlayerInjectsNothingMore) {
  TestHarness h;
  InputScript s;
  std::string error;
  ASSERT_TRUE(Parse(R"([{"t": 0, "type": "key", "key": "A"}, {"t": 1, "type": "key", "key": "B"}])", s, error));
  {
    // The inner scope destroys the player after one frame, long before the second event at t = 1
    // is due.
    InputScriptPlayer player(std::move(s));
    player.Start();
    h.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
  }  // destroyed
  // Two seconds go well past t = 1. The script has no keyup, so a B pressed at any point would
  // still be held here and the check could not miss it.
  h.RunFor(2);
  EXPECT_FALSE(Input::GetKey(KeyCode::B));
}
