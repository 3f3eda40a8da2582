#pragma once
#include <array>
#include <cstdint>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

// The investment plan: bought with 388 vouchers (which count as VIP points), it pays gems on
// seven claimed days, each claimable once more after an advert, and then ends.
class InvestModel : public Singleton<InvestModel> {
 public:
  static constexpr int32_t DAYS = 7;
  static constexpr int32_t ON_INVEST_VOUCHER = 388;
  static constexpr std::array<int32_t, DAYS> REWARDS{1088, 1388, 1688, 1988, 2388, 2888, 3888};

  static inline int32_t on = 0;  // 1 while a bought plan runs
  static inline int32_t day = 0;
  static inline int32_t reward = 0;
  static inline int32_t ts = 0;
  static inline JXEventType<> event_update;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    on = day = reward = ts = 0;
    event_update.Clear();
  });

  // The day step on the shared one-second timer (once).
  void Init();
  void OnInvestPlan();
  static bool SignReward();
  static bool SignReward2();
  static void SignReward(int32_t d);
  void OnTimer();

 private:
  friend class Singleton<InvestModel>;
  InvestModel() = default;
  bool timerOn_ = false;
};
