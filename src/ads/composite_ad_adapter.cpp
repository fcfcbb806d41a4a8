/*
 * Spreads each ad call over several sources kept in configuration order. init creates them as
 * components, and every later call filters them through Serves, so the switches in a source's own
 * record decide what it is asked. For interstitials and reward videos the order is also the
 * priority: the first source that is ready gets the show.
 */
#include "ads/composite_ad_adapter.hpp"

#include "engine/core/class_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "util/game_utils.hpp"

namespace KorvexGames::ad {

std::string CompositeAdAdapter::AdapterClassName(const std::string& adID) {
  return Utils::GameUtils::Capitialize(adID) + kAdapterSuffix;
}

void CompositeAdAdapter::init(const std::vector<AdConfig>& adConfigs, engine::Node* host) {
  for (const AdConfig& config : adConfigs) {
    engine::Log::Info("Initialize Ad:" + config.adID);
    const std::string name = AdapterClassName(config.adID);
    const engine::ClassInfo* info = Utils::GameUtils::GetClassByName(name);
    std::unique_ptr<engine::Component> created;
    // The found class must carry exactly the wanted simple name; any other match is treated as
    // missing.
    if (info && info->createComponent && info->simpleName == name) created = info->createComponent();
    // A component that is not an ad adapter gives null here and is destroyed at the end of this
    // pass, before any node is made for it.
    IAdAdapter* adapter = dynamic_cast<IAdAdapter*>(created.get());
    if (!adapter || !host) {
      engine::Log::Error("AdAdapter is Null![adID=" + config.adID + "]");
      continue;
    }
    engine::Node* node = host->CreateChild(name);
    // The node takes ownership; adAdapters keeps plain pointers, so the host's children must live
    // as long as this composite is used.
    node->AddComponent(std::move(created));
    // Called after the component is attached, so that the adapter already has its node during
    // init.
    adapter->init(config.appID, config.appKey, config);
    adAdapters.push_back(adapter);
  }
}

// A source without a record serves nothing.
bool CompositeAdAdapter::Serves(const IAdAdapter* adapter, Kind kind) {
  const AdConfig* c = adapter->getConfig();
  if (!c) return false;
  switch (kind) {
    case Kind::Reward:
      return c->enableReward;
    case Kind::Interstitial:
      return c->enableInterstitial;
    case Kind::Banner:
      return c->enableBanner;
    case Kind::Native:
      return c->enableNative;
    case Kind::Splash:
      return c->enableSplash;
  }
  return false;
}

// Goes by the switches and the order alone, without asking about readiness; null when no source
// serves the kind.
IAdAdapter* CompositeAdAdapter::First(Kind kind) const {
  for (IAdAdapter* a : adAdapters)
    if (Serves(a, kind)) return a;
  return nullptr;
}

// All serving sources share one listener, so it can report once per source.
void CompositeAdAdapter::preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> listener,
                                              bool isIgnoreReady) {
  for (IAdAdapter* a : adAdapters)
    if (Serves(a, Kind::Reward)) a->preloadRewardVideoAd(vertical, listener, isIgnoreReady);
}

void CompositeAdAdapter::preloadInterstitialAd(int width, int height, bool vertical,
                                               std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) {
  for (IAdAdapter* a : adAdapters)
    if (Serves(a, Kind::Interstitial))
      a->preloadInterstitialAd(width, height, vertical, listener, isIgnoreReady);
}

void CompositeAdAdapter::hideBanner() {
  for (IAdAdapter* a : adAdapters)
    if (Serves(a, Kind::Banner)) a->hideBanner();
}

void CompositeAdAdapter::showBannerAd(int width, int height, bool showAtTop,
                                      std::shared_ptr<AdShowListener> listener) {
  if (IAdAdapter* a = First(Kind::Banner)) a->showBannerAd(width, height, showAtTop, std::move(listener));
}

// Readiness is asked again at the moment of the show, so a source that is not ready is passed over
// for the next one. If none is ready, nothing happens and the listener gets no event.
void CompositeAdAdapter::showInterstitialAd(std::shared_ptr<AdShowListener> listener,
                                            const std::string& position) {
  for (IAdAdapter* a : adAdapters)
    if (Serves(a, Kind::Interstitial) && a->canShowInterstitialAd())
      return a->showInterstitialAd(listener, position);
}

void CompositeAdAdapter::showRewardVideo(std::shared_ptr<AdShowListener> listener,
                                         const std::string& position) {
  for (IAdAdapter* a : adAdapters)
    if (Serves(a, Kind::Reward) && a->canShowRewardAd()) return a->showRewardVideo(listener, position);
}

// Applies the same test as showRewardVideo, so true means that at this moment a show would find a
// source.
bool CompositeAdAdapter::canShowRewardAd() {
  for (IAdAdapter* a : adAdapters)
    if (Serves(a, Kind::Reward) && a->canShowRewardAd()) return true;
  return false;
}

bool CompositeAdAdapter::canShowInterstitialAd() {
  for (IAdAdapter* a : adAdapters)
    if (Serves(a, Kind::Interstitial) && a->canShowInterstitialAd()) return true;
  return false;
}

void CompositeAdAdapter::showNative(float x, float y, float width, float height,
                                    const std::string& position) {
  if (IAdAdapter* a = First(Kind::Native)) a->showNative(x, y, width, height, position);
}

// First gives the same source as in showNative as long as the switches are unchanged, so the hide
// reaches the one that was asked to show.
void CompositeAdAdapter::hideNative() {
  if (IAdAdapter* a = First(Kind::Native)) a->hideNative();
}

void CompositeAdAdapter::showSplash() {
  if (IAdAdapter* a = First(Kind::Splash)) a->showSplash();
}

}  // namespace KorvexGames::ad
