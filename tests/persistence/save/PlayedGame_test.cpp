/*
 * Plays a new game a little, saves it to a file, and loads it again as a fresh process would, then
 * compares the models and the text of a second save. Other tests alter the saved text or build
 * sections by hand, to show that a refused load changes nothing and to find the exact limits of
 * each value. Play and FreshProcessState work as a pair: a value set by the first must be reset by
 * the second, or a load that skips it goes unnoticed. The models are shared singletons and
 * statics, so the order of save, reset, load and check matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "combat/stages/MapModel.h"
#include "engine/Files.h"
#include "engine/Log.h"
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
#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/persistence/save/SaveFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using savecheck::Placeholder;

// The save text with the values that a load legitimately changes blanked: the code, the clock
// and the equipment counter.
std::string WithoutClockAndCounter(std::string text) {
  // Matches exactly 16 lowercase hexadecimal digits; a code of another form stays in the text and
  // makes the comparison fail.
  text = std::regex_replace(text, std::regex(R"("vercode":"[0-9a-f]{16}")"), R"("vercode":"")");
  text = std::regex_replace(text, std::regex(R"(,"time":-?[0-9]+)"), R"(,"time":0)");
  return std::regex_replace(text, std::regex(R"("auto_id":\{"GoodsId":-?[0-9]+\})"), R"("auto_id":{})");
}

// Returns a copy of the list that shares its items, so a list taken before a load still names the
// same objects after it.
std::vector<std::shared_ptr<EquipVo>> Items() { return EquipModel::Ist().list; }

// A new game started from the login screen, then played a little: levels gained, stones,
// badge and a skill raised, an item worn, strengthened and given extra attributes, a boss killed.
class PlayedGameTest : public NewGameTest {
 protected:
  void SetUp() override {
    NewGameTest::SetUp();
    // A fatal assertion in the base SetUp ends only that function. Without this check Play would
    // go on with a game that did not start.
    if (HasFatalFailure()) return;
    Play();
  }

  void Play() {
    auto hero = HeroModel::Ist().data;
    // The int64_t argument picks one of two AddExp overloads; the int32_t one is for kills and has
    // another level cap.
    hero->AddExp(int64_t{100000});
    ASSERT_GT(hero->level, 10);
    // Set after the gain, which would change it. The rejection test searches the saved text for
    // this exact number.
    hero->exp = 1234;
    hero->body = 2;
    hero->lifeStone = std::make_shared<LifeStoneVo>(3);
    hero->defStone = std::make_shared<DefStoneVo>(2);
    hero->atkStone2 = std::make_shared<AtkStoneVo>(2, 4);
    hero->gbadge = std::make_shared<GbadgeVo>(1);
    ASSERT_FALSE(hero->skills.empty());
    // Keeps the skill's id and changes its level to 3, so the list's length and order stay the
    // same.
    hero->skills[0] = std::make_shared<SkillVo>(hero->skills[0]->id, 3);

    ASSERT_EQ(Items().size(), 2u);
    auto sword = Items()[0];
    sword->color = 3;
    sword->locked = 1;
    sword->SetStar(2);
    // Two extra attributes, each set as type, value and flow; the second is checked field by field
    // after the load.
    sword->enchatList.resize(2);
    sword->enchatList[0].SetValue(1, 50, 110);
    sword->enchatList[1].SetValue(17, 7, 85);
    ASSERT_TRUE(EquipModel::Ist().OnEquip(sword->id));
    auto extra = std::make_shared<EquipVo>(160001, EQUIP_POS::bag);
    extra->Calculate();
    // Adds a third item behind the two of the new game, as the item count after the load confirms.
    EquipModel::Ist().SetData(extra);

    auto row = ForgeModel::StrenBasic(1, 1, false);
    ASSERT_TRUE(row);
    // Pays for both strengthening steps below; the load must then return a level of 2 for slot 1.
    GoodsModel::Ist().AddData(row->stid, 1000);
    ASSERT_TRUE(ForgeModel::Ist().Stren(1));
    ASSERT_TRUE(ForgeModel::Ist().Stren(1));
    ForgeModel::Ist().GetData(6)->max_star = 3;
    ForgeModel::Ist().GetData(6)->refine = 5;

    // Only auto_id is set to 107, yet the load is expected to give default_id that value as well.
    MapModel::auto_id = 107;
    MapModel::boss_id = 4;
    MapModel::Ist().UpdateFtime(501, 1700003600, 1);
    // Runs after the direct changes to stones, badge, skill and slots, so the hero's stats and
    // power include them when the test notes the power for comparison.
    HeroModel::Ist().UpdateHero();
    // The bag as a load gives it back: by goods id.
    GoodsVoList bag = GoodsModel::Ist().list;
    std::stable_sort(bag.begin(), bag.end(), [](const auto& x, const auto& y) { return x->id < y->id; });
    GoodsModel::Ist().SetData(bag);
    // The task lists as a load gives them back: sorted by the state they reached.
    TaskModel::event_updateList.Invoke();
  }

  // Everything the game would hold in a fresh process before the load.
  void FreshProcessState() {
    // Replaces the hero object and does not edit it, so a pointer taken earlier keeps the played
    // values for comparison.
    HeroModel::Ist().data = std::make_shared<HeroVo>(1);
    EquipModel::Ist().SetData(EquipVoList{});
    ForgeManager::Ist().NewGameData();
    MapModel::default_id = MapModel::auto_id = 101;
    MapModel::boss_id = 0;
    MapModel::Ist().UpdateFtime(501, 0, 0);
    // With the counter at 0, the number expected after the load can only be reached if the saved
    // counter is read.
    AutoIncrement::GoodsId = 0;
    GameModel::GameState = GAME_STATE::no_game;
  }

  std::string Saved() {
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void. A missing file gives an empty string.
    EXPECT_GT(SaveDataModel::SaveGame(), 0);
    return SaveDataModel::RealTxtFile("qorpgvesk.json").value_or("");
  }
};

TEST_F(PlayedGameTest, ALoadedGameComesBackWholeAndSavesTheSameTextApartFromClockAndCounter) {
  const std::string a = Saved();
  const int32_t counter = AutoIncrement::GoodsId;
  // Holds the played hero alive beyond the reset; the checks read their expected level, limit and
  // skill count from it.
  const auto hero = HeroModel::Ist().data;
  const int64_t wornPower = EquipModel::Ist().GetEquipUsed(1)->power;
  const int64_t heroPower = hero->power;

  FreshProcessState();
  LoginManager::Ist().LoadGame();
  ASSERT_EQ(GameModel::GameState, GAME_STATE::in_game);

  const auto& h = *HeroModel::Ist().data;
  // Makes sure that the comparisons below are between two objects and not one object with itself.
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
  // Place 2 is worn and 1 is the bag: the sword comes first, then the other item of the new game,
  // then the added one.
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
  // Three items were read, so the counter ends 3 above the saved one. This is why the text
  // comparison blanks it.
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
  // The raw texts must differ, at least in the counter; with the changing values blanked they must
  // be equal.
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
  // The digit at offset 9 is the 4 of 1234: the text still parses and reads 1235, but no longer
  // fits its code.
  changed[at + 9] = '5';
  // A fault in the last section read, after the hero and the equipment checked well.
  std::string late = good;
  at = late.find("\"boss_id\":4");
  ASSERT_NE(at, std::string::npos);
  // The 11 characters replaced are the whole match, key, colon and digit. A boss number of 4.5 is
  // valid JSON but not an integer.
  late.replace(at, 11, "\"boss_id\":4.5");
  // Gives the altered text a matching code, so the load gets past the digest and fails on the
  // value itself.
  late = savecheck::Reseal(late);

  for (const std::string* text : {&changed, &late}) {
    GameModel::GameState = GAME_STATE::no_game;
    EXPECT_FALSE(SaveDataModel::ReadGame(*text));
    // Compares pointers: the same hero object must still be in place, not merely an equal one.
    EXPECT_EQ(HeroModel::Ist().data, hero);
    EXPECT_EQ(Items(), items);
    EXPECT_EQ(AutoIncrement::GoodsId, counter) << "no item was made";
    EXPECT_EQ(savecheck::Snapshot(), before);
  }
  ASSERT_NE(Alert::ist, nullptr);
  EXPECT_EQ(Alert::ist->msg->text, "存档数据被破坏了！");
  // Reflects the second text, since the state is set back to no_game before each load.
  EXPECT_EQ(GameModel::GameState, GAME_STATE::unreadable) << "the resealed one is unreadable";
}

// Records at the ends of the ranges play gives their fields (the widths of the fields without
// one); the hero is then recomputed with its equipment and forge.
TEST_F(RecordReadTest, ValuesAtTheEndsOfTheirRangesLoadAndSaveBackUnchanged) {
  // The keys stand in the order GameData writes them, because the saved text is searched for this
  // string as it is. "atks" and "atks1" must agree for the same reason: both are written from the
  // first attack stone.
  const std::string hero = R"({"lv":800,"body":-1,"exp":9223372036854775807,"life":200,"defs":0,)"
                           R"("gbadge":200,"atks":200,"atks1":200,"atks2":200,"atks3":0,"atks4":1,)"
                           R"("skill":[{"id":-1,"lv":100},{"id":2147483647,"lv":0}]})";
  // The ids are the lowest and highest int32_t values. The attribute type 99 and the flow of -1
  // also load, so these fields are not held to the values seen in play.
  const std::string equip = R"([{"id":-2147483648,"tid":110001,"c":5,"s":20,"p":3,"l":1,)"
                            R"("el":[{"t":99,"v":2147483647,"f":-1},{"t":17,"v":2147483647,"f":0}]},)"
                            R"({"id":2147483647,"tid":110005,"c":0,"s":0,"p":0,"l":0,"el":null}])";
  const std::string forge = R"([{"id":99,"s":2147483647,"g":0,"so":50,"go":2147483647,"ms":0}])";
  ASSERT_TRUE(
      SaveDataModel::ReadGame(Placeholder(R"(,"equip":)" + equip + R"(,"forge":)" + forge + R"(,"hero":)" + hero)));
  const std::string text = SaveDataModel::GameData();
  EXPECT_NE(text.find(R"("hero":)" + hero), std::string::npos);
  EXPECT_NE(text.find(R"("equip":)" + equip), std::string::npos);
  EXPECT_NE(text.find(R"("forge":)" + forge), std::string::npos);
  HeroModel::Ist().Init();  // recomputing with such values stays defined
}

// A value that play never writes is a damaged save: refused whole, with no model touched (a
// level far below 1 would level the hero up one by one for minutes; a loot bag of 50,000
// entries would stall every frame).
TEST_F(RecordReadTest, ValuesPlayNeverMakesAreRefusedAsADamagedSave) {
  // Object members without the outer braces, which are added where the control text is put
  // together.
  const std::string hero = R"("lv":10,"exp":0,"life":0,"skill":[{"id":1,"lv":1}])";
  const std::string item = R"("id":1,"tid":110001,"c":1,"s":0,"p":1,"l":0,"el":null)";
  const std::string forge = R"("id":1,"s":0,"g":0,"so":0)";
  // Builds a loot bag of n equal entries, used on both sides of the limit: 800 load and 801 are
  // refused.
  const auto bag = [](size_t n) {
    std::string list;
    for (size_t i = 0; i < n; ++i) list += (i ? "," : "") + std::string(R"({"evo":null,"gvo":{"id":11,"num":1}})");
    return R"(,"drop":{"ts":0,"dls":[)" + list + "]}";
  };
  const auto skills = [](size_t n) {
    std::string list;
    for (size_t i = 0; i < n; ++i) list += (i ? "," : "") + std::string(R"({"id":1,"lv":1})");
    return R"(,"hero":{"lv":1,"exp":0,"skill":[)" + list + "]}";
  };
  // Apart from the value it names, each case is well formed, so that value is what causes the
  // refusal. Several lie one step past a value the range test above loads: hero level 801 after
  // 800, stone level 201 after 200, star 21 after 20, soul level 51 after 50.
  struct Case {
    const char* what;
    std::string members;
  } cases[] = {
      {"a hero level below 1", R"(,"hero":{"lv":-2147483648,"exp":0})"},
      {"a hero level of 0", R"(,"hero":{"lv":0,"exp":0})"},
      {"a hero level above the highest cap", R"(,"hero":{"lv":801,"exp":0})"},
      {"negative experience", R"(,"hero":{"lv":1,"exp":-1})"},
      {"a stone level below 0", R"(,"hero":{"lv":1,"exp":0,"life":-1})"},
      {"a stone level its table does not have", R"(,"hero":{"lv":1,"exp":0,"defs":201})"},
      {"an attack stone level its table does not have", R"(,"hero":{"lv":1,"exp":0,"atks3":999})"},
      {"a skill level above 100", R"(,"hero":{"lv":1,"exp":0,"skill":[{"id":1,"lv":101}]})"},
      {"a skill list far longer than the skill table", skills(101)},
      {"an item of no equipment row", R"(,"equip":[{"id":1,"tid":999999,"c":1,"s":0,"p":1,"l":0,"el":null}])"},
      {"a colour above red", R"(,"equip":[{"id":1,"tid":110001,"c":6,"s":0,"p":1,"l":0,"el":null}])"},
      {"a negative colour", R"(,"equip":[{"id":1,"tid":110001,"c":-1,"s":0,"p":1,"l":0,"el":null}])"},
      {"a star its slot does not have", R"(,"equip":[{"id":1,"tid":110001,"c":1,"s":21,"p":1,"l":0,"el":null}])"},
      {"a place no item lies in", R"(,"equip":[{"id":1,"tid":110001,"c":1,"s":0,"p":77,"l":0,"el":null}])"},
      {"a lock that is neither 0 nor 1", R"(,"equip":[{"id":1,"tid":110001,"c":1,"s":0,"p":1,"l":2,"el":null}])"},
      {"a soul level above its highest", R"(,"forge":[{"id":1,"s":0,"g":0,"so":51}])"},
      {"a negative gem level", R"(,"forge":[{"id":1,"s":0,"g":-1,"so":0}])"},
      {"a negative goods count", R"(,"goods":[{"id":11,"num":-1}])"},
      {"a loot item out of range",
       R"(,"drop":{"dls":[{"evo":{"id":1,"tid":110001,"c":9,"s":0,"p":1,"l":0,"el":null},"gvo":null}]})"},
      {"a loot bag far longer than play fills it", bag(801)},
  };
  // The same values inside their ranges load.
  ASSERT_TRUE(savecheck::LoadLeavesModelsOnFailure(
      Placeholder(R"(,"hero":{)" + hero + R"(},"equip":[{)" + item + R"(}],"forge":[{)" + forge + "}]" + bag(800))));
  std::vector<std::string> log;
  // The sink holds a reference to the local log, so the old sink must be put back before this
  // function returns.
  engine::Log::Sink old = engine::Log::SetSink([&](engine::LogLevel, const std::string& m) { log.push_back(m); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so a line from an earlier one cannot satisfy the check for a message.
    log.clear();
    // The helper also aborts the process if the refused load changed a model, so this line checks
    // more than the result.
    EXPECT_FALSE(savecheck::LoadLeavesModelsOnFailure(Placeholder(c.members)));
    EXPECT_EQ(GameModel::GameState, GAME_STATE::unreadable);
    // rfind with position 0 tests whether the line starts with the prefix, without searching the
    // rest of it.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("save: '", 0) == 0; }))
        << "the log names the field";
  }
  // Reached even when a case fails, because the loop uses only EXPECT checks; an ASSERT there
  // would return early and leave the sink pointing at a dead log.
  engine::Log::SetSink(old);
}

}  // namespace
