#pragma once
#include "framework/core/Singleton.h"

// The player's settings.
class SettingModel : public Singleton<SettingModel> {
 public:
  static inline bool SoundPlay = true;
  // Stores the sound switch, mutes the music and the sound effects together when it is off
  // (unmutes them when on) and keeps it in the preference "SoundPlay" (1 on, 0 off).
  static void SoundChange(bool value);
  // Applies the stored sound switch ("SoundPlay", default 1) and writes it back.
  void Init();
};
