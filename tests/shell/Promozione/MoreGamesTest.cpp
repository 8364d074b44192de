// The more-games list, the download goal and counter against a server on 127.0.0.1, the share
// button and the link button.
#include <gtest/gtest.h>

#include <atomic>

#include "PeltoFramework/Libreria/LettoreVideo.h"
#include "PeltoFramework/Libreria/ScaricaValoreInternet.h"
#include "PeltoFramework/Libreria/VideoStreaming.h"
#include "engine/core/RectTransform.h"
#include "engine/runtime/Services.h"
#include "engine/services/Analytics.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/Promozione/MoreGames.h"
#include "shell/Promozione/NewGameComing.h"
#include "shell/Promozione/Sharing.h"
#include "tests/shared/LoopbackServer.h"
#include "tests/shell/ShellTestUtil.h"

namespace shelltest {
namespace {

// Builds small object trees by hand and drives the promotion components through them. The
// MoreGames tests fill a view, let one frame create its cards, then move a band of two limit
// objects to see which clips run. The download tests put an HTTP server on loopback, point the
// host setting at it, and step frames until an answer shows in the texts, the slider or the stored
// preferences. Server handlers and test bodies share the reply values, so strings go through a
// mutex and counters are atomics. The last two tests read back the copied share text, the recorded
// event and the last opened address.
engine::RectTransform* Rect(engine::GameObject* g) { return dynamic_cast<engine::RectTransform*>(&g->transform()); }

class MoreGamesTest : public ShellTest {
 protected:
  // A view with `n` apps and a card template 300 high at height -150.
  MoreGames* Vista(int n) {
    // The object stays inactive while its references and app list are filled in, so the view first
    // comes alive with everything in place. The step after activation runs a frame, and callers
    // can then index listaSchede.
    auto* g = engine::GameObject::CreateUI("MoreGames");
    g->SetActive(false);
    auto& m = g->AddComponent<MoreGames>();
    auto* contenuto = engine::GameObject::CreateUI("Content", &g->transform());
    Rect(contenuto)->SetSizeDelta({1000, 500});
    m.contenutoScrollRect = engine::Ref<engine::RectTransform>(Rect(contenuto));
    // Cards are parented to the same rect that is resized to fit them, so the height checks and
    // the card positions refer to one object.
    m.containerSchede = m.contenutoScrollRect;
    auto* modello = engine::GameObject::CreateUI("Scheda", &contenuto->transform());
    Rect(modello)->SetSizeDelta({900, 300});
    // The template's own position is the origin of the stack: x 20 is carried to the cards, and
    // -150 is where card 0 sits.
    Rect(modello)->SetAnchoredPosition({20, -150});
    auto& scheda = modello->AddComponent<SchedaMoreGames>();
    auto& video = modello->AddComponent<LettoreVideo>();
    scheda.videoPlayer = engine::Ref<LettoreVideo>(&video);
    scheda.scriptLinkUrl = engine::Ref<ApriLinkUrl>(&modello->AddComponent<ApriLinkUrl>());
    m.prefabScheda = engine::Ref<SchedaMoreGames>(&scheda);
    // Each app gets its own index in the title and link, so a test can tell which entry a card was
    // filled from; the clip is the same for all of them.
    for (int i = 0; i < n; ++i) {
      GiocoMoreGames app;
      app.titoloGioco = "App" + std::to_string(i);
      app.videoClip = "Promozione/VideoCalmirto";
      app.linkAndroid = "https://example.invalid/a" + std::to_string(i);
      m.listaGiochi.push_back(std::make_shared<GiocoMoreGames>(app));
    }
    m.limiteVideoAlto = engine::Ref<engine::GameObject>(engine::GameObject::Create("Alto"));
    m.limiteVideoBasso = engine::Ref<engine::GameObject>(engine::GameObject::Create("Basso"));
    g->SetActive(true);
    h.Step();
    return &m;
  }
  // Puts the band around card i only.
  void Banda(MoreGames* m, size_t i) {
    // The band is 2 units high and centred on the card, while the cards lie 400 apart, so no
    // neighbour can fall inside it. The card must already exist, so Vista has to run first.
    // AggiornaSchede is called directly to apply the new limits without waiting for a frame.
    const float y = m->listaSchede[i]->transform().position().y;
    m->limiteVideoAlto->transform().SetPosition({0, y + 1, 0});
    m->limiteVideoBasso->transform().SetPosition({0, y - 1, 0});
    m->AggiornaSchede();
  }
};

TEST_F(MoreGamesTest, CardsStackDownFromTheTemplateAndTheContentFitsThem) {
  MoreGames* m = Vista(6);
  ASSERT_EQ(m->listaSchede.size(), 6u);
  // The cards step down by 400, the template's 300 plus a gap of 100. With six of them the height
  // agrees with 150 + 6 * 400 = 2550, and card 3 sits at -150 - 3 * 400 = -1350. The width keeps
  // the 1000 set in Vista, since the layout changes the height alone.
  EXPECT_FLOAT_EQ(m->contenutoScrollRect->sizeDelta().y, 2550);
  EXPECT_FLOAT_EQ(m->contenutoScrollRect->sizeDelta().x, 1000);
  EXPECT_FLOAT_EQ(Rect(&m->listaSchede[3]->gameObject())->anchoredPosition().y, -1350);
  EXPECT_FLOAT_EQ(Rect(&m->listaSchede[3]->gameObject())->anchoredPosition().x, 20);
  // The template is a child of the content like the cards, so it has to be switched off or it
  // would show on top of the list.
  EXPECT_FALSE(m->prefabScheda->gameObject().activeSelf());
  EXPECT_EQ(m->listaSchede[2]->scriptLinkUrl->Indirizzo(), "https://example.invalid/a2");
}

TEST_F(MoreGamesTest, OnlyTheCardsInTheBandPlayAndACardScrolledBackResumes) {
  MoreGames* m = Vista(3);
  Banda(m, 0);
  EXPECT_TRUE(m->listaSchede[0]->isPlaying);
  // avviato differs from isPlaying: it tells whether a card was ever started, so this proves that
  // card 1 was never touched, not merely that it is paused now.
  EXPECT_FALSE(m->listaSchede[1]->avviato);
  // Lets the clip advance past frame 0; without this the later check that the frame number stays
  // put would also pass for a clip that never ran.
  h.RunFor(0.3);
  Banda(m, 1);
  EXPECT_FALSE(m->listaSchede[0]->isPlaying);
  EXPECT_TRUE(m->listaSchede[1]->isPlaying);
  LettoreVideo* v = m->listaSchede[0]->videoPlayer.get();
  // The frame is read after the band has moved away, so it is the position at which the clip was
  // paused and the value to compare with half a second later.
  const long fermo = v->frame();
  EXPECT_GT(fermo, 0);
  EXPECT_FALSE(v->isPlaying());
  h.RunFor(0.5);
  EXPECT_EQ(v->frame(), fermo);  // paused where it left the band
  Banda(m, 0);
  EXPECT_TRUE(m->listaSchede[0]->isPlaying);
  EXPECT_TRUE(v->isPlaying());
}

TEST_F(MoreGamesTest, TheBackKeyClosesTheViewOnlyOnceItHasAppeared) {
  MoreGames* m = Vista(1);
  EXPECT_TRUE(MoreGames::IsAttivo());
  // Comparso has not been called yet, so this press must be ignored. The same key is sent again
  // after the call, which leaves that call as the one difference between the two outcomes.
  h.PressKey(engine::KeyCode::Escape);
  h.Step();
  EXPECT_TRUE(MoreGames::IsAttivo());
  m->Comparso();
  h.PressKey(engine::KeyCode::Escape);
  // Closing may take more than one frame, so some time is run before the check rather than a
  // single step.
  h.RunFor(0.2);
  EXPECT_FALSE(MoreGames::IsAttivo());
}

// The maker's host on 127.0.0.1, answering the connection test and the download counts.
class DownloadTest : public ShellTest {
 protected:
  DownloadTest() {
    // Routes are registered before the server starts, and the host setting is written after it,
    // because Base() has to describe a server that is already listening.
    server.server.Get("/Games/ConnectionTest.txt", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("ok", "text/plain");
    });
    server.server.Get("/Games/VessaroGames/NumeroDownload.txt", [this](const httplib::Request&, httplib::Response& r) {
      // The handler runs on a server thread while the test body may be replacing the string, so
      // both sides take the lock.
      std::lock_guard l(m);
      r.set_content(attuali, "text/plain");
    });
    server.server.Get("/Games/VessaroGames/NumeroDownloadNecessari.txt",
                      [this](const httplib::Request&, httplib::Response& r) {
                        std::lock_guard l(m);
                        r.set_content(necessari, "text/plain");
                      });
    server.server.Get("/Games/PeltoFramework/DownloadCounter/DownloadCounter.php",
                      [this](const httplib::Request&, httplib::Response& r) {
                        // The call is counted before the reply is sent. A test that sees the
                        // counter rise knows that the request arrived, not that the client has
                        // handled the answer.
                        ++chiamateContatore;
                        r.status = statoContatore;
                        r.set_content("x", "text/plain");
                      });
    EXPECT_TRUE(server.Start());
    engine::Settings::SetOverride("net.makerHost", server.Base());
  }
  // The override is set through a static call and is not tied to the fixture, so it is replaced
  // here to keep later tests from asking a server that is gone.
  ~DownloadTest() override { engine::Settings::SetOverride("net.makerHost", ""); }

  NewGameComing* Blocco() {
    auto* g = engine::GameObject::CreateUI("NewGameComing");
    // Kept inactive until all references are set, since activation is what starts the downloads,
    // and their answers are written into these texts, blocks and slider.
    g->SetActive(false);
    auto& n = g->AddComponent<NewGameComing>();
    auto figlio = [&](const char* nome) { return engine::GameObject::CreateUI(nome, &g->transform()); };
    n.blocco_barraDownload = engine::Ref<engine::GameObject>(figlio("Barra"));
    n.blocco_gameInDevelopment = engine::Ref<engine::GameObject>(figlio("InSviluppo"));
    n.scrittaDownloadAttuali = engine::Ref<engine::Text>(&figlio("Attuali")->AddComponent<engine::Text>());
    n.scrittaDownloadNecessari = engine::Ref<engine::Text>(&figlio("Necessari")->AddComponent<engine::Text>());
    n.sliderBarraDownload = engine::Ref<engine::Slider>(&figlio("Slider")->AddComponent<engine::Slider>());
    n.scriptScaricaValore = engine::Ref<ScaricaValoreInternet>(&g->AddComponent<ScaricaValoreInternet>());
    g->SetActive(true);
    return &n;
  }

  LoopbackServer server;
  std::mutex m;
  std::string attuali = "1500000", necessari = "2000000";
  std::atomic<int> statoContatore{200}, chiamateContatore{0};
};

TEST_F(DownloadTest, TheCountsComeFromTheHostWithThousandsSeparatorsAndTheBarIsTheirRatio) {
  NewGameComing* n = Blocco();
  EXPECT_FALSE(n->blocco_barraDownload->activeSelf());
  // The two counts arrive as separate answers in no fixed order. Waiting for both the goal text
  // and the visible bar makes sure that the ratio 1500000 / 2000000 = 0.75 has been computed from
  // real values.
  ASSERT_TRUE(StepUntil(h, [&] { return n->scrittaDownloadNecessari->text == "/2,000,000" && n->blocco_barraDownload->activeSelf(); }))
      << Registro();
  EXPECT_EQ(n->scrittaDownloadAttuali->text, "1,500,000");
  EXPECT_FLOAT_EQ(n->sliderBarraDownload->value(), 0.75f);
  EXPECT_FALSE(n->blocco_gameInDevelopment->activeSelf());

  {
    std::lock_guard l(m);
    attuali = "2000000";
  }
  // Switching the object off and on triggers a new download. The count now equals the goal, and
  // 2000000 of 2000000 already counts as reached, so the bar gives way to the in-development
  // block.
  n->gameObject().SetActive(false);
  n->gameObject().SetActive(true);
  ASSERT_TRUE(StepUntil(h, [&] { return n->blocco_gameInDevelopment->activeSelf(); })) << Registro();
  EXPECT_FALSE(n->blocco_barraDownload->activeSelf());
}

TEST_F(DownloadTest, AnswersThatAreNotWholeNumbersKeepTheLastGoodValues) {
  NewGameComing* n = Blocco();
  ASSERT_TRUE(StepUntil(h, [&] { return n->scrittaDownloadNecessari->text == "/2,000,000" && n->blocco_barraDownload->activeSelf(); }));
  // The goal divides the count, so "0" is refused here, though it is absent from the list for the
  // current count below. "12x" and "1.5" begin with digits but are not whole numbers, and
  // 99999999999 does not fit a 32-bit int. The handlers are called directly, without the server.
  for (const char* cattiva : {"", "abc", "12x", "1.5", "0", "-3", "99999999999"}) {
    n->ValoreDownloadNecessariScaricato(cattiva);
    EXPECT_EQ(n->downloadNecessari, 2000000) << cattiva;
    EXPECT_EQ(n->scrittaDownloadNecessari->text, "/2,000,000") << cattiva;
  }
  for (const char* cattiva : {"", "abc", "7 7", "-1", "99999999999"}) {
    n->ValoreDownloadAttualiScaricato(cattiva);
    EXPECT_EQ(n->downloadAttuali, 1500000) << cattiva;
    EXPECT_TRUE(n->blocco_barraDownload->activeSelf()) << cattiva;
    EXPECT_FALSE(n->blocco_gameInDevelopment->activeSelf()) << cattiva;
  }
  // Blanks around the number are accepted, unlike the inner one in "7 7". The bar is recomputed at
  // once from the count kept so far: 1500000 / 3000000 = 0.5.
  n->ValoreDownloadNecessariScaricato(" 3000000\n");
  EXPECT_EQ(n->scrittaDownloadNecessari->text, "/3,000,000");
  EXPECT_FLOAT_EQ(n->sliderBarraDownload->value(), 0.5f);
}

TEST_F(DownloadTest, WhileOnScreenTheCountsRefreshWithoutHidingTheBlock) {
  NewGameComing* n = Blocco();
  auto* pivot = engine::GameObject::Create("Pivot", &n->transform());
  // The pivot's height is compared with limiteCoordinataSotto: 10 is above the limit 0, so
  // refreshing goes on, and moving it to -10 later stops it.
  pivot->transform().SetPosition({0, 10, 0});
  n->pivotOggetto = engine::Ref<engine::GameObject>(pivot);
  n->limiteCoordinataSotto = 0;
  n->refreshAutomatico = true;
  n->tempoRefreshAutomatico = 0.5f;
  ASSERT_TRUE(StepUntil(h, [&] { return n->scrittaDownloadAttuali->text == "1,500,000"; }));
  {
    std::lock_guard l(m);
    attuali = "1600000";
  }
  bool nascosto = false;
  ASSERT_TRUE(StepUntil(h, [&] {
    // Checked at every poll and accumulated, because a block hidden for a moment during the
    // refresh would be visible again by the time the new text arrives.
    nascosto |= !n->blocco_barraDownload->activeSelf();
    return n->scrittaDownloadAttuali->text == "1,600,000";
  }));
  EXPECT_FALSE(nascosto);
  // Below the lower limit it stops asking.
  pivot->transform().SetPosition({0, -10, 0});
  // Runs some frames at the new position before the server's answer changes, so that 1,700,000
  // could show up only through a later request.
  h.RunFor(0.1);
  {
    std::lock_guard l(m);
    attuali = "1700000";
  }
  // The condition is never true, so this steps for its whole limit, longer than one refresh
  // interval, giving an unwanted request time to come back.
  StepUntil(h, [] { return false; }, 0.5);
  EXPECT_EQ(n->scrittaDownloadAttuali->text, "1,600,000");
}

TEST_F(DownloadTest, TheInstallIsCountedOnlyWhenTheCounterScriptSucceeds) {
  struct Caso {
    int stato;
    bool contato;
  };
  // The successful case must come last: once the key is stored nothing more is sent, and a failing
  // case placed after it would wait in vain for its request.
  for (const Caso& k : {Caso{500, false}, Caso{404, false}, Caso{200, true}}) {
    statoContatore = k.stato;
    const int prima = chiamateContatore;
    auto* g = engine::GameObject::Create("DownloadCounter");
    auto& d = g->AddComponent<DownloadCounter>();
    d.delay = 0.1f;
    ASSERT_TRUE(StepUntil(h, [&] { return chiamateContatore > prima; })) << k.stato;
    // The first wait ends when the request arrives, so this second one leaves time for the answer
    // to be handled. In the failing cases it runs to its limit, since the key must not appear.
    StepUntil(h, [&] { return engine::Prefs().HasKey(DownloadCounter::kChiaveRegistrato); }, 0.3);
    EXPECT_EQ(engine::Prefs().HasKey(DownloadCounter::kChiaveRegistrato), k.contato) << k.stato;
    // The old counter is destroyed and a frame stepped, so it cannot send a request that would be
    // mistaken for the next case's.
    engine::Destroy(g);
    h.Step();
  }
  // Counted: a later start sends nothing.
  const int prima = chiamateContatore;
  auto* g = engine::GameObject::Create("DownloadCounter");
  g->AddComponent<DownloadCounter>().delay = 0.1f;
  h.RunFor(1);
  // Time is run well past the 0.1 delay and then stepped again, so a request sent by mistake would
  // have reached the server before the comparison.
  StepUntil(h, [] { return false; }, 0.3);
  EXPECT_EQ(chiamateContatore, prima);
}

TEST_F(ShellTest, SharingCopiesTheSubjectAndTextAndRaisesTheEvent) {
  engine::Settings::SetOverride(Sharing::kSettingPaginaWeb, "https://example.invalid/ludoverra");
  auto* g = engine::GameObject::Create("Share");
  g->AddComponent<Sharing>().Share();
  // Subject and text are joined by a line break, and the page address from the setting closes the
  // text.
  EXPECT_EQ(Sharing::UltimoCondiviso(), "Ludoverra\nMore downloads = More games! https://example.invalid/ludoverra");
  bool evento = false;
  // The event may sit among others in the records, so all of them are searched instead of reading
  // the last one.
  for (const auto& r : engine::AnalyticsService::Instance().records())
    evento |= r.value("name", "") == "PulsanteSharePremuto";
  EXPECT_TRUE(evento);
  engine::Settings::SetOverride(Sharing::kSettingPaginaWeb, "");
}

TEST_F(ShellTest, TheLinkButtonPicksThePlatformsAddressWhenAskedTo) {
  auto* g = engine::GameObject::Create("Link");
  auto& l = g->AddComponent<ApriLinkUrl>();
  l.url = "https://example.invalid/one";
  l.urlAndroid = "https://example.invalid/android";
  l.urlIOS = "https://example.invalid/ios";
  // With diversificaUrl still false the plain address wins even though both platform addresses are
  // filled in. Once the flag is set, the test environment resolves to the Android one.
  EXPECT_EQ(l.Indirizzo(), "https://example.invalid/one");
  l.diversificaUrl = true;
  l.ApriLink();
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://example.invalid/android");
}

}  // namespace
}  // namespace shelltest
