#pragma once
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/stones/StoneStep.h"

// One attack stone (types 1 to 4) and the row of its level.
class AtkStoneVo : public std::enable_shared_from_this<AtkStoneVo> {
 public:
  int32_t type = 0;
  int32_t level = 0;
  bool other = false;  // another player's stone: never upgraded
  Row<Base_atkStone> basic;  // none when the type has rows but none of this level

  AtkStoneVo(int32_t type, int32_t level);
  // Looks the row up again for the current level.
  void Config();
  // 0 may level up, 1 no next level (also for a type without rows), 2 goods short, 3 the
  // hero's level is too low.
  int32_t Check_Up() const;
  // One level up when the check allows it and the goods were taken; raises the model's event.
  bool UpLevel();
};

class AtkStoneModel : public Singleton<AtkStoneModel> {
 public:
  static inline JXEventType<std::shared_ptr<AtkStoneVo>> event_updateVo;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_updateVo.Clear(); });  // between tests

  // The first row of the type with that level; a fresh empty row when the type has no rows at
  // all; none when it has rows but none of that level.
  static Row<Base_atkStone> GetBasic(int32_t type, int32_t level);
  // Raises event_updateVo with the record when it has subscribers.
  void Update_Data(const std::shared_ptr<AtkStoneVo>& vo) { event_updateVo.Invoke(vo); }

 private:
  friend class Singleton<AtkStoneModel>;
  AtkStoneModel() = default;
};
