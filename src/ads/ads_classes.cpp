/*
 * Makes the ads' components known to the class registry by name; this has to happen before
 * CompositeAdAdapter::init, which looks its adapters up by name.
 */
#include "ads/ads_classes.hpp"

#include "ads/ad_bubble.hpp"
#include "ads/ad_bubble_manager.hpp"
#include "ads/ad_bubble_window.hpp"
#include "ads/ad_manager.hpp"
#include "ads/local_ad_adapter.hpp"
#include "ads/puzzle_ad_manager.hpp"
#include "ads/reenter_ad.hpp"
#include "engine/core/class_registry.hpp"

void RegisterAdsClasses(engine::ClassRegistry& registry) {
  registry.Register<KorvexGames::ad::AdManager>("ads", "KorvexGames.ad.AdManager");
  registry.Register<KorvexGames::ad::ReenterAd>("ads", "KorvexGames.ad.ReenterAd");
  // The adID "local" leads to this class through the name LocalAdAdapter; another source needs its
  // class registered likewise.
  registry.Register<KorvexGames::ad::LocalAdAdapter>("ads", "KorvexGames.ad.LocalAdAdapter");
  registry.Register<PuzzleADManager>("ads", "PuzzleADManager");
  registry.Register<ADBubbleManager>("ads", "ADBubbleManager");
  registry.Register<ADBubble>("ads", "ADBubble");
  registry.Register<AdBubbleWindow>("ads", "AdBubbleWindow");
}
