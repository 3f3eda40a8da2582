#include "growth/forge/ForgeModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/data/ConfigData.h"
#include "growth/forge/ForgeManager.h"

TEST(ForgeModel, NewGameSeedsEightEmptySlotsInTypeOrder) {
  Base_soul soul;
  soul.type = 3;
  soul.crit = 40;
  ConfigData::soulDic.Add(PairKey{0, 3}, std::make_shared<const Base_soul>(soul));  // keyed (soul, type)
  Base_gem gem;
  gem.type = 3;
  gem.def = 9;
  ConfigData::gemDic.Add(PairKey{3, 0}, std::make_shared<const Base_gem>(gem));

  std::vector<int32_t> raised;
  int lists = 0;
  EventToken a = ForgeModel::event_updateVo.Add([&](std::shared_ptr<ForgeVo> vo) { raised.push_back(vo->type); });
  EventToken b = ForgeModel::event_updateList.Add([&] {
    ++lists;
    EXPECT_EQ(raised.size(), 8u) << "the list event comes last";
  });
  ForgeManager::Ist().NewGameData();
  ForgeModel::event_updateVo.Remove(a);
  ForgeModel::event_updateList.Remove(b);

  EXPECT_EQ(raised, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(lists, 1);
  const ForgeList& list = ForgeModel::Ist().list;
  ASSERT_EQ(list.size(), 8u);
  for (size_t i = 0; i < list.size(); ++i) {
    const ForgeVo& vo = *list[i];
    EXPECT_EQ(vo.type, static_cast<int32_t>(i) + 1);
    EXPECT_EQ(vo.stren + vo.gem + vo.soul + vo.refine + vo.max_star, 0);
    EXPECT_EQ(vo.base_stren->type, vo.type) << "a missing row is an empty row of the slot type";
    EXPECT_EQ(vo.base_refine->type, vo.type);
  }
  EXPECT_EQ(list[2]->crit, 40) << "the whole soul row counts";
  EXPECT_EQ(list[2]->def, 9);
  EXPECT_EQ(list[0]->def, 0);

  auto detached = ForgeModel::Ist().GetData(9);
  ASSERT_NE(detached, nullptr);
  EXPECT_EQ(detached->type, 0) << "a slot without a record gives a fresh record outside the list";
  EXPECT_EQ(ForgeModel::Ist().list.size(), 8u);
  EXPECT_EQ(ForgeModel::Ist().PrevData(3), list[2]) << "no preview record yet";
}
