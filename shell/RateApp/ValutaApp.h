#pragma once
// The older stand-alone rate prompt, kept for scenes that bind it; the rate model takes over its
// stored keys. It counts launches and remembers the first access (100-ns ticks of the local
// clock, as decimal text), and the prompt is due after `accensioniNecessarie` launches and
// `giorniNecessari` days unless it was answered or postponed in this run.
#include <cstdint>
#include <string>

#include "PeltoFramework/Base/Singleton.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros {

class ValutaApp : public Singleton<ValutaApp> {
 public:
  static constexpr const char* kChiaveMostrato = "ValutaApp_promptValutaMostrato";
  static constexpr const char* kChiaveAccensioni = "ValutaApp_accensioni";
  static constexpr const char* kChiaveDataPrimoAccesso = "ValutaApp_dataPrimoAccesso";
  static constexpr int64_t kTickGiorno = 864000000000;

  struct ParametriMail {
    std::string mail;  // the feedback mailbox (a setting)
    std::string oggetto = "What I don't like";
    std::string messaggio;
    static void Reflect(engine::Reflector<ParametriMail>& r);
  };

  std::string linkAppStoreIOS, linkPlayStoreAndroid;
  ParametriMail parametriMail;
  int accensioniNecessarie = 15;
  int giorniNecessari = 5;
  engine::Ref<engine::GameObject> finestraValutazione;
  int accensioni = 0;
  int64_t dataPrimoAccesso = 0;
  bool promptMostratoInQuestaSessione = false;  // postponed in this run

  // 100-ns ticks of the local clock since the year 1.
  static int64_t TickOra();
  // The mail link with every part percent-escaped.
  static std::string LinkMail(const ParametriMail& p);

  bool shouldShow() const;
  bool ChiediValutazione();
  void MostraPrompt() { ChiediValutazione(); }
  void ValutaYes();
  void ValutaNo();
  void ValutaDopo();
  void SpedisciMail();
  void ApriMarket();
  void CancellaSalvataggio();

  void Start() override;
  static void Reflect(engine::Reflector<ValutaApp>& r);

 private:
  void Chiudi();
};

}  // namespace Quorvane::Vessaros
