/*
 * Ties the shared level-stone templates to the defence stone's row type and config table. The
 * record takes its upgrade steps from the base, and the model's event carries the upgraded record
 * to its subscribers.
 */
#pragma once
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/stones/LevelStone.h"

// Declared ahead because the record's base takes the model as a template argument, while the model
// in turn needs the record.
class DefStoneModel;

// The defence stone ("护盾") and the row of its level.
class DefStoneVo : public LevelStoneVo<DefStoneVo, Base_defStone, DefStoneModel> {
 public:
  using LevelStoneVo::LevelStoneVo;
};

class DefStoneModel : public LevelStoneModel<DefStoneModel, DefStoneVo, Base_defStone, ConfigData::defStoneDic> {
 public:
  static inline JXEventType<std::shared_ptr<DefStoneVo>> event_updateVo;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_updateVo.Clear(); });  // between tests

 private:
  friend class Singleton<DefStoneModel>;
  DefStoneModel() = default;
};
