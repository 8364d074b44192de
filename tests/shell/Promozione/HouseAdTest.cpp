// The house ad and the cross-promotion on a virtual clock: which video each opening shows, the
// close countdown, the remembered frame, the open panel after closing, and which app each
// qualifying launch offers; the authored promoted apps, their store pages, and today's pick.
#include <gtest/gtest.h>

#include "PeltoFramework/Libreria/LettoreVideo.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoDecoder.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Text.h"
#include "shared/Models/Container.h"
#include "shared/Models/RemoteConfigBase.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/Promozione/CrossPromotion.h"
#include "shell/Promozione/MenuHouseAd.h"
#include "shell/Promozione/MoreGames.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/store/Settings.h"
#include "tests/shell/ShellTestUtil.h"
#include "tests/support/TestClips.h"

namespace shelltest {
namespace {

using Quorvane::Vessaros::Menus::ControllerMenu;

// The remote configuration the switch crossPromoNembrio is read from.
void RegistraConfigurazione() {
  using namespace Quorvane;
  // Registers the model under its base type and under its own type. The container is shared by the
  // whole process, and the fixtures call this before they touch the ad or the switch.
  auto& container = Shared::Models::Container::instance();
  container.RegisterSingleton<Shared::Models::RemoteConfigBase, Vessaros::Models::RemoteConfigModel>();
  container.RegisterSingleton<Vessaros::Models::RemoteConfigModel, Vessaros::Models::RemoteConfigModel>();
}

// Builds a small house ad by hand and puts it in the controller menu's place for the house ad, so
// the tests can reach its blocks, button and countdown text directly.
class HouseAdTest : public ShellTest {
 protected:
  HouseAdTest() {
    RegistraConfigurazione();
    auto* g = engine::GameObject::CreateUI("HouseAd");
    // Off while its children and references are put together; Open is what shows it.
    g->SetActive(false);
    ad = &g->AddComponent<MenuHouseAd>();
    auto figlio = [&](const char* nome) { return engine::GameObject::CreateUI(nome, &g->transform()); };
    ad->secondsTextWrapper = engine::Ref<engine::GameObject>(figlio("Secondi"));
    ad->secondsText = engine::Ref<engine::Text>(&ad->secondsTextWrapper->AddComponent<engine::Text>());
    ad->closeButton = engine::Ref<engine::GameObject>(figlio("Chiudi"));
    // Pairs each block's container field with its player field, so one loop builds both blocks and
    // writes the references back through the pointers.
    for (auto [contenitore, video] : {std::pair{&ad->calmirtoContainer, &ad->calmirtoVideoPlayer},
                                      std::pair{&ad->nembrioContainer, &ad->nembrioVideoPlayer}}) {
      // This c hides the fixture's c inside the loop; after the loop c is the shell's controller
      // again.
      engine::GameObject* c = figlio("Blocco");
      *contenitore = engine::Ref<engine::GameObject>(c);
      auto& v = c->AddComponent<LettoreVideo>();
      // Both blocks play the same clip, since the tests on this panel tell them apart by which
      // container is active and not by the picture.
      v.clip = "Promozione/VideoCalmirto";
      *video = engine::Ref<LettoreVideo>(&v);
    }
    c->controllerMenu->menuHouseAd = ad;
  }
  // Sets the remote switch on the shared model. The ad and the cross-promotion consult it when
  // they choose an app, so call this before opening either.
  void Interruttore(bool acceso) { Models::RemoteConfigModel::instance()->crossPromoNembrio = acceso; }
  void Apri(int contatore) {
    ad->Open(contatore, nullptr);
    h.RunFor(0.5);
    ad->closeButton->SetActive(true);
    ad->ClosePressed();
    h.RunFor(0.5);
  }
  MenuHouseAd* ad = nullptr;
};

TEST_F(HouseAdTest, WithTheSwitchOnTheVideosAlternateSiblingFirstOffAlwaysTheFirstApp) {
  struct Caso {
    bool interruttore;
    std::vector<bool> sorella;  // opening by opening: the sibling's video shows
  };
  const Caso casi[] = {{true, {true, false, true}}, {false, {false, false, false}}};
  for (const Caso& k : casi) {
    Interruttore(k.interruttore);
    // Puts the rotation back to its start. Otherwise the second row would carry on from the three
    // openings of the first.
    ad->currentIndex = 0;
    for (size_t i = 0; i < k.sorella.size(); ++i) {
      ad->Open(5, nullptr);
      EXPECT_EQ(ad->nembrioContainer->activeSelf(), k.sorella[i]) << i;
      EXPECT_EQ(ad->calmirtoContainer->activeSelf(), !k.sorella[i]) << i;
      // videoPlayer must follow the visible block, because the closing frame is taken from the
      // player in use.
      EXPECT_EQ(ad->videoPlayer.get(), (k.sorella[i] ? ad->nembrioVideoPlayer : ad->calmirtoVideoPlayer).get());
      // Shown by hand, to close without waiting out the five seconds of the countdown.
      ad->closeButton->SetActive(true);
      ad->ClosePressed();
      h.RunFor(0.5);
    }
  }
}

// A count of 5 brings the button at 5 s and removes the text at 6 s. A count of 0 brings the
// button at once and removes the text at 1 s, and -2 behaves like 0.
TEST_F(HouseAdTest, TheCloseButtonAppearsWhenTheCountdownEndsAndTheTextGoesASecondLater) {
  struct Caso {
    int contatore;
    double bottone, testo;  // seconds after opening
  };
  for (const Caso& k : {Caso{5, 5, 6}, Caso{0, 0, 1}, Caso{-2, 0, 1}}) {
    ad->Open(k.contatore, nullptr);
    // Both times below are measured from this one start on the virtual clock, so testo is the
    // total since opening, not the time since the button appeared.
    const double inizio = engine::Time::time();
    h.RunUntil([&] { return ad->closeButton->activeSelf(); }, 10);
    EXPECT_NEAR(engine::Time::time() - inizio, k.bottone, 0.05) << k.contatore;
    // Checked for positive counts alone, where the text has really counted down to zero.
    if (k.contatore > 0) EXPECT_EQ(ad->secondsText->text, "0");
    EXPECT_TRUE(ad->secondsTextWrapper->activeSelf());
    h.RunUntil([&] { return !ad->secondsTextWrapper->activeSelf(); }, 10);
    EXPECT_NEAR(engine::Time::time() - inizio, k.testo, 0.05) << k.contatore;
    ad->ClosePressed();
    h.RunFor(0.5);
  }
}

TEST_F(HouseAdTest, ClosingRunsTheCallbackAndLeavesNoOpenPanelSoTheBackKeyWorks) {
  int chiamate = 0;
  // A count of 0 makes the close button available without a wait.
  ad->Open(0, [&] { ++chiamate; });
  h.RunFor(0.5);
  ControllerMenu* cm = ControllerMenu::Instance();
  // While the ad is open the controller menu holds it as its open panel; closing must empty that
  // again.
  EXPECT_EQ(cm->menuAperto.get(), ad);
  ad->ClosePressed();
  h.RunFor(0.5);
  EXPECT_EQ(chiamate, 1);
  EXPECT_FALSE(ad->gameObject().activeSelf());
  EXPECT_EQ(cm->menuAperto.get(), nullptr);
  cm->SetInterazioneAttiva(true);
  h.PressKey(engine::KeyCode::Escape);
  // The exit toast shows that the back key reached the menu itself and was not taken by a panel
  // still held as open.
  EXPECT_TRUE(cm->IsToastUscitaAttivo());
}

// The panel as the menu scene authors it: each block's clip plays on its video image, and the next
// opening, whichever clip it shows, resumes at the frame the last one was closed at.
class AuthoredHouseAdTest : public ShellTest {
 protected:
  // The cast gives null if the scene has another kind of panel there. The test asserts on ad,
  // because a gtest ASSERT can't be used in a constructor.
  AuthoredHouseAdTest() {
    RegistraConfigurazione();
    ad = dynamic_cast<MenuHouseAd*>(c->controllerMenu->menuHouseAd.get());
  }
  // The image of the block that holds `player`.
  static engine::RawImage* Immagine(LettoreVideo* player) {
    // A null player, or a block without a child named Video, gives null, which the test's own
    // assertion reports.
    engine::Transform* video = player ? player->gameObject().transform().Find("Video") : nullptr;
    return video ? video->gameObject().GetComponent<engine::RawImage>() : nullptr;
  }
  // Frame `n` of the delivered clip `risorsa`, as the decoder gives it.
  static std::vector<engine::Color32> Fotogramma(const std::string& risorsa, long n) {
    std::string errore;
    // Opens the clip's file with a decoder of its own, so the reference picture does not depend on
    // the player being tested.
    auto d = engine::VideoDecoder::Open(engine::Resources::FilePath(risorsa, ".webm"), engine::VideoLimits{}, &errore);
    std::vector<engine::Color32> px;
    int64_t indice = 0;
    // Seek places the decoder and Next then delivers the frame. If opening or seeking fails, the
    // pixels stay empty.
    if (d && d->Seek(n, &errore)) d->Next(px, indice, &errore);
    return px;
  }
  // Closes the ad without waiting for the countdown and gives it half a second to finish.
  void Chiudi() {
    ad->closeButton->SetActive(true);
    ad->ClosePressed();
    h.RunFor(0.5);
  }
  MenuHouseAd* ad = nullptr;
};

TEST_F(AuthoredHouseAdTest, TheNextOpeningResumesAtTheFrameOfTheLastCloseWhicheverClipItIs) {
  ASSERT_TRUE(ad);
  // Set before Open, which picks the clip.
  Models::RemoteConfigModel::instance()->crossPromoNembrio = true;
  ad->Open(5, nullptr);
  h.RunFor(1);
  LettoreVideo* nembrio = ad->videoPlayer.get();
  ASSERT_EQ(nembrio, ad->nembrioVideoPlayer.get()) << "the sibling's clip first";
  ASSERT_TRUE(nembrio->isPlaying()) << Registro();
  EXPECT_EQ(nembrio->frameCount(), 300);
  // Frame 30 after one second means 30 frames a second, so the clip of 300 frames lasts ten
  // seconds. The margin of 2 allows for the start of playback.
  EXPECT_NEAR(nembrio->frame(), 30, 2) << "a second into the clip";
  ASSERT_TRUE(Immagine(nembrio));
  EXPECT_EQ(Immagine(nembrio)->texture, nembrio->texture()) << "the clip shows, not its still";
  // Jumps far from where playback had got to, so that a resume at about 240 can't be mistaken for
  // a restart or for plain playing on.
  nembrio->Seek(240);
  Chiudi();
  EXPECT_GE(ad->videoPlayerFrameOnClose, 240);
  // One frame of slack, as the clip may move on once between the seek and the close.
  EXPECT_LE(ad->videoPlayerFrameOnClose, 241);
  const long chiuso = static_cast<long>(ad->videoPlayerFrameOnClose);

  // The other clip takes up at that frame.
  ad->Open(5, nullptr);
  // A tenth of a second is about three frames at 30 a second, which fits the window of five below.
  h.RunFor(0.1);
  LettoreVideo* calmirto = ad->videoPlayer.get();
  ASSERT_EQ(calmirto, ad->calmirtoVideoPlayer.get());
  ASSERT_TRUE(calmirto->isPrepared()) << Registro();
  const long f = calmirto->frame();
  EXPECT_GE(f, chiuso);
  EXPECT_LT(f, chiuso + 5);
  ASSERT_EQ(Immagine(calmirto)->texture, calmirto->texture());
  const auto& mostrato = calmirto->texture()->pixels();
  // Compares the shown picture with the same frame number of both files, so the clip is the one
  // thing that differs: close to its own file, far from the other.
  EXPECT_LT(testclips::MeanDifference(mostrato, Fotogramma("Promozione/VideoCalmirto", f)), 4) << "Calmirto's frame " << f;
  EXPECT_GT(testclips::MeanDifference(mostrato, Fotogramma("Promozione/VideoNembrio", f)), 20) << "not Nembrio's";
  Chiudi();

  // Switched off, every opening is the first app's, and it too resumes where it was closed.
  Models::RemoteConfigModel::instance()->crossPromoNembrio = false;
  // The frame of the close just above, this time from the first app's clip; the reopening must
  // land within five frames of it.
  const long ultimo = static_cast<long>(ad->videoPlayerFrameOnClose);
  ad->Open(5, nullptr);
  h.RunFor(0.1);
  EXPECT_EQ(ad->videoPlayer.get(), ad->calmirtoVideoPlayer.get());
  EXPECT_GE(ad->videoPlayer->frame(), ultimo);
  EXPECT_LT(ad->videoPlayer->frame(), ultimo + 5);
  EXPECT_EQ(ContaLog("LettoreVideo"), 0) << Registro();
}

// Adds a cross-promotion with three made-up apps to the house-ad fixture, from which it takes the
// registered configuration and the controller.
class CrossPromotionTest : public HouseAdTest {
 protected:
  CrossPromotionTest() {
    auto* g = engine::GameObject::CreateUI("CrossPromotion");
    promo = &g->AddComponent<CrossPromotion>();
    auto* pannello = engine::GameObject::CreateUI("Pannello", &g->transform());
    pannello->SetActive(false);
    promo->interfaccia = engine::Ref<engine::GameObject>(pannello);
    // The name's text sits on the panel itself, so hiding the panel hides the name with it.
    promo->scrittaNomeGioco = engine::Ref<engine::Text>(&pannello->AddComponent<engine::Text>());
    for (const char* nome : {"Primo", "Secondo", "Terzo"}) {
      GiocoMoreGames app;
      app.titoloGioco = nome;
      app.bundleId = std::string("com.example.") + nome;
      // The lowest useful demand, so memory excludes an app only when a test raises this value.
      app.ramMinima = 1;
      // Each entry gets its own copy, which lets a test change one app without touching the
      // others.
      promo->listaGiochi.push_back(std::make_shared<GiocoMoreGames>(app));
    }
  }
  // Returns the name of the app offered at launch number lancio, or an empty string for none. The
  // panel is hidden and the name cleared first, so nothing left from an earlier call can pass for
  // an offer.
  std::string Offerto(int lancio) {
    promo->interfaccia->SetActive(false);
    promo->scrittaNomeGioco->text = "";
    promo->MostraAppCrossPromotion(lancio);
    h.RunFor(0.5);
    return promo->interfaccia->activeSelf() ? promo->scrittaNomeGioco->text : "";
  }
  CrossPromotion* promo = nullptr;
};

TEST_F(CrossPromotionTest, QualifyingLaunchesGoRoundTheEligibleApps) {
  // The interval is 15 launches, and the quotient picks the app: 15 / 15 = 1 gives the second, 30
  // / 15 = 2 the third, and 45 / 15 = 3 wraps round, 3 % 3 = 0, to the first. 14 and 16 are not
  // multiples, so they offer nothing.
  const std::pair<int, const char*> casi[] = {{1, ""}, {14, ""}, {15, "Secondo"}, {16, ""}, {30, "Terzo"}, {45, "Primo"}};
  for (auto [lancio, atteso] : casi) EXPECT_EQ(Offerto(lancio), atteso) << lancio;
}

TEST_F(CrossPromotionTest, MarkedInstalledOrTooDemandingAppsAreSkippedAndAnIntervalOfZeroOffersNothing) {
  // Just this app gets a key to be marked under. Being offered writes a 1 there, and the mark
  // takes it out of the next choice.
  promo->listaGiochi[1]->chiavePromozione = "CrossPromo_Secondo";
  EXPECT_EQ(Offerto(15), "Secondo");
  EXPECT_EQ(engine::Prefs().GetInt("CrossPromo_Secondo"), 1);
  EXPECT_EQ(Offerto(15), "Terzo");  // two left: 1 % 2 is the second of them
  // A demand of 2 to the 30th rules out the third app. One is left, and 1 % 1 = 0 picks it.
  promo->listaGiochi[2]->ramMinima = 1 << 30;
  EXPECT_EQ(Offerto(15), "Primo");
  // Excluding this device's own API level removes the last app, so a qualifying launch must cope
  // with an empty list.
  promo->listaGiochi[0]->apiEscluse = {GiocoMoreGames::ApiDispositivo()};
  EXPECT_EQ(Offerto(15), "");
  for (int n : {0, -15}) {
    // The first app is made eligible again, so an empty result below comes from the interval and
    // not from a lack of apps.
    promo->listaGiochi[0]->apiEscluse.clear();
    promo->accensioniNecessarie = n;
    // 15 is a multiple of -15 as well, so a plain remainder test would let the negative interval
    // through; with 0 a division must not happen at all.
    EXPECT_EQ(Offerto(15), "") << n;
    EXPECT_EQ(Offerto(0), "") << n;
  }
}

// The promoted apps are authored assets; their store pages are settings, read when pressed.
TEST_F(ShellTest, ThePromotedAppsAreAuthoredAndTheirStorePagesAreSettings) {
  struct Caso {
    const char* asset;
    const char* nome;
    const char* pacchetto;
    const char* impostazione;
  };
  for (const Caso& k : {Caso{"Promozione/Calmirto", "Calmirto", "com.quorvane.calmirto", "promo.calmirto"},
                        Caso{"Promozione/Nembrio", "Nembrio", "com.quorvane.nembrio", "promo.nembrio"}}) {
    SCOPED_TRACE(k.asset);
    auto app = engine::Resources::Load<GiocoMoreGames>(k.asset);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->titoloGioco, k.nome);
    EXPECT_EQ(app->bundleId, k.pacchetto);
    ASSERT_NE(app->thumbnail, nullptr) << "the still shown until the video plays";
    EXPECT_GT(app->thumbnail->width(), app->thumbnail->height());
    EXPECT_FALSE(app->videoClip.empty());
    // Checked before the overrides below, while no page is set.
    EXPECT_EQ(app->LinkNegozio(), "") << "no store page unless the settings name one";
    const std::string chiave = k.impostazione;
    EXPECT_TRUE(engine::Settings::IsKnownKey(chiave + ".linkAndroid"));
    // The app was loaded before these overrides, so the links below can be right only if they are
    // read at the call and not kept from loading.
    engine::Settings::SetOverride(chiave + ".linkAndroid", "https://example.invalid/android");
    engine::Settings::SetOverride(chiave + ".linkIOS", "https://example.invalid/ios");
    EXPECT_EQ(app->LinkIOS(), "https://example.invalid/ios");
    EXPECT_EQ(app->LinkNegozio(), "https://example.invalid/android") << "the platform reports Android";
  }
  // The default package id of the sibling has to equal the authored app's bundle id. If one is
  // changed alone, the remote switch no longer recognises the sibling.
  EXPECT_EQ(engine::Settings::Get(CrossPromotion::kSettingPacchettoSorella, CrossPromotion::kPacchettoSorellaPredefinito),
            engine::Resources::Load<GiocoMoreGames>("Promozione/Nembrio")->bundleId);
}

// Every store button with no page set shows the short toast saying so, and opens nothing; with a
// page set it opens that page.
TEST_F(ShellTest, StoreButtonsWithoutAPageSayTheStoreIsNotSet) {
  const std::string avviso = "The store is not set up in this version";
  auto* cm = c->controllerMenu.get();
  auto* ad = dynamic_cast<MenuHouseAd*>(cm->menuHouseAd.get());
  ASSERT_NE(ad, nullptr);
  ASSERT_NE(ad->gameToPromote, nullptr);
  ASSERT_NE(c->crossPromotion, nullptr);
  ASSERT_FALSE(c->crossPromotion->listaGiochi.empty());
  struct Caso {
    const char* nome;
    const char* impostazione;
    std::function<void()> premi;
  };
  ApriLinkUrl* link = &engine::GameObject::CreateUI("Link")->AddComponent<ApriLinkUrl>();
  const Caso casi[] = {
      {"rate and update panels", "links.store", [&] { c->OpenAppStore(); }},
      {"house ad", "promo.calmirto.linkAndroid", [&] { ad->OpenStorePage(); }},
      {"more-games card", "promo.calmirto.linkAndroid",
       [&] {
         // A card with nothing but its link set: Inizializza passes the app's page to the link,
         // and pressing the link stands for pressing the card's button.
         SchedaMoreGames scheda;
         scheda.scriptLinkUrl = engine::Ref<ApriLinkUrl>(link);
         scheda.Inizializza(*c->crossPromotion->listaGiochi[0]);
         link->ApriLink();
       }},
      {"cross-promotion", "promo.calmirto.linkAndroid",
       [&] {
         // Launch 15 qualifies and offers Calmirto, whose setting this case overrides. The offer
         // has to come first, since the button acts on the app being shown.
         c->crossPromotion->MostraAppCrossPromotion(15);
         h.Step();
         c->crossPromotion->BottoneGuardaAppPremuto();
       }},
  };
  int n = 0;
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    // A different page for each case, so an address left by the case before can't satisfy the
    // check.
    const std::string pagina = "https://example.invalid/page" + std::to_string(++n);
    // Being offered marks an app in the preferences and it is then skipped, so the marks are
    // cleared here and again before the second press.
    engine::Prefs().DeleteAll();
    engine::Settings::SetOverride(k.impostazione, "");
    // Hidden first, so that a toast seen below comes from this press.
    cm->menuToast->gameObject().SetActive(false);
    const std::string prima = engine::Application::lastOpenedURL();
    h.ClearLogs();
    k.premi();
    h.RunFor(0.5);
    EXPECT_TRUE(cm->menuToast->gameObject().activeSelf());
    EXPECT_EQ(cm->menuToast->toastText->text, avviso);
    EXPECT_EQ(engine::Application::lastOpenedURL(), prima);
    EXPECT_FALSE(h.HasLog(engine::LogType::Warning, ""));
    engine::Settings::SetOverride(k.impostazione, pagina);
    engine::Prefs().DeleteAll();
    // The same button again, now with a page set; the page must be open as soon as the press
    // returns, with no frame stepped.
    k.premi();
    EXPECT_EQ(engine::Application::lastOpenedURL(), pagina);
  }
}

// The scene's cross-promotion offers only the first app while the remote switch is off (the
// sibling is recognised by its default package id), both in turn while it is on.
TEST_F(HouseAdTest, TheScenesCrossPromotionKeepsTheSiblingForTheRemoteSwitch) {
  CrossPromotion* promo = c->crossPromotion.get();
  ASSERT_NE(promo, nullptr);
  ASSERT_FALSE(promo->interfaccia->activeSelf()) << "hidden until a qualifying launch";
  // With the switch off the sibling is filtered out, leaving one eligible app.
  ASSERT_EQ(promo->Idonei().size(), 1u);
  EXPECT_EQ(promo->Idonei()[0]->titoloGioco, "Calmirto");
  Interruttore(true);
  promo->MostraAppCrossPromotion(15);
  h.RunFor(0.5);
  EXPECT_TRUE(promo->interfaccia->activeSelf());
  EXPECT_EQ(promo->scrittaNomeGioco->text, "Nembrio");  // 15 / 15 = 1: the second of two
  // Offering at a launch marks the app, unlike today's pick in the next test.
  EXPECT_EQ(engine::Prefs().GetInt("CrossPromo_Nembrio"), 1);
}

// Today's pick makes the cross-promotion from the resources with its panel shown and the first
// eligible app in it; a second press replaces it, so one shows at a time, and nothing is marked.
TEST_F(ShellTest, TodaysPickShowsOneCrossPromotionAtATime) {
  auto& pick = engine::GameObject::CreateUI("Consiglio")->AddComponent<IstanziaRisorsa>();
  pick.Istanzia();
  h.Step(2);
  // Collects the cross-promotions apart from the scene's own, which is there all along and would
  // spoil the count.
  auto altre = [&] {
    std::vector<CrossPromotion*> out;
    for (auto* p : engine::FindObjectsOfType<CrossPromotion>(true))
      if (p != c->crossPromotion.get()) out.push_back(p);
    return out;
  };
  ASSERT_EQ(altre().size(), 1u);
  // Kept to compare addresses after the second press; it must not be followed then, as its object
  // has been replaced.
  CrossPromotion* prima = altre()[0];
  EXPECT_TRUE(prima->interfaccia->activeSelf());
  EXPECT_EQ(prima->scrittaNomeGioco->text, "Calmirto");
  pick.Istanzia();
  h.Step(2);
  ASSERT_EQ(altre().size(), 1u);
  EXPECT_NE(altre()[0], prima);
  // Distruggi removes the current instance without making another.
  pick.Distruggi();
  h.Step();
  EXPECT_TRUE(altre().empty());
  EXPECT_FALSE(engine::Prefs().HasKey("CrossPromo_Calmirto"));
}

}  // namespace
}  // namespace shelltest
