/*
 * Checks the exact text SaveManager writes, what it reads back and how it fails. A value is stored
 * in the saveData folder, in a file named after its key, as a JSON packet with "chiave" and
 * "valore"; Carica turns it back into the type the caller names. Some tests go round Salva and
 * write raw text, to give the reader files that Salva would not produce. A missing key, an empty
 * file or JSON without a packet gives the default value, while damaged text, wrong types,
 * out-of-range integers and oversized files throw std::runtime_error.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BaseTestUtil.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Base/OpzioniManager.h"
#include "PeltoFramework/Base/SaveManager.h"
#include "PeltoFramework/Libreria/PeltoFrameworkCollezioni.h"
#include "engine/store/Files.h"

namespace {

// One field for each kind of plain value. The test fills it with a braced list, so the order of
// the members matters there.
struct Record {
  int intero = 0;
  long long lungo = 0;
  double doppio = 0;
  std::string testo;
  bool flag = false;
  engine::Vector3 punto;
  // The strings are the names stored in the file, and the order of the calls is the order of the
  // output. Renaming one would make older files lose that value, since unknown names are ignored
  // and missing ones keep their default.
  static void Reflect(engine::Reflector<Record>& r) {
    r.Field("intero", &Record::intero)
        .Field("lungo", &Record::lungo)
        .Field("doppio", &Record::doppio)
        .Field("testo", &Record::testo)
        .Field("flag", &Record::flag)
        .Field("punto", &Record::punto);
  }
};
ENGINE_REGISTER_TYPE(Record)

struct Partita {
  std::string nome;
  std::vector<int> punti;
  // A record that itself holds a list, so that Storico can test lists inside records inside a
  // list.
  static void Reflect(engine::Reflector<Partita>& r) { r.Field("nome", &Partita::nome).Field("punti", &Partita::punti); }
};
ENGINE_REGISTER_TYPE(Partita)

struct Storico {
  std::vector<long long> date;
  std::vector<float> tempi;
  // std::vector<bool> packs its elements and hands out proxies instead of bool references, so
  // generic element code may not fit it and it needs its own check.
  std::vector<bool> vinte;
  std::vector<std::string> giochi;
  std::vector<Giocatore> vincitori;
  std::vector<engine::Vector2> tocchi;
  std::vector<Partita> partite;
  std::vector<engine::Ref<engine::GameObject>> oggetti;  // references are never saved
  static void Reflect(engine::Reflector<Storico>& r) {
    r.Field("date", &Storico::date)
        .Field("tempi", &Storico::tempi)
        .Field("vinte", &Storico::vinte)
        .Field("giochi", &Storico::giochi)
        .Field("vincitori", &Storico::vincitori)
        .Field("tocchi", &Storico::tocchi)
        .Field("partite", &Storico::partite)
        .Field("oggetti", &Storico::oggetti);
  }
};
ENGINE_REGISTER_TYPE(Storico)

class SaveManagerTest : public PeltoBaseTest {
 protected:
  std::string Cartella() const { return engine::Files::Join(h.dataDir(), "saveData"); }
  // Reads the raw bytes without SaveManager, so a test can compare the stored text itself and not
  // just a round trip.
  std::string Leggi(const std::string& nome) const {
    std::string s;
    engine::Files::ReadAll(Cartella() + "/" + nome, s);
    return s;
  }
  // The injector is set through a static function, so a test that ended early could leave it
  // active beyond its own end.
  void TearDown() override { engine::Files::SetFaultInjector(nullptr); }
};

TEST_F(SaveManagerTest, AudioSettingsRoundTripInTheirOwnFile) {
  OpzioniAudio a;
  a.volume = 0.25f;
  a.volumeSFX = 0.5f;
  // The result is empty when saving was refused; otherwise it holds the text that went into the
  // file.
  auto scritto = SaveManager::Salva("OpzioniAudio", a);
  ASSERT_TRUE(scritto);
  // A field that was never set is written too, and a whole float keeps its decimal part, as 1.0.
  EXPECT_EQ(*scritto, R"({"chiave":"OpzioniAudio","valore":{"volume":0.25,"volumeMusica":1.0,"volumeSFX":0.5}})");
  EXPECT_EQ(SaveManager::PrendiPercorsoSalvataggio(), Cartella());
  EXPECT_EQ(Leggi("OpzioniAudio.dat"), *scritto);
  OpzioniAudio b = SaveManager::Carica<OpzioniAudio>("OpzioniAudio");
  EXPECT_EQ(b.volume, 0.25f);
  EXPECT_EQ(b.volumeMusica, 1.0f);
  EXPECT_EQ(b.volumeSFX, 0.5f);
}

TEST_F(SaveManagerTest, PlainValuesAndRecordsKeepEveryDigit) {
  SaveManager::Salva("intero", 5);
  SaveManager::Salva("testo", std::string("ciao \"mondo\""));
  SaveManager::Salva("flag", true);
  SaveManager::Salva("lungo", 638400000000000000LL);
  EXPECT_EQ(Leggi("intero.dat"), R"({"chiave":"intero","valore":5})");
  EXPECT_EQ(SaveManager::Carica<int>("intero"), 5);
  EXPECT_EQ(SaveManager::Carica<std::string>("testo"), "ciao \"mondo\"");
  EXPECT_TRUE(SaveManager::Carica<bool>("flag"));
  EXPECT_EQ(SaveManager::Carica<long long>("lungo"), 638400000000000000LL);

  // 1234567890123456789 is above 2^53, so passing through a double would turn it into
  // 1234567890123456768. Integers therefore have to be written and parsed as integers.
  Record r{7, 1234567890123456789LL, 0.1, "x", true, {1, 2.5f, 3}};
  EXPECT_EQ(*SaveManager::Salva("record", r),
            R"({"chiave":"record","valore":{"intero":7,"lungo":1234567890123456789,"doppio":0.1,"testo":"x",)"
            R"("flag":true,"punto":[1.0,2.5,3.0]}})");
  // Widened to double, 0.1f is about 0.10000000149. The writer must use the shortest text that
  // gives the same float back, not the digits of the double.
  EXPECT_EQ(*SaveManager::Salva("decimo", 0.1f), R"({"chiave":"decimo","valore":0.1})");
  EXPECT_EQ(SaveManager::Carica<float>("decimo"), 0.1f);
  Record back = SaveManager::Carica<Record>("record");
  EXPECT_EQ(back.intero, 7);
  EXPECT_EQ(back.lungo, 1234567890123456789LL);
  EXPECT_EQ(back.doppio, 0.1);
  EXPECT_EQ(back.testo, "x");
  EXPECT_TRUE(back.flag);
  EXPECT_EQ(back.punto, engine::Vector3(1, 2.5f, 3));
}

TEST_F(SaveManagerTest, ListFieldsRoundTripElementByElement) {
  Storico s;
  // The final 1 is there to catch a detour through double, which would round this value to
  // 638400000000000000.
  s.date = {638400000000000001LL, -2};
  s.tempi = {0.1f, 2.5f};
  s.vinte = {true, false, true};
  s.giochi = {"Tris", ""};
  // Enum values are stored as numbers, BLU as 1 and ROSSO as 0, so renumbering Giocatore would
  // change the meaning of existing files.
  s.vincitori = {Giocatore::BLU, Giocatore::ROSSO};
  s.tocchi = {{1, 2}};
  s.partite = {{"prima", {3, 1}}, {"seconda", {}}};
  // The reference points to a live object, so its absence from the expected text comes from its
  // type and not from being null.
  s.oggetti = {engine::Ref<engine::GameObject>(engine::GameObject::Create("x"))};
  EXPECT_EQ(*SaveManager::Salva("storico", s),
            R"({"chiave":"storico","valore":{"date":[638400000000000001,-2],"tempi":[0.1,2.5],)"
            R"("vinte":[true,false,true],"giochi":["Tris",""],"vincitori":[1,0],"tocchi":[[1.0,2.0]],)"
            R"("partite":[{"nome":"prima","punti":[3,1]},{"nome":"seconda","punti":[]}]}})");

  Storico letto = SaveManager::Carica<Storico>("storico");
  EXPECT_EQ(letto.date, s.date);
  EXPECT_EQ(letto.tempi, s.tempi);
  EXPECT_EQ(letto.vinte, s.vinte);
  EXPECT_EQ(letto.giochi, s.giochi);
  EXPECT_EQ(letto.vincitori, s.vincitori);
  EXPECT_EQ(letto.tocchi, s.tocchi);
  ASSERT_EQ(letto.partite.size(), 2u);
  EXPECT_EQ(letto.partite[0].nome, "prima");
  EXPECT_EQ(letto.partite[0].punti, (std::vector<int>{3, 1}));
  EXPECT_TRUE(letto.partite[1].punti.empty());
  EXPECT_TRUE(letto.oggetti.empty());
}

TEST_F(SaveManagerTest, ListsOfRecordsFromAnOlderFileAndDamagedLists) {
  // An element member that is no field any more is ignored, a missing one keeps its default.
  engine::Files::CreateDirectories(Cartella());
  // The first element has an unknown "vecchio" and no "punti", the second has no "nome"; both must
  // still load.
  engine::Files::WriteAtomic(Cartella() + "/storico.dat",
                             R"({"chiave":"storico","valore":{"partite":[{"nome":"a","vecchio":1},{"punti":[4]}]}})");
  Storico letto = SaveManager::Carica<Storico>("storico");
  ASSERT_EQ(letto.partite.size(), 2u);
  EXPECT_EQ(letto.partite[0].nome, "a");
  EXPECT_EQ(letto.partite[1].nome, "");
  EXPECT_EQ(letto.partite[1].punti, std::vector<int>{4});

  struct Caso {
    const char* valore;
    const char* campo;
  };
  // The error has to lead to the bad spot. For "tre" it names the list, then element 0, then its
  // field: "partite: [0]: punti".
  for (const Caso& c : {Caso{R"({"partite":{"nome":"a"}})", "partite"},
                        Caso{R"({"partite":[{"punti":["tre"]}]})", "partite: [0]: punti"},
                        Caso{R"({"tempi":[1,"due"]})", "tempi"}}) {
    SCOPED_TRACE(c.valore);
    engine::Files::WriteAtomic(Cartella() + "/storico.dat",
                               std::string(R"({"chiave":"storico","valore":)") + c.valore + "}");
    // EXPECT_THROW would check only the type of the exception; the message is needed here, so it
    // is caught by hand.
    try {
      SaveManager::Carica<Storico>("storico");
      ADD_FAILURE() << "a damaged list loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.campo), std::string::npos) << e.what();
    }
  }
}

TEST_F(SaveManagerTest, EncodedValuesAndHiddenNames) {
  SaveManager::Salva("segreto", 42, /*valoreCriptato=*/true);
  std::string testo = Leggi("segreto.dat");
  // The whole packet is encoded, key included, and not just the value.
  EXPECT_EQ(testo, PeltoFramework::ToBase64(R"({"chiave":"segreto","valore":42})"));
  // The caller has to pass the same flag as when saving: read as plain text, Base64 is not JSON
  // and the parse throws.
  EXPECT_THROW(SaveManager::Carica<int>("segreto", false), std::runtime_error);
  EXPECT_EQ(SaveManager::Carica<int>("segreto", true), 42);

  SaveManager::Salva("nascosto?", 3, false, /*nomeFileCriptato=*/true);
  // The second argument selects the file-name alphabet. The last three bytes, "to?", give "dG8/"
  // in standard Base64, and the slash would split the path; here it becomes "dG8_".
  const std::string nome = PeltoFramework::ToBase64("nascosto?", true);
  EXPECT_EQ(nome, "bmFzY29zdG8_");
  EXPECT_TRUE(engine::Files::Exists(Cartella() + "/" + nome + ".dat"));
  EXPECT_TRUE(SaveManager::Esiste("nascosto?", true));
  // The plain and the encoded name are two different files, so looking with the wrong flag finds
  // nothing.
  EXPECT_FALSE(SaveManager::Esiste("nascosto?", false));
  EXPECT_EQ(SaveManager::Carica<int>("nascosto?", false, true), 3);
}

TEST_F(SaveManagerTest, MissingKeysGiveDefaultsAndCreateNothing) {
  EXPECT_EQ(SaveManager::Carica<int>("mai"), 0);
  // A pointer type lets the caller tell "never saved" from saved defaults, because the missing
  // value is null.
  EXPECT_EQ(SaveManager::Carica<std::shared_ptr<OpzioniAudio>>("mai"), nullptr);
  EXPECT_FALSE(SaveManager::Esiste("mai"));
  EXPECT_TRUE(engine::Files::ListDirectory(Cartella()).empty());
  EXPECT_FALSE(SaveManager::Cancella("mai"));
}

TEST_F(SaveManagerTest, EmptyUnsafeKeysAndDatesAreRefused) {
  EXPECT_FALSE(SaveManager::Salva("", 1));
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "SaveManager: La chiave non può essere vuota!"));
  for (const char* chiave : {"../fuori", "a/b", "..", "/etc/passwd"}) {
    SCOPED_TRACE(chiave);
    // Without this, the warning from the previous key would satisfy the check for the next one.
    h.ClearLogs();
    EXPECT_FALSE(SaveManager::Salva(chiave, 1));
    EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "SaveManager: La chiave non è un nome di file valido"));
    EXPECT_FALSE(SaveManager::Esiste(chiave));
    EXPECT_EQ(SaveManager::Carica<int>(chiave), 0);
  }
  // From inside saveData, "../fuori" would have landed here, one level up.
  EXPECT_FALSE(engine::Files::Exists(engine::Files::Join(h.dataDir(), "fuori.dat")));
  h.ClearLogs();
  EXPECT_FALSE(SaveManager::Salva("quando", std::chrono::system_clock::now()));
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning,
                       "SaveManager: Attento! Non salvare direttamente DateTime ma convertilo in long!"));
  EXPECT_FALSE(SaveManager::Esiste("quando")) << "a value the writer cannot hold is not saved as if it were";
  EXPECT_FALSE(SaveManager::Salva("data", PeltoFramework::DateTime()));
  // The logs were cleared before the time_point attempt, so the two warnings are one for that type
  // and one for PeltoFramework::DateTime.
  EXPECT_EQ(CountLogs("Non salvare direttamente DateTime"), 2);
  EXPECT_TRUE(engine::Files::ListDirectory(Cartella()).empty());
}

TEST_F(SaveManagerTest, AnInterruptedWriteKeepsTheOldFileWhole) {
  SaveManager::Salva("punteggio", 10);
  // The new text goes to a temporary file that replaces the old one only at the rename, so a
  // failure at any of these four steps must leave 10 readable.
  for (engine::FileStep step : {engine::FileStep::Open, engine::FileStep::Write, engine::FileStep::Sync,
                                engine::FileStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    engine::Files::SetFaultInjector([step](engine::FileStep s) { return s == step; });
    EXPECT_THROW(SaveManager::Salva("punteggio", 99), std::runtime_error);
    // Removed before the read, so that the injected fault can affect only the save.
    engine::Files::SetFaultInjector(nullptr);
    EXPECT_EQ(SaveManager::Carica<int>("punteggio"), 10);
  }
  // Comparing the whole listing also catches a leftover temporary file, which a check for the one
  // expected name would miss.
  EXPECT_EQ(engine::Files::ListDirectory(Cartella()), std::vector<std::string>{"punteggio.dat"})
      << "no temporary file is left behind";
  SaveManager::Salva("punteggio", 11);
  EXPECT_EQ(SaveManager::Carica<int>("punteggio"), 11);
}

TEST_F(SaveManagerTest, DamagedFilesAreErrorsAndTextWithoutAPacketGivesTheDefault) {
  SaveManager::Salva("x", 1);
  engine::Files::WriteAtomic(Cartella() + "/x.dat", R"({"chiave":"x","val)");
  EXPECT_THROW(SaveManager::Carica<int>("x"), std::runtime_error);
  // An empty file and valid JSON without the packet members count as "no value" and give 0; only
  // text that cannot be parsed or decoded throws.
  engine::Files::WriteAtomic(Cartella() + "/x.dat", "");
  EXPECT_EQ(SaveManager::Carica<int>("x"), 0);
  engine::Files::WriteAtomic(Cartella() + "/x.dat", R"({"altro":1})");
  EXPECT_EQ(SaveManager::Carica<int>("x"), 0);
  engine::Files::WriteAtomic(Cartella() + "/x.dat", "%%%");
  EXPECT_THROW(SaveManager::Carica<int>("x", true), std::runtime_error);
}

TEST_F(SaveManagerTest, DeletingOneOrAll) {
  SaveManager::Salva("a", 1);
  SaveManager::Salva("b", 2);
  // CancellaTutto deletes the save files but leaves subfolders alone, so "sotto" must survive.
  engine::Files::CreateDirectories(Cartella() + "/sotto");
  EXPECT_TRUE(SaveManager::Cancella("a"));
  EXPECT_FALSE(SaveManager::Esiste("a"));
  SaveManager::CancellaTutto();
  EXPECT_EQ(engine::Files::ListDirectory(Cartella()), std::vector<std::string>{"sotto"});
}

TEST_F(SaveManagerTest, AManualFolderIsUsedAsTheBase) {
  std::string base = engine::Files::Join(h.dataDir(), "altrove");
  // saveData is added below the given base too, so a manual folder never receives the files
  // directly.
  SaveManager::Inizializza(TipoPercorsoSalvataggio::Manuale, base);
  EXPECT_TRUE(SaveManager::inizializzato());
  EXPECT_EQ(SaveManager::PrendiPercorsoSalvataggio(), base + "/saveData");
  SaveManager::Salva("k", 5);
  EXPECT_TRUE(engine::Files::Exists(base + "/saveData/k.dat"));

}

TEST_F(SaveManagerTest, EachEngineContextChoosesItsOwnFolder) {
  SaveManager::Salva("k", 5);
  {
    // While this second harness lives, SaveManager works in its context and picks that harness's
    // data folder, so the key saved under h is not found.
    engine::TestHarness other{engine::HarnessOptions{.echoLog = false}};
    EXPECT_FALSE(SaveManager::Esiste("k"));
    EXPECT_EQ(SaveManager::PrendiPercorsoSalvataggio(), engine::Files::Join(other.dataDir(), "saveData"));
  }
}

}  // namespace

TEST_F(SaveManagerTest, IntegersOutOfTheirRangeAreDamagedFiles) {
  engine::Files::CreateDirectories(Cartella());
  // Takes the number as text, because values such as 2^63 for a long long could not be passed to
  // Salva in the type under test.
  auto scrivi = [&](const std::string& valore) {
    engine::Files::WriteAtomic(Cartella() + "/n.dat", R"({"chiave":"n","valore":)" + valore + "}");
  };
  struct Fuori {
    const char* valore;
    std::function<void()> leggi;
    const char* tipo;
  };
  // The target type is a template argument, so each row carries its own call. Most values sit just
  // outside the range: 9223372036854775808 is 2^63, one above the signed 64-bit maximum. That
  // maximum rounds to the same double, so a comparison made in double would let it through.
  const Fuori fuori[] = {
      {"1e300", [] { SaveManager::Carica<int>("n"); }, "signed 32-bit"},
      {"-1e300", [] { SaveManager::Carica<long long>("n"); }, "signed 64-bit"},
      {"9223372036854775808", [] { SaveManager::Carica<long long>("n"); }, "signed 64-bit"},
      {"1e19", [] { SaveManager::Carica<long long>("n"); }, "signed 64-bit"},
      {"2147483648", [] { SaveManager::Carica<int>("n"); }, "signed 32-bit"},
      {"-2147483649", [] { SaveManager::Carica<int>("n"); }, "signed 32-bit"},
      {"-1", [] { SaveManager::Carica<unsigned>("n"); }, "unsigned 32-bit"},
      {"128", [] { SaveManager::Carica<int8_t>("n"); }, "signed 8-bit"},
      {"65536", [] { SaveManager::Carica<uint16_t>("n"); }, "unsigned 16-bit"},
      {"2e19", [] { SaveManager::Carica<uint64_t>("n"); }, "unsigned 64-bit"},
  };
  for (const Fuori& f : fuori) {
    SCOPED_TRACE(f.valore);
    // The calls in the table all read key "n", so the file has to be rewritten before each one.
    scrivi(f.valore);
    try {
      f.leggi();
      ADD_FAILURE() << "an integer out of range loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(f.tipo), std::string::npos) << e.what();
    }
  }

  // The edges of each range still load, and a fraction is cut toward zero as before.
  scrivi("2147483647");
  EXPECT_EQ(SaveManager::Carica<int>("n"), 2147483647);
  scrivi("-2147483648");
  // Written as a subtraction because 2147483648 does not fit an int, which would give the negated
  // literal a wider type.
  EXPECT_EQ(SaveManager::Carica<int>("n"), -2147483647 - 1);
  scrivi("-9223372036854775808");
  EXPECT_EQ(SaveManager::Carica<long long>("n"), INT64_MIN);
  // As a double this would round up to 2^64 and be refused, so the largest value loads only if it
  // is parsed as an integer.
  scrivi("18446744073709551615");
  EXPECT_EQ(SaveManager::Carica<uint64_t>("n"), UINT64_MAX);
  scrivi("4294967295");
  EXPECT_EQ(SaveManager::Carica<unsigned>("n"), 4294967295u);
  scrivi("-128");
  EXPECT_EQ(SaveManager::Carica<int8_t>("n"), -128);
  // Rounding down would give -8, so this tells the two ways of cutting apart.
  scrivi("-7.9");
  EXPECT_EQ(SaveManager::Carica<int>("n"), -7);
  // Exponent form is accepted for an integer type as long as the value fits: 1e3 is 1000.
  scrivi("1e3");
  EXPECT_EQ(SaveManager::Carica<short>("n"), 1000);
}

TEST_F(SaveManagerTest, SaveFilesAreCappedInSize) {
  engine::Files::CreateDirectories(Cartella());
  struct Caso {
    size_t dimensione;
    bool ok;
  };
  // The limit itself is still allowed; one byte more is refused.
  for (const Caso& c : {Caso{SaveManager::dimensioneMassima, true}, Caso{SaveManager::dimensioneMassima + 1, false}}) {
    SCOPED_TRACE(c.dimensione);
    std::string testo = R"({"chiave":"grande","valore":5})";
    // Spaces after the closing brace are legal JSON, so both files hold the same packet and differ
    // only in size.
    testo.resize(c.dimensione, ' ');
    engine::Files::WriteAtomic(Cartella() + "/grande.dat", testo);
    if (c.ok) {
      EXPECT_EQ(SaveManager::Carica<int>("grande"), 5);
    } else {
      try {
        SaveManager::Carica<int>("grande");
        ADD_FAILURE() << "an oversized file loaded";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("larger than 16 MiB"), std::string::npos) << e.what();
      }
    }
  }
  // A value that would make such a file is not written, and the old file stays.
  SaveManager::Salva("grande", 6);
  // The string alone is as long as the limit, so the key, quotes and braces around it push the
  // packet over.
  EXPECT_THROW(SaveManager::Salva("grande", std::string(SaveManager::dimensioneMassima, 'x')), std::runtime_error);
  EXPECT_EQ(SaveManager::Carica<int>("grande"), 6);
}

TEST_F(SaveManagerTest, TemporariesOfKilledSavesAreRemovedWhenTheFolderIsChosen) {
  engine::Files::CreateDirectories(Cartella());
  SaveManager::Salva("punteggio", 10);
  // Shaped like the temporary of an unfinished save: a dot, the file name, ".tmp-" and a
  // random-looking ending.
  const std::string rimasto = Cartella() + "/.punteggio.dat.tmp-Ab3xYz";
  engine::Files::WriteAtomic(rimasto, R"({"chiave":"punt)");
  // utimensat takes the access time and then the modification time. Both are set 600 s back, so
  // the file looks abandoned and not like part of a save in progress.
  const timespec vecchio[2] = {{std::time(nullptr) - 600, 0}, {std::time(nullptr) - 600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, rimasto.c_str(), vecchio, 0), 0);

  // Choosing the folder again starts the clean-up. It must remove the leftover, name it in a
  // warning and keep the real save.
  SaveManager::Inizializza(TipoPercorsoSalvataggio::Automatico);
  EXPECT_EQ(engine::Files::ListDirectory(Cartella()), std::vector<std::string>{"punteggio.dat"});
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, ".punteggio.dat.tmp-Ab3xYz"));
  EXPECT_EQ(SaveManager::Carica<int>("punteggio"), 10);
}
