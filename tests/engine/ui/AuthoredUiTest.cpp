// UI authored as a template: every component, field, enum, reference and event by name.
#include "UiTestUtil.h"

#include "engine/core/Reflection.h"
#include "engine/scene/TemplateLoader.h"

using namespace engine;

namespace {

// The target of the authored button and slider calls.
class UiCallProbe : public Component {
 public:
  // The starting values differ from what the authored calls deliver: the click passes 7, and -1
  // lies outside the slider's range of 0 to 10. A call that never arrives therefore can't pass for
  // one that did.
  int clicks = 0;
  int lastArg = 0;
  float lastValue = -1;
  // Keeps both the count and the argument, so the test can tell one click with the authored number
  // from a double call or a lost argument.
  void Clicked(int n) {
    ++clicks;
    lastArg = n;
  }
  void Moved(float v) { lastValue = v; }
  // The template names these methods as "UiCallProbe.Clicked" and "UiCallProbe.Moved", so the
  // strings here and the ones in the JSON have to change together.
  static void Reflect(Reflector<UiCallProbe>& r) { r.Method("Clicked", &UiCallProbe::Clicked).Method("Moved", &UiCallProbe::Moved); }
};

// References are paths from the template's root: "/" is the root itself, and "Panel/Volume/Handle"
// goes down by object name. Renaming an object here means changing the references to it and the
// Find calls in the test. The "onClick" entry carries a fixed argument, while the "dynamic" entry
// passes on the slider's own value.
const char* kMenu = R"({
  "name": "Menu", "layer": "UI", "rect": {"sizeDelta": [100, 100]},
  "components": [
    {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 3},
    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
     "matchWidthOrHeight": 1},
    {"type": "GraphicRaycaster"},
    {"type": "UiCallProbe"}],
  "children": [
    {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "color": [1, 1, 1, 0.2], "raycastTarget": false},
                    {"type": "CanvasGroup", "alpha": 0.9}, {"type": "ToggleGroup", "allowSwitchOff": true},
                    {"type": "GridLayoutGroup", "cellSize": [300, 150], "spacing": [10, 10], "childAlignment": "MiddleCenter",
                     "constraint": "FixedColumnCount", "constraintCount": 2, "padding": {"left": 5, "top": 5}}],
     "children": [
       {"name": "Play", "rect": {},
        "components": [{"type": "Image", "imageType": "Sliced", "color": [0.9, 0.2, 0.2, 1]},
                       {"type": "Button", "transition": "ColorTint", "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]},
                        "onClick": [{"target": {"ref": "/"}, "method": "UiCallProbe.Clicked", "arg": 7}]}],
        "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                      "components": [{"type": "Text", "text": "Gioca", "fontSize": 48, "alignment": "MiddleCenter",
                                      "fontStyle": "Bold", "horizontalOverflow": "Overflow"}]}]},
       {"name": "Volume", "rect": {},
        "components": [{"type": "Image"},
                       {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 4,
                        "handleRect": {"ref": "Panel/Volume/Handle"}, "direction": "LeftToRight",
                        "onValueChanged": [{"target": {"ref": "/"}, "method": "UiCallProbe.Moved", "dynamic": true}]}],
        "children": [{"name": "Handle", "rect": {"sizeDelta": [20, 0]}, "components": [{"type": "Image"}]}]},
       {"name": "Sound", "rect": {},
        "components": [{"type": "Image"}, {"type": "Toggle", "isOn": true, "graphic": {"ref": "Panel/Sound/Check"},
                                           "group": {"ref": "Panel"}}],
        "children": [{"name": "Check", "rect": {}, "components": [{"type": "Image", "fillMethod": "Radial360", "fillAmount": 0.5}]}]},
       {"name": "Name", "rect": {},
        "components": [{"type": "Image"}, {"type": "InputField", "characterLimit": 12, "contentType": "Name",
                                           "textComponent": {"ref": "Panel/Name/Text"}}],
        "children": [{"name": "Text", "rect": {}, "components": [{"type": "Text"}, {"type": "Shadow"}]}]}
     ]}]})";

// Builds the template, instantiates it and checks the copy from there on. Looking up objects under
// the copy shows that references and event targets point into the copy and not back into the
// template.
TEST(AuthoredUi, TemplateBuildsAWorkingMenu) {
  TestHarness h;
  // Taps are turned into clicks by the event system, and the menu's JSON doesn't bring one, so the
  // test adds it.
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* tpl = TemplateLoader::Build("Menu.json", kMenu);
  ASSERT_NE(tpl, nullptr);
  GameObject* menu = Instantiate(*tpl);
  // One frame lets the scaler and the grid do their work before scale and positions are read.
  h.Step();
  auto* canvas = menu->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, 3);
  // A match of 1 looks at the height alone: 1280 / 1920 is about 0.667.
  EXPECT_NEAR(canvas->scaleFactor(), 1280.0f / 1920, 1e-4f);  // the harness screen is 720 x 1280
  auto* probe = menu->GetComponent<UiCallProbe>();
  Transform* play = menu->transform().Find("Panel/Play");
  ASSERT_NE(play, nullptr);
  auto* button = play->gameObject().GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  // Counts the entry that came from the JSON; the test itself adds no listener.
  EXPECT_EQ(button->onClick.GetPersistentEventCount(), 1);
  // The template sets no target graphic for the button, so it has to end up as the Image on the
  // same object.
  EXPECT_EQ(button->targetGraphic.get(), play->gameObject().GetComponent<Image>());
  auto& label = *menu->transform().Find("Panel/Play/Label")->gameObject().GetComponent<Text>();
  EXPECT_EQ(label.alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(label.fontStyle, FontStyle::Bold);

  // The grid placed the button; tap its centre on screen.
  Vector3 p = play->position();
  // In an overlay canvas world units are screen pixels, so x and y of the position serve as the
  // tap point directly. The grid must have run by now, or the tap would go to the place the button
  // had before layout.
  h.Tap(0, Vector2(p.x, p.y));
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_EQ(probe->lastArg, 7);

  auto* slider = menu->transform().Find("Panel/Volume")->gameObject().GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 4.0f);
  EXPECT_EQ(slider->handleRect.get(), menu->transform().Find("Panel/Volume/Handle"));  // remapped to the copy
  // 6 is whole and within 0 to 10, so neither rounding nor clamping alters it, and the probe must
  // receive exactly this number through the dynamic entry.
  slider->SetValue(6);
  EXPECT_FLOAT_EQ(probe->lastValue, 6.0f);

  auto* toggle = menu->transform().Find("Panel/Sound")->gameObject().GetComponent<Toggle>();
  EXPECT_TRUE(toggle->isOn());
  // Asked for as the base type Graphic, which finds the Image on "Check".
  EXPECT_EQ(toggle->graphic.get(), menu->transform().Find("Panel/Sound/Check")->gameObject().GetComponent<Graphic>());
  auto* field = menu->transform().Find("Panel/Name")->gameObject().GetComponent<InputField>();
  // Sixteen characters go in and the limit is 12: "Anna" 4, a space, "Maria" 5, a space and "R"
  // make 12. Each word already starts with a capital.
  field->SetText("Anna Maria Rossi");
  EXPECT_EQ(field->text(), "Anna Maria R");
}

// Each template is valid but for one detail, so the DataError can be put down to that detail.
TEST(AuthoredUi, UnknownFieldsAndValuesAreRefused) {
  TestHarness h;
  // "fill" is not a field of Image; a misspelt field has to stop the build instead of being
  // dropped.
  EXPECT_THROW(TemplateLoader::Build("Bad.json", R"({"name": "B", "rect": {}, "components": [{"type": "Image", "fill": 1}]})"),
               DataError);
  // The field exists here, but the value is not one of its enum names.
  EXPECT_THROW(TemplateLoader::Build("Bad.json", R"({"name": "B", "rect": {}, "components": [{"type": "Image", "imageType": "Wobbly"}]})"),
               DataError);
  // The same check on another component and enum: "Centre" is not an alignment name, while the
  // menu above uses "MiddleCenter".
  EXPECT_THROW(TemplateLoader::Build("Bad.json", R"({"name": "B", "rect": {}, "components": [{"type": "Text", "alignment": "Centre"}]})"),
               DataError);
}

}  // namespace

// Makes the component known by name, which the template's "type": "UiCallProbe" depends on. It
// stands outside the unnamed namespace, whose names can still be used in the rest of this file.
ENGINE_REGISTER_COMPONENT(UiCallProbe, engine::Component)
