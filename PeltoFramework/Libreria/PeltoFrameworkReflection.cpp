/*
 * Reads members of registered engine objects through a dotted text path and evaluates condition
 * strings built from such paths. RisolviPercorso picks the starting object, DaPosizione follows
 * the leading segments with SeguiCampo, and LeggiMembro reads or invokes the last one, which gives
 * a ValoreMembro. The Converti overloads do the work behind ConvertiGeneric, which turns that
 * result into the requested type. ControllaCondizione cuts a condition into pieces, hands each to
 * ControllaCondizioneSingola and folds the answers. A failed lookup is logged and passed on as an
 * empty value, so the later steps have to accept one.
 */
#include "PeltoFramework/Libreria/PeltoFrameworkReflection.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace PeltoFramework {

using engine::TypeInfo;
using engine::Value;

namespace detail {

namespace {

std::string NomeTipo(const TypeInfo* tipo) { return tipo ? tipo->shortName : std::string("null"); }

// The registered type of an object and the address its registered members expect.
const TypeInfo* TipoDi(engine::Object* o, void*& indirizzo) {
  // Cleared first, so that both null returns below also leave a null address.
  indirizzo = nullptr;
  if (!o) return nullptr;
  if (auto* c = dynamic_cast<engine::Component*>(o)) {
    // Stored as a Component pointer on purpose: a void* forgets its type, and the address of the
    // Object base may differ from the one the accessors expect.
    indirizzo = c;
    return c->type();
  }
  // An object that is not a component has no type here, so no member can be looked up on it.
  return nullptr;
}

// The enumeration a field holds: by the field's C++ type, else by the name its codec gave it.
const TypeInfo* EnumDelCampo(const engine::FieldInfo& f) {
  if (const TypeInfo* t = engine::TypeRegistry::Find(f.cppType); t && t->isEnum) return t;
  if (const TypeInfo* t = engine::TypeRegistry::Find(f.typeName); t && t->isEnum) return t;
  // Last resort, a scan of the whole registry for an enumeration whose C++ type name equals the
  // field's type name.
  for (const TypeInfo* t : engine::TypeRegistry::All())
    if (t->isEnum && f.typeName == t->cppType.name()) return t;
  return nullptr;
}

// Searches the most derived type first and then its bases. Methods with parameters are skipped
// rather than ending the search, so a parameterless one in a base is still found behind a derived
// namesake that takes arguments.
const engine::MethodInfo* MetodoSenzaParametri(const TypeInfo* tipo, const std::string& nome) {
  for (const TypeInfo* t = tipo ? &tipo->Described() : nullptr; t; t = t->DescribedBase())
    for (const engine::MethodInfo& m : t->methods)
      if (m.name == nome && m.arity == 0) return &m;
  return nullptr;
}

// The first active and enabled instance of a registered component type in the loaded scenes.
engine::Component* PrimaIstanza(const TypeInfo& tipo) {
  engine::Component* trovata = nullptr;
  for (engine::GameObject* root : engine::AllRootObjects()) {
    // The lambda returns false at a match to end the visit, and the break below keeps later roots
    // from replacing the result. IsA also accepts derived types, so the instance found may have
    // more members than tipo.
    root->VisitTree(false, [&](const engine::GameObject& g) {
      for (engine::Component* c : g.components())
        if (c->type() && c->type()->IsA(tipo) && c->isActiveAndEnabled()) {
          trovata = c;
          return false;
        }
      return true;
    });
    if (trovata) break;
  }
  return trovata;
}

// A place on the path. A null tipo means nothing further can be looked up; a type with a null
// oggetto means the members are known but there is no instance to read them from.
struct Posizione {
  const TypeInfo* tipo = nullptr;
  void* oggetto = nullptr;
};

// Follows one field from the current object. False when there is no such field.
bool SeguiCampo(Posizione& p, const std::string& nome) {
  // Fields are tried before statics. When the result is false p is left as it was, which
  // DaPosizione relies on to choose its warning.
  if (!p.tipo) return false;
  if (const engine::FieldInfo* f = p.tipo->FindField(nome)) {
    if (!p.oggetto) return false;
    // A record lives inside its owner, so the walk goes on at its address in place and needs no
    // Value for it.
    if (f->record) {
      p.tipo = f->record;
      p.oggetto = f->address(p.oggetto);
      return true;
    }
    Value v = f->get(p.oggetto);
    if (v.kind() == Value::Kind::Object) {
      void* indirizzo = nullptr;
      const TypeInfo* t = TipoDi(v.asObject(), indirizzo);
      if (v.asObject()) p.tipo = t;  // the type changes only while a value exists
      // For a null reference the old type stays with a null address. The next field then fails on
      // the missing object, and not on a missing type.
      p.oggetto = indirizzo;
      return true;
    }
    p.tipo = nullptr;  // a plain value holds no members
    p.oggetto = nullptr;
    return true;
  }
  // A static needs no instance, so this works even while p.oggetto is null.
  if (const engine::StaticInfo* s = p.tipo->FindStatic(nome)) {
    void* indirizzo = nullptr;
    Value v = s->get();
    const TypeInfo* t = TipoDi(v.asObject(), indirizzo);
    // Unlike a field, an empty static also clears the type, so the next step reports the type as
    // "null".
    p.tipo = v.asObject() ? t : nullptr;
    p.oggetto = indirizzo;
    return true;
  }
  return false;
}

void AvvisoNonTrovato(const std::string& nome, const TypeInfo* tipo) {
  engine::LogWarning("SendMessage: non trovo n\u00e8 metodi n\u00e8 variabili chiamate :" + nome + " in " + NomeTipo(tipo));
}

// Walks from segment da up to the one before the last, on its own copy of the position. For
// "Tipo.campo.valore" with da = 1 the loop follows "campo" and LeggiMembro reads "valore"; for
// "Tipo.valore" the loop does not run. segmenti must not be empty, because back() is used.
ValoreMembro DaPosizione(const Posizione& p, const std::vector<std::string>& segmenti, size_t da,
                         const std::string& percorso) {
  Posizione corrente = p;
  for (size_t i = da; i + 1 < segmenti.size(); ++i) {
    if (!SeguiCampo(corrente, segmenti[i])) {
      // Separates a field that exists but has no object to be read from, as after a null
      // reference, from a name the type does not know.
      if (corrente.tipo && !corrente.oggetto && corrente.tipo->FindField(segmenti[i]))
        engine::LogWarning("SendMessage: campo non trovato! " + percorso);
      else
        AvvisoNonTrovato(segmenti[i], corrente.tipo);
      return {};
    }
  }
  return LeggiMembro(corrente.tipo, segmenti.back(), corrente.oggetto);
}

// Empty pieces are kept: "a..b" gives "a", "" and "b", and an empty text gives one empty piece, so
// the result has at least one element. The loop runs one step past the last character to close the
// final piece.
std::vector<std::string> Dividi(const std::string& s, char separatore) {
  std::vector<std::string> out;
  size_t inizio = 0;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == separatore) {
      out.push_back(s.substr(inizio, i - inizio));
      inizio = i + 1;
    }
  return out;
}

}  // namespace

// Looks for a method, then a field, then a static. The first two need an object and warn without
// one; a static is read even when oggetto is null.
ValoreMembro LeggiMembro(const TypeInfo* tipo, const std::string& nome, void* oggetto) {
  if (tipo) {
    if (const engine::MethodInfo* m = MetodoSenzaParametri(tipo, nome)) {
      if (!oggetto) {
        engine::LogWarning("SendMessage: campo non trovato! " + nome);
        return {};
      }
      ValoreMembro r;
      r.valore = m->invoke(oggetto, Value());
      // A method declared to return something but yielding none has a result that Value cannot
      // carry. One without a result also yields none, but leaves the flag false, so callers get an
      // empty value without a warning.
      r.nonPrimitivo = m->returnsValue && r.valore.isNone();
      return r;
    }
    if (const engine::FieldInfo* f = tipo->FindField(nome)) {
      if (!oggetto) {
        engine::LogWarning("SendMessage: campo non trovato! " + nome);
        return {};
      }
      ValoreMembro r;
      r.valore = f->get(oggetto);
      r.nonPrimitivo = r.valore.isNone();
      // Set for fields alone. The result of a method or static has no enumeration attached, so a
      // condition compares it by its plain kind.
      r.tipoEnum = EnumDelCampo(*f);
      return r;
    }
    if (const engine::StaticInfo* s = tipo->FindStatic(nome)) {
      ValoreMembro r;
      r.valore = s->get();
      return r;
    }
  }
  AvvisoNonTrovato(nome, tipo);
  return {};
}

// Without a dot the name is looked up on the receiver. With dots, the first segment is tried as a
// registered type name before it is tried as a field of the receiver, so a type name wins over a
// field spelled the same.
ValoreMembro RisolviPercorso(const std::string& percorso, engine::Object* destinatario) {
  if (percorso.empty()) {
    engine::LogWarning("SendMessage: inserisci un nome al campo da cercare!");
    return {};
  }
  if (percorso.find('.') == std::string::npos) {
    if (!destinatario) {
      engine::LogWarning("SendMessage: campo non trovato! " + percorso);
      return {};
    }
    void* indirizzo = nullptr;
    const TypeInfo* tipo = TipoDi(destinatario, indirizzo);
    if (!tipo) {
      AvvisoNonTrovato(percorso, nullptr);
      return {};
    }
    return LeggiMembro(tipo, percorso, indirizzo);
  }
  const std::vector<std::string> segmenti = Dividi(percorso, '.');
  // Enumeration names are passed over, so such a first segment can still be a field of the
  // receiver. Any other registered type settles the choice: if it is no component or has no active
  // instance, the path fails here without falling back to the receiver.
  if (const TypeInfo* tipo = engine::TypeRegistry::Find(segmenti[0]); tipo && !tipo->isEnum) {
    engine::Component* istanza = tipo->isComponent ? PrimaIstanza(*tipo) : nullptr;
    if (!istanza) {
      engine::LogWarning("SendMessage: non trovo istanze di  " + tipo->fullName);
      return {};
    }
    // Uses the type of the instance, not the one named in the path, so members added by a derived
    // class can be reached too.
    return DaPosizione({istanza->type(), istanza}, segmenti, 1, percorso);
  }
  if (destinatario) {
    Posizione p;
    p.tipo = TipoDi(destinatario, p.oggetto);
    return DaPosizione(p, segmenti, 0, percorso);
  }
  engine::LogWarning("SendMessage: stai chiamando un evento di un istanza senza aver passato un object " + percorso);
  return {};
}

void AvvisoValoreErrato(const std::string& nomeCampo) {
  engine::LogWarning("Send Message: valore di ritorno errato! " + nomeCampo);
}
void AvvisoGameObject(const std::string& nomeCampo) {
  engine::LogWarning("Send Message: gameObject non convertito! " + nomeCampo);
}

namespace {
// Surrounding white space and one leading plus are dropped, because from_chars accepts neither.
// The rest must be a number to its end: "+1.5 " gives 1.5, while "1.5x" fails. from_chars ignores
// the locale, so the decimal separator stays a point.
bool NumeroDaTesto(const std::string& s, double& out) {
  const char* inizio = s.data();
  const char* fine = s.data() + s.size();
  while (inizio < fine && std::isspace(static_cast<unsigned char>(*inizio))) ++inizio;
  while (fine > inizio && std::isspace(static_cast<unsigned char>(fine[-1]))) --fine;
  if (inizio < fine && *inizio == '+') ++inizio;
  auto r = std::from_chars(inizio, fine, out);
  return r.ec == std::errc() && r.ptr == fine && inizio != fine;
}
}  // namespace

// Text converts only when it spells true or false, in any letter case; "1" is refused. As with the
// other overloads, out has no dependable content after a false return.
bool Converti(const Value& v, bool& out) {
  switch (v.kind()) {
    case Value::Kind::Bool: out = v.asBool(); return true;
    case Value::Kind::Int: out = v.asInt() != 0; return true;
    case Value::Kind::Float: out = v.asFloat() != 0; return true;
    case Value::Kind::String: {
      std::string s = v.asString();
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (s == "true") out = true;
      else if (s == "false") out = false;
      else return false;
      return true;
    }
    default: return false;
  }
}
bool Converti(const Value& v, long long& out) {
  switch (v.kind()) {
    case Value::Kind::Bool: out = v.asBool() ? 1 : 0; return true;
    case Value::Kind::Int: out = v.asInt(); return true;
    case Value::Kind::Float: {
      // Rounded to the nearest, halves to even, as the platform's conversion does.
      double d = v.asFloat();
      // Written as a negated range so that NaN fails too. The bounds lie just inside the range of
      // long long, since casting a double beyond it is undefined.
      if (!(d > -9.2e18 && d < 9.2e18)) return false;
      // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
      out = static_cast<long long>(std::nearbyint(d));
      return true;
    }
    case Value::Kind::String: {
      const std::string s = v.asString();
      // Stricter than the parsing to double: "5" passes, but " 5", "+5" and "5.0" do not. For
      // "12x" out already holds 12 when false is returned.
      auto r = std::from_chars(s.data(), s.data() + s.size(), out);
      return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
    }
    default: return false;
  }
}
bool Converti(const Value& v, int& out) {
  long long n = 0;
  // Goes through long long so that the range can be tested before narrowing: 3000000000 is refused
  // instead of wrapping.
  if (!Converti(v, n) || n < INT32_MIN || n > INT32_MAX) return false;
  out = static_cast<int>(n);
  return true;
}
bool Converti(const Value& v, double& out) {
  switch (v.kind()) {
    case Value::Kind::Bool: out = v.asBool() ? 1 : 0; return true;
    case Value::Kind::Int: out = v.asInt(); return true;
    case Value::Kind::Float: out = v.asFloat(); return true;
    case Value::Kind::String: return NumeroDaTesto(v.asString(), out);
    default: return false;
  }
}
bool Converti(const Value& v, float& out) {
  double d = 0;
  if (!Converti(v, d)) return false;
  out = static_cast<float>(d);
  return true;
}
bool Converti(const Value& v, std::string& out) {
  switch (v.kind()) {
    // The capitalised words convert back, since the overload for bool lowers the letters before
    // comparing.
    case Value::Kind::Bool: out = v.asBool() ? "True" : "False"; return true;
    case Value::Kind::Int:
    case Value::Kind::Float:
    case Value::Kind::String: out = v.asString(); return true;
    default: return false;
  }
}
bool Converti(const Value& v, engine::Vector2& out) {
  if (v.kind() != Value::Kind::Vector2) return false;
  out = v.asVector2();
  return true;
}
bool Converti(const Value& v, engine::Vector3& out) {
  if (v.kind() != Value::Kind::Vector3) return false;
  out = v.asVector3();
  return true;
}
bool Converti(const Value& v, engine::Vector4& out) {
  if (v.kind() != Value::Kind::Vector4) return false;
  out = v.asVector4();
  return true;
}
bool Converti(const Value& v, engine::Color& out) {
  if (v.kind() != Value::Kind::Color) return false;
  out = v.asColor();
  return true;
}
bool Converti(const Value& v, Value& out) {
  switch (v.kind()) {
    case Value::Kind::Bool:
    case Value::Kind::Int:
    case Value::Kind::Float:
    case Value::Kind::String:
    case Value::Kind::Object: out = v; return true;
    // Vectors and colours end here, so reading one through SendMessage<Value> warns and gives
    // none.
    default: return false;
  }
}

}  // namespace detail

Value SendMessage(const std::string& nomeEvento, engine::Object* destinatario) {
  // The explicit template argument selects the template in the header; without it the call would
  // come back to this function.
  return SendMessage<Value>(nomeEvento, destinatario);
}

bool ConvertiInBooleana(const Value& var) {
  switch (var.kind()) {
    case Value::Kind::None: return false;
    case Value::Kind::Object: return var.asObject() != nullptr;
    case Value::Kind::Bool: return var.asBool();
    case Value::Kind::Int: return var.asInt() != 0;
    case Value::Kind::Float: return var.asFloat() != 0;
    // Only the length counts, so the text "false" is true here, unlike in Converti to bool.
    case Value::Kind::String: return !var.asString().empty();
    default: return true;
  }
}

// ---- conditions ----

namespace {

const char* const kAvvisoVuota = "Controllo Condizione: nessuna condizione ricevuta!";

// pezzo must not be empty: an empty piece is found again at the same place and the loop would not
// end.
void RimuoviTutti(std::string& s, const std::string& pezzo) {
  for (size_t i = s.find(pezzo); i != std::string::npos; i = s.find(pezzo, i)) s.erase(i, pezzo.size());
}
// The search goes on after the inserted text, so the replacement itself is not scanned again. da
// must not be empty.
void SostituisciTutti(std::string& s, const std::string& da, const std::string& a) {
  for (size_t i = s.find(da); i != std::string::npos; i = s.find(da, i + a.size())) s.replace(i, da.size(), a);
}

// Which kind of value a comparison sees: enumeration values were handled before.
enum class Genere { Nessuno, Bool, Intero, Decimale, Testo, Oggetto, Altro };
// Whole and decimal numbers stay separate kinds, so an Int member and a Float member cannot be
// compared with each other.
Genere GenereDi(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::None: return Genere::Nessuno;
    case Value::Kind::Bool: return Genere::Bool;
    case Value::Kind::Int: return Genere::Intero;
    case Value::Kind::Float: return Genere::Decimale;
    case Value::Kind::String: return Genere::Testo;
    case Value::Kind::Object: return Genere::Oggetto;
    default: return Genere::Altro;
  }
}

// c is the sign of left against right: negative, zero or positive. Equality operators are answered
// before this is called, so the last line stands for ">=".
bool Confronta(const std::string& op, int c) {
  if (op == "<") return c < 0;
  if (op == "<=") return c <= 0;
  if (op == ">") return c > 0;
  return c >= 0;
}

}  // namespace

bool ControllaCondizioneSingola(const std::string& condizione, engine::Object* oggetto) {
  if (condizione.empty()) {
    engine::LogWarning(kAvvisoVuota);
    return false;
  }
  // Two-character operators come first, or "a<=3" would be split at "<" with "=3" on the right.
  // The order of this table, not the position in the text, decides which operator is taken.
  static const char* const kOperatori[] = {"==", "!=", "<=", ">=", "<", ">"};
  std::string op;
  size_t dove = std::string::npos;
  for (const char* o : kOperatori)
    if ((dove = condizione.find(o)) != std::string::npos) {
      op = o;
      break;
    }
  if (op.empty()) {
    std::string testo = condizione;
    // However many "!" there are, they negate once. A path that cannot be resolved gives none,
    // hence false, or true when negated.
    const bool nega = testo.find('!') != std::string::npos;
    RimuoviTutti(testo, "!");
    const bool v = ConvertiInBooleana(SendMessage(testo, oggetto));
    return nega ? !v : v;
  }
  const std::string sinistra = condizione.substr(0, dove);
  std::string destra = condizione.substr(dove + op.size());
  // What follows a second use of the same operator is dropped: "a==b==c" compares a with b.
  if (size_t seconda = destra.find(op); seconda != std::string::npos) destra = destra.substr(0, seconda);

  const detail::ValoreMembro l = detail::RisolviPercorso(sinistra, oggetto);
  // Without a dot rfind gives npos, and adding 1 wraps to 0, so the whole text is the name.
  const std::string nomeSinistra = sinistra.substr(sinistra.rfind('.') + 1);
  Value L;
  if (l.nonPrimitivo) detail::AvvisoValoreErrato(nomeSinistra);
  else L = ConvertiGeneric<Value>(l.valore, nomeSinistra);
  // For an enumeration field the right side is the name of an entry, not a path, with or without
  // quotes: stato==Rosso and stato=="Rosso" mean the same. Names have no order here, so the other
  // operators are refused.
  if (l.tipoEnum && L.kind() == Value::Kind::Int) {
    std::string atteso = destra;
    if (!atteso.empty() && atteso[0] == '"') RimuoviTutti(atteso, "\"");
    const bool uguali = l.tipoEnum->EnumName(L.asInt()) == atteso;
    if (op == "==") return uguali;
    if (op == "!=") return !uguali;
    engine::LogWarning("Controlla condizione: valori non supportati!");
    return false;
  }

  Value R;
  // A leading digit marks a number, which takes the kind of the left side. Against a Float "5"
  // becomes 5.0; against an Int "5.0" does not parse, R stays none and the kinds differ below.
  if (!destra.empty() && std::isdigit(static_cast<unsigned char>(destra[0]))) {
    std::string numero = destra;
    if (numero.find('f') != std::string::npos) numero.pop_back();
    if (L.kind() == Value::Kind::Int) {
      int n = 0;
      if (detail::Converti(Value(numero), n)) R = Value(n);
    } else if (L.kind() == Value::Kind::Float) {
      double d = 0;
      // Narrowed so that the literal is rounded like a float member: 0.1 as a double would not
      // equal 0.1f.
      if (detail::Converti(Value(numero), d)) R = Value(static_cast<float>(d));
    }
  } else if (!destra.empty() && destra[0] == '"') {
    std::string testo = destra;
    RimuoviTutti(testo, "\"");
    R = Value(testo);
  } else {
    R = SendMessage(destra, oggetto);
  }

  const Genere gl = GenereDi(L), gr = GenereDi(R);
  // Different kinds give false for each operator, "!=" included.
  if (gl != gr) {
    engine::LogWarning("Controlla condizione: " + sinistra + " e " + destra + " sono tipo diverso!");
    return false;
  }
  if (op == "==") return L == R;
  if (op == "!=") return !(L == R);
  if (gl == Genere::Intero) {
    const int a = L.asInt(), b = R.asInt();
    // Compared instead of subtracted, since a - b could overflow for values far apart.
    return Confronta(op, a < b ? -1 : (a > b ? 1 : 0));
  }
  if (gl == Genere::Decimale) {
    const float a = L.asFloat(), b = R.asFloat();
    if (std::isnan(a) || std::isnan(b)) return false;  // NaN compares false whatever the operator
    return Confronta(op, a < b ? -1 : (a > b ? 1 : 0));
  }
  engine::LogWarning("Controlla condizione: valori non supportati!");
  return false;
}

bool ControllaCondizione(const std::string& condizione, engine::Object* oggetto) {
  if (condizione.empty()) {
    engine::LogWarning(kAvvisoVuota);
    return false;
  }
  std::string testo = condizione;
  // Spaces go first, so that the replacements below also catch operators and brackets written with
  // gaps: "a || b && c()" ends as "a|b&c".
  RimuoviTutti(testo, " ");
  SostituisciTutti(testo, "||", "|");
  SostituisciTutti(testo, "&&", "&");
  RimuoviTutti(testo, "()");
  // Operators at either end are trimmed: "&&a||" becomes "a". If nothing else is left, the empty
  // text goes on to ControllaCondizioneSingola, which warns and gives false.
  const size_t inizio = testo.find_first_not_of("|&");
  const size_t fine = testo.find_last_not_of("|&");
  testo = inizio == std::string::npos ? std::string() : testo.substr(inizio, fine - inizio + 1);
  if (testo.find_first_of("&|") == std::string::npos) return ControllaCondizioneSingola(testo, oggetto);

  std::vector<std::string> pezzi;
  std::vector<OperatoreLogico> operatori;
  size_t da = 0;
  // The step at testo.size() closes the last piece, so there is one more piece than operators. Two
  // operators in a row leave an empty piece, which counts as false with a warning.
  for (size_t i = 0; i <= testo.size(); ++i) {
    if (i == testo.size() || testo[i] == '&' || testo[i] == '|') {
      pezzi.push_back(testo.substr(da, i - da));
      if (i < testo.size()) operatori.push_back(testo[i] == '&' ? OperatoreLogico::AND : OperatoreLogico::OR);
      da = i + 1;
    }
  }
  std::vector<bool> valori;
  valori.reserve(pezzi.size());
  // Each piece is evaluated before any are combined. There is no short circuit, so methods named
  // late in the condition run even when the result is already settled.
  for (const std::string& p : pezzi) valori.push_back(ControllaCondizioneSingola(p, oggetto));
  bool risultato = valori[0];
  for (size_t i = 0; i < operatori.size(); ++i) {
    const bool b = valori[i + 1];
    // With a true, b false and c false, "a|b&c" gives (true or false) and false, which is false;
    // the usual precedence would give true.
    risultato = operatori[i] == OperatoreLogico::AND ? (risultato && b) : (risultato || b);
  }
  return risultato;
}

}  // namespace PeltoFramework
