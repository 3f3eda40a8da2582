// Codes and server credit: the advert-free card codes ("/card.php"), the credit balances
// ("/credit/credit_query.php", "/credit/credit_new.php"), team rewards
// ("/social/team_reward_new.php") and a stand-in of the game store's gift-code service, which
// the game reaches at a host of its own (setting "store.giftHost"; pointed here where the store
// is not reachable).
#include <openssl/rand.h>

#include <charconv>
#include <limits>

#include "engine/Digest.h"
#include "server/Codes.h"
#include "server/GameServer.h"

namespace gameserver {
namespace {

using nlohmann::ordered_json;

constexpr size_t kMaxKey = 64;
constexpr size_t kMaxCharacter = 128;
constexpr int64_t kGiftClockSlack = 3600;  // how far a gift request's time may be from the server's
constexpr const char* kGiftPath = "/api/v1.0/cdk/game/submit-simple";
// Draw relies on this having 36 characters: its 252 and 36 must change together with the length.
constexpr const char* kDrawn = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The store's item names.
constexpr const char* kGiftNames[] = {"gem", "exp", "voucher-128", "voucher-328", "voucher-388", "voucher-648", "yks"};

// Missing and empty fields both come back as an empty string, so the handlers need no null test.
// The static one is never freed, which keeps the reference valid.
const std::string& FieldOr(const Request& req, const char* name) {
  static const std::string* none = new std::string();
  const std::string* v = req.Field(name);
  return v ? *v : *none;
}

// Player keys follow the same character rule as codes: printable ASCII without spaces, at most 64
// bytes.
bool ValidKey(const std::string& key) { return !key.empty() && key.size() <= kMaxKey && ValidCode(key); }

// A server that exists but is not enabled counts as unknown, so its players can neither redeem,
// query, spend nor claim.
bool KnownServer(Storage& db, const std::string& code) {
  auto s = db.FindServer(code);
  return s && s->status == "enable";
}

// A whole decimal 32-bit integer, else none.
std::optional<int32_t> Int32(const std::string& text) {
  // from_chars takes no leading space or '+', but does take a minus sign, so callers check the
  // range themselves. "12x" fails because the parse ends before the text does, and "2147483648"
  // fails as out of range.
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// `n` characters drawn from kDrawn; empty when the random source fails.
std::string Draw(size_t n) {
  // Bytes 252 to 255 are thrown away and drawn again; the rest map evenly onto the 36 characters.
  // The byte 250, for example, gives 250 % 36 = 34, which is 'Y'.
  std::string out;
  unsigned char b = 0;
  while (out.size() < n) {
    if (RAND_bytes(&b, 1) != 1) return {};
    if (b < 252) out += kDrawn[b % 36];  // 252 = 7 x 36: no character more likely than another
  }
  return out;
}

Reply Result(int res) { return Reply::Json(ordered_json{{"res", res}}); }

// A refusal carries its reason in the HTTP status and the message, and unlike a success it has no
// timestamp, nonce or signature.
Reply GiftRefusal(int status, const std::string& message) {
  Reply r = Reply::Json(ordered_json{{"success", false}, {"message", message}});
  r.status = status;
  return r;
}

bool KnownGiftName(const std::string& name) {
  for (const char* n : kGiftNames)
    if (name == n) return true;
  return false;
}

}  // namespace

bool ValidCode(const std::string& code) {
  // The limit counts bytes. A byte of a multi-byte UTF-8 character falls outside the range below
  // whether char is signed or not, so such text is refused.
  if (code.empty() || code.size() > kMaxKey) return false;
  for (char c : code)
    if (c < 0x21 || c > 0x7e) return false;
  return true;
}

std::string IssueCardCode(Storage& db, int32_t days, const std::string& code, int64_t now, std::string& error) {
  if (days < 1 || days > kMaxCardCodeDays) {
    error = "the days must be from 1 to " + std::to_string(kMaxCardCodeDays);
    return {};
  }
  // A failed draw comes back empty and is stopped by the same validity test as a code typed by the
  // operator.
  std::string c = code.empty() ? Draw(12) : code;
  if (!ValidCode(c)) {
    error = "a code is 1 to 64 printable characters without spaces";
    return {};
  }
  // Looked up first so that a duplicate gets its own message; the result of the write is checked
  // as well.
  if (db.CardCode(c)) {
    error = "the code exists";
    return {};
  }
  if (!db.PutCardCode({c, days, now, "", "", 0})) {
    error = "the database refused the code";
    return {};
  }
  return c;
}

std::string IssueGiftCode(Storage& db, const std::string& items, const std::string& code, int64_t now,
                          std::string& error) {
  // The whole list is checked before anything is stored, so one bad item refuses the code.
  ordered_json content = ordered_json::array();
  size_t pos = 0;
  // The loop runs while pos is at most the size, so an empty list or a trailing comma yields one
  // empty item, which is then refused. In "gem:10,yks:2", 12 characters long, the comma at 6 moves
  // pos to 7; the last item sets pos to 13 and ends the loop.
  while (pos <= items.size()) {
    size_t comma = items.find(',', pos);
    std::string item = items.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    pos = comma == std::string::npos ? items.size() + 1 : comma + 1;
    size_t colon = item.find(':');
    // Without a colon there is no number, and the count of 0 below refuses the item. In "gem:5:6"
    // the text after the first colon is "5:6", which is not a whole number either.
    std::optional<int32_t> number = colon == std::string::npos ? std::nullopt : Int32(item.substr(colon + 1));
    std::string name = item.substr(0, colon);
    const int32_t count = number.value_or(0);
    if (!KnownGiftName(name) || count < 1 || count > kMaxGiftNumber) {
      error =
          "an item is NAME:NUMBER with a name of the store (gem, exp, voucher-128, voucher-328, voucher-388, "
          "voucher-648, yks) and a number from 1 to " +
          std::to_string(kMaxGiftNumber);
      return {};
    }
    // A name given twice makes two entries and is not summed, so the limit on the number holds per
    // entry.
    content.push_back({{"name", name}, {"number", count}});
  }
  std::string c = code.empty() ? Draw(12) : code;
  if (!ValidCode(c)) {
    error = "a code is 1 to 64 printable characters without spaces";
    return {};
  }
  if (!db.PutGiftCode(c, content.dump(), now)) {
    error = "the database refused the code";
    return {};
  }
  return c;
}

bool GrantCredit(Storage& db, const std::string& server, const std::string& lskey, const std::string& type, int64_t n,
                 std::string& error) {
  if (!ValidKey(lskey) || !KnownServer(db, server)) {
    error = "no such server, or not a local key";
    return false;
  }
  CreditRow c = db.Credit(server, lskey);
  // Points into the row itself, so the addition below changes the very field that PutCredit writes
  // back with the others. Null stands for an unknown type.
  int32_t* balance = type == "dungeon" ? &c.dungeon : type == "adv" ? &c.adv : type == "stope" ? &c.stope : nullptr;
  if (!balance) {
    error = "the credit types are dungeon, adv and stope";
    return false;
  }
  // Compares n with the room left, in 64 bits, so the 32-bit addition below cannot overflow. A
  // balance of 2147483600 leaves room for 47: 47 is accepted and 48 refused.
  if (n < 1 || n > int64_t{std::numeric_limits<int32_t>::max()} - *balance) {
    error = "the amount must be positive and keep the balance within 2147483647";
    return false;
  }
  *balance += static_cast<int32_t>(n);
  if (!db.PutCredit(c)) {
    error = "the database refused the credit";
    return false;
  }
  return true;
}

bool GrantTeamReward(Storage& db, const std::string& server, const std::string& lskey, const std::string& rewardJson,
                     int64_t now, std::string& error) {
  ordered_json r = ordered_json::parse(rewardJson, nullptr, false);
  // At most 96 values, that is 32 triples. Text that does not parse is not an array and fails at
  // the first test.
  bool ok = r.is_array() && !r.empty() && r.size() % 3 == 0 && r.size() <= 96;
  // The third value of a triple may be 0, the first two start at 1: [101,5,0] passes, while
  // [101,0,0] fails at index 1. The loop stops at the first bad value.
  for (size_t i = 0; ok && i < r.size(); ++i)
    ok = r[i].is_number_integer() && r[i].get<int64_t>() >= (i % 3 == 2 ? 0 : 1) &&
         r[i].get<int64_t>() <= std::numeric_limits<int32_t>::max();
  if (!ok) {
    error = "a team reward is an array of (goods id, count, 0) triples with positive ids and counts";
    return false;
  }
  if (!ValidKey(lskey) || !KnownServer(db, server)) {
    error = "no such server, or not a local key";
    return false;
  }
  // Stores the parsed array written out again, so spacing in the operator's text is not kept.
  if (!db.AddTeamReward(server, lskey, r.dump(), now)) {
    error = "the database refused the reward";
    return false;
  }
  return true;
}

void GameServer::AddCodeEndpoints() {
  // A card code: 1 with the card after it, 2 for an empty code, 3 for a code the server does not
  // hold, 4 for a code already redeemed; 0 for a request that names no player.
  EndpointRules card;
  // Dispatch checks the signature before the handler runs. The values are joined in the order
  // given here, so the client must sign the local key first and the code second.
  card.signedFields = {"lk", "k"};
  AddEndpoint(
      std::string(kBase) + "/card.php",
      [this](const Request& req) {
        const std::string &lk = FieldOr(req, "lk"), &k = FieldOr(req, "k"), &server = FieldOr(req, "server");
        // Tested before the player, so an empty code gives 2 even when the request names no valid
        // player.
        if (k.empty()) return Result(2);
        if (!ValidKey(lk) || !KnownServer(storage(), server)) return Result(0);
        // A malformed code cannot have been issued, so it gets the answer of an unknown one
        // without a lookup.
        if (!ValidCode(k)) return Result(3);
        PlayerRow p;
        // `p` brings back the player's card state, which the reply is built from. A result other
        // than these three is answered with 503, so the client can tell a failure of the server
        // from a refusal of the code.
        switch (storage().RedeemCard(server, lk, k, Now(), kMaxCardDays, p)) {
          case CodeResult::Ok: break;
          case CodeResult::Used: return Result(4);
          case CodeResult::Unknown: return Result(3);
          default: return Reply::Text("unavailable", 503);
        }
        const std::string on = std::to_string(p.cardOn), day = std::to_string(p.cardDays);
        ordered_json r = ordered_json::object();
        r["res"] = 1;
        r["on"] = p.cardOn;
        r["day"] = p.cardDays;
        // Made from the same numbers the reply carries, so the client can compute it again. With
        // the key "abc", on 1 and day 30 the text hashed is "abc130" followed by the reply salt.
        r["tastws"] = Authenticator({lk, on, day});
        return Reply::Json(std::move(r));
      },
      card);

  EndpointRules query;
  query.signedFields = {"lk"};
  AddEndpoint(
      std::string(kBase) + "/credit/credit_query.php",
      [this](const Request& req) {
        const std::string &lk = FieldOr(req, "lk"), &server = FieldOr(req, "server");
        if (!ValidKey(lk) || !KnownServer(storage(), server)) return Result(0);
        CreditRow c = storage().Credit(server, lk);
        ordered_json r = ordered_json::object();
        r["res"] = 1;
        r["dungeon"] = c.dungeon;
        r["adv"] = c.adv;
        r["stope"] = c.stope;
        // The client has to join the same values in the same order: local key, dungeon, adv.
        r["tastws"] = Authenticator({lk, std::to_string(c.dungeon), std::to_string(c.adv)});
        return Reply::Json(std::move(r));
      },
      query);

  // Spending: 1 with the balance after it under the type's name, 2 when the balance is short,
  // 0 for a request that is not one.
  EndpointRules spend;
  spend.signedFields = {"shopid"};
  AddEndpoint(
      std::string(kBase) + "/credit/credit_new.php",
      [this](const Request& req) {
        const std::string &lk = FieldOr(req, "lk"), &type = FieldOr(req, "t"), &server = FieldOr(req, "server");
        std::optional<int32_t> n = Int32(FieldOr(req, "n")), shopid = Int32(FieldOr(req, "shopid"));
        // An amount of zero or less is refused because spending a negative amount would raise the
        // balance. The shop id just has to be a whole 32-bit number. "adv" credit can be granted
        // and queried but is not spent here.
        if (!ValidKey(lk) || !KnownServer(storage(), server) || !n || *n <= 0 || !shopid ||
            (type != "dungeon" && type != "stope"))
          return Result(0);
        int32_t left = 0;
        switch (storage().SpendCredit(server, lk, type, *n, *shopid, Now(), left)) {
          case CodeResult::Ok: break;
          case CodeResult::Short: return Result(2);
          default: return Reply::Text("unavailable", 503);
        }
        ordered_json r = ordered_json::object();
        r["res"] = 1;
        r["n"] = *n;
        r["shopid"] = *shopid;
        // At this point `type` is "dungeon" or "stope", so using it as a member name cannot
        // overwrite "res", "n" or "shopid".
        r[type] = left;
        r["tastws"] = Authenticator({lk, std::to_string(left)});
        return Reply::Json(std::move(r));
      },
      spend);

  // Team rewards: every unclaimed reward of the player, its triples one after another.
  EndpointRules team;
  team.signedFields = {"lk"};
  AddEndpoint(
      std::string(kBase) + "/social/team_reward_new.php",
      [this](const Request& req) {
        const std::string &lk = FieldOr(req, "lk"), &server = FieldOr(req, "server");
        if (!ValidKey(lk) || !KnownServer(storage(), server)) return Result(0);
        ordered_json reward = ordered_json::array();
        // The call both fetches the rewards and claims them, so the reply has to carry them all.
        // Stored [101,5,0] and [102,1,0] become [101,5,0,102,1,0]; with nothing to claim the array
        // is empty and "res" is still 1.
        for (const std::string& text : storage().ClaimTeamRewards(server, lk, Now())) {
          // A stored text that does not parse is passed over, so it does not spoil the player's
          // other rewards.
          ordered_json r = ordered_json::parse(text, nullptr, false);
          if (r.is_array())
            for (const auto& v : r) reward.push_back(v);
        }
        return Reply::Json(ordered_json{{"res", 1}, {"reward", std::move(reward)}});
      },
      team);

  // The store's gift-code service: a JSON request signed with SHA-1 of its time, nonce and the
  // store client id; a code is redeemed once per character. The reply is signed the same way
  // with its own time and nonce; a refusal is an error status with a message.
  EndpointRules gift;
  // The signature here covers members of a JSON body and not form fields, so the handler checks it
  // itself instead of leaving it to the endpoint rules.
  AddEndpoint(
      kGiftPath,
      [this](const Request& req) {
        const std::string& clientId = config().storeClientId;
        // The client id is part of the signed text, so the service stays closed while none is
        // configured.
        if (clientId.empty()) return GiftRefusal(503, "礼包服务未开放");
        ordered_json j = ordered_json::parse(req.body, nullptr, false);
        // Gives a pointer into `j`, valid while `j` is unchanged, or null when the body is not an
        // object, the member is missing or it is not a string. One null test below covers all
        // three.
        auto text = [&](const char* key) -> const std::string* {
          auto it = j.is_object() ? j.find(key) : j.end();
          return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
        };
        const std::string *character = text("character_id"), *code = text("gift_code"), *client = text("client_id"),
                          *nonce = text("nonce_str"), *sign = text("sign");
        auto ts = j.is_object() ? j.find("timestamp") : j.end();
        // An empty gift code passes here, since it has a message of its own further down.
        if (!character || !code || !client || !nonce || !sign || ts == j.end() || !ts->is_number_integer() ||
            character->empty() || character->size() > kMaxCharacter || nonce->size() > kMaxKey)
          return GiftRefusal(400, "请求无效");
        const int64_t t = ts->get<int64_t>();
        // The signed text is the decimal time, the nonce and the client id without separators:
        // time 1700000000, nonce "ab" and id "c1" give "1700000000abc1".
        if (*client != clientId ||
            !engine::Digest::EqualConstantTime(engine::Digest::Sha1Hex(std::to_string(t) + *nonce + clientId), *sign))
          return GiftRefusal(403, "签名错误");
        // The window is open both ways, and a request exactly 3600 seconds off still passes.
        if (t < Now() - kGiftClockSlack || t > Now() + kGiftClockSlack) return GiftRefusal(403, "请求已过期");
        if (code->empty()) return GiftRefusal(400, "兑换码不能为空");
        std::string content;
        // A malformed code counts as unknown and does not reach the storage.
        switch (ValidCode(*code) ? storage().RedeemGift(*code, *character, Now(), content) : CodeResult::Unknown) {
          case CodeResult::Ok: break;
          case CodeResult::Used: return GiftRefusal(400, "兑换码已使用");
          case CodeResult::Unknown: return GiftRefusal(400, "兑换码不存在");
          default: return GiftRefusal(503, "服务暂不可用");
        }
        const int64_t now = Now();
        const std::string replyNonce = Draw(5);
        ordered_json r = ordered_json::object();
        r["success"] = true;
        r["timestamp"] = now;
        r["nonce_str"] = replyNonce;
        r["sign"] = engine::Digest::Sha1Hex(std::to_string(now) + replyNonce + clientId);
        // Sent as a string holding JSON text, the form IssueGiftCode stored, and not as a nested
        // array; the receiver has to parse it a second time.
        r["content"] = content;
        return Reply::Json(std::move(r));
      },
      gift);
}

}  // namespace gameserver
