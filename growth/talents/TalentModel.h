#pragma once

#include "framework/core/Singleton.h"

// The talents. Only the login start so far; points and levels come with the talents.
class TalentModel : public Singleton<TalentModel> {
 public:
  // Run at login success.
  void Init() {}

 private:
  friend class Singleton<TalentModel>;
  TalentModel() = default;
};
