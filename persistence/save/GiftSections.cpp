// The claimed local gift codes, the festival gift boxes' daily state and the two exchanges.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "liveops/gifts/ExchangeModel.h"
#include "liveops/gifts/GboxModel.h"
#include "liveops/gifts/GiftModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saveread::Int32In;
using saveread::Required;
using saverecord::Member;

namespace {
// Saves and restores three sections: claimed gift ids, the gift box state and the two exchange
// lists. Gift ids and exchange lists are checked in full and then replace the model's list in one
// assignment, while the gift box values are queued separately for each key. WriteRecords and
// ReadRecords serve both exchange lists, which differ in their vo type, the name of the count key
// and the highest count allowed.
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

void WriteGift(JsonWriter& w) {
  const std::vector<int32_t>& list = GiftModel::Ist().list;
  if (list.empty()) {
    w.Null();
    return;
  }
  w.BeginArray();
  for (int32_t id : list) w.Int(id);
  w.EndArray();
}

// An array of ids replaces the list; a value of another type is a damaged save.
void ReadGift(const JsonValue& v, SaveLoad& load) {
  std::vector<int32_t> ids;
  for (const JsonValue& item : saveread::Array(v, "gift", saverecord::kMaxRecords).items)
    ids.push_back(saveread::Int32(item, "gift id"));
  // Mutable so that the ids can be moved out of the closure into the model. Order and duplicates
  // are kept as saved.
  load.Then([ids = std::move(ids)]() mutable { GiftModel::Ist().list = std::move(ids); });
}

void WriteGbox(JsonWriter& w) {
  w.BeginObject();
  Member(w, "ts", GboxModel::ts);
  Member(w, "fn", GboxModel::free_num);
  w.EndObject();
}

void ReadGbox(const JsonValue& v, SaveLoad& load) {
  saveread::Walk(v, "activity_gift", [&](const std::string& key, const JsonValue& value) {
    if (key == "ts") {
      const int32_t ts = saveread::Int32(value, "activity_gift.ts");
      load.Then([ts] { GboxModel::ts = ts; });
    } else if (key == "fn") {
      // A flag in range 0 to 1, so a saved 2 is a fault and not a larger allowance.
      const int32_t fn = Int32In(value, "activity_gift.fn", 0, 1);
      load.Then([fn] { GboxModel::free_num = fn; });
    }
  });
}

// An exchange record: its id and its count (claimed flag or times exchanged) in [0, hi].
struct ExchangeRecord {
  int32_t id = 0;
  int32_t n = 0;
};

// Writes either exchange list under the count key given by the caller. An empty list becomes null,
// and a null entry becomes a null element so that the entries after it keep their positions.
template <class List>
void WriteRecords(JsonWriter& w, const List& list, std::string_view countKey) {
  if (list.empty()) {
    w.Null();
    return;
  }
  w.BeginArray();
  for (const auto& vo : list) {
    if (!vo) {
      w.Null();
      continue;
    }
    w.BeginObject();
    Member(w, "id", vo->id);
    // The two vo types name their count differently. As the condition depends on List, the branch
    // not taken is discarded and need not compile for the other type.
    if constexpr (std::is_same_v<List, ConsumeExchangeVoList>) Member(w, countKey, vo->reward);
    else Member(w, countKey, vo->draw);
    w.EndObject();
  }
  w.EndArray();
}

// The upper bound comes from the caller: with hi = 1 a "reward" of 2 faults, while "draw" may run
// up to the int32 maximum.
std::vector<ExchangeRecord> ReadRecords(const JsonValue& v, std::string_view what, std::string_view countKey,
                                        int64_t hi) {
  return saverecord::ReadList(v, what, [&](const JsonValue& item) {
    saveread::Object(item, what);
    ExchangeRecord r;
    r.id = saveread::Int32(Required(item, "id", what), "exchange id");
    r.n = Int32In(Required(item, countKey, what), "exchange count", 0, hi);
    return r;
  });
}

void WriteExchange(JsonWriter& w) {
  const ExchangeModel& m = ExchangeModel::Ist();
  w.BeginObject();
  w.Key("cev");
  WriteRecords(w, m.cev, "reward");
  w.Key("aev");
  WriteRecords(w, m.aev, "draw");
  w.EndObject();
}

// The records look up their rows when the load is applied.
void ReadExchange(const JsonValue& v, SaveLoad& load) {
  saveread::Walk(v, "exchange", [&](const std::string& key, const JsonValue& value) {
    if (key == "cev") {
      // The capture initialiser calls ReadRecords right away, while the section is being read, so
      // a bad record faults before anything is queued for this key. The vo objects are made later,
      // in the body.
      load.Then([records = ReadRecords(value, "exchange.cev", "reward", 1)] {
        ConsumeExchangeVoList list;
        for (const ExchangeRecord& r : records) list.push_back(std::make_shared<ConsumeExchangeVo>(r.id, r.n));
        ExchangeModel::Ist().cev = std::move(list);
      });
    } else if (key == "aev") {
      load.Then([records = ReadRecords(value, "exchange.aev", "draw", kMax)] {
        ActivityExchangeVoList list;
        for (const ExchangeRecord& r : records) list.push_back(std::make_shared<ActivityExchangeVo>(r.id, r.n));
        ExchangeModel::Ist().aev = std::move(list);
      });
    }
  });
}
}  // namespace

SAVE_SECTION(gift, "gift", &WriteGift, &ReadGift);
SAVE_SECTION(activity_gift, "activity_gift", &WriteGbox, &ReadGbox);
SAVE_SECTION(exchange, "exchange", &WriteExchange, &ReadExchange);
