/*
 * Answers ad loads and shows full-screen and banner ads as placeholder UI built from the engine's
 * own canvases. A load passes from AdObject::Load to StartLoad, which chooses an outcome and files
 * a pending entry; the worker's report fills in the response, and Tick delivers the result at
 * frame start once the latency is over. ShowAd and CloseAd put a full-screen ad up and take it
 * down, with showing_ allowing one at a time. Serial numbers tie an answer to the load that asked
 * for it, and the alive_ token keeps queued callbacks off a service that is gone.
 */
#include "engine/services/AdSdk.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/Guarded.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/store/Settings.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {

// Ad objects and loads draw from one counter. The first value is 1, which leaves 0 free to mean
// "no load in flight" in loadSerial_.
uint64_t NextSerial() {
  static std::atomic<uint64_t> n{0};
  return ++n;
}

AdSdk* CurrentSdk() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->Service<AdSdk>() : nullptr;
}

// Exceptions thrown by subscribers end in the log, under the event's name, instead of reaching the
// SDK code that raised the event.
template <class... A>
void Raise(Event<A...>& ev, const char* what, A... args) {
  ev.InvokeEach([what](std::exception_ptr p) {
    try {
      std::rethrow_exception(p);
    } catch (const std::exception& e) {
      LogException(std::string(what) + ": " + e.what());
    } catch (...) {
      LogException(std::string(what) + ": unknown exception");
    }
  }, args...);
}

RectTransform& RectOf(GameObject* g) { return static_cast<RectTransform&>(g->transform()); }

// With a zero size delta the rectangle is exactly its anchor box, so min and max are fractions of
// the parent.
GameObject* Stretch(GameObject* g, Vector2 min, Vector2 max) {
  auto& rt = RectOf(g);
  rt.SetAnchorMin(min);
  rt.SetAnchorMax(max);
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
  return g;
}

Text& AddText(Transform& parent, const std::string& name, const std::string& text, int size, Vector2 min, Vector2 max,
              Color color) {
  GameObject* g = Stretch(GameObject::CreateUI(name, &parent), min, max);
  Text& t = g->AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = TextAnchor::MiddleCenter;
  t.color = color;
  // Labels sit on top of buttons such as Close; as raycast targets they could take the press.
  t.raycastTarget = false;
  return t;
}

GameObject* OverlayCanvas(const std::string& name, int order) {
  GameObject* root = GameObject::CreateUI(name);
  Canvas& c = root->AddComponent<Canvas>();
  c.renderMode = RenderMode::ScreenSpaceOverlay;
  c.sortingOrder = order;
  root->AddComponent<GraphicRaycaster>();
  // The canvas outlives scene changes, so whoever creates it must destroy it.
  DontDestroyOnLoad(*root);
  return root;
}

}  // namespace

// OutcomeFor builds setting keys from these names, so changing one changes which settings are
// read.
const char* AdFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "unknown";
}

// ---- the placeholder full-screen ad ----

// Drawn over every canvas while a full-screen ad shows: a card saying what it is and a close
// button in the top-right corner. A rewarded ad counts its time on screen (unscaled) and
// grants the reward once.
class PlaceholderAdView : public Component {
 public:
  std::weak_ptr<AdObject> ad;
  float rewardSeconds = 5;
  double onScreen = 0;
  Text* status = nullptr;

  void Update() override {
    auto sp = std::static_pointer_cast<FullScreenAd>(ad.lock());
    if (!sp || sp->format() != AdFormat::Rewarded || sp->rewarded_) return;
    onScreen += Time::unscaledDeltaTime();
    // Rounded up for display: with 5 s required and 3.2 s on screen, 1.8 s remain and the text
    // says 2.
    int left = static_cast<int>(std::ceil(rewardSeconds - onScreen));
    if (onScreen >= rewardSeconds) {
      // Set before the event, so a later Update returns early and the reward is not granted twice.
      sp->rewarded_ = true;
      if (status) status->text = "Reward earned - you may close the ad";
      Raise<const AdReward&>(sp->OnUserEarnedReward, "OnUserEarnedReward", AdReward{"reward", 1});
    } else if (status) {
      status->text = "Reward in " + std::to_string(std::max(left, 1)) + " s";
    }
  }
  void Close() {
    // The locked pointer also keeps the ad alive while CloseAd raises its closed event.
    auto sp = std::static_pointer_cast<FullScreenAd>(ad.lock());
    if (!sp) return;
    if (AdSdk* sdk = CurrentSdk()) sdk->CloseAd(*sp);
  }
  static void Reflect(Reflector<PlaceholderAdView>& r) { r.Method("Close", &PlaceholderAdView::Close); }
};

// ---- AdObject ----

AdObject::AdObject(AdFormat format, std::string adUnitId)
    : format_(format), adUnitId_(std::move(adUnitId)), serial_(NextSerial()) {}

AdObject::~AdObject() = default;

std::string AdObject::ToString() const {
  return std::string("AdObject(") + AdFormatName(format_) + " #" + std::to_string(serial_) + ")";
}

void AdObject::Load(const AdRequest& request) {
  if (destroyed_) {
    LogWarning(ToString() + ": load of a destroyed ad ignored");
    return;
  }
  lastRequest_ = request;
  // A reload gives up the previous fill at once: the ad cannot be shown again until the new load
  // fills, though response_ keeps the old answer.
  loaded_ = false;
  if (AdSdk* sdk = CurrentSdk()) sdk->StartLoad(*this);
}

void AdObject::LoadFilled(const ResponseInfo& info) {
  loaded_ = true;
  response_ = info;
}

void AdObject::Destroy() {
  destroyed_ = true;
  loaded_ = false;
  // Pending serials start at 1, so none can match 0 and Tick drops the answer still under way.
  loadSerial_ = 0;
}

// ---- FullScreenAd ----

FullScreenAd::~FullScreenAd() {
  if (Engine::CurrentOrNull() && view_) {
    // showing_ is a raw pointer and must not outlive the ad. Unlike CloseAd, this path raises no
    // closed event.
    if (AdSdk* sdk = CurrentSdk(); sdk && sdk->showing_ == this) sdk->showing_ = nullptr;
    if (IsAlive(view_)) engine::Destroy(view_);
  }
}

void FullScreenAd::Show() {
  if (AdSdk* sdk = CurrentSdk()) sdk->ShowAd(*this);
}

void FullScreenAd::Destroy() {
  // Runs before CloseAd, so a closed handler already sees destroyed() as true, and a Load from it
  // is ignored.
  AdObject::Destroy();
  if (view_) {
    if (AdSdk* sdk = CurrentSdk()) sdk->CloseAd(*this);
  }
}

// ---- BannerView ----

BannerView::BannerView(std::string adUnitId, int heightPixels, AdPosition position)
    : AdObject(AdFormat::Banner, std::move(adUnitId)), height_(heightPixels), position_(position) {}

BannerView::~BannerView() {
  if (Engine::CurrentOrNull()) RemoveBar();
}

void BannerView::RemoveBar() {
  if (bar_ && IsAlive(bar_)) engine::Destroy(bar_);
  bar_ = nullptr;
}

void BannerView::Destroy() {
  AdObject::Destroy();
  RemoveBar();
}

void BannerView::LoadFilled(const ResponseInfo& info) {
  AdObject::LoadFilled(info);
  // A reload keeps the bar already on screen; only the loaded state and response change.
  if (bar_ && IsAlive(bar_)) return;
  bar_ = OverlayCanvas("PlaceholderBanner", 29000);
  Transform& root = bar_->transform();
  GameObject* strip = GameObject::CreateUI("Bar", &root);
  auto& rt = RectOf(strip);
  // One value serves as anchor and pivot: 0 pins the bar's lower edge to the bottom of the screen,
  // 1 its upper edge to the top.
  float y = position_ == AdPosition::Bottom ? 0.0f : 1.0f;
  rt.SetAnchorMin({0, y});
  rt.SetAnchorMax({1, y});
  rt.SetPivot({0.5f, y});
  rt.SetSizeDelta({0, static_cast<float>(height_)});
  rt.SetAnchoredPosition({0, 0});
  strip->AddComponent<Image>().color = Color(0.16f, 0.18f, 0.22f, 1);
  AddText(strip->transform(), "Label", "Advertisement - placeholder banner", std::max(12, height_ / 3), {0, 0}, {1, 1},
          Color(0.95f, 0.95f, 0.95f, 1));
}

// ---- AdSdk ----

AdSdk::AdSdk() : alive_(std::make_shared<bool>(true)) {
  // Without an engine there is no hook, so Tick does not run and loads stay unanswered.
  if (Engine* e = Engine::CurrentOrNull()) {
    std::weak_ptr<bool> alive = alive_;
    hook_ = e->AddHook(Phase::FrameStart, order::kAdsTick, [this, alive] {
      if (alive.lock()) Tick();
    });
  }
}

AdSdk::~AdSdk() {
  // Dropped first, so the hook and any worker report still queued find the token expired and
  // return.
  alive_.reset();
  if (Engine* e = Engine::CurrentOrNull(); e && hook_) e->RemoveHook(hook_);
}

AdSdk& AdSdk::Instance() { return Engine::Current().Service<AdSdk>(); }

// A 1080x1920 screen gives 168.75, rounded to 169, under a cap of 288. At 1920x1080 the width asks
// for 300 but the cap cuts it to 162. The cap is itself at least 32, which keeps the clamp's
// bounds in order on very low screens.
int AdSdk::AdaptiveBannerHeight(int screenWidthPixels, int screenHeightPixels) {
  double h = std::round(50.0 * std::max(screenWidthPixels, 1) / 320.0);
  double cap = std::max(32.0, 0.15 * screenHeightPixels);
  return static_cast<int>(std::clamp(h, 32.0, cap));
}

// Three cases: with a status ready, the callback is posted with a copy of it; with start-up under
// way, it joins initWaiting_; otherwise this call also starts the work.
void AdSdk::Initialize(std::function<void(const InitializationStatus&)> done) {
  if (status_) {
    if (done) {
      auto s = *status_;
      worker_.Post([done, s] { done(s); });
    }
    return;
  }
  if (done) initWaiting_.push_back(std::move(done));
  if (initStarted_) return;
  initStarted_ = true;
  // Read on the main thread; the worker assembles the answer.
  std::string adapters = Settings::Get("ads.adapters");
  bool mediationOff = mediationDisabled_;
  std::weak_ptr<bool> alive = alive_;
  // The worker part uses only the captured copies. Members are written in the returned report,
  // which runs on the main thread.
  worker_.Run([this, alive, adapters, mediationOff]() -> ServiceWorker::Report {
    InitializationStatus st;
    nlohmann::json list = nlohmann::json::array(
        {{{"name", "PlaceholderAdapter"}, {"ready", true}, {"description", "Placeholder ads of the application"},
          {"latency", 0}}});
    if (!adapters.empty()) {
      // Parsing with exceptions off turns malformed text into a discarded value, which is not an
      // array and so leads to the warning.
      auto parsed = nlohmann::json::parse(adapters, nullptr, false);
      if (parsed.is_array())
        list = parsed;
      else
        LogWarning("ads.adapters is not a JSON array; the placeholder adapter is used");
    }
    bool first = true;
    std::string firstReady;
    for (auto& a : list) {
      if (!a.is_object()) continue;
      AdapterStatus s;
      s.name = a.value("name", "");
      if (s.name.empty()) continue;
      bool ready = a.value("ready", false);
      s.description = a.value("description", "");
      s.latencyMillis = a.value("latency", 0);
      // With mediation off, only the first usable entry keeps its own ready flag. For A (not
      // ready) then B (ready), B is forced to not ready, no ready adapter is found, and
      // adapterClass_ keeps its value.
      if (mediationOff && !first) {
        ready = false;
        s.description = "Mediation initialization disabled";
      }
      s.state = ready ? AdapterInitState::Ready : AdapterInitState::NotReady;
      if (ready && firstReady.empty()) firstReady = s.name;
      st.adapters[s.name] = s;
      first = false;
    }
    return [this, alive, st, firstReady] {
      if (!alive.lock()) return;
      // Stored before the callbacks run, so one that calls Initialize again takes the posted path
      // instead of joining the list being worked through.
      status_ = st;
      if (!firstReady.empty()) adapterClass_ = firstReady;
      auto waiting = std::move(initWaiting_);
      initWaiting_.clear();
      for (auto& w : waiting) Guarded("ad SDK start-up callback", [&] { w(st); });
    };
  });
}

void AdSdk::SetNetworkConsent(const std::string& network, const std::string& key, const std::string& value) {
  consent_.push_back({network, key, value});
}

// Ads must be owned by a shared_ptr, because StartLoad and ShowAd refer to them through
// weak_from_this; with an empty weak pointer Tick would drop the load.
std::shared_ptr<FullScreenAd> AdSdk::CreateInterstitial(const std::string& adUnitId) {
  return std::make_shared<FullScreenAd>(AdFormat::Interstitial, adUnitId);
}

std::shared_ptr<FullScreenAd> AdSdk::CreateRewarded(const std::string& adUnitId) {
  return std::make_shared<FullScreenAd>(AdFormat::Rewarded, adUnitId);
}

std::shared_ptr<BannerView> AdSdk::CreateBanner(const std::string& adUnitId, int heightPixels, AdPosition position) {
  return std::make_shared<BannerView>(adUnitId, heightPixels, position);
}

// A scripted outcome wins and is used up whatever the format. Otherwise the key for the format is
// tried first, then the general one: "ads.rewarded.fill" before "ads.fill".
AdLoadOutcome AdSdk::OutcomeFor(AdFormat format) {
  if (!scripted_.empty()) {
    AdLoadOutcome o = scripted_.front();
    scripted_.pop_front();
    return o;
  }
  const std::string f = AdFormatName(format);
  AdLoadOutcome o;
  std::string fill = Settings::Get("ads." + f + ".fill", Settings::Get("ads.fill", "fill"));
  if (fill == "fail")
    o.kind = AdLoadOutcome::Kind::Fail;
  else if (fill == "never")
    o.kind = AdLoadOutcome::Kind::Never;
  else if (fill != "fill")
    LogWarning("ads.fill: unknown value \"" + fill + "\", taken as fill");
  o.error = Settings::Get("ads.error", "No fill");
  std::string latency = Settings::Get("ads." + f + ".latencySeconds", Settings::Get("ads.latencySeconds", "1"));
  try {
    // Negative latencies become 0, and text that std::stod rejects falls back to 1 second.
    o.latencySeconds = std::max(0.0, std::stod(latency));
  } catch (...) {
    o.latencySeconds = 1;
  }
  return o;
}

void AdSdk::StartLoad(AdObject& ad) {
  ++loadRequests_;
  uint64_t serial = NextSerial();
  // Overwriting the serial is what replaces a running load: the older entry no longer matches when
  // Tick reaches it.
  ad.loadSerial_ = serial;
  AdLoadOutcome outcome = OutcomeFor(ad.format());
  // Checked after OutcomeFor, so a load with an empty id still uses up a scripted outcome.
  if (ad.adUnitId().empty()) outcome = AdLoadOutcome{AdLoadOutcome::Kind::Fail, "Invalid ad unit id", 0};
  std::weak_ptr<AdObject> weak = ad.weak_from_this();
  std::weak_ptr<bool> alive = alive_;
  std::string adapter = adapterClass_;
  uint64_t responseNo = ++responses_;
  // The latency runs from the request; the network side answers off the main thread meanwhile.
  pending_.push_back({weak, serial, outcome, Time::realtimeSinceStartup() + outcome.latencySeconds, {}, false});
  // Started only after the entry is in pending_, because the report looks for it there and
  // scripted mode runs the background side inline.
  worker_.Run([this, alive, serial, adapter, responseNo]() -> ServiceWorker::Report {
    ResponseInfo info{adapter, "placeholder-" + std::to_string(responseNo)};
    return [this, alive, serial, info] {
      if (!alive.lock()) return;
      // Found by serial, since pending_ may have grown or lost entries since the request; if the
      // entry is gone, nothing happens.
      for (auto& p : pending_)
        if (p.serial == serial) {
          p.response = info;
          p.answered = true;
        }
    };
  });
}

void AdSdk::Tick() {
  if (pending_.empty()) return;
  double now = Time::realtimeSinceStartup();
  std::vector<PendingLoad> due;
  std::erase_if(pending_, [&](PendingLoad& p) {
    // An entry that never reports is kept until its ad object is freed.
    if (p.outcome.kind == AdLoadOutcome::Kind::Never) {
      return p.ad.expired();
    }
    // Both the worker's answer and the latency are needed. A load asked for at 10.0 with 1 s
    // latency waits at 10.5 and is due at 11.0; the tiny margin absorbs floating-point error.
    if (!p.answered || p.dueAt > now + 1e-9) return false;
    due.push_back(p);
    return true;
  });
  // Delivered after the erase pass, because a handler may call Load and add to pending_. The check
  // below is made per delivery, since an earlier handler may have reloaded or destroyed a later
  // ad.
  for (auto& p : due) {
    auto ad = p.ad.lock();
    if (!ad || ad->destroyed() || ad->loadSerial_ != p.serial) continue;  // replaced or gone
    // Cleared before the events, so a handler sees isLoading() as false and can start a new load
    // whose serial stays in place.
    ad->loadSerial_ = 0;
    if (p.outcome.kind == AdLoadOutcome::Kind::Fill) {
      ad->LoadFilled(p.response);
      Raise(ad->OnAdLoaded, "OnAdLoaded");
    } else {
      Raise<const AdError&>(ad->OnAdFailedToLoad, "OnAdFailedToLoad", AdError{3, p.outcome.error});
    }
  }
}

void AdSdk::ShowAd(FullScreenAd& ad) {
  // Failures are posted, not raised inside Show, and skipped if the ad is freed first. The
  // refusals below leave loaded_ alone, so an ad turned away because another is showing can be
  // tried again.
  auto fail = [&](const std::string& why) {
    std::weak_ptr<AdObject> weak = ad.weak_from_this();
    worker_.Post([weak, why] {
      if (auto sp = std::static_pointer_cast<FullScreenAd>(weak.lock()))
        Raise<const AdError&>(sp->OnAdFullScreenContentFailed, "OnAdFullScreenContentFailed", AdError{1, why});
    });
  };
  if (ad.destroyed() || !ad.IsLoaded()) return fail("The ad is not ready");
  if (showing_) return fail("Another ad is showing");
  if (Settings::GetBool("ads.showFails")) return fail("The ad could not be shown");

  ad.loaded_ = false;  // an ad shows once
  ad.rewarded_ = false;
  showing_ = &ad;
  const int w = Screen::width(), h = Screen::height();
  GameObject* root = OverlayCanvas("PlaceholderAd", 30000);
  ad.view_ = root;
  auto& view = root->AddComponent<PlaceholderAdView>();
  view.ad = ad.weak_from_this();
  view.rewardSeconds = static_cast<float>(std::max(0, Settings::GetInt("ads.rewardSeconds", 5)));
  Transform& t = root->transform();
  GameObject* back = Stretch(GameObject::CreateUI("Background", &t), {0, 0}, {1, 1});
  back->AddComponent<Image>().color = Color(0.08f, 0.10f, 0.14f, 1);
  GameObject* card = Stretch(GameObject::CreateUI("Card", &t), {0.1f, 0.3f}, {0.9f, 0.7f});
  card->AddComponent<Image>().color = Color(0.96f, 0.76f, 0.18f, 1);
  // Text scales with screen width: 1080 pixels give 77 for the title and 38 for the lines below.
  const int big = std::max(16, w / 14);
  AddText(card->transform(), "Title", "Advertisement", big, {0, 0.6f}, {1, 0.95f}, Color(0.08f, 0.10f, 0.14f, 1));
  AddText(card->transform(), "Body",
          ad.format() == AdFormat::Rewarded ? "Placeholder rewarded video" : "Placeholder interstitial",
          std::max(12, big / 2), {0, 0.35f}, {1, 0.6f}, Color(0.08f, 0.10f, 0.14f, 1));
  if (ad.format() == AdFormat::Rewarded) {
    view.status = &AddText(card->transform(), "Status", "Reward in " + std::to_string(static_cast<int>(view.rewardSeconds)) + " s",
                           std::max(12, big / 2), {0, 0.05f}, {1, 0.3f}, Color(0.08f, 0.10f, 0.14f, 1));
  }
  // On a 1080x1920 screen the side is 129.6, and the button is offset 97.2 inwards from both
  // edges.
  const float side = std::max(64.0f, std::min(w, h) * 0.12f);
  GameObject* close = GameObject::CreateUI("Close", &t);
  auto& crt = RectOf(close);
  crt.SetAnchorMin({1, 1});
  crt.SetAnchorMax({1, 1});
  crt.SetSizeDelta({side, side});
  crt.SetAnchoredPosition({-side * 0.75f, -side * 0.75f});
  Image& ci = close->AddComponent<Image>();
  ci.color = Color(0.95f, 0.95f, 0.95f, 1);
  Button& b = close->AddComponent<Button>();
  b.targetGraphic = &ci;
  AddText(close->transform(), "X", "X", static_cast<int>(side * 0.6f), {0, 0}, {1, 1}, Color(0.08f, 0.10f, 0.14f, 1));
  Ref<PlaceholderAdView> viewRef(&view);
  b.onClick.AddListener(root, [viewRef] {
    if (auto* v = viewRef.get()) v->Close();
  });
  // Presses need an event system. One is made only if none is current, and it hangs under the ad's
  // root, not in the scene.
  if (!EventSystem::current()) {
    GameObject* es = GameObject::Create("PlaceholderAdEventSystem", &t);
    es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
  }
  // Raised last, when view_ and showing_ are set and the view is complete, so an opened handler
  // may already close the ad.
  Raise(ad.OnAdFullScreenContentOpened, "OnAdFullScreenContentOpened");
  Raise(ad.OnAdImpressionRecorded, "OnAdImpressionRecorded");
  Raise<const AdValue&>(ad.OnAdPaid, "OnAdPaid",
                        AdValue{Settings::GetInt("ads.paidValueMicros", 0), "USD", AdValuePrecision::Estimated});
}

void AdSdk::CloseAd(FullScreenAd& ad) {
  // Makes a second close harmless: the closed event is raised once per showing.
  if (!ad.view_) return;
  if (IsAlive(ad.view_)) engine::Destroy(ad.view_);
  ad.view_ = nullptr;
  // Cleared before the event, so a closed handler can show another ad straight away.
  if (showing_ == &ad) showing_ = nullptr;
  Raise(ad.OnAdFullScreenContentClosed, "OnAdFullScreenContentClosed");
}

bool AdSdk::CloseShowing() {
  if (!showing_) return false;
  CloseAd(*showing_);
  return true;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::PlaceholderAdView, engine::Component)
