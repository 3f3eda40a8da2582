#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "combat/stages/MapModel.h"
#include "engine/Files.h"
#include "engine/Settings.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/Alert.h"
#include "growth/equipment/EquipModel.h"
#include "growth/forge/ForgeManager.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using savecheck::Placeholder;

// The save text with the values that a load legitimately changes blanked: the code, the clock
// and the equipment counter.
std::string WithoutClockAndCounter(std::string text) {
  text = std::regex_replace(text, std::regex(R"("vercode":"[0-9a-f]{16}")"), R"("vercode":"")");
  text = std::regex_replace(text, std::regex(R"(,"time":-?[0-9]+)"), R"(,"time":0)");
  return std::regex_replace(text, std::regex(R"("auto_id":\{"GoodsId":-?[0-9]+\})"), R"("auto_id":{})");
}

std::vector<std::shared_ptr<EquipVo>> Items() { return EquipModel::Ist().list; }

// A new game started from the login screen, then played a little: levels gained, stones,
// badge and a skill raised, an item worn, strengthened and given extra attributes, a boss killed.
class PlayedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseShippedData();
    engine::Settings::LoadDefaults();
    engine::Settings::Set("save.randCode", savecheck::kRandCode);
    engine::Files::SetPersistentDir(dir.str());
    Main::BuildScene(true);
    frames.Step();
    ConfigManager::servercode = "default";
    LoginManager::Ist().NewGame();
    ASSERT_EQ(GameModel::GameState, GAME_STATE::in_game);
    Play();
  }

  void Play() {
    auto hero = HeroModel::Ist().data;
    hero->AddExp(int64_t{100000});
    ASSERT_GT(hero->level, 10);
    hero->exp = 1234;
    hero->body = 2;
    hero->lifeStone = std::make_shared<LifeStoneVo>(3);
    hero->defStone = std::make_shared<DefStoneVo>(2);
    hero->atkStone2 = std::make_shared<AtkStoneVo>(2, 4);
    hero->gbadge = std::make_shared<GbadgeVo>(1);
    ASSERT_FALSE(hero->skills.empty());
    hero->skills[0] = std::make_shared<SkillVo>(hero->skills[0]->id, 3);

    ASSERT_EQ(Items().size(), 2u);
    auto sword = Items()[0];
    sword->color = 3;
    sword->locked = 1;
    sword->SetStar(2);
    sword->enchatList.resize(2);
    sword->enchatList[0].SetValue(1, 50, 110);
    sword->enchatList[1].SetValue(17, 7, 85);
    ASSERT_TRUE(EquipModel::Ist().OnEquip(sword->id));
    auto extra = std::make_shared<EquipVo>(160001, EQUIP_POS::bag);
    extra->Calculate();
    EquipModel::Ist().SetData(extra);

    auto row = ForgeModel::StrenBasic(1, 1, false);
    ASSERT_TRUE(row);
    GoodsModel::Ist().AddData(row->stid, 1000);
    ASSERT_TRUE(ForgeModel::Ist().Stren(1));
    ASSERT_TRUE(ForgeModel::Ist().Stren(1));
    ForgeModel::Ist().GetData(6)->max_star = 3;
    ForgeModel::Ist().GetData(6)->refine = 5;

    MapModel::auto_id = 107;
    MapModel::boss_id = 4;
    MapModel::Ist().UpdateFtime(501, 1700003600, 1);
    HeroModel::Ist().UpdateHero();
    // The bag as a load gives it back: by goods id.
    GoodsVoList bag = GoodsModel::Ist().list;
    std::stable_sort(bag.begin(), bag.end(), [](const auto& x, const auto& y) { return x->id < y->id; });
    GoodsModel::Ist().SetData(bag);
  }

  // Everything the game would hold in a fresh process before the load.
  void FreshProcessState() {
    HeroModel::Ist().data = std::make_shared<HeroVo>(1);
    EquipModel::Ist().SetData(EquipVoList{});
    ForgeManager::Ist().NewGameData();
    MapModel::default_id = MapModel::auto_id = 101;
    MapModel::boss_id = 0;
    MapModel::Ist().UpdateFtime(501, 0, 0);
    AutoIncrement::GoodsId = 0;
    GameModel::GameState = GAME_STATE::no_game;
  }

  std::string Saved() {
    EXPECT_GT(SaveDataModel::SaveGame(), 0);
    return SaveDataModel::RealTxtFile("qorpgvesk.json").value_or("");
  }

  testsupport::TempDir dir;
  testsupport::FrameDriver frames;
};

TEST_F(PlayedGameTest, ALoadedGameComesBackWholeAndSavesTheSameTextApartFromClockAndCounter) {
  const std::string a = Saved();
  const int32_t counter = AutoIncrement::GoodsId;
  const auto hero = HeroModel::Ist().data;
  const int64_t wornPower = EquipModel::Ist().GetEquipUsed(1)->power;
  const int64_t heroPower = hero->power;

  FreshProcessState();
  LoginManager::Ist().LoadGame();
  ASSERT_EQ(GameModel::GameState, GAME_STATE::in_game);

  const auto& h = *HeroModel::Ist().data;
  EXPECT_NE(&h, hero.get());
  EXPECT_EQ(h.level, hero->level);
  EXPECT_EQ(h.exp, 1234);
  EXPECT_EQ(h.exp_lim, hero->exp_lim);
  EXPECT_EQ(h.body, 2);
  EXPECT_EQ(h.lifeStone->level, 3);
  EXPECT_EQ(h.atkStone2->level, 4);
  EXPECT_EQ(h.gbadge->level, 1);
  ASSERT_EQ(h.skills.size(), hero->skills.size());
  EXPECT_EQ(h.skills[0]->lv, 3);
  EXPECT_EQ(h.power, heroPower) << "the game start recomputes the hero with its equipment";

  ASSERT_EQ(Items().size(), 3u);
  std::vector<int32_t> positions;
  for (const auto& item : Items()) positions.push_back(item->pos);
  EXPECT_EQ(positions, (std::vector<int32_t>{2, 1, 1})) << "worn and bag items in their list order";
  auto worn = EquipModel::Ist().GetEquipUsed(1);
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->color, 3);
  EXPECT_EQ(worn->star, 2);
  EXPECT_EQ(worn->locked, 1);
  ASSERT_EQ(worn->enchatList.size(), 2u);
  EXPECT_EQ(worn->enchatList[1].type, 17);
  EXPECT_EQ(worn->enchatList[1].value, 7);
  EXPECT_EQ(worn->enchatList[1].flow, 85);
  EXPECT_EQ(worn->power, wornPower) << "the worn item counts its slot's forge record again";
  EXPECT_EQ(AutoIncrement::GoodsId, counter + 3) << "each equipment record read draws a number";

  EXPECT_EQ(ForgeModel::Ist().GetData(1)->stren, 2);
  EXPECT_EQ(ForgeModel::Ist().GetData(6)->refine, 5);
  EXPECT_EQ(ForgeModel::Ist().GetData(6)->max_star, 3);
  EXPECT_EQ(MapModel::default_id, 107);
  EXPECT_EQ(MapModel::auto_id, 107);
  EXPECT_EQ(MapModel::boss_id, 4);
  EXPECT_EQ(MapModel::Ist().GetData(501)->ftime, 1700003600);
  EXPECT_EQ(MapModel::Ist().GetData(501)->pass, 1);

  const std::string b = Saved();
  EXPECT_NE(b, a);
  EXPECT_EQ(WithoutClockAndCounter(b), WithoutClockAndCounter(a));
}

TEST_F(PlayedGameTest, ARejectedSaveLeavesTheHeroAndTheEquipmentAsTheyWere) {
  const std::string good = Saved();
  const auto hero = HeroModel::Ist().data;
  const auto items = Items();
  const int32_t counter = AutoIncrement::GoodsId;
  const std::string before = savecheck::Snapshot();

  std::string changed = good;
  size_t at = changed.find("\"exp\":1234");
  ASSERT_NE(at, std::string::npos);
  changed[at + 9] = '5';
  // A fault in the last section read, after the hero and the equipment checked well.
  std::string late = good;
  at = late.find("\"boss_id\":4");
  ASSERT_NE(at, std::string::npos);
  late.replace(at, 11, "\"boss_id\":4.5");
  late = savecheck::Reseal(late);

  for (const std::string* text : {&changed, &late}) {
    GameModel::GameState = GAME_STATE::no_game;
    EXPECT_FALSE(SaveDataModel::ReadGame(*text));
    EXPECT_EQ(HeroModel::Ist().data, hero);
    EXPECT_EQ(Items(), items);
    EXPECT_EQ(AutoIncrement::GoodsId, counter) << "no item was made";
    EXPECT_EQ(savecheck::Snapshot(), before);
  }
  ASSERT_NE(Alert::ist, nullptr);
  EXPECT_EQ(Alert::ist->msg->text, "存档数据被破坏了！");
  EXPECT_EQ(GameModel::GameState, GAME_STATE::unreadable) << "the resealed one is unreadable";
}

// Records at the ends of their fields' ranges; the hero is then recomputed with its equipment
// and forge.
TEST_F(RecordReadTest, ExtremeValuesLoadAndSaveBackUnchanged) {
  const std::string hero =
      R"({"lv":2147483647,"body":-1,"exp":-9223372036854775808,"life":-2147483648,"defs":2147483647,)"
      R"("gbadge":2147483647,"atks":-5,"atks1":-5,"atks2":2147483647,"atks3":0,"atks4":-1,)"
      R"("skill":[{"id":-1,"lv":2147483647}]})";
  const std::string equip =
      R"([{"id":-2147483648,"tid":999999,"c":-5,"s":2147483647,"p":77,"l":-1,)"
      R"("el":[{"t":99,"v":2147483647,"f":-1},{"t":17,"v":2147483647,"f":0}]}])";
  const std::string forge = R"([{"id":99,"s":2147483647,"g":-1,"so":-2147483648,"go":2147483647,"ms":-7}])";
  ASSERT_TRUE(SaveDataModel::ReadGame(
      Placeholder(R"(,"equip":)" + equip + R"(,"forge":)" + forge + R"(,"hero":)" + hero)));
  const std::string text = SaveDataModel::GameData();
  EXPECT_NE(text.find(R"("hero":)" + hero), std::string::npos);
  EXPECT_NE(text.find(R"("equip":)" + equip), std::string::npos);
  EXPECT_NE(text.find(R"("forge":)" + forge), std::string::npos);
  HeroModel::Ist().Init();  // recomputing with such values stays defined
}

}  // namespace
