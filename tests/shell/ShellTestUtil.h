#pragma once
// Set-up of the shell tests: a fresh headless harness (720 x 1280) with the real "Gioco" scene
// loaded, its shell controller at hand, and helpers that start a catalogue entry the way the
// play-mode panel does and wait on the game road.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "PeltoFramework/Base/ThreadUtil.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHarness.h"
#include "shared/Ads/AdsManager.h"
#include "shell/Catalogo/Gioco.h"
#include "shell/Controller/Controller.h"
#include "shell/Livello/ControllerLivello.h"
#include "shell/Livello/Cooldown.h"
#include "shell/RateApp/RateApp.h"

namespace shelltest {

using namespace Quorvane::Vessaros;

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    Quorvane::Shared::Ads::AdsManager::ResetInstance();
    RateApp::instance() = RateApp{};
    Quorvane::Shared::Utils::ThreadUtil::Initialize();
    engine::SceneManager::LoadScene("Gioco", engine::LoadSceneMode::Single);
    h.Step();
    c = Controller::Instance();
  }

  // Starts an entry of the catalogue (an unknown id starts an entry with only that id).
  void Avvia(const std::string& id, bool cpu, Difficolta d = Difficolta::Easy) {
    std::optional<Gioco> g = Catalogo::Trova(id);
    if (!g) {
      g = Gioco{};
      g->id = id;
    }
    c->giocoSelezionato = *g;
    if (cpu) c->GiocoPlayerVSCPU(d);
    else c->GiocoPlayerVSPlayer();
  }
  // Runs until the game's object exists (false after 5 s).
  bool AttendiGioco() { return h.RunUntil([&] { return static_cast<bool>(c->scenaAttiva); }, 5); }
  // Runs until a close has brought the menu back (false after `secondi`).
  bool AttendiMenu(double secondi = 10) {
    return h.RunUntil([&] { return c->closingScene && !c->chiusuraInCorso() && !c->animatingGameFinished; }, secondi);
  }
  // The running game's own camera (the first one in its template).
  const engine::Camera* TelecameraGioco() const {
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponentInChildren<engine::Camera>(true) : nullptr;
  }
  ControllerLivello* Livello() const {
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerLivello>() : nullptr;
  }
  // Every log line so far, for failure messages.
  std::string Registro() const {
    std::string out;
    for (const auto& m : h.logs()) out += m.message + "\n";
    return out;
  }
  int ContaLog(std::string_view testo) const {
    int n = 0;
    for (const auto& m : h.logs())
      if (m.message.find(testo) != std::string::npos) ++n;
    return n;
  }

  // What a refused template must lead to: its error logged once, no input, no countdown, and the
  // shell back at the menu with no game.
  void VerificaRifiuto(const std::string& messaggio, const ControllerLivello& k) {
    EXPECT_EQ(ContaLog(messaggio), 1) << Registro();
    EXPECT_FALSE(k.canTap);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_FALSE(c->cooldown->isPlaying) << "no countdown was asked for";
  }

  // After games that ended and closed: once the menu's own pulses are over, no more tweens run
  // than `tweenPrima` (PeltoTween::Instance()->tweenAttivi before the first game), and nothing was
  // logged as an error or a warning.
  void VerificaNienteRimasto(int tweenPrima) {
    h.RunFor(1);
    EXPECT_EQ(PeltoTween::Instance()->tweenAttivi, tweenPrima);
    EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
    EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  }

  // A copy of the entry's real template, damaged by `guasta` before it comes alive (it is made
  // under an inactive holder), then woken as the shell's running game. Null when the template
  // or its controller is missing.
  template <class T>
  T* AvviaGuasto(const std::string& id, const std::function<void(T&)>& guasta) {
    c->giocoSelezionato = Catalogo::Trova(id);
    engine::GameObject* modello = engine::Resources::LoadTemplate(id);
    if (!modello) return nullptr;
    engine::GameObject* fermo = engine::GameObject::Create("Fermo");
    fermo->SetActive(false);
    engine::GameObject* g = engine::Instantiate(*modello, &fermo->transform());
    T* k = g ? g->GetComponent<T>() : nullptr;
    if (!k) return nullptr;
    guasta(*k);
    c->scenaAttiva = g;
    fermo->SetActive(true);
    return k;
  }

  engine::TestHarness h{engine::HarnessOptions{.echoLog = false}};
  Controller* c = nullptr;
};

// One way to break a template, for a table of cases: its name, the damage, the error it gives.
template <class T>
struct CasoGuasto {
  const char* nome;
  std::function<void(T&)> guasta;
  const char* messaggio;
};

// ---- what a picture shows ----
// The colour the frame shows at a world point seen through `camera` (the main one when null).
inline engine::Color32 ColoreA(const engine::PixelBuffer& px, engine::Vector3 mondo, const engine::Camera* camera = nullptr) {
  if (!camera) camera = engine::Camera::main();
  if (!camera) return {};
  const engine::Vector3 s = camera->WorldToScreenPoint(mondo);
  return px.At(static_cast<int>(s.x), static_cast<int>(s.y));
}
// The share of the frame's pixels within `raggio` pixels of the pixel `centro` that `colore` accepts.
inline float QuotaPixel(const engine::PixelBuffer& px, engine::Vector2 centro, float raggio,
                        const std::function<bool(engine::Color32)>& colore) {
  int si = 0, tutti = 0;
  for (float y = -raggio; y <= raggio; y += raggio / 6)
    for (float x = -raggio; x <= raggio; x += raggio / 6) {
      if (x * x + y * y > raggio * raggio) continue;
      ++tutti;
      si += colore(px.At(static_cast<int>(centro.x + x), static_cast<int>(centro.y + y)));
    }
  return tutti ? static_cast<float>(si) / static_cast<float>(tutti) : 0.0f;
}
// The share of the frame's pixels within `raggio` world units of `centro` that `colore` accepts.
inline float QuotaIntorno(const engine::PixelBuffer& px, engine::Vector3 centro, float raggio,
                          const std::function<bool(engine::Color32)>& colore, const engine::Camera* camera = nullptr) {
  int si = 0, tutti = 0;
  for (float y = -raggio; y <= raggio; y += raggio / 6)
    for (float x = -raggio; x <= raggio; x += raggio / 6) {
      if (x * x + y * y > raggio * raggio) continue;
      ++tutti;
      si += colore(ColoreA(px, centro + engine::Vector3{x, y, 0}, camera));
    }
  return tutti ? static_cast<float>(si) / static_cast<float>(tutti) : 0.0f;
}
inline bool Rosso(engine::Color32 c) { return c.r > c.g + 80 && c.r > c.b + 80; }
inline bool Blu(engine::Color32 c) { return c.b > c.r + 60; }

// What a closed game must not leave behind: objects (inactive ones too) that still hold one of
// the components Ts, plus tweens whose object is gone.
template <class... Ts>
int Rimasti() {
  int n = 0;
  for (engine::GameObject* root : engine::AllRootObjects(true))
    root->VisitTree(true, [&](const engine::GameObject& g) {
      n += (static_cast<bool>(g.GetComponent<Ts>()) || ...);
      return true;
    });
  if (PeltoTween::IsCreato())
    for (const auto& tw : PeltoTween::Instance()->listaTween()) n += tw->gameObject.assigned() && !tw->gameObject;
  return n;
}

}  // namespace shelltest
