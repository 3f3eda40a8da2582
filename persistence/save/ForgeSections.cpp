// The forge slots.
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
void WriteForge(JsonWriter& w) { SaveDataModel::ParseList(w, ForgeModel::Ist().list); }
void ReadForge(const JsonValue& v, SaveLoad& load) {
  ForgeList list = SaveDataModel::ParseForgeList(saveread::Array(v, "forge"));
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
  vo->stren = Int32(Required(v, "s", what), "forge s");
  vo->gem = Int32(Required(v, "g", what), "forge g");
  vo->soul = Int32(Required(v, "so", what), "forge so");
  if (const JsonValue* x = Optional(v, "go")) vo->refine = Int32(*x, "forge go");
  if (const JsonValue* x = Optional(v, "ms")) vo->max_star = Int32(*x, "forge ms");
  vo->Config();
  return vo;
}

ForgeList SaveDataModel::ParseForgeList(const JsonValue& v) {
  return saverecord::ReadList(v, "forge list", ParseForgeVo);
}

SAVE_SECTION(forge, "forge", &WriteForge, &ReadForge);
