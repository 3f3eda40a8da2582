// The rules that tools/gen_data.py mirrors from the game to size the data are the game's own:
// the generator prints them (--rules) and each is compared with the value the game's code holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/idle/GuajiModel.h"
#include "combat/stages/MapModel.h"
#include "combat/stages/MapVo.h"
#include "framework/core/LoginManager.h"
#include "framework/data/BasePro.h"
#include "framework/data/BaseRows.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/GoodsTip.h"
#include "framework/ui/ColorUtil.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/Exp.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/HeroVo.h"
#include "growth/hero/PowerUtil.h"
#include "growth/hero/QualityModel.h"
#include "growth/hero/ReinModel.h"
#include "growth/skills/SkillVo.h"
#include "growth/talents/TalentVo.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/tasks/TaskModel.h"
#include "tests/tools/GenData.h"

namespace {

using json = nlohmann::json;

// The generator runs once for the whole suite and its parsed output stays in the static members,
// which the tests only read. A test therefore depends on no other test's order or result. Without
// python3 the tests are skipped, while a generator that fails or prints something else fails them
// in SetUp.
class GameRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Returning here only leaves the rules null. The skip itself is made in SetUp, once per test.
    if (!gendata::HavePython()) return;
    bool ok = false;
    text = gendata::Output("--rules", ok);
    // With exceptions turned off, bad JSON gives a discarded value instead of a throw. That value
    // and the null of a failed run are both no object, so the check in SetUp catches either one.
    rules = ok ? json::parse(text, nullptr, false) : json();
  }
  void SetUp() override {
    if (!gendata::HavePython()) GTEST_SKIP() << "python3 is not available";
    ASSERT_TRUE(rules.is_object()) << "tools/gen_data.py --rules printed:\n" << text;
  }
  // A rule the generator must print.
  const json& Rule(const char* name) {
    // Static because the caller gets a reference that must outlive this call. A null equals no
    // number and counts as empty, so a comparison with it fails too.
    static const json none;
    // The test for the name has to come before operator[], which on a non-const json would insert
    // a null under a missing name and so change the document the tests share.
    if (!rules.contains(name)) {
      ADD_FAILURE() << "the generator prints no rule \"" << name << "\"";
      return none;
    }
    return rules[name];
  }
  // A table of named codes: the generator's entry of every name equals the game's code.
  template <class E>
  void ExpectCodes(const char* rule, const std::map<std::string, E>& game) {
    // The walk goes over the names the generator prints. A name that stands only in the game's map
    // is not reported, so the map may hold more than the generator uses.
    const json& codes = Rule(rule);
    // ASSERT leaves only this helper. The test that called it goes on with its next check.
    ASSERT_TRUE(codes.is_object()) << rule;
    for (const auto& [name, value] : codes.items()) {
      auto it = game.find(name);
      if (it == game.end()) {
        ADD_FAILURE() << rule << ": the game has no code \"" << name << "\"";
        // Goes on to the next name, so one run reports all the unknown names, and the end iterator
        // is never dereferenced.
        continue;
      }
      // Both sides become int32_t, so the same line serves enum codes and plain integers, and a
      // failure prints numbers.
      EXPECT_EQ(value.template get<int32_t>(), static_cast<int32_t>(it->second)) << rule << " " << name;
    }
  }

  static inline std::string text;
  static inline json rules;
};

TEST_F(GameRules, LevelsExperienceAndTheStages) {
  EXPECT_EQ(Rule("max_level"), HeroVo::MAX_LV);
  // Copied into the type the JSON array is read as. The comparison then covers the length and the
  // order as well as the values.
  const std::vector<int64_t> exp(Exp::LevelExp.begin(), Exp::LevelExp.end());
  EXPECT_EQ(Rule("level_exp").get<std::vector<int64_t>>(), exp);
  EXPECT_EQ(Rule("first_stage"), MapModel::FIRST_MAP_ID);
  EXPECT_EQ(Rule("last_stage"), MapModel::MAX_MAP_ID);
  EXPECT_EQ(Rule("max_skill_lv"), SkillVo::MAX_LV);
  EXPECT_EQ(Rule("max_talent_lv"), TalentVo::MAX_LV);
  EXPECT_EQ(Rule("max_soul"), ForgeModel::MAX_SOUL);
  EXPECT_EQ(Rule("rein_max_lv"), ReinModel::MAX_LV);
  EXPECT_EQ(Rule("rein_equip_max_lv"), ReinEquipVo::MAX_LV);
  EXPECT_EQ(Rule("crit_hurt"), GameModel::CRIT_HURT);
  EXPECT_EQ(Rule("idle_tick"), GameModel::EXP_CD);
  EXPECT_EQ(Rule("iron_ore"), GuajiModel::IRON_ORE);
}

TEST_F(GameRules, ANewGameStartsWithTheItemsAndTheBox) {
  const std::vector<int32_t> items(LoginManager::START_EQUIPS.begin(), LoginManager::START_EQUIPS.end());
  EXPECT_EQ(Rule("starter_items").get<std::vector<int32_t>>(), items);
  EXPECT_EQ(Rule("starter_pack"), LoginManager::START_PACK);
}

// The naked hero and the refine cap at each level the generator samples.
TEST_F(GameRules, TheHerosOwnStatsAndTheRefineCapByLevel) {
  const json& naked = Rule("hero_naked");
  // An empty table would let the loop below pass without having compared anything.
  ASSERT_FALSE(naked.empty());
  for (const auto& [level, block] : naked.items()) {
    SCOPED_TRACE("level " + level);
    // JSON keys are strings, so the level is parsed back to a number. A key that is no number
    // throws, which fails the test.
    HeroVo hero(std::stoi(level));
    // Starts with the names in the generator's block, and the macro strikes out each one that is a
    // field of the game. If a block names one real stat and "xyz", the stat is compared and
    // erased, "xyz" remains, and the check after the loop fails and shows it.
    std::set<std::string> named;
    for (const auto& [stat, value] : block.items()) named.insert(stat);
      // Every stat of the hero's own is the generator's, a stat it leaves out is 0.
#define IDLERPG_EXPECT_STAT(type, stat)                                   \
  EXPECT_EQ(block.value(#stat, int64_t{0}), int64_t{hero.stat}) << #stat; \
  named.erase(#stat);
    // Expands the macro once per field of the list, so a field added there is compared here with
    // no further edit. The braces in int64_t{...} refuse a narrowing conversion, so a
    // floating-point field would not compile.
    IDLERPG_BASEPRO_FIELDS(IDLERPG_EXPECT_STAT)
#undef IDLERPG_EXPECT_STAT
    EXPECT_TRUE(named.empty()) << "not a stat: " << *named.begin();
  }

  const json& caps = Rule("refine_cap");
  ASSERT_FALSE(caps.empty());
  auto& heroes = HeroModel::Ist();
  // MAX_RLV() takes no level, so the loop puts a hero of each sampled level into the shared model
  // before asking. The hero that was there is kept to be put back afterwards.
  auto kept = heroes.data;
  for (const auto& [level, cap] : caps.items()) {
    heroes.data = std::make_shared<HeroVo>(std::stoi(level));
    EXPECT_EQ(cap.get<int32_t>(), ForgeModel::MAX_RLV()) << "level " << level;
  }
  // A mismatch in the loop is an EXPECT, which does not leave the function, so this line is still
  // reached after one.
  heroes.data = kept;
}

TEST_F(GameRules, TheStatBlockThePowerAndTheColours) {
  const std::vector<std::string> fields(BasePro::kFieldNames.begin(), BasePro::kFieldNames.end());
  EXPECT_EQ(Rule("stat_fields").get<std::vector<std::string>>(), fields);
  std::vector<std::string> wide;
  for (const ColumnDesc& c : Base_equip::Schema().Columns())
    if (c.kind == ColKind::Int64) wide.emplace_back(c.name);
  // Only the game's side is sorted, from schema order into name order. The generator has to print
  // its list sorted already.
  std::sort(wide.begin(), wide.end());
  EXPECT_EQ(Rule("int64_columns").get<std::vector<std::string>>(), wide);

  const json& w = Rule("power_weights");
  // The float default makes value() return a float, so a decimal is rounded to float before it is
  // compared. As a double, 0.1 would not equal 0.1f. A weight that is missing reads as 0.
  EXPECT_EQ(w.value("atk", 0.0f), PowerUtil::ATK);
  EXPECT_EQ(w.value("def", 0.0f), PowerUtil::DEF);
  EXPECT_EQ(w.value("mhp", 0.0f), PowerUtil::MHP);
  EXPECT_EQ(w.value("hp_res", 0.0f), PowerUtil::RES);
  // The four lines above cannot notice a fifth weight, but the size does.
  EXPECT_EQ(w.size(), 4u);

  const std::vector<float> rates(QualityModel::RateList.begin(), QualityModel::RateList.end());
  EXPECT_EQ(Rule("color_rate").get<std::vector<float>>(), rates);
  // The code type is written out because it cannot be deduced from a braced list.
  ExpectCodes<COLOR_TYPE>("colors", {{"white", COLOR_TYPE::white},
                                     {"green", COLOR_TYPE::green},
                                     {"blue", COLOR_TYPE::blue},
                                     {"purple", COLOR_TYPE::purple},
                                     {"orange", COLOR_TYPE::orange},
                                     {"red", COLOR_TYPE::red}});
}

TEST_F(GameRules, GoodsKindsAndVoucherPacks) {
  ExpectCodes<int32_t>("goods_types", {{"soul", GoodsModel::SOUL_TYPE},
                                       {"box", GoodsModel::ELITE_BOX_TYPE},
                                       {"mystery_box", GoodsTip::MYSTERY_BOX_TYPE},
                                       {"voucher_pack", GoodsTip::VOUCHER_TYPE}});
  // The game holds the box kind in two constants. The generator has one name for it, so the two
  // must agree.
  EXPECT_EQ(GoodsTip::BOX_TYPE, GoodsModel::ELITE_BOX_TYPE);
  const json& packs = Rule("voucher_packs");
  // Every id of the pack range: the generator's packs pay what the goods model pays, and the
  // goods model pays for no other.
  for (int32_t id = 900; id < 1000; ++id) {
    // An id the generator does not list reads as 0, and then the goods model must pay 0 for it as
    // well. If 937 is not in the table, VoucherValue(937) has to be 0. Ids outside 900 to 999 are
    // not compared.
    const std::string key = std::to_string(id);
    EXPECT_EQ(packs.value(key, 0), GoodsModel::VoucherValue(id)) << id;
  }
  // Needed because an empty table would agree with a goods model that pays nothing for the whole
  // range.
  EXPECT_FALSE(packs.empty());
}

TEST_F(GameRules, MapKindsAndConditionCodes) {
  // A kind the generator starts to print fails here until its name is added to this list.
  ExpectCodes<MAP_TYPE>("map_types", {{"normal", MAP_TYPE::normal},
                                      {"boss", MAP_TYPE::boss},
                                      {"limit", MAP_TYPE::limit},
                                      {"dungeon", MAP_TYPE::dungeon},
                                      {"arena", MAP_TYPE::arena},
                                      {"dun_mystery", MAP_TYPE::dun_mystery},
                                      {"dun_dragon", MAP_TYPE::dun_dragon},
                                      {"vip", MAP_TYPE::vip},
                                      {"tower", MAP_TYPE::tower}});
  using T = TASK_COND_TYPE;
  ExpectCodes<T>("task_conditions", {{"kill", T::kill},
                                     {"skill", T::skill},
                                     {"sell", T::sell},
                                     {"stren", T::stren},
                                     {"map", T::map},
                                     {"adv", T::adv},
                                     {"puton", T::puton},
                                     {"level", T::level},
                                     {"tower", T::tower},
                                     {"ebox", T::ebox},
                                     {"pass", T::pass},
                                     {"gold", T::gold},
                                     {"gem", T::gem},
                                     {"xuantie", T::xuantie},
                                     {"mysteryzhang", T::mysteryzhang},
                                     {"voucher", T::voucher}});
  using A = ACTIVITY_TASK_COND_TYPE;
  // Some names also occur in the lists above, such as "adv", "limit" and "vip". They belong to
  // different enums, so a code is compared only within its own list.
  ExpectCodes<A>("welcome_conditions", {{"sign", A::sign},
                                        {"stage", A::stage},
                                        {"lbox", A::lbox},
                                        {"limit", A::limit},
                                        {"power", A::power},
                                        {"adv", A::adv},
                                        {"vip", A::vip},
                                        {"bronze", A::bronze}});
}

}  // namespace
