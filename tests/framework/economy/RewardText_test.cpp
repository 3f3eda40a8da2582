/*
 * Compares, character for character, the text that two builders make from a list of rewards: the
 * toast builder, which queues its result on MessageModel::msgList, and the one-line builder, which
 * returns it. SetUp fills the goods table and makes four shared entries, and the tests combine
 * these with nulls and prefixes. The goods table and the message queue are static, so they are
 * cleared around their use to keep one test from feeding the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/StringUtil.h"

namespace {

class RewardTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigData::goodsDic.Clear();
    Base_goods ore;
    ore.name = "铁矿石";
    ConfigData::goodsDic.Add(11, std::make_shared<const Base_goods>(ore));
    Base_goods page;
    page.name = "功法残页";
    ConfigData::goodsDic.Add(23, std::make_shared<const Base_goods>(page));

    // The equipment carries its own row in basic, so no table needs an entry for it; the goods
    // find their names through the ids 11 and 23.
    auto sword = std::make_shared<EquipVo>(0, EQUIP_POS::bag);
    sword->color = 4;
    Base_equip row;
    row.name = "屠龙刀";
    sword->basic = std::make_shared<const Base_equip>(row);
    equip = std::make_shared<MixVo>(sword, nullptr);
    ore3 = std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(11, 3));
    // 5000000000 does not fit in 32 bits, so a count narrowed on its way into the text would show
    // up as a different number.
    pages = std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(23, int64_t{5000000000}));
    neither = std::make_shared<MixVo>();
  }
  void TearDown() override { ConfigData::goodsDic.Clear(); }

  // The queue is emptied first, so a size of 1 proves that this one call queued one message.
  // EXPECT_EQ does not stop the test, hence the guard before back(), which is undefined on an
  // empty container.
  std::string Toast(const std::string& prefix, const MixList& list) {
    MessageModel::msgList.clear();
    MessageModel::RewardShow(prefix, list);
    EXPECT_EQ(MessageModel::msgList.size(), 1u);
    return MessageModel::msgList.empty() ? "<none>" : MessageModel::msgList.back();
  }

  std::shared_ptr<MixVo> equip, ore3, pages, neither;
};

// "，" (U+FF0C), and the sign before a toast's count: blank, ✖ (U+2716), blank, U+FE0F.
const std::string kComma = "\xEF\xBC\x8C";
const std::string kToastTimes = " \xE2\x9C\x96 \xEF\xB8\x8F";
// The same for the one-line texts: blank, ×, blank, U+FE0F.
const std::string kTextTimes = " \xC3\x97 \xEF\xB8\x8F";

TEST_F(RewardTextTest, ToastListsEachEntryAfterThePrefix) {
  EXPECT_EQ(Toast("", {}), "") << "an empty toast is still queued";
  // Equipment is written without a count. Neither the empty entry nor the null adds a separator
  // here, so one comma stands between the two names.
  EXPECT_EQ(Toast("", {equip, neither, nullptr, ore3}),
            "<color=#ffba00>屠龙刀</color>" + kComma + "<color=#00ff00>铁矿石</color>" + kToastTimes + "3");
  EXPECT_EQ(Toast("", {neither}), "");
  EXPECT_EQ(Toast("", {pages}), "<color=#00ff00>功法残页</color>" + kToastTimes + "5000000000");
  // The first character goes whatever it is: with a prefix it is the prefix's own.
  EXPECT_EQ(Toast("获得", {ore3}), "得" + kComma + "<color=#00ff00>铁矿石</color>" + kToastTimes + "3");
  // With no entries the first character is still taken off: "获得" leaves "得".
  EXPECT_EQ(Toast("获得", {}), "得");
}

TEST_F(RewardTextTest, OneLineTextsOfGoodsAndOfRewardEntries) {
  // The null between the two stacks is skipped together with its separator, unlike an empty entry
  // in a MixList.
  GoodsVoList goods{ore3->gvo, nullptr, pages->gvo};
  EXPECT_EQ(StringUtil::RewardShow(goods), "<color=#00ff00>铁矿石</color>" + kTextTimes + "3" + kComma +
                                               "<color=#00ff00>功法残页</color>" + kTextTimes + "5000000000");
  EXPECT_EQ(StringUtil::RewardShow(GoodsVoList{}), "");

  // An entry with neither adds nothing, but its separator stands once the text has begun.
  EXPECT_EQ(StringUtil::RewardShow(MixList{neither, equip, neither, ore3}),
            "<color=#ffba00>屠龙刀</color>" + kComma + kComma + "<color=#00ff00>铁矿石</color>" + kTextTimes + "3");
  EXPECT_EQ(StringUtil::RewardShow(MixList{}), "");
}

}  // namespace
