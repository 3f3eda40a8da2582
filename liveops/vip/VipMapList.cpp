/*
 * Lists the VIP boss maps and sells extra attempts for adverts. Pressing a cell checks the
 * attempts, then the VIP level, and asks MapModel to change the map. The attempts left live in
 * VipModel and the purchases made in AdvertModel, so the list only displays them: a VIP update
 * rebuilds everything, while an advert redraws just the count line.
 */
#include "liveops/vip/VipMapList.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "combat/stages/MapModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "liveops/vip/VipModel.h"

REGISTER_COMPONENT(VipMapItem);
REGISTER_COMPONENT(VipMapList);

void VipMapItem::OnClick() {
  if (!vo || !vo->basic) return;
  VipModel& vip = VipModel::Ist();
  if (vip.boss_num <= 0) {
    MessageModel::Show("挑战次数不足");
    return;
  }
  const int32_t need = vo->basic->level;
  if (vip.level < need) {
    Alert::Show("请提升特权等级到VIP" + std::to_string(need) + "以上！");
    return;
  }
  // Entering may hide this cell; keep what the message needs.
  const int32_t id = vo->id;
  const std::string name = vo->basic->name;
  MapModel& maps = MapModel::Ist();
  auto onMap = [&maps, id] { return maps.currentVo && maps.currentVo->id == id; };
  // Pressing the map the player is already on must not be announced as a new challenge, so the
  // position is noted before the request.
  const bool already = onMap();
  maps.ChangeMap(id);
  // A refused entry (or one still waiting for the player's answer) claims nothing.
  if (!already && onMap()) MessageModel::SystemShow("挑战" + name);
}

void VipMapItem::OnClick_Flash() { ClearUnsetTime(); }

std::string VipMapItem::LevelLine(const Base_map& row) const { return "VIP" + std::to_string(row.level); }

void VipMapList::Bind(engine::Binder& b) {
  b.Bind("layout", layout);
  b.Bind("numTxt", numTxt);
  b.Bind("buyBtn", buyBtn);
}

void VipMapList::Awake() {
  buyBtn->onClick.AddListener([this] { OnClick_Buy(); });
}

void VipMapList::OnEnable() {
  // The map model raises its list event while it is being made: make it before listening.
  MapModel::Ist();
  VipModel::event_update.Add(this, &VipMapList::Refresh);
  AdvertModel::Ist().Event_PlayAdvert.Add(this, &VipMapList::OnPlayAdvert);
  Refresh();
}

void VipMapList::OnDisable() {
  VipModel::event_update.Remove(this, &VipMapList::Refresh);
  AdvertModel::Ist().Event_PlayAdvert.Remove(this, &VipMapList::OnPlayAdvert);
}

void VipMapList::OnDestroy() { cellList.Dispose(); }

void VipMapList::Refresh() {
  cellList.Clear();
  for (const auto& map : MapModel::Ist().list) {
    // Entries without a row are skipped along with maps of other types, as Type and the cell rely
    // on the row.
    if (!map || !map->basic || map->Type() != MAP_TYPE::vip) continue;
    if (VipMapItem* cell = cellList.CreateItem(layout)) cell->SetData(map);
  }
  if (auto* group = layout->GetComponent<engine::LayoutGroup>()) group->ForceLayout();
  RefreshNum();
}

void VipMapList::RefreshNum() {
  // The second pair counts purchases left: with a limit of 4 and 1 used it reads 3/4. The
  // subtraction is done in 64 bits so that an extreme stored counter cannot overflow it.
  numTxt->text = "剩余首领次数(" + std::to_string(VipModel::Ist().boss_num) + "/" +
                 std::to_string(VipModel::MAX_BOSS_NUM) + "，剩余广告次数(" +
                 std::to_string(AdvertModel::MAX_VIP_BOSS_NUM - int64_t{AdvertModel::vip_boss_num}) + "/" +
                 std::to_string(AdvertModel::MAX_VIP_BOSS_NUM) + "))";
}

void VipMapList::OnPlayAdvert(AdPlayType) { RefreshNum(); }

void VipMapList::OnClick_Buy() {
  if (AdvertModel::vip_boss_num >= AdvertModel::MAX_VIP_BOSS_NUM) {
    MessageModel::Show("今天广告购买次数已达上限");
    return;
  }
  // The list may be destroyed before the advert ends. The attempt is still credited, since both
  // counters live outside this object; only the redraw depends on the node being alive.
  AdvertModel::Offer("观看广告购买VIP首领次数", "确定", "取消", AdvertType::boss, [this, life = node()->life()] {
    ++AdvertModel::vip_boss_num;
    int32_t& left = VipModel::Ist().boss_num;
    // At the 32-bit maximum the count stays put instead of wrapping to a negative number, which
    // would refuse entry.
    if (left < std::numeric_limits<int32_t>::max()) ++left;
    if (!life.expired()) RefreshNum();
  });
}
