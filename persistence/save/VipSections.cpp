// The VIP points and exchange offers, the sign-in and the investment plan.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "liveops/activity/InvestModel.h"
#include "liveops/activity/SignModel.h"
#include "liveops/vip/VipModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saverecord::Member;

namespace {
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// A 32-bit field of a section with the values play can write; its reference is taken only when
// the load is applied, after the whole save was checked.
struct RangedField {
  std::string_view key;
  int32_t& (*ref)();
  int64_t lo;
  int64_t hi;
};

template <int32_t VipModel::*P>
int32_t& VipRef() {
  return VipModel::Ist().*P;
}
template <int32_t* P>
int32_t& StaticRef() {
  return *P;
}

void WriteFields(JsonWriter& w, std::span<const RangedField> fields) {
  for (const RangedField& f : fields) Member(w, f.key, f.ref());
}

// Walks the object: each known key is checked against its range and queued; others are ignored.
// A key outside `fields` is handed to `other` when given.
template <class Other>
void ReadFields(const JsonValue& v, std::span<const RangedField> fields, SaveLoad& load, const std::string& section,
                Other other) {
  saveread::Walk(v, section, [&](const std::string& key, const JsonValue& value) {
    for (const RangedField& f : fields) {
      if (f.key != key) continue;
      const int32_t n = saveread::Int32In(value, section + "." + key, f.lo, f.hi);
      load.Then([ref = f.ref, n] { ref() = n; });
      return;
    }
    other(key, value);
  });
}

// Points only grow from 0; boss attempts go below 0 with kills and above the daily 6 with adverts.
const RangedField kVip[] = {
    {"v", &VipRef<&VipModel::vip>, 0, kMax},     {"lv", &VipRef<&VipModel::level>, 0, kMax},
    {"r", &VipRef<&VipModel::rmb>, 0, kMax},     {"dr", &VipRef<&VipModel::drmb>, 0, kMax},
    {"wr", &VipRef<&VipModel::wlcrmb>, 0, kMax}, {"bn", &VipRef<&VipModel::boss_num>, kMin, kMax},
    {"ts", &VipRef<&VipModel::ts>, kMin, kMax},  {"gr", &VipRef<&VipModel::gift_reward>, kMin, kMax},
};

const RangedField kSign[] = {
    {"day", &StaticRef<&SignModel::day>, 0, SignModel::DAYS - 1},
    {"reward", &StaticRef<&SignModel::reward>, 0, 2},
    {"ts", &StaticRef<&SignModel::ts>, kMin, kMax},
};

const RangedField kInvest[] = {
    {"day", &StaticRef<&InvestModel::day>, 0, InvestModel::DAYS - 1},
    {"reward", &StaticRef<&InvestModel::reward>, 0, 2},
    {"ts", &StaticRef<&InvestModel::ts>, kMin, kMax},
    {"on", &StaticRef<&InvestModel::on>, 0, 1},
};

void WriteVip(JsonWriter& w) {
  w.BeginObject();
  WriteFields(w, kVip);
  w.Key("recharges");
  const VipRechargeVoList& list = VipModel::Ist().recharges;
  if (list.empty()) {
    w.Null();
  } else {
    w.BeginArray();
    for (const auto& vo : list) {
      w.BeginObject();
      Member(w, "id", vo->id);
      Member(w, "ts", vo->ts);
      w.EndObject();
    }
    w.EndArray();
  }
  w.EndObject();
}

void ReadVip(const JsonValue& v, SaveLoad& load) {
  ReadFields(v, kVip, load, "vip", [&](const std::string& key, const JsonValue& value) {
    if (key != "recharges") return;
    std::vector<std::pair<int32_t, int32_t>> entries;
    for (const JsonValue& item : saveread::Array(value, "vip.recharges", saverecord::kMaxSmallList).items) {
      if (item.IsNull()) continue;
      const int32_t id = saveread::Int32(saveread::Required(item, "id", "recharge record"), "recharge id");
      const int32_t ts = saveread::Int32(saveread::Required(item, "ts", "recharge record"), "recharge ts");
      entries.emplace_back(id, ts);
    }
    load.Then([entries = std::move(entries)] {
      for (const auto& [id, ts] : entries) VipModel::Ist().UpdateRechargeTs(id, ts);
    });
  });
}

void WriteSign(JsonWriter& w) {
  w.BeginObject();
  WriteFields(w, kSign);
  w.EndObject();
}
void ReadSign(const JsonValue& v, SaveLoad& load) {
  ReadFields(v, kSign, load, "sign", [](const std::string&, const JsonValue&) {});
}

void WriteInvest(JsonWriter& w) {
  w.BeginObject();
  WriteFields(w, kInvest);
  w.EndObject();
}
void ReadInvest(const JsonValue& v, SaveLoad& load) {
  ReadFields(v, kInvest, load, "invest", [](const std::string&, const JsonValue&) {});
}
}  // namespace

SAVE_SECTION(sign, "sign", &WriteSign, &ReadSign);
SAVE_SECTION(invest, "invest", &WriteInvest, &ReadInvest);
SAVE_SECTION(vip, "vip", &WriteVip, &ReadVip);
