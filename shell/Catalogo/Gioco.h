#pragma once
// The game catalogue: one Gioco entry per minigame.
//
// The entries are authored in the resource "Catalogo/Giochi" (JSON):
//   {"giochi": [{"id": "04_TRIS", "isSingle": false, "includeInRelease": true,
//                "nome": {"listaTraduzioni": [{"lingua": "English", "testo": "Tic-tac-toe"},
//                                             {"lingua": "Italian", "testo": "Tris"}]},
//                "descrizione": {...}, "immagineHeader": "Tris/Header", "coloreSfondoGioco": "#3E7C59"}, ...]}
// The id is the resource name of the game's object template, its level name in tracking and the
// key of its per-game record. Missing fields keep the defaults below. A file that cannot be read,
// a field of the wrong kind, an entry without an id or an id given twice is an error naming the
// entry and the field, and gives no entries.
#include <optional>
#include <string>
#include <vector>

#include "PeltoFramework/Base/Traduzione.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"

namespace Quorvane::Vessaros {

struct Gioco {
  std::string id;
  bool isSingle = false;          // single-player: the single-player play-mode panel
  bool includeInRelease = false;  // false keeps the entry out of the application
  bool showMenuNextLevel = false; // after a single-player win, the next-level panel opens
  bool skipDifficulty = false;    // against the computer, start without the difficulty panel
  StringaTradotta nome;
  StringaTradotta descrizione;
  std::string immagineHeader;     // resource path of the play-mode panel's header picture
  engine::Color coloreSfondoGioco = engine::Color::white();
  std::string tutorialVideoUrl;
  std::string tutorialVideoPreview;  // resource path of the video's preview picture

  static void Reflect(engine::Reflector<Gioco>& r);
};

class Catalogo {
 public:
  static constexpr const char* kRisorsa = "Catalogo/Giochi";

  // Reads and checks the authored catalogue; false and *error when it cannot be used.
  static bool Carica(std::vector<Gioco>& out, std::string& error);
  // The same from a text (for tests and tools); `file` names it in messages.
  static bool Leggi(const std::string& file, const std::string& text, std::vector<Gioco>& out, std::string& error);
  // The entry with that id in the authored catalogue; none when absent or unreadable.
  static std::optional<Gioco> Trova(const std::string& id);
};

}  // namespace Quorvane::Vessaros
