// Member paths and condition strings on registered test types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PeltoFramework/Libreria/PeltoFrameworkReflection.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestHarness.h"

namespace PF = PeltoFramework;
using engine::Value;

// The numbers must agree with the name table registered further down, since conditions such as
// stato==Attivo refer to the values by name.
enum class StatoProvaPercorso { Fermo = 0, Attivo = 1 };

// A plain value type, not a component. Paths step through it, as in "record.livello", and a failed
// lookup inside it names this type in the warning.
struct RecordProvaPercorso {
  int livello = 2;
  engine::Vector3 punto{1, 2, 3};
  static void Reflect(engine::Reflector<RecordProvaPercorso>& r) {
    r.Field("livello", &RecordProvaPercorso::livello).Field("punto", &RecordProvaPercorso::punto);
  }
};

// The object at the far end of the gioco->bersaglio reference. Its counters let the tests see
// whether a path really ran a method or merely found it.
class BersaglioProvaPercorso : public engine::Component {
 public:
  float energia = 0.5f;
  int colpi = 0;
  int ultimoValore = 0;
  static inline int contatoreStatico = 41;
  void Colpisci() { ++colpi; }
  // Registered although it takes an argument, so that the test can show a path refuses it:
  // ultimoValore must still be 0 afterwards.
  void Imposta(int v) { ultimoValore = v; }
  void Distruggi() { engine::Destroy(&gameObject()); }  // deliberately not registered
  static void Reflect(engine::Reflector<BersaglioProvaPercorso>& r) {
    r.Field("energia", &BersaglioProvaPercorso::energia)
        .Field("colpi", &BersaglioProvaPercorso::colpi)
        .Method("Colpisci", &BersaglioProvaPercorso::Colpisci)
        .Method("Imposta", &BersaglioProvaPercorso::Imposta)
        .Static("contatoreStatico", &BersaglioProvaPercorso::contatoreStatico);
  }
};

// Holds a member that the derived component does not register itself, so reading "vite" on a
// GiocoProvaPercorso works only if the lookup goes on to the registered base.
class BaseProvaPercorso : public engine::Component {
 public:
  int vite = 3;
  static void Reflect(engine::Reflector<BaseProvaPercorso>& r) { r.Field("vite", &BaseProvaPercorso::vite); }
};

// The usual receiver of the tests, with one member for each kind of value a path or condition may
// meet. Many expected results rest on these initial values, for example punteggio at 0 in the
// condition table.
class GiocoProvaPercorso : public BaseProvaPercorso {
 public:
  int punteggio = 0;
  bool pausa = false;
  // Chosen so that grouping shows: a || b && c is true when && binds tighter, as in C++, but false
  // when read from left to right.
  bool a = true, b = false, c = false;
  float velocita = 0.75f;
  std::string titolo = "ciao";
  std::string vuoto;
  StatoProvaPercorso stato = StatoProvaPercorso::Attivo;
  RecordProvaPercorso record;
  engine::Ref<BersaglioProvaPercorso> bersaglio;
  std::vector<int> lista{1, 2};
  engine::Vector3 direzione{0, 1, 0};
  int valoreCampo = 1;
  // Counts the calls of Doppio, so a lookup that evaluated the method twice would be noticed even
  // though the returned number is the same.
  int chiamateDoppio = 0;

  int Doppio() {
    ++chiamateDoppio;
    return punteggio * 2;
  }
  // Registered as "valore", the name also given to valoreCampo. The results 99 and 1 tell which of
  // the two a path picked.
  int ValoreMetodo() const { return 99; }
  static void Reflect(engine::Reflector<GiocoProvaPercorso>& r) {
    r.Field("punteggio", &GiocoProvaPercorso::punteggio)
        .Field("pausa", &GiocoProvaPercorso::pausa)
        .Field("a", &GiocoProvaPercorso::a)
        .Field("b", &GiocoProvaPercorso::b)
        .Field("c", &GiocoProvaPercorso::c)
        .Field("velocita", &GiocoProvaPercorso::velocita)
        .Field("titolo", &GiocoProvaPercorso::titolo)
        .Field("vuoto", &GiocoProvaPercorso::vuoto)
        .Field("stato", &GiocoProvaPercorso::stato)
        .Field("record", &GiocoProvaPercorso::record)
        .Field("bersaglio", &GiocoProvaPercorso::bersaglio)
        .Field("lista", &GiocoProvaPercorso::lista)
        .Field("direzione", &GiocoProvaPercorso::direzione)
        .Field("valore", &GiocoProvaPercorso::valoreCampo)
        .Method("valore", &GiocoProvaPercorso::ValoreMetodo)
        .Method("Doppio", &GiocoProvaPercorso::Doppio);
  }
};

// The fixture creates no object with this component, so a test can set up the case where a type is
// known but has no active instance.
class SenzaIstanzeProvaPercorso : public engine::Component {
 public:
  int x = 0;
  static void Reflect(engine::Reflector<SenzaIstanzeProvaPercorso>& r) { r.Field("x", &SenzaIstanzeProvaPercorso::x); }
};

// The names given here are those that paths, conditions and warnings use. The second argument of a
// component entry is its parent, and GiocoProvaPercorso must name BaseProvaPercorso for "vite" to
// be found.
ENGINE_REGISTER_ENUM(StatoProvaPercorso, {{"Fermo", 0}, {"Attivo", 1}})
ENGINE_REGISTER_TYPE(RecordProvaPercorso)
ENGINE_REGISTER_COMPONENT(BersaglioProvaPercorso, engine::Component)
ENGINE_REGISTER_COMPONENT(BaseProvaPercorso, engine::Component)
ENGINE_REGISTER_COMPONENT(GiocoProvaPercorso, BaseProvaPercorso)
ENGINE_REGISTER_COMPONENT(SenzaIstanzeProvaPercorso, engine::Component)

namespace {

class ReflectionTest : public ::testing::Test {
 protected:
  // The harness is built in the initializer list, before any object is created. The log is cleared
  // last, because several tests assert that it is empty or look for one particular warning.
  ReflectionTest() : h(Opzioni()) {
    auto* g = engine::GameObject::Create("gioco");
    gioco = &g->AddComponent<GiocoProvaPercorso>();
    auto* t = engine::GameObject::Create("bersaglio");
    bersaglio = &t->AddComponent<BersaglioProvaPercorso>();
    gioco->bersaglio = bersaglio;
    h.ClearLogs();
  }
  static engine::HarnessOptions Opzioni() {
    engine::HarnessOptions o;
    o.echoLog = false;
    return o;
  }
  // A fragment of the message is enough: some callers pass only its tail, such as "chiamate :colpi
  // in GiocoProvaPercorso".
  bool Avviso(const std::string& testo) const { return h.HasLog(engine::LogType::Warning, testo); }

  engine::TestHarness h;
  // Plain pointers to components that belong to their game objects; the fixture does not delete
  // them.
  GiocoProvaPercorso* gioco = nullptr;
  BersaglioProvaPercorso* bersaglio = nullptr;
};

TEST_F(ReflectionTest, PathsReadFieldsAndCallMethodsOnTheReceiver) {
  gioco->punteggio = 4;
  EXPECT_EQ(4, PF::SendMessage<int>("punteggio", gioco));
  EXPECT_EQ(8, PF::SendMessage<int>("Doppio", gioco));
  // One read through the path is exactly one call, which matters for methods with side effects.
  EXPECT_EQ(1, gioco->chiamateDoppio);
  EXPECT_EQ(3, PF::SendMessage<int>("vite", gioco));               // from the base type
  EXPECT_EQ(99, PF::SendMessage<int>("valore", gioco));            // the method wins over the field
  EXPECT_EQ(2, PF::SendMessage<int>("record.livello", gioco));     // through a record
  EXPECT_FLOAT_EQ(0.5f, PF::SendMessage<float>("bersaglio.energia", gioco));  // through a reference
  EXPECT_EQ(41, PF::SendMessage<int>("contatoreStatico", bersaglio));
  EXPECT_EQ("ciao", PF::SendMessage<std::string>("titolo", gioco));
  EXPECT_EQ(StatoProvaPercorso::Attivo, PF::SendMessage<StatoProvaPercorso>("stato", gioco));
  EXPECT_EQ(bersaglio, PF::SendMessage<BersaglioProvaPercorso*>("bersaglio", gioco));
  EXPECT_TRUE(h.logs().empty());

  // Without a type argument the result comes back as a Value that keeps its integer kind.
  Value v = PF::SendMessage("punteggio", gioco);
  EXPECT_EQ(Value(4), v);
}

TEST_F(ReflectionTest, TypePathsUseTheFirstActiveInstance) {
  // With no receiver, the first part names a type. The path then goes from its active instance
  // through the reference to the method, and colpi rises from 0 to 1.
  EXPECT_TRUE(PF::SendMessage("GiocoProvaPercorso.bersaglio.Colpisci").isNone());
  EXPECT_EQ(1, bersaglio->colpi);
  EXPECT_TRUE(h.logs().empty());  // a method without result gives none and no warning

  // The type does have an instance here, but its object is inactive, so it counts as none: the
  // result is the default 0 plus a warning.
  auto* spento = engine::GameObject::Create("spento");
  spento->AddComponent<SenzaIstanzeProvaPercorso>();
  spento->SetActive(false);
  EXPECT_EQ(0, PF::SendMessage<int>("SenzaIstanzeProvaPercorso.x"));
  EXPECT_TRUE(Avviso("SendMessage: non trovo istanze di  SenzaIstanzeProvaPercorso"));
}

TEST_F(ReflectionTest, PathProblemsWarnAndGiveTheDefault) {
  // Each row is read as an int. The last three paths do exist but end in a list, a text and a
  // component, so there the conversion gives the warning and not the lookup.
  struct Caso {
    const char* percorso;
    bool conDestinatario;
    const char* avviso;
  } casi[] = {
      {"", true, "SendMessage: inserisci un nome al campo da cercare!"},
      {"punteggio", false, "SendMessage: campo non trovato! punteggio"},
      {"inesistente", true, "SendMessage: non trovo n\u00e8 metodi n\u00e8 variabili chiamate :inesistente in GiocoProvaPercorso"},
      {"Nessuno.campo", false,
       "SendMessage: stai chiamando un evento di un istanza senza aver passato un object Nessuno.campo"},
      {"record.manca", true, "SendMessage: non trovo n\u00e8 metodi n\u00e8 variabili chiamate :manca in RecordProvaPercorso"},
      {"manca.livello", true, "SendMessage: non trovo n\u00e8 metodi n\u00e8 variabili chiamate :manca in GiocoProvaPercorso"},
      {"lista", true, "Send Message: valore di ritorno errato! lista"},
      {"titolo", true, "Send Message: valore di ritorno errato! titolo"},  // a text is no number
      {"bersaglio", true, "Send Message: gameObject non convertito! bersaglio"},
  };
  for (const auto& c : casi) {
    // Cleared for each row, otherwise a warning left by an earlier path could satisfy the check of
    // a later one.
    h.ClearLogs();
    EXPECT_EQ(0, PF::SendMessage<int>(c.percorso, c.conDestinatario ? gioco : nullptr)) << c.percorso;
    EXPECT_TRUE(Avviso(c.avviso)) << c.percorso;
  }

  // A missing reference on the way keeps the type it was reached from: a warning, not a crash.
  gioco->bersaglio.reset();
  h.ClearLogs();
  EXPECT_FLOAT_EQ(0, PF::SendMessage<float>("bersaglio.energia", gioco));
  EXPECT_TRUE(Avviso("SendMessage: non trovo n\u00e8 metodi n\u00e8 variabili chiamate :energia in GiocoProvaPercorso"));
  h.ClearLogs();
  EXPECT_EQ(0, PF::SendMessage<int>("bersaglio.colpi", gioco));
  EXPECT_TRUE(Avviso("chiamate :colpi in GiocoProvaPercorso"));
}

TEST_F(ReflectionTest, OnlyRegisteredParameterlessMembersAreReached) {
  EXPECT_TRUE(PF::SendMessage("Distruggi", bersaglio).isNone());
  // The call syntax of conditions opens no other way in: an unregistered method is not run, and
  // the condition is false.
  EXPECT_FALSE(PF::ControllaCondizione("Distruggi()", bersaglio));
  EXPECT_TRUE(PF::SendMessage("Imposta", bersaglio).isNone());  // takes an argument: not reachable
  // A destruction put off to the end of the frame would only show after a step, so one is run
  // before checking that the component is alive.
  h.Step();
  EXPECT_TRUE(engine::IsAlive(bersaglio));
  EXPECT_EQ(0, bersaglio->ultimoValore);
  EXPECT_TRUE(Avviso("chiamate :Distruggi in BersaglioProvaPercorso"));
  EXPECT_TRUE(Avviso("chiamate :Imposta in BersaglioProvaPercorso"));
}

TEST_F(ReflectionTest, UntypedValuesAndConversions) {
  EXPECT_TRUE(PF::SendMessage("direzione", gioco).isNone());  // a vector is not a primitive value
  EXPECT_TRUE(Avviso("Send Message: valore di ritorno errato! direzione"));
  // The same path works once the caller asks for the vector type; only the untyped form is limited
  // to primitive values.
  EXPECT_EQ(engine::Vector3(0, 1, 0), PF::SendMessage<engine::Vector3>("direzione", gioco));

  EXPECT_FLOAT_EQ(3, PF::ConvertiGeneric<float>(Value(3)));
  EXPECT_EQ(2, PF::ConvertiGeneric<int>(Value(2.5f)));  // to the nearest, halves to even
  EXPECT_EQ(12, PF::ConvertiGeneric<int>(Value("12")));
  EXPECT_EQ("0.75", PF::ConvertiGeneric<std::string>(Value(0.75f)));
  EXPECT_TRUE(PF::ConvertiGeneric<bool>(Value(5)));
  // The second argument is the name quoted in the warning. Text that holds no number gives 0,
  // whereas "12" above is parsed.
  EXPECT_EQ(0, PF::ConvertiGeneric<int>(Value("dodici"), "campo"));
  EXPECT_TRUE(Avviso("Send Message: valore di ritorno errato! campo"));

  // Numbers and texts are judged by content, so 0.0 and "" are false. A vector counts as true by
  // being present, even with all parts zero.
  struct Caso {
    const char* nome;
    Value v;
    bool atteso;
  } casi[] = {
      {"none", Value(), false},        {"empty text", Value(""), false},  {"text", Value("x"), true},
      {"float 0", Value(0.0f), false}, {"int 2", Value(2), true},         {"false", Value(false), false},
      {"component", Value(gioco), true}, {"vector", Value(engine::Vector3(0, 0, 0)), true},
  };
  for (const auto& c : casi) EXPECT_EQ(c.atteso, PF::ConvertiInBooleana(c.v)) << c.nome;

  // The Value outlives its object. Destroying at once makes the handle stale before the check, and
  // a stale handle must read as false, not as a non-null pointer.
  auto* via = engine::GameObject::Create("via");
  Value oggetto(via);
  engine::DestroyImmediate(via);
  EXPECT_FALSE(PF::ConvertiInBooleana(oggetto));
}

TEST_F(ReflectionTest, ConditionTable) {
  gioco->vite = 3;
  // Logical operators have no precedence and are applied from left to right: with a true and b, c
  // false, a || b gives true, then && c gives false. Single '|' and '&' behave the same, and
  // operators at either end are ignored.
  struct Caso {
    const char* condizione;
    bool atteso;
  } casi[] = {
      {"vite>=3", true},
      {"vite<=2", false},
      {"vite==3", true},
      {"vite!=3", false},
      {"vite>2.5", false},  // an integer member reads the number as an integer: no match
      {"velocita>0.5f", true},
      {"velocita<0.5", false},
      {"titolo==\"ciao\"", true},
      {"titolo!=\"ciao\"", false},
      {"stato==Attivo", true},
      {"stato==\"Fermo\"", false},
      {"stato!=Fermo", true},
      {"!pausa", true},
      {"pausa", false},
      {"!vuoto", true},
      {"a || b && c", false},  // (a or b) and c
      {"c && b || a", true},   // (c and b) or a
      {"a|b&c", false},
      {"punteggio == 0 && !pausa", true},
      {"Doppio() >= 0", true},
      {"&&vite==3||", true},
      {"GiocoProvaPercorso.bersaglio.energia<1", true},
      {"bersaglio", true},
      {"vite==punteggio", false},
  };
  for (const auto& c : casi) EXPECT_EQ(c.atteso, PF::ControllaCondizione(c.condizione, gioco)) << c.condizione;
}

TEST_F(ReflectionTest, ConditionProblemsWarnAndAreFalse) {
  EXPECT_FALSE(PF::ControllaCondizione("", gioco));
  EXPECT_TRUE(Avviso("Controllo Condizione: nessuna condizione ricevuta!"));
  h.ClearLogs();
  // Quotes make the right side a text, and a text is not converted to match an integer member: the
  // kinds differ, so the result is false even though the digits agree.
  EXPECT_FALSE(PF::ControllaCondizione("vite==\"3\"", gioco));
  EXPECT_TRUE(Avviso("Controlla condizione: vite e \"3\" sono tipo diverso!"));
  h.ClearLogs();
  // Texts can be compared with == and !=, as the table above shows, but not ordered.
  EXPECT_FALSE(PF::ControllaCondizione("titolo<\"z\"", gioco));
  EXPECT_TRUE(Avviso("Controlla condizione: valori non supportati!"));
  h.ClearLogs();
  // A trailing operator is dropped, but a doubled one leaves an empty piece in the middle. That
  // piece counts as false, so true && false && true ends false.
  EXPECT_TRUE(PF::ControllaCondizione("vite==3&&", gioco));
  EXPECT_FALSE(PF::ControllaCondizione("vite==3&&&&a", gioco));  // the empty piece is false
  EXPECT_TRUE(Avviso("Controllo Condizione: nessuna condizione ricevuta!"));
}

}  // namespace
