#pragma once
#include <array>
#include <cstdint>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

// The daily sign-in: a cycle of seven days of vouchers that repeats without end. Each day may be
// claimed once, and once more after an advert; the cycle moves on only past a claimed day.
class SignModel : public Singleton<SignModel> {
 public:
  static constexpr int32_t DAYS = 7;
  static constexpr std::array<int32_t, DAYS> REWARDS{68, 128, 198, 288, 328, 388, 648};

  static inline int32_t day = 0;  // the cycle day to claim next
  static inline int32_t reward = 0;  // claims today: 0 none, 1 claimed, 2 claimed again
  static inline int32_t ts = 0;  // day start of the last day step
  static inline JXEventType<> event_update;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    day = reward = ts = 0;
    event_update.Clear();
  });

  // The day step on the shared one-second timer (once).
  void Init();
  static bool SignIn();
  // The second claim of the day, paid after an advert.
  static bool SignIn2();
  static void SignReward(int32_t d);
  void OnTimer();

 private:
  friend class Singleton<SignModel>;
  SignModel() = default;
  bool timerOn_ = false;
};
