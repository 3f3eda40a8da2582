// The configuration, the player record, the statistics upload and naming.
#include "persistence/server/PlayerRequests.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/challenges/BronzeModel.h"
#include "combat/challenges/LimitModel.h"
#include "combat/challenges/TowerModel.h"
#include "combat/fight/GamePlayModel.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/ReinModel.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/gifts/GboxModel.h"
#include "liveops/tasks/TaskModel.h"
#include "liveops/vip/VipModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveJson.h"
#include "persistence/server/GameService.h"
#include "persistence/server/InviteModel.h"
#include "persistence/tracking/LogService.h"

namespace {

// Bounds on what a configuration reply may hand the models.
constexpr size_t kMaxRows = 256;
// Limits are inclusive, and this one counts bytes: 512 bytes hold about 170 Chinese characters in
// UTF-8.
constexpr size_t kMaxText = 512;
// Counts single numbers, so 96 allows 32 goods triples per shop row.
constexpr size_t kMaxGoods = 96;
constexpr int32_t kMaxCardDays = 36600;
constexpr int32_t kMaxAdverts = 100000;

std::string Decimal(int64_t v) { return std::to_string(v); }

// The result is a view into the caller's text and must not outlive it. Text made only of blanks
// gives an empty view.
std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Only an absent key throws. A key that is present with null is returned, and the caller decides
// whether null is acceptable.
const JsonValue& Need(const JsonValue& obj, std::string_view key) {
  const JsonValue* v = obj.Find(key);
  if (!v) throw ReplyFault("an entry has no \"" + std::string(key) + "\"");
  return *v;
}

// GameService::Int takes a member, so the value is wrapped in one. Array elements have no key of
// their own and are read under the key of their array.
int32_t IntOf(const JsonValue& v, std::string_view key) { return GameService::Int(JsonMember{std::string(key), v}); }

// Used for prices, amounts and goods numbers, where zero is allowed but a negative value ends the
// reading with a ReplyFault.
int32_t CountOf(const JsonValue& v, std::string_view key) {
  int32_t n = IntOf(v, key);
  if (n < 0) throw ReplyFault("\"" + std::string(key) + "\" is negative");
  return n;
}

std::string TextOf(const JsonValue& v, std::string_view key) {
  std::string t = GameService::Text(JsonMember{std::string(key), v});
  if (t.size() > kMaxText) throw ReplyFault("\"" + std::string(key) + "\" is too long");
  return t;
}

// Checks the size before any element is read and returns the array itself, not a copy, so the
// value must outlive the loop over it.
const std::vector<JsonValue>& ArrayOf(const JsonValue& v, std::string_view key, size_t most) {
  if (!v.IsArray()) throw ReplyFault("\"" + std::string(key) + "\" is not an array");
  if (v.items.size() > most) throw ReplyFault("\"" + std::string(key) + "\" has too many entries");
  return v.items;
}

// One bad element throws before anything is returned, so a period assigned from this call keeps
// its old value.
std::vector<std::string> Texts(const JsonValue& v, std::string_view key) {
  std::vector<std::string> out;
  for (const JsonValue& e : ArrayOf(v, key, kMaxRows)) out.push_back(TextOf(e, key));
  return out;
}

// The compact text of a value as the authenticator takes it.
void WriteValue(JsonWriter& w, const JsonValue& v, std::string& out) {
  // Accepts null, integers up to the int64 maximum, strings, and arrays and objects of these;
  // anything else throws. Members are written in the order the parsed reply holds them, without
  // sorting, because a different order would give a different signed text.
  switch (v.kind) {
    case JsonValue::Kind::Null: w.Null(); break;
    case JsonValue::Kind::Bool: throw ReplyFault("a value of the signed part is a boolean");
    case JsonValue::Kind::Float: throw ReplyFault("a value of the signed part is not an integer");
    case JsonValue::Kind::Int: w.Int(v.i); break;
    // The writer takes a signed number, so a larger value would come out negative and change the
    // signed text.
    case JsonValue::Kind::UInt:
      if (v.u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        throw ReplyFault("a value of the signed part is too large");
      w.Int(static_cast<int64_t>(v.u));
      break;
    case JsonValue::Kind::String: w.String(v.str); break;
    case JsonValue::Kind::Array:
      w.BeginArray();
      // The nested call uses the same writer, so the nested values land in the same text at the
      // right depth.
      for (const JsonValue& e : v.items) WriteValue(w, e, out);
      w.EndArray();
      break;
    case JsonValue::Kind::Object:
      w.BeginObject();
      for (const JsonMember& m : v.members) {
        w.Key(m.key);
        WriteValue(w, m.value, out);
      }
      w.EndObject();
      break;
  }
}

// The list is returned only when every row has passed; a fault in the last row throws away the
// rows before it. Ids and types may be negative, while goods numbers and prices may not.
std::vector<std::shared_ptr<VdShopVo>> ReadVdShop(const JsonValue& gb) {
  std::vector<std::shared_ptr<VdShopVo>> list;
  for (const JsonValue& e : ArrayOf(gb, "gb", kMaxRows)) {
    if (!e.IsObject()) throw ReplyFault("a voucher-shop row is not an object");
    auto vo = std::make_shared<VdShopVo>();
    vo->id = IntOf(Need(e, "id"), "id");
    vo->name = TextOf(Need(e, "name"), "name");
    vo->type = IntOf(Need(e, "type"), "type");
    const std::vector<JsonValue>& goods = ArrayOf(Need(e, "goods"), "goods", kMaxGoods);
    // The list is kept flat, so a length such as 7 would leave a last entry that readers stepping
    // by three could not complete.
    if (goods.size() % 3 != 0) throw ReplyFault("\"goods\" is not a list of triples");
    for (const JsonValue& g : goods) vo->goods.push_back(CountOf(g, "goods"));
    vo->price = CountOf(Need(e, "price"), "price");
    list.push_back(std::move(vo));
  }
  return list;
}

std::vector<std::shared_ptr<ActivityVo>> ReadActivities(const JsonValue& activity) {
  std::vector<std::shared_ptr<ActivityVo>> list;
  for (const JsonValue& e : ArrayOf(activity, "activity", kMaxRows)) {
    if (!e.IsObject()) throw ReplyFault("an activity is not an object");
    auto vo = std::make_shared<ActivityVo>();
    vo->id = IntOf(Need(e, "id"), "id");
    vo->name = TextOf(Need(e, "name"), "name");
    vo->type = IntOf(Need(e, "type"), "type");
    // The period and gifts keys must both be present, but either may be null, which leaves that
    // list of the activity as it was constructed.
    const JsonValue& period = Need(e, "period");
    if (!period.IsNull()) vo->period = Texts(period, "period");
    const JsonValue& gifts = Need(e, "gifts");
    if (!gifts.IsNull()) {
      for (const JsonValue& g : ArrayOf(gifts, "gifts", kMaxRows)) {
        if (!g.IsObject()) throw ReplyFault("a gift is not an object");
        auto gift = std::make_shared<ActivityGiftVo>();
        gift->id = IntOf(Need(g, "id"), "id");
        gift->name = TextOf(Need(g, "name"), "name");
        gift->desc = TextOf(Need(g, "desc"), "desc");
        gift->type = IntOf(Need(g, "type"), "type");
        gift->gold = CountOf(Need(g, "gold"), "gold");
        gift->gbox = CountOf(Need(g, "gbox"), "gbox");
        gift->price = CountOf(Need(g, "price"), "price");
        gift->num = CountOf(Need(g, "num"), "num");
        vo->gifts.push_back(std::move(gift));
      }
    }
    list.push_back(std::move(vo));
  }
  return list;
}

// Switches and periods take effect as the members are walked, so a fault further on keeps those
// already set. The shop, the activities and the authenticator are only noted in the loop and used
// after it, because the check needs several of them and they may come in any order.
void OnServerConfig(const JsonValue& reply) {
  // These point into the reply and are valid only during this call.
  const JsonValue* gb = nullptr;
  const JsonValue* vr = nullptr;
  const JsonValue* activity = nullptr;
  std::string tastws;
  for (const JsonMember& m : reply.members) {
    const std::string& k = m.key;
    if (k == "openxw") ActivityModel::xinwu_activity = GameService::Int(m);
    else if (k == "opence") ActivityModel::consume_activity = GameService::Int(m);
    else if (k == "openhd") ActivityModel::task_activity = GameService::Int(m);
    else if (k == "openwlc") ActivityModel::wlc_activity = GameService::Int(m);
    else if (k == "xwperiod") ActivityModel::xinwu_period = Texts(m.value, k);
    else if (k == "hdperiod") ActivityModel::task_period = Texts(m.value, k);
    else if (k == "remoteconsume") {
      // The new value is stored before the event is raised, so handlers that read it see the
      // current one, and the tasks are reset after those handlers have run.
      SaveDataModel::Ist().remoteconsume = GameService::Int(m);
      GameService::Event_Version_Update.Invoke();
      TaskModel::Ist().ResetTask(SaveDataModel::Ist().remoteconsume);
    } else if (k == "gb") gb = &m.value;
    else if (k == "vr") vr = &m.value;
    else if (k == "activity") activity = &m.value;
    else if (k == "tastws") tastws = GameService::Text(m);
  }
  // A reply that lacks the shop, "vr" or the authenticator is complete without them: the shop and
  // the activities stay as they are, and no warning is logged.
  if (!gb || !vr || tastws.empty()) return;
  if (!GameService::Authentic({SignedText(*gb), SignedText(*vr)}, tastws)) {
    engine::Log::Warn("GameService /server_config.php: the voucher shop and the activities are not authentic");
    return;
  }
  // The rows are read completely before the model is touched. A fault in the activities below
  // comes after this call, so the new shop stays in place.
  VipModel::Ist().SetVdShop(ReadVdShop(*gb));
  if (activity && !activity->IsNull()) GboxModel::Ist().SetData(ReadActivities(*activity));
}

// A reply text read as the common frame reads it: trimmed, a JSON object, walked until a
// value of the wrong type.
void WalkText(const std::string& path, std::string_view text, const std::function<void(const JsonValue&)>& walk) {
  JsonValue reply;
  std::string error;
  if (!ParseJson(text, reply, error) || !reply.IsObject()) {
    engine::Log::Warn("GameService " + path + ": the reply is not a JSON object");
    return;
  }
  // Turns a ReplyFault thrown at any depth of the walk into one warning. What the walk set before
  // the fault is not undone, so handlers that need all or nothing must collect first and apply
  // last, as OnPlayer does.
  try {
    walk(reply);
  } catch (const ReplyFault& f) {
    engine::Log::Warn("GameService " + path + ": " + f.what() + "; the rest of the reply is ignored");
  }
}

// Collects everything before acting, so VipModel changes only after the result, the authenticator
// and the ranges have passed.
void OnPlayer(const JsonValue& reply) {
  // A missing number stays 0 and is checked as "0", so leaving out a key and sending 0 give the
  // same result.
  int32_t res = 0, on = 0, day = 0, advnum = 0;
  std::string tastws;
  for (const JsonMember& m : reply.members) {
    const std::string& k = m.key;
    if (k == "res") res = GameService::Int(m);
    else if (k == "on") on = GameService::Int(m);
    else if (k == "day") day = GameService::Int(m);
    else if (k == "advnum") advnum = GameService::Int(m);
    else if (k == "tastws") tastws = GameService::Text(m);
  }
  if (res != 1) return;
  // The order of the parts is fixed: on 1, day 30 and advnum 5 are checked as the local key, "1",
  // "30", "5".
  if (!GameService::Authentic({ConfigManager::localKey, Decimal(on), Decimal(day), Decimal(advnum)}, tastws)) return;
  // The limits themselves are allowed: day 36600 passes and 36601 drops the whole card state.
  if (on < 0 || on > 1 || day < 0 || day > kMaxCardDays || advnum < 0 || advnum > kMaxAdverts) {
    engine::Log::Warn("GameService /player.php: the card state is out of range");
    return;
  }
  VipModel::Ist().UpdateData(on, day, advnum);
}

// The naming reply. Mended: the name is taken, and a rename charged, only when the reply is
// authentic ("tastws" over the local key, the name and the request's "ts"), so that a forged
// or replayed reply can neither take gems nor set a name the server did not accept.
void OnReg(const JsonValue& reply, const std::string& name, const std::string& ts) {
  std::string tastws;
  // A separate first pass finds the authenticator, since "res" may come before it in the reply. A
  // value that is not a string is ignored here and leaves it empty.
  for (const JsonMember& m : reply.members)
    if (m.key == "tastws" && m.value.kind == JsonValue::Kind::String) tastws = m.value.str;
  const bool authentic = GameService::Authentic({ConfigManager::localKey, name, ts}, tastws);
  for (const JsonMember& m : reply.members) {
    if (m.key == "res") {
      // A refusal goes on to the next member instead of returning, so a "msg" that explains it is
      // still shown.
      if (GameService::Int(m) != 1) continue;
      if (!authentic) {
        engine::Log::Warn("GameService /reg.php: the naming reply is not authentic");
        continue;
      }
      // A nickname already set means a rename, which costs gems; the first naming is free. This
      // must be tested before the nickname is overwritten below.
      if (!ConfigManager::nickname.empty()) {
        GameModel& wallet = GameModel::Ist();
        // The charge is held between zero and the gems owned. If the price were 100, a wallet of
        // 40 would pay 40 and a negative one nothing.
        wallet.CostGem(std::min<int64_t>(GameModel::NAME_GEM, std::max<int64_t>(wallet.gem, 0)));
      }
      // The name is set before the save and the upload that follow, because Player_data sends
      // ConfigManager::nickname. The charge comes earlier still, so the upload reports the reduced
      // gems.
      ConfigManager::nickname = name;
      HeroModel::Ist().ChangeName(name);
      SaveDataModel::SaveGame();
      GameService::Player_data();
    } else if (m.key == "msg") {
      MessageModel::Show(TextOf(m.value, m.key));
    }
  }
}

// Takes any pointer-like stone; an empty slot counts as level 0.
int32_t StoneLevel(const auto& stone) { return stone ? stone->level : 0; }

int32_t BronzeLevel() { return BronzeModel::Ist().bronzeLevel; }

}  // namespace

// Throws ReplyFault when the value holds something WriteValue refuses, so call it where that is
// caught. The text is written as JSON first and unescaped as a whole at the end, not string by
// string.
std::string SignedText(const JsonValue& value) {
  std::string text;
  JsonWriter w(text);
  WriteValue(w, value, text);
  return engine::UnescapeJsonText(text);
}

// Counts the lead bytes only: "a", a Chinese character and an emoji are 1 + 3 + 4 bytes and give 1
// + 1 + 2 = 4.
size_t Utf16Length(std::string_view utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // Where char is signed, bytes from 0x80 up are negative, and the comparison with 0xF0 would
    // fail without this cast.
    const auto b = static_cast<unsigned char>(utf8[i]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte
    // A lead byte from 0xF0 starts a four-byte sequence, a character above U+FFFF, which takes two
    // UTF-16 units.
    n += b >= 0xF0 ? 2 : 1;
  }
  return n;
}

void GameService::SerCfg() {
  // Taken when the request is sent, not when the reply arrives.
  loginTime = static_cast<float>(engine::Time::time());
  Send("SerCfg", "/server_config.php",
       {{"ts", Decimal(TimerModel::NowTime())},
        {"k1", ConfigManager::UsKey()},
        {"k2", ConfigManager::localKey},
        {"ver", Decimal(SaveDataModel::version)},
        {"aid", AppId()},
        {"server", ConfigManager::servercode}},
       &OnServerConfig);
}

void GameService::Player() {
  // Read once because the same id is both sent as a field and signed in "mkey"; the two must
  // agree.
  const std::string aid = AppId();
  // Asks for the raw body, because the answer may be the bare word "error", which is not a JSON
  // object.
  SendText("Player", "/player.php",
           {{"uskey", ConfigManager::UsKey()},
            {"lskey", ConfigManager::localKey},
            {"aid", aid},
            {"mkey", Sign({aid, ConfigManager::localKey})},
            {"server", ConfigManager::servercode}},
           [](bool ok, const std::string& body) {
             // A failed request ends silently. The toast below is only for a request that
             // succeeded but brought no record.
             if (!ok) return;
             std::string_view text = Trim(body);
             if (text.empty() || text == "error") {
               MessageModel::Show("玩家数据不存在");
               return;
             }
             WalkText("/player.php", text, &OnPlayer);
           });
}

void GameService::Player_data() {
  // When uploads are off, nothing below happens either: the attack count is not reset and no log
  // record is written.
  if (UpPlayer == 0) return;
  // The hero may not exist yet; its level, powers and stone levels are then sent as 0, so the
  // upload still has all its fields.
  const auto& hero = HeroModel::Ist().data;
  const int32_t lv = hero ? hero->level : 0;
  const int64_t bp = hero ? hero->power : 0;
  const int64_t bp0 = hero ? hero->bpow : 0;
  const int32_t life = hero ? StoneLevel(hero->lifeStone) : 0;
  const int32_t def = hero ? StoneLevel(hero->defStone) : 0;
  const int32_t as1 = hero ? StoneLevel(hero->atkStone1) : 0;
  const int32_t as2 = hero ? StoneLevel(hero->atkStone2) : 0;
  const int32_t as3 = hero ? StoneLevel(hero->atkStone3) : 0;
  const int32_t as4 = hero ? StoneLevel(hero->atkStone4) : 0;
  const GameModel& w = GameModel::Ist();
  const GoodsModel& goods = GoodsModel::Ist();
  const int32_t star = EquipModel::Ist().StarNum();
  const int32_t soul = ForgeModel::Ist().SoulNum();
  // Whole seconds since StartTime: 59.9 becomes 59. The result is clamped before the cast, since
  // converting a double outside the 32-bit range is undefined, and a time before the start counts
  // as 0.
  const double played = std::floor(engine::Time::time() - static_cast<double>(GameModel::StartTime));
  const int32_t ontime = played <= 0              ? 0
                         : played >= 2147483647.0 ? std::numeric_limits<int32_t>::max()
                                                  : static_cast<int32_t>(played);
  // Read and then zeroed, so each upload carries the attacks counted since the one before. Reading
  // after the reset would send 0.
  const int32_t atks = GamePlayModel::hero_atk_num;
  GamePlayModel::hero_atk_num = 0;
  // One reading serves both the upload and the log record, which therefore carry the same time.
  const int32_t now = TimerModel::NowTime();
  // The stone levels go out as def in "c1" and life in "c2", while the log call below takes life
  // first. The first attack stone is sent twice, as "d4" and "as1". Reading the invite key here
  // draws it if no upload has done so yet.
  Send("Player_data", "/player_data.php",
       {{"uskey", ConfigManager::UsKey()},
        {"lskey", ConfigManager::localKey},
        {"pkey", ConfigManager::pKey},
        {"ver", Decimal(SaveDataModel::version)},
        {"lv", Decimal(lv)},
        {"bp", Decimal(bp)},
        {"gem", Decimal(w.gem)},
        {"gold", Decimal(w.gold)},
        {"voucher", Decimal(w.voucher)},
        {"ora", Decimal(goods.GetBigNum(GoodsModel::ORANGE_STONE))},
        {"red", Decimal(goods.GetBigNum(GoodsModel::RED_STONE))},
        {"tlv", Decimal(TowerModel::Ist().towerLevel)},
        {"b0", Decimal(GameModel::first_adv)},
        {"b1", Decimal(GameModel::gem_adv)},
        {"b2", Decimal(GameModel::elite_adv)},
        {"b3", Decimal(GameModel::boss_adv)},
        {"b4", Decimal(GameModel::shop_adv)},
        {"c1", Decimal(def)},
        {"c2", Decimal(life)},
        {"c3", Decimal(star)},
        {"c4", Decimal(soul)},
        {"ontime", Decimal(ontime)},
        {"ts", Decimal(now)},
        {"ikey", InviteModel::Ist().iKey()},
        {"aid", AppId()},
        {"adv", Decimal(GameModel::adv_num)},
        {"bgold", Decimal(GameModel::cost_gold)},
        {"bgem", Decimal(GameModel::cost_gem)},
        {"nickname", ConfigManager::nickname},
        {"atks", Decimal(atks)},
        {"bp0", Decimal(bp0)},
        {"d0", "0"},
        {"d1", "0"},
        {"d2", Decimal(goods.GetBigNum(GoodsModel::MQU_ID))},
        {"d3", Decimal(goods.GetBigNum(GoodsModel::MMK_ID))},
        {"d4", Decimal(as1)},
        {"as1", Decimal(as1)},
        {"as2", Decimal(as2)},
        {"as3", Decimal(as3)},
        {"as4", Decimal(as4)},
        {"gong", Decimal(goods.GetBigNum(GoodsModel::GONG_PAGE))},
        {"hgong", Decimal(goods.GetBigNum(GoodsModel::HIGH_GONG_PAGE))},
        {"stone", Decimal(w.stone)},
        {"mineral", Decimal(w.mineral)},
        {"timber", Decimal(w.timber)},
        {"pelt", Decimal(w.pelt)},
        {"blv", Decimal(BronzeLevel())},
        {"rein", Decimal(ReinModel::Ist().data ? ReinModel::Ist().data->level : 0)},
        {"reinElv", Decimal(ReinModel::Ist().Elv())},
        {"server", ConfigManager::servercode}},
       [](const JsonValue&) {});
  // The log service may be absent; the upload has already been handed over by then and does not
  // depend on it.
  if (LogService* log = LogService::Ist()) {
    const VipModel& vip = VipModel::Ist();
    // The arguments are matched by position and are nearly all numbers, so a swapped pair would
    // still compile. Gold comes before gems here, the opposite of the upload.
    log->LoggerUser(99, now, lv, bp, w.gold, w.gem, w.voucher, GameModel::cost_gold, GameModel::cost_gem, vip.rmb,
                    goods.GetBigNum(13), goods.GetBigNum(17), goods.GetBigNum(19), goods.GetBigNum(101),
                    goods.GetBigNum(102), goods.GetBigNum(103), goods.GetBigNum(104), goods.GetBigNum(105), ontime,
                    life, def, as1, as2, as3, as4, star, soul, vip.level, LimitModel::Ist().limitLevel, "");
  }
}

// True means that the name passed the local checks and the request was handed over, not that the
// server accepted it. The name changes only in OnReg, once an authentic reply has arrived.
bool GameService::Reg(const std::string& name) {
  if (name.empty()) {
    Alert::Show("请输入名字");
    return false;
  }
  // The limit counts UTF-16 units, so an emoji outside the basic plane uses two of them.
  if (Utf16Length(name) > kMaxNameLength) {
    Alert::Show("不能超过20字符");
    return false;
  }
  // The same text is sent, signed in "mkey" and kept for checking the reply. A second reading of
  // the clock could differ, and an authentic reply would then fail.
  const std::string ts = Decimal(TimerModel::NowTime());
  SendText("Reg", "/reg.php",
           {{"uskey", ConfigManager::UsKey()},
            {"lskey", ConfigManager::localKey},
            {"name", name},
            {"ts", ts},
            {"mkey", Sign({ConfigManager::localKey, ts})},
            {"aid", AppId()},
            {"server", ConfigManager::servercode}},
           [name, ts](bool ok, const std::string& body) {
             // A failed request is treated like an empty body, so both skip the walk and go
             // straight to the event.
             std::string_view text = ok ? Trim(body) : std::string_view();
             // Capturing by reference is enough here because WalkText calls the handler before it
             // returns. The outer callback runs after Reg may have ended, so it holds copies of
             // the name and the time.
             if (!text.empty()) WalkText("/reg.php", text, [&](const JsonValue& r) { OnReg(r, name, ts); });
             // Raised after refusals, unreadable replies and failed requests too, so a listener
             // must look at the nickname to learn whether it changed.
             Event_Reg_OK.Invoke();
           });
  return true;
}
