/*
 * Runs a ladder of floors on one counter, dunLevel. IntoDungeon tests the floor above it, prepares
 * that floor's monster in mon and changes the map; BattleWin then raises the counter and pays for
 * the floor just beaten. Scan and AdvScan each guard their own daily use and share PaySweep, which
 * pays for the floor dunLevel itself. A one-second timer gives the free sweep back when the day
 * turns.
 */
#include "combat/challenges/DunMysteryModel.h"

#include "combat/challenges/ScaledMon.h"
#include "combat/stages/MapModel.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {
constexpr int32_t kGoodsGem = 1;
constexpr int32_t kGoodsSilverOre = 17;
constexpr int32_t kGoodsMithrilOre = 18;

std::shared_ptr<MixVo> Goods(int32_t id, int32_t num) {
  return std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, num));
}
}  // namespace

DunMysteryModel::DunMysteryModel() {
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &DunMysteryModel::DailyRefresh);
}

// Runs each second but acts once a day: ts keeps the day of the last reset, and a clock that steps
// back resets nothing. The advert count lives in AdvertModel and is not touched here.
void DunMysteryModel::DailyRefresh() {
  const int32_t today = TimerModel::Today();
  if (ts >= today) return;
  scaned = 0;
  ts = today;
  Event_DataChange.Invoke();
}

Row<Base_dun_mystery> DunMysteryModel::GetBasic(int32_t id, bool default_data) {
  return ConfigData::GetBasic(ConfigData::dun_mysteryDic, id, default_data);
}

// Asking for default data keeps the dereference valid after the last floor, when dunLevel + 1 may
// have no row.
int32_t DunMysteryModel::Power() const { return GetBasic(dunLevel + 1, true)->pow; }

MixList DunMysteryModel::ScanReward(const Base_dun_mystery& dun) {
  return {Goods(kGoodsMithrilOre, dun.snum1), Goods(kGoodsSilverOre, dun.snum2)};
}

MixList DunMysteryModel::UpReward(const Base_dun_mystery& dun) {
  return {Goods(kGoodsMithrilOre, dun.fnum1), Goods(kGoodsSilverOre, dun.fnum2), Goods(kGoodsGem, dun.fnum3)};
}

bool DunMysteryModel::IntoDungeon() {
  if (dunLevel >= MAX_LEVEL) {
    Alert::Show("已经达到最高关数！");
    return false;
  }
  // Without default data a missing row comes back null, which the next test needs to tell it from
  // a configured floor.
  Row<Base_dun_mystery> dun = GetBasic(dunLevel + 1, false);
  // A floor without a map to fight on or without a monster counts as not configured.
  if (!dun || !MapModel::Ist().GetData(dun->mapid) || dun->mons.empty()) {
    MessageModel::Show("副本尚未配置");
    return false;
  }
  if (HeroModel::HeroLevel() < dun->lv) {
    MessageModel::Show("等级不足");
    return false;
  }
  // The monster has to be in mon before the map changes, since the fight takes place on that map.
  InitMonData(*dun);
  MapModel::Ist().ChangeMap(dun->mapid);
  return true;
}

void DunMysteryModel::InitMonData(const Base_dun_mystery& dun) {
  mon = ScaledMon(dun.mons, dun.diff);
  if (!mon) return;
  // Set after the scaling, so diff does not multiply it. It counts floors cleared, not the floor
  // entered: 0 on floor 1, 250 on floor 11.
  mon->hit = 25 * dunLevel;
  LogMonPower(*mon);
}

void DunMysteryModel::BattleWin() {
  if (dunLevel >= MAX_LEVEL) return;
  // Raised before the reward is looked up, so the row is that of the floor just won: with 4 floors
  // cleared, floor 5 was fought and row 5 pays.
  dunLevel += 1;
  MixList rewards = UpReward(*GetBasic(dunLevel, true));
  GoodsModel::Ist().AddList(rewards);
  Reward::Show("挑战成功", rewards, "确定", true);
  Event_DataChange.Invoke();
  SaveDataModel::SaveNow();
}

void DunMysteryModel::Scan() {
  if (dunLevel <= 0 || scaned == 1) return;
  // Marked as used before PaySweep, which fires the change event and saves.
  scaned = 1;
  PaySweep();
}

void DunMysteryModel::AdvScan() {
  // One advert sweep a day, whoever calls: a second completion on the same day pays nothing.
  if (AdvertModel::dun_mystery_num != 0) return;
  // Counted before the floor test, so an advert finished with no floor cleared uses up the day's
  // sweep without paying.
  AdvertModel::dun_mystery_num += 1;
  if (dunLevel <= 0) return;
  PaySweep();
}

void DunMysteryModel::PaySweep() {
  // Both callers return early at dunLevel 0, so the floor asked for is at least 1.
  MixList rewards = ScanReward(*GetBasic(dunLevel, true));
  GoodsModel::Ist().AddList(rewards);
  Reward::Show("扫荡成功", rewards, "确定", true);
  Event_DataChange.Invoke();
  SaveDataModel::SaveNow();
}
