// Collections, text, base64 and dates round trips, and save packets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "PeltoFramework/Libreria/PacchettoSalvataggio.h"
#include "PeltoFramework/Libreria/PeltoFrameworkCollezioni.h"
#include "engine/core/GameObject.h"
#include "engine/math/Curve.h"
#include "engine/testing/TestHarness.h"

namespace PF = PeltoFramework;
using PF::DateTime;

// Payload for SavePackets with a number, an integer, a text and a vector. The initial values are
// part of the test: a packet that does not mention a member leaves it as set here, so volume stays
// 1 when the text has no "volume".
struct ImpostazioniProvaPacchetto {
  float volume = 1;
  int livello = 3;
  std::string nome = "rosso";
  engine::Vector3 punto{1, 2, 3};
  // The order of these registrations is the order of the names in the JSON that SavePackets
  // expects, so moving or renaming one changes that string.
  static void Reflect(engine::Reflector<ImpostazioniProvaPacchetto>& r) {
    r.Field("volume", &ImpostazioniProvaPacchetto::volume)
        .Field("livello", &ImpostazioniProvaPacchetto::livello)
        .Field("nome", &ImpostazioniProvaPacchetto::nome)
        .Field("punto", &ImpostazioniProvaPacchetto::punto);
  }
};

namespace {

class CollezioniTest : public ::testing::Test {
 protected:
  CollezioniTest() : h(Opzioni()) {}
  static engine::HarnessOptions Opzioni() {
    engine::HarnessOptions o;
    // Only the echo is turned off: ArraysAndNullElements still finds its lines through HasLog.
    o.echoLog = false;
    return o;
  }
  engine::TestHarness h;
};

TEST_F(CollezioniTest, ShiftMovesEveryElementOnePlace) {
  // The flags are the second and third arguments of Shift. Without loop the vacated place gets an
  // empty string: {a,b,c} forward becomes {"",a,b}, while with loop the last element comes round
  // to the front as {c,a,b}.
  struct Caso {
    bool loop, indietro;
    std::vector<std::string> atteso;
  } casi[] = {
      {true, false, {"c", "a", "b"}},
      {false, false, {"", "a", "b"}},
      {true, true, {"b", "c", "a"}},
      {false, true, {"b", "c", ""}},
  };
  for (const auto& c : casi) {
    std::vector<std::string> v{"a", "b", "c"};
    PF::Shift(v, c.loop, c.indietro);
    EXPECT_EQ(c.atteso, v) << c.loop << c.indietro;
  }
  // A single element wraps onto itself, and a null pointer is moved like any other value.
  std::vector<int*> puntatori{nullptr};
  PF::Shift(puntatori, true);
  EXPECT_EQ(nullptr, puntatori[0]);
}

TEST_F(CollezioniTest, ArraysAndNullElements) {
  std::vector<int> a{1, 2};
  PF::AggiungiAllArray(a, 3);
  PF::ConcatenaArray(a, std::vector<int>{4, 5});
  PF::ConcatenaArray(a, std::vector<int>{});
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), a);
  // The destination starts with another length and content, so equality holds only if both are
  // replaced.
  std::vector<int> copia{9};
  PF::CopiaArray(a, copia);
  EXPECT_EQ(a, copia);
  EXPECT_TRUE(PF::ComparaArray(std::vector<int>{}, std::vector<int>{}));
  // {1} is a prefix of {1,1}: a comparison over the shared length alone would wrongly call them
  // equal.
  EXPECT_FALSE(PF::ComparaArray(std::vector<int>{1}, std::vector<int>{1, 1}));

  auto* g = engine::GameObject::Create("g");
  std::vector<engine::GameObject*> oggetti{nullptr, g, nullptr};
  // Looking for null gives false although the list holds two nulls, so Contains cannot be used to
  // detect empty slots.
  EXPECT_FALSE(PF::Contains(oggetti, static_cast<engine::GameObject*>(nullptr)));
  EXPECT_TRUE(PF::Contains(oggetti, g));
  EXPECT_EQ(std::vector<engine::GameObject*>{g}, PF::EliminaValoriNullDaArray(oggetti));

  std::vector<int> ordinati{3, 1, 2};
  // The comparator returns a signed difference, not a bool. For x=3 and y=1 it gives -2, and a
  // negative result puts x first, hence the descending order.
  PF::Ordina(ordinati, [](const int& x, const int& y) { return y - x; });
  EXPECT_EQ((std::vector<int>{3, 2, 1}), ordinati);

  PF::StampaArray(std::vector<float>{0.5f, 2});
  EXPECT_TRUE(h.HasLog(engine::LogType::Plain, "0.5"));
  EXPECT_TRUE(h.HasLog(engine::LogType::Plain, "2"));
}

TEST_F(CollezioniTest, ComponentsOfObjectsAndOfEveryLoadedScene) {
  auto* radice = engine::GameObject::Create("radice");
  auto* figlio = engine::GameObject::Create("figlio", &radice->transform());
  figlio->SetActive(false);
  auto* altra = engine::GameObject::Create("altra");
  std::vector<engine::Transform*> tutti = PF::FindObjectsOfTypeAll<engine::Transform>();
  ASSERT_EQ(3u, tutti.size());
  EXPECT_EQ(&radice->transform(), tutti[0]);
  EXPECT_EQ(&figlio->transform(), tutti[1]);  // inactive objects too, depth first
  EXPECT_EQ(&altra->transform(), tutti[2]);

  // The result stays parallel to the input: a null object yields a null entry at the same index
  // instead of being skipped.
  auto t = PF::GetComponentInArray<engine::Transform>(std::vector<engine::GameObject*>{radice, nullptr});
  EXPECT_EQ(&radice->transform(), t[0]);
  EXPECT_EQ(nullptr, t[1]);
}

TEST_F(CollezioniTest, TextHelpers) {
  // The text is split at the separators, empty pieces are dropped and the rest is joined. "a,,b,"
  // leaves "a" and "b", so neither the double comma nor the last one adds a dash.
  EXPECT_EQ("a-b", PF::Replace("a,,b,", ",", "-"));
  EXPECT_EQ("ab", PF::Replace("a b", " ", ""));
  // The second argument is a set of single characters, not a sequence: both ';' and ':' split
  // here, and the leading ';' adds no leading '+'.
  EXPECT_EQ("x+y+z", PF::Replace(";x;y:z", ";:", "+"));
  EXPECT_TRUE(PF::Contains(std::string("Ciao Mondo"), "mondo", PF::StringComparison::OrdinalIgnoreCase));
  EXPECT_FALSE(PF::Contains(std::string("Ciao Mondo"), "mondo", PF::StringComparison::Ordinal));
  EXPECT_TRUE(PF::Contains(std::string("Ciao Mondo"), "Mondo", PF::StringComparison::InvariantCulture));
}

TEST_F(CollezioniTest, Base64RoundTrips) {
  // The rows cover the padding cases: one byte ends in "==", two in "=", three in none. The last
  // row reaches both '+' and '/', the two characters that the URL form replaces.
  struct Caso {
    std::string testo, base64;
  } casi[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {"\xc3\xa8 per\xc3\xb2", "w6ggcGVyw7I="},  // "è però" in UTF-8
      {"\xfb\xff", "+/8="},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(c.base64, PF::ToBase64(c.testo)) << c.testo;
    EXPECT_EQ(c.testo, PF::FromBase64(c.base64)) << c.base64;
  }
  // With the flag set, '+' becomes '-' and '/' becomes '_', but the '=' padding stays. Decoding
  // needs the same flag.
  EXPECT_EQ("-_8=", PF::ToBase64("\xfb\xff", true));
  EXPECT_EQ("\xfb\xff", PF::FromBase64("-_8=", true));
  for (const std::string testo : {"?>?", "chiave: \"x\" { 1 / 2 }", "\xe2\x99\xa6\xe2\x99\xa6\xe2\x99\xa6"})
    EXPECT_EQ(testo, PF::FromBase64(PF::ToBase64(testo, true), true));
  // Spaces and line breaks are ignored before the characters are grouped, so this reads as "YWJj".
  EXPECT_EQ("abc", PF::FromBase64("YW Jj\n"));
  // In order: a length that is no multiple of four, padding inside a group, a character outside
  // the alphabet, padding alone, and data after the padding.
  for (const char* rotto : {"YWJ", "YW=j", "Y@Jj", "====", "YQ==YQ=="})
    EXPECT_THROW(PF::FromBase64(rotto), std::invalid_argument) << rotto;
}

TEST_F(CollezioniTest, DatesRoundTripInBothFormats) {
  const DateTime d(2024, 3, 5, 14, 7, 9);
  EXPECT_EQ("05/03/2024 14:07:09", PF::ConvertiDateTimeInStringa(d));
  EXPECT_EQ("05/03/2024", PF::ToStringa(d, false));
  EXPECT_EQ(d, PF::ToDateTime("05/03/2024 14:07:09"));
  EXPECT_EQ(DateTime(2024, 3, 5), PF::ConvertiStringaInDateTime("05/03/2024"));
  EXPECT_EQ(0, PF::ConvertiStringaInDateTime("05/03/2024").Hour());

  // The first and last representable years, the last second of a year and a leap day, where a slip
  // in the calendar arithmetic would show.
  for (const DateTime x : {DateTime(1, 1, 1), DateTime(1999, 12, 31, 23, 59, 59), DateTime(2024, 2, 29, 0, 0, 1),
                           DateTime(9999, 12, 31, 23, 59, 59)})
    EXPECT_EQ(x, PF::ToDateTime(PF::ToStringa(x))) << PF::ToStringa(x);

  // Parsing is strict: single digits, other separators, a day the month lacks, hour 25, a 'T'
  // between the parts and empty text all throw instead of giving a default date.
  for (const char* rotto : {"5/3/2024", "05-03-2024", "30/02/2024", "05/03/2024 25:00:00", "05/03/2024T14:07:09", ""})
    EXPECT_THROW(PF::ToDateTime(rotto), std::invalid_argument) << rotto;
}

TEST_F(CollezioniTest, JsonDateTimeKeepsTheUtcFileTime) {
  const DateTime utc(2024, 3, 5, 14, 7, 9, DateTime::Kind::Utc);
  PF::JsonDateTime j = utc;
  // A file time counts 100-nanosecond steps since 1601 in UTC. Dropping the last seven digits
  // gives 13354121229 whole seconds, which is this date and time.
  EXPECT_EQ(133541212290000000, j.value);
  const DateTime letto = j;
  EXPECT_EQ(utc, letto);
  EXPECT_EQ(DateTime::Kind::Utc, letto.kind());
  // A local time is converted to UTC first.
  const DateTime locale = utc.ToLocalTime();
  // Both values name the same instant, so the stored number must not depend on the machine's time
  // zone.
  EXPECT_EQ(j.value, PF::JsonDateTime(locale).value);
  // The engine's calendar: 2026-01-01 in headless runs.
  EXPECT_EQ("01/01/2026 00:00:00", PF::ToStringa(DateTime::UtcNow()));
}

TEST_F(CollezioniTest, SavePackets) {
  EXPECT_EQ(R"({"chiave":"k","valore":5})", PF::ConvertiInStringa("k", 5, false));
  EXPECT_EQ(5, PF::ConvertiInOggetto<int>(R"({"chiave":"k","valore":5})"));
  // Empty text and a packet without "valore" both give the type's default without an error.
  // Malformed JSON, further down, throws instead.
  EXPECT_EQ(0, PF::ConvertiInOggetto<int>(""));
  EXPECT_EQ(0, PF::ConvertiInOggetto<int>(R"({"chiave":"k"})"));
  EXPECT_EQ(PF::ToBase64(R"({"chiave":"k","valore":"testo"})"), PF::ConvertiInStringa("k", std::string("testo")));
  // ConvertiInOggetto reads plain JSON, so a packet written in the default base64 form has to be
  // decoded first.
  EXPECT_EQ("testo", PF::ConvertiInOggetto<std::string>(PF::FromBase64(PF::ConvertiInStringa("k", std::string("testo")))));
  // The float is written with the shortest digits that identify it. Widened to double first, it
  // would show as 0.10000000149.
  EXPECT_EQ(R"({"chiave":"f","valore":0.1})", PF::ConvertiInStringa("f", 0.1f, false));
  EXPECT_ANY_THROW(PF::ConvertiInOggetto<int>("{rotto"));

  ImpostazioniProvaPacchetto imp;
  imp.volume = 0.25f;
  const std::string testo = PF::ConvertiInStringa("OpzioniProva", imp, false);
  EXPECT_EQ(R"({"chiave":"OpzioniProva","valore":{"volume":0.25,"livello":3,"nome":"rosso","punto":[1.0,2.0,3.0]}})",
            testo);
  // The packet leaves out volume and adds an unknown name, "altro": a save from another set of
  // fields must still load, with the extra name ignored.
  ImpostazioniProvaPacchetto letto = PF::ConvertiInOggetto<ImpostazioniProvaPacchetto>(
      R"({"chiave":"x","valore":{"livello":7,"nome":"blu","punto":[0,1,0],"altro":true}})");
  EXPECT_FLOAT_EQ(1, letto.volume);  // not in the text: the default
  EXPECT_EQ(7, letto.livello);
  EXPECT_EQ("blu", letto.nome);
  EXPECT_EQ(engine::Vector3(0, 1, 0), letto.punto);

  const PF::JsonDateTime quando = DateTime(2024, 3, 5, 0, 0, 0, DateTime::Kind::Utc);
  EXPECT_EQ(quando, PF::ConvertiInOggetto<PF::JsonDateTime>(PF::ConvertiInStringa("d", quando, false)));
  PF::PacchettoSalvataggio<int> p("chiave", 4);
  EXPECT_EQ("chiave", p.chiave);
  EXPECT_EQ(4, p.valore);
}

TEST_F(CollezioniTest, KeyframeLine) {
  // Only time, value and the two tangents are given. The weights and the mode in the expected line
  // come from the key's own defaults.
  engine::CurveKey k(0.5f, 1, 2, -1.85f);
  EXPECT_EQ("Time: 0.5 \u2666 Value: 1 \u2666 InTangent: 2 \u2666 OutTangent: -1.85 \u2666 InWeight: 0.33333334 "
            "\u2666 OutWeight: 0.33333334 \u2666 Weighted Mode: None",
            PF::StampaKeyframe(k));
  EXPECT_EQ("", PF::StampaCurvaAnimazione(engine::Curve::Linear(0, 0, 1, 1)));
}

}  // namespace
