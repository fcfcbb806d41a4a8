/*
 * Plays house ads as engine nodes and reports to listeners as a network source would. init must
 * come first, because the preloads take their IDs from the config it keeps. A preload only arms a
 * slot; Update counts it down and calls its listener. A show call spends the ready slot, builds
 * the overlay held in showing_ and reports onAdShow or onError before it returns; Update then runs
 * the countdown until the ad may close. Full-screen ads, banner and native card share one layer
 * and one rotation of house ads.
 */
#include "ads/local_ad_adapter.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/button.hpp"

namespace KorvexGames::ad {

namespace {

const engine::Color kInk = engine::Color::Hex("#2B1B17");
const engine::Color kPaper = engine::Color::Hex("#F4E9D3");
const engine::Color kGold = engine::Color::Hex("#F2C14E");
const engine::Color kVermilion = engine::Color::Hex("#B22222");
const engine::Color kJade = engine::Color::Hex("#2E8B57");

struct HouseAd {
  const char* title;
  const char* line;
  const char* sprite;
  engine::Color accent;
};
// Must stay below the colours: objects in one source file are initialised in order of definition,
// and these entries copy them. NextHouseAd wraps at 3, so its divisor has to follow the length of
// this table.
const HouseAd kHouseAds[] = {
    {"殿试", "每日三次殿试，答对21道成语即可金榜题名", "Sprites/ads/house_exam", kVermilion},
    {"官阶", "连闯关卡，从童生一路升到状元", "Sprites/ads/house_rank", kJade},
    {"幸运转盘", "每天转一转，元宝体力送不停", "Sprites/ads/house_wheel", kGold},
};

engine::Vec2 Screen() {
  auto s = engine::Platform::ScreenSize();
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

// A child placed by its bottom-left corner in the parent's rectangle.
engine::Node* Box(engine::Node* parent, const std::string& name, engine::Vec2 corner, engine::Vec2 size,
                  std::optional<engine::Color> color) {
  engine::Node* n = parent->CreateChild(name);
  n->SetAnchors({0, 0}, {0, 0});
  n->SetPivot({0, 0});
  n->SetAnchoredPosition(corner);
  n->SetSizeDelta(size);
  // Without a colour the node gets no Image, which leaves it free for the caller's own sprite or
  // Text.
  if (color) n->AddComponent<engine::Image>()->SetColor(*color);
  return n;
}

engine::Text* Label(engine::Node* parent, const std::string& name, engine::Vec2 corner, engine::Vec2 size,
                    const std::string& text, float fontSize, engine::Color color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  engine::Node* n = Box(parent, name, corner, size, std::nullopt);
  auto* t = n->AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->SetAlignment(align);
  t->SetWrap(true);
  return t;
}

// Whole seconds left as the countdown shows them (a hair of float error does not add a second).
std::string Seconds(float remaining) {
  // 14.0005 becomes 13.9995 and shows 14, where a plain ceil would show 15; 13.2 also shows 14.
  return std::to_string(static_cast<int>(std::ceil(remaining - 1e-3f))) + "秒";
}

}  // namespace

void LocalAdAdapter::init(const std::string& appID, const std::string& appKey, const AdConfig& config) {
  (void)appKey;
  // Kept before the parse because ReadExtraInfo names config_.adID in its warnings.
  config_ = config;
  configured_ = true;
  ReadExtraInfo(config.extraInfo);
  engine::Log::Info("LocalAdAdapter init appID:" + appID + " loadSeconds:" + std::to_string(loadSeconds) +
                    " failRate:" + std::to_string(failRate));
}

void LocalAdAdapter::ReadExtraInfo(const std::string& extraInfo) {
  size_t start = 0;
  // For "loadSeconds=1;failRate=0" (24 characters) the first part ends at index 13, the second
  // starts at 14 and runs to the end, and start becomes 25, which ends the loop. The <= admits
  // start == size after a trailing separator; that part is empty and skipped.
  while (start <= extraInfo.size()) {
    size_t end = extraInfo.find_first_of(";,", start);
    std::string part = extraInfo.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? extraInfo.size() + 1 : end + 1;
    if (part.empty()) continue;
    size_t eq = part.find('=');
    std::string key = part.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : part.substr(eq + 1);
    char* rest = nullptr;
    float v = std::strtof(value.c_str(), &rest);
    // The whole value has to be a finite number of 0 or more, so "1s", "nan", "-1" and a key
    // without '=' end in the warning. Nothing is trimmed: a space before a key makes it unknown. A
    // repeated key takes its last readable value.
    const bool ok = !value.empty() && rest && *rest == '\0' && std::isfinite(v) && v >= 0;
    if (key == "loadSeconds" && ok) {
      loadSeconds = v;
    } else if (key == "failRate" && ok && v <= 1) {
      failRate = v;
    } else {
      engine::Log::Warning("LocalAdAdapter: extraInfo of '" + config_.adID + "' has an unreadable part '" +
                           part + "'; it keeps its default");
    }
  }
}

void LocalAdAdapter::Preload(Slot& slot, const std::string& codeID, std::shared_ptr<AdLoadListener> listener,
                             bool isIgnoreReady) {
  if (slot.state == Slot::State::Loading) return;  // the load under way reports
  // The caller's listener is dropped here without a call. With isIgnoreReady the ready ad is given
  // up instead, and canShow* is false until the new load succeeds.
  if (slot.state == Slot::State::Ready && !isIgnoreReady) return;
  slot.state = Slot::State::Loading;
  slot.codeID = codeID;
  slot.listener = std::move(listener);
  // The outcome is drawn when the load starts and reported when it ends. A failRate of 0 draws no
  // random number.
  slot.willFail = failRate > 0 && engine::Random::value() < failRate;
  slot.remaining = loadSeconds;
  // With loadSeconds 5 and loadTimeout 3 the load fails after 3 seconds, whatever was drawn above.
  if (config_.checkLoadTimeout() && loadSeconds > static_cast<float>(config_.loadTimeout)) {
    slot.willFail = true;
    slot.remaining = static_cast<float>(config_.loadTimeout);
  }
}

void LocalAdAdapter::preloadRewardVideoAd(bool, std::shared_ptr<AdLoadListener> listener,
                                          bool isIgnoreReady) {
  // Every load uses the first configured ID, so the list must hold at least one.
  Preload(reward_, config_.getRewardIDs().front(), std::move(listener), isIgnoreReady);
}

void LocalAdAdapter::preloadInterstitialAd(int, int, bool, std::shared_ptr<AdLoadListener> listener,
                                           bool isIgnoreReady) {
  Preload(interstitial_, config_.getInterstitialIDs().front(), std::move(listener), isIgnoreReady);
}

void LocalAdAdapter::Tick(Slot& slot, float dt) {
  if (slot.state != Slot::State::Loading) return;
  slot.remaining -= dt;
  if (slot.remaining > 0) return;
  // The listener leaves the slot and the state changes before the call, so a callback that
  // preloads again finds a finished slot and its new listener is not overwritten. Even a
  // loadSeconds of 0 reports from the next Update, not from inside the preload.
  auto listener = std::move(slot.listener);
  if (slot.willFail) {
    slot.state = Slot::State::Idle;
    if (listener) listener->onError(slot.codeID, "no fill");
  } else {
    slot.state = Slot::State::Ready;
    if (listener) listener->onSuccess(slot.codeID);
  }
}

bool LocalAdAdapter::canShowRewardAd() {
  // A loaded ad counts as not showable while any full-screen ad is up, a splash included.
  return reward_.state == Slot::State::Ready && !showing_.root;
}
bool LocalAdAdapter::canShowInterstitialAd() {
  return interstitial_.state == Slot::State::Ready && !showing_.root;
}

engine::Node* LocalAdAdapter::Layer() {
  if (layer_ && !layer_->isDestroyed()) return layer_;
  layer_ = node()->CreateChild("LocalAdLayer");
  // With its pivot and position at the origin and the size of the screen, the layer lets children
  // be placed in screen pixels from the bottom-left corner.
  layer_->SetPivot({0, 0});
  layer_->SetSize(Screen());
  layer_->SetWorldPosition({0, 0, 0});
  return layer_;
}

int LocalAdAdapter::NextHouseAd() {
  // One counter serves full-screen ads, banners and native cards: 0, 1, 2, then 0 again.
  return houseAd_++ % 3;
}

void LocalAdAdapter::showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) {
  (void)position;
  if (!canShowRewardAd()) {
    if (listener) listener->onError(reward_.codeID, showing_.root ? "an ad is on screen" : "no video loaded");
    return;
  }
  // The ad is spent before the show, because ShowFullScreen calls onAdShow at once and a preload
  // made from there must find the slot idle to start a load.
  reward_.state = Slot::State::Idle;
  ShowFullScreen(Kind::Reward, std::move(listener), reward_.codeID);
}

void LocalAdAdapter::showInterstitialAd(std::shared_ptr<AdShowListener> listener,
                                        const std::string& position) {
  (void)position;
  if (!canShowInterstitialAd()) {
    if (listener)
      listener->onError(interstitial_.codeID, showing_.root ? "an ad is on screen" : "no ad loaded");
    return;
  }
  interstitial_.state = Slot::State::Idle;
  ShowFullScreen(Kind::Interstitial, std::move(listener), interstitial_.codeID);
}

void LocalAdAdapter::showSplash() {
  if (showing_.root) return;
  // A splash has no slot, so it needs no preload and leaves loaded ads untouched.
  ShowFullScreen(Kind::Splash, std::make_shared<AdShowListener>(), config_.splashID);
}

void LocalAdAdapter::ShowFullScreen(Kind kind, std::shared_ptr<AdShowListener> listener,
                                    const std::string& codeID) {
  const engine::Vec2 screen = Screen();
  const HouseAd& ad = kHouseAds[NextHouseAd()];
  // Indexed by Kind, so the order must match the enum.
  const char* names[] = {"RewardVideo", "Interstitial", "Splash"};
  engine::Node* root = Box(Layer(), names[static_cast<int>(kind)], {0, 0}, screen, kInk);
  root->SetAsLastSibling();

  // The card: the house ad in rice paper with its accent, tapping it counts as a click.
  const engine::Vec2 cardSize{screen.x - 160, screen.y * 0.62f};
  // On a 1080 x 1920 screen the card is 920 wide and about 1190 high, with its bottom edge at 326;
  // the 520-pixel art then starts 200 pixels from the card's left edge.
  engine::Node* card = Box(root, "Card", {80, screen.y * 0.17f}, cardSize, kPaper);
  Box(card, "Accent", {0, cardSize.y - 24}, {cardSize.x, 24}, ad.accent);
  engine::Node* art =
      Box(card, "Art", {(cardSize.x - 520) / 2, cardSize.y * 0.38f}, {520, 520}, std::nullopt);
  art->AddComponent<engine::Image>()->SetSprite(ad.sprite, {520, 520});
  Label(card, "Title", {40, cardSize.y * 0.22f}, {cardSize.x - 80, 160}, ad.title, 110, ad.accent);
  Label(card, "Line", {60, 60}, {cardSize.x - 120, cardSize.y * 0.18f}, ad.line, 48, kInk);
  auto* cardButton = card->AddComponent<engine::Button>();
  std::weak_ptr<void> life = LifeToken();
  // The lambda holds a bare this, so the life token has to be tested before any member is read.
  cardButton->onClick.AddListener([this, life] {
    if (!life.expired() && showing_.listener) showing_.listener->onAdClicked(showing_.codeID);
  });
  Label(root, "AdMark", {40, screen.y - 120}, {200, 80}, "广告", 40, kGold, engine::TextAnchor::MiddleLeft);

  showing_ = {};
  showing_.root = root;
  showing_.kind = kind;
  showing_.listener = std::move(listener);
  showing_.codeID = codeID;
  showing_.remaining = kind == Kind::Reward         ? kRewardSeconds
                       : kind == Kind::Interstitial ? kInterstitialCloseSeconds
                                                    : kSplashSeconds;
  showing_.countdown = Label(root, "Countdown", {screen.x - 300, screen.y - 130}, {260, 90},
                             Seconds(showing_.remaining), 48, kPaper);
  if (kind != Kind::Splash) {
    engine::Node* close = Box(root, "CloseButton", {screen.x - 150, screen.y - 270}, {110, 110}, kVermilion);
    Label(close, "X", {0, 0}, {110, 110}, "关闭", 34, kPaper);
    close->AddComponent<engine::Button>()->onClick.AddListener([this, life] {
      if (!life.expired()) CloseFullScreen();
    });
    // Hidden until Update ends the countdown. A splash gets no button at all and closes itself.
    close->SetActive(false);
    showing_.close = close;
  }
  // Comes last, when showing_ is complete, so the listener sees the ad as on screen.
  if (showing_.listener) showing_.listener->onAdShow(codeID);
}

engine::Node* LocalAdAdapter::closeButton() const {
  // Null for a splash even once it is closable, as it has no button.
  return showing_.root && showing_.closable ? showing_.close : nullptr;
}

void LocalAdAdapter::CloseFullScreen() {
  if (!showing_.root || !showing_.closable) return;
  Showing done = std::move(showing_);
  // Moving leaves the raw node pointers in place, so the reset is what marks the screen as free.
  // It comes before onClose, which lets the listener show the next ad straight away.
  showing_ = {};
  done.root->Destroy();
  if (done.listener) done.listener->onClose(done.codeID);
}

void LocalAdAdapter::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  Tick(reward_, dt);
  Tick(interstitial_, dt);
  // Loads above go on while an ad is up. A closable ad has no time left to count and waits for the
  // close button.
  if (!showing_.root || showing_.closable) return;
  showing_.remaining -= dt;
  if (showing_.remaining > 0) {
    showing_.countdown->SetText(Seconds(showing_.remaining));
    return;
  }
  // Set before the splash closes itself, since CloseFullScreen does nothing while this is false.
  showing_.closable = true;
  if (showing_.kind == Kind::Splash) {
    CloseFullScreen();
    return;
  }
  showing_.countdown->SetText(showing_.kind == Kind::Reward ? "奖励已获得" : "");
  showing_.close->SetActive(true);
  // Runs once per video, because the closable test above stops later frames. An interstitial
  // reports no completion.
  if (showing_.kind == Kind::Reward && showing_.listener) showing_.listener->onComplete(showing_.codeID);
}

void LocalAdAdapter::showBannerAd(int, int, bool showAtTop, std::shared_ptr<AdShowListener> listener) {
  // A banner already up keeps its house ad and its place; only the listener is called again.
  if (!banner_ || banner_->isDestroyed()) {
    const engine::Vec2 screen = Screen();
    const HouseAd& ad = kHouseAds[NextHouseAd()];
    banner_ = Box(Layer(), "Banner", {0, showAtTop ? screen.y - kBannerHeight : 0}, {screen.x, kBannerHeight},
                  kInk);
    Box(banner_, "Accent", {0, kBannerHeight - 8}, {screen.x, 8}, ad.accent);
    Label(banner_, "Title", {40, 0}, {300, kBannerHeight}, ad.title, 56, kGold,
          engine::TextAnchor::MiddleLeft);
    Label(banner_, "Line", {340, 0}, {screen.x - 380, kBannerHeight}, ad.line, 36, kPaper,
          engine::TextAnchor::MiddleLeft);
  }
  if (listener) listener->onAdShow(config_.bannerID);
}

void LocalAdAdapter::hideBanner() {
  if (banner_ && !banner_->isDestroyed()) banner_->Destroy();
  banner_ = nullptr;
}

void LocalAdAdapter::showNative(float x, float y, float width, float height, const std::string& position) {
  // Comes before the size test, so a request without room still removes the old card.
  hideNative();
  if (width <= 0 || height <= 0) {
    engine::Log::Warning("LocalAdAdapter: native ad '" + position + "' has no room");
    return;
  }
  const engine::Vec2 screen = Screen();
  const HouseAd& ad = kHouseAds[NextHouseAd()];
  // Turns y from the top into a bottom edge: on a 1920-pixel screen, y 300 and height 400 give
  // 1220.
  native_ = Box(Layer(), "Native_" + position, {x, screen.y - y - height}, {width, height}, kPaper);
  Box(native_, "Accent", {0, 0}, {12, height}, ad.accent);
  Label(native_, "Title", {40, height * 0.5f}, {width - 80, height * 0.45f}, ad.title,
        std::min(64.f, height * 0.3f), ad.accent, engine::TextAnchor::MiddleLeft);
  Label(native_, "Line", {40, 0}, {width - 80, height * 0.5f}, ad.line, std::min(36.f, height * 0.18f), kInk,
        engine::TextAnchor::MiddleLeft);
  Label(native_, "AdMark", {width - 110, height - 56}, {100, 50}, "广告", 28, kVermilion);
}

void LocalAdAdapter::hideNative() {
  if (native_ && !native_->isDestroyed()) native_->Destroy();
  native_ = nullptr;
}

void LocalAdAdapter::OnDestroy() {
  // Drops the listeners without calling them, so a load or ad cut off here reports neither an
  // error nor a close.
  showing_ = {};
  reward_ = {};
  interstitial_ = {};
}

}  // namespace KorvexGames::ad
