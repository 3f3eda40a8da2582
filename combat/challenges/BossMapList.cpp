/*
 * Lists the boss maps as cells from which a boss can be fought, swept or respawned. The counters
 * are static members of BossModel and AdvertModel, so the list, its cells and the free sweep
 * function work on the same numbers. A sweep runs from a cell into RaidBoss, whose KillBoss call
 * raises the event that rebuilds an enabled list. Advert rewards arrive later in callbacks, which
 * change the data first and touch the view only if it still exists.
 */
#include "combat/challenges/BossMapList.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "combat/challenges/BossModel.h"
#include "combat/drops/DropModel.h"
#include "combat/fight/MonVo.h"
#include "combat/stages/MapModel.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/tasks/TaskModel.h"

REGISTER_COMPONENT(BossMapItem);
REGISTER_COMPONENT(BossMapList);

namespace {
constexpr int32_t kRaidCooldown = 120;  // seconds between two sweep purchases
}  // namespace

bool RaidBoss(const MapVo& map) {
  if (BossModel::num <= 0) {
    MessageModel::Show("挑战次数不足");
    return false;
  }
  // A sweep uses up one of each counter: raid_num directly below and num inside KillBoss. With 35
  // challenges and 5 sweeps left, one sweep leaves 34 and 4.
  if (BossModel::raid_num <= 0) {
    MessageModel::Show("扫荡次数不足");
    return false;
  }
  // A map without monsters has no boss to sweep.
  if (!map.basic || map.basic->mons.empty()) return false;
  // A full bag refuses the sweep before anything is rolled: nothing is used, nothing shown.
  if (EquipModel::Ist().IsFull()) {
    MessageModel::Show("背包已满，请设置自动分解装备或使用物品！");
    return false;
  }
  const int32_t monId = map.basic->mons.front();
  const Row<Base_mon> mon = MonModel::GetBasic(monId);
  const MixList loot = DropModel::Ist().Drop(3, monId, mon->level);
  // An empty drop has to leave here, before experience, goods or counters are touched.
  if (loot.empty()) return false;
  EquipModel::Ist().AddList(loot);
  if (const std::shared_ptr<HeroVo> hero = HeroModel::Ist().data) hero->AddExp(mon->exp);
  GoodsModel::Ist().AddList(loot);
  // The sweep is taken first so the list that the kill refreshes shows it.
  --BossModel::raid_num;
  BossModel::Ist().KillBoss();
  TaskModel::Ist().KillMonster(3);
  // The popup needs at least two entries; a single one goes into the bags without it.
  if (loot.size() > 1) Reward::Show("获得装备", loot, "确定", true);
  return true;
}

void BossMapItem::Bind(engine::Binder& b) {
  MapCell::Bind(b);
  b.Bind("raidBtn", raidBtn);
  b.Bind("unOpenBox", unOpenBox);
}

void BossMapItem::Awake() {
  MapCell::Awake();
  raidBtn->onClick.AddListener([this] { OnClick_Raid(); });
}

void BossMapItem::RefreshView() {
  // A cell without a map or its table row shows neither the locked mark nor the sweep button. The
  // sweep also needs the map to have been passed at least once.
  const bool has = vo && vo->basic;
  unOpenBox->SetActive(has && vo->isActive == 0);
  raidBtn->node()->SetActive(has && vo->pass >= 1);
  MapCell::RefreshView();
}

std::string BossMapItem::LevelLine(const Base_map& row) const { return "Lv." + std::to_string(row.level); }

void BossMapItem::OnClick() {
  if (!vo) return;
  const std::string name = vo->basic ? vo->basic->name : "";
  MapModel::Ist().ChangeMap(vo->id);
  MessageModel::SystemShow("挑战" + name);
}

void BossMapItem::OnClick_Flash() {
  if (!vo || ClearUnsetTime()) return;
  if (AdvertModel::boss_num >= AdvertModel::MAX_BOSS_NUM) {
    MessageModel::Show("今天广告刷新次数已达上限");
    return;
  }
  // By the time the advert is watched the cell may be gone or show another map.
  std::shared_ptr<MapVo> map = vo;
  // The callback holds the map itself, so the respawn reaches the boss the advert was offered for
  // even if the cell has moved on. Life() is tested before vo because vo belongs to the cell and
  // must not be read once the cell is gone.
  AdvertModel::Offer("观看广告立即刷新BOSS", "确定", "取消", AdvertType::boss, [this, life = Life(), map] {
    ++AdvertModel::boss_num;
    map->ftime = 0;
    if (!life.expired() && vo == map) RefreshTime();
  });
}

void BossMapItem::OnClick_Raid() {
  // The kill inside RaidBoss makes the listening list clear its cells, this one included, so
  // nothing here may use the cell after the call.
  if (vo) RaidBoss(*vo);
}

void BossMapList::Bind(engine::Binder& b) {
  b.Bind("layout", layout);
  b.Bind("numTxt", numTxt);
  b.Bind("buyBtn", buyBtn);
}

void BossMapList::Awake() {
  buyBtn->onClick.AddListener([this] { OnClick_Buy(); });
}

void BossMapList::OnEnable() {
  // The map model raises the list event while it is being made: make it before listening.
  MapModel::Ist();
  MapModel::event_updateList.Add(this, &BossMapList::Refresh);
  BossModel::event_update.Add(this, &BossMapList::Refresh);
  AdvertModel::Ist().Event_PlayAdvert.Add(this, &BossMapList::OnPlayAdvert);
  Refresh();
}

// Mirrors OnEnable; without the removals a hidden list would still be rebuilt by each event, and a
// destroyed one would be called.
void BossMapList::OnDisable() {
  MapModel::event_updateList.Remove(this, &BossMapList::Refresh);
  BossModel::event_update.Remove(this, &BossMapList::Refresh);
  AdvertModel::Ist().Event_PlayAdvert.Remove(this, &BossMapList::OnPlayAdvert);
}

void BossMapList::OnDestroy() { cellList.Dispose(); }

void BossMapList::Refresh() {
  cellList.Clear();
  for (const auto& map : MapModel::Ist().MapList(static_cast<int32_t>(MAP_TYPE::boss))) {
    if (!map) continue;
    if (BossMapItem* cell = cellList.CreateItem(layout)) cell->SetData(map);
    // The test comes after the cell is made, so the first locked map is still shown: maps with
    // isActive 1, 1, 0, 0 give three cells.
    if (map->isActive == 0) break;
  }
  if (auto* group = layout->GetComponent<engine::LayoutGroup>()) group->ForceLayout();
  RefreshNum();
}

void BossMapList::RefreshNum() {
  // Purchases are shown as those remaining, while the model counts those used: two used out of
  // seven reads 5/7.
  numTxt->text = "剩余首领次数(" + std::to_string(BossModel::num) + "/" + std::to_string(BossModel::MAX_BOSS_NUM) +
                 "，剩余扫荡次数" + std::to_string(BossModel::raid_num) + "，剩余扫荡购买次数(" +
                 std::to_string(AdvertModel::MAX_BOSS_RAID_NUM - AdvertModel::boss_raid_num) + "/" +
                 std::to_string(AdvertModel::MAX_BOSS_RAID_NUM) + "))";
}

void BossMapList::OnPlayAdvert(AdPlayType) { RefreshNum(); }

void BossMapList::OnClick_Buy() {
  if (AdvertModel::boss_raid_num >= AdvertModel::MAX_BOSS_RAID_NUM) {
    MessageModel::Show("今天广告购买次数已达上限");
    return;
  }
  if (AdvertModel::play_raid_adv_cd >= 1) {
    MessageModel::Show("请等待" + TimerModel::TimeHHMM(AdvertModel::play_raid_adv_cd) + "后再购买");
    return;
  }
  // The counters are static and change even if the view was closed during the advert; only the
  // text needs the life check. No update event is raised here, so the line is refreshed directly.
  AdvertModel::Offer("观看广告购买5次BOSS扫荡次数", "确定", "取消", AdvertType::boss, [this, life = node()->life()] {
    ++AdvertModel::boss_raid_num;
    AdvertModel::play_raid_adv_cd = kRaidCooldown;
    // Testing the room by subtraction avoids the overflow that adding first could cause. The batch
    // is added up to a count of 2147483642.
    if (BossModel::raid_num <= std::numeric_limits<int32_t>::max() - BossModel::RAID_BATCH)
      BossModel::raid_num += BossModel::RAID_BATCH;
    if (!life.expired()) RefreshNum();
  });
}
