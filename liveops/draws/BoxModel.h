#pragma once
#include <cstdint>

#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"

// The loot boxes and fantasy boxes: the fantasy boxes the goods tip opens.
// INTERIM: the loot-box draws, free-draw cooldowns and tick are not built; only fantasy boxes open.
class BoxModel : public Singleton<BoxModel> {
 public:
  static constexpr int32_t MAX_BOX_NUM = 200;  // fantasy boxes opened at most at once

  static inline JXEventType<> event_update;

  // Opens num fantasy boxes of goods eid. Refused, with nothing used: above 200 boxes
  // ("超过单次上限"), a goods id without a box row with rewards ("暂未开放"), fewer boxes in
  // the bag ("数量不足"). Otherwise the boxes are used, the rewards of every box are shown in
  // one popup and added to the bag, the task hub counts the boxes and the game is saved.
  void BoxReward(int32_t eid, int32_t num);
  // The rewards of one box: each rewards entry [goods id, least, most] in order with a count
  // drawn from least to most inclusive, then four bonus rolls, then the one bonus they give.
  static MixList GetBoxReward(const Base_fantasy_box& row);
  // The box row of a goods id; a fresh empty row when missing, or null when default_data is false.
  static Row<Base_fantasy_box> CompBasic(int32_t id, bool default_data = true) {
    return ConfigData::GetBasic(ConfigData::fantasy_boxDic, id, default_data);
  }

 private:
  friend class Singleton<BoxModel>;
  BoxModel() = default;
};
