/*
 * Applies setting changes to shared static values; sound and speed also go to the preferences,
 * while the dismantling threshold is announced by an event. Init sends the stored sound switch
 * through SoundChange, so value, players and preference agree.
 */
#include "liveops/main_screen/SettingModel.h"

#include "engine/Preferences.h"
#include "framework/ui/MusicBase.h"
#include "framework/ui/SoundBase.h"

void SettingModel::SoundChange(bool value) {
  SoundPlay = value;
  if (MusicBase* music = MusicBase::Ist()) music->Mute(!value);
  if (SoundBase* sound = SoundBase::Ist(); sound && sound->myAudio) sound->myAudio->mute = !value;
  engine::Preferences::SetInt("SoundPlay", value ? 1 : 0);
}

void SettingModel::SellChange(int32_t color) {
  sell_equip_color = color;
  event_update.Invoke();
}

void SettingModel::SpeedChange(bool value) {
  is_speed = value ? 1 : 0;
  engine::Preferences::SetInt("speed", is_speed);
}

void SettingModel::Init() { SoundChange(engine::Preferences::GetInt("SoundPlay", 1) > 0); }
