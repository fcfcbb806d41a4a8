/*
 * Gives the shared game values their storage and their start values. One macro list holds type,
 * name and start value; it is expanded once into the static member definitions and once into the
 * assignments of Reset(), so the two cannot drift apart. A new field needs a row here and a
 * matching declaration in the class.
 */
#include "player/gameplay_constants.hpp"

#include "engine/core/log.hpp"

// Every field with its start value, once: the definitions and Reset() both come from this list.
#define GAMEPLAY_CONSTANTS(X)                  \
  X(int64_t, PlayId, 0)                        \
  X(int, levelMax, 190)                        \
  X(int, levelNum, 5490)                       \
  X(int, levelGoldNum, 0)                      \
  X(int, CommonUse, 5560)                      \
  X(int, FamesNum, 33)                         \
  X(float, EndGamePopupDelay, 1.0f)            \
  X(float, TimeAwardSpecialCandiesAsync, 1.0f) \
  X(bool, isOpenRedEnvelope, false)            \
  X(bool, isOpenWheel, false)                  \
  X(bool, isOpenOther, false)                  \
  X(bool, isOpenExam, false)                   \
  X(bool, isOpenOnline, false)                 \
  X(bool, isOpenRank, false)                   \
  X(int, MaxLives, 20)                         \
  X(int, livesRefillCost, 300)                 \
  X(int, timeToNextLife, 300)                  \
  X(int, initialCoins, 1000)                   \
  X(int, PropsInit, 1)                         \
  X(int, TipsPropsCost, 300)                   \
  X(std::string, TipsKey, "num_boosters_Tips") \
  X(float, probabilityInterval, 0.8f)          \
  X(float, thresholdInterval, 98.0f)           \
  X(int, currCPTime, 0)                        \
  X(int, cpLevelInterval, 0)                   \
  X(bool, nextLevel, false)                    \
  X(int, hitcountdown, 3)                      \
  X(bool, IsExam, false)                       \
  X(int, ExamCount, 3)                         \
  X(int, progressMax, 21)                      \
  X(int, TotalTime, 260)                       \
  X(int, AddTime, 30)                          \
  X(int, OnlineRewardCount, 5)                 \
  X(int, OpenRankInterval, 5)                  \
  X(int, CommentPrompt, 5)

// Turns a row such as X(int, MaxLives, 20) into "int GameplayConstants::MaxLives = 20;". A type
// with a comma in it would split into two macro arguments, so such a type needs an alias.
#define DEFINE_FIELD(type, name, start) type GameplayConstants::name = start;
GAMEPLAY_CONSTANTS(DEFINE_FIELD)
#undef DEFINE_FIELD

void GameplayConstants::Reset() {
// The same row becomes "MaxLives = 20;", which resolves to the static member because it expands
// inside a member function.
#define RESET_FIELD(type, name, start) name = start;
  GAMEPLAY_CONSTANTS(RESET_FIELD)
#undef RESET_FIELD
}
