// The HTTP helper, the download component and the internet check against a loopback server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "PeltoFramework/Base/ThreadUtil.h"
#include "PeltoFramework/Libreria/ApplicationUtil.h"
#include "PeltoFramework/Libreria/NetworkManager.h"
#include "PeltoFramework/Libreria/ScaricaValoreInternet.h"
#include "engine/core/GameObject.h"
#include "engine/store/Settings.h"
#include "engine/testing/TestHarness.h"

using Clock = std::chrono::steady_clock;
using Quorvane::Shared::Utils::ApplicationUtil;

namespace {

// A server on 127.0.0.1 with an ephemeral port, on its own thread.
class ServerLocale {
 public:
  // The routes are set up before the server listens. Their handlers run on the server's threads,
  // so what they share with the test is either atomic or guarded by mutex.
  ServerLocale() {
    // One request per connection: an idle keep-alive connection would otherwise hold a worker
    // thread and delay the stop.
    server.set_keep_alive_max_count(1);
    server.Get("/Games/ConnectionTest.txt", [this](const httplib::Request& req, httplib::Response& res) {
      Conta(req);
      res.status = stato;
      res.set_content("ok", "text/plain");
    });
    server.Get("/valore.txt", [this](const httplib::Request& req, httplib::Response& res) {
      Conta(req);
      res.set_content("42", "text/plain");
    });
    server.Get("/lento", [this](const httplib::Request& req, httplib::Response& res) {
      Conta(req);
      // Holds the answer until the test sets rilascia. The limit of five seconds keeps a failed
      // test from blocking the server's shutdown for good.
      const auto fine = Clock::now() + std::chrono::seconds(5);
      while (!rilascia && Clock::now() < fine) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      res.set_content("tardi", "text/plain");
    });
    server.Post("/carica", [this](const httplib::Request& req, httplib::Response& res) {
      Conta(req);
      // Taken only after Conta has returned, because Conta locks the same non-recursive mutex;
      // locking before the call would deadlock.
      std::lock_guard lock(mutex);
      corpo = req.body;
      tipo = req.get_header_value("Content-Type");
      res.set_content("ricevuto", "text/plain");
    });
  }
  ~ServerLocale() {
    // Set before stopping, so that a handler still waiting in /lento ends at once and the join
    // below does not sit out its limit.
    rilascia = true;
    server.stop();
    if (thread.joinable()) thread.join();
  }
  bool Avvia() {
    // Binding happens here and not on the thread, so porta is known before Url is used and a
    // failed bind can be reported to SetUp.
    porta = server.bind_to_any_port("127.0.0.1");
    if (porta <= 0) return false;
    thread = std::thread([this] { server.listen_after_bind(); });
    // The thread may not have reached its accept loop yet. The wait is bounded, and the caller
    // gets false if the server is still not running after three seconds.
    const auto fine = Clock::now() + std::chrono::seconds(3);
    while (!server.is_running() && Clock::now() < fine) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server.is_running();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(porta); }
  std::string Url(const std::string& p) const { return Base() + p; }
  int Richieste(const std::string& percorso) {
    std::lock_guard lock(mutex);
    // The subscript creates a missing entry with 0, so a path never asked for counts as zero
    // requests.
    return conteggi[percorso];
  }
  std::string UltimoMetodo(const std::string& percorso) {
    std::lock_guard lock(mutex);
    return metodi[percorso];
  }

  httplib::Server server;
  std::thread thread;
  int porta = 0;
  // Atomic because the test changes them while handlers on other threads read them: stato sets the
  // status of the connection test, rilascia lets /lento answer.
  std::atomic<int> stato{200};
  std::atomic<bool> rilascia{false};
  std::mutex mutex;
  // This map, the next one and the last upload's body and type are written by handlers; hold mutex
  // when reading them while the server runs.
  std::map<std::string, int> conteggi;
  std::map<std::string, std::string> metodi;
  std::string corpo, tipo;

 private:
  void Conta(const httplib::Request& req) {
    std::lock_guard lock(mutex);
    ++conteggi[req.path];
    metodi[req.path] = req.method;
  }
};

class ReteTest : public ::testing::Test {
 protected:
  ReteTest() : h(Opzioni()) {}
  static engine::HarnessOptions Opzioni() {
    engine::HarnessOptions o;
    o.echoLog = false;
    return o;
  }
  // The server starts here and not in the constructor, since a fatal assertion needs a function
  // that returns void. The component added afterwards serves only as the owner of the requests.
  void SetUp() override {
    ASSERT_TRUE(server.Avvia());
    proprietario = &engine::GameObject::Create("proprietario")->AddComponent<ScaricaValoreInternet>();
  }
  // Frames until pred() holds, each after a short real pause: the transfers run in real time.
  bool Aspetta(const std::function<bool()>& pred, double secondiVeri = 5) {
    const auto fine = Clock::now() + std::chrono::duration<double>(secondiVeri);
    // The condition is checked before the time limit, so one that already holds returns true
    // without running a frame.
    while (!pred()) {
      if (Clock::now() > fine) return false;
      h.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  void AspettaFrame(double secondiVeri) {
    // The predicate never holds, so frames run for the whole time. Tests use this to give an
    // unwanted late callback the chance to arrive.
    Aspetta([] { return false; }, secondiVeri);
  }

  // Members are destroyed in reverse order, so the server is stopped and its thread joined while
  // the harness still exists.
  engine::TestHarness h;
  ServerLocale server;
  engine::Component* proprietario = nullptr;
};

TEST_F(ReteTest, DownloadReportsTheBodyAndASecondDownloadIsDropped) {
  NetworkManager nm(proprietario);
  std::string primo, secondo;
  nm.ScaricaValore(server.Url("/valore.txt"), [&](const std::string& t) { primo = t; });
  // Made while the first is under way: it is dropped without a callback, and the server sees a
  // single request.
  nm.ScaricaValore(server.Url("/valore.txt"), [&](const std::string& t) { secondo = t; });
  EXPECT_TRUE(nm.isScaricandoValore());
  ASSERT_TRUE(Aspetta([&] { return !primo.empty(); }));
  AspettaFrame(0.1);
  EXPECT_EQ("42", primo);
  EXPECT_EQ("", secondo);
  EXPECT_EQ(1, server.Richieste("/valore.txt"));
  EXPECT_FALSE(nm.isScaricandoValore());
}

TEST_F(ReteTest, ErrorStatusesAndTimeOutsAreFailures) {
  NetworkManager nm(proprietario);
  int successi = 0;
  std::string errore;
  // No route matches this path, so the server answers 404. The transfer itself completes, yet it
  // must reach the failure callback with the status in the text.
  nm.ScaricaValore(server.Url("/manca.txt"), [&](const std::string&) { ++successi; },
                   [&](const std::string& e) { errore = e; });
  ASSERT_TRUE(Aspetta([&] { return !errore.empty(); }));
  EXPECT_EQ(0, successi);
  EXPECT_NE(std::string::npos, errore.find("404")) << errore;

  errore.clear();
  // The time limit is 0.3 seconds against a handler that can wait five. The test waits at most
  // three, so the error can only come from the limit and not from a late answer.
  nm.ScaricaValore(server.Url("/lento"), [&](const std::string&) { ++successi; },
                   [&](const std::string& e) { errore = e; }, 0.3f);
  ASSERT_TRUE(Aspetta([&] { return !errore.empty(); }, 3));
  EXPECT_EQ(0, successi);
  server.rilascia = true;

  bool fallito = false;
  // The helper is a temporary and is gone at the end of this statement. The request must carry on
  // without it and still report the failure.
  NetworkManager(proprietario).CheckConnection(nullptr, [&] { fallito = true; }, 20, "http://127.0.0.1:1/nessuno");
  EXPECT_TRUE(Aspetta([&] { return fallito; }));
}

TEST_F(ReteTest, ConnectionTestSetsConnessoEvenWithoutCallbacks) {
  // The host ends in a slash here and has none in KindsAreIndependent. The address must come out
  // with a single slash before "Games" either way.
  engine::Settings::SetOverride("net.makerHost", server.Base() + "/");
  EXPECT_EQ(server.Url("/Games/ConnectionTest.txt"), NetworkManager::IndirizzoTestConnessione());
  NetworkManager nm(proprietario);
  nm.CheckConnection();
  EXPECT_TRUE(nm.isCheckingConnection());
  ASSERT_TRUE(Aspetta([&] { return !nm.isCheckingConnection(); }));
  EXPECT_TRUE(nm.connesso());
  EXPECT_EQ("GET", server.UltimoMetodo("/Games/ConnectionTest.txt"));

  // The server is still reachable, but any answer like this one counts as no connection, and
  // connesso must fall back from the true of the first check.
  server.stato = 500;
  int fallimenti = 0;
  nm.CheckConnection(nullptr, [&] { ++fallimenti; });
  ASSERT_TRUE(Aspetta([&] { return fallimenti == 1; }));
  EXPECT_FALSE(nm.connesso());
}

TEST_F(ReteTest, WithoutTheMakersHostNothingIsSentAndTheCallerHearsAFailure) {
  engine::Settings::SetOverride("net.makerHost", "");
  NetworkManager nm(proprietario);
  int successi = 0, fallimenti = 0;
  nm.CheckConnection([&] { ++successi; }, [&] { ++fallimenti; });
  std::string errore;
  // The empty address fails without a transfer, yet the caller still gets its answer through the
  // failure callback and the busy flag is freed.
  nm.ScaricaValore("", [&](const std::string&) { ++successi; }, [&](const std::string& e) { errore = e; });
  ASSERT_TRUE(Aspetta([&] { return fallimenti == 1 && !errore.empty(); }, 1));
  EXPECT_EQ(0, successi);
  EXPECT_FALSE(nm.connesso());
  EXPECT_FALSE(nm.isCheckingConnection());
  EXPECT_FALSE(nm.isScaricandoValore());
  EXPECT_EQ("empty URL", errore);
  // More frames after the answer, so that a second failure for the same request would show in the
  // count.
  AspettaFrame(0.05);
  EXPECT_EQ(1, fallimenti) << "one answer per request";
  EXPECT_EQ(0, server.Richieste("/Games/ConnectionTest.txt"));
}

TEST_F(ReteTest, UploadPostsOneFormEncodedField) {
  NetworkManager nm(proprietario);
  std::string risposta;
  // The encoding works on UTF-8 bytes: a space becomes '+', '&' becomes %26 so that it cannot
  // start another field, and 'ù' becomes its two bytes, %C3%B9.
  nm.CaricaValore(server.Url("/carica"), std::string("ciao mondo & più"), [&](const std::string& t) { risposta = t; });
  ASSERT_TRUE(Aspetta([&] { return !risposta.empty(); }));
  EXPECT_EQ("ricevuto", risposta);
  std::lock_guard lock(server.mutex);
  EXPECT_EQ("ValoreCaricato=ciao+mondo+%26+pi%C3%B9", server.corpo);
  EXPECT_NE(std::string::npos, server.tipo.find("application/x-www-form-urlencoded")) << server.tipo;
}

TEST_F(ReteTest, KindsAreIndependent) {
  engine::Settings::SetOverride("net.makerHost", server.Base());
  NetworkManager nm(proprietario);
  int fatti = 0;
  nm.ScaricaValore(server.Url("/valore.txt"), [&](const std::string&) { ++fatti; });
  nm.CaricaValore(server.Url("/carica"), std::string("x"), [&](const std::string&) { ++fatti; });
  nm.CheckConnection([&] { ++fatti; });
  // Download, upload and connection check each have their own busy flag; with a shared one, the
  // second and third call would be dropped and fatti would never reach 3.
  EXPECT_TRUE(nm.isScaricandoValore() && nm.isCaricandoValore() && nm.isCheckingConnection());
  EXPECT_TRUE(Aspetta([&] { return fatti == 3; }));
}

TEST_F(ReteTest, AStoppedOwnerMakesNoCallbackAndFreesItsKind) {
  NetworkManager nm(proprietario);
  int chiamate = 0;
  // The slow route keeps the request open, so the owner is switched off while it is certainly
  // still running.
  nm.ScaricaValore(server.Url("/lento"), [&](const std::string&) { ++chiamate; },
                   [&](const std::string&) { ++chiamate; });
  ASSERT_TRUE(nm.isScaricandoValore());
  proprietario->gameObject().SetActive(false);
  // Checked before any frame runs and again after one: the kind is free as soon as the owner is
  // inactive, and the next step must not mark it busy again.
  EXPECT_FALSE(nm.isScaricandoValore());
  h.Step();
  EXPECT_FALSE(nm.isScaricandoValore());
  // Lets the server finish the abandoned request, so an answer really is available and its absence
  // in chiamate means it was discarded.
  server.rilascia = true;
  AspettaFrame(0.2);
  EXPECT_EQ(0, chiamate);

  // The same helper downloads again once its owner is back, and the stopped request's end does
  // not free the new one.
  proprietario->gameObject().SetActive(true);
  // This request is cut off by the owner going inactive and its kind is taken again by the next
  // download, which must still deliver "42".
  nm.ScaricaValore(server.Url("/lento"), [&](const std::string&) { ++chiamate; });
  proprietario->gameObject().SetActive(false);
  proprietario->gameObject().SetActive(true);
  std::string valore;
  nm.ScaricaValore(server.Url("/valore.txt"), [&](const std::string& t) { valore = t; });
  EXPECT_TRUE(Aspetta([&] { return valore == "42"; }));
}

TEST_F(ReteTest, ScaricaValoreInternetRaisesItsEventsAndStartsNothingWhileBusy) {
  auto* g = engine::GameObject::Create("scarica");
  // Inactive while the component is added, so that the address, the flag and the listener are in
  // place before enabling triggers the download.
  g->SetActive(false);
  auto& s = g->AddComponent<ScaricaValoreInternet>();
  s.urlValoreDaScaricare = server.Url("/lento");
  s.onEnable = true;
  std::string ricevuto;
  s.callbackSuccesso.AddListener([&](std::string t) { ricevuto = t; });
  g->SetActive(true);
  ASSERT_TRUE(s.networkManager && s.networkManager->isScaricandoValore());
  // The address is changed so that a second download would be visible: /valore.txt staying at zero
  // requests proves that enabling again started none.
  s.urlValoreDaScaricare = server.Url("/valore.txt");
  s.SetEnabled(false);
  s.SetEnabled(true);  // enabled again while downloading: nothing new
  server.rilascia = true;
  ASSERT_TRUE(Aspetta([&] { return !ricevuto.empty(); }));
  EXPECT_EQ("tardi", ricevuto);
  EXPECT_EQ(0, server.Richieste("/valore.txt"));

  std::string errore;
  s.callbackFallimento.AddListener([&](std::string e) { errore = e; });
  s.urlValoreDaScaricare = server.Url("/manca.txt");
  s.onStart = true;
  // Called directly, with onStart set just before, to show that the start path also downloads and
  // that its error reaches the failure event.
  s.OnStart();
  EXPECT_TRUE(Aspetta([&] { return !errore.empty(); }));
}

TEST_F(ReteTest, InternetCheckAsksWithHeadAndWants200) {
  // The answers are handed back through this pump, so it must be running before the first check.
  // The next test covers the case without it.
  Quorvane::Shared::Utils::ThreadUtil::Initialize();
  h.Step();
  struct Caso {
    std::string indirizzo;
    bool atteso;
  } casi[] = {
      {server.Url("/Games/ConnectionTest.txt"), true},
      {server.Url("/manca"), false},
      {"http://127.0.0.1:1/", false},
      {"", false},
  };
  for (const auto& c : casi) {
    engine::Settings::SetOverride(ApplicationUtil::kProbeSetting, c.indirizzo);
    int risposte = 0;
    // Starts as the opposite of the expected result, so the comparison passes only if the callback
    // set it.
    bool esito = !c.atteso;
    ApplicationUtil::CheckInternetConnection([&](bool ok) {
      ++risposte;
      esito = ok;
    });
    ASSERT_TRUE(Aspetta([&] { return risposte > 0; })) << c.indirizzo;
    EXPECT_EQ(c.atteso, esito) << c.indirizzo;
    EXPECT_EQ(1, risposte);
  }
  // The server's GET routes also serve HEAD, and Conta stores the method actually received, so
  // this shows that the check asks for no body.
  EXPECT_EQ("HEAD", server.UltimoMetodo("/Games/ConnectionTest.txt"));
}

TEST_F(ReteTest, InternetCheckWithoutThePumpAnswersFalse) {
  engine::Settings::SetOverride(ApplicationUtil::kProbeSetting, server.Url("/Games/ConnectionTest.txt"));
  int risposte = 0;
  bool esito = true;
  EXPECT_NO_THROW(ApplicationUtil::CheckInternetConnection([&](bool ok) {
    ++risposte;
    esito = ok;
  }));
  // No frame has run since the call, so without the pump the callback must be made before
  // CheckInternetConnection returns. It says false although the address would answer 200.
  EXPECT_EQ(1, risposte);
  EXPECT_FALSE(esito);
}

}  // namespace
