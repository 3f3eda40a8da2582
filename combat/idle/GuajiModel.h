#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"

// One online-time reward: seconds in game today, goods id, count (the fourth value repeats the
// count and is not read).
struct OnlineReward {
  int32_t seconds;
  int32_t goods;
  int32_t count;
  int32_t shown;
};

// The steady income: the idle tick (every 5th second in game: the experience, gold, iron ore and
// one loot roll of the highest stage reached), the offline reward (the time between the last
// accounted moment and now, at most 12 hours before a claim) and the six online-time rewards of
// the day with the final reward paid by an advert.
class GuajiModel : public Singleton<GuajiModel> {
 public:
  static constexpr int32_t OFFLINE_TIME = 43200;
  static constexpr int32_t MIN_OFFLINE = 300;  // shorter absences grant nothing
  static constexpr int32_t IRON_ORE = 11;
  static constexpr int32_t ROWS = 6;
  static constexpr int32_t SPEC_TIME = 1800;  // online seconds the final reward needs
  static constexpr std::array<OnlineReward, ROWS> onlineRewards{{{120, 1, 100, 100},
                                                                 {300, 1, 200, 200},
                                                                 {600, 1, 500, 500},
                                                                 {900, 1, 800, 800},
                                                                 {1200, 901, 1, 1},
                                                                 {1800, 902, 1, 1}}};
  static constexpr int32_t spec_goods = 908;

  static inline JXEventType<> event_update;  // a claim or a new day
  static inline int32_t lastTime = 0;  // server second up to which time has been accounted
  static inline int32_t totaltime = 0;  // offline seconds in offlinelist since the last claim
  static inline int32_t ts = 0;  // day stamp of the online-time counters
  static inline int32_t dailytime = 0;  // seconds in game today
  static inline int32_t dailyreward = 0;  // online-time rows claimed today: the next row
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_update.Clear();
    lastTime = totaltime = ts = dailytime = dailyreward = 0;
  });

  MixList offlinelist;  // offline rewards waiting to be claimed, one stack per goods id
  int32_t exp_cd = 0;  // seconds towards the next idle tick

  // lastTime = now when it is 0; the idle tick joins the shared one-second timer (once).
  void Init();
  // The shared one-second tick: time accounting, the idle income in game, the day change.
  void OnTimer();
  // The offline seconds granted now (0 when none).
  int32_t CountTime();
  // Grants t seconds of offline income into offlinelist; nothing below 300 s. atk2time is unused.
  void AutoBattle(int32_t t, int32_t atk2time, int32_t exp2time);
  // One loot roll of a map row: a goods stack, or null.
  static std::shared_ptr<MixVo> BattleReward(const Base_map& map);
  // Pays out offlinelist (goods counts times rate) with the reward popup "挂机奖励".
  void GetReward(int32_t rate);
  // Two hours of offline income, claimed at once with whatever was waiting.
  void QuickBattle();
  // Online-time claims: strictly in order, each once, once its time has come.
  bool RewarDaily(int32_t index);
  bool RewarDailySpec();
  // Whether row idx can be claimed now.
  static bool CanClaim(int32_t idx);

  // The experience of one idle tick and the per-second offline experience of a map row.
  static int64_t TickExp(const Base_map& r);
  static int64_t OfflineExpPerSecond(const Base_map& r, bool boosted);

 private:
  friend class Singleton<GuajiModel>;
  GuajiModel() = default;
  void IdleIncome();
  // Adds a goods stack to offlinelist, merged into the stack of the same id when there is one.
  void AddOffline(int32_t id, int64_t num);
  bool timerOn_ = false;
};
