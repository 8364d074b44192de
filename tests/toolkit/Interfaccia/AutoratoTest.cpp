// The UI kit authored in templates: every record, enumeration and reference reads from the file,
// and copies of a template point at their own objects.
#include <gtest/gtest.h>

#include "InterfacciaTestUtil.h"
#include "engine/scene/TemplateLoader.h"
#include "toolkit/Interfaccia/Bottone.h"
#include "toolkit/Interfaccia/Transizione.h"

using namespace engine;
using uikit_test::Registro;

namespace {

class AutoratoTest : public uikit_test::UiFixture {};

TEST_F(AutoratoTest, ButtonFromATemplateLooksAndLongPressesAsAuthored) {
  // References are resolved inside the template: "Bottone" is the button's own object and "/" the
  // root, which carries the Registro that both authored callbacks write to. The press curve runs
  // from 0 to 1 over 0.1 s.
  GameObject* tpl = TemplateLoader::Build("Pannello.json", R"({
    "name": "Pannello", "rect": {"sizeDelta": [720, 1280]},
    "components": [{"type": "Registro"}],
    "children": [{
      "name": "Bottone", "rect": {"sizeDelta": [200, 100]},
      "components": [
        {"type": "Image"},
        {"type": "Bottone", "sogliaLongPress": 0.3,
         "elementi": [{"gameObject": {"ref": "Bottone"}, "SCALA": true,
                       "scala": {"valorePremuto": [1.5, 1.5, 1.5], "animazioneDaModificare": "Rilascia",
                                 "onPress": {"durata": 0.1, "curva": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}}}],
         "suono": {"tipoSuonoSelezionato": "OnTap"},
         "callback": {"onLongPress": {"evento": [{"target": {"ref": "/"}, "method": "Registro.Segna", "arg": "lungo"}]},
                      "onRelease": {"evento": [{"target": {"ref": "/"}, "method": "Registro.Segna", "arg": "rilascio"}]}}}]
    }]
  })");
  GameObject* pannello = Instantiate(*tpl, &root());
  Bottone* b = pannello->transform().Find("Bottone")->gameObject().GetComponent<Bottone>();
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->elementi.size(), 1u);
  EXPECT_EQ(b->elementi[0].gameObject.get(), &b->gameObject()) << "the copy's element is the copy's own object";
  EXPECT_EQ(b->elementi[0].scala.animazioneDaModificare, Bottone::TipoAnimazione::Rilascia);

  h.FingerDown(0, At(0, 0));
  // 0.15 s is past the 0.1 s press animation but short of the 0.3 s long press, so the scale is
  // read at its full pressed value. The next 0.3 s bring the hold to 0.45 s, over the threshold.
  h.RunFor(0.15);
  EXPECT_NEAR(b->elementi[0].gameObject->transform().localScale().x, 1.5f, 1e-3);
  h.RunFor(0.3);
  h.FingerUp(0);
  h.Step();
  // The order matters as much as the arguments: the long press comes while the finger is down, the
  // release after it.
  EXPECT_EQ(pannello->GetComponent<Registro>()->voci, (std::vector<std::string>{"lungo", "rilascio"}));
}

TEST_F(AutoratoTest, TransitionFromATemplateComesFromItsOwnMarker) {
  GameObject* tpl = TemplateLoader::Build("Pezzo.json", R"({
    "name": "Radice",
    "children": [
      {"name": "Meta", "position": [0, 10, 0]},
      {"name": "Pezzo", "active": false,
       "components": [{"type": "Transizione",
         "animazioneEntrata": {"MOVIMENTO": true,
                               "movimento": {"tipoMovimento": "Posizione", "posizioneMovimento": {"ref": "Meta"},
                                             "parametri": {"durata": 0.2}}}}]}]
  })");
  GameObject* copia = Instantiate(*tpl);
  // Moves the whole copy, so its marker lies at x = 100 while the template's stays at x = 0. A
  // reference still bound to the template would show up in the x check.
  copia->transform().SetPosition(Vector3(100, 0, 0));
  GameObject* pezzo = &copia->transform().Find("Pezzo")->gameObject();
  Transizione* t = pezzo->GetComponent<Transizione>();
  ASSERT_NE(t, nullptr);
  // Puts the inactive object at the marker within the call: the two checks below run before any
  // frame has passed.
  TransizioneExtensionMethod::Appari(pezzo);
  EXPECT_NEAR(pezzo->transform().position().x, 100, 1e-3) << "the copy's own marker";
  EXPECT_NEAR(pezzo->transform().position().y, 10, 1e-3);
  // Longer than the 0.2 s movement, so the piece has arrived back at its own height of 0.
  h.RunFor(0.3);
  EXPECT_NEAR(pezzo->transform().position().y, 0, 1e-3);
}

TEST_F(AutoratoTest, UnknownFieldsOfNestedRecordsAreRefused) {
  // The unknown name sits two records deep, inside scala of animazioneUscita, and is refused while
  // the template is built, before anything is instantiated.
  EXPECT_THROW(TemplateLoader::Build("Rotto.json", R"({
    "name": "Rotto",
    "components": [{"type": "Transizione", "animazioneUscita": {"scala": {"grandezza": 2}}}]
  })"),
               DataError);
}

}  // namespace
