#pragma once
// A text entry field. A click focuses it (and opens the platform's on-screen keyboard); typed
// text is appended, Backspace deletes, Return ends the edit (single line). The text shown by
// textComponent (the placeholder while empty) is kept in step; onValueChanged is raised at every
// change and onEndEdit when focus is lost or Return is pressed.
//
// contentType filters typed characters: IntegerNumber (digits, a leading '-'), DecimalNumber
// (digits, one '.', a leading '-'), Alphanumeric, Name, EmailAddress (letters, digits and
// !#$%&'*+-/=?^_`{|}~.@ with one '@'), Pin (digits), Password (shown as '*'). characterLimit
// (0 = none) cuts text that is too long, whether typed or set.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

enum class InputContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name,
                              EmailAddress, Password, Pin, Custom };
enum class InputLineType { SingleLine, MultiLineSubmit, MultiLineNewline };

class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler, public IUpdateSelectedHandler {
 public:
  using ContentType = InputContentType;
  using LineType = InputLineType;

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  InputContentType contentType = InputContentType::Standard;
  InputLineType lineType = InputLineType::SingleLine;
  int characterLimit = 0;
  bool readOnly = false;
  char asteriskChar = '*';
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;
  Event<std::string> onSubmit;

  const std::string& text() const { return text_; }
  void SetText(std::string t);
  void SetTextWithoutNotify(std::string t);
  bool isFocused() const { return focused_; }

  void ActivateInputField();
  void DeactivateInputField();
  // Feeds typed text as the keyboard would ('\b' deletes, '\n' submits a single line).
  void AppendInput(const std::string& utf8);
  // Whether `c` may be typed at the end of `current` for this content type.
  bool IsValidChar(const std::string& current, char c) const;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnUpdateSelected(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  static void Reflect(Reflector<InputField>& r);

 private:
  void Set(std::string t, bool notify);
  void UpdateLabel();
  std::string Filter(const std::string& t) const;

  std::string text_;
  bool focused_ = false;
  uint64_t lastInputFrame_ = 0;
};

}  // namespace engine
