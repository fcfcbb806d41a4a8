#pragma once
// The between-level ad counted at each level end (the level flow's CPADCount): every cpLevelInterval level
// ends an interstitial ("OverLevel"), or, for a player whose red-packet balance has reached thresholdInterval
// and a draw above probabilityInterval, a rewarded video with no reward; then the interval is worked
// out again and the count starts over.
class BetweenLevelAd {
 public:
  static void CPADCount();
};
