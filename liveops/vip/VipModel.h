#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"

// One voucher exchange offer: its row, the server time from which its next free exchange is
// allowed (0 at first) and whether the hero's level has opened the free exchange.
class VipRechargeVo {
 public:
  int32_t id = 0;
  int32_t ts = 0;
  int32_t isActive = 0;
  Row<Base_vip_recharge> basic;

  explicit VipRechargeVo(int32_t id);
  // Whether the row id is in the exchange table (a saved id may no longer be).
  bool InTable() const;
};
using VipRechargeVoList = std::vector<std::shared_ptr<VipRechargeVo>>;

// One VIP level's benefits.
class VipRewardVo {
 public:
  int32_t id = 0;
  Row<Base_vip_benefits> basic;
  int32_t reward = 0;

  explicit VipRewardVo(int32_t level);
  // One goods entry per (goods id, count, unused) triple of the row's rewards.
  MixList GetMixVos() const;
};

// A voucher-shop row of the server configuration.
class VdShopVo {
 public:
  int32_t id = 0;
  std::string name;
  int32_t type = 0;
  std::vector<int32_t> goods;  // (goods id, count, unused) triples
  int32_t gold = 0;
  int32_t price = 0;
  bool isPay = false;

  MixList GetMixVos() const;
};

// VIP points (shown as "雾岚值", never decreasing) and the level they reach, the voucher
// exchange offers, the daily VIP boss attempts, and the advert-free state the game server
// reports (the card, or 20 adverts today).
class VipModel : public Singleton<VipModel> {
 public:
  static constexpr int32_t MAX_BOSS_NUM = 6;
  static constexpr int32_t SKIP_AD_NUM = 20;  // adverts a day after which adverts are skipped

  bool on = false;  // the advert-free card; from the server, not saved
  int32_t vip = 0;  // the saved VIP flag; only a loaded save sets it
  int32_t level = 0;
  int32_t rmb = 0;  // points over the whole game
  int32_t drmb = 0;  // points today
  int32_t wlcrmb = 0;  // points while the welcome activity runs
  int32_t day = 0;  // days left on the card; from the server
  int32_t advnum = 0;  // today's advert count, as the server counts it
  int32_t ts = 0;  // day start of the last daily reset
  int32_t gift_reward = 0;
  VipRechargeVoList recharges;
  std::vector<std::shared_ptr<VipRewardVo>> vrs;
  std::vector<std::shared_ptr<VdShopVo>> vdShopList;
  int32_t boss_num = 0;  // VIP boss attempts left today

  static inline float vip_exp_rate = 0;  // the VIP level's experience bonus, as a fraction
  static inline JXEventType<> event_update;
  static inline JXEventType<> event_updateList;
  static inline JXEventType<std::shared_ptr<VipRechargeVo>> event_updateVo;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    vip_exp_rate = 0;
    event_update.Clear();
    event_updateList.Clear();
    event_updateVo.Clear();
  });

  // One offer per exchange row, in table order.
  void LoadConfigData();
  void SetData(VipRechargeVoList list);
  // At login: the level-up hook and the daily reset on the shared one-second timer (once).
  void Init();
  // A game starts: opens the offers the hero's level allows, then the level from the points.
  void StartGame();
  void RoleLevelUp() { UpdateRechargeActive(); }
  void UpdateRechargeActive();
  void SetVipLevel();
  // One exchange: paid with the row's vouchers, or free (default_free) once per cooldown.
  void Recharge(const std::shared_ptr<VipRechargeVo>& vo, bool default_free);
  // The offer of a row id; one is appended when there is none.
  std::shared_ptr<VipRechargeVo> GetData(int32_t id);
  void UpdateRechargeTs(int32_t id, int32_t ts);
  // Adverts are paid at once without being shown.
  bool SkipAd() const { return on || advnum > SKIP_AD_NUM - 1; }
  // Server replies: the player state (card, its days, today's adverts) and a redeemed card.
  void UpdateData(int32_t on, int32_t day, int32_t advnum);
  void UpdateCardData(int32_t on, int32_t day);
  void SetVdShop(std::vector<std::shared_ptr<VdShopVo>> list);
  void SetVipRewardConfig(std::vector<std::shared_ptr<VipRewardVo>> list);
  void SetVipBenefits();
  // A VIP boss was killed: one attempt fewer (it may go below 0).
  void KillBoss();
  // The daily reset, every second after login.
  void OnTimer();
  void FreeAdv();
  void RechargeCard(const std::string& key);
  bool Cost(int32_t n) const { return voucher_ >= n; }
  static Row<Base_vip_benefits> GetBasic(int32_t level) {
    return ConfigData::GetBasic(ConfigData::vipBenefitsDic, level);
  }
  static Row<Base_vip_recharge> GetRechargeBasic(int32_t id) {
    return ConfigData::GetBasic(ConfigData::vipRechargeDic, id);
  }
  static std::string GetBenefitsByLevel(int32_t level);

 private:
  friend class Singleton<VipModel>;
  VipModel();
  bool timerOn_ = false;
  int32_t voucher_ = 0;  // never set
};
