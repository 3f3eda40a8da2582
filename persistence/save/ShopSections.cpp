// The discount shop: the next refresh time, the red dot and both offer lists.
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "liveops/shop/ShopModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saverecord::Member;

namespace {
// Writes the shop's offers, refresh times and red dot as one object and restores them in two
// stages. ReadShop checks each value as it reads and only queues the assignments with load.Then,
// so ShopModel changes when the load is applied. ParseVo and ParseList write in spite of their
// names, while ParseShopVo and ParseShopList read; both offer lists share them. SAVE_SECTION ties
// the pair to the key "shop".
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

void WriteShop(JsonWriter& w) {
  const ShopModel& m = ShopModel::Ist();
  w.BeginObject();
  Member(w, "ts", m.flash_time);
  Member(w, "red", m.mystery_red);
  w.Key("ms");
  SaveDataModel::ParseList(w, m.mystery_goods);
  w.Key("pg");
  SaveDataModel::ParseList(w, m.privilege_goods);
  Member(w, "pft", m.privilege_flash_time);
  w.EndObject();
}

// "ts" and "ms" are required; "red", "pg" and "pft" are restored only when present.
void ReadShop(const JsonValue& v, SaveLoad& load) {
  constexpr std::string_view what = "shop";
  saveread::Object(v, what);
  const int32_t ts = saveread::Int32(saveread::Required(v, "ts", what), "shop.ts");
  // Both required values are read before the first Then, so a fault in either leaves nothing of
  // this section queued.
  ShopVoList ms = SaveDataModel::ParseShopList(saveread::Required(v, "ms", what));
  load.Then([ts, ms = std::move(ms)] {
    ShopModel::Ist().flash_time = ts;
    ShopModel::Ist().mystery_goods = ms;
  });
  // Missing or null leaves mystery_red as the model has it; a number must be 0 or 1.
  if (const JsonValue* red = saveread::Optional(v, "red"); red && !red->IsNull()) {
    const int32_t n = saveread::Int32In(*red, "shop.red", 0, 1);
    load.Then([n] { ShopModel::Ist().mystery_red = n; });
  }
  if (const JsonValue* pg = saveread::Optional(v, "pg")) {
    ShopVoList list = SaveDataModel::ParseShopList(*pg);
    // The lambda is not mutable, so its list is const and the assignment copies it.
    load.Then([list = std::move(list)] { ShopModel::Ist().privilege_goods = list; });
  }
  if (const JsonValue* pft = saveread::Optional(v, "pft"); pft && !pft->IsNull()) {
    // The whole 32-bit range is allowed: -1 passes, 2147483648 does not.
    const int32_t n = saveread::Int32In(*pft, "shop.pft", kMin, kMax);
    load.Then([n] { ShopModel::Ist().privilege_flash_time = n; });
  }
}
}  // namespace

// An empty slot is written as null, which ParseShopVo turns back into a null pointer.
void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<ShopVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  Member(w, "i", vo->id);
  Member(w, "d", vo->dc);
  Member(w, "s", vo->state);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const std::vector<std::shared_ptr<ShopVo>>& list) {
  saverecord::WriteList(w, list);
}

// The record only looks up its row, so it is made while the save is checked.
std::shared_ptr<ShopVo> SaveDataModel::ParseShopVo(const JsonValue& v) {
  if (v.IsNull()) return nullptr;
  constexpr std::string_view what = "shop offer";
  saveread::Object(v, what);
  const int32_t id = saveread::Int32(saveread::Required(v, "i", what), "shop offer i");
  const int32_t dc = saveread::Int32In(saveread::Required(v, "d", what), "shop offer d", 0, 5);
  const int32_t state = saveread::Int32In(saveread::Required(v, "s", what), "shop offer s", 0, 1);
  // The constructor is given no state, so it is set afterwards.
  auto vo = std::make_shared<ShopVo>(id, dc);
  vo->state = state;
  return vo;
}

std::vector<std::shared_ptr<ShopVo>> SaveDataModel::ParseShopList(const JsonValue& v) {
  return saverecord::ReadList(v, "shop offers", &SaveDataModel::ParseShopVo, saverecord::kMaxSmallList);
}

SAVE_SECTION(shop, "shop", &WriteShop, &ReadShop);
