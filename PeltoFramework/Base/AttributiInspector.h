/*
 * Holds small value types whose constructors store their arguments and check nothing, so ranges,
 * sizes and names arrive exactly as written. Methods, fields and conditions are referred to by
 * text, which the compiler cannot match against real members: renaming a member means changing the
 * strings that name it. Markers without fields carry their meaning in their type alone.
 */
#pragma once
// Markers for the authoring tool, placed beside serialised fields so that the scene editor shows
// them with headers, ranges, read-only states, buttons or conditions. They hold what the editor
// needs and do nothing at run time. Also the authoring-only CostruttoreMenu and ListaTODO.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace PeltoAttributi {

struct Bold {};
struct BoldIfSelected {};
// The three alignment flags are independent. Setting allineaDestra leaves allineaCentro at its
// default of true, so a caller who wants the right flag alone must also pass false for the centre.
struct ButtonInspector {
  std::string nomeMetodo, labelFacoltativa;
  float margineLeft = 0, margineRight = 0, altezzaMoltiplicatore = 1;
  bool allineaDestra = false, allineaSinistra = false, allineaCentro = true;
  explicit ButtonInspector(std::string nomeMetodo_, std::string labelFacoltativa_ = "", float margineLeft_ = 0,
                           float margineRight_ = 0, float altezzaMoltiplicatore_ = 1, bool allineaDestra_ = false,
                           bool allineaSinistra_ = false, bool allineaCentro_ = true)
      : nomeMetodo(std::move(nomeMetodo_)), labelFacoltativa(std::move(labelFacoltativa_)), margineLeft(margineLeft_),
        margineRight(margineRight_), altezzaMoltiplicatore(altezzaMoltiplicatore_), allineaDestra(allineaDestra_),
        allineaSinistra(allineaSinistra_), allineaCentro(allineaCentro_) {}
};
// The condition is kept as text and is not evaluated here.
struct EnableIf {
  std::string condizione;
  bool rendiReadOnly = false;
  explicit EnableIf(std::string c, bool r = false) : condizione(std::move(c)), rendiReadOnly(r) {}
};
// Has the same content as EnableInPlayMode; the two are separate types because the type is what
// tells the modes apart.
struct EnableInEditMode {
  bool rendiReadOnly = false;
  explicit EnableInEditMode(bool r = false) : rendiReadOnly(r) {}
};
struct EnableInPlayMode {
  bool rendiReadOnly = false;
  explicit EnableInPlayMode(bool r = false) : rendiReadOnly(r) {}
};
struct Error {
  std::string messaggio;
  explicit Error(std::string m) : messaggio(std::move(m)) {}
};
struct Etichetta {
  std::string messaggio;
  explicit Etichetta(std::string m) : messaggio(std::move(m)) {}
};
// With only a message the header gets size 12 and bold.
struct HeaderStackable {
  std::string messaggio;
  int dimensione = 12;
  bool bold = true;
  explicit HeaderStackable(std::string m, int d = 12, bool b = true) : messaggio(std::move(m)), dimensione(d), bold(b) {}
};
struct Indent {
  int livello = 1;
  explicit Indent(int l = 1) : livello(l) {}
};
struct Info {
  std::string messaggio;
  explicit Info(std::string m) : messaggio(std::move(m)) {}
};
struct Label {
  std::string nomeEtichetta;
  explicit Label(std::string n) : nomeEtichetta(std::move(n)) {}
};
struct LineHorizontal {
  int livelloIndentazione = 0;
  explicit LineHorizontal(int indentazione = 0) : livelloIndentazione(indentazione) {}
};
struct LineHorizontalStackable {};
struct NoLabel {};
// Holds the method's name, not a pointer to it, so a misspelt name still compiles.
struct OnValueChanged {
  std::string metodoDaChiamare;
  explicit OnValueChanged(std::string m) : metodoDaChiamare(std::move(m)) {}
};
// A range whose ends are numbers or the names of the fields that hold them.
struct RangeStackable {
  // An end given by name leaves its number at the default, 0 for the minimum and 1 for the
  // maximum. RangeStackable("minimo", 5.0f) holds the name "minimo", valoreMinimo 0, valoreMassimo
  // 5 and an empty nomeCampoMassimo, so a reader has to look at the name before the number.
  float valoreMinimo = 0, valoreMassimo = 1;
  std::string nomeCampoMinimo, nomeCampoMassimo;
  RangeStackable(float minimo, float massimo) : valoreMinimo(minimo), valoreMassimo(massimo) {}
  // The number is initialised before the name to match the order in which the members are
  // declared, which is the order C++ follows whatever is written here.
  RangeStackable(std::string minimo, float massimo) : valoreMassimo(massimo), nomeCampoMinimo(std::move(minimo)) {}
  RangeStackable(float minimo, std::string massimo) : valoreMinimo(minimo), nomeCampoMassimo(std::move(massimo)) {}
  RangeStackable(std::string minimo, std::string massimo)
      : nomeCampoMinimo(std::move(minimo)), nomeCampoMassimo(std::move(massimo)) {}
};
struct ReadOnly {};
struct ReadOnlyInEditMode {};
struct ReadOnlyInPlayMode {};
struct Reordable {
  std::string labelElementi;
  explicit Reordable(std::string l = "") : labelElementi(std::move(l)) {}
};
struct SpaceStackable {
  float altezza = 8;
  explicit SpaceStackable(float a = 8) : altezza(a) {}
};
// Takes the same margins and height factor as ButtonInspector, but has no alignment flags.
struct ToggleBottone {
  std::string nomeToggle;
  float margineLeft = 0, margineRight = 0, altezzaMoltiplicatore = 1;
  explicit ToggleBottone(std::string n, float l = 0, float r = 0, float a = 1)
      : nomeToggle(std::move(n)), margineLeft(l), margineRight(r), altezzaMoltiplicatore(a) {}
};
struct ToggleSinistra {
  std::string nomeEtichetta;
  explicit ToggleSinistra(std::string n = "") : nomeEtichetta(std::move(n)) {}
};
struct TooltipStackable {
  std::string tooltip;
  explicit TooltipStackable(std::string t) : tooltip(std::move(t)) {}
};
struct Unfold {};
struct Warning {
  std::string messaggio;
  explicit Warning(std::string m) : messaggio(std::move(m)) {}
};

}  // namespace PeltoAttributi

// An empty component the authors use to build menus in the editor.
class CostruttoreMenu : public engine::Component {};

// Notes for the authors, kept as an authored record.
struct ListaTODO {
  std::vector<std::string> note;
  // A field added to the record must be listed here too, or reflection will not see it.
  static void Reflect(engine::Reflector<ListaTODO>& r) { ENGINE_FIELDS(r, note); }
};
