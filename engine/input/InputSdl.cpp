// The SDL back end: translates SDL's events into the input queue and the application events.
#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputState.h"

namespace engine::input_detail {

namespace {

// KeyCode::None means the key has no counterpart, and Translate then drops the event.
KeyCode MapKey(SDL_Keycode sym) {
  // Printable keys share their ASCII numbers with KeyCode.
  if (sym > 0 && sym < 128) {
    KeyCode k = static_cast<KeyCode>(sym);
    // Not every number below 128 is a KeyCode. An empty name marks those that are not, which the
    // bare cast would let through.
    return *KeyCodeName(k) ? k : KeyCode::None;
  }
  switch (sym) {
    case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back button
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LGUI: return KeyCode::LeftCommand;
    case SDLK_RGUI: return KeyCode::RightCommand;
    case SDLK_MENU: return KeyCode::Menu;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_NUMLOCKCLEAR: return KeyCode::Numlock;
    case SDLK_SCROLLLOCK: return KeyCode::ScrollLock;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_1: return KeyCode::Keypad1;
    case SDLK_KP_2: return KeyCode::Keypad2;
    case SDLK_KP_3: return KeyCode::Keypad3;
    case SDLK_KP_4: return KeyCode::Keypad4;
    case SDLK_KP_5: return KeyCode::Keypad5;
    case SDLK_KP_6: return KeyCode::Keypad6;
    case SDLK_KP_7: return KeyCode::Keypad7;
    case SDLK_KP_8: return KeyCode::Keypad8;
    case SDLK_KP_9: return KeyCode::Keypad9;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
    default: break;
  }
  // Relies on F1 to F12 being consecutive in both enums: F3 is two past SDLK_F1 and becomes
  // KeyCode::F1 + 2. SDL numbers F13 and above elsewhere, so they give None.
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
  return KeyCode::None;
}

// SDL counts left, middle, right, while the engine counts left, right, middle, so subtracting one
// would swap the last two. -1 marks a button the engine does not know.
int MapButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

// Window coordinates (points, y from the top) to screen pixels with y from the bottom.
Vector2 WindowToScreen(Uint32 windowId, float x, float y) {
  // The scale matters on high-density displays, where a window has more pixels than points. With
  // an 800 by 600 window and a 1600 by 1200 screen, the point (100, 50) becomes (200, 1200 - 100)
  // = (200, 1100).
  float sx = 1, sy = 1;
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    // A window with no area would divide by zero; the scale then stays 1, as it does for an
    // unknown window id.
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(Screen::width()) / static_cast<float>(ww);
      sy = static_cast<float>(Screen::height()) / static_cast<float>(wh);
    }
  }
  return {x * sx, static_cast<float>(Screen::height()) - y * sy};
}

// SDL finger ids are only unique per touch device.
long long RawFingerId(const SDL_TouchFingerEvent& f) {
  // Mixes the device into the id: finger 2 gives 67 on device 5 and 68 on device 6. The same pair
  // gives the same number each time, which ties a finger's moves and lift to its down.
  return static_cast<long long>(f.fingerId) * 31 + static_cast<long long>(f.touchId);
}

void Push(InputState& s, RawEvent::Kind kind, long long id, bool hasPos = false, Vector2 pos = {}, float pressure = 1) {
  RawEvent e;
  e.kind = kind;
  e.id = id;
  e.hasPosition = hasPos;
  e.position = pos;
  e.pressure = pressure;
  s.Queue(std::move(e));
}

// Going to the background and being minimised both lead here, so one switch away may be reported
// twice. Only a real change is passed on to the engine.
void SetPaused(bool paused) {
  Engine& e = Engine::Current();
  if (e.applicationPaused() != paused) e.SetApplicationPaused(paused);
}

void WindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // The event gives the size in window points, but Screen is kept in pixels, so the renderer's
      // output size replaces it. Without a renderer the window size is used.
      int pw = w.data1, ph = w.data2;
      if (SDL_Window* win = SDL_GetWindowFromID(w.windowID)) {
        if (SDL_Renderer* r = SDL_GetRenderer(win)) SDL_GetRendererOutputSize(r, &pw, &ph);
      }
      Screen::SetSize(pw, ph);
      break;
    }
    case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
    case SDL_WINDOWEVENT_RESTORED: SetPaused(false); break;
    // Focus is reported separately from pause: a window that loses focus but stays visible keeps
    // running.
    case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::Current().SetApplicationFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Engine::Current().SetApplicationFocus(false); break;
    default: break;
  }
}

// Finger, mouse, key and text events are only queued, in SDL's order, and wait to be latched.
// Quit, pause, focus and size changes take effect during the poll itself.
void Translate(InputState& s, const SDL_Event& ev) {
  using K = RawEvent::Kind;
  switch (ev.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: Engine::Current().Quit(); break;
    case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
    case SDL_WINDOWEVENT: WindowEvent(ev.window); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto& f = ev.tfinger;
      // Touches that SDL made up from the mouse are dropped, and the mouse cases below drop mouse
      // events made up from touch. Otherwise one click or tap would count twice.
      if (f.touchId == SDL_MOUSE_TOUCHID) break;
      // SDL gives finger positions as fractions of the window with y from the top. On an 800 by
      // 600 screen (0.25, 0.25) becomes (200, 450).
      Vector2 p(f.x * static_cast<float>(Screen::width()), (1.0f - f.y) * static_cast<float>(Screen::height()));
      K kind = ev.type == SDL_FINGERDOWN ? K::FingerDown : ev.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove;
      Push(s, kind, RawFingerId(f), true, p, f.pressure);
      break;
    }
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      Push(s, K::MouseMove, 0, true,
           WindowToScreen(ev.motion.windowID, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) break;
      int b = MapButton(ev.button.button);
      // Leaves before the move is queued, so an unknown button has no effect at all.
      if (b < 0) break;
      // The pointer is moved to the click's own position first, so the press is right even when no
      // motion event came before it.
      Push(s, K::MouseMove, 0, true,
           WindowToScreen(ev.button.windowID, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
      Push(s, ev.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, b);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
      // With natural scrolling SDL reports reversed amounts and says so in direction. Multiplying
      // by -1 undoes it, so a preciseY of 1 becomes -1.
      float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Push(s, K::Scroll, 0, true, Vector2(ev.wheel.preciseX * flip, ev.wheel.preciseY * flip));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyCode k = MapKey(ev.key.keysym.sym);
      if (k == KeyCode::None) break;
      // Auto-repeat queues no key event, so a held key counts as a single press.
      if (ev.key.repeat) {
        // Held Backspace keeps erasing in text fields.
        if (ev.type == SDL_KEYDOWN && k == KeyCode::Backspace) {
          RawEvent e;
          e.kind = K::Text;
          e.text = "\b";
          s.Queue(std::move(e));
        }
        break;
      }
      Push(s, ev.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, static_cast<int>(k));
      break;
    }
    case SDL_TEXTINPUT: {
      RawEvent e;
      e.kind = K::Text;
      // Copied into the event's own string, because SDL's buffer is reused by the next poll. It is
      // UTF-8 and may hold several characters.
      e.text = ev.text.text;
      s.Queue(std::move(e));
      break;
    }
    default: break;
  }
}

}  // namespace

// The first two hints stop SDL from making mouse events out of touches and touches out of the
// mouse. The third makes Android deliver the back button as SDLK_AC_BACK, which MapKey turns into
// Escape, instead of leaving the app.
void SetSdlHints() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

// Empties SDL's whole queue in one call. Without SDL video, as in a headless run, it does nothing,
// and input comes from the injector alone.
void PollSdl(InputState& s) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) Translate(s, ev);
}

}  // namespace engine::input_detail
