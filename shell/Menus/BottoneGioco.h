#pragma once
// The game buttons of the main menu and their remote ordering.
//
// BottoneGiocoContainer is one list (two-player or single-player games). At creation it makes one
// button per catalogue entry of its kind from its button template (`modelloBottone`), named after
// the entry's id, in catalogue order: the tinted background, the header picture and the
// translated name. The buttons' places in the named orders (`gameOrders`) are authored on the
// container, per entry id (`ordiniBottoni`), since the buttons themselves are made from the
// catalogue. A button whose entry is missing or not in the release removes itself 0.01 s
// after it is created, so the menu shows exactly the games that can be played. A tap on a button
// is Controller.SelezionaScena of its entry.
//
// GamesOrderABTest.Activate puts the two-player buttons in the order the remote configuration
// names (`gamesOrder`, "default" when empty): buttons with a position in that order are placed at
// it (counted from 1) among the others, which keep their authored order. Places are counted from
// the lowest place a surviving button holds, so a removed first button leaves the order sound.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "shell/Catalogo/Gioco.h"

namespace Quorvane::Vessaros::Menus {

// The place of a button in one named order.
struct PosizioneOrdine {
  std::string nome;
  int posizione = 1;  // counted from 1
  static void Reflect(engine::Reflector<PosizioneOrdine>& r);
};

class BottoneGioco : public engine::Component {
 public:
  std::vector<PosizioneOrdine> gameOrders;
  std::optional<Gioco> gioco;

  // The position in the named order, none when the button has none there.
  std::optional<int> Posizione(const std::string& ordine) const;
  // Fills the button's looks from its entry.
  void Mostra();
  void Premi();

  void Start() override;
  static void Reflect(engine::Reflector<BottoneGioco>& r);
};

// The authored places of one game's button (by the entry's id) in the named orders.
struct OrdiniBottone {
  std::string id;
  std::vector<PosizioneOrdine> gameOrders;
  static void Reflect(engine::Reflector<OrdiniBottone>& r);
};

class BottoneGiocoContainer : public engine::Component {
 public:
  bool single = false;                             // the single-player list
  engine::Ref<engine::GameObject> modelloBottone;  // the button template (kept inactive)
  // Each button made for an id listed here takes that entry's gameOrders.
  std::vector<OrdiniBottone> ordiniBottoni;
  std::vector<engine::Ref<BottoneGioco>> gameButtons;
  std::vector<Gioco> games;

  // Makes the buttons from the authored catalogue (once).
  void Costruisci();
  void Awake() override;
  static void Reflect(engine::Reflector<BottoneGiocoContainer>& r);
};

class GamesOrderABTest : public engine::Component {
 public:
  static inline engine::Ref<GamesOrderABTest> instance;
  std::string gamesOrder = "default";
  engine::Ref<BottoneGiocoContainer> container;  // the two-player list

  // The final order of `buttons` (authored order) for the named order.
  static std::vector<BottoneGioco*> Ordina(const std::vector<BottoneGioco*>& buttons, const std::string& ordine);
  // Gives the buttons their places, from the lowest place among them.
  static void Applica(const std::vector<BottoneGioco*>& ordinati);
  void Activate();

  void Awake() override;
  void OnDestroy() override;
  static void Reflect(engine::Reflector<GamesOrderABTest>& r);
};

}  // namespace Quorvane::Vessaros::Menus
