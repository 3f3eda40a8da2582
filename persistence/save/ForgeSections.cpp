// The forge slots.
#include <limits>
#include <string_view>
#include <utility>

#include "growth/forge/ForgeModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saveread::Int32;
using saveread::Optional;
using saveread::Required;
using saverecord::Member;

namespace {
// Saves and restores the forge slots held by ForgeModel. The section functions are thin: the
// record and list functions of SaveDataModel do the conversion, and ReadForge parses the whole
// list before it queues the SetData call. A fault in one record therefore stops the read before
// the forge change is queued.
void WriteForge(JsonWriter& w) { SaveDataModel::ParseList(w, ForgeModel::Ist().list); }
void ReadForge(const JsonValue& v, SaveLoad& load) {
  ForgeList list = SaveDataModel::ParseForgeList(saveread::Array(v, "forge"));
  // The lambda is mutable so that the captured list can be moved into the model; its content is
  // given away on the first run.
  load.Then([list = std::move(list)]() mutable { ForgeModel::Ist().SetData(std::move(list)); });
}
}  // namespace

void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<ForgeVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  Member(w, "id", vo->type);
  Member(w, "s", vo->stren);
  Member(w, "g", vo->gem);
  Member(w, "so", vo->soul);
  Member(w, "go", vo->refine);
  Member(w, "ms", vo->max_star);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const ForgeList& list) { saverecord::WriteList(w, list); }

std::shared_ptr<ForgeVo> SaveDataModel::ParseForgeVo(const JsonValue& v) {
  if (v.IsNull()) return nullptr;
  constexpr std::string_view what = "forge record";
  auto vo = std::make_shared<ForgeVo>();
  vo->type = Int32(Required(v, "id", what), "forge id");
  // Levels start at 0 and rise step by step; the soul stops at its highest level.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  vo->stren = saveread::Int32In(Required(v, "s", what), "forge s", 0, kMax);
  vo->gem = saveread::Int32In(Required(v, "g", what), "forge g", 0, kMax);
  vo->soul = saveread::Int32In(Required(v, "so", what), "forge so", 0, ForgeModel::MAX_SOUL);
  // "go" and "ms" may be absent, and then the value set by the ForgeVo constructor stays. The
  // other fields are required.
  if (const JsonValue* x = Optional(v, "go")) vo->refine = saveread::Int32In(*x, "forge go", 0, kMax);
  if (const JsonValue* x = Optional(v, "ms")) vo->max_star = saveread::Int32In(*x, "forge ms", 0, kMax);
  // Runs last because the slot type and levels must be known before it.
  vo->Config();
  return vo;
}

ForgeList SaveDataModel::ParseForgeList(const JsonValue& v) {
  return saverecord::ReadList(v, "forge list", ParseForgeVo, saverecord::kMaxSmallList);
}

SAVE_SECTION(forge, "forge", &WriteForge, &ReadForge);
