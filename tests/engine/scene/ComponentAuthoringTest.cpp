// How a component is written and authored: the field list, the default copy, records and
// enumerations described on first use, bounds, short names within a game's namespace, and the
// template shortcuts (nested repeats, mirrored halves, one-line event calls).
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TemplateLoader.h"

using namespace engine;
using namespace scenetest;

namespace authoring {

// Enumerators count from 0 in this order, so Rapido is 1 and AColpoSingolo is 2. The enumeration
// test looks them up by those numbers, so inserting or reordering values breaks it.
enum class Modo { Lento, Rapido, AColpoSingolo };

// A record that is never registered: described on its first use.
struct Mira {
  float angolo = 0;
  Vector2 scarto;
  static void Reflect(Reflector<Mira>& r) { ENGINE_FIELDS(r, angolo, scarto); }
};

// Ten authored fields, one line of field list; the run-time state is left behind by a copy.
class Cannone : public Component {
 public:
  // The copy test authors a value different from each default here (7 against 3, "nord" against
  // "c", false against true), so a field that is not read or not copied shows up as a mismatch.
  int colpi = 3;
  float cadenza = 0.5f;
  std::string etichetta = "c";
  bool attivo = true;
  Modo modo = Modo::Lento;
  Vector3 bocca;
  Color tinta = Color::white();
  Mira mira;
  std::vector<int> sequenza;
  Ref<GameObject> bersaglio;

  int sparati() const { return run_.sparati; }
  // Touches both run-time members, which gives a copy something to leave behind.
  void Spara() { ++run_.sparati; run_.ultimo = bersaglio.get(); }

  static void Reflect(Reflector<Cannone>& r) {
    // Only the members listed here can be authored. run_ is left out, so a template cannot set it.
    ENGINE_FIELDS(r, colpi, cadenza, etichetta, attivo, modo,
                  bocca, tinta, mira, sequenza, bersaglio);
    // What a limit measures depends on the field: the value itself for colpi and cadenza, the
    // number of elements for sequenza, the number of characters for etichetta. Both ends are
    // allowed, so colpi accepts 0 and 1000 but refuses -1 and 1001.
    r.Limit(&Cannone::colpi, 0, 1000)
        .Limit(&Cannone::cadenza, 0.01, 60)
        .Limit(&Cannone::sequenza, 0, 4)
        .Limit(&Cannone::etichetta, 0, 8)
        .Method("Spara", &Cannone::Spara);
  }

 private:
  struct Run {
    int sparati = 0;
    GameObject* ultimo = nullptr;
  };
  // Copy-constructing this wrapper yields a fresh Run instead of the source's, so a copied Cannone
  // starts with sparati at 0 and ultimo null. That is why the class can keep its default copy
  // constructor; a plain Run member would carry the count and the raw pointer over.
  ResetOnCopy<Run> run_;
};

// The one thing a forgotten registration can still hide: a component that is never registered.
class Dimenticato : public Component {
 public:
  int x = 0;
  static void Reflect(Reflector<Dimenticato>& r) { ENGINE_FIELDS(r, x); }
};
class ConRiferimento : public Component {
 public:
  // The class holding this reference is registered but the type it points at is not, so a template
  // gets as far as resolving the reference and fails there, with a message that names Dimenticato.
  Ref<Dimenticato> altro;
  static void Reflect(Reflector<ConRiferimento>& r) { ENGINE_FIELDS(r, altro); }
};

namespace gioco_a {
// Shares its short name with the class in gioco_b but has a different field, lato against colore.
// If the loader picked the wrong one, the authored field would not exist on it.
class Pezzo : public Component {
 public:
  int lato = 1;
  static void Reflect(Reflector<Pezzo>& r) { ENGINE_FIELDS(r, lato); }
};
}  // namespace gioco_a
namespace gioco_b {
class Pezzo : public Component {
 public:
  std::string colore;
  static void Reflect(Reflector<Pezzo>& r) { ENGINE_FIELDS(r, colore); }
};
}  // namespace gioco_b

// A record registered by name with its base (the older form; new records say r.Base<>()).
struct Opzione {
  int livello = 0;
  static void Reflect(Reflector<Opzione>& r) { ENGINE_FIELDS(r, livello); }
};
struct OpzioneSuono : Opzione {
  float volume = 1;
  // Lists only its own field. livello has to come from the base named in the registration below,
  // which the registered-record test checks.
  static void Reflect(Reflector<OpzioneSuono>& r) { ENGINE_FIELDS(r, volume); }
};

}  // namespace authoring

// The second argument names the base type. Dimenticato has to stay out of this list, because a
// test expects it to be reported as an unknown component type. Mira and Modo need no line, being
// described when first used.
ENGINE_REGISTER_COMPONENT(authoring::OpzioneSuono, authoring::Opzione)
ENGINE_REGISTER_COMPONENT(authoring::Cannone, engine::Component)
ENGINE_REGISTER_COMPONENT(authoring::ConRiferimento, engine::Component)
ENGINE_REGISTER_COMPONENT(authoring::gioco_a::Pezzo, engine::Component)
ENGINE_REGISTER_COMPONENT(authoring::gioco_b::Pezzo, engine::Component)

namespace {

using AuthoringTest = SceneFixture;

// Builds the text under the file name T.json, which is why the expected messages start with
// "T.json: ". A build that succeeds is destroyed at once, so it leaves no objects behind for the
// rest of the test. Only DataError is turned into text; another exception type would escape and
// fail the test.
std::string ErrorOf(const std::string& text) {
  try {
    GameObject* g = TemplateLoader::Build("T.json", text);
    DestroyImmediate(g);
  } catch (const DataError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST_F(AuthoringTest, TenFieldsAuthoredAndCopiedThroughInstantiate) {
  GameObject* tpl = TemplateLoader::Build("T.json", R"({"name": "R", "components": [{"type": "Cannone",
      "colpi": 7, "cadenza": 2.5, "etichetta": "nord", "attivo": false, "modo": "Rapido",
      "bocca": [1, 2, 3], "tinta": "#FF0000", "mira": {"angolo": 30, "scarto": [0.5, -1]},
      "sequenza": [3, 1, 2], "bersaglio": {"ref": "Bersaglio"}}],
    "children": [{"name": "Bersaglio"}]})");
  auto* src = tpl->GetComponent<authoring::Cannone>();
  ASSERT_TRUE(src);
  // Gives the source a run-time count of 1 before it is copied. Without this call the later check
  // for 0 in the copy would pass even if run-time state were copied.
  src->Spara();
  ASSERT_EQ(src->sparati(), 1);

  GameObject* copy = Instantiate(*tpl);
  auto* c = copy->GetComponent<authoring::Cannone>();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->colpi, 7);
  EXPECT_FLOAT_EQ(c->cadenza, 2.5f);
  EXPECT_EQ(c->etichetta, "nord");
  EXPECT_FALSE(c->attivo);
  EXPECT_EQ(c->modo, authoring::Modo::Rapido);
  EXPECT_EQ(c->bocca, Vector3(1, 2, 3));
  EXPECT_EQ(c->tinta, Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(c->mira.angolo, 30);
  EXPECT_EQ(c->mira.scarto, Vector2(0.5f, -1));
  EXPECT_EQ(c->sequenza, (std::vector<int>{3, 1, 2}));
  ASSERT_TRUE(c->bersaglio);
  // Compares addresses: the copy's reference must lead to the copy's own first child. A reference
  // copied as it stood would still lead to the child of tpl.
  EXPECT_EQ(c->bersaglio.get(), &copy->transform().GetChild(0)->gameObject()) << "the reference follows the copy";
  EXPECT_EQ(c->sparati(), 0) << "run-time state starts fresh in the copy";
  Destroy(copy);
  DestroyImmediate(tpl);
}

TEST_F(AuthoringTest, RecordsAndEnumerationsAreNamedPlainlyWithoutARegistrationLine) {
  const TypeInfo& mira = TypeOf<authoring::Mira>();
  EXPECT_EQ(mira.shortName, "Mira");
  // The full name joins the C++ scopes with dots, so authoring::Mira is reported as
  // authoring.Mira.
  EXPECT_EQ(mira.fullName, "authoring.Mira");
  ASSERT_TRUE(mira.FindField("scarto"));
  const TypeInfo& modo = TypeOf<authoring::Modo>();
  EXPECT_EQ(modo.EnumName(2), "AColpoSingolo");
  EXPECT_EQ(modo.EnumValue("Rapido"), 1);

  // Messages run from the outside in: file, object, component and field, then the cause. An
  // unknown key inside a record also names the record type, since the component's own field mira
  // is valid.
  EXPECT_EQ(ErrorOf(R"({"name": "R", "components": [{"type": "Cannone", "mira": {"alzo": 3}}]})"),
            "T.json: R: Cannone.mira: unknown field \"alzo\" of Mira");
  EXPECT_EQ(ErrorOf(R"({"name": "R", "components": [{"type": "Cannone", "modo": "Veloce"}]})"),
            "T.json: R: Cannone.modo: unknown value \"Veloce\" of Modo");
  // A component that was never registered cannot be authored, and a reference to it says which.
  EXPECT_EQ(ErrorOf(R"({"name": "R", "components": [{"type": "Dimenticato"}]})"),
            "T.json: R: unknown component type \"Dimenticato\"");
  EXPECT_EQ(ErrorOf(R"({"name": "R", "components": [{"type": "ConRiferimento", "altro": {"ref": "/"}}]})"),
            "T.json: R: ConRiferimento.altro: the referenced object has no Dimenticato");
}

TEST(ResetOnCopyTest, ACopyStartsFreshWhileAssignmentAssigns) {
  struct Run {
    int n = 5;
    std::vector<int> v;
  };
  ResetOnCopy<Run> a;
  a.n = 9;
  a.v = {1};
  ResetOnCopy<Run> b(a);
  // The source holds 9 and one element, yet the copy gets the values from Run's own initializers,
  // 5 and an empty vector.
  EXPECT_EQ(b.n, 5);
  EXPECT_TRUE(b.v.empty());
  b = a;
  EXPECT_EQ(b.n, 9) << "assigning one member to another assigns";
  // Empty braces assign a default-made value, so n goes from 9 back to 5.
  b = {};
  EXPECT_EQ(b.n, 5);

  // The value given at construction is the one a copy returns to. visibile starts true and is then
  // set to false, but its copy is true again; resetting to a plain bool's default would give
  // false.
  ResetOnCopy<bool> visibile = true;
  visibile = false;
  ResetOnCopy<bool> copia(visibile);
  EXPECT_TRUE(copia) << "a copy starts from the initial value, not from false";
  ResetOnCopy<int> x = 3, y = 0;
  y = x;
  EXPECT_EQ(y.get(), 3);
}

TEST(RegisteredRecordTest, ARecordRegisteredWithItsBaseIsFoundWithTheBaseFields) {
  // The lookup uses the short name, without the namespace. Finding livello as well as volume shows
  // that the base's fields were joined to the record's own.
  const TypeInfo* t = TypeRegistry::Find("OpzioneSuono");
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->FindField("volume"), nullptr);
  EXPECT_NE(t->FindField("livello"), nullptr);
}

TEST_F(AuthoringTest, AuthoredValuesOutsideTheirBoundsAreRefused) {
  struct Case {
    // A fragment that is pasted into a Cannone object after its type, while error holds what
    // follows "T.json: R: ". The fragment "colpi": 1001 therefore becomes {"type": "Cannone",
    // "colpi": 1001}.
    const char* fields;
    const char* error;
  } cases[] = {
      {R"("colpi": 1001)", "Cannone.colpi: 1001 is outside 0..1000"},
      {R"("colpi": -1)", "Cannone.colpi: -1 is outside 0..1000"},
      {R"("cadenza": 0)", "Cannone.cadenza: 0 is outside 0.01..60"},
      {R"("sequenza": [1, 2, 3, 4, 5])", "Cannone.sequenza: 5 elements; allowed 0..4"},
      {R"("etichetta": "troppo lunga")", "Cannone.etichetta: a text of 12 characters; allowed 0..8"},
      {R"("bocca": [1, 2, 3, 4])", "Cannone.bocca: expected [x, y, z], found a list of 4"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf(std::string(R"({"name": "R", "components": [{"type": "Cannone", )") + c.fields + "}]}"),
              std::string("T.json: R: ") + c.error)
        << c.fields;
  // Sits exactly on each upper bound: 1000, 60, four elements and the eight characters of
  // "otto8888". Making a bound exclusive would fail here while the cases above still passed.
  EXPECT_EQ(ErrorOf(R"({"name": "R", "components": [{"type": "Cannone", "colpi": 1000, "cadenza": 60,
      "sequenza": [1, 2, 3, 4], "etichetta": "otto8888"}]})"),
            "(no error)")
      << "the bounds themselves are allowed";
}

// The engine's and the toolkit's own fields that would make a game allocate without bound or draw
// nothing, and vectors of the wrong length.
TEST_F(AuthoringTest, AuthoredValuesThatAllocateWithoutBoundOrDrawNothingAreRefused) {
  // These cases span several component types, so each gives the whole component object rather than
  // a fragment. For a value inside a record the message names the component's field first and the
  // record's field after it, as in "Cannone.mira: scarto: ...".
  struct Case {
    const char* component;
    const char* error;
  } cases[] = {
      {R"({"type": "Camera", "orthographicSize": -5})", "Camera.orthographicSize: -5 is outside 0.0001..1000000"},
      {R"({"type": "TextMesh", "fontSize": 100000})", "TextMesh.fontSize: 100000 is outside 0..1000"},
      {R"({"type": "ParticleSystem", "main": {"maxParticles": 100000000}})",
       "ParticleSystem.main: maxParticles: 100000000 is outside 0..100000"},
      {R"({"type": "PoolSystem", "numeroOggetti": 1000000})", "PoolSystem.numeroOggetti: 1000000 is outside 0..10000"},
      {R"({"type": "Touchable", "tocchiMassimiConsentiti": 5000})",
       "Touchable.tocchiMassimiConsentiti: 5000 is outside 0..20"},
      {R"({"type": "Cannone", "mira": {"scarto": [1, 2, 3]}})", "Cannone.mira: scarto: expected [x, y], found a list of 3"},
      {R"({"type": "Cannone", "tinta": [1, 0]})", "Cannone.tinta: expected [r, g, b, a] or \"#RRGGBB\", found a list of 2"},
      {R"({"type": "SceneTestProbe", "turn": [10, 20]})",
       "SceneTestProbe.turn: expected [x, y, z] degrees (or [z], or a quaternion [x, y, z, w]), found a list of 2"},
      {R"({"type": "SceneTestProbe", "curve": [[0, 1, 0, 0, 1]]})",
       "SceneTestProbe.curve: a curve key is [time, value(, inTangent, outTangent(, inWeight, outWeight))], found 5 numbers"},
  };
  for (const Case& c : cases) {
    std::string message = ErrorOf(std::string(R"({"name": "R", "components": [)") + c.component + "]}");
    EXPECT_EQ(message, std::string("T.json: R: ") + c.error) << c.component;
  }
}

TEST_F(AuthoringTest, AManifestEntryThatIsAFolderIsNamedAsSuch) {
  // Writing a file below Cartella.json makes that name a directory, and the manifest then lists
  // the directory as though it were a template file.
  assets.Write("Cartella.json/dentro.txt", "x");
  assets.WriteManifestText("Cartella.json\n");
  try {
    Resources::LoadTemplate("Cartella");
    ADD_FAILURE() << "a folder loaded as a template";
  } catch (const DataError& e) {
    const std::string message = e.what();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The wording between the file name and the phrase checked next is left open.
    EXPECT_EQ(message.rfind("Cartella.json: ", 0), 0u) << message;
    EXPECT_NE(message.find("it is a folder"), std::string::npos) << message;
  }
}

TEST_F(AuthoringTest, TwoGamesShareAShortNameEachInItsOwnNamespace) {
  // The root's namespace applies to the short type names in its file. It is written with dots here
  // and with "::" for the next object, and both spellings have to resolve.
  GameObject* a = TemplateLoader::Build("A.json", R"({"name": "A", "namespace": "authoring.gioco_a",
      "components": [{"type": "Pezzo", "lato": 4}]})");
  GameObject* b = TemplateLoader::Build("B.json", R"({"name": "B", "namespace": "authoring::gioco_b",
      "components": [{"type": "Pezzo", "colore": "blu"}]})");
  ASSERT_TRUE(a->GetComponent<authoring::gioco_a::Pezzo>());
  EXPECT_EQ(a->GetComponent<authoring::gioco_a::Pezzo>()->lato, 4);
  ASSERT_TRUE(b->GetComponent<authoring::gioco_b::Pezzo>());
  EXPECT_EQ(b->GetComponent<authoring::gioco_b::Pezzo>()->colore, "blu");
  // Names of the engine and of the enclosing namespaces are still found from inside a game.
  GameObject* c = TemplateLoader::Build("C.json", R"({"name": "C", "namespace": "authoring.gioco_a.livello",
      "components": [{"type": "Pezzo"}, {"type": "Cannone"}]})");
  // The search for a short name moves outwards from the given namespace. Nothing is declared in
  // authoring.gioco_a.livello, so Pezzo is found one level up in gioco_a and Cannone two levels up
  // in authoring.
  EXPECT_TRUE(c->GetComponent<authoring::gioco_a::Pezzo>());
  EXPECT_TRUE(c->GetComponent<authoring::Cannone>());
  // The full name always works; a shared short name with nothing to choose is refused by name.
  GameObject* d = TemplateLoader::Build("D.json", R"({"name": "D", "components": [{"type": "authoring.gioco_b.Pezzo"}]})");
  EXPECT_TRUE(d->GetComponent<authoring::gioco_b::Pezzo>());
  // With no namespace there is no ground for preferring either Pezzo, so the loader refuses and
  // lists both full names instead of taking the first one registered.
  EXPECT_EQ(ErrorOf(R"({"name": "R", "components": [{"type": "Pezzo"}]})"),
            "T.json: R: \"Pezzo\" is more than one component type (authoring.gioco_a.Pezzo, authoring.gioco_b.Pezzo): "
            "give the file's root a \"namespace\", or write the full name");
  for (GameObject* g : {a, b, c, d}) DestroyImmediate(g);
}

TEST_F(AuthoringTest, NestedRepeatKeepsTheOuterIndex) {
  // Inside the inner repeat {i} is still the row and {j} is the cell, giving 2 x 3 = 6 cells. A
  // string made only of a placeholder can fill a number, as colpi does, whereas "{i}{j}" joins
  // digits into a text: row 1, cell 2 gives "12", not 3.
  GameObject* g = TemplateLoader::Build("Griglia.json", R"({"name": "Griglia", "children": [
      {"repeat": {"count": 2, "step": [0, 1, 0], "name": "Riga{i}"},
       "children": [{"repeat": {"count": 3, "step": [1, 0, 0], "name": "Cella{i}_{j}"},
                     "components": [{"type": "Cannone", "colpi": "{j}", "etichetta": "{i}{j}",
                                     "sequenza": ["{i}", "{j}"]}]}]}]})");
  ASSERT_EQ(g->transform().childCount(), 2);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) {
      std::string path = "Riga" + std::to_string(i) + "/Cella" + std::to_string(i) + "_" + std::to_string(j);
      auto* c = Find<authoring::Cannone>(g, path);
      ASSERT_TRUE(c) << path;
      EXPECT_EQ(c->colpi, j);
      EXPECT_EQ(c->etichetta, std::to_string(i) + std::to_string(j));
      EXPECT_EQ(c->sequenza, (std::vector<int>{i, j}));
      // The steps of both levels add up through the parent. Row 1 sits at (0, 1, 0) and its cell 2
      // at (2, 0, 0) within it, so the cell's position is (2, 1, 0).
      EXPECT_EQ(c->transform().position(), Vector3(static_cast<float>(j), static_cast<float>(i), 0)) << path;
    }
  DestroyImmediate(g);
}

TEST_F(AuthoringTest, ShortFormOfAnAuthoredCall) {
  GameObject* g = TemplateLoader::Build("T.json", R"json({"name": "R", "children": [{"name": "Bersaglio",
      "components": [{"type": "SceneTestTarget"}]}],
    "components": [{"type": "SceneTestProbe", "onHit": "Bersaglio:SceneTestTarget.Hit(4)"},
                   {"type": "SceneTestProbe", "onHit": ["Bersaglio:SceneTestTarget.Hit(*)",
                       {"target": {"ref": "Bersaglio"}, "method": "SceneTestTarget.Hit", "arg": 10}]}]})json");
  // Both probes sit on the root and are expected in authored order: the first holds a single short
  // call, the second a list that mixes the short and the long form.
  auto probes = g->GetComponents<SceneTestProbe>();
  ASSERT_EQ(probes.size(), 2u);
  ASSERT_EQ(probes[0]->onHit.persistentCalls.size(), 1u);
  const PersistentCall& one = probes[0]->onHit.persistentCalls[0];
  EXPECT_EQ(one.method, "SceneTestTarget.Hit");
  // The name before the colon is resolved to the actual child object while the template is built,
  // not kept as text.
  EXPECT_EQ(one.target.get(), &g->transform().GetChild(0)->gameObject());
  EXPECT_EQ(one.argument.asInt(), 4);
  ASSERT_EQ(probes[1]->onHit.persistentCalls.size(), 2u);
  // An argument of "*" marks the call as dynamic, in place of a fixed value such as the 4 above.
  EXPECT_TRUE(probes[1]->onHit.persistentCalls[0].dynamic);
  EXPECT_EQ(probes[1]->onHit.persistentCalls[1].argument.asInt(), 10);
  DestroyImmediate(g);

  // Mistakes in the short form are reported when the template is built, not when the event is
  // raised.
  EXPECT_EQ(ErrorOf(R"json({"name": "R", "components": [{"type": "SceneTestProbe", "onHit": "Nessuno:SceneTestTarget.Hit"}]})json"),
            "T.json: R: SceneTestProbe.onHit: no object \"Nessuno\"");
  EXPECT_EQ(ErrorOf(R"json({"name": "R", "components": [{"type": "SceneTestProbe", "onHit": "SceneTestTarget.Hit(4"}]})json"),
            "T.json: R: SceneTestProbe.onHit: a call \"SceneTestTarget.Hit(4\" opens \"(\" without closing it at the end");
}

TEST_F(AuthoringTest, MirroredHalvesAreOneSubTemplateInstancedTwice) {
  // The button's position is relative to Meta's root, so turning an instance's root moves the
  // button with it.
  assets.Write("Meta.json", R"({"name": "Meta", "components": [{"type": "Cannone", "tinta": "#FF0000"}],
      "children": [{"name": "Pulsante", "position": [0, -2, 0]}]})");
  // Keys in an override address either the instance's root, as "rotation" does, or a component
  // field written as "Type.field". Only Blu has overrides; Rosso staying red shows that they do
  // not leak into the shared Meta template.
  assets.Write("Partita.json", R"({"name": "Partita", "children": [
      {"template": "Meta", "name": "Rosso"},
      {"template": "Meta", "name": "Blu", "override": {"rotation": [0, 0, 180], "Cannone.tinta": "#0000FF"}}]})");
  GameObject* g = Resources::LoadTemplate("Partita");
  ASSERT_TRUE(g);
  auto* rosso = Find<authoring::Cannone>(g, "Rosso");
  auto* blu = Find<authoring::Cannone>(g, "Blu");
  ASSERT_TRUE(rosso && blu);
  EXPECT_EQ(rosso->tinta, Color(1, 0, 0, 1));
  EXPECT_EQ(blu->tinta, Color(0, 0, 1, 1));
  Vector3 top = g->transform().Find("Blu/Pulsante")->position();
  Vector3 bottom = g->transform().Find("Rosso/Pulsante")->position();
  // A half turn about z sends (x, y) to (-x, -y), so the button at (0, -2) ends at (0, 2) under
  // Blu and stays put under Rosso. The tolerance absorbs rounding in the rotation.
  EXPECT_NEAR(bottom.y, -2, 1e-4);
  EXPECT_NEAR(top.y, 2, 1e-4) << "the blue half is the red one turned half a turn";
}

}  // namespace
