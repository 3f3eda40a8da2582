/*
 * Exercises the save code end to end: model fields go through GameData into a sealed text,
 * SaveGame hands that text to a writer, and FindSave or RealTxtFile brings it back for ReadGame to
 * restore. The models are global state, so a round trip fills them with PlayedGame, saves,
 * overwrites them with Scramble and then loads; otherwise leftovers would pass for restored
 * values. Rejection tests compare Snapshot before and after a failed load. The later tests follow
 * the files around the save: the .bak backup, the .kept- copies and the writer's failures, which
 * WaitForSaves reports after SaveGame has returned.
 */
#include "persistence/save/SaveDataModel.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/StopSignals.h"
#include "engine/Time.h"
#include "combat/stages/MapModel.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/ServerTime.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/GoodsVo.h"
#include "framework/ui/Alert.h"
#include "growth/mystery/MysteryModel.h"
#include "liveops/main_screen/SettingModel.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

using savecheck::kRandCode;
using savecheck::Placeholder;
using savecheck::Snapshot;

// The three bytes of the UTF-8 byte-order mark. Files are written with it, while last_sd and the
// text RealTxtFile returns are without it.
const std::string kBom = "\xEF\xBB\xBF";

// Lists the ids in bag order, unsorted, so a test can tell the order a load gives from the order
// SetGoods gave.
std::vector<int32_t> GoodsIds() {
  std::vector<int32_t> ids;
  for (auto& g : GoodsModel::Ist().list) ids.push_back(g->id);
  return ids;
}

// Replaces the whole bag and keeps the stacks in the order given, which lets a test start from a
// bag that is not sorted by id.
void SetGoods(std::vector<std::pair<int32_t, int64_t>> stacks) {
  GoodsVoList list;
  for (auto [id, num] : stacks) list.push_back(std::make_shared<GoodsVo>(id, num));
  GoodsModel::Ist().SetData(list);
}

// The value of a top-level key of a save text, as written.
std::string TopValue(const std::string& text, const std::string& key) {
  JsonValue v;
  std::string error;
  std::string_view t = text;
  // The mark is not JSON, so it is cut off before parsing. The view still points into text, which
  // outlives it here.
  if (t.substr(0, 3) == kBom) t.remove_prefix(3);
  // Failures come back as marked words instead of an empty string, so a failed comparison shows
  // whether the text did not parse or the key was absent.
  if (!ParseJson(t, v, error)) return "<unparsed>";
  const JsonValue* m = v.Find(key);
  if (!m) return "<absent>";
  if (m->kind == JsonValue::Kind::String) return m->str;
  if (m->kind == JsonValue::Kind::Int) return std::to_string(m->i);
  if (m->kind == JsonValue::Kind::UInt) return std::to_string(m->u);
  // Arrays, objects, null and the remaining kinds all end here. The round-trip test uses this to
  // see that goods is not a plain number or string.
  return "<other>";
}

// The top-level members of a save text, the listed keys left out.
std::vector<std::pair<std::string, std::string>> MembersWithout(const std::string& text,
                                                                std::vector<std::string> skip) {
  std::string_view t = text;
  if (t.substr(0, 3) == kBom) t.remove_prefix(3);
  JsonValue v;
  std::string error;
  // EXPECT instead of ASSERT, because gtest's fatal assertions return without a value and so need
  // a void function. After a failure the loop just runs over whatever members v holds.
  EXPECT_TRUE(ParseJson(t, v, error)) << error;
  // Re-write each member's value with the save's writer to compare them as text.
  std::vector<std::pair<std::string, std::string>> out;
  // Members are taken in the order they stand in the text, so comparing two results also compares
  // the order of the keys.
  for (auto& [k, value] : v.members) {
    if (std::find(skip.begin(), skip.end(), k) != skip.end()) continue;
    std::string s;
    // A std::function instead of auto, because the lambda calls itself for the elements of arrays
    // and objects and so must have a name it can capture.
    std::function<void(const JsonValue&)> put = [&](const JsonValue& j) {
      switch (j.kind) {
        case JsonValue::Kind::Null: s += "null"; break;
        case JsonValue::Kind::Int: s += std::to_string(j.i); break;
        case JsonValue::Kind::UInt: s += std::to_string(j.u); break;
        // Strings go through the writer's own escaping, so a quote or line break inside a value
        // cannot be mistaken for the punctuation added around it.
        case JsonValue::Kind::String: JsonWriter::AppendString(s, j.str); break;
        case JsonValue::Kind::Array:
          s += '[';
          // Each element is followed by a comma, the last one too: [1,2] becomes "[1,2,]". The
          // result is only ever compared with another of its kind and never parsed.
          for (auto& i : j.items) put(i), s += ',';
          s += ']';
          break;
        case JsonValue::Kind::Object:
          s += '{';
          for (auto& [mk, mv] : j.members) s += mk + ':', put(mv), s += ',';
          s += '}';
          break;
        // The remaining kinds share one mark. The save text fixed below holds only null, integers,
        // strings, arrays and objects.
        default: s += "?"; break;
      }
    };
    put(value);
    out.emplace_back(k, s);
  }
  return out;
}

void SetIdentity() {
  ConfigManager::localKey = "ABCD1234";
  ConfigManager::pKey = "JX-ABCDE-FGHIJ";
  ConfigManager::nickname = "勇者\"1\"";
  ConfigManager::signature = "a\\b\n\xF0\x9F\x98\x80";
  ConfigManager::accType = 0;
  ConfigManager::accName = "";
}

// A game of every section built so far, with values that test the widths.
void PlayedGame() {
  SetIdentity();
  SaveDataModel::Ist().localcav = 3;
  SaveDataModel::Ist().localconsume = 2;
  auto& g = GameModel::Ist();
  // Above 2147483647, so a field or parser of 32 bits anywhere on the way would bring back another
  // number. The gem amount below is the largest 64-bit value.
  g.gold = 3000000000;
  g.gem = 9223372036854775807;
  g.voucher = 12;
  g.gbox = 2147483647;
  // The smallest 32-bit value, written as a subtraction because the literal 2147483648 does not
  // fit an int.
  g.points = -2147483647 - 1;
  g.credit = 5;
  g.luckbox_credit = 6;
  g.timber = 7;
  g.mineral = 8;
  g.pelt = 9;
  g.stone = 10;
  g.dieNum = 11;
  GameModel::cost_gold = 5000000000;
  GameModel::adv_num = 13;
  GameModel::first_adv = 1;
  GameModel::gem_adv = 2;
  GameModel::elite_adv = 3;
  GameModel::boss_adv = 4;
  GameModel::shop_adv = 5;
  GameModel::gift = 6;
  GameModel::draw_num = 7;
  GameModel::draw_reward = 8;
  GameModel::draw_ts = 1700000000;
  AdvertModel::adv_ts = 1699977600;
  AdvertModel::shop_num = 1;
  AdvertModel::offline_num = 2;
  AdvertModel::mystery_num = 3;
  AdvertModel::boss_num = 4;
  AdvertModel::vip_boss_num = 5;
  AdvertModel::boss_raid_num = 6;
  // A negative value in an ordinary counter, to show that the sign survives the round trip.
  AdvertModel::play_raid_adv_cd = -40;
  AdvertModel::daily_reward_num = 7;
  AdvertModel::dun_mystery_num = 8;
  AdvertModel::talent_reset_num = 9;
  SettingModel::sell_equip_color = 3;
  SettingModel::is_speed = 1;
  // Deliberately not in id order: a load sorts the bag to 5, 99, 201, so the tests can tell a
  // restored bag from the one set here.
  SetGoods({{201, 4}, {5, 3000000000}, {99, 1}});
}

// Every field of the sections changed, so a load must restore each one.
void Scramble() {
  // None of these values occurs in SetIdentity or PlayedGame. A new field in PlayedGame needs a
  // differing value here too, or a load that forgets it would go unnoticed.
  ConfigManager::localKey = ConfigManager::pKey = ConfigManager::nickname = ConfigManager::signature = "x";
  ConfigManager::accType = 9;
  ConfigManager::accName = "y";
  SaveDataModel::Ist().localcav = SaveDataModel::Ist().localconsume = -1;
  auto& g = GameModel::Ist();
  g.gold = g.gem = g.voucher = g.credit = g.luckbox_credit = -1;
  g.gbox = g.points = g.timber = g.mineral = g.pelt = g.stone = g.dieNum = -1;
  GameModel::cost_gold = -1;
  GameModel::adv_num = GameModel::first_adv = GameModel::gem_adv = GameModel::elite_adv = GameModel::boss_adv =
      GameModel::shop_adv = GameModel::gift = GameModel::draw_num = GameModel::draw_reward = GameModel::draw_ts = -1;
  AdvertModel::adv_ts = -1;
  AdvertModel::shop_num = AdvertModel::offline_num = AdvertModel::mystery_num = AdvertModel::boss_num =
      AdvertModel::vip_boss_num = AdvertModel::boss_raid_num = AdvertModel::play_raid_adv_cd =
          AdvertModel::daily_reward_num = AdvertModel::dun_mystery_num = AdvertModel::talent_reset_num = -1;
  SettingModel::sell_equip_color = SettingModel::is_speed = -1;
  // PlayedGame does not set these fields, but they are still overwritten, so comparing the texts
  // of two saves also covers them.
  MysteryModel::NextRnd = MysteryModel::NextType = MysteryModel::ts = MysteryModel::advts = MysteryModel::noprc_num =
      MysteryModel::recovery = -1;
  // A single stack with an id PlayedGame does not use, so a bag left over from here shows up at
  // once in GoodsIds.
  SetGoods({{7, 7}});
}

TEST_F(SaveTest, TheSaveTextIsFixedByteForByteAndSealedByItsCode) {
  SetIdentity();
  MapModel::Ist().list.clear();  // no map states, so no boss maps to list
  const std::string expected =
      R"({"vercode":"Vk7qR2pLx9Tm4WcZ","version":10042,"localcav":0,"localconsume":0,"lkey":"ABCD1234",)"
      R"("pkey":"JX-ABCDE-FGHIJ","name":"\u52C7\u8005\"1\"","accType":0,"accName":"","pwd":"",)"
      R"("sg":"a\\b\n\uD83D\uDE00","gametime":0,"time":0,"auto_id":{"GoodsId":0},)"
      R"("status":{"adb_rate_time":0,"adb_rate_num":0,"exp_rate_time":0,"ts":0},"goods":null,)"
      R"("box":{"gold_ts":0,"gold_cd":0,"box10_cd":0,"sw_cd":0,"n_ts":0,"boxnum":0},)"
      R"("guaji":{"totaltime":0,"offlinelist":null,"ts":0,"dailytime":0,"dailyreward":0},)"
      R"("consume_init":0,"achievement":null,"daily":null,"vipDaily":null,"main":null,"consume":null,)"
      R"("daily_ts":0,"daily_reward":0,)"
      R"("sign":{"day":0,"reward":0,"ts":0},"invest":{"day":0,"reward":0,"ts":0,"on":0},)"
      R"("gift":null,)"
      R"("drop":{"ts":0,"dls":null},)"
      R"("player":{"gold":0,"gem":0,"voucher":0,"gbox":0,"points":0,"credit":0,"lc":0,"timber":0,"mineral":0,)"
      R"("pelt":0,"stone":0,"dieNum":0,"cost_gold":0,"adv_num":0,"b0":0,"b1":0,"b2":0,"b3":0,"b4":0,"gf":0,)"
      R"("draw_num":0,"draw_reward":0,"draw_ts":0},"equip":null,"forge":null,)"
      R"("hero":{"lv":1,"body":0,"exp":0,"life":0,"defs":0,"gbadge":0,"atks":0,"atks1":0,"atks2":0,"atks3":0,)"
      R"("atks4":0,"skill":null},"team":[null,null,null],"map":{"id":101,"boss":null,"boss_id":0},)"
      R"("tower":{"lv":1,"ex":0,"rs":null,"ts":0,"rn":0},)"
      R"("boss":{"n":0,"rn":0,"t":0},)"
      R"("shop":{"ts":0,"red":0,"ms":null,"pg":null,"pft":0},)"
      R"("advert":{"ts":0,"shop":0,"on":0,"mn":0,"boss":0,"vboss":0,"brn":0,"prac":0,"drn":0,"dmn":0,"trn":0},)"
      R"("set":{"sc":0,"sp":0},)"
      R"("vip":{"v":0,"lv":0,"r":0,"dr":0,"wr":0,"bn":0,"ts":0,"gr":0,"recharges":null},)"
      R"("mystery":null,)"
      R"("dun_mystery":{"lv":0,"sc":0,"ts":0},)"
      R"("mmk":{"r":0,"t":1,"ts":0,"at":0,"nn":0,"recovery":0},)"
      R"("activity_gift":{"ts":0,"fn":0},)"
      R"("bronze":{"bl":1},)"
      R"("rein":{"lv":0,"exp":0,"list":null},)"
      R"("exchange":{"cev":null,"aev":null},)"
      R"("activity":{"wd":0,"ts":0,"list":null,"tl":0,"ta":0,"tv":0},)"
      R"("limit":{"ll":1,"rn":0,"ts":0},)"
      R"("dungeon":null,)"
      R"("talent":{"available":0,"snum":0,"common":null,"effect":null}})";
  EXPECT_EQ(SaveDataModel::GameData(), expected);

  // The size returned leaves out the byte-order mark. The code is as long as the placeholder it
  // replaces, so the sealed text has the length of the expected one.
  EXPECT_EQ(SaveDataModel::SaveGame(), static_cast<int32_t>(expected.size()));
  // The opening {"vercode":" takes 12 characters and the code 16, so position 28 is the quote that
  // closes the code. The code is computed over the text with the placeholder still in its slot,
  // which is why a check has to put it back before computing again.
  const std::string sealed = "{\"vercode\":\"" + SaveDataModel::EncryptCode(expected) + expected.substr(28);
  EXPECT_EQ(Raw("qorpgvesk.json"), kBom + sealed) << "UTF-8 with a byte-order mark";
  // last_sd and RealTxtFile both give the text without the mark, while the raw file carries it.
  EXPECT_EQ(SaveDataModel::last_sd, sealed);
  EXPECT_EQ(sealed.find(kRandCode), std::string::npos) << "the placeholder never stands in a written save";
  EXPECT_EQ(SaveDataModel::RealTxtFile("qorpgvesk.json"), sealed);
}

// Makes two round trips. The first may reorder the bag, so goods is left out of that comparison;
// the second starts from a sorted bag and has to match in everything but the code and the clock.
TEST_F(SaveTest, APlayedGameReadBackAndSavedAgainGivesTheSameTextApartFromTheClock) {
  PlayedGame();
  engine::Time::BeginFrame(125.75f, 125.75);  // 125 whole seconds of play
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  const std::string first = *SaveDataModel::RealTxtFile("qorpgvesk.json");
  EXPECT_EQ(TopValue(first, "gametime"), "125");
  // The word for a value that is neither number nor string: the bag was written as an array.
  EXPECT_EQ(TopValue(first, "goods"), "<other>");

  Scramble();
  engine::Time::BeginFrame(10, 10);
  // Set away from in_game so that the check after the load proves ReadGame itself moved the state
  // on.
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(first));
  EXPECT_EQ(GameModel::GameState, GAME_STATE::in_game);
  EXPECT_EQ(GameModel::Ist().gold, 3000000000) << "a 64-bit gold amount comes back unchanged";
  EXPECT_EQ(GameModel::Ist().gem, 9223372036854775807);
  EXPECT_EQ(GameModel::Ist().points, -2147483647 - 1);
  EXPECT_EQ(AdvertModel::play_raid_adv_cd, -40);
  EXPECT_EQ(SettingModel::sell_equip_color, 3);
  EXPECT_EQ(ConfigManager::signature, "a\\b\n\xF0\x9F\x98\x80");
  EXPECT_EQ(SaveDataModel::Ist().ver, 10042);
  EXPECT_EQ(GoodsIds(), (std::vector<int32_t>{5, 99, 201})) << "the bag comes back ordered by goods id";
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(5), 3000000000);
  // The clock stands at 125.75 + 10 = 135.75 and 125 seconds were saved, so the start is put at
  // 10.75. A save in this same frame again gives 135.75 - 10.75 = 125, which is why gametime need
  // not be skipped below.
  EXPECT_FLOAT_EQ(GameModel::StartTime, 135.75f - 125) << "play time runs on from the saved amount";

  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  const std::string second = *SaveDataModel::RealTxtFile("qorpgvesk.json");
  EXPECT_EQ(TopValue(second, "time"), "136");
  // Only the bag's order changed (it is read back sorted); saving once more changes nothing.
  EXPECT_EQ(MembersWithout(first, {"vercode", "time", "goods"}), MembersWithout(second, {"vercode", "time", "goods"}));
  // The bag was set as 201, 5, 99 and is written here in the order the load gave it.
  EXPECT_NE(second.find(R"("goods":[{"id":5,"num":3000000000},{"id":99,"num":1},{"id":201,"num":4}])"),
            std::string::npos);
  // Overwritten a second time, since otherwise the models would still hold the values of the first
  // load and the second would prove nothing.
  Scramble();
  engine::Time::BeginFrame(1, 1);
  ASSERT_TRUE(SaveDataModel::ReadGame(second));
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  const std::string third = *SaveDataModel::RealTxtFile("qorpgvesk.json");
  // Goods is compared this time, because sorting a sorted bag changes nothing.
  EXPECT_EQ(MembersWithout(second, {"vercode", "time"}), MembersWithout(third, {"vercode", "time"}));
  EXPECT_EQ(TopValue(third, "time"), "137");
}

TEST_F(SaveTest, GoldSpentPastThirtyTwoBitsSavesAndLoadsBackEqual) {
  PlayedGame();
  auto& g = GameModel::Ist();
  // Already sorted by id, so the snapshot taken before the save can equal the one taken after the
  // load.
  SetGoods({{5, 3000000000}, {99, 1}, {201, 4}});  // in the order a load gives
  GameModel::cost_gold = 0;
  g.gold = 10000000000;
  // Each step of 2000000000 fits 32 bits but the second already takes the total past them. Three
  // steps and the 500000000 below spend 6500000000 and leave 3500000000 of the 10000000000.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(g.CostGold(int32_t{2000000000}));
  ASSERT_TRUE(g.CostGold(int64_t{500000000}));
  ASSERT_EQ(GameModel::cost_gold, 6500000000);
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  const std::string saved = *SaveDataModel::RealTxtFile("qorpgvesk.json");
  // A load sets ver from the text, and Scramble does not touch it. It is given that value
  // beforehand so that the two snapshots can match.
  SaveDataModel::Ist().ver = SaveDataModel::version;
  const std::string before = Snapshot();
  Scramble();
  ASSERT_TRUE(SaveDataModel::ReadGame(saved)) << (log.empty() ? "" : log.back());
  EXPECT_EQ(GameModel::cost_gold, 6500000000);
  EXPECT_EQ(g.gold, 3500000000);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SaveTest, OneChangedCharacterIsRejectedWithNoModelTouched) {
  PlayedGame();
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  const std::string good = *SaveDataModel::RealTxtFile("qorpgvesk.json");
  struct Case {
    const char* what;
    std::string from, to;
  };
  // Each case changes one thing and leaves the result well-formed, so it is the code that has to
  // catch it and not the parser. The added space shows that the code covers the exact text and not
  // just the values.
  const Case cases[] = {
      {"a digit of the gold", "\"gold\":3000000000", "\"gold\":3000000001"},
      {"a character of the name", "\\u52C7", "\\u52C8"},
      {"a space added", ",\"set\"", ", \"set\""},
      {"a digit of the code", good.substr(12, 1), good[12] == '0' ? "1" : "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = good;
    // Only the case for the code has a one-character pattern, and a search for that could stop
    // elsewhere. It is replaced at 12, the first character of the code; the longer patterns are
    // searched for.
    size_t at = c.from.size() == 1 ? 12 : bad.find(c.from);
    ASSERT_NE(at, std::string::npos);
    bad.replace(at, c.from.size(), c.to);
    // Without this the models would still hold what the text says, and a load that wrongly
    // restored them would leave the snapshot unchanged.
    Scramble();
    const std::string before = Snapshot();
    GameModel::GameState = GAME_STATE::no_game;
    EXPECT_FALSE(SaveDataModel::ReadGame(bad));
    // The two kinds of failure differ in the state they leave: a wrong code stays at reading,
    // while a text that cannot be parsed or restored ends at unreadable.
    EXPECT_EQ(GameModel::GameState, GAME_STATE::reading) << "a failed check leaves the state at reading";
    EXPECT_EQ(Snapshot(), before);
    ASSERT_NE(Alert::ist, nullptr);
    EXPECT_EQ(Alert::ist->msg->text, "存档数据被破坏了！");
    EXPECT_TRUE(Alert::ist->node()->activeSelf());
    // Hidden again so that the next case proves it raised the alert itself.
    Alert::ist->node()->SetActive(false);
  }
}

TEST_F(SaveTest, ThePlaceholderInTheCodeSlotIsAcceptedWithoutTheDigest) {
  // A text holding the placeholder itself where the code belongs is taken without computing
  // anything. The other tests rely on this to hand-write saves: Placeholder builds the head and
  // takes further members, each starting with a comma.
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"player":{"gold":77})")));
  EXPECT_EQ(GameModel::Ist().gold, 77);
  EXPECT_TRUE(Logged("eCode=<placeholder>"));
  EXPECT_FALSE(Logged(kRandCode)) << "the placeholder is a setting and stays out of the log";
  // The same text with a wrong code is refused.
  std::string wrong = Placeholder(R"(,"player":{"gold":78})");
  // Overwrites exactly the 16 characters of the code, from 12 to 27, and leaves the rest of the
  // text as it was.
  wrong.replace(12, 16, "0123456789abcdef");
  EXPECT_FALSE(SaveDataModel::ReadGame(wrong));
  // Still the amount of the first load, not the 78 of the refused text.
  EXPECT_EQ(GameModel::Ist().gold, 77);
}

TEST_F(SaveTest, ASaveOfANewerVersionLoadsButIsNeverOverwritten) {
  // One above 10042, the version this client writes. Loading it is allowed, but from then on
  // SaveGame returns 0, so members this client does not know are not lost from the file.
  const std::string newer = Placeholder(R"(,"version":10043,"player":{"gold":5})");
  WriteRaw("qorpgvesk.json", kBom + newer);
  ASSERT_TRUE(SaveDataModel::ReadGame(*SaveDataModel::RealTxtFile("qorpgvesk.json")));
  EXPECT_EQ(GameModel::Ist().gold, 5);
  EXPECT_EQ(SaveDataModel::SaveGame(), 0);
  // With the counter at 1 SaveNow writes at once instead of waiting for a tick, so the refusal is
  // tested on that path too.
  SaveDataModel::t = 1;
  SaveDataModel::SaveNow();
  EXPECT_EQ(Raw("qorpgvesk.json"), kBom + newer);
  EXPECT_TRUE(Logged("存档失败，游戏版本低于存档版本！"));

  // 10042 itself is this client's version.
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"version":10042)")));
  EXPECT_GT(SaveDataModel::SaveGame(), 0);
}

TEST_F(SaveTest, AutosaveEveryThirdTickAndSaveNowWithinOneTick) {
  // The timer Init hooks into. Each tick below advances it by one second, its whole period.
  auto timer = TimerModel::Ist().Timer(1000);
  SaveDataModel::Ist().Init();
  SaveDataModel::Ist().Init();
  EXPECT_EQ(timer->Event_Time.Count(), 1u) << "hooked once however often Init runs";
  auto tick = [] { TimerModel::Ist().Update(1.0f); };
  // saveCount is static and may carry over from earlier tests, so only the difference counts.
  const int32_t start = SaveDataModel::saveCount;
  auto saves = [&] { return SaveDataModel::saveCount - start; };

  tick();
  tick();
  EXPECT_EQ(saves(), 0);
  tick();
  EXPECT_EQ(saves(), 1) << "the third tick saves";

  // Counter at 0: the next tick writes, however many requests came.
  SaveDataModel::SaveNow();
  SaveDataModel::SaveNow();
  SaveDataModel::SaveNow();
  EXPECT_EQ(saves(), 1);
  tick();
  EXPECT_EQ(saves(), 2);
  EXPECT_EQ(SaveDataModel::t, 0);

  // Counter at 1 (one tick after a save): at once, and the period starts again.
  tick();
  ASSERT_EQ(SaveDataModel::t, 1);
  // The write resets the counter to 0, so the next automatic save comes three ticks later and not
  // two.
  SaveDataModel::SaveNow();
  EXPECT_EQ(saves(), 3);
  tick();
  tick();
  EXPECT_EQ(saves(), 3);
  tick();
  EXPECT_EQ(saves(), 4);

  // Counter at 2: the next tick.
  tick();
  tick();
  ASSERT_EQ(SaveDataModel::t, 2);
  // The coming tick is the third and saves anyway, so the request adds no write of its own.
  SaveDataModel::SaveNow();
  EXPECT_EQ(saves(), 4);
  tick();
  EXPECT_EQ(saves(), 5);

  // A direct SaveGame writes at once and leaves the counter.
  tick();
  // Leaves the autosave period alone, unlike SaveNow: the counter stays at 1 and the next
  // automatic save is not delayed.
  SaveDataModel::SaveGame();
  EXPECT_EQ(saves(), 6);
  EXPECT_EQ(SaveDataModel::t, 1);

  // Autosave off: ticks write nothing, SaveNow writes at once.
  SaveDataModel::autoSave = false;
  for (int i = 0; i < 6; ++i) tick();
  EXPECT_EQ(saves(), 6);
  // With autosave off no tick would ever carry out a postponed request, so SaveNow has to write
  // immediately.
  SaveDataModel::SaveNow();
  EXPECT_EQ(saves(), 7);
}

TEST_F(SaveTest, NothingIsWrittenBeforeAGameRuns) {
  // In these states the models may hold defaults or a load that failed, and writing them would
  // replace a real save with nothing of value.
  for (GAME_STATE state : {GAME_STATE::no_game, GAME_STATE::reading, GAME_STATE::unreadable}) {
    GameModel::GameState = state;
    EXPECT_EQ(SaveDataModel::SaveGame(), 0);
    // At 1 SaveNow tries to write at once, so the loop covers that way in besides the direct call.
    SaveDataModel::t = 1;
    SaveDataModel::SaveNow();
  }
  EXPECT_FALSE(Exists("qorpgvesk.json"));
  EXPECT_TRUE(SaveDataModel::last_sd.empty());
}

TEST_F(SaveTest, FilesLoadWithAndWithoutTheByteOrderMark) {
  PlayedGame();
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  const std::string withMark = Raw("qorpgvesk.json");
  ASSERT_EQ(withMark.substr(0, 3), kBom);
  const std::string bare = withMark.substr(3);
  for (const std::string& bytes : {withMark, bare}) {
    WriteRaw("qorpgvesk.json", bytes);
    std::optional<std::string> text = SaveDataModel::RealTxtFile("qorpgvesk.json");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, bare);
    Scramble();
    EXPECT_TRUE(SaveDataModel::ReadGame(*text));
    EXPECT_EQ(GameModel::Ist().gold, 3000000000);
  }
  Scramble();
  // ReadGame strips the mark itself, so a caller who has raw file bytes need not go through
  // RealTxtFile.
  EXPECT_TRUE(SaveDataModel::ReadGame(withMark)) << "a text handed over with its mark";
  EXPECT_EQ(GameModel::Ist().gold, 3000000000);
}

TEST_F(SaveTest, IntegersOutsideTheirWidthAndValuesOfTheWrongTypeFailTheWholeLoad) {
  // Limits are tried one step outside: 2147483648 for a 32-bit field, 9223372036854775808 for a
  // 64-bit one. A number written with a fraction or exponent is refused even when whole, as 1.0
  // and 1e2. 4294967296 for accType would turn into 0 if it were simply cut to 32 bits.
  const char* bad[] = {
      R"(,"player":{"gbox":2147483648})",
      R"(,"player":{"gbox":-2147483649})",
      R"(,"player":{"gbox":1.0})",
      R"(,"player":{"gbox":1e2})",
      R"(,"player":{"gbox":"1"})",
      R"(,"player":{"gbox":true})",
      R"(,"player":{"gold":9223372036854775808})",
      R"(,"player":{"gold":-9223372036854775809})",
      R"(,"player":{"gold":1.5})",
      R"(,"player":{"cost_gold":9223372036854775808})",
      R"(,"advert":{"ts":-9223372036854775809})",
      R"(,"set":{"sc":[]})",
      R"(,"player":[])",
      R"(,"player":1)",
      R"(,"goods":{})",
      R"(,"goods":[5])",
      R"(,"goods":[{"id":1}])",
      R"(,"goods":[{"num":1}])",
      R"(,"goods":[{"id":1,"num":null}])",
      R"(,"goods":[{"id":2147483648,"num":1}])",
      R"(,"goods":[{"id":1,"num":1.0}])",
      R"(,"version":1.0)",
      R"(,"localcav":"3")",
      R"(,"name":5)",
      R"(,"pwd":0)",
      R"(,"accType":4294967296)",
      R"(,"gametime":"1")",
      R"(,"time":99999999999)",
  };
  PlayedGame();
  for (const char* members : bad) {
    SCOPED_TRACE(members);
    // A sound key before the bad one is not restored either.
    const std::string text = Placeholder(std::string(R"(,"player":{"gold":77},"goods":[{"id":3,"num":1}])") + members);
    const std::string before = Snapshot();
    GameModel::GameState = GAME_STATE::no_game;
    EXPECT_FALSE(SaveDataModel::ReadGame(text));
    EXPECT_EQ(GameModel::GameState, GAME_STATE::unreadable);
    EXPECT_EQ(Snapshot(), before);
  }
  // The limits themselves must load, and so must -0, which is an integer without fraction or
  // exponent.
  const char* good[] = {
      R"(,"player":{"gbox":2147483647,"points":-2147483648,"gold":9223372036854775807,"gem":-9223372036854775808})",
      R"(,"player":{"gbox":-0})",
      R"(,"player":{"cost_gold":4294967296},"advert":{"ts":9223372036854775807})",
  };
  for (const char* members : good) {
    SCOPED_TRACE(members);
    EXPECT_TRUE(SaveDataModel::ReadGame(Placeholder(members)));
  }
  // Set by the first text. The two after it do not name gold or points, so both keep their values.
  EXPECT_EQ(GameModel::Ist().gold, 9223372036854775807);
  EXPECT_EQ(GameModel::Ist().points, -2147483647 - 1);
}

TEST_F(SaveTest, KeysInAnyOrderUnknownKeysAndNullsLoad) {
  PlayedGame();
  // Unknown keys may hold any kind of value, even the fraction that is refused for gold, so saves
  // with extra members still load. Null counts as nothing to restore, for a whole section as well
  // as for one field.
  const std::string text =
      Placeholder(R"(,"set":{"sp":0,"xx":[1,{"y":2}]},"dragon":{"lv":9},"dun_dg":[1],"player":null,"goods":null,)"
                  R"("advert":{"shop":null,"on":4},"player":{"gem":1,"gem":2,"future":1.5},"name":"新")");
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  EXPECT_EQ(SettingModel::is_speed, 0);
  EXPECT_EQ(SettingModel::sell_equip_color, 3) << "an absent key leaves the field";
  EXPECT_EQ(AdvertModel::shop_num, 1) << "a null value in a walked section is skipped";
  EXPECT_EQ(AdvertModel::offline_num, 4);
  EXPECT_EQ(GameModel::Ist().gem, 2) << "a repeated key: the later value wins";
  EXPECT_EQ(GameModel::Ist().gold, 3000000000);
  // The order PlayedGame set, which shows the bag was not even sorted again.
  EXPECT_EQ(GoodsIds(), (std::vector<int32_t>{201, 5, 99})) << "a null bag leaves the bag as it was";
  EXPECT_EQ(ConfigManager::nickname, "新");

  // Records that are null are passed over, while the failing list above shows that a record
  // lacking its id or num fails the load.
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"goods":[null,{"id":9,"num":1},null,{"id":2,"num":3}])")));
  EXPECT_EQ(GoodsIds(), (std::vector<int32_t>{2, 9})) << "null records are skipped";

  // An empty bag is written as null, and reading it back leaves the bag.
  GoodsModel::Ist().SetData(GoodsVoList{});
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  const std::string empty = *SaveDataModel::RealTxtFile("qorpgvesk.json");
  EXPECT_NE(empty.find("\"goods\":null"), std::string::npos);
  // Put in place so the load has something to leave alone: a bag written as null does not empty
  // one that is already filled.
  SetGoods({{4, 4}});
  ASSERT_TRUE(SaveDataModel::ReadGame(empty));
  EXPECT_EQ(GoodsIds(), (std::vector<int32_t>{4}));
}

TEST_F(SaveTest, ASavedTimeAheadOfTheClockMovesItForward) {
  engine::Time::BeginFrame(1, 1000);
  ServerTime::time = 1700000000;
  ServerTime::localTime = 1000;
  // The saved time lies 3600 seconds after the server time set above, so the clock jumps ahead to
  // it. The later load with 1600000000 shows it only ever moves forward, so play cannot repeat
  // time already saved.
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"time":1700003600)")));
  EXPECT_EQ(TimerModel::NowTime(), 1700003600);
  ASSERT_TRUE(SaveDataModel::ReadGame(Placeholder(R"(,"time":1600000000)")));
  EXPECT_EQ(TimerModel::NowTime(), 1700003600) << "a time in the past leaves the clock";
}

TEST_F(SaveTest, EachServerHasItsOwnFile) {
  EXPECT_EQ(SaveDataModel::FileNameFor("default"), "qorpgvesk.json");
  EXPECT_EQ(SaveDataModel::FileNameFor("s2"), "veskrpg_s2.json");
  // An empty name means the code cannot be used. SaveGame then writes nothing, as the test with
  // "a/b" shows.
  EXPECT_EQ(SaveDataModel::FileNameFor("../x"), "");
  EXPECT_EQ(SaveDataModel::FileNameFor(""), "");

  // A new game on server s2 saves to its file and names it.
  ConfigManager::servercode = "s2";
  GameModel::Ist().gold = 42;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  EXPECT_EQ(SaveDataModel::game_file_new, "veskrpg_s2.json");
  // Compares addresses: the two names stand for one object, so setting either changes both.
  EXPECT_EQ(&SaveDataModel::fileName, &SaveDataModel::game_file_new);
  EXPECT_FALSE(Exists("qorpgvesk.json"));
  // Cleared so that the 42 below can only come from the file.
  GameModel::Ist().gold = 0;
  ASSERT_TRUE(SaveDataModel::ReadGame(*SaveDataModel::RealTxtFile("veskrpg_s2.json")));
  EXPECT_EQ(GameModel::Ist().gold, 42);

  // The name stays while the game runs.
  ConfigManager::servercode = "s3";
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  EXPECT_FALSE(Exists("veskrpg_s3.json"));
}

TEST_F(SaveTest, AServerCodeThatCannotNameAFileWritesNothing) {
  ConfigManager::servercode = "a/b";
  EXPECT_EQ(SaveDataModel::SaveGame(), 0);
  // The refused name is not stored either, so a later save is free to choose a proper one.
  EXPECT_TRUE(SaveDataModel::game_file_new.empty());
  EXPECT_TRUE(FilesStartingWith("").empty());
}

TEST_F(SaveTest, OnlyPlainFileNamesAreReadOrWritten) {
  WriteRaw("plain.json", "x");
  EXPECT_EQ(SaveDataModel::RealTxtFile("plain.json"), "x");
  EXPECT_EQ(SaveDataModel::RealTxtFile("missing.json"), std::nullopt);
  // Path separators of both kinds, dot names, a leading dot and a space are turned down for
  // reading and for writing, so no name can lead out of the save folder.
  for (const char* name : {"", ".", "..", "../plain.json", "a/plain.json", "/etc/passwd", ".hidden", "a\\b", "a b"}) {
    EXPECT_EQ(SaveDataModel::RealTxtFile(name), std::nullopt) << name;
    EXPECT_FALSE(SaveDataModel::SaveTxtFile(name, "x")) << name;
  }
  // The name is plain but what stands there is no regular file, so it gives nothing, just like a
  // missing one.
  std::filesystem::create_directory(dir.path / "folder.json");
  EXPECT_EQ(SaveDataModel::RealTxtFile("folder.json"), std::nullopt);
}

TEST_F(SaveTest, ThePreviousSaveIsKeptAsTheBackup) {
  GameModel::Ist().gold = 1;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  EXPECT_FALSE(Exists("qorpgvesk.json.bak"));
  const std::string first = Raw("qorpgvesk.json");
  GameModel::Ist().gold = 2;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  EXPECT_EQ(Raw("qorpgvesk.json.bak"), first);
  GameModel::Ist().gold = 3;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  // Each save first moves the file's last content into the backup, so after golds 1, 2 and 3 the
  // backup holds 2.
  ASSERT_TRUE(SaveDataModel::ReadGame(*SaveDataModel::RealTxtFile("qorpgvesk.json.bak")));
  EXPECT_EQ(GameModel::Ist().gold, 2);
}

// A failed write (here a file-size limit, as `ulimit -f` sets: SIGXFSZ does not end the game,
// the write fails like one on a full disk) leaves the old file and is reported.
TEST_F(SaveTest, AFailedWriteLeavesTheOldFileAndIsReported) {
  engine::StopSignals::Install();
  GameModel::Ist().gold = 1;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  const std::string old = Raw("qorpgvesk.json");
  // The earlier save must be on disk before the limit drops, or it could be the one that fails.
  ASSERT_TRUE(SaveDataModel::WaitForSaves());
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again. 64 bytes are far fewer than
  // any save text takes.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  GameModel::Ist().gold = 2;
  // A positive result only means the text was accepted. Whether it reached the disk is known from
  // WaitForSaves.
  EXPECT_GT(SaveDataModel::SaveGame(), 0) << "the text is handed to the writer";
  // Kept in a variable so the limit can be lifted before anything is checked: it holds for the
  // whole process and would also hit test output that goes to a file.
  const bool ok = SaveDataModel::WaitForSaves();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Raw("qorpgvesk.json"), old);
  EXPECT_TRUE(Logged("save: cannot write qorpgvesk.json"));
  for (const std::string& f : FilesStartingWith("qorpgvesk.json."))
    EXPECT_FALSE(f.ends_with(".tmp")) << f << ": no temporary file is left";
  // The next save that can be written is.
  GameModel::Ist().gold = 3;
  // The earlier failure does not stick: the next WaitForSaves reports on the new write.
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  EXPECT_TRUE(SaveDataModel::WaitForSaves());
  ASSERT_TRUE(SaveDataModel::ReadGame(*SaveDataModel::RealTxtFile("qorpgvesk.json")));
  EXPECT_EQ(GameModel::Ist().gold, 3);
}

TEST_F(SaveTest, ANewGameOverAnExistingSaveKeepsTheOldFile) {
  const std::string old = kBom + Placeholder(R"(,"player":{"gold":999})");
  WriteRaw("qorpgvesk.json", old);
  // This game was never loaded from the file, so the file may belong to another game and is copied
  // aside before the first write.
  GameModel::Ist().gold = 1;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  auto kept = FilesStartingWith("qorpgvesk.json.kept-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Raw(kept[0]), old);
  for (int i = 0; i < 3; ++i) ASSERT_GT(SaveDataModel::SaveGame(), 0);
  EXPECT_EQ(FilesStartingWith("qorpgvesk.json.kept-"), kept) << "kept once; the game now owns the file";
  EXPECT_EQ(Raw(kept[0]), old);
}

// The first saves of a new game follow each other before the writer starts: the old file is
// still kept aside first. When that fails nothing is written, and the next save tries again.
TEST_F(SaveTest, KeepingTheOldFileAsideHoldsAcrossQueuedSavesAndIsRetriedAfterAFailure) {
  const std::string oldText = Placeholder(R"(,"player":{"gold":999})");
  WriteRaw("qorpgvesk.json", kBom + oldText);
  // A kept copy is named after the first 8 characters of the digest of its bytes, so the same
  // content always gets the same name. That lets the test occupy the name beforehand, and it stops
  // a second copy of equal content from piling up.
  const auto blocker = dir.path / ("qorpgvesk.json.kept-" + SaveDataModel::Encrypt(kBom + oldText).substr(0, 8));
  // A folder that is not empty cannot be replaced by a file of that name, so the copy fails.
  std::filesystem::create_directories(blocker / "in-the-way");  // the copy cannot be made
  GameModel::Ist().gold = 1;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  GameModel::Ist().gold = 2;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  EXPECT_FALSE(SaveDataModel::WaitForSaves());
  EXPECT_EQ(Raw("qorpgvesk.json"), kBom + oldText) << "nothing written over a file not kept";
  EXPECT_TRUE(Logged("save: cannot keep the old content of qorpgvesk.json; nothing written"));

  // With the way free, the next save tries to keep the old file again. Two saves are queued before
  // waiting, and the copy must hold the original game and not the first of them.
  std::filesystem::remove_all(blocker);
  for (int gold : {3, 4}) {
    GameModel::Ist().gold = gold;
    ASSERT_GT(SaveDataModel::SaveGame(), 0);
  }
  EXPECT_TRUE(SaveDataModel::WaitForSaves());
  auto kept = FilesStartingWith("qorpgvesk.json.kept-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Raw(kept[0]), kBom + oldText);
  ASSERT_TRUE(SaveDataModel::ReadGame(*SaveDataModel::RealTxtFile("qorpgvesk.json")));
  EXPECT_EQ(GameModel::Ist().gold, 4) << "the latest save wins";
}

TEST_F(SaveTest, ALoadedGameSavesOverItsOwnFileWithoutKeepingACopy) {
  WriteRaw("qorpgvesk.json", kBom + Placeholder(R"(,"player":{"gold":999})"));
  // A successful load makes the file this game's own, so the first save over it needs no kept
  // copy, unlike a new game's.
  ASSERT_TRUE(SaveDataModel::ReadGame(*SaveDataModel::RealTxtFile("qorpgvesk.json")));
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  EXPECT_TRUE(FilesStartingWith("qorpgvesk.json.kept-").empty());
}

TEST_F(SaveTest, ASaveThatFailsToLoadIsCopiedAsideBeforeAnythingOverwritesIt) {
  struct Case {
    const char* what;
    std::string file;
    std::string bytes;
  };
  std::string tampered = Placeholder(R"(,"player":{"gold":1})");
  // Replaces just the code, so the text still parses and fails only at the check.
  tampered.replace(12, 16, "0000000000000000");
  const Case cases[] = {
      {"fails the check", "veskrpg_a.json", kBom + tampered},
      {"cannot be read", "veskrpg_b.json", kBom + Placeholder(R"(,"player":{"gold":1.5})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Tells ReadGame which file the text belongs to. It needs that to find the bytes to copy
    // aside.
    SaveDataModel::game_file_new = c.file;
    WriteRaw(c.file, c.bytes);
    GameModel::GameState = GAME_STATE::no_game;
    EXPECT_FALSE(SaveDataModel::ReadGame(*SaveDataModel::RealTxtFile(c.file)));
    auto kept = FilesStartingWith(c.file + ".kept-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Raw(kept[0]), c.bytes);
    // A new game then takes the file over; the copy stays, and no second copy is made.
    GameModel::GameState = GAME_STATE::in_game;
    ASSERT_GT(SaveDataModel::SaveGame(), 0);
    EXPECT_EQ(FilesStartingWith(c.file + ".kept-"), kept);
    EXPECT_EQ(Raw(kept[0]), c.bytes);
  }
  // A text that did not come from the file it names is not copied.
  EXPECT_FALSE(SaveDataModel::ReadGame(tampered + " "));
  EXPECT_EQ(FilesStartingWith("veskrpg_b.json.kept-").size(), 1u);
}

// The wipe sticks: the next start finds nothing to load (no backup to fall back on), and the
// wiped game is kept aside all the same.
TEST_F(SaveTest, TheWipeEmptiesOnlyTheDefaultFileAndQuits) {
  GameModel::Ist().gold = 1;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  GameModel::Ist().gold = 2;
  // The second save creates the backup, so there is one for the wipe to remove. Left in place, it
  // would bring the wiped game back at the next start.
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  const std::string last = Raw("qorpgvesk.json");
  WriteRaw("veskrpg_s2.json", "other");
  SaveDataModel::DeleteData();
  EXPECT_FALSE(SaveDataModel::autoSave);
  EXPECT_TRUE(engine::Application::QuitRequested());
  // The file remains but is empty, and FindSave treats that like no save at all once the backup is
  // gone.
  EXPECT_EQ(SaveDataModel::RealTxtFile("qorpgvesk.json"), "");
  EXPECT_EQ(SaveDataModel::FindSave("qorpgvesk.json").kind, SaveDataModel::SaveFile::Kind::None);
  EXPECT_FALSE(Exists("qorpgvesk.json.bak"));
  // Counts only copies that equal the last save, whatever else may have been kept under the same
  // prefix.
  std::vector<std::string> kept;
  for (const std::string& k : FilesStartingWith("qorpgvesk.json.kept-"))
    if (Raw(k) == last) kept.push_back(k);
  EXPECT_EQ(kept.size(), 1u) << "the wiped game is kept";
  EXPECT_EQ(Raw("veskrpg_s2.json"), "other");
}

// The file is missing, empty or damaged while its backup loads: the game loads the backup and
// keeps the damaged file aside; the backup is replaced only by a save that loads.
TEST_F(SaveTest, AFileThatIsMissingEmptyOrDamagedIsLoadedFromAGoodBackup) {
  GameModel::Ist().gold = 777;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  const std::string good = Raw("qorpgvesk.json");
  std::string tampered = SaveDataModel::last_sd;
  // Both strings are 10 characters long. The code stays as it was, so the text parses but no
  // longer matches it.
  tampered.replace(tampered.find("\"gold\":777"), 10, "\"gold\":999");
  struct Case {
    const char* what;
    std::optional<std::string> main;  // nothing: no file
  } cases[] = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"a byte-order mark only", kBom},
      {"sealed with a wrong code", kBom + tampered},
      {"cut short", good.substr(0, good.size() / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the file, its backup and the kept copies of the previous case, so the counts below
    // belong to this case alone.
    for (const auto& f : FilesStartingWith("qorpgvesk.json")) std::filesystem::remove(dir.path / f);
    WriteRaw("qorpgvesk.json.bak", good);
    if (c.main) WriteRaw("qorpgvesk.json", *c.main);
    SaveDataModel::SaveFile found = SaveDataModel::FindSave("qorpgvesk.json");
    ASSERT_EQ(found.kind, SaveDataModel::SaveFile::Kind::Text);
    EXPECT_EQ(found.from, "qorpgvesk.json.bak");
    // An empty file or a bare mark holds no game, so only longer content is worth a kept copy.
    const bool damaged = c.main && c.main->size() > kBom.size();
    const auto kept = FilesStartingWith("qorpgvesk.json.kept-");
    ASSERT_EQ(kept.size(), damaged ? 1u : 0u);
    if (damaged) {
      EXPECT_EQ(Raw(kept[0]), *c.main);
    }
    GameModel::GameState = GAME_STATE::no_game;
    GameModel::Ist().gold = 0;
    ASSERT_TRUE(SaveDataModel::ReadGame(found.text));
    EXPECT_EQ(GameModel::Ist().gold, 777);
    ASSERT_GT(SaveDataModel::SaveGame(), 0);
    // Had the damaged file been rotated into the backup as usual, the only good save would have
    // been lost with the first write after recovery.
    EXPECT_EQ(Raw("qorpgvesk.json.bak"), good) << "the damaged file did not become the backup";
    // Read before the next save, since it is this content that has to turn up in the backup
    // afterwards.
    const std::string first = Raw("qorpgvesk.json");
    ASSERT_GT(SaveDataModel::SaveGame(), 0);
    EXPECT_EQ(Raw("qorpgvesk.json.bak"), first) << "a save that loads did";
    // FindSave had already kept the damaged bytes, so the saves that follow add no further copy.
    EXPECT_EQ(FilesStartingWith("qorpgvesk.json.kept-"), kept);
  }
}

// A file damaged while the game runs is kept aside by the next save; the backup stays.
TEST_F(SaveTest, ADamagedFileNeverBecomesTheBackup) {
  GameModel::Ist().gold = 1;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  // Saved twice so that a backup exists; the first save alone makes none.
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  const std::string backup = Raw("qorpgvesk.json.bak");
  // Changed behind the running game's back. A save must look at what the file holds now and cannot
  // rely on having written it well itself.
  WriteRaw("qorpgvesk.json", "{\"vercode\":\"garbage");
  GameModel::Ist().gold = 2;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  EXPECT_EQ(Raw("qorpgvesk.json.bak"), backup);
  auto kept = FilesStartingWith("qorpgvesk.json.kept-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Raw(kept[0]), "{\"vercode\":\"garbage");
}

// Something there that cannot be read is not a missing save: it is reported, not loaded from the
// backup, and a new game's first save moves it aside whole before writing.
TEST_F(SaveTest, AFileThatCannotBeReadIsReportedAndMovedAsideWhole) {
  GameModel::Ist().gold = 5;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  ASSERT_TRUE(SaveDataModel::WaitForSaves());
  // Leaves a good backup with no main file, so the result Unreadable below shows that a backup is
  // not used to hide something that cannot be read.
  std::filesystem::rename(dir.path / "qorpgvesk.json", dir.path / "qorpgvesk.json.bak");
  for (const char* kind : {"folder", "pipe"}) {
    SCOPED_TRACE(kind);
    const std::filesystem::path main = dir.path / "qorpgvesk.json";
    if (std::string(kind) == "folder") std::filesystem::create_directory(main);
    else ASSERT_EQ(::mkfifo(main.c_str(), 0600), 0);
    // For the pipe this also has to return at all: an ordinary open for reading waits until
    // someone opens the other end to write.
    EXPECT_EQ(SaveDataModel::FindSave("qorpgvesk.json").kind, SaveDataModel::SaveFile::Kind::Unreadable);
    EXPECT_EQ(SaveDataModel::RealTxtFile("qorpgvesk.json"), std::nullopt);
    const std::string backup = Raw("qorpgvesk.json.bak");
    ASSERT_GT(SaveDataModel::SaveGame(), 0);
    // The folder kept in the first round is still there in the second, so the copies are filtered
    // by kind before counting.
    std::vector<std::string> moved;
    for (const std::string& k : FilesStartingWith("qorpgvesk.json.kept-"))
      if (std::string(kind) == "folder" ? std::filesystem::is_directory(dir.path / k)
                                        : std::filesystem::is_fifo(dir.path / k))
        moved.push_back(k);
    EXPECT_EQ(moved.size(), 1u) << "moved aside as it was";
    EXPECT_TRUE(SaveDataModel::Loads(*SaveDataModel::RealTxtFile("qorpgvesk.json")));
    EXPECT_EQ(Raw("qorpgvesk.json.bak"), backup);
    // By now a regular file written by the save. It is removed to make room for the pipe, while
    // the backup stays for the next round.
    std::filesystem::remove(main);
  }
}

TEST_F(SaveTest, WithoutAPlaceholderSettingNothingIsWrittenOrRead) {
  // Empty, too short, 16 characters with one that is neither letter nor digit, and one too long.
  // The slot in the text has a fixed width, so a value of another length would shift everything
  // behind it.
  for (const char* value : {"", "short", "Vk7qR2pLx9Tm4Wc!", "Vk7qR2pLx9Tm4WcZZ"}) {
    engine::Settings::Set("save.randCode", value);
    EXPECT_EQ(SaveDataModel::SaveGame(), 0) << value;
    EXPECT_FALSE(SaveDataModel::ReadGame(Placeholder(""))) << value;
  }
  EXPECT_FALSE(Exists("qorpgvesk.json"));
}

TEST_F(SaveTest, TextsWithoutASaveHeadAreUnreadable) {
  // Each of these ends before a full 16-character code could be read, so there is nothing to check
  // and the state goes to unreadable instead of staying at reading.
  for (const char* text : {"", "no brace", "{\"vercode\":\"short\"}", "\xEF\xBB\xBF"}) {
    GameModel::GameState = GAME_STATE::no_game;
    EXPECT_FALSE(SaveDataModel::ReadGame(text)) << text;
    EXPECT_EQ(GameModel::GameState, GAME_STATE::unreadable) << text;
  }
}

// A plain TEST without the fixture, so the value comes from the settings the game ships with and
// not from one a test has set.
TEST(SaveSettings, TheShippedPlaceholderIsSixteenLettersAndDigits) {
  testsupport::UseShippedData();
  ASSERT_TRUE(engine::Settings::LoadDefaults());
  EXPECT_EQ(SaveDataModel::RandCode().size(), 16u);
}

}  // namespace
