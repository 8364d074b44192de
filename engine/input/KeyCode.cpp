/*
 * Converts between key codes and their names, and registers the enum's values for reflection. One
 * list of pairs feeds it all: a table indexed by key number serves code to name, while name to
 * code searches the list, so a key added there is picked up by both directions and by the
 * registration.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <utility>

#include "engine/core/Reflection.h"

namespace engine {

namespace {

struct KeyName {
  KeyCode key;
  const char* name;
};

// Writes the enumerator and its spelling from one word, so the two can't drift apart: K(Tab)
// becomes {KeyCode::Tab, "Tab"}.
#define K(n) {KeyCode::n, #n}
constexpr KeyName kKeyNames[] = {
    K(None), K(Backspace), K(Tab), K(Return), K(Pause), K(Escape), K(Space), K(Quote), K(Comma), K(Minus), K(Period),
    K(Slash), K(Alpha0), K(Alpha1), K(Alpha2), K(Alpha3), K(Alpha4), K(Alpha5), K(Alpha6), K(Alpha7), K(Alpha8),
    K(Alpha9), K(Semicolon), K(Equals), K(LeftBracket), K(Backslash), K(RightBracket), K(BackQuote), K(A), K(B), K(C),
    K(D), K(E), K(F), K(G), K(H), K(I), K(J), K(K), K(L), K(M), K(N), K(O), K(P), K(Q), K(R), K(S), K(T), K(U), K(V),
    K(W), K(X), K(Y), K(Z), K(Delete), K(Keypad0), K(Keypad1), K(Keypad2), K(Keypad3), K(Keypad4), K(Keypad5),
    K(Keypad6), K(Keypad7), K(Keypad8), K(Keypad9), K(KeypadPeriod), K(KeypadDivide), K(KeypadMultiply),
    K(KeypadMinus), K(KeypadPlus), K(KeypadEnter), K(KeypadEquals), K(UpArrow), K(DownArrow), K(RightArrow),
    K(LeftArrow), K(Insert), K(Home), K(End), K(PageUp), K(PageDown), K(F1), K(F2), K(F3), K(F4), K(F5), K(F6), K(F7),
    K(F8), K(F9), K(F10), K(F11), K(F12), K(Numlock), K(CapsLock), K(ScrollLock), K(RightShift), K(LeftShift),
    K(RightControl), K(LeftControl), K(RightAlt), K(LeftAlt), K(RightCommand), K(LeftCommand), K(Menu),
};
#undef K

// Built once, on the first call.
const std::array<const char*, kKeyCodeLimit>& NameTable() {
  static const auto table = [] {
    std::array<const char*, kKeyCodeLimit> t{};
    // Fills the gaps between key numbers, which would otherwise stay null pointers.
    t.fill("");
    for (const auto& k : kKeyNames) t[static_cast<int>(k.key)] = k.name;
    return t;
  }();
  return table;
}

std::vector<std::pair<std::string, int>> EnumValues() {
  std::vector<std::pair<std::string, int>> v;
  for (const auto& k : kKeyNames) v.emplace_back(k.name, static_cast<int>(k.key));
  return v;
}

}  // namespace

const char* KeyCodeName(KeyCode k) {
  int i = static_cast<int>(k);
  // Keeps a number cast from outside the enum from indexing past the table.
  if (i < 0 || i >= kKeyCodeLimit) return "";
  return NameTable()[i];
}

// The match is exact, including case: "Space" is found, "space" is not.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (const auto& k : kKeyNames)
    if (name == k.name) return k.key;
  return std::nullopt;
}

ENGINE_REGISTER_ENUM(engine::KeyCode, EnumValues())

}  // namespace engine
