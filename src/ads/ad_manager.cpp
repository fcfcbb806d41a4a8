/*
 * Runs the ads from start-up to show. PreProcess reads the source record stored by an earlier run;
 * InitAd builds the composite adapter from the new configuration, publishes it through
 * adAdapterInstance and starts the two preload loops. Shows, readiness checks and banner calls
 * reach the sources through that pointer, and no source is called while it is null. A show can
 * also preload, before it directly and after it by wrapping the listener's close callbacks. Show
 * totals are kept in the key-value store, while the readiness run counts live only in the object.
 */
#include "ads/ad_manager.hpp"

#include <cmath>
#include <cstdlib>

#include "ads/reenter_ad.hpp"
#include "ads/splash_application_state_listener.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/platform/platform.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "player/game_needs.hpp"

namespace KorvexGames::ad {

namespace {
const char* TrueFalse(bool b) {
  return b ? "True" : "False";
}
}  // namespace

// Works from the record InitAd saved in an earlier run, so that a splash can be prepared before
// the configuration arrives. With nothing stored, firstAdConfig stays empty and no action is
// called. Once an adapter exists the call does nothing.
void AdManager::PreProcess() {
  if (adAdapterInstance) return;
  auto& store = engine::KeyValueStore::Default();
  const std::string stored = store.GetString(kConfigKey, "");
  firstAdConfig.reset();
  if (!stored.empty()) {
    AdConfig config;
    auto json = engine::ParseJson(stored, kConfigKey);
    // A stored copy that cannot be used is dropped, so that it is not read again at every start; the
    // next configuration writes a fresh one (InitAd).
    if (!json || !json->is_object()) {
      engine::Log::Error(std::string("解析本地广告配置出错") + " '" + kConfigKey +
                         "' is not an ad source record; it is dropped");
      store.DeleteKey(kConfigKey);
    } else if (!engine::FromJson(*json, config, kConfigKey)) {
      engine::Log::Error(std::string("解析本地广告配置出错") + " '" + kConfigKey +
                         "' has wrong-typed keys; it is dropped");
      store.DeleteKey(kConfigKey);
    } else {
      firstAdConfig = config;
    }
  }
  // The action has to be set before PreProcess, since this is the one place that calls it.
  // isFirstShowSplash is not set here, so InitAd can still show its own splash.
  if (firstAdConfig && !isFirstShowSplash && firstAdConfig->enableSplash && preSplashAction)
    preSplashAction(firstAdConfig->splashID);
}

void AdManager::InitAd(const std::vector<AdConfig>& adConfigs, std::shared_ptr<Config::IGameConfig> config) {
  // Returns before anything is changed, so the stored record stays for the next start.
  if (adConfigs.empty()) {
    engine::Log::Warning("AdManager.InitAd: the configuration has no ad source; no ads this run");
    return;
  }
  gameConfig = std::move(config);
  composite_ = std::make_unique<CompositeAdAdapter>();
  engine::Node* host = node()->Find("AdAdapters");
  if (!host) host = node()->CreateChild("AdAdapters");
  composite_->init(adConfigs, host);
  firstAdConfig = adConfigs[0];
  // Saves the first source only; PreProcess reads this copy at the next start.
  engine::KeyValueStore::Default().SetString(kConfigKey, engine::ToJson(*firstAdConfig).dump());
  // Must come before the banner, splash and preload calls below, which reach the sources through
  // this pointer.
  adAdapterInstance = composite_.get();
  // A banner asked for before there was an adapter was only remembered in this flag; it is shown
  // now.
  if (needShowBanner) showBannerAd();
  if (firstAdConfig->enableSplash) {
    if (!isFirstShowSplash) showSplash();
    // Ads on return to the foreground need both switches of the first source, enableSplash and
    // enableReenterAd.
    if (firstAdConfig->enableReenterAd) {
      if (ReenterAd* reenter = ReenterAd::Instance())
        reenter->stateListener = std::make_shared<SplashApplicationStateListener>();
    }
  }
  preloadAd();
}

void AdManager::preloadAd() {
  preloadInterstitialAd();
  preloadRewardAd();
}

void AdManager::preloadInterstitialAd() {
  ++interstitialPreloadLoops;
  StartCoroutine(PreloadInterstitialLoop());
}
void AdManager::preloadRewardAd() {
  ++rewardPreloadLoops;
  StartCoroutine(PreloadRewardLoop());
}

// Preloads at once, then once per interval. The interval is read again on every pass, so a changed
// value counts from the next wait: 30 waits 30 seconds, while 0, a negative value or no
// configuration ends the coroutine after one preload.
engine::Task AdManager::PreloadInterstitialLoop() {
  while (true) {
    doPreloadInterstitial(false);
    const int interval = gameConfig ? gameConfig->getAdLoadInterval() : 0;
    if (interval <= 0) co_return;
    co_await engine::WaitForSeconds(static_cast<float>(interval));
  }
}

engine::Task AdManager::PreloadRewardLoop() {
  while (true) {
    engine::Log::Info("preload reward video!");
    doPreloadReward(false);
    const int interval = gameConfig ? gameConfig->getAdLoadInterval() : 0;
    if (interval <= 0) co_return;
    co_await engine::WaitForSeconds(static_cast<float>(interval));
  }
}

// isIgnoreReady is false from the loops and before shows or checks, and true after a close. The
// new listener has no callbacks, so the result of the preload is only logged.
void AdManager::doPreloadInterstitial(bool isIgnoreReady) {
  if (isIgnoreReady) engine::Log::Info("doPreloadInterstitial isIgnoreReady");
  if (adAdapterInstance)
    adAdapterInstance->preloadInterstitialAd(1080, 1920, true, std::make_shared<AdLoadListener>(),
                                             isIgnoreReady);
}

void AdManager::doPreloadReward(bool isIgnoreReady) {
  if (isIgnoreReady) engine::Log::Info("doPreloadReward isIgnoreReady");
  if (adAdapterInstance)
    adAdapterInstance->preloadRewardVideoAd(true, std::make_shared<AdLoadListener>(), isIgnoreReady);
}

// Replaces both callbacks inside the caller's listener. Pass a fresh listener to each show:
// wrapping the same object twice nests the wrappers, and one close would then preload twice.
void AdManager::WrapAfterClose(AdShowListener& listener, std::function<void()> preload) {
  auto wrap = [preload](TTListenerParams1 inner) -> TTListenerParams1 {
    // The old callback is moved into the wrapper and tested when the event fires, so a listener
    // that never set one still gets its preload.
    return [inner = std::move(inner), preload](const std::string& codeID) {
      if (inner) inner(codeID);
      preload();
    };
  };
  listener.onCloseListener = wrap(std::move(listener.onCloseListener));
  listener.onDissmissListener = wrap(std::move(listener.onDissmissListener));
}

void AdManager::ShowInterstitialWithKey(std::shared_ptr<AdShowListener> listener,
                                        const std::string& position) {
  const bool before = gameConfig && gameConfig->shouldPreloadAdBeforeShow();
  const bool after = gameConfig && gameConfig->shouldPreloadAdAfterClose();
  // Both kinds are preloaded, whichever of them is about to be shown.
  if (before) {
    doPreloadInterstitial(false);
    doPreloadReward(false);
  }
  // WrapAfterClose writes into the listener, so a null one is replaced by an empty one whose
  // events are only logged.
  if (!listener) listener = std::make_shared<AdShowListener>();
  engine::Log::Info(std::string("shouldPreloadAfterClose:") + TrueFalse(after));
  if (after) {
    engine::Log::Info("preload after close!");
    // The listener is shared and its callback may run after this manager is gone; the weak token
    // is checked before the manager is used.
    auto life = std::weak_ptr<void>(LifeToken());
    WrapAfterClose(*listener, [this, life] {
      if (!life.expired()) doPreloadInterstitial(true);
    });
  }
  GameNeeds::Get().TrackEvent("Interstitial_RequestShow", {});
  if (adAdapterInstance) adAdapterInstance->showInterstitialAd(listener, position);
  // Counts requests rather than ads seen: the total also rises when there is no adapter or no
  // source was ready.
  auto& store = engine::KeyValueStore::Default();
  store.SetInt(kInterstitialShowCountKey, store.GetInt(kInterstitialShowCountKey, 0) + 1);
}

// Follows the steps of ShowInterstitialWithKey, except that a close preloads only the reward
// video. Nothing is granted here; that is left to the listener's callbacks.
void AdManager::ShowRewardBasedVideoWithKey(std::shared_ptr<AdShowListener> listener,
                                            const std::string& position) {
  const bool before = gameConfig && gameConfig->shouldPreloadAdBeforeShow();
  const bool after = gameConfig && gameConfig->shouldPreloadAdAfterClose();
  if (before) {
    doPreloadInterstitial(false);
    doPreloadReward(false);
  }
  if (!listener) listener = std::make_shared<AdShowListener>();
  engine::Log::Info(std::string("shouldPreloadAfterClose:") + TrueFalse(after));
  if (after) {
    auto life = std::weak_ptr<void>(LifeToken());
    WrapAfterClose(*listener, [this, life] {
      if (!life.expired()) doPreloadReward(true);
    });
  }
  GameNeeds::Get().TrackEvent("RewardVideo_ReqeustShow", {});
  if (adAdapterInstance) adAdapterInstance->showRewardVideo(listener, position);
  auto& store = engine::KeyValueStore::Default();
  store.SetInt(kRewardShowCountKey, store.GetInt(kRewardShowCountKey, 0) + 1);
}

// Besides answering, this counts how many times in a row the answer was the same: from the initial
// state the answers false, false, true, true give 1, 2, 1, 2. isRewardReady advances the run too,
// because trackingEvent only decides whether the event is sent. Without an adapter the run is left
// alone.
bool AdManager::canShowRewardAd(bool trackingEvent) {
  if (!adAdapterInstance) return false;
  if (gameConfig && gameConfig->shouldPreLoadBeforeCheck()) {
    doPreloadInterstitial(false);
    doPreloadReward(false);
  }
  const bool r = adAdapterInstance->canShowRewardAd();
  rewardShowCount = r == isLastRewardCanShow ? rewardShowCount + 1 : 1;
  isLastRewardCanShow = r;
  if (trackingEvent)
    GameNeeds::Get().TrackEvent("CanShowReward",
                                {{"canShow", TrueFalse(r)}, {"numCount", std::to_string(rewardShowCount)}});
  return r;
}

// Keeps its own run of equal answers, separate from the reward one, and sends the event on every
// call that has an adapter.
bool AdManager::canShowInterstitialAd() {
  if (!adAdapterInstance) return false;
  if (gameConfig && gameConfig->shouldPreLoadBeforeCheck()) {
    doPreloadInterstitial(false);
    doPreloadReward(false);
  }
  const bool r = adAdapterInstance->canShowInterstitialAd();
  interstitialShowCount = r == isLastInterstitialCanShow ? interstitialShowCount + 1 : 1;
  isLastInterstitialCanShow = r;
  GameNeeds::Get().TrackEvent("CanShowInterstitial", {{"canShow", TrueFalse(r)},
                                                      {"numCount", std::to_string(interstitialShowCount)}});
  return r;
}

AdManager::NativePlacement AdManager::PlaceNative(float x, float y, float width, float height,
                                                  float screenWidth, float screenHeight) {
  NativePlacement p;
  p.width = static_cast<int>(std::floor(width));
  p.height = static_cast<int>(std::floor(height));
  // y is measured from the bottom edge to the centre, top from the upper edge to the rectangle.
  // For a height of 301.9 on a 1920 screen with y 400, the height becomes 301, its half 150, and
  // top 1920 - 400 - 150 = 1370.
  p.top = static_cast<int>(std::floor(screenHeight - y - static_cast<float>(p.height / 2)));
  p.left = static_cast<int>(std::floor(screenWidth - x - static_cast<float>(p.width / 2)));
  return p;
}

void AdManager::showNative(engine::Node* rect, int bound, int style, const std::string& position,
                           engine::CanvasScaler* canvas) {
  (void)style;
  if (!rect) return;
  if (!canvas)
    for (engine::Node* n = rect->parent(); n && !canvas; n = n->parent())
      canvas = n->GetComponent<engine::CanvasScaler>();
  if (!canvas) {
    engine::Log::Warning("AdManager.showNative: no canvas above '" + rect->Path() + "'; no native ad");
    return;
  }
  // The game's canvas is drawn straight over the screen: the world position is the screen point.
  const engine::Vec3 screenPos = rect->worldPosition();
  const auto screen = engine::Platform::ScreenSize();
  const float sw = static_cast<float>(screen.width), sh = static_cast<float>(screen.height);
  // Only logs; the ad is still placed and requested.
  if (std::fabs(screenPos.x) > sw || std::fabs(screenPos.y) > sh)
    engine::Log::Error("原生的播放位置可能有误！请及时修复");
  // The node's size is in canvas units and needs the scale to become pixels: 600 wide at scale 1.5
  // gives 900. The position is already in pixels and is not scaled.
  const float scale = canvas->scaleFactor();
  const engine::Vec2 size = rect->size();
  NativePlacement p = PlaceNative(screenPos.x, screenPos.y, size.x * scale, size.y * scale, sw, sh);
  if (adAdapterInstance)
    adAdapterInstance->showNative(static_cast<float>(p.left + bound), static_cast<float>(p.top + bound),
                                  static_cast<float>(p.width - bound), static_cast<float>(p.height - bound),
                                  position);
}

void AdManager::hideNative() {
  if (adAdapterInstance) adAdapterInstance->hideNative();
}

// Sets the flag that keeps PreProcess and InitAd from asking for a first splash again.
void AdManager::showSplash() {
  isFirstShowSplash = true;
  if (adAdapterInstance) adAdapterInstance->showSplash();
}

// The wish is kept in needShowBanner, so a call before InitAd takes effect once the adapter
// exists, unless hideBanner withdraws it first.
void AdManager::showBannerAd() {
  needShowBanner = true;
  if (adAdapterInstance) adAdapterInstance->showBannerAd(0, 0, false, std::make_shared<AdShowListener>());
}

void AdManager::hideBanner() {
  needShowBanner = false;
  if (adAdapterInstance) adAdapterInstance->hideBanner();
}

}  // namespace KorvexGames::ad
