#pragma once
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"

// The goods inventory: one stack per goods id, in the order the ids first came. Currency goods
// go to the wallet and experience goods to the hero instead of the bag.
class GoodsModel : public Singleton<GoodsModel> {
 public:
  // Goods ids.
  static constexpr int32_t GEM_ID = 1;
  static constexpr int32_t GOLD_ID = 2;
  static constexpr int32_t CREDIT_ID = 3;
  static constexpr int32_t EXP_ID = 4;
  static constexpr int32_t GBOX_ID = 5;
  static constexpr int32_t STONE_ID = 11;
  static constexpr int32_t ORANGE_STONE = 12;
  static constexpr int32_t RED_STONE = 13;
  static constexpr int32_t GEM_STONE = 14;
  static constexpr int32_t LIFE_STONE = 15;
  static constexpr int32_t DEF_STONE = 16;
  static constexpr int32_t MMK_ID = 17;
  static constexpr int32_t MLV_ID = 18;
  static constexpr int32_t MQU_ID = 19;
  static constexpr int32_t ATK_STONE = 20;
  static constexpr int32_t GONG_PAGE = 22;
  static constexpr int32_t HIGH_GONG_PAGE = 23;
  static constexpr int32_t LABOR_MEDAL = 24;
  static constexpr int32_t ZONGZI = 25;
  static constexpr int32_t CHOCOLATES = 31;
  static constexpr int32_t BANA = 32;
  static constexpr int32_t MOON_CAKE = 33;
  static constexpr int32_t GUIHUA = 34;
  static constexpr int32_t XINWU = 41;
  static constexpr int32_t FIRECRACKER = 42;
  static constexpr int32_t HALLOWS_1 = 81;
  static constexpr int32_t HALLOWS_2 = 82;
  static constexpr int32_t HALLOWS_3 = 83;
  static constexpr int32_t HALLOWS_4 = 84;
  static constexpr int32_t VOUCHER = 99;
  static constexpr int32_t SOUL_ID_1 = 101;
  static constexpr int32_t SOUL_ID_2 = 102;
  static constexpr int32_t SOUL_ID_3 = 103;
  static constexpr int32_t SOUL_ID_4 = 104;
  static constexpr int32_t SOUL_ID_5 = 105;
  static constexpr int32_t MYSTERY_BOX = 301;
  static constexpr int32_t XUANTIE = 305;
  static constexpr int32_t MUTOU = 335;
  static constexpr int32_t PIGE = 365;
  static constexpr int32_t VOUCHER_6 = 901;
  static constexpr int32_t VOUCHER_30 = 902;
  static constexpr int32_t VOUCHER_128 = 903;
  static constexpr int32_t VOUCHER_328 = 905;
  static constexpr int32_t VOUCHER_388 = 906;
  static constexpr int32_t VOUCHER_648 = 907;
  static constexpr int32_t VOUCHER_68 = 908;
  // Goods types.
  static constexpr int32_t SOUL_TYPE = 100;
  static constexpr int32_t ELITE_BOX_TYPE = 200;

  // Raised after the bag changes through AddList, SetData and UseGoods.
  static inline JXEventType<> event_updateList;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_updateList.Clear(); });  // between tests

  GoodsVoList list;  // the bag, in insertion order

  // The goods row of id; a fresh empty row for a missing id, or null when default_data is false.
  static Row<Base_goods> GetBasic(int32_t id, bool default_data = true) {
    return ConfigData::GetBasic(ConfigData::goodsDic, id, default_data);
  }

  // Gems, gold, credit and vouchers (ids 1, 2, 3, 99) go to the wallet and experience (4) to
  // the hero; true for these ids, false for every other.
  bool SpecialGoods(const GoodsVo& vo);
  // Routes the goods or merges them into the first stack of the same id, else appends a new
  // stack of its own; the caller's record is never kept. A negative count adds nothing; a count
  // stops at the 64-bit limit. Raise no event.
  void AddData(const std::shared_ptr<GoodsVo>& vo);
  void AddData(int32_t id, int32_t num);
  // Adds the entry's goods stack; an entry without one adds nothing.
  void AddData(const std::shared_ptr<MixVo>& vo);
  // Adds every goods stack in order, then raises event_updateList; an empty list does nothing.
  void AddList(const MixList& rewards);
  void AddList(const GoodsVoList& goods);
  // AddData, then event_updateList.
  void SetData(const std::shared_ptr<GoodsVo>& vo);
  // The list becomes the bag (empty entries dropped); then event_updateList.
  void SetData(GoodsVoList goods);

  // Takes num of goods id from the last stack that holds at least num (counts are never added
  // across stacks); a stack left below 1 is removed. False, and nothing changed, when no stack
  // holds enough or num is not positive.
  bool UseGoods(int32_t id, int32_t num);
  // Consumes num voucher packs of id and adds their vouchers, with a toast either way.
  void UseVoucher(int32_t id, int32_t num);
  // Vouchers in one pack of id; 0 for goods that are no voucher pack.
  static int32_t VoucherValue(int32_t id);

  // The count of the first stack of id in its low 32 bits, or 0.
  int32_t GetNum(int32_t id) const;
  // The count of the first stack of id, or 0.
  int64_t GetBigNum(int32_t id) const;
  // The first stack of id, or null.
  std::shared_ptr<GoodsVo> GetData(int32_t id) const;
  // The stacks whose row has this type, by id from highest to lowest.
  GoodsVoList GetListByType(int32_t type) const;

 private:
  friend class Singleton<GoodsModel>;
  GoodsModel() = default;
  void Merge(int32_t id, int64_t num);
};
