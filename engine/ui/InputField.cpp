/*
 * Keeps the edited string in text_ and mirrors it into the label and placeholder through
 * UpdateLabel. Text arrives by two routes: SetText and SetTextWithoutNotify go through Set and
 * Filter, while keyboard input is polled in OnUpdateSelected and applied by AppendInput at the end
 * of the string. Both routes ask IsValidChar about one character at a time. The focused_ flag
 * brackets an edit: ActivateInputField raises it and starts platform text input, and
 * DeactivateInputField lowers it and raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <cctype>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// UTF-8 helpers: the field counts and deletes whole characters.
size_t CharLength(unsigned char lead) {
  // The lead byte gives the length: 0xE2 >> 4 is 0xE, so 3 bytes. A stray continuation byte counts
  // as 1, so loops that step by this value always advance.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}
size_t CountChars(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += CharLength(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}
// Steps back over continuation bytes (10xxxxxx) to the lead byte, so "é" (C3 A9) goes as a whole.
// Empty text is left alone.
void PopChar(std::string& s) {
  if (s.empty()) return;
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SetTextInput(bool on) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}
}  // namespace

// Judges `c` as the next character after `current`, so the answer depends on what was accepted
// before it. For a multi-byte character the callers pass only its first byte, which is why the
// ASCII test comes first.
bool InputField::IsValidChar(const std::string& current, char c) const {
  const bool ascii = static_cast<unsigned char>(c) < 0x80;
  switch (contentType) {
    case InputContentType::Standard:
    case InputContentType::Autocorrected:
    case InputContentType::Password:
    case InputContentType::Custom:
      return c != '\0';
    case InputContentType::IntegerNumber:
      if (IsDigit(c)) return true;
      return c == '-' && current.empty();
    case InputContentType::DecimalNumber:
      if (IsDigit(c)) return true;
      if (c == '-') return current.empty();
      // One separator of either kind: after "1,5" a '.' is refused too.
      if (c == '.' || c == ',') return current.find('.') == std::string::npos && current.find(',') == std::string::npos;
      return false;
    case InputContentType::Pin:
      return IsDigit(c);
    case InputContentType::Alphanumeric:
      return ascii && (IsAsciiLetter(c) || IsDigit(c));
    case InputContentType::Name:
      if (!ascii) return true;  // letters of other alphabets
      if (IsAsciiLetter(c)) return true;
      // A separator needs something other than a separator before it, so a name cannot start with
      // one or hold two in a row.
      if (c == ' ' || c == '\'' || c == '-') return !current.empty() && current.back() != ' ' && current.back() != '\'' && current.back() != '-';
      return false;
    case InputContentType::EmailAddress: {
      if (!ascii) return false;
      if (IsAsciiLetter(c) || IsDigit(c)) return true;
      if (c == '@') return current.find('@') == std::string::npos;
      if (std::strchr("!#$%&'*+-/=?^_`{|}~", c)) return true;
      if (c == '.') return !current.empty() && current.back() != '.';
      return false;
    }
  }
  return true;
}

// Tests each character against the output so far, not against the source: as an IntegerNumber
// "-12-3" becomes "-123". Refused characters do not use up characterLimit, and a multi-byte
// character cut off at the end is dropped.
std::string InputField::Filter(const std::string& t) const {
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < t.size();) {
    size_t len = CharLength(static_cast<unsigned char>(t[i]));
    if (i + len > t.size()) break;
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    std::string ch = t.substr(i, len);
    bool ok = len > 1 ? IsValidChar(out, ch[0]) : IsValidChar(out, t[i]);
    if (ok && (t[i] != '\n' || lineType == InputLineType::MultiLineNewline)) {
      out += ch;
      ++count;
    }
    i += len;
  }
  return out;
}

void InputField::SetText(std::string t) { Set(std::move(t), true); }
void InputField::SetTextWithoutNotify(std::string t) { Set(std::move(t), false); }

void InputField::Set(std::string t, bool notify) {
  std::string filtered = contentType == InputContentType::Standard && characterLimit <= 0 &&
                                 lineType == InputLineType::MultiLineNewline
                             ? std::move(t)
                             : Filter(t);
  // Unchanged text raises no event, so a listener that sets the same text again does not loop. The
  // label is still refreshed.
  if (filtered == text_) {
    UpdateLabel();
    return;
  }
  text_ = std::move(filtered);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.get()) {
    if (contentType == InputContentType::Password || contentType == InputContentType::Pin) {
      // One asterisk per character, not per byte: "né" is three bytes but shows two.
      if (contentType == InputContentType::Password) label->text = std::string(CountChars(text_), asteriskChar);
      else label->text = text_;
    } else {
      label->text = text_;
    }
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || focused_) return;
  // Set before the selection changes, so a nested call during selection returns at the check
  // above.
  focused_ = true;
  lastInputFrame_ = Time::frameCount();  // text typed before the focus is not taken
  SetTextInput(true);
  if (EventSystem* es = EventSystem::current())
    if (es->currentSelectedGameObject() != &gameObject() && !es->alreadySelecting())
      es->SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before onEndEdit is raised, so a second call from a listener or from OnDeselect does
  // nothing and each edit ends once.
  focused_ = false;
  SetTextInput(false);
  // No listener runs while the engine shuts down.
  Engine* e = Engine::CurrentOrNull();
  if (e && !e->isQuitting()) onEndEdit.Invoke(text_);
}

// Edits a copy, so a whole batch raises onValueChanged at most once: "ab\bc" typed into an empty
// field reports "ac".
void InputField::AppendInput(const std::string& utf8) {
  if (readOnly) return;
  std::string t = text_;
  bool submit = false;
  for (size_t i = 0; i < utf8.size();) {
    size_t len = CharLength(static_cast<unsigned char>(utf8[i]));
    if (i + len > utf8.size()) break;
    char c = utf8[i];
    if (c == '\b') {
      PopChar(t);
    } else if (c == '\n' || c == '\r') {
      if (lineType == InputLineType::MultiLineNewline) {
        if (characterLimit <= 0 || CountChars(t) < static_cast<size_t>(characterLimit)) t += '\n';
      } else {
        // Return ends the batch, and whatever follows it in `utf8` is discarded. This holds for
        // SingleLine and MultiLineSubmit.
        submit = true;
        break;
      }
    } else if (static_cast<unsigned char>(c) >= 0x20 || len > 1) {
      if ((characterLimit <= 0 || CountChars(t) < static_cast<size_t>(characterLimit)) && IsValidChar(t, c))
        t += utf8.substr(i, len);
    }
    i += len;
  }
  if (t != text_) {
    text_ = std::move(t);
    UpdateLabel();
    onValueChanged.Invoke(text_);
  }
  if (submit) {
    // The change has already been reported, so the order is onValueChanged, onSubmit, onEndEdit.
    // Clearing the selection comes last, when focused_ is already false.
    onSubmit.Invoke(text_);
    DeactivateInputField();
    if (EventSystem* es = EventSystem::current())
      if (es->currentSelectedGameObject() == &gameObject() && !es->alreadySelecting()) es->SetSelectedGameObject(nullptr);
  }
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (!focused_) ActivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData&) {
  if (!focused_) return;
  uint64_t frame = Time::frameCount();
  // Takes the input string once per frame, however often the event arrives. ActivateInputField
  // stores its own frame here as well.
  if (frame == lastInputFrame_) return;
  lastInputFrame_ = frame;
  const std::string& typed = Input::inputString();
  if (!typed.empty()) AppendInput(typed);
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  // Reflection binds "text" to text_ directly, past Set, so the value is filtered here, without an
  // event.
  text_ = Filter(text_);
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::LateUpdate() {
  if (Text* label = textComponent.get()) {
    // Catches label text that was changed elsewhere, and a changed asteriskChar, by comparing
    // before writing.
    std::string shown = contentType == InputContentType::Password ? std::string(CountChars(text_), asteriskChar) : text_;
    if (label->text != shown) label->text = shown;
  }
}

void InputField::Reflect(Reflector<InputField>& r) {
  ENGINE_FIELDS(r, textComponent, placeholder, contentType, lineType, characterLimit, readOnly);
  r.Field("text", &InputField::text_);
  ENGINE_FIELDS(r, onValueChanged, onEndEdit, onSubmit);
  r.Method("SetText", &InputField::SetText)
      .Method("ActivateInputField", &InputField::ActivateInputField)
      .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::InputContentType)
ENGINE_REGISTER_ENUM(engine::InputLineType)
ENGINE_REGISTER_COMPONENT(engine::InputField, engine::Selectable)
