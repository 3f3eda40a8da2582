#pragma once

#include "framework/core/Singleton.h"

// Opens the skill and talent windows and starts the talents at login.
class SkillManager : public BaseManager<SkillManager> {
 public:
  // Start-up hook. LoginHandler is to run on the login-success event.
  // Subscribes the login handler to the login-success event.
  void Init();
  // The login-success handler: starts the talents.
  void LoginHandler();

 private:
  friend class Singleton<SkillManager>;
  SkillManager() = default;
};
