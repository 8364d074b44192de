/*
 * Sets up the duel, puts swords into play and counts hits. Awake checks the template first and
 * stops if it is refused; otherwise it hides the two sword templates and has CreaSpada copy them
 * half a second later. From then on the swords drive the flow: Spada asks for its successor on
 * release and reports throws, and ColliderMeshSpada reports targets to BersaglioColpito. OnKeep
 * sends each held finger to both current swords.
 */
#include "Games/Spade/ControllerSpade.h"

#include "Games/Spade/CPU_Spada.h"
#include "Games/Spade/Spada.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/math/Random.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Tocco/Tocco.h"
#include "toolkit/Tocco/ToccoVirtuale.h"

namespace Quorvane::Vessaros::Spade {

namespace {

// Gives the first missing piece as text, or an empty string. Sprites, shadow and broken pieces are
// not checked, as Spada tests those before it uses them.
std::string ErroreSpada(const char* nome, const engine::Ref<Spada>& ref) {
  const std::string n = nome;
  const Spada* s = ref.get();
  if (!s) return n + " is missing";
  if (!s->mesh) return n + ".mesh is missing";
  if (!s->triggerSpada) return n + ".triggerSpada is missing";
  if (!s->colliderLama) return n + ".colliderLama is missing";
  if (!s->direzioneDritto || !s->rotazioneMassimaSinistra || !s->rotazioneMassimaDestra)
    return n + " needs direzioneDritto, rotazioneMassimaSinistra and rotazioneMassimaDestra";
  return {};
}

}  // namespace

std::string ControllerSpade::ErroreTemplate() const {
  if (std::string e = ErroreSpada("prefabSpadaRossa", prefabSpadaRossa); !e.empty()) return e;
  if (std::string e = ErroreSpada("prefabSpadaBlu", prefabSpadaBlu); !e.empty()) return e;
  // Reads through the templates, so it must follow the two checks that they exist.
  if (prefabSpadaRossa->giocatore != Giocatore::ROSSO) return "prefabSpadaRossa is not red's";
  if (prefabSpadaBlu->giocatore != Giocatore::BLU) return "prefabSpadaBlu is not blue's";
  if (!containerSpade) return "containerSpade is missing";
  if (!telecamera) return "telecamera is missing";
  const CPU_Spada* cpu = scriptCPU.get();
  if (!cpu) return "scriptCPU is missing";
  if (!cpu->toccoVirtuale) return "scriptCPU.toccoVirtuale is missing";
  if (!cpu->bersaglioA || !cpu->bersaglioB) return "scriptCPU needs bersaglioA and bersaglioB";
  const std::pair<const char*, engine::Vector2> intervalli[] = {
      {"intervalloSogliaPrimaDiLanciareCPUEasy", intervalloSogliaPrimaDiLanciareCPUEasy},
      {"intervalloSogliaPrimaDiLanciareCPUMedium", intervalloSogliaPrimaDiLanciareCPUMedium},
      {"intervalloSogliaPrimaDiLanciareCPUHard", intervalloSogliaPrimaDiLanciareCPUHard}};
  // Negating the whole condition also refuses a NaN, which makes a comparison false.
  for (const auto& [nome, v] : intervalli)
    if (!(v.x >= 0 && v.x <= v.y)) return std::string(nome) + " needs 0 <= min <= max";
  if (punteggioPerVincere <= 0) return "punteggioPerVincere must be above 0";
  return {};
}

void ControllerSpade::Awake() {
  if (RifiutaTemplate("ControllerSpade", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
  }
  SetControlliCPU(CPU);
  // CreaSpada does not set controllerSpade on its copies, so the templates must hold it before the
  // first copy is made.
  prefabSpadaRossa->controllerSpade = engine::Ref<ControllerSpade>(this);
  prefabSpadaBlu->controllerSpade = engine::Ref<ControllerSpade>(this);
  scriptCPU->controllerSpade = engine::Ref<ControllerSpade>(this);
  posizioneInizialeTelecamera = telecamera->transform().position();
  prefabSpadaRossa->gameObject().SetActive(false);
  prefabSpadaBlu->gameObject().SetActive(false);
  // Until this fires spadaBlu is empty, and CPU_Spada::Update does nothing.
  PeltoTween::DelayedCall(&gameObject(), [this] {
    CreaSpada(Giocatore::ROSSO);
    CreaSpada(Giocatore::BLU);
  }, 0.5f);
  if (CPU) scriptCPU->Inizializza();
}

float ControllerSpade::PrendiSogliaPrimaDiLanciare() const {
  engine::Vector2 v;
  switch (impostazioneDifficolta) {
    case Difficolta::Easy: v = intervalloSogliaPrimaDiLanciareCPUEasy; break;
    case Difficolta::Medium: v = intervalloSogliaPrimaDiLanciareCPUMedium; break;
    case Difficolta::Hard: v = intervalloSogliaPrimaDiLanciareCPUHard; break;
    default: return 0.5f;
  }
  // Each call draws anew: Medium with the default {1, 2} gives between 1 and 2 s.
  return engine::Random::Range(v.x, v.y);
}

// The new sword becomes the current one at once, so OnKeep no longer reaches the old one, which
// may still be in flight. The copy starts 20 units from the centre and slides to 13.
void ControllerSpade::CreaSpada(Giocatore g) {
  const bool rosso = g == Giocatore::ROSSO;
  const Spada* modello = (rosso ? prefabSpadaRossa : prefabSpadaBlu).get();
  if (!modello) return;
  engine::GameObject* o = engine::Instantiate(modello->gameObject(), engine::Vector3{0, rosso ? -20.0f : 20.0f, 0},
                                              modello->transform().rotation(),
                                              containerSpade ? &containerSpade->transform() : nullptr);
  if (!o) return;
  o->SetActive(true);
  Spada* s = o->GetComponent<Spada>();
  (rosso ? spadaRossa : spadaBlu) = engine::Ref<Spada>(s);
  // The sword opens to the finger only after the slide, or finger and tween would both move it.
  // IsAlive covers a sword destroyed during the slide.
  PeltoTween::Muovi(o, engine::Vector3{0, rosso ? -13.0f : 13.0f, 0}, 0.3f)->SetOnComplete([s] {
    if (engine::IsAlive(s)) s->Inizializza();
  });
}

void ControllerSpade::BersaglioColpito(Giocatore bersaglioColpito, engine::Transform* bersaglio) {
  if (vinto || !TemplateAccettato()) return;
  ScuotiCamera(0.2f);
  AudioManagerExtensionMethod::Play(suonoBersaglio);
  if (bersaglio && VFXManager::IsCreato()) {
    // The burst points from the target to the centre: a target at (0, 12) gives (0, -1).
    engine::Vector3 verso = engine::Vector3::zero() - bersaglio->position();
    verso.z = 0;
    VFXManager::Instance()->Esplosione(TipoImpatto::Direzione, bersaglio->position(), engine::Vector3::forward(),
                                       verso.normalized(), engine::Color{0, 0, 0, 1}, 0.5f, 10);
  }
  AumentaPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(bersaglioColpito), 1, true, nullptr, 0,
                            TipoCalcoloDifficolta::Elastico);
}

// The rest position saved in Awake is passed in, so a shake that starts during another does not
// take a displaced camera as its centre.
void ControllerSpade::ScuotiCamera(float tempoTotale) {
  if (engine::GameObject* t = telecamera.get())
    PeltoTween::Shake(t, tempoTotale, 0.5f, static_cast<const engine::Vector3&>(posizioneInizialeTelecamera));
}

void ControllerSpade::SpadaLanciata() { AudioManagerExtensionMethod::Play(suoniSwish, 1, 0.1f, 1, 0, false, true); }

// Called by red's sword on a flick; if blue's flick is already running, LanciaSpada ignores it.
void ControllerSpade::LanciaSpadaRossa() {
  if (CPU && engine::Random::Range(0.0f, 1.0f) > 0.6f)
    if (CPU_Spada* cpu = scriptCPU.get()) cpu->LanciaSpada();
}

void ControllerSpade::OnKeep(Tocco* tocco) {
  if (!TemplateAccettato() || !tocco) return;
  // Each sword compares the finger's id with the one that took it, so a finger that holds neither
  // moves nothing.
  if (Spada* s = spadaRossa.get()) s->OnKeep(tocco);
  if (Spada* s = spadaBlu.get()) s->OnKeep(tocco);
}

void ControllerSpade::Reflect(engine::Reflector<ControllerSpade>& r) {
  ENGINE_FIELDS(r, intervalloSogliaPrimaDiLanciareCPUEasy, intervalloSogliaPrimaDiLanciareCPUMedium,
                intervalloSogliaPrimaDiLanciareCPUHard, containerSpade, telecamera, prefabSpadaRossa, prefabSpadaBlu,
                suoniSwish, suoniClang, suonoBersaglio, scriptCPU);
  r.Method("OnKeep", &ControllerSpade::OnKeep);
}

}  // namespace Quorvane::Vessaros::Spade

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Spade::ControllerSpade, Quorvane::Vessaros::ControllerLivello)
