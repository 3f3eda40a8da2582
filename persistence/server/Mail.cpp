// Server mail: fetching a mail, claiming it and granting its rewards.
#include "persistence/server/Mail.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/core/LoginManager.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveJson.h"
#include "persistence/server/GameService.h"

namespace {

// Replies shorter than this are logged and dropped before parsing; an empty object "{}" has 2
// bytes and stops there.
constexpr size_t kMinReply = 7;

std::string Decimal(int64_t v) { return std::to_string(v); }

// A 32-bit integer member; false for any other value.
bool Int32(const JsonValue& v, int32_t& out) {
  // Both limits are 64-bit, so the comparison comes before the narrowing: 2147483648 is refused
  // instead of wrapping to a negative number.
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  if (v.kind == JsonValue::Kind::Int && v.i >= lo && v.i <= hi) {
    out = static_cast<int32_t>(v.i);
    return true;
  }
  // An unsigned value needs the upper limit only, and hi is positive, so casting it to unsigned
  // keeps its value.
  if (v.kind == JsonValue::Kind::UInt && v.u <= static_cast<uint64_t>(hi)) {
    out = static_cast<int32_t>(v.u);
    return true;
  }
  return false;
}

bool Text(const JsonValue& v, std::string& out) {
  if (v.kind != JsonValue::Kind::String) return false;
  out = v.str;
  return true;
}

}  // namespace

// One known key of the wrong type rejects the whole record, so callers do not see a half-read
// mail. Null counts as missing and leaves the field alone, and unknown keys are skipped because ok
// stays true for them.
std::optional<MailSmd> ParseMailSmd(const std::string& txt) {
  JsonValue root;
  std::string error;
  if (!ParseJson(txt, root, error) || !root.IsObject()) return std::nullopt;
  MailSmd m;
  for (const JsonMember& f : root.members) {
    const std::string& k = f.key;
    const JsonValue& v = f.value;
    if (v.IsNull()) continue;
    bool ok = true;
    if (k == "res") ok = Int32(v, m.res);
    else if (k == "key") ok = Text(v, m.key);
    else if (k == "tastws") ok = Text(v, m.tastws);
    else if (k == "id") ok = Int32(v, m.id);
    else if (k == "lskey") ok = Text(v, m.lskey);
    else if (k == "title") ok = Text(v, m.title);
    else if (k == "content") ok = Text(v, m.content);
    else if (k == "goods") {
      ok = v.IsArray();
      m.goods.clear();
      // The loop ends at the first element that is not a 32-bit integer. The 0 pushed for it does
      // no harm, since the record is then rejected below.
      for (size_t i = 0; ok && i < v.items.size(); ++i) {
        int32_t n = 0;
        ok = Int32(v.items[i], n);
        m.goods.push_back(n);
      }
    } else if (k == "gem") ok = Int32(v, m.gem);
    else if (k == "gold") ok = Int32(v, m.gold);
    else if (k == "cred") ok = Int32(v, m.cred);
    else if (k == "exp") ok = Int32(v, m.exp);
    else if (k == "time") ok = Int32(v, m.time);
    else if (k == "stat") ok = Int32(v, m.stat);
    if (!ok) return std::nullopt;
  }
  return m;
}

// A record without goods is signed over an empty bracket pair.
std::string MailSmd::SignedText() const {
  // Mail 12 with title "Hi", content "Yo", goods {5, 2, 0} and gold 100 gives "12HiYo[5,2,0]100".
  std::string s = Decimal(id) + title + content + "[";
  for (size_t i = 0; i < goods.size(); ++i) {
    if (i > 0) s += ",";
    s += Decimal(goods[i]);
  }
  s += "]";
  // Amounts of zero add nothing, not even "0". The order gold, exp, gem is part of the signed text
  // and differs from the order in which MailGoods lists the rewards.
  if (gold > 0) s += Decimal(gold);
  if (exp > 0) s += Decimal(exp);
  if (gem > 0) s += Decimal(gem);
  return s;
}

bool MailSmd::InRange() const {
  for (int32_t v : {gem, gold, cred, exp})
    if (v < 0 || v > kMaxAmount) return false;
  // Division drops an incomplete tail: 7 numbers make 2 triples and the last number goes
  // unchecked. MailGoods stops at the same place, so that tail grants nothing.
  const size_t triples = goods.size() / 3;
  if (triples > kMaxTriples) return false;
  for (size_t t = 0; t < triples; ++t) {
    if (goods[3 * t] <= 0) return false;
    if (goods[3 * t + 1] < 1 || goods[3 * t + 1] > kMaxCount) return false;
  }
  return true;
}

// ---- the model ----

void MailModel::SetData(std::shared_ptr<MailSmd> data) {
  // The record is stored before the event because the subscriber in ServerMail::Start reads it
  // back from the model.
  mail = std::move(data);
  event_update.Invoke();
}

MixList MailModel::MailGoods() const {
  MixList list;
  if (!mail) return list;
  // Entries without a positive count are left out. A mail with gem 5, gold 0 and goods {7, 3, 0}
  // becomes the two entries (1, 5) and (7, 3).
  auto add = [&](int32_t id, int32_t num) {
    if (num > 0) list.push_back(std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, num)));
  };
  add(1, mail->gem);
  add(2, mail->gold);
  add(3, mail->cred);
  add(4, mail->exp);
  const std::vector<int32_t>& g = mail->goods;
  if (g.size() >= 3)
    for (size_t i = 0; i + 2 < g.size(); i += 3)
      if (g[i] > 0) add(g[i], g[i + 1]);
  return list;
}

void MailModel::GetGoods(int32_t id) {
  // A claim reply that is repeated, or that names another mail than the held one, ends here
  // without a grant.
  if (!mail || mail->id != id || Paid(id)) return;
  // The id is marked before the rewards are added, so a nested call for the same mail would
  // already find it paid.
  paid_.insert(id);
  MixList rewards = MailGoods();
  if (!rewards.empty()) {
    GoodsModel::Ist().AddList(rewards);
    MessageModel::Show("领取成功");
    SaveDataModel::SaveNow();
  }
  // Clearing raises event_update with no mail held, which sends no claim. It comes before Post so
  // that it cannot wipe a newly fetched record.
  SetData(nullptr);
  MailSvr::Ist().Post();
}

// ---- fetching ----

void MailSvr::Post() {
  if (waiting_) return;
  const double now = engine::Time::realtimeSinceStartup();
  while (!recent_.empty() && now - recent_.front() >= kWindow) recent_.pop_front();
  // The later of two limits wins. After ten fetches at 0, 2, ... 18 s, a call at 20 s satisfies
  // the gap (18 + 2) but not the window (0 + 60), so it waits 40 s.
  double allowed = now;
  if (!recent_.empty()) allowed = std::max(allowed, recent_.back() + kGap);
  if (recent_.size() >= kBurst) allowed = std::max(allowed, recent_.front() + kWindow);
  if (allowed <= now) {
    Send();
    return;
  }
  engine::Log::Debug("MailSvr: the next fetch waits " + Decimal(static_cast<int64_t>(std::ceil(allowed - now))) + " s");
  // The wait is in milliseconds, rounded up so as not to end early, and capped at one hour so that
  // it fits the 32-bit delay.
  const double wait = std::ceil((allowed - now) * 1000);
  waiting_ = TimerModel::Ist().Delay(static_cast<int32_t>(std::min(wait, 3600000.0)));
  waiting_->Event_Time.Add([] {
    MailSvr& self = MailSvr::Ist();
    // The timer must be released first, because Post returns at once while waiting_ is set. Post
    // then checks both limits again.
    self.waiting_.reset();
    self.Post();
  });
}

void MailSvr::Send() {
  recent_.push_back(engine::Time::realtimeSinceStartup());
  // Keeping the newest kBurst times makes the front the one that must leave the window before
  // another fetch.
  if (recent_.size() > kBurst) recent_.pop_front();
  ++sent_;
  dataStr.clear();
  GameService::SendMsg(*this);
}

void MailSvr::ParseData(const std::string& txt) {
  if (txt.size() < kMinReply) {
    engine::Log::Debug(std::string("返回代码") + txt);
    return;
  }
  std::optional<MailSmd> record = ParseMailSmd(txt);
  if (!record) return;
  if (!record->InRange()) {
    engine::Log::Warn("MailSvr: a mail grants amounts out of range; it is ignored");
    return;
  }
  // A mail already paid is neither held nor claimed again, and no new fetch is started from here,
  // which ends the chain.
  if (MailModel::Ist().Paid(record->id)) return;
  if (!GameService::Authentic({ConfigManager::localKey, record->SignedText()}, record->tastws)) return;
  MailModel::Ist().SetData(std::make_shared<MailSmd>(std::move(*record)));
}

// ---- claiming ----

void MailRecvSvr::Post(int32_t id) {
  dataStr = Decimal(id);
  GameService::SendMsg(*this);
}

void MailRecvSvr::ParseData(const std::string& txt) {
  if (txt.size() < kMinReply) {
    engine::Log::Debug(std::string("数据错误") + txt);
    return;
  }
  std::optional<MailSmd> record = ParseMailSmd(txt);
  if (!record || record->res != 1) return;
  if (!GameService::Authentic({ConfigManager::localKey, Decimal(record->id)}, record->tastws)) return;
  MailModel::Ist().GetGoods(record->id);
}

// ---- the exchange of a game ----

namespace ServerMail {
namespace {
EventToken loginToken = 0, mailToken = 0;
const bool resetHooked = engine::ResetHooks::Add([] { loginToken = mailToken = 0; });
}  // namespace

void Start() {
  (void)resetHooked;
  // Earlier subscriptions are dropped first, so calling Start again does not send each claim
  // twice.
  LoginManager::event_loginSuccess.Remove(loginToken);
  MailModel::event_update.Remove(mailToken);
  loginToken = LoginManager::event_loginSuccess.Add([] {
    // The switch is read at each login, not when Start runs, so a changed value counts from the
    // next login.
    if (GameModel::Ist().openmail != 0) MailSvr::Ist().Post();
  });
  mailToken = MailModel::event_update.Add([] {
    if (const auto& held = MailModel::Ist().mail) MailRecvSvr::Ist().Post(held->id);
  });
}
}  // namespace ServerMail
