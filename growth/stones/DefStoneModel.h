#pragma once
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// The defence stone and the row of its level.
class DefStoneVo {
 public:
  int32_t level = 0;
  bool other = false;
  Row<Base_defStone> basic;  // never none: a missing row is an empty one

  explicit DefStoneVo(int32_t level);
  // Looks the row up again for the current level.
  void Config();
};

// INTERIM: stone levelling is not built; a stone keeps the level the new game or the save gives it.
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
