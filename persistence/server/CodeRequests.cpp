// Card codes, store gift codes, server credit and team rewards.
//
// Nothing of a code, a key or a reply text goes to the log: the frame logs the path and the
// reply's length, the gift-code request its length and the service's host and path. Amounts a
// reply grants must be positive and within range: an entry outside is skipped (a card state or
// a balance outside is not applied).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Digest.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "liveops/vip/VipModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveJson.h"
#include "persistence/server/GameService.h"

namespace {

constexpr int32_t kMaxCardDays = 36600;
constexpr int32_t kMaxGiftNumber = 1000000;
// One unit of goods 4 in a gift counts as 100,000,000. At the largest accepted number, 1,000,000,
// the product is 10^14, which needs the 64-bit type.
constexpr int64_t kExpPerGift = 100000000;
constexpr size_t kMaxGiftEntries = 64;
constexpr size_t kMaxMessage = 512;
// Team rewards come as groups of three values, so this allows 64 groups.
constexpr size_t kMaxRewardValues = 3 * 64;
constexpr const char* kGiftPath = "/api/v1.0/cdk/game/submit-simple";

std::string Decimal(int64_t v) { return std::to_string(v); }

// Returns a view into the argument, so the caller's text must outlive the result. A text of
// nothing but white space gives an empty view.
std::string_view TrimSpace(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::string ClientId() { return engine::Settings::String("store.clientId"); }

// The gift-code service's address; empty while no host is set.
std::string GiftUrl() {
  // Trailing slashes go because kGiftPath begins with one. A host that names its own scheme keeps
  // it; otherwise https is put in front.
  std::string host = engine::Settings::String("store.giftHost");
  while (!host.empty() && host.back() == '/') host.pop_back();
  if (host.empty()) return {};
  if (host.find("://") == std::string::npos) host = "https://" + host;
  return host + kGiftPath;
}

// Serves both directions: GiftRequest signs with it, and OnGiftReply recomputes it from the
// reply's own timestamp and nonce. The parts are joined without separators, so time 12 and nonce
// "ab" start the text as "12ab".
std::string GiftSign(std::string_view t, std::string_view nonce) {
  return SaveDataModel::Sha1EncryptCode(std::string(t) + std::string(nonce) + ClientId());
}

// A reply text read as a JSON object; false for anything else.
bool ObjectOf(std::string_view text, JsonValue& out) {
  std::string error;
  return ParseJson(TrimSpace(text), out, error) && out.IsObject();
}

// A missing key and a value of another kind both give null, so callers need one test. The pointer
// leads into obj and is valid only as long as obj is.
const JsonValue* TextMember(const JsonValue& obj, std::string_view key) {
  const JsonValue* v = obj.Find(key);
  return v && v->kind == JsonValue::Kind::String ? v : nullptr;
}

// A JSON integer as a 64-bit value.
std::optional<int64_t> Int64Of(const JsonValue* v) {
  // Null is accepted, so the result of Find can be passed in directly.
  if (!v) return std::nullopt;
  if (v->kind == JsonValue::Kind::Int) return v->i;
  // A larger unsigned value would turn negative in the cast; it counts as absent instead.
  if (v->kind == JsonValue::Kind::UInt && v->u <= static_cast<uint64_t>(INT64_MAX)) return static_cast<int64_t>(v->u);
  return std::nullopt;
}

// The goods id of a store item name; 0 for a name outside the store's list.
int32_t GiftGoods(std::string_view name) {
  // No item has the id 0, which leaves it free to mean "unknown name"; GrantGifts skips such an
  // entry.
  static constexpr std::pair<std::string_view, int32_t> kItems[] = {
      {"gem", GoodsModel::GEM_ID}, {"exp", 4},           {"voucher-128", 903}, {"voucher-328", 905},
      {"voucher-388", 906},        {"voucher-648", 907}, {"yks", 17}};
  for (const auto& [n, id] : kItems)
    if (n == name) return id;
  return 0;
}

// Grants entry by entry and looks at no more than the first 64. A malformed entry ends the loop,
// while an unknown name or a number out of range skips just that entry. What was granted before
// either stays granted.
void GrantGifts(const JsonValue& content) {
  MixList list;
  for (size_t i = 0; i < content.items.size() && i < kMaxGiftEntries; ++i) {
    const JsonValue& e = content.items[i];
    const JsonValue* name = e.IsObject() ? TextMember(e, "name") : nullptr;
    std::optional<int64_t> number = e.IsObject() ? Int64Of(e.Find("number")) : std::nullopt;
    if (!name || !number) {
      engine::Log::Warn("GameService gift code: an entry lacks its name or number; the rest is ignored");
      break;
    }
    const int32_t goods = GiftGoods(name->str);
    if (goods == 0) continue;
    if (*number < 1 || *number > kMaxGiftNumber) {
      engine::Log::Warn("GameService gift code: an item's number is out of range");
      continue;
    }
    // The range test above keeps this product far from overflow: a number of 3 for goods 4 gives
    // 300,000,000.
    const int64_t count = goods == 4 ? *number * kExpPerGift : *number;
    auto entry = std::make_shared<MixVo>();
    entry->gvo = std::make_shared<GoodsVo>(goods, count);
    list.push_back(entry);
    // Gems go to the gem balance, other goods to the bag. The cast loses nothing, as a gem count
    // is at most 1,000,000 here. The bag gets a GoodsVo of its own, not the one in the display
    // list.
    if (goods == GoodsModel::GEM_ID) GameModel::Ist().AddGem(static_cast<int32_t>(count));
    else GoodsModel::Ist().AddData(std::make_shared<GoodsVo>(goods, count));
    // Saved inside the loop, so each grant is saved before the next entry is looked at.
    SaveDataModel::SaveNow();
    MessageModel::Show("领取礼包成功！");
  }
  // Only displays what the loop has already granted; with no entry granted there is no window.
  if (!list.empty()) Reward::Show("礼包奖励", list, "确定", true);
}

// The tests run from transport to content, and GrantGifts is reached only when all of them pass.
// Most early returns change nothing but the log; a failed request may also show the service's
// message.
void OnGiftReply(const std::string& url, const engine::HttpResponse& r) {
  engine::Log::Debug(engine::Http::LogName(url) + "返回内容：" + Decimal(static_cast<int64_t>(r.body.size())) +
                     " bytes");
  JsonValue reply;
  if (!r.ok()) {
    engine::Log::Warn("GameService gift code: " + (r.error.empty() ? "status " + Decimal(r.status) : r.error));
    // A failed request can still carry a JSON body with a reason for the player. A message over
    // 512 bytes is not shown.
    if (!ObjectOf(r.body, reply)) return;
    if (const JsonValue* m = TextMember(reply, "message"); m && m->str.size() <= kMaxMessage)
      MessageModel::Show("领取礼包错误！" + m->str);
    return;
  }
  if (!ObjectOf(r.body, reply)) return;
  const JsonValue* success = reply.Find("success");
  // Missing, not a boolean, or false: each ends the handling silently.
  if (!success || success->kind != JsonValue::Kind::Bool || !success->boolean) return;
  std::optional<int64_t> ts = Int64Of(reply.Find("timestamp"));
  const JsonValue* nonce = TextMember(reply, "nonce_str");
  const JsonValue* sign = TextMember(reply, "sign");
  // The timestamp is turned back into decimal text before signing, so it must have arrived as an
  // integer; one sent as a text fails at !ts.
  if (!ts || !nonce || !sign || !engine::Digest::EqualConstantTime(GiftSign(Decimal(*ts), nonce->str), sign->str)) {
    engine::Log::Warn("GameService gift code: the reply's signature does not match");
    return;
  }
  // The list is JSON inside a JSON text, so it is parsed a second time.
  const JsonValue* content = TextMember(reply, "content");
  JsonValue items;
  std::string error;
  if (!content || !ParseJson(content->str, items, error) || !items.IsArray()) {
    engine::Log::Warn("GameService gift code: the reply's content is no list");
    return;
  }
  GrantGifts(items);
}

// Members can come in any order, so all are collected first and judged after the loop. The two
// have-flags tell a missing "on" or "day" from a real 0.
void OnCard(const JsonValue& reply) {
  int32_t res = 0, on = 0, day = 0;
  bool haveOn = false, haveDay = false;
  std::string tastws;
  for (const JsonMember& m : reply.members) {
    const std::string& k = m.key;
    if (k == "res") res = GameService::Int(m);
    else if (k == "on") {
      on = GameService::Int(m);
      haveOn = true;
    } else if (k == "day") {
      day = GameService::Int(m);
      haveDay = true;
    } else if (k == "tastws") tastws = GameService::Text(m);
  }
  switch (res) {
    case 1:
      // The order of the values matters: for key "K", on 1 and day 30 the digest is taken over
      // "K130" plus the reply salt. A mismatch ends without a message.
      if (!haveOn || !haveDay || !GameService::Authentic({ConfigManager::localKey, Decimal(on), Decimal(day)}, tastws))
        return;
      // Accepted are on 0 or 1 and 0 to 36600 days, both ends included.
      if (on < 0 || on > 1 || day < 0 || day > kMaxCardDays) {
        engine::Log::Warn("GameService /card.php: the card state is out of range");
        return;
      }
      VipModel::Ist().UpdateCardData(on, day);
      MessageModel::Show("兑换成功");
      break;
    case 2: MessageModel::Show("不能为空"); break;
    case 3: MessageModel::Show("无效的码"); break;
    case 4: MessageModel::Show("兑换码无效"); break;
    default: break;
  }
}

// Collects the members first, then checks and applies them together.
void OnCreditQuery(const JsonValue& reply) {
  int32_t res = 0, dungeon = 0, adv = 0, stope = 0;
  bool haveDungeon = false;
  std::optional<std::string> tastws;
  for (const JsonMember& m : reply.members) {
    const std::string& k = m.key;
    if (k == "res") res = GameService::Int(m);
    else if (k == "dungeon") {
      dungeon = GameService::Int(m);
      haveDungeon = true;
    } else if (k == "adv") adv = GameService::Int(m);
    else if (k == "stope") stope = GameService::Int(m);
    else if (k == "tastws") tastws = GameService::Text(m);
  }
  // The optional tells a missing "tastws" from an empty one; a missing one ends the handling
  // quietly, before the "dungeon" test can throw.
  if (res != 1 || !tastws) return;
  // Only "dungeon" is required. A missing "adv" or "stope" counts as 0 and is written to the
  // wallet as 0. Send catches the fault and logs it.
  if (!haveDungeon) throw ReplyFault("the credit reply has no \"dungeon\"");
  if (!GameService::Authentic({ConfigManager::localKey, Decimal(dungeon), Decimal(adv)}, *tastws)) return;
  // All three are tested before the first UpdateData, so one negative balance leaves the whole
  // wallet as it was.
  if (dungeon < 0 || adv < 0 || stope < 0) {
    engine::Log::Warn("GameService /credit/credit_query.php: a balance is negative");
    return;
  }
  GameModel& w = GameModel::Ist();
  w.UpdateData("dungeon", dungeon);
  w.UpdateData("adv", adv);
  w.UpdateData("stope", stope);
}

// Handles up to three balances in one reply, each judged on its own against the same "tastws".
void OnCostCredit(const JsonValue& reply) {
  int32_t res = 0, shopid = 0;
  bool haveN = false, haveShop = false;
  // Indexed in step with kKeys; an empty slot means the reply did not name that balance.
  std::optional<int32_t> vals[3];  // dungeon, luckbox, stope
  static constexpr const char* kKeys[3] = {"dungeon", "luckbox", "stope"};
  std::string tastws;
  for (const JsonMember& m : reply.members) {
    const std::string& k = m.key;
    if (k == "res") res = GameService::Int(m);
    else if (k == "n") {
      // The value is dropped; the call is there for its type check, which throws when "n" is not a
      // 32-bit integer.
      GameService::Int(m);
      haveN = true;
    } else if (k == "shopid") {
      shopid = GameService::Int(m);
      haveShop = true;
    } else if (k == "tastws") tastws = GameService::Text(m);
    // Stands outside the else chain and runs for each member. A key that comes twice leaves its
    // last value.
    for (int i = 0; i < 3; ++i)
      if (k == kKeys[i]) vals[i] = GameService::Int(m);
  }
  if (res != 1) return;
  if (!haveN || !haveShop) throw ReplyFault("the spending reply lacks \"n\" or \"shopid\"");
  for (int i = 0; i < 3; ++i) {
    // The digest covers one balance. With key "K", dungeon 40, stope 7 and a "tastws" made over
    // "K40", dungeon is applied and stope is passed over.
    if (!vals[i] || !GameService::Authentic({ConfigManager::localKey, Decimal(*vals[i])}, tastws)) continue;
    if (*vals[i] < 0) {
      engine::Log::Warn("GameService /credit/credit_new.php: a balance is negative");
      continue;
    }
    GameModel::Ist().CallCostCredit(shopid, kKeys[i], *vals[i]);
  }
}

void OnTeamReward(const JsonValue& reply) {
  int32_t res = 0;
  // Points into the reply, which lives until this handler returns.
  const JsonValue* reward = nullptr;
  for (const JsonMember& m : reply.members) {
    if (m.key == "res") res = GameService::Int(m);
    else if (m.key == "reward") reward = &m.value;
  }
  if (res != 1 || !reward || !reward->IsArray()) return;
  if (reward->items.size() > kMaxRewardValues) throw ReplyFault("\"reward\" has too many entries");
  std::vector<int32_t> values;
  // The whole array is converted before anything is granted, so one value of the wrong type throws
  // with the bag untouched. Int takes a member, hence the wrapping; its key names the value in the
  // fault text.
  for (const JsonValue& v : reward->items) values.push_back(GameService::Int(JsonMember{"reward", v}));
  MixList list;
  // Each group is goods id, count and a third value that is not used. An incomplete group at the
  // end is dropped: seven values give groups at 0 and 3, and at 6 the test 8 < 7 fails.
  for (size_t i = 0; i + 2 < values.size(); i += 3) {
    if (values[i] < 1 || values[i + 1] < 1) {
      engine::Log::Warn("GameService /social/team_reward_new.php: a reward is not a positive goods count");
      continue;
    }
    auto entry = std::make_shared<MixVo>();
    entry->gvo = std::make_shared<GoodsVo>(values[i], values[i + 1]);
    list.push_back(entry);
  }
  // With no usable group there is neither a save nor a success message.
  if (list.empty()) return;
  // The goods must be in the bag before SaveNow, or the save would lack them.
  GoodsModel::Ist().AddList(list);
  SaveDataModel::SaveNow();
  Alert::Show("领取成功!");
}

}  // namespace

// The signature covers the local key and then the code, exactly as typed; OnCard handles the
// result.
void GameService::Card(const std::string& cardKey) {
  const std::string& lk = ConfigManager::localKey;
  Send("Card", "/card.php",
       {{"lk", lk}, {"k", cardKey}, {"mkey", Sign({lk, cardKey})}, {"server", ConfigManager::servercode}}, &OnCard);
}

std::string GameService::GiftRequest(const std::string& key, int32_t t, const std::string& nonce) {
  const std::string& code = ConfigManager::servercode;
  std::string json;
  JsonWriter w(json);
  w.BeginObject();
  w.Key("character_id");
  // On server "default" the id is the local key alone; on server "s2" with key "K" it is "s2-K".
  w.String(code == "default" ? ConfigManager::localKey : code + "-" + ConfigManager::localKey);
  w.Key("timestamp");
  w.Int(t);
  w.Key("gift_code");
  w.String(TrimSpace(key));
  w.Key("client_id");
  w.String(ClientId());
  w.Key("nonce_str");
  w.String(nonce);
  w.Key("sign");
  // Must use the same t and nonce as the fields above, as the signature is computed from them.
  w.String(GiftSign(Decimal(t), nonce));
  w.EndObject();
  return json;
}

void GameService::CostTaptapGift(const std::string& key) {
  std::string json = GiftRequest(key, TimerModel::NowTime(), ConfigManager::RandKey(5));
  engine::Log::Debug("JSON数据：" + Decimal(static_cast<int64_t>(json.size())) + " bytes");
  CostTaptapGiftPost(json);
}

void GameService::CostTaptapGiftPost(const std::string& jsonDataPost) {
  // Recorded here rather than in CostTaptapGift, so a request text posted directly is listed too,
  // and under the same name.
  Record("CostTaptapGift");
  const std::string url = GiftUrl();
  // The url is captured because OnGiftReply needs it for its log line.
  engine::Http::PostJson(url, jsonDataPost, [url](const engine::HttpResponse& r) { OnGiftReply(url, r); });
}

void GameService::CreditQuery() {
  const std::string& lk = ConfigManager::localKey;
  Send("CreditQuery", "/credit/credit_query.php",
       {{"lk", lk}, {"mkey", Sign({lk})}, {"server", ConfigManager::servercode}}, &OnCreditQuery);
}

// Changes no balance itself; OnCostCredit passes the new ones on when the reply comes.
void GameService::CostCredit(int32_t cost, const std::string& type, int32_t shopid) {
  const std::string shop = Decimal(shopid);
  Send("CostCredit", "/credit/credit_new.php",
       {{"lk", ConfigManager::localKey},
        {"n", Decimal(cost)},
        {"t", type},
        {"shopid", shop},
        {"mkey", Sign({shop})},
        {"server", ConfigManager::servercode}},
       &OnCostCredit);
}

std::function<void()> GameService::TeamRewardPost(engine::HttpFields form) {
  // Nothing is sent until the returned function is called, and each call sends the form again. The
  // closure owns the form, so the caller's copy need not live on.
  return [form = std::move(form)] { Send("TeamRewardPost", "/social/team_reward_new.php", form, &OnTeamReward); };
}
