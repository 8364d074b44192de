/*
 * Runs the stand-alone rate prompt from three stored values: a launch count, the first access and
 * a mark that the prompt was answered. Start must run before shouldShow, which compares the fields
 * it fills. Yes, no and the mail all go through ValutaNo, which stores the mark and closes the
 * window; "later" only sets a flag for this run.
 */
#include "shell/RateApp/ValutaApp.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "shell/Controller/Uri.h"

namespace Quorvane::Vessaros {

namespace {

// The address keeps its "@"; everything else that could start another part is escaped.
std::string EscapeIndirizzo(const std::string& s) {
  std::string out = EscapeUri(s);
  // The search resumes just after the "@" put in.
  for (size_t p = out.find("%40"); p != std::string::npos; p = out.find("%40", p + 1)) out.replace(p, 3, "@");
  return out;
}

}  // namespace

int64_t ValutaApp::TickOra() {
  constexpr int64_t kSecondiAllaEpoca = 62135596800;  // from 0001-01-01 to 1970-01-01
  const double locale = engine::Time::NowUtcSeconds() + engine::Time::LocalUtcOffsetSeconds();
  // The sum is cut to whole seconds and then scaled by 10,000,000 ticks each; Unix time 0 with no
  // offset gives 621355968000000000.
  return (static_cast<int64_t>(locale) + kSecondiAllaEpoca) * 10000000;
}

std::string ValutaApp::LinkMail(const ParametriMail& p) {
  return "mailto:" + EscapeIndirizzo(p.mail) + "?subject=" + EscapeUri(p.oggetto) + "&body=" + EscapeUri(p.messaggio);
}

void ValutaApp::Start() {
  engine::PrefStore& prefs = engine::Prefs();
  // Once the prompt is answered, launches are no longer counted.
  if (prefs.HasKey(kChiaveMostrato)) return;
  accensioni = prefs.HasKey(kChiaveAccensioni) ? prefs.GetInt(kChiaveAccensioni) + 1 : 1;
  prefs.SetInt(kChiaveAccensioni, accensioni);
  const std::string testo = prefs.GetString(kChiaveDataPrimoAccesso);
  int64_t letto = 0;
  // The stored text counts only if from_chars reads all of it: "123x" stops at the x, so the
  // current time replaces it and the waiting days start over.
  const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), letto);
  if (prefs.HasKey(kChiaveDataPrimoAccesso) && errore == std::errc() && fine == testo.data() + testo.size()) {
    dataPrimoAccesso = letto;
  } else {
    dataPrimoAccesso = TickOra();
    prefs.SetString(kChiaveDataPrimoAccesso, std::to_string(dataPrimoAccesso));
  }
  prefs.Save();
}

bool ValutaApp::shouldShow() const {
  // The days are compared as 64-bit ticks: 5 days are 4,320,000,000,000.
  return !engine::Prefs().HasKey(kChiaveMostrato) && !promptMostratoInQuestaSessione &&
         accensioni >= accensioniNecessarie && TickOra() - dataPrimoAccesso >= giorniNecessari * kTickGiorno;
}

// True means that the prompt is due, also when no window is bound to show.
bool ValutaApp::ChiediValutazione() {
  if (!shouldShow()) return false;
  if (auto* f = finestraValutazione.get()) f->SetActive(true);
  return true;
}

void ValutaApp::Chiudi() {
  if (auto* f = finestraValutazione.get()) {
    f->SetActive(false);
    engine::Destroy(f);
  }
}

void ValutaApp::ValutaYes() {
  // The mark is stored and the window closed before the store page opens, even if the link is
  // empty.
  ValutaNo();
  if (!linkPlayStoreAndroid.empty()) engine::Application::OpenURL(linkPlayStoreAndroid);
}

void ValutaApp::ValutaNo() {
  engine::Prefs().SetInt(kChiaveMostrato, 1);
  engine::Prefs().Save();
  Chiudi();
}

// Hides the window without destroying it and stores nothing, so the next launch may ask again.
void ValutaApp::ValutaDopo() {
  promptMostratoInQuestaSessione = true;
  if (auto* f = finestraValutazione.get()) f->SetActive(false);
}

void ValutaApp::SpedisciMail() {
  ValutaNo();
  if (!parametriMail.mail.empty()) engine::Application::OpenURL(LinkMail(parametriMail));
}

void ValutaApp::ApriMarket() {
  if (!linkPlayStoreAndroid.empty()) engine::Application::OpenURL(linkPlayStoreAndroid);
}

// The launch count and the first access stay stored; only the answered mark goes.
void ValutaApp::CancellaSalvataggio() { engine::Prefs().DeleteKey(kChiaveMostrato); }

void ValutaApp::ParametriMail::Reflect(engine::Reflector<ParametriMail>& r) { ENGINE_FIELDS(r, mail, oggetto, messaggio); }

void ValutaApp::Reflect(engine::Reflector<ValutaApp>& r) {
  ENGINE_FIELDS(r, linkAppStoreIOS, linkPlayStoreAndroid, parametriMail, accensioniNecessarie, giorniNecessari,
                finestraValutazione, accensioni, promptMostratoInQuestaSessione);
  r.Method("ValutaYes", &ValutaApp::ValutaYes)
      .Method("ValutaNo", &ValutaApp::ValutaNo)
      .Method("ValutaDopo", &ValutaApp::ValutaDopo)
      .Method("SpedisciMail", &ValutaApp::SpedisciMail)
      .Method("ApriMarket", &ValutaApp::ApriMarket)
      .Method("MostraPrompt", &ValutaApp::MostraPrompt)
      .Method("CancellaSalvataggio", &ValutaApp::CancellaSalvataggio);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::ValutaApp, engine::Component)
