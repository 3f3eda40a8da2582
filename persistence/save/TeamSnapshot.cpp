// The team snapshot: the local player's fighting character as a signed JSON text, and another
// player's character read back from one.
#include <exception>
#include <string_view>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/OtherPlayerVo.h"
#include "growth/hero/ReinModel.h"
#include "growth/mystery/MysteryModel.h"
#include "liveops/vip/VipModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saverecord::Member;

namespace {
// Builds the local player's snapshot text and reads another player's. GetHeroTex writes the object
// with RandCode as its first value, and SaveTeam replaces that value with EncryptCode of the whole
// text. Parse goes the other way: it puts RandCode back, computes the code again to compare it
// with the stored one, then parses the JSON and fills an OtherPlayerVo. Both sides cut the text by
// position, so they rely on the same fixed head and code length. A text that fails a check gives a
// null pointer.
constexpr std::string_view kHead = "{\"vercode\":\"";
constexpr size_t kCodeLength = 16;
// 12 is the length of kHead, so the code takes positions 12 to 27 and its closing quote stands at
// 28.
constexpr size_t kHeadLength = 12 + kCodeLength;

bool AlphaNum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// An item list of a snapshot: a character wears 8 items of each kind; the rest is room for
// what a player may have in the bag that a snapshot keeps.
const JsonValue& SnapshotList(const JsonValue& v, std::string_view what) {
  return saveread::Array(v, what, SaveDataModel::kMaxSnapshotList);
}

// A level of another player's forge slot is one its table has (or 0): nothing is computed from
// a level that play never reaches. A slot of type 0 (or below) never applies to an item.
void CheckForgeLevels(const ForgeList& list) {
  for (const auto& f : list) {
    if (!f || f->type < 1) continue;
    // A level other than 0 with no row throws; Parse catches it and drops the whole snapshot.
    const auto has = [&](int32_t lv, bool row) {
      if (lv != 0 && !row) throw SaveFault("a forge level " + std::to_string(lv) + " its table does not have");
    };
    has(f->stren, ForgeModel::StrenBasic(f->type, f->stren, false) != nullptr);
    has(f->gem, ForgeModel::GemBasic(f->type, f->gem, false) != nullptr);
    has(f->soul, ForgeModel::SoulBasic(f->type, f->soul, false) != nullptr);
    has(f->refine, ForgeModel::RefineBasic(f->type, f->refine, false) != nullptr);
  }
}

// Level 0 gets no exception here, unlike a forge level: it needs a row as well.
void CheckMysteryLevels(const MysteryVoList& list) {
  for (const auto& m : list)
    if (m && !MysteryModel::GetLvBasic(m->level, false))
      throw SaveFault("a mystery level " + std::to_string(m->level) + " its table does not have");
}

// A value that is not an array counts as no skills given, not as a fault; inside an array each
// entry must be a 32-bit number.
std::optional<std::vector<int32_t>> ReadSkillIds(const JsonValue& v) {
  if (!v.IsArray()) return std::nullopt;
  const JsonValue& a = saveread::Array(v, "ss", saverecord::kMaxSmallList);
  std::vector<int32_t> ids;
  ids.reserve(a.items.size());
  for (const JsonValue& x : a.items) ids.push_back(saveread::Int32(x, "ss"));
  return ids;
}

std::shared_ptr<OtherPlayerVo> Parse(const std::string& txt, bool stope) {
  if (txt.empty()) return nullptr;
  // Checked before the text is copied or parsed, so an oversized one costs little more than this
  // comparison.
  if (txt.size() > SaveDataModel::kMaxSnapshotBytes) {
    engine::Log::Warn("snapshot: " + std::to_string(txt.size()) + " characters, more than a snapshot holds");
    MessageModel::Show("数据错误！");
    return nullptr;
  }
  const std::string rc = SaveDataModel::RandCode();
  if (rc.empty()) {
    engine::Log::Error("snapshot: the setting save.randCode is missing or not 16 letters and digits");
    return nullptr;
  }
  std::string_view f = txt;
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!f.empty() && space(f.front())) f.remove_prefix(1);
  while (!f.empty() && space(f.back())) f.remove_suffix(1);
  const size_t i = f.find('{');
  // From the brace on there must be at least 28 characters, or the cuts below could fall past the
  // end.
  if (i == std::string_view::npos || f.size() - i < kHeadLength) return nullptr;
  const std::string_view stored = f.substr(i + 12, kCodeLength);
  std::string restored;
  restored.reserve(f.size());
  // Rebuilds the text SaveTeam computed its code from: head, RandCode, then everything from the
  // closing quote on. Anything that stood before the brace is put in behind RandCode, so it counts
  // in the computed code.
  restored.append(kHead);
  restored += rc;
  restored.append(f.substr(0, i));
  restored.append(f.substr(i + kHeadLength));
  const std::string pk = SaveDataModel::PkCode();
  if (stored != SaveDataModel::EncryptCode(restored) && stored != rc && (pk.empty() || stored != pk)) {
    MessageModel::Show("数据错误！");
    return nullptr;
  }

  JsonValue root;
  std::string error;
  if (!ParseJson(restored, root, error, 16) || !root.IsObject()) {
    engine::Log::Warn("snapshot: not a JSON object");
    return nullptr;
  }
  auto vo = std::make_shared<OtherPlayerVo>();
  try {
    // Keys the text lacks leave the member as OtherPlayerVo makes it, and unknown keys are passed
    // over. The key server is taken only when stope is set.
    saveread::Walk(root, "snapshot", [&](const std::string& key, const JsonValue& v) {
      if (key == "lkey") vo->lk = saveread::Text(v, "lkey");
      else if (key == "server" && stope) vo->server = saveread::Text(v, "server");
      else if (key == "name") vo->nickname = saveread::Text(v, "name");
      else if (key == "sg") vo->signature = saveread::Text(v, "sg");
      else if (key == "time") vo->time = saveread::Int32(v, "time");
      else if (key == "vl") vo->vip = saveread::Int32(v, "vl");
      else if (key == "rein") {
        auto rein = std::make_shared<ReinVo>();
        rein->Config(saveread::Int32In(v, "rein", 0, ReinModel::MAX_LV));
        vo->rein = std::move(rein);
      } else if (key == "hero") vo->hero = SaveDataModel::ParseHeroVo(saveread::Object(v, "hero"));
      else if (key == "equip") vo->equip = SaveDataModel::ParseEquipList(SnapshotList(v, "equip"));
      else if (key == "forge") {
        ForgeList list = SaveDataModel::ParseForgeList(SnapshotList(v, "forge"));
        CheckForgeLevels(list);
        vo->forge = std::move(list);
      } else if (key == "mystery") {
        MysteryVoList list = SaveDataModel::ParseMysteryList(SnapshotList(v, "mystery"));
        CheckMysteryLevels(list);
        vo->mystery = std::move(list);
      } else if (key == "reinEquip") vo->reinEquip = SaveDataModel::ParseReinEquipList(SnapshotList(v, "reinEquip"));
      else if (key == "ss") vo->skills = ReadSkillIds(v);
    });
  } catch (const std::exception& e) {
    // One bad value drops the whole snapshot; the half-filled vo is never returned.
    engine::Log::Warn(std::string("snapshot: ") + e.what());
    return nullptr;
  }
  // Runs after the walk, when the values found in the text are in vo.
  vo->UpdateHero();
  return vo;
}
}  // namespace

// Gives an empty string unless the setting is exactly 16 ASCII letters or digits; Parse takes
// empty as no such code.
std::string SaveDataModel::PkCode() {
  std::string code = engine::Settings::String("save.pkCode");
  if (code.size() != kCodeLength) return {};
  for (char c : code)
    if (!AlphaNum(c)) return {};
  return code;
}

// The key vercode must stay first and RandCode must have 16 characters, because SaveTeam and Parse
// find the code by position, not by key.
std::string SaveDataModel::GetHeroTex() {
  std::string out;
  JsonWriter w(out);
  w.BeginObject();
  w.Key("vercode");
  w.String(RandCode());
  Member(w, "version", version);
  w.Key("lkey");
  w.String(ConfigManager::localKey);
  w.Key("name");
  w.String(ConfigManager::nickname);
  Member(w, "time", TimerModel::NowTime());
  w.Key("equip");
  ParseList(w, EquipModel::Ist().GetEquipUsed());
  w.Key("mystery");
  ParseList(w, MysteryModel::Ist().GetMysteryUsed());
  w.Key("forge");
  ParseList(w, ForgeModel::Ist().list);
  w.Key("hero");
  ParseVo(w, HeroModel::Ist().data);
  w.Key("sg");
  w.String(ConfigManager::signature);
  Member(w, "vl", VipModel::Ist().vip);
  const auto& rein = ReinModel::Ist().data;
  Member(w, "rein", rein ? rein->level : 0);
  w.Key("reinEquip");
  ParseList(w, ReinModel::Ist().list);
  w.EndObject();
  return out;
}

std::string SaveDataModel::SaveTeam() {
  // With an empty RandCode the cut at 28 below would eat into the keys that follow.
  if (RandCode().empty()) return {};
  const std::string text = GetHeroTex();
  std::string sealed;
  sealed.reserve(text.size());
  sealed.append(kHead);
  sealed += EncryptCode(text);
  // Copies from position 28, the closing quote of the code, to the end, so the code is the only
  // part replaced.
  sealed.append(text, kHeadLength);
  return sealed;
}

std::string SaveDataModel::SaveStope() { return SaveTeam(); }
std::string SaveDataModel::SaveOtherPlayerVo(const OtherPlayerVo&) { return SaveTeam(); }

// The two differ only in the flag that lets server be read.
std::shared_ptr<OtherPlayerVo> SaveDataModel::ParseTeam(const std::string& txt) { return Parse(txt, false); }
std::shared_ptr<OtherPlayerVo> SaveDataModel::ParseStope(const std::string& txt) { return Parse(txt, true); }
