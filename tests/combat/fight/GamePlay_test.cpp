// The fight's flow: fighters rebuilt from the hero, kills and their experience, regeneration,
// the battle end by map type, the stage challenge and the arena.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/challenges/LimitModel.h"
#include "combat/challenges/DungeonModel.h"
#include "combat/challenges/DunMysteryModel.h"
#include "combat/challenges/BossModel.h"
#include "combat/challenges/TowerModel.h"
#include "combat/drops/DropModel.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/hero/OtherPlayerVo.h"
#include "growth/hero/PowerUtil.h"
#include "growth/hero/StatusModel.h"
#include "liveops/vip/VipModel.h"
#include "tests/combat/FightFlow.h"

using combattest::Seconds;
using combattest::SetHeroLevel;
using Lines = std::vector<std::string>;

namespace {

class GamePlayTest : public combattest::FightFlow {};

// Each pause is split into 0.75 and 0.25 seconds so that both sides of the one-second limit are
// checked. The monster appears one second after the kill, and its fight starts one second after
// that, not together with it.
TEST_F(GamePlayTest, AKillBringsTheNextMonsterAfterASecondAndItsFightASecondLater) {
  // Ten experience already lift a level-1 hero, as the rebuild test shows. At level 100 the 50
  // from this kill stay below the next level, so the sum after the kill is simply exp + 50.
  SetHeroLevel(100);
  Start();
  ASSERT_EQ(MapId(), 101);
  EXPECT_TRUE(Playing());
  EXPECT_EQ(fight().mon->id, 2001);
  log.clear();
  const int64_t exp = HeroModel::Ist().data->exp;
  HeroKills();
  EXPECT_EQ(log, (Lines{"msg:获得：50经验。", "kill", "won"}));
  EXPECT_EQ(HeroModel::Ist().data->exp, exp + 50);
  EXPECT_FALSE(Playing());
  Seconds(0.75);
  EXPECT_EQ(Count("reborn"), 0);
  Seconds(0.25);
  EXPECT_EQ(Count("reborn"), 1);
  EXPECT_FALSE(Playing());
  Seconds(0.75);
  EXPECT_FALSE(Playing());
  Seconds(0.25);
  EXPECT_TRUE(Playing());
}

TEST_F(GamePlayTest, KillExperienceRates) {
  struct Case {
    float exp_rate, vip_rate;
    int32_t tower, type;
    int64_t exp;
    int32_t gained;
  };
  const Case cases[] = {
      {1.0f, 0.5f, 10, 2, 100, 155},  // (1.0 + 0.5 + 10 x 0.005) x 100
      {1.0f, 0.5f, 10, 1, 100, 0},  // an ordinary monster gives none
      {1.5f, 0.0f, 0, 3, 3, 4},  // 4.5: the even neighbour
      {1.5f, 0.0f, 0, 9, 5, 8},  // 7.5: the even neighbour
      {1.5f, 0.0f, 0, 2, 2000000000, INT32_MAX},  // beyond 32 bits: the range's end
  };
  for (const Case& c : cases) {
    // All three rates are globals, so every row sets each of them and inherits nothing from the
    // row before.
    StatusModel::exp_rate = c.exp_rate;
    VipModel::vip_exp_rate = c.vip_rate;
    TowerModel::Ist().towerLevel = c.tower;
    BattleUnit u;
    u.type = c.type;
    u.exp = c.exp;
    EXPECT_EQ(GamePlayModel::KillExp(u), c.gained) << c.exp << " of type " << c.type;
  }
}

TEST_F(GamePlayTest, OrdinaryMonstersGiveNoExperienceAndKillsStopAtLevel200) {
  combattest::AddMon(1019, 1, 19, 80, 10, 0, 100);
  combattest::AddMon(1020, 1, 20, 80, 10, 0, 100);
  Start();
  for (int32_t id : {1019, 1020}) {
    // Putting the unit in place directly skips the wait for the next monster, so both kills happen
    // without advancing the clock.
    fight().mon = GamePlayModel::CreateUnit(MonVo(id));
    log.clear();
    HeroKills();
    EXPECT_EQ(log.front(), "msg:") << "no experience, no loot: an empty line";
    EXPECT_EQ(HeroModel::Ist().data->exp, 0);
  }
  struct Case {
    int32_t level;
    int64_t gained;
  };
  // Level 199 is the last that still gains. The second row expects 0 after the first one left 50,
  // so it relies on SetHeroLevel starting the hero without experience.
  for (Case c : {Case{199, 50}, Case{200, 0}}) {
    SetHeroLevel(c.level);
    fight().mon = GamePlayModel::CreateUnit(MonVo(2001));
    HeroKills();
    EXPECT_EQ(HeroModel::Ist().data->exp, c.gained) << "level " << c.level;
  }
}

TEST_F(GamePlayTest, RegenerationEveryFiveSecondsOrTwoAtDoubleSpeedHeroFirst) {
  Start();
  // Records the side and the amount of each heal in the order raised: side 1 is the hero, side 2
  // the monster. The comparison below therefore checks the order as well as the amounts.
  std::vector<std::pair<int32_t, int64_t>> heals;
  auto token = GamePlayModel::event_hp_res.Add(
      [&](std::shared_ptr<BattleUnit> u, int64_t n) { heals.emplace_back(u->kind, n); });
  BattleUnit& hero = *fight().hero;
  BattleUnit& mon = *fight().mon;
  hero.hp = 1;
  hero.res_cd = 0;
  mon.basicAtt.hp_res = 3;
  // Calculate turns the changed basicAtt into the values the fight uses. Without it the monster
  // would keep its former hp_res.
  mon.Calculate();
  mon.hp = 50;
  mon.res_cd = 0;
  const int64_t res = hero.hp_res;
  ASSERT_GT(res, 0);
  Seconds(4);
  EXPECT_TRUE(heals.empty());
  Seconds(1);
  EXPECT_EQ(heals, (std::vector<std::pair<int32_t, int64_t>>{{1, res}, {2, 3}}));
  heals.clear();
  fight().multiple = 2;  // 5 / 2 = every 2 s, not 2.5
  Seconds(1);
  EXPECT_TRUE(heals.empty());
  Seconds(1);
  EXPECT_EQ(heals.size(), 2u);
  heals.clear();
  mon.hp = 0;  // the dead and those without regeneration count nothing
  mon.res_cd = 0;
  hero.basicAtt.hp_res = 0;
  hero.Calculate();
  // At double speed six seconds hold three steps of two seconds, so a heal that was still due
  // would have shown up.
  Seconds(6);
  EXPECT_TRUE(heals.empty());
  EXPECT_EQ(mon.res_cd, 0);
  // The handler holds a reference to the local heals, so it has to go before the test returns.
  GamePlayModel::event_hp_res.Remove(token);
}

TEST_F(GamePlayTest, TheHeroFighterIsRebuiltOnEveryHeroUpdate) {
  Start();
  // Keeps the fighter itself along with the new maximum, so that the test can tell which of the
  // two objects the event was raised with.
  std::vector<std::pair<std::shared_ptr<BattleUnit>, int64_t>> maxima;
  auto token =
      GamePlayModel::event_mhp.Add([&](std::shared_ptr<BattleUnit> u, int64_t m) { maxima.emplace_back(u, m); });
  HeroVo& vo = *HeroModel::Ist().data;
  const int64_t mhp1 = fight().hero->mhp;
  fight().hero->hp = 30;
  fight().hero->res_cd = 3;
  vo.AddExp(int32_t{10});  // level 2
  ASSERT_EQ(vo.level, 2);
  // The update replaced the fighter, so it is fetched again. The 30 hit points set on the old one
  // are gone, while its res_cd of 3 was carried over.
  const auto level2 = fight().hero;
  EXPECT_EQ(level2->hp, mhp1) << "a level-up refills to the previous maximum";
  EXPECT_EQ(level2->res_cd, 3);
  EXPECT_EQ(level2->mhp, vo.mhp);
  ASSERT_EQ(maxima.size(), 1u);
  EXPECT_EQ(maxima[0].second, vo.mhp);
  EXPECT_NE(maxima[0].first, level2) << "raised with the old fighter";

  // A lower maximum leaves the hit points above it until the next regeneration step.
  level2->hp = level2->mhp;
  const int64_t hp = level2->hp;
  // Only the basic value changes here. UpdateHero derives the hero's maximum from it and builds
  // the next fighter, which keeps the old hit points and so stands 100 above its own maximum.
  vo.basic->mhp -= 100;
  HeroModel::Ist().UpdateHero();
  auto lower = fight().hero;
  EXPECT_EQ(lower->hp, hp);
  EXPECT_EQ(lower->mhp, hp - 100);
  // From 0, five seconds make exactly one regeneration step, and that step brings the hit points
  // down to the maximum.
  lower->res_cd = 0;
  Seconds(5);
  EXPECT_EQ(lower->hp, lower->mhp);
  GamePlayModel::event_mhp.Remove(token);
}

TEST_F(GamePlayTest, AWonFightOnAChallengeMapReturnsToTheLastNormalMap) {
  Start();
  BossModel::num = 1;
  VipModel::Ist().boss_num = 1;
  // Map 301 gets its bossState before it is entered, and three challenge models each receive a
  // monster object of their own.
  maps().GetData(301)->bossState = 1;
  LimitModel::Ist().mon = std::make_shared<MonVo>(2001);
  DungeonModel::Ist().mon = std::make_shared<MonVo>(2001);
  DunMysteryModel::Ist().mon = std::make_shared<MonVo>(2001);
  struct Case {
    int32_t map;
    int32_t after;
  };
  // 101 is the normal map the fight started on, and five of the maps lead back there. Map 801 is
  // the exception: the fight stays on it and no next monster follows.
  for (Case c : {Case{301, 101}, Case{401, 101}, Case{501, 101}, Case{701, 101}, Case{901, 101}, Case{801, 801}}) {
    maps().IntoMap(c.map);
    ASSERT_EQ(MapId(), c.map);
    Seconds(1);
    ASSERT_TRUE(Playing());
    fight().on_challenge = true;
    log.clear();
    HeroKills();
    EXPECT_EQ(MapId(), c.after) << "won on map " << c.map;
    EXPECT_EQ(log.back(), "won");
    EXPECT_FALSE(fight().on_challenge);
    // Two seconds outlast the one-second wait for the next monster, so a surplus one would be
    // counted.
    Seconds(2);
    EXPECT_EQ(Count("reborn"), c.after == c.map ? 0 : 1) << "no next monster on the map itself";
  }
}

TEST_F(GamePlayTest, AWonStageChallengeMovesOnAndTheNewStageFightsAtOnce) {
  Start();
  EXPECT_EQ(MapModel::auto_id, 101);
  // The challenge button: the stage's boss, fighting 500 ms later.
  maps().ChangeMap(MapModel::auto_id);
  fight().on_challenge = true;
  fight().NextBoss();
  EXPECT_EQ(fight().mon->id, 3001);
  Seconds(0.5);
  ASSERT_TRUE(Playing());
  log.clear();
  HeroKills();
  EXPECT_EQ(MapModel::auto_id, 102);
  EXPECT_EQ(MapId(), 102);
  EXPECT_EQ(Count("reborn"), 1) << "entering the stage brought its first monster";
  EXPECT_FALSE(Playing());
  // Two timers end here. Entering 102 had set a start one second ahead, and the kill had set its
  // next monster for the same moment. The monster is replaced and the earlier start then applies
  // to the new one, so the fight begins after one second instead of two.
  Seconds(1);
  EXPECT_EQ(Count("reborn"), 2) << "the next-monster step replaced it";
  EXPECT_TRUE(Playing()) << "the older start fired in the same frame";
}

TEST_F(GamePlayTest, TheHighestStageStaysAndFarms) {
  // Set before Start, so the win below finds no further stage: auto_id stays, the map stays 101
  // and a message tells the player.
  MapModel::auto_id = 103;
  Start();
  fight().on_challenge = true;
  HeroKills();
  EXPECT_EQ(MapModel::auto_id, 103);
  EXPECT_EQ(MapId(), 101);
  EXPECT_EQ(MessageModel::msgList.back(), "你已达到最高挑战关卡，请等待后续开放新关卡再进行挑战！");
  Seconds(1);
  EXPECT_EQ(Count("reborn"), 2);
}

// The arena has no revive step. The hero is refilled and the next opponent is brought within the
// same call, before the loss is reported, and dieNum does not count the fall.
TEST_F(GamePlayTest, AHeroFallingInTheArenaIsRefilledAndFightsTheNextOpponent) {
  Start();
  maps().IntoMap(601);
  Seconds(1);
  log.clear();
  MonsterKills();
  EXPECT_EQ(fight().hero->hp, fight().hero->mhp);
  EXPECT_EQ(Count("reborn"), 1);
  EXPECT_EQ(log.back(), "lost");
  EXPECT_EQ(GameModel::Ist().dieNum, 0);
  EXPECT_FALSE(Playing());
  Seconds(0.75);
  EXPECT_FALSE(Playing());
  Seconds(0.25);
  EXPECT_TRUE(Playing());
}

TEST_F(GamePlayTest, AMapWithoutMonstersGivesNoOpponent) {
  combattest::AddMap(104, 1, 1, {});
  Start();
  maps().IntoMap(104);
  // The fight still holds a unit, a blank one with side 0 and no hit points, so mon can be read
  // without a null check. Three seconds then show that no start is pending.
  EXPECT_EQ(fight().mon->hp, 0);
  EXPECT_EQ(fight().mon->kind, 0);
  Seconds(3);
  EXPECT_FALSE(Playing());
}

TEST_F(GamePlayTest, TheLootTextNamesOnlyWhatTheLootBagTook) {
  Base_equip sword;
  sword.typeid_ = 110001;
  sword.name = "木剑";
  ConfigData::equipDic.Add(110001, std::make_shared<const Base_equip>(sword));
  Base_goods ore;
  ore.typeid_ = 11;
  ore.name = "铁矿";
  ConfigData::goodsDic.Add(11, std::make_shared<const Base_goods>(ore));
  auto item = std::make_shared<EquipVo>(110001, EQUIP_POS::bag);
  item->color = 3;
  // One piece of equipment, one stack of goods and one empty entry. The empty one takes a place in
  // the bag but adds nothing to the text.
  MixList loot = {std::make_shared<MixVo>(item, nullptr),
                  std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(11, 2)), std::make_shared<MixVo>()};
  DropModel& bag = DropModel::Ist();
  // One short of the limit of 80. Fullness is judged before the loot goes in, so 79 entries admit
  // all three and the bag ends at 82.
  bag.list.assign(79, std::make_shared<MixVo>());
  EXPECT_EQ(fight().AddLoot(loot), "，<color=#ff00ff>木剑</color>，<color=#00ff00>铁矿</color>");
  EXPECT_EQ(bag.BagNum(), 82) << "a loot is taken whole";

  MessageModel::msgList.clear();
  EXPECT_EQ(fight().AddLoot(loot), "") << "refused loot is not named as gained";
  EXPECT_EQ(bag.BagNum(), 82);
  EXPECT_EQ(MessageModel::msgList.back(), "临时背包已满，请领取物品！");

  // Now the loot bag has room and the equipment bag is full. The text is empty as with a refusal,
  // yet the three entries are stored.
  bag.list.clear();
  for (int i = 0; i < EquipModel::Ist().MaxNum; ++i)
    EquipModel::Ist().list.push_back(std::make_shared<EquipVo>(110001, EQUIP_POS::bag));
  EXPECT_EQ(fight().AddLoot(loot), "");
  EXPECT_EQ(MessageModel::msgList.back(), "背包已满，请设置自动分解装备或使用物品！");
  EXPECT_EQ(bag.BagNum(), 3) << "the loot still went to the loot bag";
}

TEST_F(GamePlayTest, AnotherPlayersHeroFightsAsSideThreeAtFullHitPoints) {
  Start();
  const auto own = fight().hero;
  OtherPlayerVo other;
  other.nickname = "乙";
  other.hero = std::make_shared<HeroVo>(12);
  other.hero->skills = {std::make_shared<SkillVo>(0, 0)};
  // Derives the hero's values after its skills are set; the fighter is then built from these
  // finished values, which become its basicAtt.
  other.UpdateHero();
  auto u = GamePlayModel::CreateUnit(other);
  EXPECT_EQ(u->kind, 3);
  EXPECT_EQ(u->name, "乙");
  EXPECT_EQ(u->level, 12);
  EXPECT_EQ(u->atk, other.hero->atk);
  EXPECT_EQ(u->basicAtt.mhp, other.hero->mhp);
  EXPECT_GT(u->mhp, 0);
  EXPECT_EQ(u->hp, u->mhp);
  // Compares pointers, so the fighter must share the hero's own skill records instead of holding
  // copies.
  EXPECT_EQ(u->skills, other.hero->skills);
  EXPECT_TRUE(u->talents.empty());
  EXPECT_EQ(u->power, PowerUtil::Power(*u));
  EXPECT_EQ(fight().hero, own) << "the player's own fighter stays";
}

}  // namespace
