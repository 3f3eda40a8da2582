#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/Singleton.h"
#include "persistence/save/SaveJson.h"
#include "persistence/save/SaveSections.h"

class Enchant;
class EquipVo;
class ForgeVo;
class GoodsVo;
class MixVo;
class HeroVo;
class MapVo;
class MysteryVo;
class OtherPlayerVo;
class ReinEquipVo;
class ShopVo;
class SkillVo;
class TaskVo;
class TalentVo;
struct ServerVo;

// Identifies a file's content without reading it: a file that WriteAtomic replaced, or that
// anything changed, has another one.
struct SaveFileId {
  bool exists = false;
  uint64_t dev = 0, ino = 0;
  int64_t size = 0, sec = 0, nsec = 0;
  bool operator==(const SaveFileId&) const = default;
};

// The player's whole game in one local file per game server: one compact JSON object, UTF-8
// with a byte-order mark, whose first key "vercode" holds the integrity code (the first 16 hex
// digits of the MD5 of the text as it reads with the placeholder `RandCode()` in that slot).
// Each model's state is one section of SaveSections, written in the fixed key order.
//
// Nothing is lost: a save is written to a temporary file, synced and renamed over the old one;
// a failed write leaves the old file as it was. The old content becomes "<file>.bak" only when it
// is a save that loads, so a good backup is never replaced by a damaged file. Whatever else would
// be lost is kept aside as "<file>.kept-<8 hex digits>" first: a file that fails to load, a file
// that cannot be read at all (moved aside whole), an existing save and its backup that a game not
// loaded from them is about to replace (a new game over an old save), the game the wipe empties.
// The text is made on the frame thread and written by the SaveWriter thread, so a save never
// holds up a frame; reading a save file first waits for the writes handed over.
// A load checks the whole text (integrity code, JSON, every section) before any model is
// touched, then restores the keys in file order. A file that is missing, empty or does not load
// is loaded from its backup when that loads; one that is there but cannot be read is reported,
// never replaced by a new game's save without being kept.
class SaveDataModel : public Singleton<SaveDataModel> {
 public:
  static constexpr int32_t version = 10042;  // client version written into every save
  static constexpr int32_t saveUpdateTime = 3;  // autosave period, in one-second ticks
  static inline const std::string game_file = "qorpgvesk.json";
  static inline const std::string& DEFAULT_FILE = game_file;

  // The running game's save file name; empty means game_file. `fileName` is the same text.
  static inline std::string game_file_new;
  static inline std::string& fileName = game_file_new;
  static inline std::string last_sd;  // the last save text written in this process
  static inline int32_t t = 0;  // the autosave tick counter
  static inline bool autoSave = true;
  static inline int32_t saveCount = 0;  // save texts handed to the writer in this process

  int32_t ver = 0;  // "version" of the loaded save; 0 until one was read
  int32_t localcav = 0;  // welcome-activity version applied by this game (saved)
  int32_t remoteacv = 0;  // the version the server announces (not saved)
  int32_t localconsume = 0;  // consumption-task version applied by this game (saved)
  int32_t remoteconsume = 0;  // the version the server configuration sends (not saved)

  // Hooks the autosave tick onto the shared 1000 ms timer, exactly once however often called.
  void Init();
  // The autosave tick: every saveUpdateTime ticks, SaveGame.
  void SaveUpdate();
  // A save request after a change of saved state: on disk within one second.
  static void SaveNow();
  // Makes the save text at once, in game only, and hands it to the writer thread; the length
  // of the save text, 0 when nothing was handed over (no game, a newer save loaded, no usable
  // file name or placeholder). A write that fails is logged by the writer; WaitForSaves tells.
  static int32_t SaveGame();
  // Blocks until every save handed over is on disk or has failed; true when every write
  // since the last call succeeded.
  static bool WaitForSaves();
  // The save text with the placeholder in the "vercode" slot.
  static std::string GameData();

  // MD5 of the UTF-8 bytes as 32 lower-case hex digits; its first 16; SHA-1 as 40.
  static std::string Encrypt(std::string_view text);
  static std::string EncryptCode(std::string_view text);
  static std::string Sha1EncryptCode(std::string_view text);

  // Replaces the whole named file of the persistent folder with the text (UTF-8 with a
  // byte-order mark), after the saves handed to the writer, by the backup rule of WriteSaveFile. Plain file names only;
  // false when the name is not plain or the write failed (the old file is then as it was).
  static bool SaveTxtFile(const std::string& name, const std::string& text);
  // One save file written as a save is, on whichever thread calls it: with keepOld, what the
  // file and its backup hold is first kept aside (and nothing is written when that fails), then
  // the file is replaced; its old content becomes the backup when it is a save this process wrote
  // or loaded, and is kept aside otherwise. False when nothing was written.
  static bool WriteSaveFile(const std::string& folder, const std::string& name, const std::string& text, bool keepOld);
  // The whole text of the named file of the persistent folder, a leading byte-order mark
  // dropped; nothing when it does not exist, cannot be read or the name is not a plain file name.
  static std::optional<std::string> RealTxtFile(const std::string& name);
  // What a game's save file offers to load: its text when it loads; else, when it is missing,
  // empty or does not load, its backup's text when that loads (a damaged file is then kept
  // aside); else the file's own text (empty: nothing to load). Unreadable when something is
  // there that cannot be read (no permission, a folder, a device, too large): it is not loaded
  // from the backup, and stays until a new game's first save moves it aside.
  struct SaveFile {
    enum class Kind { None, Text, Unreadable };
    Kind kind = Kind::None;
    std::string text;
    std::string from;  // the file the text came from
  };
  static SaveFile FindSave(const std::string& name);
  // Whether the text is a save that ReadGame would load (no model touched, nothing shown).
  static bool Loads(const std::string& text);
  // Restores every model from a save text; true when the game is ready to start. A text that
  // fails the integrity check shows the alert "存档数据被破坏了！" (the game state stays
  // reading); one that cannot be read sets it to unreadable. Either way no model is touched.
  static bool ReadGame(const std::string& text);
  // The hidden wipe: autosave off, the default save file emptied, then the application quits.
  static void DeleteData();
  // The same on the named file (the default file when none is named).
  static void DeleteData(const std::optional<std::string>& filename);

  // The integrity placeholder, the setting "save.randCode" (16 letters and digits); empty when
  // the setting is missing or malformed, and then nothing is written or read.
  static std::string RandCode();
  // The save file of a server code: "veskrpg_" + code + ".json", game_file for "default";
  // empty for a code that cannot name a file.
  static std::string FileNameFor(const std::string& servercode);
  // The file the running game saves to: game_file_new, or game_file while that is empty.
  static std::string CurrentFile();
  // A name of letters, digits, '_', '-' and '.', not starting with '.', at most 128 long.
  static bool IsPlainFileName(std::string_view name);
  static std::string FilePath(const std::string& name);
  static std::string BackupName(const std::string& name) { return name + ".bak"; }

  // The team snapshot: the local player's worn equipment and mystery items, forge slots, hero,
  // signature, VIP value, rebirth level and rebirth equipment, signed like a save. SaveStope
  // and SaveOtherPlayerVo give the same text (the record is not read); GetHeroTex gives it with
  // the placeholder as its code. Empty while the placeholder setting is missing.
  static std::string SaveTeam();
  static std::string SaveStope();
  static std::string SaveOtherPlayerVo(const OtherPlayerVo& vo);
  static std::string GetHeroTex();
  // Another player's character from a snapshot text, or none. A text whose code is neither its
  // digest, the placeholder nor `PkCode()` is refused with the toast "数据错误！", and so is one
  // longer than kMaxSnapshotBytes; a text that is not an object of valid records (levels,
  // ids and list lengths within what play makes) gives none. ParseStope also reads "server".
  static std::shared_ptr<OtherPlayerVo> ParseTeam(const std::string& txt);
  static std::shared_ptr<OtherPlayerVo> ParseStope(const std::string& txt);
  // The snapshot code the game server signs with, the setting "save.pkCode" (16 letters and
  // digits); empty when missing or malformed, and then only digests and the placeholder count.
  static std::string PkCode();
  static constexpr size_t kMaxSnapshotBytes = 256 * 1024;
  static constexpr size_t kMaxSnapshotList = 100;

  // Sections of the wallet, the goods and the live operations.
  static void SaveGameModel(JsonWriter& w);
  static void ParseGameModel(const JsonValue& v, SaveLoad& load);
  static void SaveAdvertModel(JsonWriter& w);
  static void ParseAdvertModel(const JsonValue& v, SaveLoad& load);
  static void SaveSettingModel(JsonWriter& w);
  static void ParseSettingModel(const JsonValue& v, SaveLoad& load);
  // Goods records: "id" and "num"; null for no record. A list is an array, or null when empty.
  static void ParseVo(JsonWriter& w, const std::shared_ptr<GoodsVo>& vo);
  static void ParseList(JsonWriter& w, const std::vector<std::shared_ptr<GoodsVo>>& list);
  // A goods record (both keys required); null for null.
  static std::shared_ptr<GoodsVo> ParseGoodsVo(const JsonValue& v);
  // The records of an array, null elements skipped, sorted by goods id (stable); null gives
  // an empty list.
  static std::vector<std::shared_ptr<GoodsVo>> ParseGoodsList(const JsonValue& v);

  // Sections of the equipment counter and the maps.
  static void AutoIncrementData(JsonWriter& w);
  static void ParseAutoIncrement(const JsonValue& v, SaveLoad& load);
  static void SaveMapModel(JsonWriter& w);
  static void ParseMapModel(const JsonValue& v, SaveLoad& load);
  // The records of the hero, its skills, the equipment, its extra attributes and the forge
  // slots, shared with the team snapshot. Each writer gives null for no record, each list
  // writer null for an empty list. Each reader checks every key its record requires (throwing
  // SaveFault) and completes the record from the static data; a list reader skips null
  // elements and gives an empty list for null. A null hero value gives no hero.
  static void ParseVo(JsonWriter& w, const std::shared_ptr<HeroVo>& vo);
  static std::shared_ptr<HeroVo> ParseHeroVo(const JsonValue& v);
  static void ParseVo(JsonWriter& w, const std::shared_ptr<SkillVo>& vo);
  static void ParseList(JsonWriter& w, const std::vector<std::shared_ptr<SkillVo>>& list);
  static std::shared_ptr<SkillVo> ParseSkillVo(const JsonValue& v);
  static std::vector<std::shared_ptr<SkillVo>> ParseSkillList(const JsonValue& v);
  // An equipment record read takes a fresh number from AutoIncrement before its saved number
  // is put back, so the counter moves on by one per record read.
  static void ParseVo(JsonWriter& w, const std::shared_ptr<EquipVo>& vo);
  // A reward entry: its equipment item and goods stack (the mystery slot is not saved).
  static void ParseVo(JsonWriter& w, const std::shared_ptr<MixVo>& vo);
  static void ParseList(JsonWriter& w, const std::vector<std::shared_ptr<MixVo>>& list);
  static void ParseList(JsonWriter& w, const std::vector<std::shared_ptr<EquipVo>>& list);
  static std::shared_ptr<EquipVo> ParseEquipVo(const JsonValue& v);
  static std::vector<std::shared_ptr<EquipVo>> ParseEquipList(const JsonValue& v);
  static void ParseVo(JsonWriter& w, const Enchant& e);
  static void ParseList(JsonWriter& w, const std::vector<Enchant>& list);
  static Enchant ParseEnchant(const JsonValue& v);
  static std::vector<Enchant> ParseEnchantList(const JsonValue& v);
  static void ParseVo(JsonWriter& w, const std::shared_ptr<ForgeVo>& vo);
  static void ParseList(JsonWriter& w, const std::vector<std::shared_ptr<ForgeVo>>& list);
  static std::shared_ptr<ForgeVo> ParseForgeVo(const JsonValue& v);
  static std::vector<std::shared_ptr<ForgeVo>> ParseForgeList(const JsonValue& v);
  // Mystery item records, shared with the team snapshot: the row key, level, place, star-up
  // counter, both attribute lists and the lock; null for no record, a list null when empty.
  static void ParseVo(JsonWriter& w, const std::shared_ptr<MysteryVo>& vo);
  static void ParseList(JsonWriter& w, const std::vector<std::shared_ptr<MysteryVo>>& list);
  static std::shared_ptr<MysteryVo> ParseMysteryVo(const JsonValue& v);
  static std::vector<std::shared_ptr<MysteryVo>> ParseMysteryList(const JsonValue& v);
  // The build state of the mystery items ("mmk").
  static void SaveMysteryModel(JsonWriter& w);
  static void ParseMysteryModel(const JsonValue& v, SaveLoad& load);
  // The talents: "available" and "snum" (optional), "common" and "effect" (required, each an
  // array of talent records or null). A talent record is "id" and "lv".
  static void SaveTalentModel(JsonWriter& w);
  static void ParseTalentModel(const JsonValue& v, SaveLoad& load);
  static void ParseVo(JsonWriter& w, const std::shared_ptr<TalentVo>& vo);
  static void ParseList(JsonWriter& w, const std::vector<std::shared_ptr<TalentVo>>& list);
  static std::shared_ptr<TalentVo> ParseTalentVo(const JsonValue& v);
  static std::vector<std::shared_ptr<TalentVo>> ParseTalentList(const JsonValue& v);
  // The server list's "server" value: its entries whose status is "enable" and whose code can
  // name a file, highest id first; a missing value gives an empty list. An entry is "id",
  // "code", "name" and "status"; one that lacks them, or a value that is not an array, throws
  // ReplyFault. ParseServerVo gives nothing for a missing value.
  static std::vector<ServerVo> ParseServersList(const JsonValue* json);
  static std::optional<ServerVo> ParseServerVo(const JsonValue* json);
  // A boss map's respawn state: "id", "ft" and "pass".
  static void ParseVo(JsonWriter& w, const std::shared_ptr<MapVo>& vo);
  static void ParseList(JsonWriter& w, const std::vector<std::shared_ptr<MapVo>>& list);
  // Rebirth: the record's level and experience and the rebirth equipment. An equipment record
  // is "t" (its type), "q" (its quality, written only) and "lv"; the reader remakes the item
  // from its type and level, shared with the team snapshot.
  static void SaveReinModel(JsonWriter& w);
  static void ParseReinModel(const JsonValue& v, SaveLoad& load);
  static void ParseVo(JsonWriter& w, const std::shared_ptr<ReinEquipVo>& vo);
  static void ParseList(JsonWriter& w, const std::vector<std::shared_ptr<ReinEquipVo>>& list);
  static std::shared_ptr<ReinEquipVo> ParseReinEquipVo(const JsonValue& v);
  static std::vector<std::shared_ptr<ReinEquipVo>> ParseReinEquipList(const JsonValue& v);
  // Task records: "id" and "num" (progress within 32 bits); null for no record, a list null
  // when empty. A record read with progress 0 is seeded anew from the game state.
  static void ParseVo(JsonWriter& w, const std::shared_ptr<TaskVo>& vo);
  static void ParseList(JsonWriter& w, const std::vector<std::shared_ptr<TaskVo>>& list);
  static std::shared_ptr<TaskVo> ParseTaskVo(const JsonValue& v);
  static std::vector<std::shared_ptr<TaskVo>> ParseTaskList(const JsonValue& v);
  // Shop offer records: "i" (the row), "d" (the discount, 0 to 5) and "s" (bought, 0 or 1); null
  // for no record, a list null when empty.
  static void ParseVo(JsonWriter& w, const std::shared_ptr<ShopVo>& vo);
  static void ParseList(JsonWriter& w, const std::vector<std::shared_ptr<ShopVo>>& list);
  static std::shared_ptr<ShopVo> ParseShopVo(const JsonValue& v);
  static std::vector<std::shared_ptr<ShopVo>> ParseShopList(const JsonValue& v);

 private:
  friend class Singleton<SaveDataModel>;
  SaveDataModel() = default;
  enum class Verdict { Ok, Damaged, Unreadable };
  // The whole check of a load: the integrity code, the JSON and every section, queueing the
  // restore steps in `load`; the reason in `error`, the code as the log may show it in *shownCode.
  static Verdict CheckSave(const std::string& text, SaveLoad& load, std::string& error,
                           std::string* shownCode = nullptr);
  using FileId = SaveFileId;
  static FileId IdOf(const std::string& path);
  // The files known to hold a save that loads (one this process wrote or loaded), by path, with
  // the identity they had then; the writer thread reads and updates them too. A missing id
  // forgets the file.
  static void MarkGood(const std::string& path, const FileId& id);
  // The file still holds a save this process wrote or loaded.
  static bool KnownGood(const std::string& path);
  // Keeps whatever the named file of the folder holds aside as "<as>.kept-<hex>" (as: the name
  // itself unless given; a backup is kept under its save's name); an empty file needs no
  // keeping. False when it cannot be kept. Reads no model: safe on the writer thread.
  static bool KeepAsideIfAny(const std::string& folder, const std::string& name, const std::string& as = "");
  // WriteSaveFile and SaveTxtFile: sealed marks the text as a save this process made (it loads).
  static bool WriteFile(const std::string& folder, const std::string& name, const std::string& text, bool keepOld,
                        bool sealed);
  static void NoteRead(const std::string& name, const FileId& id, const std::string& text);
  static void KeepFailedLoad(const std::string& text);
  static void ResetWriter();

  static inline std::string origin_;  // the file the game in memory was loaded from or saved to
  static inline std::string lastReadName_;  // the file RealTxtFile read last, and its text's digest
  static inline std::string lastReadDigest_;
  static inline FileId lastReadId_;
  static inline std::mutex goodMutex_;
  static inline std::map<std::string, FileId> goodFiles_;  // guarded by goodMutex_
  // Between tests (test support only): the static values of this class as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    ResetWriter();
    game_file_new.clear();
    last_sd.clear();
    t = 0;
    autoSave = true;
    saveCount = 0;
    origin_.clear();
    lastReadName_.clear();
    lastReadDigest_.clear();
    lastReadId_ = {};
    std::lock_guard<std::mutex> lk(goodMutex_);
    goodFiles_.clear();
  });
};
