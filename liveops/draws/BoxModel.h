#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "engine/ResetHooks.h"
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

  // --- Spin wheel: the free-spin cooldown and the wheel's draw ---
  // One wheel segment: its weight and the goods it pays, a count from min to max inclusive.
  struct SwGoods {
    int32_t weight = 0;
    int32_t id = 0;
    int32_t min = 0;
    int32_t max = 0;
  };
  static constexpr int32_t SPINWHEEL_CD = 21600;  // seconds from a free spin to the next
  // The wheel's segments in wheel order; the weights total 10000.
  static constexpr std::array<SwGoods, 8> sw_goods{{{2500, 101, 1, 1},
                                                    {2000, 13, 1, 1},
                                                    {1000, 19, 1, 1},
                                                    {1000, 81, 1, 1},
                                                    {1000, 82, 1, 1},
                                                    {1000, 83, 1, 1},
                                                    {1000, 84, 1, 1},
                                                    {500, 20, 1, 1}}};
  static inline int32_t spinwheel_cd = 0;  // server time from which the next free spin is allowed
  static inline int32_t sw_free_state = 0;  // 1 once the free spin came due; cleared by it
  static inline const bool resetHookedWheel_ = engine::ResetHooks::Add([] { spinwheel_cd = sw_free_state = 0; });

  // Whether the free spin is due at server time now: from spinwheel_cd on. The wheel's text,
  // its advert button and the main screen's red dot all ask this.
  static bool SpinWheelFree(int64_t now) { return now >= spinwheel_cd; }
  // The segment a roll in [0, total weight) wins: the first whose running sum is above the roll,
  // so a segment of weight 0 is never won; none past the total.
  static std::optional<size_t> SpinWheelPick(std::span<const SwGoods> table, int64_t roll);
  // One spin over a table: a roll over the total weight, then the count; none, and no roll,
  // when the weights total 0 or less.
  static std::optional<std::pair<size_t, int32_t>> SpinWheelRoll(std::span<const SwGoods> table);
  // One spin of the wheel: the prize is added to the bag at once; a free spin restarts the
  // cooldown. Each spin counts a draw, raises event_update and asks for a save. Returns the
  // segment won and its prize.
  static std::optional<std::pair<size_t, std::shared_ptr<MixVo>>> SpinWheelDraw(bool default_free);

 private:
  friend class Singleton<BoxModel>;
  BoxModel() = default;
};
