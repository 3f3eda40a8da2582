#pragma once
#include <memory>

#include "framework/core/Singleton.h"

class OfflineWindow;
class DailyWindow;
class Timer;

// The idle-farming windows and the offline-reward check.
class GuajiManager : public BaseManager<GuajiManager> {
 public:
  OfflineWindow* offlineWindow = nullptr;
  DailyWindow* dailyWindow = nullptr;

  // Subscribes the login handler to the login-success event.
  void Init();
  // At login: a loaded game (lastTime above 0) has its offline check 500 ms later; then the
  // idle model starts.
  void LoginHandler();
  // The offline-reward check: opens the offline window when 300 s or more were granted.
  void CheckOffReward();
  void OpenOfflineWindow();
  void CloseOfflineWindow();
  void OpenDailyWindow();

 private:
  friend class Singleton<GuajiManager>;
  GuajiManager() = default;
  std::shared_ptr<::Timer> delay_;
};
