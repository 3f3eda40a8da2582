#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/core/WeightedPick.h"
#include "framework/economy/GoodsVo.h"

// One gift offer of a festival activity.
class ActivityGiftVo {
 public:
  int32_t id = 0;
  int32_t type = 0;
  std::string name;
  std::string desc;
  int32_t gold = 0;
  int32_t gbox = 0;
  int32_t price = 0;
  int32_t num = 0;
};

// A festival activity the server configures, with its gift offers.
class ActivityVo {
 public:
  int32_t id = 0;
  std::string name;
  int32_t type = 0;
  std::vector<std::string> period;
  std::vector<std::shared_ptr<ActivityGiftVo>> gifts;
};

// Festival gift boxes: the wallet's boxes open into goods from a fixed weighted table, a free
// gift once a day, and the festival activities the server configures (kept, not shown).
class GboxModel : public Singleton<GboxModel> {
 public:
  static constexpr int32_t MAX_NUM = 100;  // boxes opened at most at once

  // One row of the box table: its weight and the goods it pays, a count from min to max inclusive.
  using GboxGoods = weighted::GoodsRow;
  // The box table; the weights total 10000.
  static constexpr std::array<GboxGoods, 7> gbox_goods{{{1000, 15, 50, 50},
                                                        {1000, 16, 50, 50},
                                                        {1000, 2, 3000000, 3000000},
                                                        {3000, 13, 2, 2},
                                                        {1500, 101, 3, 3},
                                                        {1500, 19, 1, 1},
                                                        {1000, 20, 1, 1}}};

  static inline int32_t ts = 0;  // start of the day of the last daily reset
  static inline int32_t free_num = 0;  // free gifts left today
  static inline JXEventType<> event_update;
  static inline JXEventType<> event_updateList;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    ts = free_num = 0;
    event_update.Clear();
    event_updateList.Clear();
  });

  std::vector<std::shared_ptr<ActivityVo>> activityList;  // from the server configuration

  // The server's festival activities replace the list; then event_updateList.
  void SetData(std::vector<std::shared_ptr<ActivityVo>> list);

  // Without a caller in play: the daily tick on the shared one-second timer (hooked once).
  void Init();
  // A new day: the free gift comes again.
  void OnTimer();
  // Takes today's free gift: the gold and the boxes, an alert of both, a save request. False,
  // and nothing changed, when none is left today or an amount is negative.
  bool BuyFreeGift(int32_t gold, int32_t gbox);
  // Opens `open` boxes of the wallet: their goods go to the bags, the popup "获得物品" shows
  // them and the game is saved. False, and nothing changed, with the alert
  // "开启的礼包数超过拥有数量，请重新确定数量" when the wallet holds fewer; false without a word
  // for a count below 1 or above MAX_NUM.
  bool OpenGbox(int32_t open);
  // The same for every box held, at most MAX_NUM; false when none is held.
  bool OpenGbox();
  // The goods of boxNum boxes, one draw each; empty for boxNum below 1 or a table without weight.
  static MixList GboxReward(int32_t boxNum);
  static MixList GboxReward(int32_t boxNum, std::span<const GboxGoods> table);
  // The row a roll in [0, total weight) selects: the first whose running sum is above it.
  static std::optional<size_t> GboxPick(std::span<const GboxGoods> table, int64_t roll);
  // One entry per row of the table, with its least count.
  static MixList GboxPreview();

 private:
  friend class Singleton<GboxModel>;
  GboxModel() = default;
  bool Open(int32_t open);
  bool timerOn_ = false;
};
