#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/WeightedPick.h"
#include "framework/core/Singleton.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"

// The pools of one loot-box draw: the normal table, or only its rare rows.
enum class PrizeType { normal = 1, prc = 2 };

// The loot boxes and fantasy boxes: the ten-draw from the box table (free once every 12 hours,
// else 1000 gems) with its pity rule, the fantasy boxes the goods tip opens, the free-spin
// cooldown of the spin wheel, today's draw counter and the gold chests that tick.
class BoxModel : public Singleton<BoxModel> {
 public:
  static constexpr int32_t GOLDS = 200;  // gold in one gold chest
  static constexpr int32_t GOLD_CD = 7200;  // seconds per gold chest
  static constexpr int32_t MAX_GOLDS = 12;  // gold chests waiting at most
  static constexpr int32_t BOX_PRICE = 100;
  static constexpr int32_t BOX10_PRICE = 1000;
  static constexpr int32_t BOX50_PRICE = 5000;
  static constexpr int32_t BOX10_CD = 43200;  // seconds between free ten-draws
  static constexpr int32_t MAX_BOX_NUM = 200;  // fantasy boxes opened at most at once
  static constexpr int32_t SPINWHEEL_CD = 21600;  // seconds between free wheel spins
  static constexpr int32_t PITY_DRAW = 9;  // the draw of a batch that falls back to the rare pool

  static inline int32_t gold_ts = 0;  // gold chests waiting, 0 to 12
  static inline int64_t gold_cd = 0;  // server time at which the next gold chest comes
  static inline int32_t box10_cd = 0;  // server time from which the ten-draw is free
  static inline int32_t free_state = 0;  // 1 while a free ten-draw waits (not saved)
  static inline int32_t spinwheel_cd = 0;  // server time from which the wheel's spin is free
  static inline int32_t sw_free_state = 0;  // 1 once the free spin came (not saved)
  static inline int32_t n_ts = 0;  // server time at which today's draw counter resets
  static inline int32_t boxnum = 0;  // boxes drawn today
  static inline JXEventType<> event_update;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    gold_ts = box10_cd = free_state = spinwheel_cd = sw_free_state = n_ts = boxnum = 0;
    gold_cd = 0;
    event_update.Clear();
  });

  std::vector<Row<Base_box>> boxs;  // the draw table, in file order
  int32_t prcNum = 0;  // rare rows drawn in the current batch
  int32_t playTimes = 0;  // draws of the current batch

  // At login: the tick on the shared one-second timer (once) and a fresh copy of the box table.
  void Init();
  // Gold chests catch up to 12, today's counter resets, the free draw and the free spin come due.
  void OnTimer();

  // The ten-draw: free from box10_cd on (which then moves 12 hours on), else 1000 gems. Counts
  // the draws for today, the task hub and the welcome activity, adds the batch to the bags and
  // saves. Nothing, with the toast "钻石不足", when it is not free and the gems fall short; with
  // onlyFree nothing at all unless it is free.
  std::optional<MixList> OpenPrizeBox10(bool play, bool onlyFree = false);
  // One batch of draws with the pity rule, added to the bags.
  MixList OpenPrizeBoxAddGoods(int32_t times);
  // One weighted draw from a pool; null when no row of the hero's level is in it.
  std::shared_ptr<MixVo> PrizeGoods(PrizeType ptype);
  // The reward entry of a drawn row: its equipment item, its goods (none for a count below 1), or
  // a random purple item.
  static std::shared_ptr<MixVo> BoxToVo(const Base_box& row);
  // An item of the given colour of an equipment row whose level lies in (level - 10, level];
  // null when none does.
  static std::shared_ptr<MixVo> NormalEquip(int32_t level, int32_t color);

  // Without a caller in play: one draw for 100 gold, fifty for 5000 gold, and the gold chests.
  std::optional<MixList> OpenPrizeBox();
  std::optional<MixList> OpenPrizeBox50(bool play);
  bool OpenGoldBox();
  void OpenGoldBoxEx();

  // Opens num fantasy boxes of goods eid. Refused, with nothing used: above 200 boxes
  // ("超过单次上限"), a goods id without a box row with rewards ("暂未开放"), fewer boxes in
  // the bag or a count below 1 ("数量不足"). Otherwise the boxes are used, the rewards of every
  // box are shown in one popup and added to the bag, the task hub counts the boxes and the game
  // is saved.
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
  using SwGoods = weighted::GoodsRow;
  // The wheel's segments in wheel order; the weights total 10000.
  static constexpr std::array<SwGoods, 8> sw_goods{{{2500, 101, 1, 1},
                                                    {2000, 13, 1, 1},
                                                    {1000, 19, 1, 1},
                                                    {1000, 81, 1, 1},
                                                    {1000, 82, 1, 1},
                                                    {1000, 83, 1, 1},
                                                    {1000, 84, 1, 1},
                                                    {500, 20, 1, 1}}};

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
  void CountDraws(int32_t n);
  bool timerOn_ = false;
};
