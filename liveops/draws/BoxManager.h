#pragma once

#include "framework/core/Singleton.h"

class SpinWheelWindow;

// The loot-box windows.
// INTERIM: the loot-box model is not built; the login handler does nothing.
class BoxManager : public BaseManager<BoxManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  void LoginHandler();

  // --- Spin wheel ---
  SpinWheelWindow* spinWheelWindow = nullptr;
  // Opens the spin wheel (created once under the window layer) and brings it to the front.
  void OpenSpinWheelWindow();
};
