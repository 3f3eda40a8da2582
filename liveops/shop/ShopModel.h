#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/ConfigData.h"

// One shop offer: a row of the shop table at a discount in tenths (0 for the free offer).
class ShopVo {
 public:
  int32_t id = 0;
  int32_t dc = 0;
  int64_t dcPrice = 0;  // dc x price / 10, in 64 bits
  int32_t state = 0;  // 1 once bought
  Row<Base_shop> basic;  // an empty row when the id is not in the table

  ShopVo(int32_t id, int32_t dc);
  // Makes the offer free.
  void SetFree() {
    dc = 0;
    dcPrice = 0;
  }
};

using ShopVoList = std::vector<std::shared_ptr<ShopVo>>;

// The discount shop: twelve offers drawn by weight among the rows of the hero's level, replaced
// every four hours from hero level 15 and by adverts; each offer can be bought once. A second,
// privilege set is drawn and saved alongside; nothing shows it.
class ShopModel : public Singleton<ShopModel> {
 public:
  static constexpr int32_t MAX_NUM = 12;
  static constexpr int32_t FLASH_CD = 14400;
  static constexpr int32_t PRIVILEGE_FLASH_CD = 86400;  // not used
  static constexpr int32_t OPEN_LV = 15;
  static constexpr int32_t MAX_ADV_FLASH = 4;  // advert refreshes a day

  static inline JXEventType<> event_update;  // offers or their states changed
  static inline JXEventType<> event_updateList;  // never raised
  // Between tests (test support only).
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_update.Clear();
    event_updateList.Clear();
  });

  RowList<Base_shop> mystery;  // rows of type 1, in file order
  RowList<Base_shop> privilege;  // rows of type 2
  ShopVoList mystery_goods;
  ShopVoList privilege_goods;
  int32_t flash_time = 0;  // server time of the next automatic refresh
  int32_t privilege_flash_time = 0;  // saved and restored only
  int32_t mystery_red = 0;  // 1 after an automatic refresh until the window is opened

  // The automatic refresh on the shared one-second timer (once).
  void Init();
  void OnTimer();
  // Draw a new offer list and ask for a save.
  void Flash_mystery();
  void Flash_privilege();
  // Buys one offer: spends its price in the row's currency, adds the goods, marks it bought.
  // Nothing for a bought offer, a row of another type, or when the currency is short.
  void Buy(const std::shared_ptr<ShopVo>& vo);
  void CancelRed();
  // The player's balance in a price type (1 gems, 2 gold, 4 lucky-box credit, 5 gift boxes); 0
  // for any other.
  static int64_t Balance(int32_t ptype);
  static Row<Base_shop> GetBasic(int32_t id) { return ConfigData::GetBasic(ConfigData::shopDic, id, true); }

 private:
  friend class Singleton<ShopModel>;
  ShopModel();
  // Twelve draws with replacement over the rows the hero's level allows; discounts in [lo, hi].
  static ShopVoList Draw(const RowList<Base_shop>& rows, int32_t lo, int32_t hi);
  bool timerOn_ = false;
};
