#pragma once
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/stones/LevelStone.h"

class LifeStoneModel;

// The life stone ("血玉") and the row of its level.
class LifeStoneVo : public LevelStoneVo<LifeStoneVo, Base_lifeStone, LifeStoneModel> {
 public:
  using LevelStoneVo::LevelStoneVo;
};

class LifeStoneModel : public Singleton<LifeStoneModel> {
 public:
  static inline JXEventType<std::shared_ptr<LifeStoneVo>> event_updateVo;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_updateVo.Clear(); });  // between tests

  // The row of the level; when missing, a fresh empty row if default_data, else none.
  static Row<Base_lifeStone> GetBasic(int32_t id, bool default_data) {
    return ConfigData::GetBasic(ConfigData::lifeStoneDic, id, default_data);
  }
  // Raises event_updateVo with the record when it has subscribers.
  void Update_Data(const std::shared_ptr<LifeStoneVo>& vo) { event_updateVo.Invoke(vo); }

 private:
  friend class Singleton<LifeStoneModel>;
  LifeStoneModel() = default;
};
