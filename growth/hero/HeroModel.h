#pragma once
#include <memory>

#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "growth/hero/HeroVo.h"

// The hero's model. Only the hero record and the experience event so far.
class HeroModel : public Singleton<HeroModel> {
 public:
  static inline JXEventType<> event_AddExp;

  std::shared_ptr<HeroVo> data;  // the one hero; empty until a game starts

  static void Event_AddExp() { event_AddExp.Invoke(); }

 private:
  friend class Singleton<HeroModel>;
  HeroModel() = default;
};
