#pragma once

#include "framework/core/Singleton.h"

class SkillWindow;
class TalentWindow;

// Opens the skill and talent windows (each created on first opening and kept) and starts the
// talents at login.
class SkillManager : public BaseManager<SkillManager> {
 public:
  SkillWindow* skillWindow = nullptr;
  TalentWindow* talentWindow = nullptr;

  // Start-up hook: subscribes the login handler to the login-success event.
  void Init();
  // The login-success handler: starts the talents.
  void LoginHandler();
  // Shows the window in front of the window layer.
  void OpenSkillWindow();
  void OpenTalentWindow();

 private:
  friend class Singleton<SkillManager>;
  SkillManager() = default;
};
