#pragma once
// PeltoFramework: loading and unloading scenes, the asynchronous scene loader, helpers on scene
// objects and the questions the program asks the platform.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/platform/Application.h"

namespace engine {
class AsyncOperation;
class Rigidbody;
}  // namespace engine

// Loads one scene in a routine of its caller, holding its activation back until asked.
class CaricatoreSceneAsync {
 public:
  std::shared_ptr<engine::AsyncOperation> operazioneAsincrona;
  float progresso = 0;        // the load progress last read, 0 to 1
  bool scenaCaricata = false;  // loaded as far as it goes without being activated

  bool ScenaCaricata() const { return scenaCaricata; }

  // When the scene is loaded: lets it activate (the engine completes the load at the end of a
  // frame) and calls callbackSuccesso; otherwise calls callbackFallimento.
  void AttivaScena(std::function<void()> callbackSuccesso = nullptr, std::function<void()> callbackFallimento = nullptr);

  // The loading routine: one frame, then the load with activation held back; each frame
  // callbackOnUpdate gets the progress read at the previous frame, until the progress reaches 0.9:
  // then scenaCaricata, callbackOnCaricata (once) and, when asked, AttivaScena.
  static engine::Routine Carica(std::shared_ptr<CaricatoreSceneAsync> caricatore, std::string nomeScena,
                                bool attivaScenaAlCompletamento, bool additiva, std::function<void()> callbackOnCaricata,
                                std::function<void(float)> callbackOnUpdate);
};

namespace PeltoFramework {

// ---- scenes ----
// At once (the change takes effect at the end of the frame), replacing the loaded scenes or beside them.
void CaricaScena(const std::string& nomeScena, bool additiva = false);
// Starts the loading routine on `chiamante` (it stops with that component's object) and returns the
// loader at once. Outside play mode: the warning "Carica scena async: Vai in Play mode!" and none.
std::shared_ptr<CaricatoreSceneAsync> CaricaScenaAsync(const std::string& nomeScena, engine::Component* chiamante,
                                                       bool attivaScenaAlCompletamento = false, bool additiva = false,
                                                       std::function<void()> callbackOnCaricata = nullptr,
                                                       std::function<void(float)> callbackOnUpdate = nullptr);
// Unloads a loaded scene; otherwise the warning "SceneManager: non posso eliminare una scena non caricata!".
void UnloadScena(const std::string& nomeScena);
bool LayerEsiste(const std::string& nomeLayer);

// ---- scene objects ----
void Destroy(engine::Object* obj);
// Destroys every direct child's object, from the last child to the first.
void DestroyChildren(engine::Transform* node);
void DestroyChildren(engine::GameObject* obj);
// The direct children, in child order.
std::vector<engine::Transform*> PrendiChildren(const engine::Transform* node);
std::vector<engine::Transform*> PrendiChildren(const engine::GameObject* obj);
std::vector<engine::Transform*> PrendiChildrenExtension(const engine::Transform* node);
std::vector<engine::Transform*> PrendiChildrenExtension(const engine::GameObject* obj);
std::vector<engine::Transform*> PrendiChildrenList(const engine::Transform* node);
std::vector<engine::Transform*> PrendiChildrenListExtension(const engine::Transform* node);
// Sets the object's own active flag only when it differs (no notices for an unchanged state).
void SetActiveSeNecessario(engine::GameObject* obj, bool active);
// Invokes funzione once on the next frame, from a routine of chiamante (lost when its object is
// deactivated or destroyed first).
void InvokeNextFrame(engine::Component* chiamante, std::function<void()> funzione);
engine::Routine InvokeNextFrameCoroutine(std::function<void()> funzione);
// Stops a 3D body: velocity, angular velocity, and the world rotation back to the identity, as asked.
void Blocca(engine::Rigidbody* body, bool rimuoviVelocita = true, bool rimuoviVelocitaAngolare = true,
            bool ripristinaRotazioneOriginale = false);
// Debug drawing for the editor's scene view: nothing in the application.
void DrawPoint(engine::Vector3 posizione, engine::Color colore, float lunghezzaAssi = 0.3f);

// ---- platform ----
// Fixed by the build: this build answers as the phone build does.
bool IsAndroid();
bool IsIOS();
bool IsEditor();
// Chinese, Chinese simplified and Chinese traditional.
bool IsChinese(engine::SystemLanguage lingua);

// The render pipeline's settings.
struct PipelineAsset {
  float renderScale() const;
  void SetRenderScale(float scala) const;
  int msaaSampleCount() const;
  void SetMsaaSampleCount(int campioni) const;
};
PipelineAsset PrendiPipelineAsset();

// Turns the whole engine log output on or off.
void SetDebugAttivo(bool val);
// Whether the device has an app with that package (false when it cannot tell). valoreRitornoDefault
// is the editor's answer and is not consulted here.
bool ControllaSeAppInstallata(const std::string& bundleId, bool valoreRitornoDefault = true);
// The framework's folder for the authoring tools.
std::string percorsoFramework();

}  // namespace PeltoFramework
