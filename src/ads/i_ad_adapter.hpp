#pragma once
// One ad source as the ad manager sees it. The network adapters are components registered with the
// class registry under "<AdID>AdAdapter" ("local" -> "LocalAdAdapter"), so that the configuration can
// name them; the composite creates one per source of the configuration.
//
// The contract every source adapter keeps:
//   init            keeps the config, which getConfig() returns from then on
//   preload*        loads for the source's placements and reports onSuccess / onError; with
//                   isIgnoreReady false an adapter holding a ready ad may skip; calls while a load runs
//                   are harmless
//   canShow*        true exactly when an ad of that kind is loaded and can be shown now; shows nothing
//   show*           onAdShow when on screen, onAdClicked, onComplete (a rewarded video played to its end),
//                   onError if it cannot show, onClose or onDissmiss when it goes away
//   showNative      a native ad in the screen-pixel rectangle (y from the top); hideNative removes it
//   listener calls  on the main thread only
#include <memory>
#include <string>

#include "ads/ad_load_listener.hpp"
#include "ads/ad_show_listener.hpp"
#include "config/ad_config.hpp"

namespace KorvexGames::ad {

class IAdAdapter {
 public:
  virtual ~IAdAdapter() = default;
  virtual void init(const std::string& appID, const std::string& appKey, const AdConfig& config) = 0;
  virtual void preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> listener,
                                    bool isIgnoreReady) = 0;
  virtual void preloadInterstitialAd(int width, int height, bool vertical,
                                     std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) = 0;
  virtual void hideBanner() = 0;
  virtual void showBannerAd(int width, int height, bool showAtTop,
                            std::shared_ptr<AdShowListener> listener) = 0;
  virtual void showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) = 0;
  virtual void showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) = 0;
  virtual bool canShowRewardAd() = 0;
  virtual bool canShowInterstitialAd() = 0;
  virtual void showNative(float x, float y, float width, float height, const std::string& position) = 0;
  virtual void hideNative() = 0;
  virtual void showSplash() = 0;
  // The source's configuration; null for the composite.
  virtual const AdConfig* getConfig() const = 0;
};

}  // namespace KorvexGames::ad
