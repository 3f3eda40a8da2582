/*
 * Handles gift codes by two separate routes: RewardGift hands the typed code to the game service,
 * while OpenGift looks it up in the local table and pays the wallet itself. The claimed ids serve
 * the second route alone and keep a row from paying twice.
 */
#include "liveops/gifts/GiftModel.h"

#include <algorithm>
#include <utility>

#include "framework/data/ConfigData.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/Alert.h"
#include "growth/hero/HeroModel.h"
#include "persistence/server/GameService.h"

void GiftModel::RewardGift(const std::string& key) { GameService::CostTaptapGift(key); }

void GiftModel::SetData(std::vector<int32_t> ids) { list = std::move(ids); }

bool GiftModel::OpenGift(const std::string& key) {
  const Row<Base_gift> row = ConfigData::GetBasic(ConfigData::giftDic, ConfigData::GiftKey(key), false);
  if (!row) {
    Alert::Show("礼包不存在");
    return false;
  }
  // A hero exactly at row->lv passes; this check precedes the claimed one, so its alert wins when
  // both apply.
  if (HeroModel::HeroLevel() < row->lv) {
    Alert::Show("等级达到" + std::to_string(row->lv) + "级才可领取");
    return false;
  }
  if (std::find(list.begin(), list.end(), row->id) != list.end()) {
    Alert::Show("已经领取了");
    return false;
  }
  // A negative amount in the table would take from the wallet: it pays nothing instead.
  GameModel::Ist().AddGem(std::max(row->gem, 0));
  GameModel::Ist().AddVoucher(std::max(row->voucher, 0));
  list.push_back(row->id);
  Alert::Show("领取成功，获得" + std::to_string(row->gem) + "钻石！");
  return true;
}
