#pragma once
// The ad sources of the configuration as one adapter. init(adConfigs, host) creates, for each source in
// order, the component class "<AdID>AdAdapter" found by name in the class registry (on a child node of
// `host` named after it), initialises it and keeps it; a name without a class is logged and left out.
// Preloads and hideBanner go to every source serving the kind; shows go to the first source serving
// the kind that is ready; banner, native and splash to the first source serving them. A source that
// does not serve a kind is never asked about it.
#include <vector>

#include "ads/i_ad_adapter.hpp"

namespace engine {
class Node;
}

namespace KorvexGames::ad {

class CompositeAdAdapter : public IAdAdapter {
 public:
  static constexpr const char* kAdapterSuffix = "AdAdapter";

  // The class name of a source: "local" -> "LocalAdAdapter".
  static std::string AdapterClassName(const std::string& adID);

  void init(const std::vector<AdConfig>& adConfigs, engine::Node* host);

  void init(const std::string&, const std::string&, const AdConfig&) override {}
  void preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> listener,
                            bool isIgnoreReady) override;
  void preloadInterstitialAd(int width, int height, bool vertical, std::shared_ptr<AdLoadListener> listener,
                             bool isIgnoreReady) override;
  void hideBanner() override;
  void showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> listener) override;
  void showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
  void showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
  bool canShowRewardAd() override;
  bool canShowInterstitialAd() override;
  void showNative(float x, float y, float width, float height, const std::string& position) override;
  void hideNative() override;
  void showSplash() override;
  const AdConfig* getConfig() const override { return nullptr; }

  // The source adapters in configuration order (components on children of the host).
  std::vector<IAdAdapter*> adAdapters;

 private:
  enum class Kind { Reward, Interstitial, Banner, Native, Splash };
  static bool Serves(const IAdAdapter* adapter, Kind kind);
  IAdAdapter* First(Kind kind) const;
};

}  // namespace KorvexGames::ad
