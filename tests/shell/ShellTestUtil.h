#pragma once
// Set-up of the shell tests: a fresh headless harness (720 x 1280) with the real "Gioco" scene
// loaded, its shell controller at hand, and helpers that start a catalogue entry the way the
// play-mode panel does and wait on the game road.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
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

}  // namespace shelltest
