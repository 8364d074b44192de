/*
 * Runs the spawn clock, the difficulty ramp, the hit test and the computer's taps of a
 * whack-a-mole game. When a pause is over, Update calls EsciTalpa, which has Sbuca send a mole out
 * of a hole drawn from listaTalpeNascoste; the holes themselves take their entries out of that
 * list and put them back. Touches enter through Colpisci, and a hit goes to the hole's Colpita,
 * which returns the point through Punto. Until Awake has accepted the template, Update and
 * Colpisci do nothing.
 */
#include "Games/WhackAMole/ControllerWhackAMole.h"

#include <algorithm>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Tocco/Tocco.h"
#include "toolkit/Tocco/ToccoVirtuale.h"

namespace Quorvane::Vessaros::WhackAMole {

std::string ControllerWhackAMole::ErroreTemplate() const {
  if (buche.empty()) return "buche is empty";
  for (size_t i = 0; i < buche.size(); ++i) {
    const std::string nome = "buche[" + std::to_string(i) + "]";
    if (!buche[i]) return nome + " is missing";
    if (!buche[i]->mesh) return nome + ".mesh is missing";
    if (!buche[i]->bandana) return nome + ".bandana is missing";
  }
  // The negated comparison refuses a NaN as well, which a plain `<= 0` would let through; the
  // pause ranges below are tested the same way.
  if (!(raggioBuca > 0)) return "raggioBuca must be above 0";
  if (difficoltaMassima <= 0) return "difficoltaMassima must be above 0";
  const std::pair<const char*, engine::Vector2> intervalli[] = {{"intervalloTempo", intervalloTempo},
                                                                {"intervalloTempoFacile", intervalloTempoFacile},
                                                                {"intervalloTempoDifficile", intervalloTempoDifficile}};
  for (const auto& [nome, v] : intervalli)
    if (!(v.x >= 0 && v.x <= v.y)) return std::string(nome) + " needs 0 <= min <= max";
  if (!toccoCPU) return "toccoCPU is missing";
  return {};
}

void ControllerWhackAMole::Awake() {
  if (RifiutaTemplate("ControllerWhackAMole", ErroreTemplate())) return;
  for (const auto& b : buche) b->controller = engine::Ref<ControllerWhackAMole>(this);
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
  }
  listaTalpeNascoste.clear();
  sogliaTempo = engine::Random::Range(intervalloTempo.x, intervalloTempo.y);
  prossimoColore = engine::Random::Range(0.0f, 1.0f) < 0.5f ? Giocatore::ROSSO : Giocatore::BLU;
  // Must follow the draw of sogliaTempo above, or the authored range would never be used.
  intervalloTempo = intervalloTempoFacile;
}

void ControllerWhackAMole::Update() {
  // While taps are off the clock stands still and keeps the time already counted.
  if (!TemplateAccettato() || !canTap) return;
  timer += engine::Time::deltaTime();
  if (timer >= sogliaTempo) {
    EsciTalpa();
    timer = 0;
    // Drawn after the spawn, so it uses the range that Sbuca has just moved along the ramp.
    sogliaTempo = engine::Random::Range(intervalloTempo.x, intervalloTempo.y);
  }
}

void ControllerWhackAMole::EsciTalpa() {
  Sbuca();
  if (engine::Random::Range(0.0f, 1.0f) < 0.5f) Sbuca();
}

void ControllerWhackAMole::Sbuca() {
  // With no free hole the mole is skipped before the counters and the colour change, so the
  // alternation and the ramp stay as they were.
  if (listaTalpeNascoste.empty()) return;
  if (prossimoColore == Giocatore::ROSSO) ++talpeRosseUscite;
  else ++talpeBluUscite;
  // With 25 blue moles out of 100 this is 0.25, and the default pause range becomes 0.675 to 1.2
  // s. It is set before the mole comes out because the mole reads it for its lifetime.
  difficolta = std::clamp(static_cast<float>(talpeBluUscite) / static_cast<float>(difficoltaMassima), 0.0f, 1.0f);
  intervalloTempo = intervalloTempoFacile + (intervalloTempoDifficile - intervalloTempoFacile) * difficolta.get();
  const int indice = engine::Random::Range(0, static_cast<int>(listaTalpeNascoste.size()));
  // A copy, since scelta->EsciTalpa erases this entry from the list and a reference into the list
  // would no longer name the chosen hole.
  engine::Ref<BucaTalpa> scelta = listaTalpeNascoste[static_cast<size_t>(indice)];
  const Giocatore colore = prossimoColore;
  scelta->EsciTalpa(colore);
  prossimoColore = MetodiStaticiCorbettoGames::Inverso(colore);
  AudioManagerExtensionMethod::Play(suonoTerra, 1, 0, 1, 5, false, true);
  if (CPU && colore == Giocatore::BLU) {
    if (ToccoVirtuale* dito = toccoCPU.get()) {
      const engine::Vector2 u = engine::Random::insideUnitCircle();
      // At strength 0.5 and radius 1 the finger lands up to 0.75 from the hole and taps after 0.95
      // s. At strength 1 it lands on the centre and taps after 0.2 s, just after the default 0.15
      // s in which the mole comes out.
      const float scarto = raggioBuca * (1 - difficoltaCalcolata) * 1.5f;
      dito->SetPosizione(scelta->transform().position() + engine::Vector3{u.x, u.y, 0} * scarto);
      // The finger is placed now and taps wherever it is by then.
      PeltoTween::DelayedCall(
          &gameObject(),
          [this] {
            if (ToccoVirtuale* d = toccoCPU.get()) d->Tap();
          },
          (1 - difficoltaCalcolata) * 1.5f + 0.2f);
    }
  }
}

void ControllerWhackAMole::Colpisci(Tocco* tocco) {
  if (!TemplateAccettato() || !canTap || !tocco) return;
  const engine::Vector3 p = tocco->posizioneWorld;
  if (VFXManager::IsCreato()) VFXManager::Instance()->EsplosioneFrontView(TipoImpatto::Radiale, p, 0.3f, 100);
  if (BucaTalpa* b = Colpito(p)) b->Colpita();
  else AudioManagerExtensionMethod::Play(suonoMancato, 1, 0.1f, 0.7f, 0, false, true);
}

BucaTalpa* ControllerWhackAMole::Colpito(engine::Vector3 p) const {
  for (const auto& ref : buche) {
    BucaTalpa* b = ref.get();
    if (!b) continue;
    engine::Vector3 d = b->transform().position() - p;
    // Depth is dropped, so a touch and a hole on different z planes compare by their place on the
    // board alone.
    d.z = 0;
    if (d.magnitude() <= raggioBuca) return b->IsFuori() ? b : nullptr;
  }
  return nullptr;
}

void ControllerWhackAMole::Punto(Giocatore g) {
  AumentaPunteggioGiocatore(g, 1, true, nullptr, 1, TipoCalcoloDifficolta::Elastico);
}

void ControllerWhackAMole::AggiungiNascosta(BucaTalpa* b) {
  // A hole listed twice would be drawn twice as often.
  for (const auto& r : listaTalpeNascoste)
    if (r.get() == b) return;
  listaTalpeNascoste.emplace_back(b);
}

void ControllerWhackAMole::TogliNascosta(BucaTalpa* b) {
  auto& l = listaTalpeNascoste;
  l.erase(std::remove_if(l.begin(), l.end(), [b](const engine::Ref<BucaTalpa>& r) { return r.get() == b; }), l.end());
}

void ControllerWhackAMole::Reflect(engine::Reflector<ControllerWhackAMole>& r) {
  ENGINE_FIELDS(r, raggioBuca, intervalloTempoFacile, intervalloTempoDifficile, difficoltaMassima, intervalloTempo,
                toccoCPU, buche, suonoColpito, suonoMancato, suonoTerra);
  r.Method("Colpisci", &ControllerWhackAMole::Colpisci);
}

}  // namespace Quorvane::Vessaros::WhackAMole

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::WhackAMole::ControllerWhackAMole, Quorvane::Vessaros::ControllerLivello)
