#pragma once
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/stones/LevelStone.h"

class DefStoneModel;

// The defence stone ("护盾") and the row of its level.
class DefStoneVo : public LevelStoneVo<DefStoneVo, Base_defStone, DefStoneModel> {
 public:
  using LevelStoneVo::LevelStoneVo;
};

class DefStoneModel : public Singleton<DefStoneModel> {
 public:
  static inline JXEventType<std::shared_ptr<DefStoneVo>> event_updateVo;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_updateVo.Clear(); });  // between tests

  // The row of the level; when missing, a fresh empty row if default_data, else none.
  static Row<Base_defStone> GetBasic(int32_t id, bool default_data) {
    return ConfigData::GetBasic(ConfigData::defStoneDic, id, default_data);
  }
  // Raises event_updateVo with the record when it has subscribers.
  void Update_Data(const std::shared_ptr<DefStoneVo>& vo) { event_updateVo.Invoke(vo); }

 private:
  friend class Singleton<DefStoneModel>;
  DefStoneModel() = default;
};
