// Sliders, toggles and input fields driven through the event system.
#include "UiTestUtil.h"

#include <vector>

#include "engine/input/InputInjector.h"

using namespace engine;
using uitest::MakeImage;
using uitest::MakeRect;

namespace {

// Builds sliders, toggles and input fields by hand on the shared canvas, then taps, drags and
// types through the harness and checks values, notifications and visuals. Injected input takes
// effect when the harness steps, so the finger and text calls below are followed by a step before
// anything is read. Positions are given from the screen's centre, (360, 640), in canvas units
// equal to pixels, which lets expected values be worked out from widget sizes. The input field
// fixture is also the base of a parameterized suite that checks content filters without going
// through the event system.
class WidgetsTest : public uitest::UiTest {
 protected:
  // A 400 x 40 slider at the screen's centre: a track, a full-size slide area and a 20-wide handle.
  Slider& MakeSlider() {
    Image& track = MakeImage(root(), "Slider", {0, 0}, {400, 40}, Color(0.5f, 0.5f, 0.5f, 1));
    Slider& s = track.gameObject().AddComponent<Slider>();
    GameObject* area = GameObject::CreateUI("Handle Slide Area", &track.transform());
    auto& art = static_cast<RectTransform&>(area->transform());
    // Anchors at opposite corners with a zero size delta stretch the area over the whole track, so
    // the handle's centre can travel the full 400 units.
    art.SetAnchorMin({0, 0});
    art.SetAnchorMax({1, 1});
    art.SetSizeDelta({0, 0});
    Image& handle = MakeImage(art, "Handle", {0, 0}, {20, 40});
    s.handleRect = static_cast<RectTransform*>(&handle.transform());
    s.targetGraphic = &handle;
    return s;
  }
};

TEST_F(WidgetsTest, SliderFollowsAPressAndADrag) {
  Slider& s = MakeSlider();
  std::vector<float> changes;
  s.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  // The track spans x 160 to 560 and the press lands at 260: (260 - 160) / 400 = 0.25.
  h.FingerDown(0, At(-100, 0));  // a quarter along the track
  h.Step();
  EXPECT_NEAR(s.value(), 0.25f, 1e-3f);
  // x 460 gives 300 / 400 = 0.75; the 5 units of vertical drift do not count on a horizontal
  // slider.
  h.FingerMove(0, At(100, 5));
  h.Step();
  EXPECT_NEAR(s.value(), 0.75f, 1e-3f);
  // x 760 would give 600 / 400 = 1.5, which is cut to 1.
  h.FingerMove(0, At(400, 0));  // past the end: clamped
  h.Step();
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
  h.FingerUp(0);
  h.Step();
  // One change for the press and one for each of the two moves; lifting the finger adds none.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NEAR(changes[0], 0.25f, 1e-3f);
  // The handle sits at the value.
  auto& handle = *s.handleRect;
  EXPECT_NEAR(handle.position().x, 360 + 200, 1e-3f);
}

TEST_F(WidgetsTest, SliderValueWithoutNotifyAndWholeNumbers) {
  Slider& s = MakeSlider();
  int notified = 0;
  s.onValueChanged.AddListener([&](float) { ++notified; });
  s.SetValueWithoutNotify(0.4f);
  EXPECT_FLOAT_EQ(s.value(), 0.4f);
  EXPECT_EQ(notified, 0);
  // A silent change must still move the handle: 160 + 0.4 * 400 = 320.
  EXPECT_NEAR(s.handleRect->position().x, 360 - 200 + 0.4f * 400, 1e-3f);
  s.SetValue(0.4f);  // unchanged: no notification
  EXPECT_EQ(notified, 0);
  s.SetValue(0.6f);
  EXPECT_EQ(notified, 1);
  s.minValue = 0;
  s.maxValue = 10;
  s.wholeNumbers = true;
  // With whole numbers on, 3.4 becomes 3, and over the range 0 to 10 that is 0.3 normalized.
  s.SetValue(3.4f);
  EXPECT_FLOAT_EQ(s.value(), 3.0f);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0.3f);
  // Values set by code are held to the range too, so 42 ends at maxValue.
  s.SetValue(42);
  EXPECT_FLOAT_EQ(s.value(), 10.0f);
}

TEST_F(WidgetsTest, NonInteractableSliderIgnoresPresses) {
  Slider& s = MakeSlider();
  s.SetInteractable(false);
  // On an interactable slider this tap would set 0.75; here the value must stay at its initial 0.
  h.Tap(0, At(100, 0));
  EXPECT_FLOAT_EQ(s.value(), 0.0f);
}

TEST_F(WidgetsTest, TogglesInAGroupSwitchEachOtherOff) {
  GameObject* groupObject = MakeRect(root(), "Group", {0, 0}, {400, 400});
  ToggleGroup& group = groupObject->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    // The centres fall at -120, 0 and 120 with a width of 100, so the toggles do not overlap and a
    // tap at the screen's centre hits the second one.
    Image& img = MakeImage(groupObject->transform(), "T" + std::to_string(i), {-120.0f + 120.0f * static_cast<float>(i), 0}, {100, 100});
    Toggle& t = img.gameObject().AddComponent<Toggle>();
    Image& check = MakeImage(img.transform(), "Check", {0, 0}, {50, 50});
    t.graphic = &check;
    t.SetGroup(&group);
    toggles.push_back(&t);
  }
  // Starting with the first toggle on gives the tap below something to switch off through the
  // group.
  toggles[0]->SetIsOn(true);
  std::vector<bool> second;
  toggles[1]->onValueChanged.AddListener([&](bool on) { second.push_back(on); });
  h.Tap(0, At(0, 0));  // the second toggle
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  // Read before the next tap; one entry shows that a single tap notifies once.
  EXPECT_EQ(second, std::vector<bool>{true});
  EXPECT_EQ(group.GetFirstActiveToggle(), toggles[1]);
  h.Tap(0, At(0, 0));  // switching off is not allowed: it stays on
  EXPECT_TRUE(toggles[1]->isOn());
  // The same tap that was refused above now turns the toggle off and may leave the group with none
  // on.
  group.allowSwitchOff = true;
  h.Tap(0, At(0, 0));
  EXPECT_FALSE(toggles[1]->isOn());
  EXPECT_FALSE(group.AnyTogglesOn());
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(toggles[2]->isOn());
  h.Step(12);  // the check mark faded in
  EXPECT_FLOAT_EQ(toggles[2]->graphic->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(toggles[1]->graphic->GetAlpha(), 0.0f);
}

class InputFieldTest : public uitest::UiTest {
 protected:
  // The box takes the taps, the label shows the typed text and the hint stands in while the field
  // is empty. Both texts are children of the box and lie within its 400 x 80 area.
  InputField& MakeField() {
    Image& box = MakeImage(root(), "Field", {0, 0}, {400, 80});
    InputField& f = box.gameObject().AddComponent<InputField>();
    Text& label = MakeRect(box.transform(), "Text", {0, 0}, {380, 70})->AddComponent<Text>();
    Text& hint = MakeRect(box.transform(), "Placeholder", {0, 0}, {380, 70})->AddComponent<Text>();
    hint.text = "Type here";
    f.textComponent = &label;
    f.placeholder = &hint;
    return f;
  }
};

TEST_F(InputFieldTest, TapFocusesTypingAppendsAndReturnEndsTheEdit) {
  InputField& f = MakeField();
  std::vector<std::string> changes, ends;
  f.onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
  f.onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });
  h.Tap(0, At(0, 0));
  EXPECT_TRUE(f.isFocused());
  EXPECT_EQ(eventSystem->currentSelectedGameObject(), &f.gameObject());
  // The four letters arrive in one step and so count as one change, as do the two backspaces
  // further down; hence two entries in changes and not six.
  InputInjector::Text("Ciao");
  h.Step();
  EXPECT_EQ(f.text(), "Ciao");
  EXPECT_EQ(f.textComponent->text, "Ciao");
  EXPECT_FALSE(f.placeholder->enabled());
  InputInjector::Text("\b\b");
  h.Step();
  EXPECT_EQ(f.text(), "Ci");
  // The newline ends the edit and is not added to the text, so onEndEdit gets "Ci" and
  // onValueChanged stays silent.
  InputInjector::Text("\n");
  h.Step();
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(changes, (std::vector<std::string>{"Ciao", "Ci"}));
  EXPECT_EQ(ends, std::vector<std::string>{"Ci"});
  InputInjector::Text("xyz");  // not focused: ignored
  h.Step();
  EXPECT_EQ(f.text(), "Ci");
}

TEST_F(InputFieldTest, TappingElsewhereEndsTheEdit) {
  InputField& f = MakeField();
  int ends = 0;
  f.onEndEdit.AddListener([&](std::string) { ++ends; });
  h.Tap(0, At(0, 0));
  EXPECT_TRUE(f.isFocused());
  // The field covers y 600 to 680 and this tap lands at y 1040, outside it.
  h.Tap(0, At(0, 400));
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(ends, 1);
}

// One row of the filter table: a limit of 0 means no limit, and the expected text holds both for
// typed input and for text set by code.
struct FilterCase {
  InputContentType type;
  int limit;
  const char* typed;
  const char* expected;
};
class InputFieldFilter : public InputFieldTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(InputFieldFilter, TypedTextIsFilteredAndCut) {
  InputField& f = MakeField();
  f.contentType = GetParam().type;
  f.characterLimit = GetParam().limit;
  f.ActivateInputField();
  // Input is handed straight to the field, so the result can be read at once without a step.
  f.AppendInput(GetParam().typed);
  EXPECT_EQ(f.text(), GetParam().expected);
  f.SetText(GetParam().typed);  // text set by code obeys the same rules
  EXPECT_EQ(f.text(), GetParam().expected);
}

// The limit counts characters, not bytes: four two-byte UTF-8 characters with a limit of 3 leave
// three, which is six bytes. Characters that do not fit are dropped and the rest kept, so "-12a-3"
// loses the letter and the second minus, "3.1.4x" its second point and the letter, and the address
// its second @ and the trailing space.
INSTANTIATE_TEST_SUITE_P(
    Types, InputFieldFilter,
    ::testing::Values(FilterCase{InputContentType::Standard, 0, "Hello world", "Hello world"},
                      FilterCase{InputContentType::Standard, 5, "Hello world", "Hello"},
                      FilterCase{InputContentType::Standard, 3, "\xC3\xA8\xC3\xA8\xC3\xA8\xC3\xA8", "\xC3\xA8\xC3\xA8\xC3\xA8"},
                      FilterCase{InputContentType::IntegerNumber, 0, "-12a-3", "-123"},
                      FilterCase{InputContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
                      FilterCase{InputContentType::Pin, 4, "12345", "1234"},
                      FilterCase{InputContentType::Alphanumeric, 0, "a b_c9", "abc9"},
                      FilterCase{InputContentType::EmailAddress, 0, "a@b@c.it ", "a@bc.it"}));

TEST_F(InputFieldTest, PasswordShowsStars) {
  InputField& f = MakeField();
  f.contentType = InputContentType::Password;
  f.SetText("segreto");
  // The stars are display only: text() keeps the real seven letters while the label shows seven
  // stars.
  EXPECT_EQ(f.text(), "segreto");
  EXPECT_EQ(f.textComponent->text, "*******");
}

}  // namespace
