/*
 * Sets up a scene with a known hero, a few table rows and no toasts, so that equipment screens can
 * be tested against exact texts and numbers. The rows go into the tables before the scene is
 * built, and the hero's level is set after it. Tests make items from the row ids, hand them to the
 * equipment model, open a screen and read its widgets; delayed layout needs frames stepped through
 * the driver.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/data/ConfigData.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/EquipVo.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/main_screen/SettingModel.h"
#include "tests/support/TestSupport.h"

// The shipped templates over a handful of equipment, forge and goods rows; the hero at level
// 50; automatic dismantling off, so the one-second tick leaves the bag alone.
class EquipUiTest : public ::testing::Test {
 protected:
  static constexpr int32_t WOOD = 110001;  // weapon, level 1, attack 100
  static constexpr int32_t IRON = 110002;  // weapon, level 10, attack 200, defence 100
  static constexpr int32_t DIVINE = 110003;  // weapon, level 90
  static constexpr int32_t CLOTH = 160001;  // body, level 1
  // The soul row in ForgeWeapon points to this goods row, whose name and id show up as the stone's
  // title and picture.
  static constexpr int32_t SOUL_STONE = 101;

  void SetUp() override {
    testsupport::UseShippedData();
    EquipRow(WOOD, "木剑", 1, 1, 1101, 100, 0, 4, 3);
    EquipRow(IRON, "铁剑", 1, 10, 1102, 200, 100, 6, 5);
    EquipRow(DIVINE, "神剑", 1, 90, 1103, 900, 0, 8, 7);
    EquipRow(CLOTH, "布衣", 6, 1, 1601, 0, 30, 2, 1);
    Base_goods stone;
    stone.typeid_ = SOUL_STONE;
    stone.name = "魂石一";
    ConfigData::goodsDic.Add(SOUL_STONE, std::make_shared<const Base_goods>(stone));
    MessageModel::msgList.clear();
    // One below the lowest threshold; in the dropdown, where the index is the threshold + 1, it is
    // index 0.
    SettingModel::sell_equip_color = -1;
    main = Main::BuildScene();
    // Between the iron's 10 and the divine item's 90, so that one can be worn and the other
    // cannot.
    HeroModel::Ist().data->level = 50;
  }

  // The icon becomes the sprite "Goods/<icon>". Stone is the base of the dismantling yield for the
  // lower colours, ora the yield at colour 4.
  static void EquipRow(int32_t typeId, const std::string& name, int32_t type, int32_t level, int32_t icon, int32_t atk,
                       int32_t def, int32_t stone, int32_t ora) {
    Base_equip row;
    row.typeid_ = typeId;
    row.name = name;
    row.type = type;
    row.level = level;
    row.icon = icon;
    row.atk = atk;
    row.def = def;
    row.stone = stone;
    row.ora = ora;
    ConfigData::equipDic.Add(typeId, std::make_shared<const Base_equip>(row));
  }
  static std::shared_ptr<EquipVo> Make(int32_t typeId, EQUIP_POS pos, int32_t color = 0, int32_t star = 0,
                                       int32_t locked = 0) {
    auto vo = std::make_shared<EquipVo>(typeId, pos);
    vo->color = color;
    vo->SetStar(star);
    vo->locked = locked;
    // Runs last because the values depend on the colour. A test that changes the item's attributes
    // afterwards must calculate again.
    vo->Calculate();
    return vo;
  }
  // The weapon slot's forge record: strengthen 5 (attack 50), gem 2 (attack 20), refine 3
  // (defence 15), soul 2 (stone 101 with 12 stars, attack 5, critical 1.5 %).
  static void ForgeWeapon(int32_t soulStar = 12) {
    Base_stren stren;
    stren.atk = 50;
    // Strengthening, gem and refining rows are keyed by slot type, then level; the soul row
    // further down by its id, then type.
    ConfigData::strenDic.Add(PairKey{1, 5}, std::make_shared<const Base_stren>(stren));
    Base_gem gem;
    gem.atk = 20;
    ConfigData::gemDic.Add(PairKey{1, 2}, std::make_shared<const Base_gem>(gem));
    Base_refine refine;
    refine.def = 15;
    ConfigData::refineDic.Add(PairKey{1, 3}, std::make_shared<const Base_refine>(refine));
    Base_soul soul;
    soul.id = 2;
    soul.type = 1;
    soul.stid = SOUL_STONE;
    soul.star = soulStar;
    soul.atk = 5;
    soul.crit = 150;
    ConfigData::soulDic.Add(PairKey{2, 1}, std::make_shared<const Base_soul>(soul));
    auto f = std::make_shared<ForgeVo>();
    f->type = 1;
    f->stren = 5;
    f->gem = 2;
    f->refine = 3;
    f->soul = 2;
    // Called once the rows and the record's levels are in place, since it ties the two together.
    f->Config();
    ForgeModel::Ist().SetData(ForgeList{f});
  }
  static void Bag(EquipVoList items) { EquipModel::Ist().SetData(std::move(items)); }
  template <class T>
  T* Load(const std::string& path) {
    // Null when the template does not load or has no such component. It hangs under the scene's
    // window layer, so main must be set.
    engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, path, main->winLayer);
    return n ? n->GetComponent<T>() : nullptr;
  }
  static std::string LastToast() { return MessageModel::msgList.empty() ? "" : MessageModel::msgList.back(); }
  // Looks through the parents too, so a widget on a closed window is inactive whatever its own
  // flag; null counts as inactive.
  static bool Active(const engine::Node* n) { return n && n->activeInHierarchy(); }
  template <class W>
  static bool Active(const W* w) {
    return w && w->node()->activeInHierarchy();
  }

  Main* main = nullptr;
  testsupport::FrameDriver frames;
};
