/*
 * Creates tweens and steps them from one shared list. Each factory builds a tween through Nuovo,
 * which registers it with the singleton, and then fills in its targets; Update and FixedUpdate
 * step the entries in registration order. Removal only clears a flag and adjusts counters, and
 * Compatta drops the dead entries once no Visita is open, so callbacks may add or cancel tweens
 * during a loop. Queries and cancellations use Esistente() and do nothing without a singleton. A
 * destroy watcher cancels the tweens of dying objects.
 */
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/ExecutionOrder.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Ptr = Tween::Ptr;
using TipoTween = Tween::TipoTween;

namespace {

// Null passes through, so a factory given a null component still returns a tween, only without an
// object.
GameObject* OggettoDi(const engine::Component* c) { return c ? &c->gameObject() : nullptr; }

}  // namespace

// ---- singleton ----

PeltoTween* PeltoTween::Esistente() { return IsCreato() ? Instance() : nullptr; }

void PeltoTween::Awake() {
  // The shared presets first: no engine is registered yet, so these are new curves.
  curvaAnimazioneLineare = CurvaAnimazione::Lineare();
  curvaAnimazioneLineareInversa = CurvaAnimazione::LineareInversa();
  curvaAnimazioneSmooth = CurvaAnimazione::Smooth();
  curvaAnimazioneEsponenziale = CurvaAnimazione::Esponenziale();
  curvaAnimazioneLogaritmica = CurvaAnimazione::Logaritmica();
  curvaAnimazioneBackOut = CurvaAnimazione::BackOut();
  curvaAnimazioneBackIn = CurvaAnimazione::BackIn();
  curvaAnimazionePulse = CurvaAnimazione::Pulse();
  // An instance that fails to become the singleton stops here and installs no destroy watcher.
  if (!CreaSingleton()) return;
  // The callback captures `this`, so OnDestroy has to remove it before the component goes away.
  osservatore_ = engine::Engine::Current().AddDestroyWatcher(
      [this](std::span<engine::GameObject* const> oggetti) { OggettiDistrutti(oggetti); });
}

void PeltoTween::OnDestroy() {
  // Zero means no watcher was installed. The engine is fetched with CurrentOrNull because it may
  // already be gone during shutdown.
  if (osservatore_) {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->RemoveDestroyWatcher(osservatore_);
    osservatore_ = 0;
  }
  // Callers may keep their pointers; the cleared flag makes IsTweening answer false for them. The
  // zero count below makes OggettiDistrutti return at once.
  for (const Ptr& t : lista_) t->registrato_ = false;
  tweenAttivi = 0;
}

// A tween whose object dies is cancelled now, while the object's components still live, so that
// its cancel callback may read them; later steps would find them freed.
void PeltoTween::OggettiDistrutti(std::span<engine::GameObject* const> oggetti) {
  if (tweenAttivi <= 0 || oggetti.empty()) return;
  morenti_.clear();
  // Sorted slots allow a binary search per tween instead of a scan of all dying objects. The
  // buffer is a member, so its storage is reused between calls.
  for (engine::GameObject* g : oggetti) morenti_.push_back(g->id().slot);
  std::sort(morenti_.begin(), morenti_.end());
  auto muore = [&](const Tween& t) {
    // The reference must still resolve before slots are compared; a stale one whose slot number
    // happens to match is not taken for a dying object.
    engine::GameObject* g = t.gameObject.get();
    return g && std::binary_search(morenti_.begin(), morenti_.end(), t.gameObject.id().slot);
  };
  // Holds off compaction while the callbacks run, so neither the indices nor `t` are pulled away.
  Visita visita(*this);
  // By index: a cancel callback may register new tweens, which are appended.
  for (size_t i = 0; i < lista_.size(); ++i) {
    // A plain pointer to the tween, not a reference to the list entry: a callback that registers
    // tweens can reallocate the vector, but the tween itself stays put.
    Tween* t = lista_[i].get();
    if (!t->registrato_ || !muore(*t)) continue;
    // The callback runs while the tween is still registered. If it cancels the tween itself,
    // RimuoviTween below finds the flag cleared and leaves the counters alone.
    t->ChiamaUnaVolta(t->eventoOnCancel);
    RimuoviTween(t);
  }
}

PeltoTween::~PeltoTween() {
  // Callers may still hold tweens: they read as no longer registered.
  for (const Ptr& t : lista_) t->registrato_ = false;
}

void PeltoTween::Reflect(engine::Reflector<PeltoTween>& r) {
  r.ExecutionOrder(engine::order::kTweens);
}

// ---- list ----

PeltoTween::Visita::~Visita() {
  // Only the outermost visit compacts. When a tween stepped by a pass calls CancellaTutti, the
  // depth goes from 1 to 2 and back to 1, and the entries stay until the pass itself ends.
  if (--motore.profondita_ == 0 && motore.rimossi_ > 0) motore.Compatta();
}

void PeltoTween::AggiungiTween(const Ptr& tween) {
  if (!engine::Application::isPlaying()) {
    engine::LogWarning("PELTO TWEEN: Vai in PLAY mode!");
    // This destroys the component, so no member may be touched afterwards; hence the immediate
    // return. The tween stays unregistered.
    engine::DestroyImmediate(this);
    return;
  }
  // Removals made outside a walk wait in the list, so heavy use between passes is trimmed here.
  // Both limits keep the cost low: 65 removed out of 129 entries compacts, 65 out of 130 does not.
  if (profondita_ == 0 && rimossi_ > 64 && rimossi_ * 2 > lista_.size()) Compatta();
  tween->id = tweenGenerati;
  tween->peltoTween = this;
  tween->registrato_ = true;
  // Read before the push, so the size is exactly the position the tween is about to take.
  tween->indice_ = lista_.size();
  lista_.push_back(tween);
  ++tweenGenerati;
  ++tweenAttivi;
}

void PeltoTween::RimuoviTween(Tween* tween) {
  // A second removal, or a tween that belongs to another instance, must not reach the counters
  // below.
  if (!tween || !tween->registrato_ || tween->peltoTween.get() != this) return;
  // The entry stays in the list (keeping the tween alive while it may still be running) until
  // the list is compacted, outside every pass and walk.
  tween->registrato_ = false;
  --tweenAttivi;
  ++rimossi_;
}

void PeltoTween::Compatta() {
  std::vector<Ptr> scarti;
  scarti.reserve(rimossi_);
  size_t w = 0;
  // Survivors slide down in order and get their new index. From A, removed, B: A stays at 0, the
  // removed entry moves to `scarti`, B goes to 1, and the list shrinks to two.
  for (size_t r = 0; r < lista_.size(); ++r) {
    if (!lista_[r]->registrato_) {
      scarti.push_back(std::move(lista_[r]));
      continue;
    }
    if (w != r) lista_[w] = std::move(lista_[r]);
    lista_[w]->indice_ = w;
    ++w;
  }
  lista_.resize(w);
  rimossi_ = 0;
  // `scarti` dies here, after the list is whole again: a dying callback may make new tweens.
}

std::vector<Ptr> PeltoTween::listaTween() const {
  std::vector<Ptr> out;
  // Clamped because a negative count converted to size_t would ask for an enormous reservation.
  out.reserve(static_cast<size_t>(std::max(tweenAttivi, 0)));
  for (const Ptr& t : lista_)
    if (t->registrato_) out.push_back(t);
  return out;
}

// Walks from newest to oldest. The flag is tested on arrival at each entry, since `f` may have
// removed tweens the walk has not reached yet.
template <class F>
void PeltoTween::DallUltimo(F&& f) {
  Visita visita(*this);
  // Entries are never moved during a walk; tweens registered meanwhile lie beyond the start.
  for (size_t i = lista_.size(); i-- > 0;) {
    Tween* t = lista_[i].get();
    if (t->registrato_) f(t);
  }
}

// ---- passes ----

void PeltoTween::Update() {
  // Sampled once before the pass, so its steps share the same frame times.
  deltaTime = engine::Time::deltaTime();
  unscaledDeltaTime = engine::Time::unscaledDeltaTime();
  Passo(false);
}

void PeltoTween::FixedUpdate() { Passo(true); }

void PeltoTween::Passo(bool fisica) {
  // Clears what was removed since the last pass, but not when this call is nested inside another
  // walk.
  if (profondita_ == 0 && rimossi_ > 0) Compatta();
  Visita visita(*this);
  // By index: tweens registered during the pass are appended and stepped in this same pass.
  for (size_t i = 0; i < lista_.size(); ++i) {
    Tween* t = lista_[i].get();
    // A tween belongs to one of the two passes, chosen by runOnFixedUpdate. The flag also skips
    // tweens cancelled earlier in this same pass.
    if (!t->registrato_ || t->runOnFixedUpdate != fisica) continue;
    t->Step(*this);
  }
}

// ---- factories ----

Ptr PeltoTween::Nuovo(TipoTween tipo, GameObject* oggetto, float tempo) {
  auto t = std::make_shared<Tween>(Tween::Chiave{}, tipo, oggetto, tempo);
  // Bound to the component whose code makes it, until SetOwner says otherwise.
  t->owner_ = engine::Ref<engine::Object>(engine::ResolveObject(engine::RunningOwner()));
  // Registering only appends, so the factories can go on setting fields after this returns and
  // before the first step. Without an instance the tween is returned unregistered but not null,
  // which lets callers chain setters unchecked.
  if (PeltoTween* m = Instance()) m->AggiungiTween(t);
  return t;
}

Ptr PeltoTween::DelayedCall(GameObject* oggetto, std::function<void()> azione, float delay) {
  Ptr t = Nuovo(TipoTween::DelayedCall, oggetto, delay);
  t->delayedCall = std::move(azione);
  // The wait is stored here as well as being passed to Nuovo as the tween's duration.
  t->delay = delay;
  return t;
}

Ptr PeltoTween::Valore(GameObject* oggetto, float valoreIniziale, float valoreDaRaggiungere, float tempo) {
  Ptr t = Nuovo(TipoTween::ValoreFloat, oggetto, tempo);
  t->valoreFloatIniziale = valoreIniziale;
  t->valoreFloatDaRaggiungere = valoreDaRaggiungere;
  return t;
}

Ptr PeltoTween::Valore(GameObject* oggetto, const Vector3& valoreIniziale, const Vector3& valoreDaRaggiungere, float tempo) {
  Ptr t = Nuovo(TipoTween::ValoreVector3, oggetto, tempo);
  t->valoreVector3Iniziale = valoreIniziale;
  t->valoreVector3DaRaggiungere = valoreDaRaggiungere;
  return t;
}

Ptr PeltoTween::Valore(GameObject* oggetto, const Vector2& valoreIniziale, const Vector2& valoreDaRaggiungere, float tempo) {
  Ptr t = Nuovo(TipoTween::ValoreVector2, oggetto, tempo);
  t->valoreVector2Iniziale = valoreIniziale;
  t->valoreVector2DaRaggiungere = valoreDaRaggiungere;
  return t;
}

Ptr PeltoTween::Colore(GameObject* oggetto, const Color& coloreIniziale, const Color& coloreDaRaggiungere, float tempo) {
  Ptr t = Nuovo(TipoTween::Colore, oggetto, tempo);
  t->valoreColoreIniziale = coloreIniziale;
  t->valoreColoreDaRaggiungere = coloreDaRaggiungere;
  return t;
}

Ptr PeltoTween::ColoreSu(ElementoGrafico elemento, GameObject* oggetto, const Color& colore, float tempo) {
  Ptr t = Nuovo(TipoTween::Colore, oggetto, tempo);
  // The tween owns its ElementoGrafico, so the caller's temporary may end. Only the target colour
  // is set here, with no starting colour.
  t->elementoGrafico = std::make_shared<ElementoGrafico>(std::move(elemento));
  t->valoreColoreDaRaggiungere = colore;
  return t;
}

Ptr PeltoTween::Colore(engine::Graphic* graphic, const Color& colore, float tempo) {
  return ColoreSu(ElementoGrafico(graphic), OggettoDi(graphic), colore, tempo);
}
Ptr PeltoTween::Colore(engine::SpriteRenderer* spriteRenderer, const Color& colore, float tempo) {
  return ColoreSu(ElementoGrafico(spriteRenderer), OggettoDi(spriteRenderer), colore, tempo);
}
Ptr PeltoTween::Colore(engine::TextMesh* textMesh, const Color& colore, float tempo) {
  return ColoreSu(ElementoGrafico(textMesh), OggettoDi(textMesh), colore, tempo);
}
Ptr PeltoTween::Colore(engine::Renderer* renderer, const Color& colore, float tempo) {
  return ColoreSu(ElementoGrafico(renderer), OggettoDi(renderer), colore, tempo);
}

Ptr PeltoTween::Colore(GameObject* oggetto, std::shared_ptr<engine::Material> materiale, const Color& colore, float tempo) {
  Ptr t = Nuovo(TipoTween::Colore, oggetto, tempo);
  t->myMaterial = std::move(materiale);
  t->valoreColoreDaRaggiungere = colore;
  return t;
}

Ptr PeltoTween::Colore(GameObject* oggetto, const Color& colore, float tempo) {
  // The first match wins. The general renderer is tried last so that sprites and texts are
  // coloured through their own field rather than through materials.
  if (oggetto) {
    if (auto* g = oggetto->GetComponent<engine::Graphic>()) return Colore(g, colore, tempo);
    if (auto* s = oggetto->GetComponent<engine::SpriteRenderer>()) return Colore(s, colore, tempo);
    if (auto* m = oggetto->GetComponent<engine::TextMesh>()) return Colore(m, colore, tempo);
    if (auto* r = oggetto->GetComponent<engine::Renderer>()) return Colore(r, colore, tempo);
  }
  // No graphic of its own: every graphic below the object.
  Ptr t = Nuovo(TipoTween::Colore, oggetto, tempo);
  // A null object ends up here too, since the lookups above are skipped for it.
  t->agisceSuiChildren = true;
  t->valoreColoreDaRaggiungere = colore;
  return t;
}

Ptr PeltoTween::AlphaSu(ElementoGrafico elemento, GameObject* oggetto, float alfa, float tempo) {
  Ptr t = Nuovo(TipoTween::Alfa, oggetto, tempo);
  t->elementoGrafico = std::make_shared<ElementoGrafico>(std::move(elemento));
  t->valoreFloatDaRaggiungere = alfa;
  return t;
}

Ptr PeltoTween::Alpha(engine::CanvasGroup* canvasGroup, float alfa, float tempo) {
  return AlphaSu(ElementoGrafico(canvasGroup), OggettoDi(canvasGroup), alfa, tempo);
}
Ptr PeltoTween::Alpha(engine::Graphic* graphic, float alfa, float tempo) {
  return AlphaSu(ElementoGrafico(graphic), OggettoDi(graphic), alfa, tempo);
}
Ptr PeltoTween::Alpha(engine::SpriteRenderer* spriteRenderer, float alfa, float tempo) {
  return AlphaSu(ElementoGrafico(spriteRenderer), OggettoDi(spriteRenderer), alfa, tempo);
}
Ptr PeltoTween::Alpha(engine::TextMesh* textMesh, float alfa, float tempo) {
  return AlphaSu(ElementoGrafico(textMesh), OggettoDi(textMesh), alfa, tempo);
}
Ptr PeltoTween::Alpha(engine::Renderer* renderer, float alfa, float tempo, const std::string& nomeProprietaColore) {
  Ptr t = AlphaSu(ElementoGrafico(renderer), OggettoDi(renderer), alfa, tempo);
  // Set after AlphaSu because that helper takes no property name; the other Alpha overloads leave
  // the default.
  t->nomeProprietaColore = nomeProprietaColore;
  return t;
}

Ptr PeltoTween::Alpha(GameObject* oggetto, std::shared_ptr<engine::Material> materiale, float alfa, float tempo) {
  Ptr t = Nuovo(TipoTween::Alfa, oggetto, tempo);
  t->myMaterial = std::move(materiale);
  t->valoreFloatDaRaggiungere = alfa;
  return t;
}

Ptr PeltoTween::Alpha(GameObject* oggetto, float alfa, float tempo) {
  // Same lookup order and same fallback to the children as the Colore overload for an object.
  if (oggetto) {
    if (auto* g = oggetto->GetComponent<engine::Graphic>()) return Alpha(g, alfa, tempo);
    if (auto* s = oggetto->GetComponent<engine::SpriteRenderer>()) return Alpha(s, alfa, tempo);
    if (auto* m = oggetto->GetComponent<engine::TextMesh>()) return Alpha(m, alfa, tempo);
    if (auto* r = oggetto->GetComponent<engine::Renderer>()) return Alpha(r, alfa, tempo);
  }
  Ptr t = Nuovo(TipoTween::Alfa, oggetto, tempo);
  t->agisceSuiChildren = true;
  t->valoreFloatDaRaggiungere = alfa;
  return t;
}

Ptr PeltoTween::Scala(GameObject* oggetto, float scalaDaRaggiungere, float tempo) {
  return Scala(oggetto, Vector3(scalaDaRaggiungere, scalaDaRaggiungere, scalaDaRaggiungere), tempo);
}

Ptr PeltoTween::Scala(GameObject* oggetto, const Vector3& scalaDaRaggiungere, float tempo) {
  Ptr t = Nuovo(TipoTween::Scala, oggetto, tempo);
  t->valoreVector3DaRaggiungere = scalaDaRaggiungere;
  return t;
}

Ptr PeltoTween::Scala(GameObject* oggetto, float x, float y, float z, float tempo) {
  return Scala(oggetto, Vector3(x, y, z), tempo);
}

namespace {
Vector3 ScalaAttuale(const GameObject* oggetto) {
  // Without an object, scale one stands in, so the single-axis calls still build a tween.
  return oggetto ? oggetto->transform().localScale() : Vector3::one();
}
}  // namespace

Ptr PeltoTween::ScalaX(GameObject* oggetto, float s, float tempo) {
  // The other two axes are captured now and become part of the target: from (1, 2, 3), ScalaX to 5
  // aims at (5, 2, 3). A later change to y or z does not update that target.
  Vector3 v = ScalaAttuale(oggetto);
  v.x = s;
  return Scala(oggetto, v, tempo);
}
Ptr PeltoTween::ScalaY(GameObject* oggetto, float s, float tempo) {
  Vector3 v = ScalaAttuale(oggetto);
  v.y = s;
  return Scala(oggetto, v, tempo);
}
Ptr PeltoTween::ScalaZ(GameObject* oggetto, float s, float tempo) {
  Vector3 v = ScalaAttuale(oggetto);
  v.z = s;
  return Scala(oggetto, v, tempo);
}

Ptr PeltoTween::Muovi(GameObject* oggetto, const Vector3& posizioneDaRaggiungere, float tempo) {
  Ptr t = Nuovo(TipoTween::Muovi, oggetto, tempo);
  t->valoreVector3DaRaggiungere = posizioneDaRaggiungere;
  return t;
}

Ptr PeltoTween::Muovi(GameObject* oggetto, std::shared_ptr<CurvaBezier> curva, float tempo) {
  Ptr t = Nuovo(TipoTween::Muovi, oggetto, tempo);
  // Has to be read before the pointer is moved away on the next statement. A null curve leaves the
  // target at its default.
  if (curva) t->valoreVector3DaRaggiungere = curva->puntoFinale;
  t->curvaBezierMovimento = std::move(curva);
  return t;
}

Ptr PeltoTween::Muovi(GameObject* oggetto, const CurvaBezier& curva, float tempo) {
  // The tween gets its own copy as well as a handle on the caller's curve. When that curve is
  // destroyed the handle's pointer becomes null, while the copy remains.
  Ptr t = Muovi(oggetto, std::make_shared<CurvaBezier>(curva), tempo);
  t->curvaSeguita_ = curva.Segui();
  return t;
}

Ptr PeltoTween::MuoviX(GameObject* oggetto, float c, float tempo) {
  Ptr t = Nuovo(TipoTween::Muovi, oggetto, tempo);
  // Only the axis flag and one number are stored; unlike ScalaX, the current values of the other
  // axes are not captured.
  t->muoviX = true;
  t->valoreFloatDaRaggiungere = c;
  return t;
}
Ptr PeltoTween::MuoviY(GameObject* oggetto, float c, float tempo) {
  Ptr t = Nuovo(TipoTween::Muovi, oggetto, tempo);
  t->muoviY = true;
  t->valoreFloatDaRaggiungere = c;
  return t;
}
Ptr PeltoTween::MuoviZ(GameObject* oggetto, float c, float tempo) {
  Ptr t = Nuovo(TipoTween::Muovi, oggetto, tempo);
  t->muoviZ = true;
  t->valoreFloatDaRaggiungere = c;
  return t;
}

Ptr PeltoTween::Ruota(GameObject* oggetto, const Vector3& angoliDaRaggiungere, float tempo) {
  Ptr t = Nuovo(TipoTween::Ruota, oggetto, tempo);
  // The angles become an orientation, so whole extra turns are lost. This overload also selects
  // local coordinates, which the quaternion one leaves at their default.
  t->valoreQuaternioneDaRaggiungere = Quaternion::Euler(angoliDaRaggiungere);
  t->localCoordinate = true;
  return t;
}
// The other two angles are 0 in the target, not the object's current ones; the same holds for
// RuotaY and RuotaZ.
Ptr PeltoTween::RuotaX(GameObject* oggetto, float angolo, float tempo) { return Ruota(oggetto, Vector3(angolo, 0, 0), tempo); }
Ptr PeltoTween::RuotaY(GameObject* oggetto, float angolo, float tempo) { return Ruota(oggetto, Vector3(0, angolo, 0), tempo); }
Ptr PeltoTween::RuotaZ(GameObject* oggetto, float angolo, float tempo) { return Ruota(oggetto, Vector3(0, 0, angolo), tempo); }

Ptr PeltoTween::Ruota(GameObject* oggetto, const Quaternion& rotazioneDaRaggiungere, float tempo) {
  Ptr t = Nuovo(TipoTween::Ruota, oggetto, tempo);
  t->valoreQuaternioneDaRaggiungere = rotazioneDaRaggiungere;
  return t;
}

Ptr PeltoTween::Punch(GameObject* oggetto, float scalaDaRaggiungere, float scalaIniziale, float tempo,
                      CurvaAnimazionePtr curvaAnimazione) {
  // Builds on the vector overload and adds an explicit starting scale, which that overload does
  // not set.
  Ptr t = Punch(oggetto, Vector3(scalaDaRaggiungere, scalaDaRaggiungere, scalaDaRaggiungere), tempo,
                std::move(curvaAnimazione));
  return t->SetFrom(Vector3(scalaIniziale, scalaIniziale, scalaIniziale));
}

Ptr PeltoTween::Punch(GameObject* oggetto, const Vector3& scalaDaRaggiungere, float tempo, CurvaAnimazionePtr curvaAnimazione) {
  Ptr t = Nuovo(TipoTween::Punch, oggetto, tempo);
  t->cancellaTweenDelloStessoTipo = true;
  // A null curve selects Pulse(); passing one replaces the shape of the punch.
  t->curvaAnimazione = curvaAnimazione ? std::move(curvaAnimazione) : CurvaAnimazione::Pulse();
  t->valoreVector3DaRaggiungere = scalaDaRaggiungere;
  return t;
}

Ptr PeltoTween::Salta(GameObject* oggetto, const Vector3& direzioneSalto, float tempo, CurvaAnimazionePtr curvaAnimazione) {
  Ptr t = Nuovo(TipoTween::Salto, oggetto, tempo);
  t->curvaAnimazione = curvaAnimazione ? std::move(curvaAnimazione) : CurvaAnimazione::Pulse();
  // Stored as given: the jump is not added to the object's position here.
  t->valoreVector3DaRaggiungere = direzioneSalto;
  return t;
}

void PeltoTween::Shake(GameObject* oggetto, float tempoVibrazioneTotale, float magnitudine,
                       std::optional<Vector3> posizioneLocaleIniziale, std::optional<Vector3> modificatoreAssi) {
  // The fraction is cut off: 0.33 s gives 6 vibrations. Below 0.05 s the count is 0 and only the
  // move back home is queued.
  const int n = static_cast<int>(tempoVibrazioneTotale / 0.05f);
  Shake(oggetto, n, 0.05f, magnitudine, CurvaAnimazione::LineareInversa(), posizioneLocaleIniziale, modificatoreAssi);
}

void PeltoTween::Shake(GameObject* oggetto, int numeroVibrazioni, float tempoPerVibrazione, float magnitudine,
                       CurvaAnimazionePtr curvaAnimazione, std::optional<Vector3> posizioneLocaleIniziale,
                       std::optional<Vector3> modificatoreAssi) {
  if (!oggetto) return;
  // Pending moves would compete with the shake for the position. This includes those of an earlier
  // shake, so callers that overlap shakes can pass posizioneLocaleIniziale to keep the same home.
  if (IsTweening(oggetto, TipoTween::Muovi)) Cancella(oggetto, TipoTween::Muovi);
  const Vector3 casa = posizioneLocaleIniziale ? *posizioneLocaleIniziale : oggetto->transform().localPosition();
  const CurvaAnimazionePtr curva = curvaAnimazione ? std::move(curvaAnimazione) : CurvaAnimazione::LineareInversa();
  const Vector3 pesi = modificatoreAssi ? *modificatoreAssi : Vector3::one();
  const float t = tempoPerVibrazione;

  // The way back home, one vibration after the last one ends.
  Muovi(oggetto, casa, t)->SetLocalCoordinate()->SetDelay(static_cast<float>(numeroVibrazioni + 1) * t);
  const CurvaAnimazionePtr pulse = CurvaAnimazione::Pulse();
  // All vibrations are queued now and spread out by their delays. With 4 of 0.05 s they start at
  // 0, 0.05, 0.10 and 0.15; the last ends at 0.20 and the return runs from 0.25 to 0.30.
  for (int i = 0; i < numeroVibrazioni; ++i) {
    // The curve is sampled at i / n, so 4 vibrations use 0, 0.25, 0.5 and 0.75 and never reach 1.
    // A count of 0 skips the loop, and with it the division.
    const float a = curva->Evaluate(static_cast<float>(i) / static_cast<float>(numeroVibrazioni));
    const Vector3 d = engine::Random::onUnitSphere();
    // The weights scale each axis of the random direction: (1, 1, 0) keeps z at home.
    const Vector3 meta = casa + a * magnitudine * Vector3(pesi.x * d.x, pesi.y * d.y, pesi.z * d.z);
    Muovi(oggetto, meta, t)
        ->SetLocalCoordinate()
        ->SetCurvaAnimazione(pulse)
        ->SetFrom(casa)
        ->SetDelay(static_cast<float>(i) * t);
  }
}

void PeltoTween::CameraHitPOV(engine::Camera* telecamera, float fovIniziale, float fovFinale, int numeroVibrazioni,
                              float tempoPerVibrazione, CurvaAnimazionePtr curvaAnimazione) {
  engine::Camera* camera = telecamera ? telecamera : engine::Camera::main();
  if (!camera) {
    engine::LogWarning("CAMERA SHAKE: Non trovo telecamere!");
    return;
  }
  // Zero means "not given": the start falls back to the camera's current field of view and the end
  // to 5 more, so 60 leads to 65.
  const float f0 = fovIniziale != 0 ? fovIniziale : camera->fieldOfView;
  const float f1 = fovFinale != 0 ? fovFinale : f0 + 5;
  const CurvaAnimazionePtr curva = curvaAnimazione ? std::move(curvaAnimazione) : CurvaAnimazione::LineareInversa();
  const CurvaAnimazionePtr pulse = CurvaAnimazione::Pulse();
  // The update callback can run long after this call, so it holds a reference and checks it
  // instead of keeping a raw camera pointer.
  const engine::Ref<engine::Camera> ref(camera);
  for (int i = 0; i < numeroVibrazioni; ++i) {
    const float k = curva->Evaluate(static_cast<float>(i) / static_cast<float>(numeroVibrazioni));
    // Clamping keeps each peak between the two values even if the curve overshoots. From 60 to 65,
    // a factor of 0.5 peaks at 62.5.
    const float picco = f0 + (f1 - f0) * std::clamp(k, 0.0f, 1.0f);
    Valore(&camera->gameObject(), f0, picco, tempoPerVibrazione)
        ->SetCurvaAnimazione(pulse)
        ->SetFrom(f0)
        ->SetOnUpdate([ref](float v) {
          if (engine::Camera* c = ref.get()) c->fieldOfView = v;
        })
        ->SetDelay(static_cast<float>(i) * tempoPerVibrazione);
  }
}

// ---- queries ----

bool PeltoTween::IsTweening(const Ptr& tween) { return tween && tween->registrato_; }

bool PeltoTween::IsTweening(const GameObject* oggetto) {
  PeltoTween* m = Esistente();
  if (!m || !oggetto) return false;
  // Identifiers are compared, so the tweens' object references need not be resolved.
  const engine::ObjectId id = oggetto->id();
  for (const Ptr& t : m->lista_)
    if (t->registrato_ && t->gameObject.id() == id) return true;
  return false;
}

bool PeltoTween::IsTweening(const GameObject* oggetto, TipoTween tipo) { return IsTweening(oggetto, tipo, nullptr); }

// The excluded tween lets a caller ask whether any other tween of this type runs on the object;
// null excludes none.
bool PeltoTween::IsTweening(const GameObject* oggetto, TipoTween tipo, const Tween* tweenDaEscludere) {
  PeltoTween* m = Esistente();
  if (!m || !oggetto) return false;
  const engine::ObjectId id = oggetto->id();
  for (const Ptr& t : m->lista_)
    if (t->registrato_ && t.get() != tweenDaEscludere && t->tipoTween == tipo && t->gameObject.id() == id) return true;
  return false;
}

std::vector<Ptr> PeltoTween::TweenSuGameObject(const GameObject* oggetto) {
  // The result shares ownership of the tweens, so the loops in Pausa and Riprendi do not depend on
  // the live list staying unchanged.
  std::vector<Ptr> out;
  PeltoTween* m = Esistente();
  if (!m || !oggetto) return out;
  const engine::ObjectId id = oggetto->id();
  for (const Ptr& t : m->lista_)
    if (t->registrato_ && t->gameObject.id() == id) out.push_back(t);
  return out;
}

// ---- pause ----

void PeltoTween::Pausa(const GameObject* oggetto) {
  for (const Ptr& t : TweenSuGameObject(oggetto)) t->Pausa();
}
void PeltoTween::Riprendi(const GameObject* oggetto) {
  for (const Ptr& t : TweenSuGameObject(oggetto)) t->Riprendi();
}
void PeltoTween::Pausa(const Ptr& tween) {
  if (tween) tween->Pausa();
}
void PeltoTween::Riprendi(const Ptr& tween) {
  if (tween) tween->Riprendi();
}

// ---- cancel ----

void PeltoTween::Cancella(const GameObject* oggetto) {
  PeltoTween* m = Esistente();
  if (!m || !oggetto) return;
  const engine::ObjectId id = oggetto->id();
  // Removes the tweens directly, so eventoOnCancel is not called, unlike the cancellation in
  // OggettiDistrutti.
  m->DallUltimo([m, id](Tween* t) {
    if (t->gameObject.id() == id) m->RimuoviTween(t);
  });
}

void PeltoTween::Cancella(const GameObject* oggetto, TipoTween tipo) { CancellaTranne(oggetto, nullptr, tipo); }

void PeltoTween::CancellaTranne(const GameObject* oggetto, const Tween* tweenDaTenere, TipoTween tipo) {
  PeltoTween* m = Esistente();
  if (!m || !oggetto) return;
  const engine::ObjectId id = oggetto->id();
  // Also removes directly, without the cancel callback. The kept tween is compared by address, and
  // null keeps none.
  m->DallUltimo([m, id, tweenDaTenere, tipo](Tween* t) {
    if (t != tweenDaTenere && t->tipoTween == tipo && t->gameObject.id() == id) m->RimuoviTween(t);
  });
}

void PeltoTween::Cancella(const Ptr& tween) {
  if (tween) tween->Cancella(true);
}

void PeltoTween::CancellaTutti(TipoTween tipo) {
  PeltoTween* m = Esistente();
  if (!m) return;
  // Goes through each tween's own Cancella, unlike the per-object versions. Tweens registered
  // while this runs are not visited, as the walk starts from the old end of the list.
  m->DallUltimo([tipo](Tween* t) {
    if (t->tipoTween == tipo) t->Cancella(true);
  });
}

void PeltoTween::CancellaTutti() {
  PeltoTween* m = Esistente();
  if (!m) return;
  m->DallUltimo([](Tween* t) { t->Cancella(true); });
}

void PeltoTween::CancellaTweenCompletati() {
  PeltoTween* m = Esistente();
  if (!m) return;
  m->DallUltimo([m](Tween* t) {
    if (t->prontoPerEssereEliminato) m->RimuoviTween(t);
  });
}

void PeltoTween::StampaTweenAttivi() {
  PeltoTween* m = Esistente();
  if (!m) return;
  // Prints from a copy that holds only registered tweens, so removed entries awaiting compaction
  // do not appear.
  for (const Ptr& t : m->listaTween()) t->Stampa();
}

// ---- TweenDebugger ----

void TweenDebugger::ControllaTweenAttivi() {}

ENGINE_REGISTER_COMPONENT(PeltoTween, engine::Component)
