#pragma once
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BasePro.h"

// The rebirth record: its level and experience.
class ReinVo : public BasePro {
 public:
  int32_t level = 0;
  int64_t exp = 0;
};

// Rebirth: the record (level 0 until a save sets it) and the change event.
// INTERIM: rebirth is not built; CalcHeroRein returns no stats and the hero's level cap stays 200.
class ReinModel : public Singleton<ReinModel> {
 public:
  static inline JXEventType<> event_ReinChange;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_ReinChange.Clear(); });  // between tests

  std::shared_ptr<ReinVo> data = std::make_shared<ReinVo>();

  // The stats of the record and its equipment.
  BasePro CalcHeroRein() const { return BasePro(); }
  // Raises event_ReinChange when it has subscribers.
  static void UpdateData() { event_ReinChange.Invoke(); }

 private:
  friend class Singleton<ReinModel>;
  ReinModel() = default;
};
