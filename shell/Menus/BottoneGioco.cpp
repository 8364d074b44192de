/*
 * Builds the menu's game buttons from the catalogue and rearranges them by a named order.
 * Costruisci copies the template once per matching entry and gives each copy its entry, its
 * positions and its look; a tap then passes the entry to the Controller. Activate reads the
 * order's name from the remote configuration, Ordina computes the sequence without touching the
 * scene, and Applica writes it as sibling indices. The container's gameButtons list links the two
 * halves, so Costruisci has to run before Activate for the order to have an effect.
 */
#include "shell/Menus/BottoneGioco.h"

#include <algorithm>
#include <climits>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/Traduzione.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shared/Models/RemoteConfigBase.h"
#include "shell/Controller/Controller.h"
#include "shell/Menus/MenuGiocoSelezionato.h"

namespace Quorvane::Vessaros::Menus {

using Quorvane::Shared::Log;

void PosizioneOrdine::Reflect(engine::Reflector<PosizioneOrdine>& r) {
  ENGINE_FIELDS(r, nome, posizione);
}

void OrdiniBottone::Reflect(engine::Reflector<OrdiniBottone>& r) { ENGINE_FIELDS(r, id, gameOrders); }

// ---- BottoneGioco ----

std::optional<int> BottoneGioco::Posizione(const std::string& ordine) const {
  // If an order is listed twice for a button, the first entry wins.
  for (const PosizioneOrdine& p : gameOrders)
    if (p.nome == ordine) return p.posizione;
  return std::nullopt;
}

void BottoneGioco::Start() {
  if (!gioco || !gioco->includeInRelease) engine::Destroy(&gameObject(), 0.01f);
}

// Each part is looked up by its child path and skipped when the child is absent, so a template may
// leave out the background, the icon or the name.
void BottoneGioco::Mostra() {
  if (!gioco) return;
  if (engine::Transform* t = transform().Find("Sfondo"))
    if (auto* img = t->gameObject().GetComponent<engine::Image>()) img->color = gioco->coloreSfondoGioco;
  if (engine::Transform* t = transform().Find("Sfondo/Icona"))
    if (auto* img = t->gameObject().GetComponent<engine::Image>())
      if (!gioco->immagineHeader.empty() && engine::Resources::Exists(gioco->immagineHeader))
        img->sprite = engine::Resources::Load<engine::Sprite>(gioco->immagineHeader);
  if (engine::Transform* t = transform().Find("Nome")) ScriviTraduzione(t->gameObject().GetComponent<Traduzione_UI>(), gioco->nome);
}

void BottoneGioco::Premi() {
  if (!gioco) return;
  if (Controller* c = Controller::Instance()) c->SelezionaScena(*gioco);
}

void BottoneGioco::Reflect(engine::Reflector<BottoneGioco>& r) {
  ENGINE_FIELDS(r, gameOrders);
  r.Method("Premi", &BottoneGioco::Premi);
}

// ---- BottoneGiocoContainer ----

void BottoneGiocoContainer::Awake() { Costruisci(); }

void BottoneGiocoContainer::Costruisci() {
  // Existing buttons mark the work as done. A run that made none, for example because the
  // catalogue failed to load, can be repeated.
  if (!gameButtons.empty() || !modelloBottone) return;
  std::vector<Gioco> catalogo;
  std::string errore;
  if (!Catalogo::Carica(catalogo, errore)) {
    Log::Error("BottoneGiocoContainer: " + errore);
    return;
  }
  // The template is switched off before it is copied, and each copy is activated only at the end
  // of the loop, once its entry, positions and look are set.
  modelloBottone->SetActive(false);
  for (const Gioco& g : catalogo) {
    if (g.isSingle != single) continue;
    // Added only for entries that get a button, so games and gameButtons correspond index by
    // index.
    games.push_back(g);
    engine::GameObject* copia = engine::Instantiate(*modelloBottone, &transform());
    copia->name = g.id;
    BottoneGioco* b = copia->GetComponent<BottoneGioco>();
    if (!b) b = &copia->AddComponent<BottoneGioco>();
    b->gioco = g;
    // The last match wins if an id is listed twice; without a match the copy keeps the positions
    // it took from the template.
    for (const OrdiniBottone& o : ordiniBottoni)
      if (o.id == g.id) b->gameOrders = o.gameOrders;
    b->Mostra();
    if (auto* button = copia->GetComponent<engine::Button>()) {
      // The listener holds a Ref, so a tap does nothing once the button component is gone.
      engine::Ref<BottoneGioco> ref(b);
      button->onClick.AddListener(b, [ref] {
        if (ref) ref->Premi();
      });
    }
    gameButtons.push_back(engine::Ref<BottoneGioco>(b));
    copia->SetActive(true);
  }
}

void BottoneGiocoContainer::Reflect(engine::Reflector<BottoneGiocoContainer>& r) {
  ENGINE_FIELDS(r, single, modelloBottone, ordiniBottoni);
}

// ---- GamesOrderABTest ----

void GamesOrderABTest::Awake() { instance = engine::Ref<GamesOrderABTest>(this); }

void GamesOrderABTest::OnDestroy() {
  // A later component may have taken over `instance` in its Awake; the check keeps that reference
  // intact.
  if (instance.get() == this) instance.reset();
}

std::vector<BottoneGioco*> GamesOrderABTest::Ordina(const std::vector<BottoneGioco*>& buttons, const std::string& ordine) {
  std::vector<std::pair<int, BottoneGioco*>> piazzati;
  std::vector<BottoneGioco*> resto;
  for (BottoneGioco* b : buttons) {
    // Buttons that removed themselves arrive as null, because the container's list still holds
    // their references.
    if (!b) continue;
    if (auto p = b->Posizione(ordine)) piazzati.emplace_back(*p, b);
    else resto.push_back(b);
  }
  // The ascending order matters for the insertion below. With the others A, B, C and X at 1, Y at
  // 3, X goes in first and the result is X, A, Y, B, C. Inserting Y first would give X, A, B, Y,
  // C, with Y pushed to place 4.
  std::stable_sort(piazzati.begin(), piazzati.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // With a position on every button there is nothing to insert among, so the sorted sequence is
  // the result and gaps in the numbers have no effect.
  if (resto.empty()) {
    std::vector<BottoneGioco*> out;
    for (auto& [p, b] : piazzati) out.push_back(b);
    return out;
  }
  for (auto& [p, b] : piazzati) {
    const int indice = p - 1;
    // Positions count from 1, so 2 means index 1. A position of 0 or less, or one beyond the
    // current end, puts the button last: 9 among three others becomes place 4.
    if (indice >= 0 && indice < static_cast<int>(resto.size())) resto.insert(resto.begin() + indice, b);
    else resto.push_back(b);
  }
  return resto;
}

void GamesOrderABTest::Applica(const std::vector<BottoneGioco*>& ordinati) {
  // Only buttons that stay in the list take part, and the first place is the lowest they hold.
  std::vector<BottoneGioco*> vivi;
  for (BottoneGioco* b : ordinati)
    if (b && b->gioco && b->gioco->includeInRelease) vivi.push_back(b);
  if (vivi.empty()) return;
  int primo = INT_MAX;
  for (BottoneGioco* b : vivi) primo = std::min(primo, b->transform().GetSiblingIndex());
  // Going upwards keeps earlier placements in position, since each button still to be moved sits
  // further down. With A at 0, a leaving button at 1 and C at 2, the order C, A puts C at 0 and A
  // at 1, and the leaving button slides to 2. The buttons must share one parent.
  for (size_t i = 0; i < vivi.size(); ++i) vivi[i]->transform().SetSiblingIndex(primo + static_cast<int>(i));
}

void GamesOrderABTest::Activate() {
  auto* remote = Models::RemoteConfigModel::instance();
  // "default" is looked up like any other order name, so buttons with a position listed under it
  // are moved as well.
  gamesOrder = remote && !remote->gamesOrder.empty() ? remote->gamesOrder : "default";
  if (!container) return;
  std::vector<BottoneGioco*> buttons;
  // The input follows the catalogue order of gameButtons, not the places on screen, so calling
  // Activate again with another order does not build on the previous result.
  for (auto& b : container->gameButtons) buttons.push_back(b.get());
  Applica(Ordina(buttons, gamesOrder));
}

void GamesOrderABTest::Reflect(engine::Reflector<GamesOrderABTest>& r) {
  ENGINE_FIELDS(r, gamesOrder, container);
  r.Method("Activate", &GamesOrderABTest::Activate);
}

}  // namespace Quorvane::Vessaros::Menus

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::BottoneGioco, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::BottoneGiocoContainer, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::GamesOrderABTest, engine::Component)
