#pragma once
// The shared tunable values of the game, read by many parts. Each field holds its start value until the
// remote configuration arrives and overwrites the ones marked "config"; Reset() puts every field back to
// its start value (tests, a new game).
#include <cstdint>
#include <functional>
#include <string>

class GameplayConstants {
 public:
  GameplayConstants() = delete;

  // The player's id on the red-packet server, set by its login; only a value above 0 is a valid id
  // (the rank button treats -1 as no login).
  static int64_t PlayId;
  // Highest level number with its own level file in play order.
  static int levelMax;
  // Exclusive upper bound of the level-file numbers drawn at random past levelMax.
  static int levelNum;
  // Reward coins landed so far in the current level.
  static int levelGoldNum;
  // Idioms with an id up to this value count as common.
  static int CommonUse;
  // Number of official ranks (the rank table replaces it with its size).
  static int FamesNum;
  // Seconds between the level-end trigger and the level-complete window.
  static float EndGamePopupDelay;
  // Seconds of one reward coin's flight.
  static float TimeAwardSpecialCandiesAsync;

  // Feature switches (config). The red-packet integration also consumes isOpenRedEnvelope as a one-shot
  // re-initialisation request.
  static bool isOpenRedEnvelope;
  static bool isOpenWheel;
  static bool isOpenOther;
  static bool isOpenExam;
  static bool isOpenOnline;
  static bool isOpenRank;

  // Life cap (config).
  static int MaxLives;
  // Coins spent by a full refill of lives.
  static int livesRefillCost;
  // Seconds for one life to regenerate.
  static int timeToNextLife;
  // Coin balance and hint props at first start.
  static int initialCoins;
  static int PropsInit;
  // Coin price of one hint prop.
  static int TipsPropsCost;
  // Store key of the hint-prop count.
  static std::string TipsKey;

  // Between-level ad pacing: chance threshold (config), red-packet balance threshold (config), level ends
  // counted since the last between-level ad, levels between two such ads.
  static float probabilityInterval;
  static float thresholdInterval;
  static int currCPTime;
  static int cpLevelInterval;

  // Set by every level advance; the next level start consumes it to offer an ad bubble.
  static bool nextLevel;
  // Seconds of the combo window of the hit counter.
  static int hitcountdown;

  // Palace exam: entry flag, attempts per day, questions per exam, time limit and time bonus (seconds).
  static bool IsExam;
  static int ExamCount;
  static int progressMax;
  static int TotalTime;
  static int AddTime;

  // Online rewards per day.
  static int OnlineRewardCount;
  // Minutes between two rank-list refreshes.
  static int OpenRankInterval;
  // Levels to complete before the app-rating prompt (config).
  static int CommentPrompt;

  // Every field back to its start value.
  static void Reset();
};
