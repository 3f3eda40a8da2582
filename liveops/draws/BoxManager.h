#pragma once

#include "framework/core/Singleton.h"

class LootBoxWindow;
class SpinWheelWindow;

// The loot-box window and the spin wheel, and the loot-box model's start at login.
class BoxManager : public BaseManager<BoxManager> {
 public:
  LootBoxWindow* lootBoxWindow = nullptr;

  // Subscribes the login handler to the login-success event.
  void Init();
  // Starts the loot-box model.
  void LoginHandler();
  // Opens the loot-box window (created once) in front of the other windows.
  void OpenLootBoxWindow();

  // --- Spin wheel ---
  SpinWheelWindow* spinWheelWindow = nullptr;
  // Opens the spin wheel (created once under the window layer) and brings it to the front.
  void OpenSpinWheelWindow();
};
