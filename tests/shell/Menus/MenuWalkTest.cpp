// A player's walk through the main menu, headless, by presses and drags only: the reminders are
// planned as the menu scene starts, the single-player button scrolls the list, the download goal
// shows the maker's counts, the bark button barks, the more-games view lists the promoted apps and
// slides its scroll bar, the store buttons say the store is not set, today's pick opens the
// cross-promotion panel and the suggestion panel takes an idea. A picture of each step is left in
// build/<preset>/tests/shell/passeggiata/ to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Services.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/LocalNotifications.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/Controller/Controller.h"
#include "shell/Menus/BottoneGioco.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/Menus/MenuSuggestion.h"
#include "shell/Promozione/CrossPromotion.h"
#include "shell/Promozione/MoreGames.h"
#include "shell/Promozione/NewGameComing.h"
#include "tests/shared/LoopbackServer.h"

using namespace Quorvane::Vessaros;

namespace {

const std::string kLista = "Menu/Schermata/Lista/Viewport/Content";

class MenuWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("no_proxy", "*", 1);
    // The maker's host answers the download counts, the install counter and the idea post.
    server.server.Get("/Games/ConnectionTest.txt", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
    server.server.Get("/Games/VessaroGames/NumeroDownload.txt",
                      [](const httplib::Request&, httplib::Response& r) { r.set_content("1234567", "text/plain"); });
    server.server.Get("/Games/VessaroGames/NumeroDownloadNecessari.txt",
                      [](const httplib::Request&, httplib::Response& r) { r.set_content("2000000", "text/plain"); });
    server.server.Get("/Games/PeltoFramework/DownloadCounter/DownloadCounter.php",
                      [](const httplib::Request&, httplib::Response& r) { r.set_content("", "text/plain"); });
    server.server.Post("/Games/VessaroGames/SuggerimentiVessaros.php", [this](const httplib::Request& q, httplib::Response& r) {
      idee = q.body;
      r.set_content("ok", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    engine::Settings::SetOverride("net.makerHost", server.Base());
    cartella = std::filesystem::path(LUDO_TEST_ASSETS) / ".." / "tests" / "shell" / "passeggiata";
    std::filesystem::create_directories(cartella);
    engine::RenderOptions ro;
    ro.width = 720;
    ro.height = 1280;
    ASSERT_TRUE(engine::RenderSystem::Init(ro));
  }
  void TearDown() override {
    engine::RenderSystem::Shutdown();
    server.Stop();
  }

  // Taps the object at `path` the way a finger does; false when it was not on screen.
  bool Premi(const std::string& path) { return Esegui(R"([{"t": 0, "type": "press", "path": ")" + path + R"("}])"); }
  // Taps the active button whose authored click calls `method`.
  bool PremiMetodo(const std::string& method) {
    return Esegui(R"([{"t": 0, "type": "press", "method": ")" + method + R"("}])");
  }
  bool Esegui(const std::string& testo) {
    engine::InputScript script;
    std::string error;
    EXPECT_TRUE(engine::InputScript::Parse(testo, "press", script, error)) << error;
    engine::InputScriptPlayer player(std::move(script));
    player.Start();
    h.ClearLogs();
    h.Step(3);
    return player.finished() && !h.HasLog(engine::LogType::Warning, "InputScript");
  }
  void Foto(const std::string& nome) {
    EXPECT_TRUE(engine::RenderSystem::SaveScreenshot((cartella / (nome + ".png")).string())) << nome;
  }
  // Steps frames, with a short real pause each, until `pred` or 5 s of wall time (the maker's
  // host answers in real time).
  bool Attendi(const std::function<bool()>& pred) { return StepUntil(h, pred, 5); }
  bool ToastCon(const std::string& testo) {
    auto* cm = Menus::ControllerMenu::Instance();
    return cm->menuToast && cm->menuToast->gameObject().activeInHierarchy() && cm->menuToast->toastText &&
           cm->menuToast->toastText->text == testo;
  }

  engine::TestHarness h{engine::HarnessOptions{.echoLog = false}};
  LoopbackServer server;
  std::string idee;
  std::filesystem::path cartella;
};

TEST_F(MenuWalkTest, EveryPanelOfTheMenuIsReachedByPresses) {
  engine::Prefs().SetString("User.startConsentGivenAt", "2026-01-01 00:00:00Z");
  ASSERT_NE(engine::SceneManager::LoadScene("Loader"), nullptr);

  // The reminders: planned from the first frame of the view in the menu scene.
  ASSERT_TRUE(h.RunUntil([&] { return h.HasLog("LoaderView: : Initial scenes loaded"); }, 5));
  EXPECT_TRUE(h.HasLog("Scheduling notifications")) << "planned at the view's first frame";
  h.Step(3);  // a frame to cancel the old plan, one per reminder
  const std::string piano = engine::Prefs().GetString("services.notifications");
  EXPECT_NE(piano.find("hours_24"), std::string::npos) << piano;
  EXPECT_NE(piano.find("hours_72"), std::string::npos) << piano;
  const auto pianificati = engine::LocalNotificationService::Instance().scheduled();
  ASSERT_EQ(pianificati.size(), 2u);
  const double ora = engine::Time::NowUtcSeconds() + engine::Time::LocalUtcOffsetSeconds();
  EXPECT_NEAR(pianificati[0].notification.fireTimeLocalSeconds - ora, 24 * 3600, 5);
  EXPECT_NEAR(pianificati[1].notification.fireTimeLocalSeconds - ora, 72 * 3600, 5);
  EXPECT_EQ(pianificati[0].channelId, "PlayReminder");

  ASSERT_TRUE(h.RunUntil([&] { return h.HasLog("LoaderView: : MainView ready"); }, 5));
  h.RunFor(1.5);  // the cover fades away
  Controller* c = Controller::Instance();
  auto* cm = Menus::ControllerMenu::Instance();
  ASSERT_TRUE(c && cm);
  Foto("01_menu");

  // The games' places in the remote orders are authored on the buttons.
  auto* due = c->gameButtonsContainer.get();
  ASSERT_NE(due, nullptr);
  const auto tris = std::find_if(due->gameButtons.begin(), due->gameButtons.end(),
                                 [](const auto& b) { return b && b->gioco && b->gioco->id == "04_TRIS"; });
  ASSERT_NE(tris, due->gameButtons.end());
  EXPECT_EQ((*tris)->Posizione("classici"), std::optional<int>(1));

  // The single-player button scrolls the list to the single-player games.
  engine::RectTransform* contenuto = c->menuScrollView->content.get();
  const float primaY = contenuto->anchoredPosition().y;
  ASSERT_TRUE(Premi(kLista + "/DueGiocatori/VaiAiSingoli"));
  h.RunFor(2.2);
  EXPECT_GT(contenuto->anchoredPosition().y, primaY + 1000);
  Foto("02_giocatore_singolo");

  // Further down: the download goal with the maker's counts, the more games and the bark.
  h.Drag(0, {360, 300}, {360, 1100}, 0.4);
  h.RunFor(1.5);
  auto* arrivo = engine::GameObject::Find(kLista + "/InArrivo");
  ASSERT_NE(arrivo, nullptr);
  auto* goal = arrivo->GetComponent<NewGameComing>();
  ASSERT_NE(goal, nullptr);
  ASSERT_TRUE(Attendi([&] { return goal->blocco_barraDownload->activeSelf() && goal->downloadNecessari == 2000000; }));
  EXPECT_EQ(goal->scrittaDownloadAttuali->text, "1,234,567");
  EXPECT_EQ(goal->scrittaDownloadNecessari->text, "/2,000,000");
  EXPECT_NEAR(goal->sliderBarraDownload->value(), 0.617f, 0.001f);
  Foto("03_obiettivo_download");

  ASSERT_TRUE(Premi(kLista + "/Grazie"));
  auto* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(cm->suonoAbbaio);
  const std::vector<engine::Ref<engine::AudioSource>>& canali = audio->canali;
  EXPECT_TRUE(std::any_of(canali.begin(), canali.end(), [&](const auto& s) {
    return s && s->clip == cm->suonoAbbaio && s->isPlaying();
  })) << "the bark plays on a channel of the sound pool";
  Foto("04_abbaio");

  // More games: a card per promoted app, a scroll bar that shows while the list moves.
  ASSERT_TRUE(Premi(kLista + "/AltriGiochi/Scopri"));
  ASSERT_TRUE(MoreGames::IsAttivo());
  MoreGames* altri = engine::FindObjectOfType<MoreGames>();
  ASSERT_NE(altri, nullptr);
  h.RunFor(0.6);
  EXPECT_FALSE(altri->isComparendo);
  ASSERT_EQ(altri->listaSchede.size(), 2u);
  EXPECT_EQ(altri->listaSchede[0]->scrittaTitolo->text, "Calmirto");
  EXPECT_EQ(altri->listaSchede[1]->scrittaTitolo->text, "Nembrio");
  EXPECT_TRUE(altri->listaSchede[0]->isPlaying) << "the first card lies in the video band";
  Foto("05_altri_giochi");
  auto* barra = altri->GetComponent<ScrollViewAutoHide>();
  ASSERT_NE(barra, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return barra->stato == ScrollViewAutoHide::Stato::Nascosto; }, 3));
  const float nascosta = barra->scrollBar->anchoredPosition().x;
  EXPECT_FLOAT_EQ(nascosta, barra->posizioneInizialeX + barra->distanzaNascosto);
  h.FingerDown(0, {360, 400});
  h.Step();
  for (int i = 1; i <= 36; ++i) {  // a slow drag upwards for 0.6 s
    h.FingerMove(0, {360, 400.0f + 12 * i});
    h.Step();
  }
  EXPECT_NEAR(barra->scrollBar->anchoredPosition().x, barra->posizioneInizialeX, 1) << "shown while the list moves";
  Foto("06_altri_giochi_barra");
  h.FingerUp(0);
  EXPECT_TRUE(h.RunUntil([&] { return barra->stato == ScrollViewAutoHide::Stato::Nascosto; }, 6)) << "hides once still";

  // No store page is set: the card's button says so.
  const std::string nonImpostato = "The store is not set up in this version";
  const std::string scheda = altri->listaSchede[0]->gameObject().name;
  h.Drag(0, {360, 900}, {360, 300}, 0.3);  // back to the first card
  h.RunFor(1.5);
  ASSERT_TRUE(Premi("MoreGames/Lista/Viewport/Content/" + scheda + "/Scarica"));
  ASSERT_TRUE(h.RunUntil([&] { return ToastCon(nonImpostato); }, 1));
  h.RunFor(0.4);
  Foto("07_negozio_non_impostato");
  h.PressKey(engine::KeyCode::Escape);
  ASSERT_TRUE(h.RunUntil([] { return !MoreGames::IsAttivo(); }, 2));
  EXPECT_FALSE(cm->IsToastUscitaAttivo()) << "the view took the back key";

  // Today's pick: the cross-promotion panel with the first app.
  ASSERT_TRUE(h.RunUntil([&] { return !cm->menuToast->gameObject().activeSelf(); }, 6));
  ASSERT_TRUE(Premi(kLista + "/AltriGiochi/Consiglio"));
  h.RunFor(0.5);
  CrossPromotion* promo = nullptr;
  for (auto* p : engine::FindObjectsOfType<CrossPromotion>())
    if (p != c->crossPromotion.get()) promo = p;
  ASSERT_NE(promo, nullptr);
  ASSERT_TRUE(promo->interfaccia->activeInHierarchy());
  EXPECT_EQ(promo->scrittaNomeGioco->text, "Calmirto");
  Foto("08_promozione");
  ASSERT_TRUE(PremiMetodo("CrossPromotion.BottoneGuardaAppPremuto"));  // the copy's: the scene's panel is hidden
  h.RunFor(0.5);
  EXPECT_FALSE(promo->interfaccia->activeSelf());
  EXPECT_TRUE(ToastCon(nonImpostato));
  EXPECT_FALSE(engine::Prefs().HasKey("CrossPromo_Calmirto")) << "an on-demand pick marks nothing";

  // The suggestion panel, beside the mail button; an idea goes to the maker's host.
  h.RunFor(5.5);  // the toast goes
  ASSERT_TRUE(Premi("Menu/Schermata/Barra/Suggerisci"));
  auto* pannello = dynamic_cast<Menus::MenuSuggestion*>(cm->menuSuggerimenti.get());
  ASSERT_NE(pannello, nullptr);
  h.RunFor(0.5);
  ASSERT_TRUE(pannello->gameObject().activeInHierarchy());
  EXPECT_FALSE(pannello->bottoneInvia->interactable());
  ASSERT_TRUE(Premi("ControllerMenu/Pannelli/Suggerimento/Carta/Campo"));
  pannello->inputField->AppendInput("A game of marbles on the table");
  h.Step();
  EXPECT_TRUE(pannello->bottoneInvia->interactable());
  h.RunFor(0.3);
  Foto("09_suggerimento");
  ASSERT_TRUE(Premi("ControllerMenu/Pannelli/Suggerimento/Carta/Invia"));
  ASSERT_TRUE(Attendi([&] { return !idee.empty() && pannello->ringraziamento->activeSelf(); }));
  EXPECT_EQ(idee, "ValoreCaricato=A+game+of+marbles+on+the+table");
  h.RunFor(0.6);
  Foto("10_grazie");
  ASSERT_TRUE(Premi("ControllerMenu/Pannelli/GrazieIdea/Carta/Ok"));
  h.RunFor(0.3);
  EXPECT_FALSE(pannello->ringraziamento->activeSelf());
  EXPECT_FALSE(pannello->gameObject().activeSelf());
}

}  // namespace
