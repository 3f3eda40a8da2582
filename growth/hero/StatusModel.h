#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

// The timed boosts: the attack boost and the experience boost with their end times on the
// server clock, and the world-level experience rate from the game server's world level. The
// one-second tick ends boosts whose time has run out and resets the daily counter.
class StatusModel : public Singleton<StatusModel> {
 public:
  // The experience boost cannot be extended while this much or more of it remains (16 h).
  static constexpr int32_t BUFF_TIME_MAX = 57600;
  static constexpr int32_t BUFF_TIME = 3600;
  // Declared limits that no operation reads.
  static constexpr int32_t ADB_BUFF_TIME_MAX = 57600;
  static constexpr int32_t ELITE_BUFF_TIME_MAX = 57600;
  // What one watched advert adds to the experience boost (4 h).
  static constexpr int32_t ADV_EXP_TIME = 14400;
  static constexpr float BOOST_RATE = 1.5f;

  static inline JXEventType<> event_update;
  // Start of the day (UTC+8) on which adb_rate_num was last reset.
  static inline int32_t ts = 0;
  static inline float wlv_exp_rate = 1.0f;
  // The attack multiplier: 1.5 while the attack boost runs, else 1.
  static inline float adb_rate = 1.0f;
  // The experience multiplier: 1.5 while the experience boost runs, else 1.
  static inline float exp_rate = 1.0f;
  // Server seconds at which the boosts end; a boost runs while its end is at or after now.
  // exp_rate_time stays 0 until an experience boost is first bought.
  static inline int32_t adb_rate_time = 0;
  static inline int32_t exp_rate_time = 0;
  static inline int32_t adb_rate_num = 0;  // attack boosts taken today
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_update.Clear();
    ts = 0;
    adb_rate = exp_rate = wlv_exp_rate = 1.0f;
    adb_rate_time = exp_rate_time = adb_rate_num = 0;
  });

  // At login success: the one-second tick and the level-up hook, each subscribed once however
  // often Init runs, then the world-level rate.
  void Init();
  // The world-level rate from the hero level minus the world level: the first band of the
  // server's table [lowest, highest difference, percent] that holds the difference gives
  // percent / 100; no band (or no table) leaves 1.
  void Set_wlv_rate();
  // Ends the boosts whose time has passed and, on a new day, resets the daily counter and
  // refreshes the world-level rate.
  void OnTimer();
  // Raises event_update when it has subscribers.
  static void UpdateData() { event_update.Invoke(); }
  // After a save was read: both boosts start as running and the tick ends those already over.
  void LoadUpdate();
  // Extend a boost by `time` seconds from the later of now and its current end.
  void Set_exp_rate(int32_t time);
  void Set_adb_rate(int32_t time);

  // The world-level rate for a level difference over the bands; 1 when no band holds it.
  // Bands with fewer than three numbers are passed over.
  static float BandRate(int64_t diff, const std::vector<std::vector<int32_t>>& bands, bool* matched = nullptr);
  // The end time of a boost extended by `time`: from the later of now and `end`, kept within
  // the 32-bit range of the field.
  static int32_t Extended(int32_t end, int32_t now, int32_t time);
  // A rate as a decimal number in shortest form: 100, 150, 112.5.
  static std::string Decimal(float value);
  static std::string Decimal(double value);

 private:
  friend class Singleton<StatusModel>;
  StatusModel() = default;
};
