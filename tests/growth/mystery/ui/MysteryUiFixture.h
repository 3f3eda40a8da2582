#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/core/ServerTime.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/main_screen/SettingModel.h"
#include "tests/growth/mystery/MysteryFixture.h"
#include "tests/support/TestSupport.h"

// The shipped templates over the small mystery rows of the model tests, with level rows 1 to
// 40 (mithril 10 × level per step, refund 5 × level, no stat gain); the hero at level 85; a
// running server clock.
class MysteryUiTest : public mysterytest::MysteryTest {
 protected:
  void SetUp() override {
    mysterytest::MysteryTest::SetUp();
    testsupport::UseShippedData();
    for (int32_t lv = 2; lv <= 40; ++lv) mysterytest::AddLevelRow(lv, 10 * lv, 5 * lv, 1.0f);
    SettingModel::sell_equip_color = -1;
    main = Main::BuildScene();
    HeroModel::Ist().data->level = 85;
    ServerTime::time = 1700000000;  // the alert takes no yes in the clock's first second
  }

  // An item with extra attributes, the given stars (of the first attribute's type) and level.
  static std::shared_ptr<MysteryVo> Make(int32_t type, int32_t qua, int32_t lv = 1, int32_t stars = 0,
                                         EQUIP_POS pos = EQUIP_POS::bag) {
    auto vo = mysterytest::Item(type, qua, lv, static_cast<int32_t>(pos));
    vo->enchantList = {mysterytest::Attr(1, 30), mysterytest::Attr(6, 250)};
    for (int32_t i = 0; i < stars; ++i) vo->starEnchantList.push_back(mysterytest::Attr(1, 10));
    vo->Calculate();
    return vo;
  }
  template <class T>
  T* Load(const std::string& path) {
    engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, path, main->winLayer);
    return n ? n->GetComponent<T>() : nullptr;
  }
  static std::string LastToast() { return MessageModel::msgList.empty() ? "" : MessageModel::msgList.back(); }
  static bool Active(const engine::Node* n) { return n && n->activeInHierarchy(); }
  template <class W>
  static bool Active(const W* w) {
    return w && w->node()->activeInHierarchy();
  }

  Main* main = nullptr;
  testsupport::FrameDriver frames;
};
