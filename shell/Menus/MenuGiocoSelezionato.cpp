/*
 * Fills and drives the panels between choosing a game and playing it. Initialize copies a
 * catalogue entry into the pictures, translated texts and level badge, and the play-mode panel
 * passes the same entry on to its tutorial panel. The buttons then hand the choice to Controller,
 * directly or through the difficulty panel. Each Chiudi starts the exit animation first and then
 * clears the open panel, because Esci leaves that record alone.
 */
#include "shell/Menus/MenuGiocoSelezionato.h"

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Libreria/LettoreVideo.h"
#include "PeltoFramework/Libreria/VideoStreaming.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shared/Models/GameUser.h"
#include "shell/Controller/Controller.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/Menus/MenuSelettoreDifficolta.h"

namespace Quorvane::Vessaros::Menus {

using Quorvane::Shared::Log;

namespace {

std::shared_ptr<engine::Sprite> Immagine(const std::string& percorso) {
  // A null result means no picture, either because the entry names none or because the resource
  // does not exist. Callers accept null, so an incomplete entry still opens its panel.
  if (percorso.empty() || !engine::Resources::Exists(percorso)) return nullptr;
  return engine::Resources::Load<engine::Sprite>(percorso);
}

void Imposta(const engine::Ref<engine::Image>& img, const std::shared_ptr<engine::Sprite>& sprite) {
  // A null sprite leaves the picture already on the image in place.
  if (img && sprite) img->sprite = sprite;
}

void Tinta(const engine::Ref<engine::Image>& img, const engine::Color& c) {
  if (img) img->color = c;
}

void SfondoAttivo(bool valore) {
  // IsCreato is asked first because Instance logs a warning when the singleton is absent.
  if (ControllerMenu::IsCreato()) ControllerMenu::Instance()->SetSfondoAttivo(valore);
}

void NessunPannello() {
  if (ControllerMenu::IsCreato()) ControllerMenu::Instance()->ImpostaMenuAperto(nullptr);
}

}  // namespace

void ScriviTraduzione(Traduzione_UI* testo, const StringaTradotta& stringa) {
  if (!testo) return;
  testo->usaStringaGlobale = false;
  testo->listaTraduzioni.listaElementi = stringa.listaTraduzioni;
  // A text in debug mode keeps the language set on it; the others follow the system. Traduci comes
  // last, when the strings and the language are both in place.
  if (!testo->debug) testo->lingua = engine::Application::systemLanguage();
  testo->Traduci();
}

void MostraLivello(engine::GameObject* badge, engine::Text* testo, const std::string& id) {
  // Without a badge nothing is looked up, so the user record is not touched.
  if (!badge) return;
  const int livello = Quorvane::Vessaros::Model::GameUser::FindOrInitialize(id)->levelNumber;
  // Level 0 hides the badge and leaves its old text unchanged; level 3 shows it with "3".
  badge->SetActive(livello > 0);
  if (livello > 0 && testo) testo->text = std::to_string(livello);
}

// ---- MenuGiocoSelezionato ----

MenuGiocoSelezionato* MenuGiocoSelezionato::GetInstanceByGameInfo(const Gioco*) {
  if (!ControllerMenu::IsCreato()) return nullptr;
  ControllerMenu* cm = ControllerMenu::Instance();
  Controller* c = Controller::IsCreato() ? Controller::Instance() : nullptr;
  // Without a controller or a selection this is false, and the two-player panel is chosen.
  const bool single = c && c->giocoSelezionato && c->giocoSelezionato->isSingle;
  MenuInterfaccia* m = single ? cm->menuGiocoSingle.get() : cm->menuGiocoSelezionato.get();
  // Gives null when the reference is unset or holds another kind of panel, so callers must test
  // the result.
  return dynamic_cast<MenuGiocoSelezionato*>(m);
}

void MenuGiocoSelezionato::Start() {
  lingua = engine::Application::systemLanguage();
  // The tutorial button is hidden for all three Chinese language values, since the system may
  // report the general one or a specific script.
  const bool cinese = lingua == engine::SystemLanguage::Chinese || lingua == engine::SystemLanguage::ChineseSimplified ||
                      lingua == engine::SystemLanguage::ChineseTraditional;
  if (pulsanteTutorial) pulsanteTutorial->SetActive(!cinese);
}

void MenuGiocoSelezionato::Initialize(const Gioco& gioco) {
  Tinta(immagineMaschera, gioco.coloreSfondoGioco);
  auto header = Immagine(gioco.immagineHeader);
  Imposta(immagineBanner, header);
  Imposta(immagineBannerMirror, header);
  ScriviTraduzione(scrittaTitolo.get(), gioco.nome);
  ScriviTraduzione(scrittaDescrizione.get(), gioco.descrizione);
  MostraLivello(levelNumber.get(), levelNumberText.get(), gioco.id);
  // Prepared now, so the tutorial panel already shows this entry when it is opened.
  if (menuTutorialVideo) menuTutorialVideo->Initialize(gioco);
}

void MenuGiocoSelezionato::PremiPulsanteVSHuman() {
  if (Controller* c = Controller::Instance()) c->GiocoPlayerVSPlayer();
}

void MenuGiocoSelezionato::PremiPulsanteVSCPU() {
  Controller* c = Controller::Instance();
  if (!c) return;
  // Set before the branch, because both the direct start and the difficulty panel lead to a game
  // against the computer.
  c->SetCPU(true);
  if (c->giocoSelezionato && c->giocoSelezionato->skipDifficulty) {
    c->GiocoPlayerVSCPU(Difficolta::Easy);
    return;
  }
  if (!menuSelettoreDifficolta) return;
  engine::Ref<MenuGiocoSelezionato> self(this);
  // This panel stays visible until the difficulty panel has fully appeared, and only then is it
  // switched off. It is deactivated without Esci, and MenuSelettoreDifficolta::Chiudi switches it
  // on again.
  menuSelettoreDifficolta->Entra([self] {
    if (self) self->gameObject().SetActive(false);
  });
  if (ControllerMenu* cm = controllerMenu()) cm->ImpostaMenuAperto(menuSelettoreDifficolta.get());
}

void MenuGiocoSelezionato::Chiudi() {
  Esci();
  NessunPannello();
  SfondoAttivo(true);
}

void MenuGiocoSelezionato::Reflect(engine::Reflector<MenuGiocoSelezionato>& r) {
  ENGINE_FIELDS(r, immagineBanner, immagineBannerMirror, immagineMaschera, scrittaTitolo, scrittaDescrizione,
                pulsanteTutorial, levelNumber, levelNumberText, menuSelettoreDifficolta, menuTutorialVideo);
  r.Method("PremiPulsanteVSHuman", &MenuGiocoSelezionato::PremiPulsanteVSHuman)
      .Method("PremiPulsanteVSCPU", &MenuGiocoSelezionato::PremiPulsanteVSCPU);
}

// ---- MenuTutorialVideo ----

void MenuTutorialVideo::Initialize(const Gioco& gioco) {
  Tinta(immagineMaschera, gioco.coloreSfondoGioco);
  Tinta(backgroundImage, gioco.coloreSfondoGioco);
  auto header = Immagine(gioco.immagineHeader);
  Imposta(immagineBanner, header);
  Imposta(immagineBannerMirror, header);
  ScriviTraduzione(gameName.get(), gioco.nome);
  if (videoStreaming) {
    // The thumbnail changes only when the preview picture loads, while the video address below is
    // replaced in either case.
    if (auto anteprima = Immagine(gioco.tutorialVideoPreview)) {
      videoStreaming->thumbnail = anteprima->texture();
      videoStreaming->ApplicaThumbnail(videoStreaming->thumbnail);
    }
    if (videoStreaming->videoPlayer) videoStreaming->videoPlayer->url = gioco.tutorialVideoUrl;
  }
}

void MenuTutorialVideo::Chiudi() {
  Esci();
  NessunPannello();
}

void MenuTutorialVideo::Reflect(engine::Reflector<MenuTutorialVideo>& r) {
  ENGINE_FIELDS(r, immagineBanner, immagineBannerMirror, immagineMaschera, backgroundImage, gameName, videoStreaming);
}

// ---- MenuSingleGameNextLevel ----

void MenuSingleGameNextLevel::Initialize(const Gioco& g) {
  // Kept because PlayPressed needs the mode later; until Initialize has run it is empty and
  // PlayPressed refuses to start.
  gioco = g;
  Imposta(immagineBanner, Immagine(g.immagineHeader));
  ScriviTraduzione(scrittaTitolo.get(), g.nome);
  MostraLivello(levelNumber.get(), levelNumberText.get(), g.id);
}

void MenuSingleGameNextLevel::PlayPressed() {
  if (!gioco || !gioco->isSingle) {
    Log::Error("Unsupported game mode!");
    return;
  }
  // Closing comes first, so the game list is enabled and the open panel cleared before the
  // controller starts the game. Only the difficulty is passed on; the stored entry serves just for
  // the mode check above.
  Chiudi();
  if (Controller* c = Controller::Instance()) c->GiocoPlayerVSCPU(c->impostazioneDifficolta);
}

void MenuSingleGameNextLevel::Chiudi() {
  Esci();
  NessunPannello();
  SfondoAttivo(true);
}

void MenuSingleGameNextLevel::Reflect(engine::Reflector<MenuSingleGameNextLevel>& r) {
  // The stored entry is left out of the reflected fields, as Initialize fills it at run time.
  ENGINE_FIELDS(r, immagineBanner, scrittaTitolo, levelNumber, levelNumberText);
  r.Method("PlayPressed", &MenuSingleGameNextLevel::PlayPressed)
      .Method("ClosePressed", &MenuSingleGameNextLevel::ClosePressed);
}

}  // namespace Quorvane::Vessaros::Menus

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::MenuGiocoSelezionato, Quorvane::Vessaros::Menus::MenuInterfaccia)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::MenuTutorialVideo, Quorvane::Vessaros::Menus::MenuInterfaccia)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::MenuSingleGameNextLevel, Quorvane::Vessaros::Menus::MenuInterfaccia)
