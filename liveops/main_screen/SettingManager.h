#pragma once

#include "framework/core/Singleton.h"

class SettingWindow;

// Opens the settings window.
class SettingManager : public BaseManager<SettingManager> {
 public:
  SettingWindow* settingWindow = nullptr;  // the window once created

  // Creates the window on first use on the window layer, then shows it in front.
  void OpenSettingWindow();

 private:
  friend class Singleton<SettingManager>;
  SettingManager() = default;
};
