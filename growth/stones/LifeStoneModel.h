/*
 * Ties the shared level-stone templates to the life stone's row type and config table. Checking,
 * paying and reloading come from the record's base, which then raises this model's event with the
 * record.
 */
#pragma once
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/stones/LevelStone.h"

// The record's base names the model as a template argument before the model can be defined, as
// that one is built on the record.
class LifeStoneModel;

// The life stone ("血玉") and the row of its level.
class LifeStoneVo : public LevelStoneVo<LifeStoneVo, Base_lifeStone, LifeStoneModel> {
 public:
  using LevelStoneVo::LevelStoneVo;
};

class LifeStoneModel : public LevelStoneModel<LifeStoneModel, LifeStoneVo, Base_lifeStone, ConfigData::lifeStoneDic> {
 public:
  static inline JXEventType<std::shared_ptr<LifeStoneVo>> event_updateVo;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_updateVo.Clear(); });  // between tests

 private:
  friend class Singleton<LifeStoneModel>;
  LifeStoneModel() = default;
};
