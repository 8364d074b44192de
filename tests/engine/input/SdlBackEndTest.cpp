// The SDL back end, fed with events pushed into SDL's own queue (dummy video driver).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// The screen of 400 by 800 is the base for the pixel values expected below. The harness is a
// member, so it is built before SetUp starts SDL's video and outlives TearDown.
struct SdlBackEndTest : ::testing::Test {
  TestHarness h{HarnessOptions{.screenWidth = 400, .screenHeight = 800}};
  void SetUp() override {
    // Has to come before the init call, which picks the driver. The last argument of 0 keeps a
    // driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Drops whatever is already queued, so each test sees its own events alone.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  // SDL copies the event into its queue, so passing a local is fine. A result of 0 means the event
  // was filtered out and also counts as a failure. The ASSERT leaves this helper only; the calling
  // test goes on.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // SDL gives finger positions as fractions of the window from 0 to 1, with y counted from the
  // top.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    // Any id will do here except SDL_MOUSE_TOUCHID, which marks touches made from the mouse.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 0.5f;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode sym, int repeat = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
  }
  // What the two numbers mean depends on the event; for a size change they are width and height.
  static SDL_Event Window(Uint8 event, int a = 0, int b = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
  }
};

}  // namespace

TEST_F(SdlBackEndTest, HintsKeepTouchAndMouseApartAndTrapBack) {
  // With both hints at "0" SDL does not turn touches into mouse events or the reverse, so one
  // gesture cannot arrive twice.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON), "1");
}

TEST_F(SdlBackEndTest, FingersBecomePixelsCountedFromTheBottom) {
  // x is 0.25 * 400 = 100. y is flipped, (1 - 0.25) * 800 = 600.
  Push(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
  Push(Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f));
  h.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
  EXPECT_EQ(a.fingerId, 0) << "large device ids map to small ones";
  EXPECT_FLOAT_EQ(a.position.x, 100);
  EXPECT_FLOAT_EQ(a.position.y, 600);
  EXPECT_FLOAT_EQ(a.pressure, 0.5f);
  EXPECT_EQ(b.fingerId, 1);
  EXPECT_FLOAT_EQ(b.position.y, 0) << "the bottom edge of the screen";

  // The finger moves to 200, 400, so its delta from 100, 600 is 100, -200.
  Push(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f));
  Push(Finger(SDL_FINGERUP, 42, 0.5f, 1.0f));
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 100);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, -200);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

// Covers both directions: a touch made from the mouse and a mouse press made from a touch. SDL
// marks them by the reserved ids set below, and the back end must drop them even if they reach the
// queue.
TEST_F(SdlBackEndTest, TouchesSynthesisedFromTheMouseAreIgnored) {
  SDL_Event e = Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  e.tfinger.touchId = SDL_MOUSE_TOUCHID;
  Push(e);
  SDL_Event m;
  std::memset(&m, 0, sizeof m);
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.which = SDL_TOUCH_MOUSEID;
  m.button.button = SDL_BUTTON_LEFT;
  Push(m);
  h.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlBackEndTest, KeysBackButtonTextAndRepeats) {
  Push(Key(SDL_KEYDOWN, SDLK_AC_BACK));
  Push(Key(SDL_KEYDOWN, SDLK_a));
  Push(Key(SDL_KEYDOWN, SDLK_a, 1));  // repeat: not a new press
  SDL_Event t;
  std::memset(&t, 0, sizeof t);
  t.type = SDL_TEXTINPUT;
  // SDL passes text as UTF-8 in a fixed 32-byte field, which this short string fits with its
  // terminator. The bytes must come out unchanged.
  std::strcpy(t.text.text, "è");
  Push(t);
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "the back button arrives as Escape";
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_EQ(Input::inputString(), "è");
  Push(Key(SDL_KEYUP, SDLK_a));
  Push(Key(SDL_KEYDOWN, SDLK_LEFT));
  h.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(SdlBackEndTest, MouseWithoutAWindowUsesPixelsAsGiven) {
  SDL_Event m;
  std::memset(&m, 0, sizeof m);
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.which = 0;
  // SDL numbers the right button 3 and the engine numbers it 1, so the back end has to translate.
  m.button.button = SDL_BUTTON_RIGHT;
  m.button.x = 30;
  m.button.y = 50;
  Push(m);
  h.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 30);
  // Counted from the bottom, 800 - 50 = 750.
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 750);
}

TEST_F(SdlBackEndTest, ApplicationEvents) {
  Push(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 480, 854));
  h.Step();
  EXPECT_EQ(Screen::width(), 480);
  EXPECT_EQ(Screen::height(), 854);

  // Minimising and restoring the window must pause and resume just as the background and
  // foreground events of a mobile system do further down.
  Push(Window(SDL_WINDOWEVENT_MINIMIZED));
  h.Step();
  EXPECT_TRUE(h.engine().applicationPaused());
  Push(Window(SDL_WINDOWEVENT_RESTORED));
  h.Step();
  EXPECT_FALSE(h.engine().applicationPaused());

  SDL_Event bg;
  std::memset(&bg, 0, sizeof bg);
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  Push(bg);
  h.Step();
  EXPECT_TRUE(h.engine().applicationPaused());
  // The same event is pushed again with another type; the first push made its own copy, so this
  // does not change it.
  bg.type = SDL_APP_DIDENTERFOREGROUND;
  Push(bg);
  h.Step();
  EXPECT_FALSE(h.engine().applicationPaused());

  SDL_Event q;
  std::memset(&q, 0, sizeof q);
  q.type = SDL_QUIT;
  Push(q);
  // Quitting sets a request that can be read after the frame; the step itself returns as usual.
  h.Step();
  EXPECT_TRUE(h.engine().quitRequested());
}
