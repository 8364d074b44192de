// The touch kit as scenes author it: JSON templates, authored calls with the record as argument,
// copies that keep their own wiring.
#include <gtest/gtest.h>

#include "engine/physics2d/Rigidbody2D.h"
#include "engine/scene/TemplateLoader.h"
#include "ToccoTestUtil.h"
#include "toolkit/Tocco/Draggable.h"
#include "toolkit/Tocco/JoystickMobile.h"
#include "toolkit/Tocco/ToccoVirtuale.h"

using namespace engine;
using toccotest::RegistroEventi;
using toccotest::ToccoTest;

namespace {
// Builds touch objects from JSON, clones them and plays fingers on the clones to see which object
// reacts. Field values, enumerations given by name and persistent calls must survive loading and
// copying, while touches in progress must not. The calls in this template target "/", the root of
// the object, so after Instantiate they have to reach the clone's own components and not the
// model's.
const char* kPezzo = R"({
  "name": "Pezzo",
  "components": [
    {"type": "BoxCollider2D", "size": [2, 2]},
    {"type": "Rigidbody2D", "gravityScale": 0},
    {"type": "Touchable", "layerMask": -1, "sogliaTempoTap": 0.3, "tocchiMassimiConsentiti": 3,
     "eventiTocco": {
       "onPress": [{"target": {"ref": "/"}, "method": "Draggable.OnPress", "dynamic": true}],
       "onKeep": [{"target": {"ref": "/"}, "method": "Draggable.OnKeep", "dynamic": true}],
       "onRelease": [{"target": {"ref": "/"}, "method": "Draggable.OnRelease", "dynamic": true}],
       "onTap": [{"target": {"ref": "/"}, "method": "RegistroEventi.OnTap", "dynamic": true}]}},
    {"type": "Draggable", "modalita": "CameraPlane", "vincoliMassimiSuOggetto": 3,
     "opzioniRigidbodyPreso": {"drag": 7, "angularDrag": 8},
     "opzioniDistanzaMassima": {"distanzaMassimaVincolo": 4, "asseDaEscluderePerIlCalcoloDellaDistanza": "Z"},
     "dimensione": "Dimensione2D", "tipoForza2D": "Impulse"},
    {"type": "RegistroEventi"}
  ]
})";
}  // namespace

TEST_F(ToccoTest, AuthoredTemplateCopiesKeepTheirOwnWiring) {
  GameObject* modello = TemplateLoader::Build("Pezzo.json", kPezzo);
  GameObject* a = Instantiate(*modello);
  GameObject* b = Instantiate(*modello);
  // With 2 by 2 boxes the copies span x from -3 to -1 and from 1 to 3, so a finger at -2 touches
  // just the first.
  a->transform().SetPosition({-2, 0, 0});
  b->transform().SetPosition({2, 0, 0});
  h.Step();

  auto* ta = a->GetComponent<Touchable>();
  EXPECT_FLOAT_EQ(ta->sogliaTempoTap, 0.3f);
  EXPECT_EQ(ta->tocchiMassimiConsentiti, 3);
  EXPECT_EQ(ta->layerMask.value, -1);
  auto* da = a->GetComponent<Draggable>();
  EXPECT_EQ(da->modalita, Draggable::Modalita::CameraPlane);
  // The loader turns the enumeration names in the JSON into values; a name it did not match would
  // show up here.
  EXPECT_EQ(da->opzioniDistanzaMassima.asseDaEscluderePerIlCalcoloDellaDistanza, Asse::Z);
  EXPECT_FLOAT_EQ(da->opzioniDistanzaMassima.distanzaMassimaVincolo, 4.0f);
  EXPECT_EQ(da->tipoForza2D, ForceMode2D::Impulse);

  h.FingerDown(0, Px({-2, 0, 0}));
  h.Step();
  EXPECT_EQ(da->numeroVincoli(), 1) << "the authored call reached the copy's own draggable";
  EXPECT_EQ(b->GetComponent<Draggable>()->numeroVincoli(), 0);
  // The 7 comes from opzioniRigidbodyPreso in the template and replaces the body's own drag while
  // it is held.
  EXPECT_FLOAT_EQ(a->GetComponent<Rigidbody2D>()->drag, 7.0f);
  // The finger lifts one step after landing, well inside the 0.3 tap threshold, so the release
  // also counts as a tap.
  h.FingerUp(0);
  h.Step();
  EXPECT_EQ(da->numeroVincoli(), 0);
  EXPECT_EQ(a->GetComponent<RegistroEventi>()->Conta("Tap"), 1);
  EXPECT_EQ(b->GetComponent<RegistroEventi>()->Conta("Tap"), 0);
}

TEST_F(ToccoTest, CopiesOfLiveComponentsStartWithoutRunTimeState) {
  Touchable& t = Pezzo("Pezzo", {0, 0, 0});
  ConRegistro(t);
  h.Step();
  h.FingerDown(0, Px({0, 0, 0}));
  h.Step();
  ASSERT_EQ(t.listaTocchi.size(), 1u);
  // The copy is taken while a finger is down: the list of touches has to start empty, but the
  // authored onTap call has to come along.
  GameObject* copia = Instantiate(t.gameObject());
  copia->transform().SetPosition({0, 6, 0});
  auto* tc = copia->GetComponent<Touchable>();
  EXPECT_TRUE(tc->listaTocchi.empty());
  EXPECT_EQ(tc->eventiTocco.onTap.GetPersistentEventCount(), 1);
  // The original gets its tap from this release and the copy gets its own from finger 1. A copied
  // call that still pointed at the original would leave 2 there and 0 on the copy.
  h.FingerUp(0);
  h.Step();
  h.Tap(1, Px({0, 6, 0}));
  EXPECT_EQ(copia->GetComponent<RegistroEventi>()->Conta("Tap"), 1);
  EXPECT_EQ(t.gameObject().GetComponent<RegistroEventi>()->Conta("Tap"), 1);
}

TEST_F(ToccoTest, AuthoredEnumerationsByName) {
  const char* testo = R"({"name": "J", "components": [
      {"type": "JoystickMobile", "tipoJoystick": "Dinamico", "deadzone": 0.1,
       "curvaSensibilita": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}},
      {"type": "ToccoVirtuale", "specificaTouchable": true, "listaTouchable": {"lista": [null]}}]})";
  GameObject* j = TemplateLoader::Build("J.json", testo);
  auto* jm = j->GetComponent<JoystickMobile>();
  EXPECT_EQ(jm->tipoJoystick, JoystickMobile::TipoJoystick::Dinamico);
  EXPECT_FLOAT_EQ(jm->deadzone, 0.1f);
  // Keys at (0, 0) and (1, 1) with slopes of 1 make a straight line, so 0.5 evaluates to 0.5.
  EXPECT_NEAR(jm->curvaSensibilita.Evaluate(0.5f), 0.5f, 1e-4);
  auto* v = j->GetComponent<ToccoVirtuale>();
  EXPECT_TRUE(v->specificaTouchable);
  // A null entry keeps its place in the list instead of being dropped.
  EXPECT_EQ(v->listaTouchable.lista.size(), 1u);
  // An unknown enumeration name stops the build with an error rather than falling back to a
  // default mode.
  EXPECT_THROW(TemplateLoader::Build("Bad.json", R"({"name": "B", "components": [
      {"type": "Draggable", "modalita": "Nessuna"}]})"),
               DataError);
}
