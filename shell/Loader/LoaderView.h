#pragma once
// The start-up view of the "Loader" scene, in three layers: LoaderView runs the whole start-up
// routine and owns the loader cover; MarbeckoLoaderView fades the cover with its Transizione;
// VessarosLoaderView supplies the product's parts (models, consent, tracking modules, ad units,
// the hand-over to the shell controller).
//
// The routine logs an information checkpoint "LoaderView: : <step>" at every step:
//   Start, SceneLoader initialized, LocalNotificationsManager asked for permission,
//   Firebase initialization ended, (AdMob init ok, calling InitializeAdsManager),
//   Ads initialization ended, Initial scenes loaded, MainView ready.
// Every wait on a platform service is bounded in real time (10 s for the analytics and
// remote-configuration services, 12 s for the ad SDK), so the main menu opens without network;
// only the waits for the scene loader and the shell controller, both authored, are unbounded.
//
// The cover hides every change of screen and catches all input while shown. FadeInCover and
// FadeOutCover queue their fades, which run strictly one after another.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

class Transizione;
namespace engine {
class CanvasGroup;
}
namespace Quorvane::Shared::Models {
class Container;
}
namespace Quorvane::Shared::Views {
class CoroutineQueueComponent;
}
namespace Quorvane::Vessaros::Menus {
class MenuStart;
class MenuWebView;
}  // namespace Quorvane::Vessaros::Menus

namespace Quorvane::Shared::Loader {

class LoaderView : public engine::Component {
 public:
  static constexpr float FIREBASE_TIMEOUT_SECONDS = 10;
  static constexpr float ADS_TIMEOUT_SECONDS = 12;

  static inline engine::Ref<LoaderView> instance;

  engine::Ref<engine::GameObject> loaderCover;
  engine::Ref<engine::CanvasGroup> loaderCoverCanvasGroup;
  float fadeDuration = 1;
  engine::Ref<Views::CoroutineQueueComponent> coroutineQueue;

  void LogTime(const std::string& checkpoint);
  void FadeInCover();
  void FadeOutCover();
  void ShowCover(bool visible);
  // The cover object is active.
  bool IsCoverShown() const;
  // A queued fade has not finished yet.
  bool IsFading() const { return fadeInCorso_ > 0; }

  // ---- the overridable steps ----
  virtual void RegisterSingletons(Models::Container& container);
  virtual engine::Routine OpenAndWaitForConsentPopupCo();
  virtual void InitializeTracking() {}
  virtual void InitializeAdsManager() {}
  virtual engine::Routine WaitForMainViewCo();
  virtual engine::Routine FadeInCoverCo();
  virtual engine::Routine FadeOutCoverCo();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void Reflect(engine::Reflector<LoaderView>& r);

 protected:
  // The cover's input blocking.
  void SetBlocco(bool on);
  engine::Routine LoadCo();
  engine::Routine InitializeFirebaseCo();
  engine::Routine InitializeAdsCo();

 private:
  void Accoda(engine::Routine fade);
  static engine::Routine Conta(engine::Ref<LoaderView> self, engine::Routine fade);
  int fadeInCorso_ = 0;
};

class MarbeckoLoaderView : public LoaderView {
 public:
  engine::Ref<Transizione> loaderCoverTransizione;

  engine::Routine FadeInCoverCo() override;
  engine::Routine FadeOutCoverCo() override;
  static void Reflect(engine::Reflector<MarbeckoLoaderView>& r);
};

}  // namespace Quorvane::Shared::Loader

namespace Quorvane::Vessaros::Loader {

class VessarosLoaderView : public Quorvane::Shared::Loader::MarbeckoLoaderView {
 public:
  engine::Ref<Menus::MenuStart> menuStart;
  // The web-page panel for the terms and the privacy policy. This desktop has no in-app web view,
  // so the product's scene authors none: the pages then open in the system's browser.
  engine::Ref<Menus::MenuWebView> menuWebView;

  void RegisterSingletons(Quorvane::Shared::Models::Container& container) override;
  engine::Routine OpenAndWaitForConsentPopupCo() override;
  void InitializeTracking() override;
  void InitializeAdsManager() override;
  engine::Routine WaitForMainViewCo() override;

  void OpenMenuWebViewPrivacyPolicy();
  void OpenMenuWebViewTerms();

  void Awake() override;
  static void Reflect(engine::Reflector<VessarosLoaderView>& r);

 private:
  engine::Routine TrackStartConsentCo();
};

}  // namespace Quorvane::Vessaros::Loader
