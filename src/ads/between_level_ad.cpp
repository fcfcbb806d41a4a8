/*
 * Counts level ends and asks for an ad when the count reaches the interval: with an interval of 3,
 * two calls return early and the third asks.
 */
#include "ads/between_level_ad.hpp"

#include "ads/ad_manager.hpp"
#include "ads/puzzle_ad_manager.hpp"
#include "config/gameplay_pacing.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "player/gameplay_constants.hpp"

void BetweenLevelAd::CPADCount() {
  GameplayConstants::currCPTime += 1;
  if (GameplayConstants::currCPTime < GameplayConstants::cpLevelInterval) return;
  const float balance = GameplayPacing::RedPacketBalance();
  // With probabilityInterval 0.3, a draw of 0.5 picks the video and 0.2 the interstitial.
  if (balance >= GameplayConstants::thresholdInterval &&
      engine::Random::Range(0.f, 1.f) > GameplayConstants::probabilityInterval) {
    if (PuzzleADManager* puzzleAds = PuzzleADManager::Instance())
      puzzleAds->ShowRewardVideo("OverLevel", nullptr);
  } else if (auto* ads = KorvexGames::ad::AdManager::Instance()) {
    ads->ShowInterstitialWithKey(nullptr, "OverLevel");
  }
  engine::Log::Info("IntervalSHow");
  // Runs even if no ad was shown, so a missed ad waits a whole new interval.
  GameplayPacing::UpdateCpLevelInterval();
  GameplayConstants::currCPTime = 0;
}
