/*
 * Loads and unloads scenes, defers work to the next frame, and wraps engine calls for objects,
 * bodies, platform checks, rendering and logging. CaricaScenaAsync creates a loader shared between
 * its caller and the coroutine Carica. Carica starts the load with activation held back and marks
 * the scene as loaded once progress is far enough. AttivaScena, called by the coroutine or by
 * whoever holds the loader, then lets the scene in. Many of the helpers accept a null object and
 * do nothing, or return an empty list.
 */
#include "PeltoFramework/Libreria/PeltoFrameworkScene.h"

#include "engine/base/Log.h"
#include "engine/core/Layers.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"

// ---- asynchronous loader ----

void CaricatoreSceneAsync::AttivaScena(std::function<void()> callbackSuccesso, std::function<void()> callbackFallimento) {
  // Activation is granted only after Carica has set scenaCaricata; earlier calls take the failure
  // callback. The success callback runs as soon as permission is given, without waiting for the
  // engine to finish the activation.
  if (scenaCaricata && operazioneAsincrona) {
    operazioneAsincrona->allowSceneActivation = true;
    if (callbackSuccesso) callbackSuccesso();
  } else if (callbackFallimento) {
    callbackFallimento();
  }
}

// The parameters are taken by value because the coroutine outlives the call that starts it. Its
// own shared_ptr keeps the loader alive even if the caller drops the returned one.
engine::Routine CaricatoreSceneAsync::Carica(std::shared_ptr<CaricatoreSceneAsync> c, std::string nomeScena,
                                             bool attivaScenaAlCompletamento, bool additiva,
                                             std::function<void()> callbackOnCaricata,
                                             std::function<void(float)> callbackOnUpdate) {
  // The load starts a frame later, when CaricaScenaAsync has already returned the loader to its
  // caller.
  co_await engine::NextFrame{};
  c->operazioneAsincrona = engine::SceneManager::LoadSceneAsync(
      nomeScena, additiva ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
  // If no operation was created the coroutine ends without running a callback, and scenaCaricata
  // is not set.
  if (!c->operazioneAsincrona) co_return;
  // Set before the first wait, or a quick load could switch scenes before anyone asked for it.
  c->operazioneAsincrona->allowSceneActivation = false;
  while (!c->operazioneAsincrona->isDone() && !c->scenaCaricata) {
    // Reports the progress of the previous round. The value that reaches 0.9 ends the loop and is
    // not reported here; callbackOnCaricata announces it instead.
    if (callbackOnUpdate) callbackOnUpdate(c->progresso);
    c->progresso = c->operazioneAsincrona->progress();
    // With activation held back the load counts as ready from 0.9, without waiting for isDone.
    if (c->progresso >= 0.9f) {
      // Must precede the callback and AttivaScena, which checks this flag; the callback may
      // therefore activate the scene itself.
      c->scenaCaricata = true;
      if (callbackOnCaricata) callbackOnCaricata();
      if (attivaScenaAlCompletamento) c->AttivaScena();
    }
    co_await engine::NextFrame{};
  }
}

namespace PeltoFramework {

// ---- scenes ----

void CaricaScena(const std::string& nomeScena, bool additiva) {
  engine::SceneManager::LoadScene(nomeScena, additiva ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
}

// Returns null outside play mode or without a component to run the coroutine on, so callers must
// check the result. With attiva false they also need to keep it, to call AttivaScena later.
std::shared_ptr<CaricatoreSceneAsync> CaricaScenaAsync(const std::string& nomeScena, engine::Component* chiamante,
                                                       bool attiva, bool additiva, std::function<void()> onCaricata,
                                                       std::function<void(float)> onUpdate) {
  if (!engine::Application::isPlaying()) {
    engine::LogWarning("Carica scena async: Vai in Play mode!");
    return nullptr;
  }
  if (!chiamante) {
    engine::LogWarning("Carica scena async: serve un componente che carichi la scena!");
    return nullptr;
  }
  auto caricatore = std::make_shared<CaricatoreSceneAsync>();
  chiamante->StartCoroutine(CaricatoreSceneAsync::Carica(caricatore, nomeScena, attiva, additiva, std::move(onCaricata),
                                                         std::move(onUpdate)));
  return caricatore;
}

void UnloadScena(const std::string& nomeScena) {
  engine::Scene* s = engine::SceneManager::GetSceneByName(nomeScena);
  if (!s || !s->isLoaded) {
    engine::LogWarning("SceneManager: non posso eliminare una scena non caricata!");
    return;
  }
  // The unloading is asynchronous, so the scene may still be present when this function returns.
  engine::SceneManager::UnloadSceneAsync(*s);
}

// NameToLayer answers -1 for a name no layer has.
bool LayerEsiste(const std::string& nomeLayer) { return engine::LayerMask::NameToLayer(nomeLayer) != -1; }

// ---- scene objects ----

void Destroy(engine::Object* obj) { engine::Destroy(obj); }

void DestroyChildren(engine::Transform* node) {
  if (!node) return;
  // Works on a copy of the list, so changes to the node's children during destruction cannot
  // disturb the loop. It runs from the last child to the first, and the node itself stays.
  const std::vector<engine::Transform*> figli = node->children();
  for (auto it = figli.rbegin(); it != figli.rend(); ++it) engine::Destroy(&(*it)->gameObject());
}
void DestroyChildren(engine::GameObject* obj) {
  if (obj) DestroyChildren(&obj->transform());
}

std::vector<engine::Transform*> PrendiChildren(const engine::Transform* node) {
  return node ? node->children() : std::vector<engine::Transform*>{};
}
std::vector<engine::Transform*> PrendiChildren(const engine::GameObject* obj) {
  return obj ? PrendiChildren(&obj->transform()) : std::vector<engine::Transform*>{};
}
// These four names forward to PrendiChildren, so a change there reaches them too.
std::vector<engine::Transform*> PrendiChildrenExtension(const engine::Transform* node) { return PrendiChildren(node); }
std::vector<engine::Transform*> PrendiChildrenExtension(const engine::GameObject* obj) { return PrendiChildren(obj); }
std::vector<engine::Transform*> PrendiChildrenList(const engine::Transform* node) { return PrendiChildren(node); }
std::vector<engine::Transform*> PrendiChildrenListExtension(const engine::Transform* node) { return PrendiChildren(node); }

void SetActiveSeNecessario(engine::GameObject* obj, bool active) {
  // Compares the object's own flag, not whether its parents are active, and spares SetActive a
  // call that would change nothing.
  if (obj && obj->activeSelf() != active) obj->SetActive(active);
}

// The function is held by value in the coroutine, since a reference could dangle by the next
// frame.
engine::Routine InvokeNextFrameCoroutine(std::function<void()> funzione) {
  co_await engine::NextFrame{};
  if (funzione) funzione();
}

void InvokeNextFrame(engine::Component* chiamante, std::function<void()> funzione) {
  // Without a component there is nothing to run the coroutine, and the function is dropped without
  // a warning.
  if (!chiamante) return;
  chiamante->StartCoroutine(InvokeNextFrameCoroutine(std::move(funzione)));
}

// The flags act independently. The velocities are cleared once and no constraint is set, so later
// forces can move the body again.
void Blocca(engine::Rigidbody* body, bool rimuoviVelocita, bool rimuoviVelocitaAngolare, bool ripristinaRotazione) {
  if (!body) return;
  if (rimuoviVelocita) body->SetVelocity({0, 0, 0});
  if (rimuoviVelocitaAngolare) body->SetAngularVelocity({0, 0, 0});
  if (ripristinaRotazione) body->transform().SetRotation(engine::Quaternion::identity());
}

void DrawPoint(engine::Vector3, engine::Color, float) {}

// ---- platform ----

bool IsAndroid() { return engine::Application::platform() == engine::RuntimePlatform::Android; }
bool IsIOS() { return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer; }
bool IsEditor() { return engine::Application::isEditor(); }

bool IsChinese(engine::SystemLanguage lingua) {
  return lingua == engine::SystemLanguage::Chinese || lingua == engine::SystemLanguage::ChineseSimplified ||
         lingua == engine::SystemLanguage::ChineseTraditional;
}

// These members keep nothing in the object and go straight to RenderSystem. A scale set through
// one PipelineAsset is therefore seen through any other, and PrendiPipelineAsset can return a
// fresh one each time.
float PipelineAsset::renderScale() const { return engine::RenderSystem::renderScale(); }
void PipelineAsset::SetRenderScale(float scala) const { engine::RenderSystem::SetRenderScale(scala); }
int PipelineAsset::msaaSampleCount() const { return engine::RenderSystem::msaaSamples(); }
void PipelineAsset::SetMsaaSampleCount(int campioni) const { engine::RenderSystem::SetMsaaSamples(campioni); }
PipelineAsset PrendiPipelineAsset() { return {}; }

void SetDebugAttivo(bool val) {
  // The log has no switch of its own: a filter above every kind of line silences it, and the
  // filter in use before comes back when the output is turned on again.
  static bool spento = false;
  static engine::LogType filtroPrecedente = engine::LogType::Plain;
  // Relies on Exception having the highest value among the log types.
  const auto sopraOgniTipo = static_cast<engine::LogType>(static_cast<int>(engine::LogType::Exception) + 1);
  // Acts only on a change of state. Otherwise a second call with false would save the silencing
  // filter as the previous one, and the output could not be restored.
  if (!val && !spento) {
    filtroPrecedente = engine::Logger::Filter();
    engine::Logger::SetFilter(sopraOgniTipo);
    spento = true;
  } else if (val && spento) {
    // If other code has set a different filter in the meantime, that one is kept.
    if (engine::Logger::Filter() == sopraOgniTipo) engine::Logger::SetFilter(filtroPrecedente);
    spento = false;
  }
}

bool ControllaSeAppInstallata(const std::string& bundleId, bool /*valoreRitornoDefault*/) {
  return engine::Device::IsPackageInstalled(bundleId);
}

std::string percorsoFramework() { return "PeltoFramework"; }

}  // namespace PeltoFramework
