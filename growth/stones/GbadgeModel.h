#pragma once
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BasePro.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/stones/StoneStep.h"

// The gold badge: its level, the row of that level, and the attack, defence and life that the
// row's power gives.
class GbadgeVo : public BasePro, public std::enable_shared_from_this<GbadgeVo> {
 public:
  // The shares of the row's power that go to attack, defence and life.
  static constexpr float ATK = 0.3f;
  static constexpr float DEF = 0.35f;
  static constexpr float MHP = 0.35f;

  int32_t level = 0;
  bool other = false;
  Row<Base_gbadge> basic;  // never none: a missing row is an empty one

  explicit GbadgeVo(int32_t level);
  // Looks the row up again for the current level and recomputes the stats.
  void Config();
  // Attack, defence and life from the row's power; nothing at level 0.
  void Calculate();
  // 0 may level up, 1 no next level (or the current level has no row to price the step), 2 gold
  // short.
  int32_t Check_Up() const;
  // One level up, paid in gold, when the check allows it and the gold was taken; raises the
  // model's event.
  bool UpLevel();
};

class GbadgeModel : public Singleton<GbadgeModel> {
 public:
  static inline JXEventType<std::shared_ptr<GbadgeVo>> event_updateVo;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_updateVo.Clear(); });  // between tests

  // The row of the level; when missing, a fresh empty row if default_data, else none.
  static Row<Base_gbadge> GetBasic(int32_t id, bool default_data) {
    return ConfigData::GetBasic(ConfigData::gbadgeDic, id, default_data);
  }
  // Raises event_updateVo with the record when it has subscribers.
  void Update_Data(const std::shared_ptr<GbadgeVo>& vo) { event_updateVo.Invoke(vo); }

 private:
  friend class Singleton<GbadgeModel>;
  GbadgeModel() = default;
};
