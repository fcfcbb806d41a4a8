#pragma once
// The ad source of this platform (adID "local"): our own house ads for the palace exam, the rank ladder
// and the daily wheel, shown as in-game overlays over everything else.
//   rewarded video  full screen, a visible 15-second countdown, then the close button; reports show,
//                   complete (when the countdown ends) and close (when the player closes it)
//   interstitial    full screen, its close button appears after 3 seconds; show, then close
//   banner          a strip at the bottom of the screen
//   native          a card drawn in the requested screen-pixel rectangle (y from the top)
//   splash          a 3-second full-screen card
// Loading takes a while and may fail, set in the source's extraInfo as "loadSeconds=1;failRate=0"
// (keys separated by ';' or ','; a value that does not read is logged and keeps its default: 1 s,
// never fail). A source with loadTimeout above 0 fails loads that would take longer. One full-screen ad
// at a time. Listener calls happen in this component's Update, on the main thread. Time is real time
// (unscaled), so a paused game does not freeze an ad.
#include <memory>
#include <string>

#include "ads/i_ad_adapter.hpp"
#include "engine/core/component.hpp"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace KorvexGames::ad {

class LocalAdAdapter : public engine::ComponentT<LocalAdAdapter>, public IAdAdapter {
 public:
  static constexpr float kRewardSeconds = 15.f;
  static constexpr float kInterstitialCloseSeconds = 3.f;
  static constexpr float kSplashSeconds = 3.f;
  static constexpr float kBannerHeight = 160.f;

  LocalAdAdapter() = default;

  void init(const std::string& appID, const std::string& appKey, const AdConfig& config) override;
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
  const AdConfig* getConfig() const override { return configured_ ? &config_ : nullptr; }

  void Update() override;
  void OnDestroy() override;

  float loadSeconds = 1.f;
  float failRate = 0.f;

  // What is on screen (tests, screenshots).
  engine::Node* fullScreenAd() const { return showing_.root; }
  engine::Node* banner() const { return banner_; }
  engine::Node* native() const { return native_; }
  // The close button of the full-screen ad, null until it may be closed.
  engine::Node* closeButton() const;
  // Closes the full-screen ad as its close button does (no-op while it may not be closed).
  void CloseFullScreen();

 private:
  enum class Kind { Reward, Interstitial, Splash };
  struct Slot {
    enum class State { Idle, Loading, Ready } state = State::Idle;
    float remaining = 0;
    bool willFail = false;
    std::string codeID;
    std::shared_ptr<AdLoadListener> listener;
  };
  struct Showing {
    engine::Node* root = nullptr;
    engine::Text* countdown = nullptr;
    engine::Node* close = nullptr;
    Kind kind = Kind::Reward;
    float remaining = 0;
    bool closable = false;
    std::string codeID;
    std::shared_ptr<AdShowListener> listener;
  };

  void ReadExtraInfo(const std::string& extraInfo);
  void Preload(Slot& slot, const std::string& codeID, std::shared_ptr<AdLoadListener> listener,
               bool isIgnoreReady);
  void Tick(Slot& slot, float dt);
  void ShowFullScreen(Kind kind, std::shared_ptr<AdShowListener> listener, const std::string& codeID);
  engine::Node* Layer();
  // The house ad for the next show: title, line and accent colour.
  int NextHouseAd();

  AdConfig config_;
  bool configured_ = false;
  Slot reward_, interstitial_;
  Showing showing_;
  engine::Node* layer_ = nullptr;
  engine::Node* banner_ = nullptr;
  engine::Node* native_ = nullptr;
  int houseAd_ = 0;
};

}  // namespace KorvexGames::ad
