/*
 * Tests crafting twice over the same five recipes: first the model alone, then the window that
 * drives it. The model tests fill the bag, craft, and compare the held counts, the toasts and the
 * number of bag events. The window tests go through the dropdown and the buttons and also check
 * the texts and the sound played. The recipes must be in the table before the crafting model is
 * first used, so the fixture fills the tables before it fetches the model.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "framework/core/Main.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsItem.h"
#include "framework/economy/GoodsList.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/InventoryManager.h"
#include "framework/economy/InventoryPanel.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/SoundBase.h"
#include "growth/forge/CraftManager.h"
#include "growth/forge/CraftModel.h"
#include "growth/forge/CraftWindow.h"
#include "growth/hero/HeroModel.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int32_t ORE = 11;
constexpr int32_t GEM = 14;
constexpr int32_t SOUL = 102;
constexpr int32_t PAGE = 23;

// Recipes of the fixture, in table order: the id is the position.
enum Recipe : int32_t {
  kSoul = 1,  // 3 ore + 1 gem -> a soul stone, level 10
  kOreBack = 2,  // 3 ore + 1 gem -> ore: the product is one of its materials
  kOreTwice = 3,  // 2 ore + 3 ore -> a page: both materials are one goods
  kHigh = 4,  // 1 ore + 1 gem -> a page, level 50
  kFree = 5,  // 0 ore + 1 gem -> a page: a damaged row
};

class CraftTest : public ::testing::Test {
 protected:
  // The tables are emptied first, so the recipe list holds just these five rows even after shipped
  // data was loaded.
  void SetUp() override {
    ConfigData::goodsDic.Clear();
    ConfigData::craftDic.Clear();
    Goods(ORE, "铁矿石", 2);
    Goods(GEM, "晶石碎片", 2);
    Goods(SOUL, "魂石·贰", 2);
    Goods(PAGE, "高级功法残页", 4);
    Recipe(kSoul, ORE, 3, GEM, 1, 10, SOUL);
    Recipe(kOreBack, ORE, 3, GEM, 1, 10, ORE);
    Recipe(kOreTwice, ORE, 2, ORE, 3, 10, PAGE);
    Recipe(kHigh, ORE, 1, GEM, 1, 50, PAGE);
    Recipe(kFree, ORE, 0, GEM, 1, 1, PAGE);
    // Enough for the recipes of level 10 and below, too low for the one of level 50.
    HeroModel::Ist().data->level = 20;
    listEvents = GoodsModel::event_updateList.Add([this] { ++lists; });
    model = &CraftModel::Ist();
  }
  void TearDown() override {
    // The handler holds a pointer to this fixture while the event is static, so it must go before
    // the fixture does.
    GoodsModel::event_updateList.Remove(listEvents);
    ConfigData::goodsDic.Clear();
    ConfigData::craftDic.Clear();
  }

  static void Goods(int32_t id, const std::string& name, int32_t color) {
    Base_goods row;
    row.typeid_ = id;
    row.name = name;
    row.type = 2;
    row.color = color;
    row.icon = id;
    ConfigData::goodsDic.Add(id, std::make_shared<const Base_goods>(row));
  }
  static void Recipe(int32_t id, int32_t tid, int32_t num, int32_t stid, int32_t snum, int32_t level, int32_t next) {
    // The first material is tid with its count num, the second stid with snum, and next is the
    // product.
    Base_craft row;
    row.id = id;
    row.tid = tid;
    row.num = num;
    row.stid = stid;
    row.snum = snum;
    row.level = level;
    row.next = next;
    ConfigData::craftDic.Add(id, std::make_shared<const Base_craft>(row));
  }
  // The bag as the save reader leaves it.
  static void Bag(std::vector<std::pair<int32_t, int64_t>> stacks) {
    GoodsVoList list;
    for (auto [id, num] : stacks) list.push_back(std::make_shared<GoodsVo>(id, num));
    // A whole list replaces what was held. Tests that count events set the counter to 0
    // afterwards, so that filling the bag is left out.
    GoodsModel::Ist().SetData(std::move(list));
  }
  // Read as 64 bits, since some tests hold more than 32 bits can count.
  static int64_t Held(int32_t id) { return GoodsModel::Ist().GetBigNum(id); }
  static std::vector<std::string> Toasts() { return {MessageModel::msgList.begin(), MessageModel::msgList.end()}; }

  CraftModel* model = nullptr;  // made once the recipes are in
  int lists = 0;
  EventToken listEvents = 0;
};

TEST_F(CraftTest, RecipesAreTheTableInOrderAndAMissingOneIsNullOrEmpty) {
  ASSERT_EQ(model->bcs.size(), 5u);
  for (size_t i = 0; i < model->bcs.size(); ++i) EXPECT_EQ(model->bcs[i]->id, static_cast<int32_t>(i) + 1);
  EXPECT_EQ(CraftModel::CraftBasic(kSoul, false), model->bcs[0]);
  EXPECT_EQ(CraftModel::CraftBasic(9, false), nullptr);
  // With true, a missing recipe gives an empty row instead of null, recognisable by a product of
  // 0.
  ASSERT_NE(CraftModel::CraftBasic(9, true), nullptr);
  EXPECT_EQ(CraftModel::CraftBasic(9, true)->next, 0);
}

TEST_F(CraftTest, OneCraftTakesBothMaterialsAndAddsOneProduct) {
  Bag({{ORE, 10}, {GEM, 2}});
  // Reset after the bag is filled, so only the craft's own events count.
  lists = 0;
  ASSERT_TRUE(model->Craft(kSoul));
  EXPECT_EQ(Held(ORE), 7);
  EXPECT_EQ(Held(GEM), 1);
  EXPECT_EQ(Held(SOUL), 1);
  EXPECT_EQ(lists, 3) << "two uses and the product";
  EXPECT_TRUE(Toasts().empty());
}

// Each refusal leaves the bag as it was and makes nothing; only the level has a toast.
TEST_F(CraftTest, RefusalsTakeAndMakeNothing) {
  struct Case {
    const char* what;
    int32_t recipe;
    int32_t times;
    std::vector<std::pair<int32_t, int64_t>> bag;
    // 49 in the level case is just one short of the 50 that recipe needs; the other cases keep 20.
    int32_t level;
    std::vector<std::string> toasts;
  } cases[] = {
      {"no such recipe", 9, 1, {{ORE, 10}, {GEM, 10}}, 20, {}},
      {"first material short", kSoul, 1, {{ORE, 2}, {GEM, 10}}, 20, {}},
      {"second material short", kSoul, 1, {{ORE, 10}}, 20, {}},
      {"hero level below the recipe's", kHigh, 1, {{ORE, 10}, {GEM, 10}}, 49, {"未到合成所需等级"}},
      {"a recipe that takes none of a material", kFree, 1, {{ORE, 10}, {GEM, 10}}, 20, {}},
      {"no crafts", kSoul, 0, {{ORE, 10}, {GEM, 10}}, 20, {}},
      {"a negative number of crafts", kSoul, -2, {{ORE, 10}, {GEM, 10}}, 20, {}},
      // 3 x 715827883 passes the 32-bit range, however much is held.
      {"totals above 32 bits", kSoul, 715827883, {{ORE, int64_t{1} << 40}, {GEM, int64_t{1} << 40}}, 20, {}},
      // Both materials are one goods: 2 + 3 are needed, not the larger of the two.
      {"one goods for both materials, short of the sum", kOreTwice, 1, {{ORE, 4}}, 20, {}},
      // The products of a batch never pay for it: 4 crafts need 12 ore before any comes back.
      {"the product among its materials, short for the batch", kOreBack, 4, {{ORE, 10}, {GEM, 4}}, 20, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageModel::msgList.clear();
    HeroModel::Ist().data->level = c.level;
    Bag(c.bag);
    lists = 0;
    // Single crafts go through the batch call as well, with a count of 1.
    EXPECT_FALSE(model->BatchCraft(c.recipe, c.times));
    for (auto [id, num] : c.bag) EXPECT_EQ(Held(id), num);
    EXPECT_EQ(Held(SOUL) + Held(PAGE), 0);
    // No bag event at all means the checks come before the first use; taking a material and giving
    // it back would raise some.
    EXPECT_EQ(lists, 0);
    EXPECT_EQ(Toasts(), c.toasts);
  }
}

TEST_F(CraftTest, ABatchPaysForAllItsCraftsFromWhatIsHeld) {
  // Three crafts need 9 of the 10 ore, so the batch is covered before any product comes back. A
  // fourth would need 12.
  Bag({{ORE, 10}, {GEM, 3}});
  ASSERT_TRUE(model->BatchCraft(kOreBack, 3));
  EXPECT_EQ(Held(ORE), 10 - 9 + 3) << "nine taken, then three made";
  EXPECT_EQ(Held(GEM), 0);

  // Exactly the sum of 2 + 3, so the smallest amount that works; 4 is refused above.
  Bag({{ORE, 5}});
  ASSERT_TRUE(model->BatchCraft(kOreTwice, 1));
  EXPECT_EQ(Held(ORE), 0);
  EXPECT_EQ(Held(PAGE), 1);
}

TEST_F(CraftTest, LargeCountsAreComparedAndPaidWhole) {
  // A count past 32 bits is held whole: its low 32 bits alone would read 1.
  const int64_t ore = (int64_t{1} << 32) + 1;
  // 2^31 gems are one more than a signed 32-bit number holds, so a narrowed count would read
  // negative and refuse the batch.
  Bag({{ORE, ore}, {GEM, int64_t{1} << 31}});
  // The largest batch this recipe allows: one more craft needs 2147483649 ore, past the limit of
  // 2147483647.
  constexpr int32_t times = 715827882;  // 3 x 715827882 = 2147483646
  ASSERT_TRUE(model->BatchCraft(kSoul, times));
  // 4294967297 - 2147483646 leaves 2147483651, itself more than 32 signed bits hold.
  EXPECT_EQ(Held(ORE), ore - int64_t{3} * times);
  EXPECT_EQ(Held(GEM), (int64_t{1} << 31) - times);
  EXPECT_EQ(Held(SOUL), times);
}

TEST_F(CraftTest, NothingIsMadeWhenAMaterialCannotBeUsed) {
  Bag({{ORE, 10}, {GEM, 2}});
  // The first use's bag event takes the gems away before the second use.
  EventToken thief = GoodsModel::event_updateList.Add([] {
    // The list is edited directly, which raises no event, so this handler does not call itself.
    auto& list = GoodsModel::Ist().list;
    std::erase_if(list, [](const auto& s) { return s->id == GEM; });
  });
  // The first use takes 3 ore and leaves 7. Its event removes the gems, the second use fails, and
  // the 3 ore go back.
  EXPECT_FALSE(model->Craft(kSoul));
  GoodsModel::event_updateList.Remove(thief);
  EXPECT_EQ(Held(ORE), 10) << "the first material is given back";
  EXPECT_EQ(Held(SOUL), 0);
}

// The window over the shipped templates and the fixture's rows.
class CraftWindowTest : public CraftTest {
 protected:
  void SetUp() override {
    // Shipped data has to come first: the base setup then swaps the goods and recipe tables for
    // its own rows, and the scene is built over the result.
    testsupport::UseShippedData();
    CraftTest::SetUp();
    main = Main::BuildScene();
  }
  CraftWindow* Open() {
    // Opening again shows the window already made, so pointers from an earlier call stay good.
    CraftManager::Ist().OpenCraftWindow();
    return CraftManager::Ist().craftWindow;
  }
  std::vector<std::string> Sounds() const {
    // Without a sound object or its audio source the result is empty, the same as when nothing was
    // played.
    SoundBase* s = SoundBase::Ist();
    return s && s->myAudio ? s->myAudio->played : std::vector<std::string>{};
  }
  Main* main = nullptr;
};

TEST_F(CraftWindowTest, TheBagsCraftButtonOpensTheWindowWithNothingChosen) {
  Bag({{ORE, 10}, {GEM, 2}});
  InventoryManager::Ist().OpenInventoryPanel(1);
  InventoryPanel* panel = InventoryManager::Ist().inventoryPanel;
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->goodsList->craftBtn, nullptr);
  ASSERT_TRUE(panel->goodsList->craftBtn->Click());
  CraftWindow* w = CraftManager::Ist().craftWindow;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->node()->parent(), main->winLayer);
  EXPECT_TRUE(w->node()->activeInHierarchy());
  // The prompt takes index 0, so a recipe's id is also its index in the dropdown, and the tests
  // pass ids to Choose. Entries carry the product's name, which is why the page appears three
  // times.
  EXPECT_EQ(w->dropdown->options,
            (std::vector<std::string>{"请选择", "魂石·贰", "铁矿石", "高级功法残页", "高级功法残页", "高级功法残页"}));
  EXPECT_EQ(w->dropdown->value(), 0);
  EXPECT_EQ(w->dropdown->captionText(), "请选择");
  EXPECT_EQ(w->vo, nullptr);

  // Nothing chosen: both buttons do nothing, and choosing "请选择" again changes nothing.
  ASSERT_TRUE(w->btn->Click());
  ASSERT_TRUE(w->allBtn->Click());
  EXPECT_TRUE(w->dropdown->Choose(0));
  EXPECT_EQ(w->vo, nullptr);
  EXPECT_EQ(Held(ORE), 10);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_TRUE(Sounds().empty());

  ASSERT_TRUE(w->closeBtn->Click());
  EXPECT_FALSE(w->node()->activeSelf());
  EXPECT_TRUE(panel->node()->activeSelf()) << "the bag stays open beneath";
}

TEST_F(CraftWindowTest, ChoosingARecipeShowsItsMaterialsWithHeldAndNeededCounts) {
  Bag({{ORE, 10}, {GEM, 0}});
  CraftWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->dropdown->Choose(kSoul));
  ASSERT_EQ(w->vo, CraftModel::CraftBasic(kSoul, false));
  // The slots show what one craft needs; how many are held appears only in the texts beside them.
  EXPECT_EQ(w->stuff1->vo->id, ORE);
  EXPECT_EQ(w->stuff1->vo->num, 3);
  EXPECT_EQ(w->stuff2->vo->id, GEM);
  EXPECT_EQ(w->stuff2->vo->num, 1);
  EXPECT_EQ(w->comp_item->vo->id, SOUL);
  EXPECT_EQ(w->comp_item->vo->num, 1);
  EXPECT_EQ(w->numTxt1->text, "<color=#ffffff>10</color>/3");
  EXPECT_EQ(w->numTxt2->text, "<color=#ff0000>0</color>/1") << "red while short";

  // The window follows the bag while shown.
  GoodsModel::Ist().AddData(GEM, 5);
  // Handing over a single stack adds to the goods, unlike a whole list: 10 + 1 = 11.
  GoodsModel::Ist().SetData(std::make_shared<GoodsVo>(ORE, 1));
  EXPECT_EQ(w->numTxt1->text, "<color=#ffffff>11</color>/3");
  EXPECT_EQ(w->numTxt2->text, "<color=#ffffff>5</color>/1");
}

TEST_F(CraftWindowTest, CraftAllMakesWhatTheMaterialsAllow) {
  Bag({{ORE, 10}, {GEM, 2}});
  CraftWindow* w = Open();
  ASSERT_TRUE(w->dropdown->Choose(kSoul));
  ASSERT_TRUE(w->allBtn->Click());
  // The ore allows 10 / 3 = 3 crafts and the gems 2, so 2 are made, which takes 6 ore and 2 gems.
  EXPECT_EQ(Held(ORE), 4);
  EXPECT_EQ(Held(GEM), 0);
  EXPECT_EQ(Held(SOUL), 2);
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"成功合成2次"}));
  // One sound and one toast for the whole batch, not one per craft.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{SoundBase::Ist()->soulComp}));
  // Rules out that the comparison above matched an empty name.
  EXPECT_FALSE(SoundBase::Ist()->soulComp.empty());
  EXPECT_EQ(w->numTxt1->text, "<color=#ffffff>4</color>/3");
  EXPECT_EQ(w->numTxt2->text, "<color=#ff0000>0</color>/1");

  // Now short: the all button shows nothing, the single one says so.
  MessageModel::msgList.clear();
  ASSERT_TRUE(w->allBtn->Click());
  EXPECT_TRUE(Toasts().empty());
  ASSERT_TRUE(w->btn->Click());
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"材料不足"}));
  // Still the sound of the first batch: neither refusal plays one.
  EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(CraftWindowTest, CraftAllStopsAtOneHundred) {
  Bag({{ORE, 3000}, {GEM, 1000}});
  CraftWindow* w = Open();
  ASSERT_TRUE(w->dropdown->Choose(kSoul));
  ASSERT_TRUE(w->allBtn->Click());
  // The materials would do for 1000 crafts; 100 are made, for 300 ore and 100 gems.
  EXPECT_EQ(Held(SOUL), 100);
  EXPECT_EQ(Held(ORE), 2700);
  EXPECT_EQ(Held(GEM), 900);
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"成功合成100次"}));
}

TEST_F(CraftWindowTest, OneCraftAndTheLevelRefusal) {
  Bag({{ORE, 4}, {GEM, 3}});
  CraftWindow* w = Open();
  ASSERT_TRUE(w->dropdown->Choose(kSoul));
  ASSERT_TRUE(w->btn->Click());
  EXPECT_EQ(Held(SOUL), 1);
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"成功合成"}));
  EXPECT_EQ(w->numTxt1->text, "<color=#ff0000>1</color>/3") << "red once fewer than needed remain";

  MessageModel::msgList.clear();
  // The remaining 1 ore and 2 gems cover this recipe, so the level alone stands in the way. The
  // single button follows the level toast with its general refusal, while the all button shows the
  // level toast only.
  ASSERT_TRUE(w->dropdown->Choose(kHigh));
  ASSERT_TRUE(w->btn->Click());
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"未到合成所需等级", "材料不足"}));
  MessageModel::msgList.clear();
  ASSERT_TRUE(w->allBtn->Click());
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"未到合成所需等级"}));
  EXPECT_EQ(Held(ORE), 1);
  EXPECT_EQ(Held(GEM), 2);
  EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(CraftWindowTest, ReopeningKeepsTheRecipeButResetsTheListAndListensOnlyWhileShown) {
  Bag({{ORE, 10}, {GEM, 2}});
  CraftWindow* w = Open();
  // Counted while the window is shown, so its own listener is included and hiding must take
  // exactly one away.
  const size_t before = GoodsModel::event_updateList.Count();
  ASSERT_TRUE(w->dropdown->Choose(kSoul));
  w->node()->SetActive(false);
  EXPECT_EQ(GoodsModel::event_updateList.Count(), before - 1);
  GoodsModel::Ist().AddList(GoodsVoList{std::make_shared<GoodsVo>(ORE, 5)});
  EXPECT_EQ(w->numTxt1->text, "<color=#ffffff>10</color>/3") << "not redrawn while hidden";

  EXPECT_EQ(Open(), w) << "loaded once";
  EXPECT_EQ(GoodsModel::event_updateList.Count(), before);
  // The dropdown is back at the prompt while the window still holds the recipe. The craft button
  // works from the held recipe, which is why the click below turns 15 ore into 12.
  EXPECT_EQ(w->dropdown->value(), 0);
  EXPECT_EQ(w->dropdown->options.size(), 6u) << "the options are built afresh, not added again";
  EXPECT_EQ(w->vo, CraftModel::CraftBasic(kSoul, false));
  EXPECT_EQ(w->numTxt1->text, "<color=#ffffff>15</color>/3") << "the counts held now";
  ASSERT_TRUE(w->btn->Click());
  EXPECT_EQ(Held(ORE), 12);
  EXPECT_EQ(w->numTxt1->text, "<color=#ffffff>12</color>/3");
}

}  // namespace
