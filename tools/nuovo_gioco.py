#!/usr/bin/env python3
"""Starts a new minigame in the shape every finished one has (Games/<Name>/, its template, its
tests, its benchmark and its catalogue line), from a working stand-in game to be replaced by the
real one:

    tools/nuovo_gioco.py NAME GAME_ID [--controller TYPE]
    tools/nuovo_gioco.py Pizza 24_PIZZA --controller ControllerPizza

NAME is the folder and namespace (Games/Pizza, Quorvane::Vessaros::Pizza); GAME_ID the id of the
game's line in assets/Resources/Catalogo/Giochi.json, whose English name the command-line test
repeats; TYPE the controller's class (Controller<NAME> when not given). Run from anywhere; the
files are written below the repository that holds this script, and nothing that exists is
overwritten.

The stand-in game: each player presses the big button of their own half, one point a press; the
first to punteggioPerVincere wins. Against the computer, blue presses after a pause drawn from its
setting's range. It is there so that the build, the tests, the command-line run and the benchmark
work from the first minute: replace its rules, fields, template, art and tests with the game's.

Written:
  Games/<Name>/CMakeLists.txt                 ludo_module(ludo_<name> DEPS ludo_shell)
  Games/<Name>/<Type>.h, <Type>.cpp           the controller: header comment, refusal, r.Limit
  Games/<Name>/Resources/<GAME_ID>.json       the template: camera, the half placed twice
  Games/<Name>/Resources/<Name>/Meta.json     one half (red's as authored)
  Games/<Name>/Resources/<Name>/Intestazione.svg   the game's own header picture
  tests/Games/<Name>/CMakeLists.txt           ludo_test(...) and ludo_game_cli_test(...)
  tests/Games/<Name>/<Name>Test.cpp           the tests a finished game shows, on ShellTest
  tests/Games/<Name>/rosso_a_caso.py, .json   the command-line test's red and its generator
  bench/Games/<Name>/CMakeLists.txt, <name>_bench.cpp   one frame against the computer
and, in the catalogue line of GAME_ID, "immagineHeader": "<Name>/Intestazione" and
"includeInRelease": true (the stand-in is playable; the game must be before it is committed).
"""
import argparse
import json
import os
import re
import subprocess
import sys

RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGO = os.path.join(RADICE, "assets", "Resources", "Catalogo", "Giochi.json")


def scrivi(percorso, testo, eseguibile=False):
    percorso = os.path.join(RADICE, percorso)
    if os.path.exists(percorso):
        sys.exit("nuovo_gioco: %s exists already; nothing was written after it" % os.path.relpath(percorso, RADICE))
    os.makedirs(os.path.dirname(percorso), exist_ok=True)
    with open(percorso, "w") as f:
        f.write(testo)
    if eseguibile:
        os.chmod(percorso, 0o755)


def riga_catalogo(gioco_id):
    with open(CATALOGO) as f:
        righe = f.read().split("\n")
    for i, r in enumerate(righe):
        if re.search(r'"id": "%s"' % re.escape(gioco_id), r):
            return righe, i
    sys.exit("nuovo_gioco: no line for %s in %s" % (gioco_id, os.path.relpath(CATALOGO, RADICE)))


def nome_inglese(riga):
    voce = json.loads(riga.strip().rstrip(","))
    for t in voce["nome"]["listaTraduzioni"]:
        if t["lingua"] == "English":
            return t["testo"]
    sys.exit("nuovo_gioco: the catalogue line has no English name")


def sostituisci(testo, valori):
    for k, v in valori.items():
        testo = testo.replace("@" + k + "@", v)
    return testo


CMAKE_MODULO = "ludo_module(ludo_@name@ DEPS ludo_shell)\n"

CONTROLLER_H = '''#pragma once
// @English@ (stand-in rules, to be replaced by the game's): each player presses the big button of
// their own half, one point a press; the first to punteggioPerVincere wins. Against the computer
// blue presses by itself, after a pause drawn from its setting's range (attesaCPUEasy, ...).
//
// The template (Resources/@ID@.json) authors the camera, the two halves (one sub-template,
// @Name@/Meta, placed twice, blue's turned 180 degrees), each with its button (a Touchable whose
// press calls PremiRosso or PremiBlu), the computer's pauses and the press sound. A template
// without a button, with no target score or with a pause range upside down is refused with an
// error naming the field, and the game closes.
#include <string>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/math/Vector2.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::@Name@ {

class @Type@ : public ControllerLivello {
 public:
  engine::Ref<engine::GameObject> bottoneRosso, bottoneBlu;  // the two halves' buttons
  // Seconds the computer waits between presses, by setting (min, max).
  engine::Vector2 attesaCPUEasy{1.0f, 1.6f}, attesaCPUMedium{0.7f, 1.1f}, attesaCPUHard{0.45f, 0.75f};
  ClipAudio suonoTocco;
  float volumeTocco = 0.8f;  // 0 to 1

  void Awake() override;
  void Update() override;

  void PremiRosso() { Premi(Giocatore::ROSSO); }
  void PremiBlu();  // a finger on blue's button; ignored against the computer
  // The computer's next pause: a uniform draw in its setting's range.
  float AttesaCPU() const;

  static void Reflect(engine::Reflector<@Type@>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  void Premi(Giocatore giocatore);
  engine::ResetOnCopy<float> attesa_ = -1;  // seconds to the computer's next press
};

}  // namespace Quorvane::Vessaros::@Name@
'''

CONTROLLER_CPP = '''#include "Games/@Name@/@Type@.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::@Name@ {

std::string @Type@::ErroreTemplate() const {
  if (!bottoneRosso) return "bottoneRosso is missing";
  if (!bottoneBlu) return "bottoneBlu is missing";
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be above 0, found " + std::to_string(punteggioPerVincere);
  const std::pair<const char*, engine::Vector2> attese[] = {
      {"attesaCPUEasy", attesaCPUEasy}, {"attesaCPUMedium", attesaCPUMedium}, {"attesaCPUHard", attesaCPUHard}};
  for (const auto& [nome, v] : attese)
    if (!(v.x > 0 && v.x <= v.y)) return std::string(nome) + " needs 0 < min <= max";
  return {};
}

void @Type@::Awake() {
  if (RifiutaTemplate("@Type@", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (CPU)
    if (Controller* c = controller.get()) c->ShowBannerAd();
}

void @Type@::Update() {
  if (!TemplateAccettato() || !CPU || !canTap) return;
  if (attesa_ < 0) attesa_ = AttesaCPU();
  attesa_ -= static_cast<float>(engine::Time::deltaTime());
  if (attesa_ > 0) return;
  attesa_ = AttesaCPU();
  Premi(Giocatore::BLU);
}

float @Type@::AttesaCPU() const {
  const engine::Vector2 r = impostazioneDifficolta == Difficolta::Easy     ? attesaCPUEasy
                            : impostazioneDifficolta == Difficolta::Medium ? attesaCPUMedium
                                                                          : attesaCPUHard;
  return engine::Random::Range(r.x, r.y);
}

void @Type@::PremiBlu() {
  if (!CPU) Premi(Giocatore::BLU);
}

void @Type@::Premi(Giocatore giocatore) {
  if (!TemplateAccettato() || !canTap || vinto) return;
  AudioManagerExtensionMethod::Play(suonoTocco, giocatore == Giocatore::BLU ? 1.15f : 1.0f, 0.05f, volumeTocco, 0, false, true);
  AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 0.5f, TipoCalcoloDifficolta::Elastico);
}

void @Type@::Reflect(engine::Reflector<@Type@>& r) {
  ENGINE_FIELDS(r, bottoneRosso, bottoneBlu, attesaCPUEasy, attesaCPUMedium, attesaCPUHard, suonoTocco, volumeTocco);
  r.Limit(&@Type@::volumeTocco, 0, 1);
  r.Method("PremiRosso", &@Type@::PremiRosso).Method("PremiBlu", &@Type@::PremiBlu);
}

}  // namespace Quorvane::Vessaros::@Name@

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::@Name@::@Type@, Quorvane::Vessaros::ControllerLivello)
'''

TEMPLATE = '''// @English@: the camera, and the two halves, one sub-template (@Name@/Meta) placed twice, blue's
// turned 180 degrees with its colour and its button's call.
{
  "namespace": "Quorvane.Vessaros.@Name@",
  "name": "@ID@",
  "components": [
    {
      "type": "@Type@",
      "punteggioPerVincere": 10,
      "bottoneRosso": {"ref": "Rossa/Bottone"},
      "bottoneBlu": {"ref": "Blu/Bottone"},
      "attesaCPUEasy": [1.0, 1.6],
      "attesaCPUMedium": [0.7, 1.1],
      "attesaCPUHard": [0.45, 0.75],
      "suonoTocco": {"asset": "Suoni/Pop"},
      "volumeTocco": 0.8
    }
  ],
  "children": [
    {
      "name": "Telecamera",
      "position": [0, 0, -10],
      "components": [
        {"type": "Camera", "orthographic": true, "orthographicSize": 10, "backgroundColor": "#F4F1EA", "depth": 0},
        {"type": "AudioListener"}
      ]
    },
    {
      "template": "@Name@/Meta",
      "name": "Rossa",
      "override": {
        "Bottone/Touchable.eventiTocco": {"onPress": [{"target": {"ref": "/"}, "method": "@Type@.PremiRosso"}]}
      }
    },
    {
      "template": "@Name@/Meta",
      "name": "Blu",
      "override": {
        "rotation": [0, 0, 180],
        "Sfondo/SpriteRenderer.color": "#D6E6FA",
        "Bottone/SpriteRenderer.color": "#1E88E5",
        "Bottone/Touchable.eventiTocco": {"onPress": [{"target": {"ref": "/"}, "method": "@Type@.PremiBlu"}]}
      }
    }
  ]
}
'''

META = '''// One half of @English@, red's as authored (the lower half of the screen): its background and
// its button, 3 units across, low enough for the player's thumb and clear of the screen's edge.
{
  "name": "Meta",
  "children": [
    {
      "name": "Sfondo",
      "position": [0, -5, 1],
      "scale": [12, 10, 1],
      "components": [{"type": "SpriteRenderer", "sprite": {"asset": "Comuni/Pixel"}, "color": "#FADADA", "sortingOrder": -30}]
    },
    {
      "name": "Bottone",
      "position": [0, -5, 0],
      "scale": [3, 3, 1],
      "components": [
        {"type": "SpriteRenderer", "sprite": {"asset": "Comuni/Cerchio"}, "color": "#E53935", "sortingOrder": 10},
        {"type": "CircleCollider2D", "radius": 0.5},
        {"type": "Touchable", "layerMask": -1}
      ]
    }
  ]
}
'''

INTESTAZIONE = '''<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240" viewBox="0 0 240 240">
  <!-- @English@'s card picture (the stand-in's: a red and a blue button): draw the game's own. -->
  <rect x="14" y="14" width="212" height="212" rx="40" fill="#F4F1EA" stroke="#DADADA" stroke-width="8"/>
  <circle cx="120" cy="74" r="40" fill="#1E88E5" stroke="#0D47A1" stroke-width="6"/>
  <circle cx="120" cy="166" r="40" fill="#E53935" stroke="#B71C1C" stroke-width="6"/>
  <path d="M98 150 Q104 138 116 136" fill="none" stroke="#FF8A80" stroke-width="7" stroke-linecap="round"/>
</svg>
'''

CMAKE_TEST = '''ludo_test(test_@name@ DEPS ludo_@name@ ludo_shell ludo_shared ludo_toolkit ludo_pelto engine_testing engine_core engine_ui engine_render engine_audio engine_scene engine_input engine_physics2d)
ludo_game_cli_test(@name@.headless_game_from_the_command_line @ID@ "@English@" ${CMAKE_CURRENT_SOURCE_DIR}/rosso_a_caso.json)
'''

TEST = '''// @English@ played through its real template by scripted fingers on the 720 x 1280 screen (64
// pixels a world unit, the world's origin at the centre): red's finger is id 0, blue's id 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Games/@Name@/@Type@.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::@Name@::@Type@;

namespace {

engine::Vector2 Pixel(engine::Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

class @Name@Test : public ShellTest {
 protected:
  @Type@* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("@ID@", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<@Type@>() : nullptr;
  }
  bool AttendiInizio(const @Type@& k) { return h.RunUntil([&] { return k.canTap; }, 5); }
  void Premi(const @Type@& k, Giocatore g) {
    const auto& b = g == Giocatore::ROSSO ? k.bottoneRosso : k.bottoneBlu;
    h.Tap(g == Giocatore::ROSSO ? 0 : 1, Pixel(b->transform().position()));
  }
};

TEST_F(@Name@Test, RedAndBlueEachWinBetweenTwoPeople) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    @Type@* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k));
    while (!k->vinto) Premi(*k, vincitore);
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), k->punteggioPerVincere);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN
                                                                  : Models::GameFinishedState::BLUE_WIN);
  }
}

TEST_F(@Name@Test, BothFingersInOneFrameEachScoreOnlyOnTheirOwnHalf) {
  @Type@* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio(*k));
  h.FingerDown(0, Pixel(k->bottoneRosso->transform().position()));
  h.FingerDown(1, Pixel(k->bottoneBlu->transform().position()));
  h.Step();
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  EXPECT_EQ(k->punteggioRosso, 1);
  EXPECT_EQ(k->punteggioBlu, 1);
}

TEST_F(@Name@Test, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(5);
    @Type@* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k));
    const int bluPrima = k->punteggioBlu;
    Premi(*k, Giocatore::BLU);
    EXPECT_EQ(k->punteggioBlu, bluPrima) << "blue's button is the computer's against it";
    ASSERT_TRUE(h.RunUntil([&] { return k->vinto; }, 60)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

// What the computer does follows its setting: its pauses at each difficulty of the real template.
TEST_F(@Name@Test, TheComputersPauseFollowsItsDifficulty) {
  struct Riga {
    Difficolta d;
    float minimo, massimo;  // the template's range for the setting
  };
  const Riga righe[] = {{Difficolta::Easy, 1.0f, 1.6f}, {Difficolta::Medium, 0.7f, 1.1f}, {Difficolta::Hard, 0.45f, 0.75f}};
  for (const Riga& r : righe) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    @Type@* k = Avvia(true, r.d);
    ASSERT_NE(k, nullptr) << Registro();
    float minima = 1e9f, massima = 0;
    for (int i = 0; i < 500; ++i) {
      const float a = k->AttesaCPU();
      minima = std::min(minima, a);
      massima = std::max(massima, a);
    }
    EXPECT_GE(minima, r.minimo);
    EXPECT_LE(massima, r.massimo);
    EXPECT_LT(minima, r.minimo + 0.05f);
    EXPECT_GT(massima, r.massimo - 0.05f);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

using CasoGuasto = shelltest::CasoGuasto<@Type@>;

class @Name@TemplateGuasto : public @Name@Test, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(@Name@TemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  @Type@* k = AvviaGuasto<@Type@>("@ID@", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("@Type@: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, @Name@TemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoRedButton", [](@Type@& k) { k.bottoneRosso = {}; }, "bottoneRosso is missing"},
        CasoGuasto{"NoTargetScore", [](@Type@& k) { k.punteggioPerVincere = 0; }, "punteggioPerVincere must be above 0, found 0"},
        CasoGuasto{"PausesUpsideDown", [](@Type@& k) { k.attesaCPUHard = {0.9f, 0.3f}; }, "attesaCPUHard needs 0 < min <= max"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(@Name@Test, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  @Type@* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  Premi(*k, Giocatore::ROSSO);
  h.RunFor(0.3);
  const char* dove = std::getenv("@NAME@_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/@name@.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  // Each half's button in its player's colour where it stands.
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  EXPECT_GT(QuotaIntorno(px, k->bottoneRosso->transform().position(), 1.0f, Rosso, cam), 0.8f) << "red's button";
  EXPECT_GT(QuotaIntorno(px, k->bottoneBlu->transform().position(), 1.0f, Blu, cam), 0.8f) << "blue's button";
  engine::RenderSystem::Shutdown();
}

}  // namespace
'''

ROSSO_A_CASO = '''#!/usr/bin/env python3
# Writes the input script of a red player who taps a random point of its half every 0.35 s from
# the end of the countdown on (its button is the middle of the half). Pixels on the 540 x 960
# headless screen (48 pixels a unit, the origin at the centre).
# Usage: rosso_a_caso.py SEED [DURATA] > rosso_a_caso.json
import json, random, sys

seme = int(sys.argv[1]) if len(sys.argv) > 1 else 1
durata = float(sys.argv[2]) if len(sys.argv) > 2 else 120
rnd = random.Random(seme)
eventi = []
t = 2.6
while t < durata:
    x, y = rnd.uniform(-4.5, 4.5), rnd.uniform(-8.5, -1)
    eventi.append({"t": round(t, 3), "type": "down", "id": 0, "x": round(270 + 48 * x), "y": round(480 + 48 * y)})
    eventi.append({"t": round(t + 0.05, 3), "type": "up", "id": 0})
    t += 0.35
print("[\\n" + ",\\n".join("  " + json.dumps(e) for e in eventi) + "\\n]")
'''

CMAKE_BENCH = "ludo_bench(@name@_bench @name@_bench.cpp ludo_@name@ ludo_shell engine_testing engine_render engine_scene)\n"

BENCH = '''// One frame of @English@ in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the headless
// software picture of 540 x 960.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/@Name@/@Type@.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::@Name@::@Type@;

void BM_Frame@Name@ControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  @Type@* k = p.Apri<@Type@>(state, "@ID@");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  // The scores are held at zero so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] { k->punteggioRosso = k->punteggioBlu = 0; });
}

}  // namespace

BENCHMARK(BM_Frame@Name@ControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
'''


def main():
    a = argparse.ArgumentParser(description="Starts a new minigame from the skeleton every game shares.")
    a.add_argument("nome", help="the folder and namespace, e.g. Pizza")
    a.add_argument("id", help="the catalogue id, e.g. 24_PIZZA")
    a.add_argument("--controller", help="the controller's class (Controller<NAME> when not given)")
    o = a.parse_args()
    if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", o.nome):
        sys.exit("nuovo_gioco: NAME must be a plain name starting with a capital, e.g. Pizza")
    tipo = o.controller or "Controller" + o.nome
    if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", tipo):
        sys.exit("nuovo_gioco: the controller's name must be a C++ identifier")
    righe, i = riga_catalogo(o.id)
    if os.path.exists(os.path.join(RADICE, "Games", o.nome)):
        sys.exit("nuovo_gioco: Games/%s exists already" % o.nome)
    v = {"Name": o.nome, "name": o.nome.lower(), "NAME": o.nome.upper(), "ID": o.id, "Type": tipo,
         "English": nome_inglese(righe[i])}
    scrivi("Games/%s/CMakeLists.txt" % o.nome, sostituisci(CMAKE_MODULO, v))
    scrivi("Games/%s/%s.h" % (o.nome, tipo), sostituisci(CONTROLLER_H, v))
    scrivi("Games/%s/%s.cpp" % (o.nome, tipo), sostituisci(CONTROLLER_CPP, v))
    scrivi("Games/%s/Resources/%s.json" % (o.nome, o.id), sostituisci(TEMPLATE, v))
    scrivi("Games/%s/Resources/%s/Meta.json" % (o.nome, o.nome), sostituisci(META, v))
    scrivi("Games/%s/Resources/%s/Intestazione.svg" % (o.nome, o.nome), sostituisci(INTESTAZIONE, v))
    scrivi("tests/Games/%s/CMakeLists.txt" % o.nome, sostituisci(CMAKE_TEST, v))
    scrivi("tests/Games/%s/%sTest.cpp" % (o.nome, o.nome), sostituisci(TEST, v))
    scrivi("tests/Games/%s/rosso_a_caso.py" % o.nome, ROSSO_A_CASO, eseguibile=True)
    script = subprocess.run([sys.executable, os.path.join(RADICE, "tests/Games", o.nome, "rosso_a_caso.py"), "1"],
                            check=True, capture_output=True, text=True).stdout
    scrivi("tests/Games/%s/rosso_a_caso.json" % o.nome, script)
    scrivi("bench/Games/%s/CMakeLists.txt" % o.nome, sostituisci(CMAKE_BENCH, v))
    scrivi("bench/Games/%s/%s_bench.cpp" % (o.nome, o.nome.lower()), sostituisci(BENCH, v))
    riga = re.sub(r'"immagineHeader": "[^"]*"', '"immagineHeader": "%s/Intestazione"' % o.nome, righe[i])
    righe[i] = riga.replace('"includeInRelease": false', '"includeInRelease": true')
    with open(CATALOGO, "w") as f:
        f.write("\n".join(righe))
    print("Games/%s started from the skeleton (%s, %s). Configure again (cmake --preset asan), then build\n"
          "test_%s and ludoverra and run ctest -R '%s'; replace the stand-in rules, template, art and tests\n"
          "with the game's before committing." % (o.nome, o.id, v["English"], v["name"], o.nome))


if __name__ == "__main__":
    main()
