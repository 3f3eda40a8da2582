#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"

// One row of the consumption-points exchange, claimed once.
class ConsumeExchangeVo {
 public:
  int32_t id = 0;
  Row<Base_consume_exchange> basic;  // an empty row when the table lacks the id
  int32_t reward = 0;  // 1 once claimed

  ConsumeExchangeVo(int32_t id, int32_t reward);
  // One goods entry per (goods id, count, unused) triple of the row's goods.
  MixList GetMixVos() const;
};

// One row of the activity-item exchange, traded up to its limit.
class ActivityExchangeVo {
 public:
  int32_t id = 0;
  Row<Base_activity_exchange> basic;  // an empty row when the table lacks the id
  int32_t draw = 0;  // times exchanged

  ActivityExchangeVo(int32_t id, int32_t draw);
  // One goods entry per (goods id, count, unused) triple of the row's reward.
  MixList GetMixVos() const;
};

using ConsumeExchangeVoList = std::vector<std::shared_ptr<ConsumeExchangeVo>>;
using ActivityExchangeVoList = std::vector<std::shared_ptr<ActivityExchangeVo>>;

// The consumption-points exchange and the activity-item exchange. In play only the save fills
// the lists and the welcome activity resets the consumption claims.
class ExchangeModel : public Singleton<ExchangeModel> {
 public:
  static inline JXEventType<> event_update;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_update.Clear(); });  // between tests

  ConsumeExchangeVoList cev;
  ActivityExchangeVoList aev;

  // Every consumption claim becomes unclaimed.
  void ResetConsume();
  // The table rows of an id; a fresh empty row when missing, or null when default_data is false.
  static Row<Base_consume_exchange> GetCEBasic(int32_t id, bool default_data = true) {
    return ConfigData::GetBasic(ConfigData::consumeExchangeDic, id, default_data);
  }
  static Row<Base_activity_exchange> GetAEBasic(int32_t id, bool default_data = true) {
    return ConfigData::GetBasic(ConfigData::activityExchangeDic, id, default_data);
  }

  // Without a caller in play. The lists: one unclaimed entry per consumption row when there is
  // none yet, then an entry for every activity row that has none, in table order.
  void Init();
  // Claims the entry once the player holds the row's consumption points: the chosen goods go to
  // the bag. Refused with an alert when already claimed or the points fall short.
  bool RewardConsume(const std::shared_ptr<ConsumeExchangeVo>& vo, const std::shared_ptr<MixVo>& mixVo);
  // Trades the row's activity items for its rewards while below its limit. Reports false in
  // every case; refused with an alert when the items fall short or the limit is reached.
  bool RewardActivity(const std::shared_ptr<ActivityExchangeVo>& vo);

 private:
  friend class Singleton<ExchangeModel>;
  ExchangeModel() = default;
};
