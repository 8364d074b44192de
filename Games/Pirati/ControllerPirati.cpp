/*
 * Runs the cannonball match: checks the template, plays the opening zoom, fires balls on a timer
 * and takes lives. Awake refuses an unusable template before it touches the ships or camera, and
 * Inizializza, Update and Colpito test TemplateAccettato, so the references that ErroreTemplate
 * has checked are followed without null tests. Update calls SputaPalla, which raises palleInGioco,
 * and shots stop while that count is at the cap. When a ball reaches a ship, Colpito makes the
 * ship flash and lowers its player's score, which is the number of lives left.
 */
#include "Games/Pirati/ControllerPirati.h"

#include "Games/Pirati/NavePirata.h"
#include "Games/Pirati/PallaCannone.h"
#include "Games/Pirati/Scudo.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "shell/Controller/Controller.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Pirati {

namespace {

// Gives an empty string for a usable ship, otherwise the first problem found. The null test comes
// first because the later ones follow n, and NavePirata::Update relies on the rotation test here.
std::string ErroreNave(const NavePirata* n, const char* nome) {
  const std::string s = nome;
  if (!n) return s + " is missing";
  if (n->vincoliMassimoScudo.size() != 2 || !n->vincoliMassimoScudo[0] || !n->vincoliMassimoScudo[1])
    return s + ".vincoliMassimoScudo needs two points";
  if (!n->scudo || !n->scudoMesh) return s + " needs its scudo and scudoMesh";
  if (!n->rotazioneMinima || !n->rotazioneMassima) return s + " needs rotazioneMinima and rotazioneMassima";
  if (!n->scafoNave) return s + ".scafoNave is missing";
  if (!n->touchable) return s + ".touchable is missing";
  return {};
}

}  // namespace

std::string ControllerPirati::ErroreTemplate() const {
  if (!telecamera) return "telecamera is missing";
  if (std::string e = ErroreNave(naveRossa.get(), "naveRossa"); !e.empty()) return e;
  if (std::string e = ErroreNave(naveBlu.get(), "naveBlu"); !e.empty()) return e;
  if (!scriptCPU) return "scriptCPU is missing";
  if (vitaIniziale < 1) return "vitaIniziale must be at least 1";
  if (bocchePalleCannone.empty()) return "bocchePalleCannone is empty";
  for (size_t i = 0; i < bocchePalleCannone.size(); ++i)
    if (!bocchePalleCannone[i]) return "bocchePalleCannone[" + std::to_string(i) + "] is missing";
  if (palleMassimeInGioco < 1) return "palleMassimeInGioco must be at least 1";
  if (palleMassimeInGiocoAlMassimo < palleMassimeInGioco)
    return "palleMassimeInGiocoAlMassimo must be at least palleMassimeInGioco";
  const PoolSystem* pool = poolPalleCannone.get();
  // The pool, its prefab and the component are tested in this order so that none is followed while
  // null; the next check relies on it.
  if (!pool || !pool->prefab || !pool->prefab->GetComponent<PallaCannone>()) return "poolPalleCannone needs a cannonball template";
  if (!pool->prefab->GetComponent<PallaCannone>()->rigid) return "poolPalleCannone's cannonball needs its rigid";
  // Every shot counts its ball until the ball leaves play: a shot that finds no ball would stay counted.
  if (pool->numeroOggetti < palleMassimeInGiocoAlMassimo)
    return "poolPalleCannone.numeroOggetti must be at least palleMassimeInGiocoAlMassimo (" +
           std::to_string(palleMassimeInGiocoAlMassimo) + "), found " + std::to_string(pool->numeroOggetti);
  return {};
}

void ControllerPirati::Awake() {
  // Leaves before the base Awake and before the loop below, which would follow null ships if the
  // template were unusable.
  if (RifiutaTemplate("ControllerPirati", ErroreTemplate())) return;
  for (NavePirata* n : {naveRossa.get(), naveBlu.get()}) n->controller = engine::Ref<ControllerPirati>(this);
  ControllerLivello::Awake();
  telecamera->orthographicSize = fovNormale;
  StartCoroutine(CoroutineStart());
  // The scores count down from the starting lives, so with the default 20 both sides open at 20.
  punteggioRosso = punteggioBlu = vitaIniziale;
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
    c->Punto(Giocatore::ROSSO, punteggioRosso, true);
    c->Punto(Giocatore::BLU, punteggioBlu, true);
  }
}

engine::Routine ControllerPirati::CoroutineStart() {
  co_await engine::WaitForSecondsRealtime{0.1f};
  PeltoTween::Valore(&gameObject(), fovNormale, fovLontano, 0.6f)->SetOnUpdate([this](float v) {
    if (engine::Camera* cam = telecamera.get()) cam->orthographicSize = v;
  });
  // Waits slightly longer than the 0.6 s zoom-out, so that the first tween has finished before the
  // second starts writing the same camera size.
  co_await engine::WaitForSecondsRealtime{0.61f};
  // Fetched after the waits, since the camera may be gone by then; the zoom back starts from
  // whatever size it has now.
  engine::Camera* cam = telecamera.get();
  if (!cam) co_return;
  PeltoTween::Valore(&gameObject(), cam->orthographicSize, fovNormale, 1.5f)
      ->SetCancellaTweenSimili(true)
      ->SetOnUpdate([this](float v) {
        if (engine::Camera* c = telecamera.get()) c->orthographicSize = v;
      });
}

void ControllerPirati::Inizializza() {
  ControllerLivello::Inizializza();
  if (!TemplateAccettato()) return;
  if (CPU) scriptCPU->SetCPU();
}

void ControllerPirati::Update() {
  if (!TemplateAccettato() || !inizializzato || vinto) return;
  const float dt = engine::Time::deltaTime();
  timerSparo += dt;
  timerAumentoPalleInGioco += dt;
  if (timerAumentoPalleInGioco >= sogliaAumentoPalleInGioco) {
    timerAumentoPalleInGioco = 0;
    // With the defaults the cap goes from 1 to 8 in seven raises of 5 seconds, so it is full after
    // about 35 seconds. The authored field itself is raised, not a copy.
    palleMassimeInGioco = std::min(palleMassimeInGioco + 1, palleMassimeInGiocoAlMassimo);
  }
  // timerSparo keeps counting while the cap blocks firing, so a shot that is already due leaves in
  // the first frame in which a place is free.
  if (timerSparo >= ogniQuantiSecondiSpara && palleInGioco < palleMassimeInGioco) {
    timerSparo = 0;
    SputaPalla();
  }
}

void ControllerPirati::SputaPalla() {
  ++palleInGioco;
  AudioManagerExtensionMethod::Play(suonoCannone);
  const int i = engine::Random::Range(0, static_cast<int>(bocchePalleCannone.size()));
  const engine::Transform& bocca = bocchePalleCannone[static_cast<size_t>(i)]->transform();
  const engine::Vector3 avanti = bocca.forward();
  // The flash is optional: ErroreTemplate does not ask for it, unlike the muzzles and the pool,
  // which are used untested here.
  if (engine::ParticleSystem* p = particella.get()) {
    p->transform().SetPosition(bocca.position() + avanti * 1.5f);
    p->transform().SetRotation(bocca.rotation());
    p->Play();
  }
  engine::GameObject* g = poolPalleCannone->Istanzia(bocca.position());
  if (PallaCannone* palla = g ? g->GetComponent<PallaCannone>() : nullptr) palla->direzione = avanti;
}

NavePirata* ControllerPirati::Nave(Giocatore giocatore) const {
  return giocatore == Giocatore::ROSSO ? naveRossa.get() : naveBlu.get();
}

void ControllerPirati::Colpito(Giocatore giocatore) {
  // Balls still flying after the end must not cost further lives, so a hit is ignored once the
  // game is won.
  if (!TemplateAccettato() || vinto) return;
  if (engine::Camera* cam = telecamera.get()) PeltoTween::Shake(&cam->gameObject(), 0.1f, 0.5f, engine::Vector3{0, 0, -10});
  if (NavePirata* n = Nave(giocatore)) n->Danno();
  AudioManagerExtensionMethod::Play(suonoColpito, giocatore == Giocatore::ROSSO ? 1.0f : 1.3f, 0, 1, 0, false, true);
  DiminuisciPunteggioGiocatore(giocatore, 1, true, nullptr, 0, TipoCalcoloDifficolta::Elastico, true);
}

void ControllerPirati::Reflect(engine::Reflector<ControllerPirati>& r) {
  ENGINE_FIELDS(r, vitaIniziale, fovLontano, fovNormale, telecamera, naveRossa, naveBlu, suonoCannone, suonoColpito,
                poolPalleCannone, particella, bocchePalleCannone, ogniQuantiSecondiSpara, scriptCPU,
                sogliaAumentoPalleInGioco, palleMassimeInGioco, palleMassimeInGiocoAlMassimo);
  // An interval of 0 is allowed: it fires in every frame in which the cap has room, or raises the
  // cap by one per frame until its maximum.
  r.Limit(&ControllerPirati::ogniQuantiSecondiSpara, 0, 3600).Limit(&ControllerPirati::sogliaAumentoPalleInGioco, 0, 3600);
  r.Limit(&ControllerPirati::fovLontano, 0.1, 1000).Limit(&ControllerPirati::fovNormale, 0.1, 1000);
}

}  // namespace Quorvane::Vessaros::Pirati

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pirati::ControllerPirati, Quorvane::Vessaros::ControllerLivello)
