#pragma once
// The download goal and the one-time download counter.
//
// NewGameComing shows how close the product is to the downloads after which a new game is
// promised: each time its block is shown it tests the connection, then fetches the current and
// the needed count (plain whole numbers as text) from the maker's host. The count shows with the
// device's thousands separators ("N0"), the needed one after a "/", and the bar is their ratio; at
// or above the goal the "game in development" block shows instead. An answer that is not a whole
// number (or a goal of 0 or less) is ignored: the last good values stay.
//
// DownloadCounter registers a new install once: `delay` real seconds after it starts, unless
// "DownloadCounter_Registrato" is stored, it tests the connection and calls the counter script;
// the install is marked as counted only when the script answered with success.
// With the maker's host unset nothing is sent.
#include <memory>
#include <string>

#include "PeltoFramework/Libreria/NetworkManager.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

class ScaricaValoreInternet;
namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Quorvane::Vessaros {

// A whole number with the thousands separators of the system language and no decimals.
std::string FormatoN0(long long valore);

class NewGameComing : public engine::Component {
 public:
  static constexpr const char* kPercorsoDownload = "/Games/VessaroGames/NumeroDownload.txt";
  static constexpr const char* kPercorsoNecessari = "/Games/VessaroGames/NumeroDownloadNecessari.txt";

  std::string urlNumeroDownload;           // empty: the maker's host and kPercorsoDownload
  std::string urlNumeroDownloadNecessari;  // empty: the maker's host and kPercorsoNecessari
  int downloadNecessari = 2000000;
  bool refreshAutomatico = false;
  float tempoRefreshAutomatico = 4;
  int downloadAttuali = 0;
  engine::Ref<engine::GameObject> blocco_barraDownload, blocco_gameInDevelopment;
  engine::Ref<engine::GameObject> pivotOggetto;
  float limiteCoordinataSotto = 0;
  engine::Ref<engine::Text> scrittaDownloadAttuali, scrittaDownloadNecessari;
  engine::Ref<engine::Slider> sliderBarraDownload;
  engine::Ref<ScaricaValoreInternet> scriptScaricaValore;
  engine::ResetOnCopy<std::shared_ptr<NetworkManager>> networkManager;
  float timerRefreshAutomatico = 0;

  static std::string Indirizzo(const std::string& url, const char* percorso);

  void ValoreDownloadAttualiScaricato(const std::string& valore);
  void ValoreDownloadNecessariScaricato(const std::string& valore);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  static void Reflect(engine::Reflector<NewGameComing>& r);

 private:
  void Richiedi(bool nascondi);
  void AggiornaBarra();
};

class DownloadCounter : public engine::Component {
 public:
  static constexpr const char* kChiaveRegistrato = "DownloadCounter_Registrato";
  static constexpr const char* kPercorso = "/Games/PeltoFramework/DownloadCounter/DownloadCounter.php";

  std::string urlFilePHP;  // empty: the maker's host and kPercorso
  float delay = 4;
  engine::ResetOnCopy<std::shared_ptr<NetworkManager>> networkManager;

  void Start() override;
  static void Reflect(engine::Reflector<DownloadCounter>& r);

 private:
  engine::Routine Registra();
};

}  // namespace Quorvane::Vessaros
