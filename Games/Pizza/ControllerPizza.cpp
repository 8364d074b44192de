/*
 * Runs the rounds of a game in which two players rebuild a briefly shown order of four ingredients
 * on their pizzas. EntraOrdinazioneCoroutine draws and shows the order, brings in pizzas and
 * plate, then opens play through canTap. During play OnPress and OnRelease carry pieces, tracked
 * as pairs of touch and piece, while Update moves a virtual finger for the computer. FineRound
 * starts FineRoundCoroutine, which closes play, scores both pizzas and starts the next order
 * unless the match is won. ErroreTemplate must pass first, since the rest dereferences the checked
 * references freely.
 */
#include "Games/Pizza/ControllerPizza.h"

#include <algorithm>
#include <cmath>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PartiDaColorare.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Tocco/Tocco.h"
#include "toolkit/Tocco/ToccoVirtuale.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Pizza {

namespace {

// The containers' kinds in their fixed order on the plate.
constexpr IngredientePizza::TipoIngredientePizza kOrdineContenitori[] = {
    IngredientePizza::TipoIngredientePizza::Pomodoro,   IngredientePizza::TipoIngredientePizza::Fungo,
    IngredientePizza::TipoIngredientePizza::Basilico,   IngredientePizza::TipoIngredientePizza::Mozzarella,
    IngredientePizza::TipoIngredientePizza::Acciuga,    IngredientePizza::TipoIngredientePizza::Salame};
// Indexed by the numeric value of TipoIngredientePizza, so the names must stay in the enum's
// order, which differs from the containers' order above.
constexpr const char* kNomiTipi[] = {"Pomodoro", "Mozzarella", "Fungo", "Acciuga", "Basilico", "Salame", "Nessuno"};

// Ignores z, so a finger and an object at different depths still compare by their place on screen.
float Distanza2D(engine::Vector3 a, engine::Vector3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

void Suona(const ClipAudio& clip, float spread = 0, float volume = 1) {
  AudioManagerExtensionMethod::Play(clip, 1, spread, volume, 0, false, true);
}

void Esplodi(const engine::Ref<engine::ParticleSystem>& effetto, engine::Vector3 dove) {
  engine::ParticleSystem* p = effetto.get();
  if (!p) return;
  // The effect moves in x and y but keeps its own z, so its depth in the scene is unchanged.
  p->transform().SetPosition({dove.x, dove.y, p->transform().position().z});
  p->Play();
}

// Returns the first problem found, or an empty string when the pizza is usable. The slot count is
// settled before the slots are visited, and MuoviCPU later indexes them without a check.
std::string ErrorePizza(const char* nome, const engine::Ref<Pizza>& ref) {
  const Pizza* p = ref.get();
  if (!p) return std::string(nome) + " is missing";
  const std::string n = nome;
  if (!p->campanello) return n + ".campanello is missing";
  if (!p->allertaCampanello) return n + ".allertaCampanello is missing";
  if (!p->ruotaPizza) return n + ".ruotaPizza is missing";
  if (!p->partiDaColorare) return n + ".partiDaColorare is missing";
  if (p->posizioni.size() != Pizza::kPosizioni)
    return n + ".posizioni needs 4 slots, found " + std::to_string(p->posizioni.size());
  for (size_t i = 0; i < p->posizioni.size(); ++i)
    if (!p->posizioni[i]) return n + ".posizioni[" + std::to_string(i) + "] is missing";
  return {};
}

}  // namespace

// An empty result means the template can be used. The order of the tests matters: references and
// list sizes are checked before the lines that dereference or index them, so a new test belongs
// after the ones it depends on.
std::string ControllerPizza::ErroreTemplate() const {
  if (std::string e = ErrorePizza("pizzaRossa", pizzaRossa); !e.empty()) return e;
  if (std::string e = ErrorePizza("pizzaBlu", pizzaBlu); !e.empty()) return e;
  // With one shared object PizzaDellaMeta would return the same pizza for both halves, and both
  // scores would be equal.
  if (pizzaRossa.get() == pizzaBlu.get()) return "pizzaRossa and pizzaBlu must be two pizzas";
  if (ingredientiOrdinazione.size() != Pizza::kPosizioni)
    return "ingredientiOrdinazione needs 4 pictures, found " + std::to_string(ingredientiOrdinazione.size());
  for (size_t i = 0; i < ingredientiOrdinazione.size(); ++i) {
    const std::string n = "ingredientiOrdinazione[" + std::to_string(i) + "]";
    const IngredienteOrdinazione* o = ingredientiOrdinazione[i].get();
    if (!o) return n + " is missing";
    if (!o->sprite) return n + ".sprite is missing";
    // More pictures than kinds are accepted here, unlike the lists that need an exact count,
    // because the first kTipiOrdinabili are the ones checked.
    if (o->listaSprite.size() < IngredientePizza::kTipiOrdinabili)
      return n + ".listaSprite needs a picture for each of the 6 kinds, found " + std::to_string(o->listaSprite.size());
    for (size_t k = 0; k < IngredientePizza::kTipiOrdinabili; ++k)
      if (!o->listaSprite[k]) return n + ".listaSprite[" + std::to_string(k) + "] (" + kNomiTipi[k] + ") is missing";
  }
  if (contenitoriIngredienti.size() != std::size(kOrdineContenitori))
    return "contenitoriIngredienti needs 6 containers, found " + std::to_string(contenitoriIngredienti.size());
  for (size_t i = 0; i < contenitoriIngredienti.size(); ++i) {
    const std::string n = "contenitoriIngredienti[" + std::to_string(i) + "]";
    const ContenitoreIngrediente* c = contenitoriIngredienti[i].get();
    if (!c) return n + " is missing";
    if (!c->poolIngredienti || !c->poolIngredienti->prefab) return n + ".poolIngredienti has no piece to copy";
    const int tipo = c->TipoDelPool();
    // The position in the list stands for the kind: TrovaPosizioneIngrediente turns a kind into an
    // index without looking inside the container. The clamp keeps an unexpected value within the
    // seven names of kNomiTipi while the message is built.
    if (tipo != static_cast<int>(kOrdineContenitori[i]))
      return n + " must hold " + kNomiTipi[static_cast<int>(kOrdineContenitori[i])] + ", found " +
             kNomiTipi[std::clamp(tipo, 0, 6)];
  }
  // Equal sizes let the loop below use one index for both lists.
  if (crostoni.size() != inner.size())
    return "crostoni and inner need one entry each per pizza, found " + std::to_string(crostoni.size()) + " and " +
           std::to_string(inner.size());
  for (size_t i = 0; i < crostoni.size(); ++i) {
    if (!crostoni[i]) return "crostoni[" + std::to_string(i) + "] is missing";
    if (!inner[i]) return "inner[" + std::to_string(i) + "] is missing";
  }
  if (coloriCrostone.size() != 2) return "coloriCrostone needs 2 colour schemes, found " + std::to_string(coloriCrostone.size());
  if (coloriInner.size() != 2) return "coloriInner needs 2 colour schemes, found " + std::to_string(coloriInner.size());
  const std::pair<const char*, bool> pezzi[] = {
      {"foglioOrdinazione", static_cast<bool>(foglioOrdinazione)},
      {"piattoIngredienti", static_cast<bool>(piattoIngredienti)},
      {"posizionePiattoIngredientiFuori", static_cast<bool>(posizionePiattoIngredientiFuori)},
      {"posizionePiattoIngredientiDentro", static_cast<bool>(posizionePiattoIngredientiDentro)},
      {"triggerTouchable", static_cast<bool>(triggerTouchable)},
      {"toccoCPU", static_cast<bool>(toccoCPU)},
      {"telecamera", static_cast<bool>(telecamera)}};
  for (const auto& [nome, c] : pezzi)
    if (!c) return std::string(nome) + " is missing";
  const std::pair<const char*, float> raggi[] = {
      {"raggioContenitore", raggioContenitore}, {"raggioIngrediente", raggioIngrediente}, {"raggioIncavoPizza", raggioIncavoPizza}};
  // Written as a negated comparison so that NaN is refused too; r <= 0 would let it through.
  for (const auto& [nome, r] : raggi)
    if (!(r > 0)) return std::string(nome) + " must be above 0";
  if (!(velocitaToccoCPUIniziale > 0)) return "velocitaToccoCPUIniziale must be above 0";
  // Zero is allowed, since the fixed pauses around it still show the order for a moment.
  if (!(tempoOrdinazione >= 0)) return "tempoOrdinazione must not be negative";
  if (punteggioPerVincere <= 0) return "punteggioPerVincere must be above 0";
  return {};
}

void ControllerPizza::Awake() {
  // A refused template leaves before the base Awake and before NascondiTutto, which would
  // dereference the missing parts.
  if (RifiutaTemplate("ControllerPizza", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
  }
  NascondiTutto();
  pizzaBlu->partiDaColorare->Colora(Giocatore::BLU);
  pizzaRossa->partiDaColorare->Colora(Giocatore::ROSSO);
  listaCoppieToccoIngredienti.clear();
  // A random first scheme; EntraOrdinazioneCoroutine advances it before the pizzas are first
  // coloured.
  tipoPizza = engine::Random::Range(0, 2);
  ingredientiMemory.fill(Tipo::Nessuno);
  CalcolaDifficolta();
}

void ControllerPizza::Inizializza() {
  ControllerLivello::Inizializza();
  StartCoroutine(EntraOrdinazioneCoroutine());
}

// Starts from the initial speed and not the current one, so repeated calls don't compound: 4 at a
// difficulty of 0.5 gives 2 however often it runs.
void ControllerPizza::CalcolaDifficolta() { velocitaToccoCPU = velocitaToccoCPUIniziale * difficoltaCalcolata; }

// Places everything outside at once, without a tween. The order sheet and the plate take the whole
// outside position, while the pizzas take its x alone and so keep their own height, on which the
// split into halves depends.
void ControllerPizza::NascondiTutto() {
  const engine::Vector3 fuori = posizionePiattoIngredientiFuori->position();
  foglioOrdinazione->transform().SetPosition(fuori);
  piattoIngredienti->transform().SetPosition(fuori);
  for (Pizza* p : {pizzaRossa.get(), pizzaBlu.get()}) {
    engine::Transform& t = p->ruotaPizza->transform();
    const engine::Vector3 v = t.position();
    t.SetPosition({fuori.x, v.y, v.z});
  }
}

void ControllerPizza::ColoraPizze() {
  // Keeps the index within the two schemes that ErroreTemplate demands.
  const auto schema = static_cast<size_t>(std::clamp(tipoPizza.get(), 0, 1));
  for (const auto& c : crostoni)
    if (engine::SpriteRenderer* s = c.get()) s->color = coloriCrostone[schema];
  for (const auto& c : inner)
    if (engine::SpriteRenderer* s = c.get()) s->color = coloriInner[schema];
}

// Searches the fixed order, so Mozzarella, fourth there, gives contenitoriIngredienti[3]. A kind
// that isn't in the order, such as Nessuno, ends at index 0.
engine::GameObject* ControllerPizza::TrovaPosizioneIngrediente(Tipo ingredienteDaCercare) const {
  size_t indice = 0;
  for (size_t i = 0; i < std::size(kOrdineContenitori); ++i)
    if (kOrdineContenitori[i] == ingredienteDaCercare) indice = i;
  const ContenitoreIngrediente* c = indice < contenitoriIngredienti.size() ? contenitoriIngredienti[indice].get() : nullptr;
  return c ? &c->gameObject() : nullptr;
}

// Sound and particles alone, like the two methods below; the pair list and the pizza's slots are
// the caller's business.
void ControllerPizza::PrendiIngrediente(IngredientePizza* ingrediente) {
  Suona(suonoIngredientePreso, 0.06f);
  Esplodi(particelleDistruzione, ingrediente->transform().position());
}

void ControllerPizza::DistruggiIngrediente(IngredientePizza* ingrediente, bool usaSuono) {
  if (usaSuono) Suona(suonoIngredienteButtato, 0.06f);
  Esplodi(particelleDistruzione, ingrediente->transform().position());
}

void ControllerPizza::AggiungiIngrediente(IngredientePizza* ingrediente) {
  Suona(suonoIngredientePosizionato, 0.06f);
  if (VFXManager::IsCreato())
    VFXManager::Instance()->EsplosioneFrontView(TipoImpatto::Radiale, ingrediente->transform().position(), 0.3f, 100);
}

// Searches from the newest pair back, so the latest one wins if a touch is listed twice. The
// pointer leads into the vector and is valid only until a pair is added or removed.
ControllerPizza::CoppiaToccoIngrediente* ControllerPizza::TrovaCoppiaToccoIngrediente(const Tocco* tocco) {
  auto& lista = listaCoppieToccoIngredienti;
  for (auto it = lista.rbegin(); it != lista.rend(); ++it)
    if (tocco && it->tocco.get() == tocco) return &*it;
  return nullptr;
}

// Blue owns the upper half and red the lower; a point at exactly y = 0 counts as red's.
Pizza* ControllerPizza::PizzaDellaMeta(engine::Vector3 p) const { return p.y > 0 ? pizzaBlu.get() : pizzaRossa.get(); }

void ControllerPizza::OnPress(Tocco* tocco) {
  if (!TemplateAccettato() || !canTap || !tocco) return;
  const engine::Vector3 p = tocco->posizioneWorld;
  for (const auto& ref : contenitoriIngredienti) {
    ContenitoreIngrediente* c = ref.get();
    // The first container within reach wins where two circles overlap; a finger exactly at the
    // radius is outside.
    if (!c || Distanza2D(c->transform().position(), p) >= raggioContenitore) continue;
    if (IngredientePizza* pezzo = c->CreaIngrediente(tocco, this)) {
      PrendiIngrediente(pezzo);
      listaCoppieToccoIngredienti.push_back({engine::Ref<Tocco>(tocco), engine::Ref<IngredientePizza>(pezzo)});
    }
    // Leaves even when the pool had no piece, so pressing a container never grabs a piece from a
    // pizza lying under the same point.
    return;
  }
  Pizza* pizza = PizzaDellaMeta(p);
  IngredientePizza* pezzo = pizza->CercaIngrediente(p, raggioIngrediente);
  if (!pezzo) return;
  PrendiIngrediente(pezzo);
  pezzo->AssegnaTocco(tocco, this);
  listaCoppieToccoIngredienti.push_back({engine::Ref<Tocco>(tocco), engine::Ref<IngredientePizza>(pezzo)});
  // Removed at the press and not at the release, so OnRelease can add the piece afresh to
  // whichever half it is dropped on.
  pizza->TogliIngrediente(pezzo);
}

// Doesn't ask for canTap: a finger lifted after play has closed must still have its pair removed.
// A touch that carries nothing has no pair and is ignored.
void ControllerPizza::OnRelease(Tocco* tocco) {
  if (!TemplateAccettato()) return;
  CoppiaToccoIngrediente* coppia = TrovaCoppiaToccoIngrediente(tocco);
  if (!coppia) return;
  if (IngredientePizza* pezzo = coppia->ingrediente.get()) {
    const engine::Vector3 p = tocco->posizioneWorld;
    // The half under the finger decides, so a piece taken from one pizza can land on the other.
    // One that the pizza refuses is destroyed.
    if (!PizzaDellaMeta(p)->AggiungiIngrediente(pezzo, p, raggioIncavoPizza)) pezzo->Distruggi(true);
  }
  auto& lista = listaCoppieToccoIngredienti;
  // Subtracting the start of the storage turns the pointer into an index, 2 for the third pair.
  // After the erase coppia must not be used.
  lista.erase(lista.begin() + (coppia - lista.data()));
}

void ControllerPizza::FineRound() {
  // Once a round is ending, further calls are ignored until FineRoundCoroutine clears the flag, so
  // a second bell can't score the same round again.
  if (isCampanelloSuonato) return;
  StartCoroutine(FineRoundCoroutine());
}

void ControllerPizza::ScorriVerso(engine::GameObject* oggetto, engine::Transform* meta, float tempo, const engine::Curve& curva) {
  // The goal's position is read once, at the start of the slide.
  PeltoTween::Muovi(oggetto, meta->position(), tempo)->SetCurvaAnimazione(curva);
}

engine::Routine ControllerPizza::EntraOrdinazioneCoroutine() {
  canTap = false;
  PeltoFramework::Incrementa(tipoPizza.get(), 2, PeltoFramework::TipoIncremento::Loop);
  ColoraPizze();
  NascondiTutto();
  for (size_t i = 0; i < Pizza::kPosizioni; ++i) {
    // Each slot is drawn independently, so an order may ask for the same kind more than once.
    ingredientiMemory[i] = static_cast<Tipo>(engine::Random::Range(0, IngredientePizza::kTipiOrdinabili));
    ingredientiOrdinazione[i]->PosizionaIngrediente(ingredientiMemory[i]);
  }
  ScorriVerso(foglioOrdinazione.get(), posizionePiattoIngredientiDentro.get(), 1, curvaEntrataPiatto);
  co_await engine::WaitForSeconds{0.5f};
  Suona(suonoOrdinazione);
  // The sheet needs 1 s to slide in, and the two half seconds cover exactly that, so it rests in
  // view for tempoOrdinazione. With 3 s it starts to leave 4 s after entering.
  co_await engine::WaitForSeconds{tempoOrdinazione + 0.5f};
  ScorriVerso(foglioOrdinazione.get(), posizionePiattoIngredientiFuori.get(), 1, curvaUscitaPiatto);
  co_await engine::WaitForSeconds{1};
  // The first argument is the x to reach: 0 here, and the outside x at the end of a round.
  pizzaRossa->Muovi(0, 1, curvaEntrataPiatto);
  pizzaBlu->Muovi(0, 1, curvaEntrataPiatto);
  co_await engine::WaitForSeconds{0.3f};
  ScorriVerso(piattoIngredienti.get(), posizionePiattoIngredientiDentro.get(), 1, curvaEntrataPiatto);
  co_await engine::WaitForSeconds{0.5f};
  Suona(suonoPiatto, 0, 0.3f);
  co_await engine::WaitForSeconds{0.5f};
  // The last two pauses add up to the plate's 1 s slide, so no press is accepted before the
  // containers have arrived.
  canTap = true;
}

engine::Routine ControllerPizza::FineRoundCoroutine() {
  isCampanelloSuonato = true;
  pizzaRossa->DisattivaAllertaCampanello();
  pizzaBlu->DisattivaAllertaCampanello();
  // Closed before the touches are cancelled, so OnPress can't start a new pair while the list is
  // being emptied.
  canTap = false;
  if (Touchable* t = triggerTouchable.get()) t->CancellaTuttiTocchi();
  auto& lista = listaCoppieToccoIngredienti;
  // Pieces still in a hand don't count: they are destroyed instead of being dropped on a pizza.
  while (!lista.empty()) {
    if (IngredientePizza* p = lista.back().ingrediente.get()) p->Distruggi(true);
    lista.pop_back();
  }
  co_await engine::WaitForSeconds{0.5f};
  ScorriVerso(piattoIngredienti.get(), posizionePiattoIngredientiFuori.get(), 1, curvaEntrataPiatto);
  co_await engine::WaitForSeconds{1.5f};
  ScorriVerso(foglioOrdinazione.get(), posizionePiattoIngredientiDentro.get(), 1, curvaEntrataPiatto);
  co_await engine::WaitForSeconds{0.5f};
  Suona(suonoOrdinazione);
  co_await engine::WaitForSeconds{1};
  const int a = pizzaRossa->CalcolaCorrettezza(ingredientiMemory);
  const int b = pizzaBlu->CalcolaCorrettezza(ingredientiMemory);
  pizzaRossa->PunchIngredientiCorretti(ingredientiMemory);
  pizzaBlu->PunchIngredientiCorretti(ingredientiMemory);
  if (a != b) {
    const Giocatore vincitore = b > a ? Giocatore::BLU : Giocatore::ROSSO;
    Pizza* pizza = b > a ? pizzaBlu.get() : pizzaRossa.get();
    // The winner gains the difference, not the full count: with 4 right for blue and 1 for red,
    // blue gets 3 points and red none.
    AumentaPunteggioGiocatore(vincitore, std::abs(b - a), true, nullptr, 1.5f, TipoCalcoloDifficolta::Elastico);
    // Done after the points are added, so the finger's speed for the next round uses the
    // difficulty as it stands then.
    if (CPU) CalcolaDifficolta();
    Esplodi(particelleVittoria, pizza->ruotaPizza->transform().position());
    Suona(suonoVittoria, 0, 0.5f);
  } else {
    Suona(suonoPareggio);
    // In this branch both counts are equal, so zero means that neither player got a single slot
    // right.
    if (a == 0)
      if (engine::GameObject* t = telecamera.get()) PeltoTween::Shake(t, 0.3f, 0.3f);
  }
  co_await engine::WaitForSeconds{2};
  // A won match stops here with canTap false and isCampanelloSuonato still true, which keeps both
  // presses and another FineRound out.
  if (vinto) co_return;
  ScorriVerso(foglioOrdinazione.get(), posizionePiattoIngredientiFuori.get(), 1, curvaEntrataPiatto);
  const float fuori = posizionePiattoIngredientiFuori->position().x;
  pizzaRossa->Muovi(fuori, 1, curvaEntrataPiatto);
  pizzaBlu->Muovi(fuori, 1, curvaEntrataPiatto);
  co_await engine::WaitForSeconds{1};
  // Emptied once the 1 s slide is over, so the pieces don't vanish in view; the next round must
  // start with free slots.
  pizzaRossa->Svuota();
  pizzaBlu->Svuota();
  co_await engine::WaitForSeconds{1};
  canTap = true;
  isCampanelloSuonato = false;
  StartCoroutine(EntraOrdinazioneCoroutine());
}

void ControllerPizza::Update() {
  // Without the canTap test the computer's finger would go on working while the order is shown or
  // scored.
  if (!TemplateAccettato() || !CPU || !canTap) return;
  MuoviCPU();
}

// One step of the computer's finger. The state picks the goal: a full pizza sends it to the bell,
// a piece in hand to the chosen slot, an empty hand to a container. Within 0.4 of the goal it acts
// and ends the frame; otherwise it moves closer.
void ControllerPizza::MuoviCPU() {
  ToccoVirtuale* dito = toccoCPU.get();
  Pizza* blu = pizzaBlu.get();
  if (!dito || !blu) return;
  const engine::Vector3 posizione = dito->transform().position();
  engine::Vector3 bersaglio;
  if (blu->IsPizzaPiena()) {
    bersaglio = blu->campanello->transform().position();
    if (Distanza2D(posizione, bersaglio) < 0.4f) {
      dito->Tap();
      CPU_ingredienteInMano = false;
      return;
    }
  } else if (CPU_ingredienteInMano) {
    bersaglio = blu->posizioni[static_cast<size_t>(indicePosizione.get())]->position();
    if (Distanza2D(posizione, bersaglio) < 0.4f) {
      dito->Release();
      CPU_ingredienteInMano = false;
      return;
    }
  } else {
    // Finds the first free slot: with slots 0 and 1 filled, i is 2 and the finger heads for the
    // kind in ingredientiMemory[2]. It relies on the IsPizzaPiena test above to leave a free slot,
    // so that i stays below 4. The true order is read directly, so the computer's strength shows
    // in its speed and not in its memory.
    int i = 0;
    while (i < Pizza::kPosizioni && blu->ingredientiSullaPizza[static_cast<size_t>(i)]) ++i;
    // Kept for the carrying phase, which aims at this slot without searching again.
    indicePosizione = i;
    engine::GameObject* contenitore = TrovaPosizioneIngrediente(ingredientiMemory[static_cast<size_t>(i)]);
    if (!contenitore) return;
    bersaglio = contenitore->transform().position();
    if (Distanza2D(posizione, bersaglio) < 0.4f) {
      dito->Press();
      CPU_ingredienteInMano = true;
      return;
    }
  }
  // A share of the remaining distance, so the finger slows as it nears: 0.02 s at speed 5 gives
  // 0.1, or 0.4 units when 4 away. This is why arrival is tested with a margin. The upper limit
  // stops a long frame from overshooting.
  const float passo = std::clamp(static_cast<float>(engine::Time::deltaTime()) * velocitaToccoCPU, 0.0f, 1.0f);
  dito->SetPosizione(posizione + (bersaglio - posizione) * passo);
}

void ControllerPizza::Reflect(engine::Reflector<ControllerPizza>& r) {
  // A stored velocitaToccoCPU has no lasting effect, since Awake recomputes it from
  // velocitaToccoCPUIniziale.
  ENGINE_FIELDS(r, velocitaToccoCPU, velocitaToccoCPUIniziale, raggioContenitore, tempoOrdinazione, raggioIngrediente,
                raggioIncavoPizza, curvaEntrataPiatto, curvaUscitaPiatto, crostoni, inner, coloriCrostone, coloriInner,
                toccoCPU, telecamera, ingredientiOrdinazione, piattoIngredienti, posizionePiattoIngredientiFuori,
                posizionePiattoIngredientiDentro, triggerTouchable, suonoOrdinazione, suonoVittoria, suonoPareggio,
                suonoPiatto, suonoIngredientePosizionato, suonoIngredientePreso, suonoIngredienteButtato,
                particelleDistruzione, particelleVittoria, foglioOrdinazione, pizzaRossa, pizzaBlu,
                contenitoriIngredienti);
  r.Method("OnPress", &ControllerPizza::OnPress).Method("OnRelease", &ControllerPizza::OnRelease);
}

}  // namespace Quorvane::Vessaros::Pizza

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pizza::ControllerPizza, Quorvane::Vessaros::ControllerLivello)
