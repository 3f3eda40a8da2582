#pragma once
#include <cstdint>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

// The player's settings.
class SettingModel : public Singleton<SettingModel> {
 public:
  static inline bool SoundPlay = true;
  static inline int32_t sell_equip_color = 0;  // colour threshold of automatic dismantling
  static inline int32_t is_speed = 0;  // 1 while the battle speed-up switch is on
  static inline bool auto_pass = false;  // kept for the settings' shape; nothing uses it
  // Stores the sound switch, mutes the music and the sound effects together when it is off
  // (unmutes them when on) and keeps it in the preference "SoundPlay" (1 on, 0 off).
  static void SoundChange(bool value);
  // Applies the stored sound switch ("SoundPlay", default 1) and writes it back.
  void Init();

  static inline JXEventType<> event_update;  // a setting changed
  // Between tests (test support only): the static values of this class as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    SoundPlay = true;
    sell_equip_color = is_speed = 0;
    auto_pass = false;
    event_update.Clear();
  });
  // Sets the dismantling threshold (negative switches the dismantling off); raises event_update.
  static void SellChange(int32_t color);
  // The battle speed-up switch: is_speed 1 or 0, also kept in the preference "speed" (written
  // only).
  static void SpeedChange(bool value);
};
