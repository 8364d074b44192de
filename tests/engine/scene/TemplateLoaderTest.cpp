/*
 * Checks how JSON templates become object trees, how copies of them behave and how bad input is
 * refused. The first tests compare loaded templates field by field, then instantiate them to see
 * that references and authored calls follow the copy. The later ones write faulty files into the
 * asset folder, or feed damaged text straight to TemplateLoader::Build, and expect a DataError.
 * LiveProbes() exposes leaks there: a build that fails halfway must bring the count back to where
 * it was. SceneFixture gives each test its own engine and folder, so files written by one test do
 * not reach the next.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SceneTestSupport.h"
#include "engine/core/Layers.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TemplateLoader.h"

using namespace engine;
using namespace scenetest;

namespace {

using TemplateTest = SceneFixture;

// The tolerance is an absolute distance, which suits the small coordinates used here and absorbs
// rounding in angles and positions.
bool Near(const Vector3& a, const Vector3& b) { return (a - b).magnitude() < 1e-4f; }

// Catches DataError alone, so an exception of another type escapes and fails the test. The "(no
// error)" text matches none of the expected messages, so a load that wrongly succeeds fails in the
// comparison.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const DataError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

// Examines one template twice: first as loaded, when it must be complete yet inactive, then
// through a live copy, when its lifecycle calls and events must work.
TEST_F(TemplateTest, ReadsEveryFieldKindIntoAnInertTemplate) {
  GameObject* root = Resources::LoadTemplate("Loader/Kinds");
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->isTemplate());
  EXPECT_FALSE(root->activeInHierarchy());
  EXPECT_EQ(root->scene(), nullptr);
  EXPECT_TRUE(Calls().empty()) << "nothing runs in a template";

  EXPECT_EQ(root->name, "Kinds");
  EXPECT_EQ(root->tag, "Player");
  EXPECT_EQ(root->layer, 8);  // "Giocatore" from Settings/Layers.json
  EXPECT_EQ(LayerMask::NameToLayer("Avversario"), 9);
  EXPECT_TRUE(Near(root->transform().localPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(root->transform().localEulerAngles(), {0, 0, 90}));
  EXPECT_TRUE(Near(root->transform().localScale(), {2, 2, 2}));

  auto* p = root->GetComponent<SceneTestProbe>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->count, 42);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_DOUBLE_EQ(p->ratio, 0.25);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "ciao");
  EXPECT_EQ(p->mood, SceneTestMood::Angry);
  EXPECT_EQ(p->v2, Vector2(1, 2));
  EXPECT_TRUE(Near(p->v3, {1, 2, 3}));
  EXPECT_NEAR(p->tint.r, 1, 1e-6);
  EXPECT_NEAR(p->tint.g, 0, 1e-6);
  EXPECT_NEAR(p->tint.a, 128.0 / 255, 1e-3);
  EXPECT_NEAR(p->curve.Evaluate(0.5f), 0.5f, 1e-4);
  // Time 1.25 is past the end of the curve; looping wraps it to 0.25, where this curve has the
  // value 0.25.
  EXPECT_NEAR(p->curve.Evaluate(1.25f), 0.25f, 1e-4);  // "post": "Loop"
  EXPECT_TRUE(Near(p->turn.eulerAngles(), {0, 90, 0}));
  // The numbers are out of order on purpose of the check: sorting or reversing the list would
  // show.
  EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 2}));
  ASSERT_TRUE(p->clip);
  // The loader takes the file whole, so the final newline belongs to the text.
  EXPECT_EQ(p->clip->text, "voce:1\n");
  ASSERT_TRUE(p->note);
  EXPECT_EQ(p->note->text, "Ciao, mondo\n");
  // Compares the pointers, not the contents: the field must share the asset that a direct Load
  // returns.
  EXPECT_EQ(p->note, Resources::Load<TextAsset>("Loader/Note"));

  // References: forward, to the root, to a component, inside a record, inside a list.
  GameObject* later = &root->transform().Find("Later")->gameObject();
  GameObject* deep = &root->transform().Find("Later/Deep")->gameObject();
  // The probe sits on the root and its target two levels below, so the reference can only be
  // resolved once the children exist.
  EXPECT_EQ(p->target.get(), deep);
  // The field is typed as a component, so a path to an object has to yield that object's
  // SceneTestTarget.
  EXPECT_EQ(p->partner.get(), later->GetComponent<SceneTestTarget>());
  ASSERT_EQ(p->cells.size(), 2u);
  EXPECT_EQ(p->cells[0].get(), root);
  EXPECT_EQ(p->cells[1].get(), deep);
  EXPECT_FLOAT_EQ(p->tuning.speed, 4);
  EXPECT_EQ(p->tuning.label, "nested");
  EXPECT_EQ(p->tuning.anchor.get(), later);
  EXPECT_EQ(p->onHit.GetPersistentEventCount(), 1);
  // A reference to a template asset points at the cached template itself, not at a copy, so a
  // second LoadTemplate must return the same pointer.
  EXPECT_EQ(p->prefab.get(), Resources::LoadTemplate("Loader/Cell"));

  // Component "enabled", object "active", numeric layer, UI rectangles.
  auto* disabled = root->GetComponent<SceneTestTarget>();
  // This is the root's own target, distinct from the one on "Later": it starts with 3 hits, the
  // other with 0.
  ASSERT_TRUE(disabled);
  EXPECT_FALSE(disabled->enabled());
  EXPECT_EQ(disabled->hits, 3);
  GameObject* hidden = &root->transform().Find("Hidden")->gameObject();
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_EQ(hidden->layer, 9);
  auto* panel = dynamic_cast<RectTransform*>(root->transform().Find("Panel"));
  auto* button = dynamic_cast<RectTransform*>(root->transform().Find("Panel/Button"));
  ASSERT_TRUE(panel && button);
  EXPECT_EQ(panel->anchorMax(), Vector2(1, 1));
  EXPECT_EQ(panel->sizeDelta(), Vector2(-20, -20));
  EXPECT_EQ(button->sizeDelta(), Vector2(100, 40));
  EXPECT_EQ(button->anchoredPosition(), Vector2(10, 5));
  // The root has no rectangle and keeps a plain Transform, even with UI objects below it.
  EXPECT_EQ(dynamic_cast<RectTransform*>(&root->transform()), nullptr);

  // A live copy: everything runs, references point into the copy, the authored call works.
  GameObject* copy = Instantiate(*root);
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_TRUE(copy->activeInHierarchy());
  // The whole list is compared, so an extra or repeated call fails too. Start is missing because
  // the test runs no frame.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ciao.Awake", "ciao.OnEnable"}));
  auto* cp = copy->GetComponent<SceneTestProbe>();
  // Had the copy kept the template's pointers, this would be the template's "Deep"; references to
  // objects inside the tree must be moved over to the matching objects of the copy.
  EXPECT_EQ(cp->target.get(), &copy->transform().Find("Later/Deep")->gameObject());
  EXPECT_EQ(cp->tuning.anchor.get(), &copy->transform().Find("Later")->gameObject());
  cp->onHit.Invoke(1);
  auto* copyTarget = copy->transform().Find("Later")->gameObject().GetComponent<SceneTestTarget>();
  EXPECT_EQ(copyTarget->hits, 1);
  // Invoke passed 1 but the target received 5: the argument written in the template takes the
  // place of the one given at run time.
  EXPECT_EQ(copyTarget->last, 5);
  EXPECT_EQ(later->GetComponent<SceneTestTarget>()->hits, 0) << "the template itself is not called";
}

// Builds on two templates, Board containing copies of Cell, and checks three things: what repeat
// generates, what overrides change inside a copy, and that the shared Cell stays as it was.
TEST_F(TemplateTest, NestedTemplateWithOverridesAndRepeat) {
  GameObject* board = Resources::LoadTemplate("Loader/Board");
  ASSERT_TRUE(board);
  GameObject* cell = Resources::LoadTemplate("Loader/Cell");
  ASSERT_TRUE(cell);

  // repeat: names, positions, {i} in texts and as a number.
  for (int i = 0; i < 3; ++i) {
    Transform* t = board->transform().Find("Grid/Cella" + std::to_string(i));
    ASSERT_TRUE(t) << i;
    // For i = 0, 1, 2 the x coordinate is -2, 0, 2: a start position plus a fixed step per copy.
    EXPECT_TRUE(Near(t->localPosition(), Vector3(-2.0f + 2.0f * static_cast<float>(i), 1, 0))) << i;
    auto* p = t->gameObject().GetComponent<SceneTestProbe>();
    // An int field refuses text, so the index must arrive here as a real number, while in the
    // label it is pasted into a string.
    EXPECT_EQ(p->count, i);
    EXPECT_EQ(p->label, "cell " + std::to_string(i));
  }
  // Exactly three children: the repeated entry leaves no extra object of its own.
  EXPECT_EQ(board->transform().Find("Grid")->childCount(), 3);
  auto* root = board->GetComponent<SceneTestProbe>();
  ASSERT_EQ(root->cells.size(), 3u);
  // References see the generated names, so a path may name a single repeated object.
  EXPECT_EQ(root->cells[2].get(), &board->transform().Find("Grid/Cella2")->gameObject());

  // template copy named "Special", with overrides reaching inside it.
  GameObject* special = &board->transform().Find("Special")->gameObject();
  EXPECT_TRUE(Near(special->transform().localPosition(), {0, -3, 0}));
  EXPECT_EQ(special->tag, "Speciale");
  // The Cell template has this component enabled, so the disabled state can only come from the
  // override.
  EXPECT_FALSE(special->GetComponent<SceneTestTarget>()->enabled());
  GameObject* mark = &special->transform().Find("Mark")->gameObject();
  EXPECT_FALSE(mark->activeSelf());
  auto* markProbe = mark->GetComponent<SceneTestProbe>();
  // Overridden from the 1 that Cell holds, as checked further down.
  EXPECT_EQ(markProbe->count, 7);
  EXPECT_EQ(markProbe->label, "mark");
  // The override reaches out of the copy: its path leads to a cell elsewhere on the board,
  // replacing Cell's own reference to its root.
  EXPECT_EQ(markProbe->target.get(), &board->transform().Find("Grid/Cella1")->gameObject());
  EXPECT_EQ(root->target.get(), mark) << "a reference may reach inside a template copy";
  EXPECT_FALSE(special->transform().Find("Glow")->gameObject().activeSelf()) << "copies keep inactive objects inactive";

  // repeated template copies keep the template's own references, remapped to each copy.
  int copies = 0;
  // The two copies share the name "Cell", so a lookup by path could not tell them apart; walking
  // the children does, and also gives their order.
  for (Transform* t : board->transform().children()) {
    if (t->gameObject().name != "Cell") continue;
    // The first copy stands at z = 0 and the second at z = 1.
    EXPECT_TRUE(Near(t->localPosition(), Vector3(0, 0, static_cast<float>(copies))));
    auto* probe = t->Find("Mark")->gameObject().GetComponent<SceneTestProbe>();
    EXPECT_EQ(probe->target.get(), &t->gameObject());
    ++copies;
  }
  EXPECT_EQ(copies, 2);

  // The template itself is untouched by the overrides.
  EXPECT_EQ(cell->tag, "Casella");
  EXPECT_TRUE(cell->GetComponent<SceneTestTarget>()->enabled());
  auto* cellMark = cell->transform().Find("Mark")->gameObject().GetComponent<SceneTestProbe>();
  EXPECT_EQ(cellMark->count, 1);
  EXPECT_TRUE(cell->transform().Find("Mark")->gameObject().activeSelf());
  // In the template Mark points at Cell's root; the loop above found the same link inside each
  // copy.
  EXPECT_EQ(cellMark->target.get(), cell);

  // The repeated authored call passes the index as a number.
  GameObject* live = Instantiate(*board);
  auto* target = live->GetComponent<SceneTestTarget>();
  // Invoke passes 0, yet the target must record 2, the index written into the call of the third
  // cell. The target is on the root of the live board, so the call crosses from a repeated child
  // to its parent tree.
  live->transform().Find("Grid/Cella2")->gameObject().GetComponent<SceneTestProbe>()->onHit.Invoke(0);
  EXPECT_EQ(target->hits, 1);
  EXPECT_EQ(target->last, 2);
}

// Loads a UI template as the child of another UI object and checks that its anchored values
// survive and that the local position is worked out from the new parent.
TEST_F(TemplateTest, UiCopyKeepsItsAnchoredPlaceUnderAUiParent) {
  assets.Write("Loader/Canvas.json", R"({"name": "Canvas", "rect": {"sizeDelta": [400, 200]},
     "children": [{"template": "Loader/UIRow"}]})");
  GameObject* canvas = Resources::LoadTemplate("Loader/Canvas");
  ASSERT_TRUE(canvas);
  // The child entry gives no name, so the copy keeps "Row" from its own template.
  auto* row = dynamic_cast<RectTransform*>(canvas->transform().Find("Row"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->anchoredPosition(), Vector2(30, -15));
  EXPECT_EQ(row->sizeDelta(), Vector2(50, 20));
  // Anchored to the top-left corner of the 400 x 200 parent.
  EXPECT_TRUE(Near(row->localPosition(), Vector3(-200 + 30, 100 - 15, 0)));
}

// Each authored mistake is one DataError naming file, object path and Type.field.
TEST_F(TemplateTest, EveryErrorNamesFileObjectPathAndField) {
  struct Case {
    // Serves as the file name under Errors/, as the path to load and as the label of a failed
    // check, so it must be unique and match the file named in the message.
    const char* name;
    // Null stands for the generated deep text, which is too long to write out in the table.
    const char* json;
    const char* message;  // the whole message starts with this
  };
  // A message runs from the file through the object path to the field. A child whose name is not
  // yet known appears by index, as in R/children[0]; once a template copy exists its name is used,
  // as in R/Cell. Errors inside nested templates are chained: in Cycle each file adds its own
  // part, and the last part lists the loop from CycleA through CycleB back to CycleA.
  const Case cases[] = {
      {"UnknownType", R"({"name": "R", "children": [{"name": "C", "components": [{"type": "Nope"}]}]})",
       "Errors/UnknownType.json: R/C: unknown component type \"Nope\""},
      {"UnknownField", R"({"name": "R", "components": [{"type": "SceneTestProbe", "nope": 1}]})",
       "Errors/UnknownField.json: R: SceneTestProbe.nope: unknown field"},
      {"WrongKind", R"({"name": "R", "children": [{"name": "C", "components": [{"type": "SceneTestProbe", "count": "tre"}]}]})",
       "Errors/WrongKind.json: R/C: SceneTestProbe.count: expected a whole number, found text"},
      {"WrongKindInList", R"({"name": "R", "components": [{"type": "SceneTestProbe", "numbers": [1, true]}]})",
       "Errors/WrongKindInList.json: R: SceneTestProbe.numbers: [1]: expected a whole number"},
      {"WrongEnum", R"({"name": "R", "components": [{"type": "SceneTestProbe", "mood": "Sleepy"}]})",
       "Errors/WrongEnum.json: R: SceneTestProbe.mood: unknown value \"Sleepy\" of SceneTestMood"},
      {"RecordField", R"({"name": "R", "components": [{"type": "SceneTestProbe", "tuning": {"bogus": 1}}]})",
       "Errors/RecordField.json: R: SceneTestProbe.tuning: unknown field \"bogus\" of SceneTestTuning"},
      {"MissingRef", R"({"name": "R", "children": [{"name": "C", "components": [{"type": "SceneTestProbe", "target": {"ref": "C/Missing"}}]}]})",
       "Errors/MissingRef.json: R/C: SceneTestProbe.target: no object \"C/Missing\""},
      {"RefAsText", R"({"name": "R", "components": [{"type": "SceneTestProbe", "target": "C"}]})",
       "Errors/RefAsText.json: R: SceneTestProbe.target: expected a reference {\"ref\": \"path\"}, found text \"C\""},
      {"RefWithoutComponent", R"({"name": "R", "components": [{"type": "SceneTestProbe", "partner": {"ref": "/"}}]})",
       "Errors/RefWithoutComponent.json: R: SceneTestProbe.partner: the referenced object has no SceneTestTarget"},
      {"MissingRefInEvent", R"({"name": "R", "components": [{"type": "SceneTestProbe", "onHit": [{"target": {"ref": "X"}, "method": "Hit"}]}]})",
       "Errors/MissingRefInEvent.json: R: SceneTestProbe.onHit: no object \"X\""},
      {"EventWithoutMethod", R"({"name": "R", "components": [{"type": "SceneTestProbe", "onHit": [{"target": {"ref": "/"}}]}]})",
       "Errors/EventWithoutMethod.json: R: SceneTestProbe.onHit: [0]: a call needs \"method\""},
      {"MissingAsset", R"({"name": "R", "children": [{"name": "C", "components": [{"type": "SceneTestProbe", "clip": {"asset": "Tris/Cella"}}]}]})",
       "Errors/MissingAsset.json: R/C: SceneTestProbe.clip: no asset \"Tris/Cella\""},
      {"BrokenAsset", R"({"name": "R", "components": [{"type": "SceneTestProbe", "clip": {"asset": "Loader/Broken"}}]})",
       "Errors/BrokenAsset.json: R: SceneTestProbe.clip: asset \"Loader/Broken\" (Loader/Broken.fake): not a clip"},
      {"MissingTemplateAsset", R"({"name": "R", "components": [{"type": "SceneTestProbe", "prefab": {"asset": "Loader/Nope"}}]})",
       "Errors/MissingTemplateAsset.json: R: SceneTestProbe.prefab: no template \"Loader/Nope\""},
      {"MissingTemplate", R"({"name": "R", "children": [{"template": "Loader/Nope", "name": "T"}]})",
       "Errors/MissingTemplate.json: R/T: template \"Loader/Nope\": no template \"Loader/Nope\""},
      {"Cycle", R"({"name": "R", "children": [{"template": "Loader/CycleA"}]})",
       "Errors/Cycle.json: R/children[0]: template \"Loader/CycleA\": Loader/CycleA.json: A/children[0]: template \"Loader/CycleB\": "
       "Loader/CycleB.json: B/Inner/children[0]: template \"Loader/CycleA\": cyclic template nesting: Loader/CycleA.json -> "
       "Loader/CycleB.json -> Loader/CycleA.json"},
      {"SelfNesting", R"({"name": "R", "children": [{"template": "Errors/SelfNesting"}]})",
       "Errors/SelfNesting.json: R/children[0]: template \"Errors/SelfNesting\": cyclic template nesting: Errors/SelfNesting.json -> Errors/SelfNesting.json"},
      {"BadPosition", R"({"name": "R", "children": [{"name": "C", "position": "up"}]})",
       "Errors/BadPosition.json: R/C: position: expected [x, y, z], found text"},
      {"BadLayer", R"({"name": "R", "layer": "Nope"})", "Errors/BadLayer.json: R: layer: unknown layer \"Nope\""},
      {"LayerRange", R"({"name": "R", "layer": 32})", "Errors/LayerRange.json: R: layer: layer 32 is not a number from 0 to 31"},
      {"UnknownKey", R"({"name": "R", "children": [{"name": "C", "colour": "red"}]})",
       "Errors/UnknownKey.json: R/C: unknown key \"colour\""},
      {"TransformComponent", R"({"name": "R", "components": [{"type": "Transform"}]})",
       "Errors/TransformComponent.json: R: Transform: every object has its transform already"},
      {"RectOnPlainObjectOverride", R"({"name": "R", "children": [{"template": "Loader/Cell", "override": {"rect": {"pivot": [0, 0]}}}]})",
       "Errors/RectOnPlainObjectOverride.json: R/Cell: rect: not a UI object"},
      {"OverridePath", R"({"name": "R", "children": [{"template": "Loader/Cell", "override": {"Nope/SceneTestProbe.count": 1}}]})",
       "Errors/OverridePath.json: R/Cell: override \"Nope/SceneTestProbe.count\": no object \"Nope\""},
      {"OverrideField", R"({"name": "R", "children": [{"template": "Loader/Cell", "override": {"Mark/SceneTestProbe.nope": 1}}]})",
       "Errors/OverrideField.json: R/Cell/Mark: SceneTestProbe.nope: unknown field"},
      {"OverrideKind", R"({"name": "R", "children": [{"template": "Loader/Cell", "name": "X", "override": {"Mark/SceneTestProbe.count": [1]}}]})",
       "Errors/OverrideKind.json: R/X/Mark: SceneTestProbe.count: expected a whole number, found a list"},
      {"OverrideComponent", R"({"name": "R", "children": [{"template": "Loader/Cell", "override": {"Mark/SceneTestTarget.hits": 1}}]})",
       "Errors/OverrideComponent.json: R/Cell/Mark: override \"Mark/SceneTestTarget.hits\": the object has no SceneTestTarget"},
      {"RepeatCount", R"({"name": "R", "children": [{"repeat": {"count": -1}, "name": "C"}]})",
       "Errors/RepeatCount.json: R/children[0]: repeat.count: -1 is outside 0..10000"},
      {"RepeatHuge", R"({"name": "R", "children": [{"repeat": {"count": 1000000000000}, "name": "C"}]})",
       "Errors/RepeatHuge.json: R/children[0]: repeat.count: 1000000000000 is outside 0..10000"},
      {"RepeatFraction", R"({"name": "R", "children": [{"repeat": {"count": 2.5}}]})",
       "Errors/RepeatFraction.json: R/children[0]: repeat.count: expected a whole number, found a number"},
      {"ChildNotObject", R"({"name": "R", "children": [3]})", "Errors/ChildNotObject.json: R: children[0]: expected an object, found a number"},
      {"Truncated", R"({"name": "R", "children": [{"name": )", "Errors/Truncated.json: invalid JSON: parse error at line 1, column 37"},
      {"NotAnObject", R"([1, 2])", "Errors/NotAnObject.json: expected an object at the top level, found a list"},
      {"DeepNesting", nullptr, "Errors/DeepNesting.json: nested deeper than 256 levels"},
  };
  // 300 nested lists are well-formed JSON, so it is the limit of 256 levels that has to refuse
  // them, and before the check that the top level is an object.
  std::string deep = std::string(300, '[') + std::string(300, ']');
  // The null test matters, since a std::string must not be made from a null pointer.
  for (const Case& c : cases) assets.Write(std::string("Errors/") + c.name + ".json", c.json ? c.json : deep);
  for (const Case& c : cases) {
    std::string message = ErrorOf([&] { Resources::LoadTemplate(std::string("Errors/") + c.name); });
    // rfind from position 0 equals 0 only if the message begins with the expected text. Rows can
    // thus stop early, as Truncated does before the JSON parser's own wording.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.name << "\n  got:      " << message << "\n  expected: " << c.message;
  }
  // Nothing of the refused files is left; only Loader/Cell (whole, used by some cases) stays cached.
  EXPECT_EQ(LiveProbes(), 1);
}

TEST_F(TemplateTest, RefusedFileLeavesNoObjectsAndIsNotCached) {
  // Several objects and components are made before the last reference fails in the second pass.
  assets.Write("Errors/Late.json", R"({"name": "R",
    "components": [{"type": "SceneTestProbe"}],
    "children": [
      {"name": "A", "components": [{"type": "SceneTestProbe"}]},
      {"template": "Loader/Cell"},
      {"repeat": {"count": 4}, "name": "B", "components": [{"type": "SceneTestProbe"}]},
      {"name": "Z", "components": [{"type": "SceneTestProbe", "target": {"ref": "Nowhere"}}]}]})");
  // Loaded ahead of the failing file, which nests it. Otherwise the first attempt would leave Cell
  // cached and the count would rise by one without any leak.
  GameObject* cell = Resources::LoadTemplate("Loader/Cell");  // one probe, kept: it is whole
  ASSERT_TRUE(cell);
  const int before = LiveProbes();
  EXPECT_EQ(before, 1);
  // The second attempt must fail with the same words; a half-built tree kept in the cache would be
  // returned instead of an error.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string message = ErrorOf([&] { Resources::LoadTemplate("Errors/Late"); });
    EXPECT_EQ(message, "Errors/Late.json: R/Z: SceneTestProbe.target: no object \"Nowhere\"");
    // The file makes eight probes: one each on R, A and Z, one in the copy of Cell and four from
    // the repeat. All of them must be gone again.
    EXPECT_EQ(LiveProbes(), before);
  }
  // Objects of a build belong to no scene, so a failed one must not leave roots behind either.
  EXPECT_TRUE(engine->scenes().front()->rootObjects().empty());
  // The build was left by an exception, so the flag has to be lowered on that path as well as on
  // success.
  EXPECT_FALSE(engine->inTemplateBuild);
  // Cleaning up the failed tree must destroy its copy of Cell, not the cached template the copy
  // came from.
  EXPECT_TRUE(IsAlive(cell));
}

// Bad input of any shape is refused with a DataError, never a crash, and leaves nothing behind.
TEST_F(TemplateTest, FuzzedInputIsRefusedCleanly) {
  // Loading the template file as a TextAsset gives its raw JSON, which is then damaged in two
  // ways: cut short, and with single values swapped.
  auto source = Resources::Load<TextAsset>("Loader/Kinds");
  ASSERT_TRUE(source);
  const std::string text = source->text;
  // Kinds refers to this template. Caching it now keeps its probe in the starting count instead of
  // adding it during some attempt.
  ASSERT_TRUE(Resources::LoadTemplate("Loader/Cell"));
  const int before = LiveProbes();
  int built = 0, refused = 0;
  // Build is called directly and its result is destroyed here, so attempts do not pile up. Either
  // outcome is accepted, but an exception other than DataError escapes and fails the test.
  auto attempt = [&](const std::string& t) {
    try {
      GameObject* g = TemplateLoader::Build("Fuzz.json", t);
      ++built;
      // Must take effect at once, as the count is compared right after.
      DestroyImmediate(g);
    } catch (const DataError&) {
      ++refused;
    }
    EXPECT_EQ(LiveProbes(), before);
  };
  // Tries prefixes of 0, 7, 14 and so on bytes, the empty text included; the full text is not
  // reached.
  for (size_t cut = 0; cut < text.size(); cut += 7) attempt(text.substr(0, cut));

  // Every value of the document replaced in turn by a value of each other kind.
  using json = nlohmann::ordered_json;
  // The arguments after the text are no callback, exceptions on and comments ignored, so a
  // commented file parses. The ordered type keeps the keys in file order when the document is
  // written out again.
  const json doc = json::parse(text, nullptr, true, true);
  // The last entry has the shape of a reference but a number for its path, so it gets past a check
  // that looks only for the "ref" key.
  const json kinds[] = {nullptr, true, -7, 2.5, "x", json::array(), json::array({1, "a"}), json::object(),
                        json::object({{"ref", 3}})};
  std::vector<json::json_pointer> pointers;
  // Collects a pointer to each value, containers before their contents, so whole objects and lists
  // are replaced as well as single values. The root has an empty pointer and is left out.
  std::function<void(const json&, const json::json_pointer&)> walk = [&](const json& j, const json::json_pointer& p) {
    if (!p.empty()) pointers.push_back(p);
    if (j.is_object())
      for (auto it = j.begin(); it != j.end(); ++it) walk(it.value(), p / it.key());
    if (j.is_array())
      for (size_t i = 0; i < j.size(); ++i) walk(j[i], p / i);
  };
  walk(doc, json::json_pointer());
  for (const auto& p : pointers)
    for (const json& k : kinds) {
      // Starting from the intact document each time means one change per attempt, and the
      // collected pointers stay valid.
      json mutated = doc;
      mutated[p] = k;
      attempt(mutated.dump());
    }
  // Shows that the loops did real work: with few or no attempts the checks on the count would pass
  // without proving anything.
  EXPECT_GT(refused, 500);
  // Some replacements leave a valid template, such as true put in place of a flag that is already
  // true, so the success branch is exercised too.
  EXPECT_GT(built, 0);
  EXPECT_FALSE(engine->inTemplateBuild);
}
