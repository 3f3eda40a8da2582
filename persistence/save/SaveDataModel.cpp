/*
 * Turns the running game into one sealed save text, restores a game from such a text, and looks
 * after the files in between. SaveGame lets GameData run the section writers, puts the digest into
 * the code slot and hands the result to SaveWriter. On the way back FindSave picks the file or its
 * backup, CheckSave checks the text and queues restore steps, and ReadGame applies them only after
 * the whole check passed. A mutex-guarded map of file identities joins both ways: WriteFile turns
 * old content into the backup only while the file still matches a save marked good.
 */
#include "persistence/save/SaveDataModel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <limits>

#include "engine/Application.h"
#include "engine/Digest.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/Alert.h"
#include "persistence/save/SaveWriter.h"

namespace {
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kHead = "{\"vercode\":\"";  // the 12 characters every save begins with
constexpr size_t kCodeLength = 16;
// 12 + 16 = 28: the offset of the first character after the code, counted from the opening brace.
constexpr size_t kHeadLength = 12 + kCodeLength;

std::string_view DropBom(std::string_view s) {
  if (s.substr(0, kBom.size()) == kBom) s.remove_prefix(kBom.size());
  return s;
}

// The file's text without its byte-order mark.
engine::FileRead ReadPath(const std::string& path) {
  engine::FileRead r = engine::Files::Read(path);
  if (r.ok() && std::string_view(r.text).substr(0, kBom.size()) == kBom) r.text.erase(0, kBom.size());
  return r;
}

// The same for a named file of the persistent folder, once the saves handed over are written.
engine::FileRead ReadFile(const std::string& name) {
  SaveWriter::Wait();
  return ReadPath(SaveDataModel::FilePath(name));
}

// The code as the log may show it: one line of printable characters.
std::string Printable(std::string_view s) {
  std::string out(s);
  // Bytes outside 32 to 126 become '?', so a line break in a damaged code cannot split the log
  // line, and each byte of a multi-byte character gives its own '?'.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  return out;
}

bool AlphaNum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}  // namespace

void SaveDataModel::Init() {
  auto timer = TimerModel::Ist().Timer(1000);
  // Removing the handler first keeps a repeated Init from adding a second one, which would advance
  // t twice per second and halve the autosave period.
  timer->Event_Time.Remove(this, &SaveDataModel::SaveUpdate);
  timer->Event_Time.Add(this, &SaveDataModel::SaveUpdate);
}

void SaveDataModel::SaveUpdate() {
  if (!autoSave) return;
  // With a period of 3, t goes 1, 2, 3 and the third tick saves. A request from SaveNow that set t
  // to 2 is therefore served by the next tick.
  ++t;
  if (t >= saveUpdateTime) {
    t = 0;
    SaveGame();
  }
}

void SaveDataModel::SaveNow() {
  // At t 0 or 2 the request only moves the counter to 2, so a burst of requests ends in one save
  // on the next tick. At t 1, or with autosave off, when no tick would ever serve it, the save is
  // made at once.
  if (autoSave && (t == 0 || t == 2)) {
    t = 2;
    return;
  }
  t = 0;
  SaveGame();
}

std::string SaveDataModel::RandCode() {
  std::string code = engine::Settings::String("save.randCode");
  // The length must be exactly 16 because the code replaces the placeholder in place; any other
  // length would shift everything behind the slot and break the fixed offset of 28.
  if (code.size() != kCodeLength) return {};
  for (char c : code)
    if (!AlphaNum(c)) return {};
  return code;
}

std::string SaveDataModel::FileNameFor(const std::string& servercode) {
  if (servercode == "default") return game_file;
  // An empty result means the code is refused, and SaveGame then writes nothing. A valid code
  // "s12" would give "veskrpg_s12.json".
  if (!ConfigManager::ValidServerCode(servercode)) return {};
  return "veskrpg_" + servercode + ".json";
}

std::string SaveDataModel::CurrentFile() { return game_file_new.empty() ? game_file : game_file_new; }

bool SaveDataModel::IsPlainFileName(std::string_view name) {
  // As '/' is not among the allowed characters either, FilePath of an accepted name is an entry
  // directly in the persistent folder; the rule on the first character also rules out "." and
  // "..".
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name)
    if (!AlphaNum(c) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

std::string SaveDataModel::FilePath(const std::string& name) { return engine::Files::PersistentDir() + "/" + name; }

std::string SaveDataModel::Encrypt(std::string_view text) { return engine::Digest::Md5Hex(text); }
std::string SaveDataModel::EncryptCode(std::string_view text) { return Encrypt(text).substr(0, kCodeLength); }
std::string SaveDataModel::Sha1EncryptCode(std::string_view text) { return engine::Digest::Sha1Hex(text); }

std::string SaveDataModel::GameData() {
  static size_t lastSize = 0;
  std::string out;
  // The size of the previous save plus some room for growth, so that the text is usually built
  // without reallocating.
  out.reserve(lastSize + 256);
  JsonWriter w(out);
  w.BeginObject();
  // The code slot must come first: SaveGame and CheckSave find it by its fixed offset from the
  // opening brace, not by parsing.
  w.Key("vercode");
  w.String(RandCode());
  for (const SaveSection& s : SaveSections::InOrder()) {
    // A section without a writer leaves no key in the save.
    if (!s.write) continue;
    w.Key(s.key);
    s.write(w);
  }
  w.EndObject();
  lastSize = out.size();
  return out;
}

int32_t SaveDataModel::SaveGame() {
  if (GameModel::GameState != GAME_STATE::in_game) return 0;
  // A save from a newer client may hold state this version does not know; writing now would
  // replace it with a poorer one.
  if (Ist().ver > version) {
    engine::Log::Warn("存档失败，游戏版本低于存档版本！");
    return 0;
  }
  // The name is settled once, on the first save for a server other than the default, and then
  // stays in game_file_new.
  if (game_file_new.empty() && ConfigManager::servercode != "default") {
    std::string name = FileNameFor(ConfigManager::servercode);
    if (name.empty()) {
      engine::Log::Error("save: the server code cannot name a save file");
      return 0;
    }
    game_file_new = name;
  }
  // Checked before GameData runs, since an empty placeholder would leave no 16 characters for the
  // digest to replace.
  if (RandCode().empty()) {
    engine::Log::Error("save: the setting save.randCode is missing or not 16 letters and digits");
    return 0;
  }
  std::string file = CurrentFile();
  if (!IsPlainFileName(file)) {
    engine::Log::Warn("save: not a plain file name");
    return 0;
  }
  std::string text = GameData();
  std::string sealed;
  sealed.reserve(text.size());
  sealed.append(kHead);
  // The digest covers the text with the placeholder still in its slot. The sealed text is the
  // 12-character head, the 16-character digest and everything from offset 28 on, so it is exactly
  // as long as the text.
  sealed += EncryptCode(text);
  sealed.append(text, kHeadLength);
  last_sd = sealed;

  // A game that did not come from the file keeps whatever the file holds before it goes.
  SaveWriter::Submit(engine::Files::PersistentDir(), file, std::move(sealed), origin_ != file);
  // From now on the game counts as coming from this file, so later saves to it no longer ask for
  // the old content to be kept first.
  origin_ = file;
  ++saveCount;
  return static_cast<int32_t>(std::min<size_t>(text.size(), std::numeric_limits<int32_t>::max()));
}

bool SaveDataModel::WaitForSaves() { return SaveWriter::Wait(); }

void SaveDataModel::ResetWriter() { SaveWriter::Reset(); }

SaveDataModel::FileId SaveDataModel::IdOf(const std::string& path) {
  struct stat st {};
  // A folder or a device gives the same answer as a missing file, so it can never be marked good.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return {true,
          static_cast<uint64_t>(st.st_dev),
          static_cast<uint64_t>(st.st_ino),
          static_cast<int64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec),
          static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

void SaveDataModel::MarkGood(const std::string& path, const FileId& id) {
  std::lock_guard<std::mutex> lk(goodMutex_);
  if (id.exists) goodFiles_[path] = id;
  else goodFiles_.erase(path);
}

bool SaveDataModel::KnownGood(const std::string& path) {
  // The file is looked up on disk before the lock is taken, so the mutex is held only for the map.
  FileId now = IdOf(path);
  std::lock_guard<std::mutex> lk(goodMutex_);
  auto it = goodFiles_.find(path);
  return it != goodFiles_.end() && now.exists && now == it->second;
}

bool SaveDataModel::Loads(const std::string& text) {
  // The queued restore steps are dropped with this local and never applied, which is why trying a
  // text leaves the models alone.
  SaveLoad load;
  std::string error;
  return CheckSave(text, load, error) == Verdict::Ok;
}

bool SaveDataModel::KeepAsideIfAny(const std::string& folder, const std::string& name, const std::string& as) {
  engine::FileRead r = ReadPath(folder + "/" + name);
  // ReadPath drops the byte-order mark, so a file holding nothing else, as DeleteData leaves it,
  // counts as empty. An unreadable file does not stop here and goes on to be kept aside.
  if (r.status == engine::FileRead::Status::Missing || (r.ok() && r.text.empty())) return true;
  std::string kept;
  if (!engine::Files::KeepAside(folder + "/" + name, &kept, as.empty() ? std::string() : folder + "/" + as)) {
    engine::Log::Warn("save: cannot keep " + name + " aside");
    return false;
  }
  engine::Log::Info("save: kept " + name + " as " + std::filesystem::path(kept).filename().string());
  return true;
}

bool SaveDataModel::WriteFile(const std::string& folder, const std::string& name, const std::string& text, bool keepOld,
                              bool sealed) {
  const std::string path = folder + "/" + name;
  // The backup is kept under the save's own name, and the first failure ends the write before
  // anything is replaced.
  if (keepOld && (!KeepAsideIfAny(folder, name) || !KeepAsideIfAny(folder, BackupName(name), name))) {
    engine::Log::Warn("save: cannot keep the old content of " + name + "; nothing written");
    return false;
  }
  std::string bytes;
  bytes.reserve(kBom.size() + text.size());
  bytes.append(kBom);
  bytes += text;
  // The backup is only ever replaced by a save that loads: one this process wrote or loaded and
  // that the file still holds. Anything else there is kept aside, and the backup stays.
  bool written;
  if (KnownGood(path)) {
    written = engine::Files::ReplaceKeepingCopy(path, folder + "/" + BackupName(name), bytes);
  } else {
    if (!KeepAsideIfAny(folder, name)) {
      engine::Log::Warn("save: " + name + " is not replaced: what it holds cannot be kept");
      return false;
    }
    written = engine::Files::WriteAtomic(path, bytes);
  }
  if (!written) {
    engine::Log::Warn("save: cannot write " + name);
    return false;
  }
  // The write changed the file's identity, so the new one is recorded. Plain text from SaveTxtFile
  // clears the mark instead, so a later write keeps it aside rather than making it the backup.
  MarkGood(path, sealed ? IdOf(path) : FileId{});
  return true;
}

bool SaveDataModel::WriteSaveFile(const std::string& folder, const std::string& name, const std::string& text,
                                  bool keepOld) {
  return WriteFile(folder, name, text, keepOld, true);
}

bool SaveDataModel::SaveTxtFile(const std::string& name, const std::string& text) {
  if (!IsPlainFileName(name)) {
    engine::Log::Warn("save: not a plain file name");
    return false;
  }
  // A save still in the queue would otherwise land after this text and replace it.
  SaveWriter::Wait();
  return WriteFile(engine::Files::PersistentDir(), name, text, false, false);
}

void SaveDataModel::NoteRead(const std::string& name, const FileId& id, const std::string& text) {
  lastReadName_ = name;
  lastReadDigest_ = Encrypt(text);
  lastReadId_ = id;
}

std::optional<std::string> SaveDataModel::RealTxtFile(const std::string& name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  // The identity is taken before the reading: if the file changes afterwards, ReadGame sees a
  // different identity and does not mark it good.
  FileId id = IdOf(FilePath(name));
  engine::FileRead r = ReadFile(name);
  if (!r.ok()) return std::nullopt;
  NoteRead(name, id, r.text);
  return std::move(r.text);
}

SaveDataModel::SaveFile SaveDataModel::FindSave(const std::string& name) {
  SaveFile out;
  if (!IsPlainFileName(name)) return out;
  FileId id = IdOf(FilePath(name));
  engine::FileRead main = ReadFile(name);
  if (main.status == engine::FileRead::Status::Unreadable) {
    engine::Log::Error("save: " + name + " cannot be read (" + main.why + "); it is kept as it is");
    out.kind = SaveFile::Kind::Unreadable;
    out.from = name;
    return out;
  }
  const bool mainHolds = main.ok() && !main.text.empty();
  // The whole check runs here and again in ReadGame, because only a text that loads may win over
  // the backup.
  if (mainHolds && Loads(main.text)) {
    NoteRead(name, id, main.text);
    out.kind = SaveFile::Kind::Text;
    out.text = std::move(main.text);
    out.from = name;
    return out;
  }
  // The file is missing, empty or does not load: its backup, when that loads.
  const std::string bak = BackupName(name);
  FileId bakId = IdOf(FilePath(bak));
  engine::FileRead backup = ReadFile(bak);
  if (backup.ok() && !backup.text.empty() && Loads(backup.text)) {
    engine::Log::Warn("save: " + name +
                      (mainHolds   ? " does not load"
                       : main.ok() ? " is empty"
                                   : " is missing") +
                      "; its backup is loaded");
    if (mainHolds) KeepAsideIfAny(engine::Files::PersistentDir(), name);
    NoteRead(bak, bakId, backup.text);
    out.kind = SaveFile::Kind::Text;
    out.text = std::move(backup.text);
    out.from = bak;
    return out;
  }
  // With no usable backup, a missing file ends as None with no text. A file that is there but does
  // not load is still returned as Text, so that ReadGame can report the reason.
  if (!main.ok()) return out;
  NoteRead(name, id, main.text);
  out.kind = mainHolds ? SaveFile::Kind::Text : SaveFile::Kind::None;
  out.text = std::move(main.text);
  out.from = name;
  return out;
}

void SaveDataModel::KeepFailedLoad(const std::string& text) {
  // The text may not have come from a file at all; only when its digest matches the last reading
  // is that file touched.
  if (lastReadName_.empty() || Encrypt(text) != lastReadDigest_) return;
  // Only when the file still holds what was read.
  engine::FileRead now = ReadFile(lastReadName_);
  if (now.ok() && now.text == text) KeepAsideIfAny(engine::Files::PersistentDir(), lastReadName_);
}

SaveDataModel::Verdict SaveDataModel::CheckSave(const std::string& input, SaveLoad& load, std::string& error,
                                                std::string* shownCode) {
  try {
    std::string_view f = DropBom(input);
    std::string rc = RandCode();
    if (rc.empty()) {
      error = "the setting save.randCode is missing or not 16 letters and digits";
      return Verdict::Unreadable;
    }
    size_t i = f.find('{');
    if (i == std::string_view::npos || f.size() - i < kHeadLength) {
      error = "no save head";
      return Verdict::Unreadable;
    }
    // With the brace at i, the code takes i + 12 to i + 27 and the rest starts at i + 28. In a
    // save without leading text i is 0, so these are 12 to 27 and 28.
    std::string_view code = f.substr(i + 12, kCodeLength);
    std::string text;
    text.reserve(f.size());
    text.append(kHead);
    text += rc;
    // Whatever stood before the brace is put behind the placeholder, so it counts in the digest
    // instead of being silently dropped.
    text.append(f.substr(0, i));
    text.append(f.substr(i + kHeadLength));
    // The placeholder is a setting of the deployment: a save sealed with it is not logged with it.
    if (shownCode) *shownCode = code == rc ? std::string("<placeholder>") : Printable(code);
    if (code != EncryptCode(text) && code != rc) {
      error = "the integrity code does not match";
      return Verdict::Damaged;
    }

    JsonValue root;
    if (!ParseJson(text, root, error)) return Verdict::Unreadable;
    saveread::Walk(root, "save", [&](const std::string& key, const JsonValue& value) {
      // Keys without a section, or whose section has no reader, are passed over, so they do not
      // make a save unloadable.
      const SaveSection* s = SaveSections::Find(key);
      if (s && s->read) s->read(value, load);
    });
  } catch (const std::exception& e) {
    // Section readers report a bad value by throwing, so one bad record refuses the whole save.
    error = e.what();
    return Verdict::Unreadable;
  }
  error.clear();
  return Verdict::Ok;
}

bool SaveDataModel::ReadGame(const std::string& input) {
  engine::Log::Info("读取存档，加载存档配置");
  // SaveGame works only in the state in_game, so no autosave can write a half-restored game while
  // this runs or after it failed.
  GameModel::GameState = GAME_STATE::reading;
  SaveLoad load;
  std::string error, code;
  Verdict v = CheckSave(input, load, error, &code);
  if (!code.empty()) engine::Log::Info("eCode=" + code);
  if (v == Verdict::Damaged) {
    Alert::Show("存档数据被破坏了！");
    KeepFailedLoad(input);
    return false;
  }
  if (v == Verdict::Unreadable) {
    GameModel::GameState = GAME_STATE::unreadable;
    engine::Log::Error("save: " + error);
    KeepFailedLoad(input);
    return false;
  }
  try {
    load.Apply();
  } catch (const std::exception& e) {
    // Some restore steps may already have run by now; the state keeps SaveGame from writing that
    // mixture over the file.
    GameModel::GameState = GAME_STATE::unreadable;
    engine::Log::Error(std::string("save: ") + e.what());
    return false;
  }
  // The file read last holds this text and loads: it may become the backup without a reading.
  if (!lastReadName_.empty() && Encrypt(input) == lastReadDigest_ && lastReadId_.exists &&
      IdOf(FilePath(lastReadName_)) == lastReadId_)
    MarkGood(FilePath(lastReadName_), lastReadId_);
  // The game now belongs to this file, so its next save follows the ordinary backup rule without
  // first keeping the old content aside.
  origin_ = CurrentFile();
  engine::Log::Info("游戏加载成功");
  GameModel::GameState = GAME_STATE::in_game;
  return true;
}

void SaveDataModel::DeleteData() { DeleteData(std::nullopt); }

void SaveDataModel::DeleteData(const std::optional<std::string>& filename) {
  // Stops the autosave tick from writing the old game back before the application has quit.
  autoSave = false;
  const std::string name = filename.value_or(game_file);
  // The wiped game is kept aside, and its backup goes too, so the next start begins anew
  // rather than loading the backup.
  SaveWriter::Wait();
  const std::string& folder = engine::Files::PersistentDir();
  if (IsPlainFileName(name) && KeepAsideIfAny(folder, name) && KeepAsideIfAny(folder, BackupName(name), name)) {
    ::unlink(FilePath(BackupName(name)).c_str());
    // Forgets the identity of the wiped save, so the emptied file is not taken for one that loads.
    MarkGood(FilePath(name), {});
    // Only the byte-order mark is written. It reads back as empty text, and with the backup gone
    // FindSave answers None.
    if (!engine::Files::WriteAtomic(FilePath(name), std::string(kBom))) engine::Log::Warn("save: cannot empty " + name);
  } else {
    engine::Log::Warn("save: the wipe keeps " + name + ": its content cannot be kept aside");
  }
  engine::Application::Quit();
}
