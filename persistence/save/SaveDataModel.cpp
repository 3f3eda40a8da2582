#include "persistence/save/SaveDataModel.h"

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
constexpr size_t kHeadLength = 12 + kCodeLength;

std::string_view DropBom(std::string_view s) {
  if (s.substr(0, kBom.size()) == kBom) s.remove_prefix(kBom.size());
  return s;
}

// The file's text without its byte-order mark; nothing when it cannot be read.
std::optional<std::string> ReadPath(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::optional<std::string> raw = engine::Files::ReadText(path);
  if (!raw) return std::nullopt;
  if (std::string_view(*raw).substr(0, kBom.size()) == kBom) raw->erase(0, kBom.size());
  return raw;
}

// The same for a named file of the persistent folder, once the saves handed over are written.
std::optional<std::string> ReadFile(const std::string& name) {
  SaveWriter::Wait();
  return ReadPath(SaveDataModel::FilePath(name));
}

// The code as the log may show it: one line of printable characters.
std::string Printable(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  return out;
}

bool AlphaNum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}  // namespace

void SaveDataModel::Init() {
  auto timer = TimerModel::Ist().Timer(1000);
  timer->Event_Time.Remove(this, &SaveDataModel::SaveUpdate);
  timer->Event_Time.Add(this, &SaveDataModel::SaveUpdate);
}

void SaveDataModel::SaveUpdate() {
  if (!autoSave) return;
  ++t;
  if (t >= saveUpdateTime) {
    t = 0;
    SaveGame();
  }
}

void SaveDataModel::SaveNow() {
  if (autoSave && (t == 0 || t == 2)) {
    t = 2;
    return;
  }
  t = 0;
  SaveGame();
}

std::string SaveDataModel::RandCode() {
  std::string code = engine::Settings::String("save.randCode");
  if (code.size() != kCodeLength) return {};
  for (char c : code)
    if (!AlphaNum(c)) return {};
  return code;
}

std::string SaveDataModel::FileNameFor(const std::string& servercode) {
  if (servercode == "default") return game_file;
  if (!ConfigManager::ValidServerCode(servercode)) return {};
  return "veskrpg_" + servercode + ".json";
}

std::string SaveDataModel::CurrentFile() { return game_file_new.empty() ? game_file : game_file_new; }

bool SaveDataModel::IsPlainFileName(std::string_view name) {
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
  out.reserve(lastSize + 256);
  JsonWriter w(out);
  w.BeginObject();
  w.Key("vercode");
  w.String(RandCode());
  for (const SaveSection& s : SaveSections::InOrder()) {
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
  if (Ist().ver > version) {
    engine::Log::Warn("存档失败，游戏版本低于存档版本！");
    return 0;
  }
  if (game_file_new.empty() && ConfigManager::servercode != "default") {
    std::string name = FileNameFor(ConfigManager::servercode);
    if (name.empty()) {
      engine::Log::Error("save: the server code cannot name a save file");
      return 0;
    }
    game_file_new = name;
  }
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
  sealed += EncryptCode(text);
  sealed.append(text, kHeadLength);
  last_sd = sealed;

  // A game that did not come from the file keeps whatever the file holds before it goes.
  SaveWriter::Submit(engine::Files::PersistentDir(), file, std::move(sealed), origin_ != file);
  origin_ = file;
  ++saveCount;
  return static_cast<int32_t>(std::min<size_t>(text.size(), std::numeric_limits<int32_t>::max()));
}

bool SaveDataModel::WaitForSaves() { return SaveWriter::Wait(); }

void SaveDataModel::ResetWriter() { SaveWriter::Reset(); }

bool SaveDataModel::WriteSaveFile(const std::string& folder, const std::string& name, const std::string& text,
                                  bool keepOld) {
  std::string path = folder + "/" + name;
  if (keepOld) {
    std::optional<std::string> old = ReadPath(path);
    if (old && !old->empty() && !KeepAside(folder, name, *old)) {
      engine::Log::Warn("save: cannot keep the old content of " + name + "; nothing written");
      return false;
    }
  }
  std::string bytes;
  bytes.reserve(kBom.size() + text.size());
  bytes.append(kBom);
  bytes += text;
  if (!engine::Files::ReplaceKeepingCopy(path, folder + "/" + BackupName(name), bytes)) {
    engine::Log::Warn("save: cannot write " + name);
    return false;
  }
  return true;
}

bool SaveDataModel::SaveTxtFile(const std::string& name, const std::string& text) {
  if (!IsPlainFileName(name)) {
    engine::Log::Warn("save: not a plain file name");
    return false;
  }
  SaveWriter::Wait();
  return WriteSaveFile(engine::Files::PersistentDir(), name, text, false);
}

std::optional<std::string> SaveDataModel::RealTxtFile(const std::string& name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  std::optional<std::string> text = ReadFile(name);
  if (text) {
    lastReadName_ = name;
    lastReadDigest_ = Encrypt(*text);
  }
  return text;
}

bool SaveDataModel::KeepAside(const std::string& folder, const std::string& name, const std::string& text) {
  std::string kept = name + ".kept-" + Encrypt(text).substr(0, 8);
  std::error_code ec;
  if (std::filesystem::exists(folder + "/" + kept, ec)) return true;
  if (!engine::Files::KeepCopy(folder + "/" + name, folder + "/" + kept)) return false;
  engine::Log::Info("save: kept " + name + " as " + kept);
  return true;
}

void SaveDataModel::KeepFailedLoad(const std::string& text) {
  if (lastReadName_.empty() || Encrypt(text) != lastReadDigest_) return;
  // Only when the file still holds what was read.
  std::optional<std::string> now = ReadFile(lastReadName_);
  if (now && *now == text && !KeepAside(engine::Files::PersistentDir(), lastReadName_, text))
    engine::Log::Warn("save: cannot keep the unreadable " + lastReadName_);
}

bool SaveDataModel::ReadGame(const std::string& input) {
  engine::Log::Info("读取存档，加载存档配置");
  GameModel::GameState = GAME_STATE::reading;
  auto unreadable = [&](const std::string& why) {
    GameModel::GameState = GAME_STATE::unreadable;
    engine::Log::Error("save: " + why);
    KeepFailedLoad(input);
    return false;
  };
  try {
    std::string_view f = DropBom(input);
    std::string rc = RandCode();
    if (rc.empty()) return unreadable("the setting save.randCode is missing or not 16 letters and digits");
    size_t i = f.find('{');
    if (i == std::string_view::npos || f.size() - i < kHeadLength) return unreadable("no save head");
    std::string_view code = f.substr(i + 12, kCodeLength);
    std::string text;
    text.reserve(f.size());
    text.append(kHead);
    text += rc;
    text.append(f.substr(0, i));
    text.append(f.substr(i + kHeadLength));
    // The placeholder is a setting of the deployment: a save sealed with it is not logged with it.
    engine::Log::Info("eCode=" + (code == rc ? std::string("<placeholder>") : Printable(code)));
    if (code != EncryptCode(text) && code != rc) {
      Alert::Show("存档数据被破坏了！");
      KeepFailedLoad(input);
      return false;
    }

    SaveLoad load;
    {
      JsonValue root;
      std::string error;
      if (!ParseJson(text, root, error)) return unreadable(error);
      saveread::Walk(root, "save", [&](const std::string& key, const JsonValue& value) {
        const SaveSection* s = SaveSections::Find(key);
        if (s && s->read) s->read(value, load);
      });
    }
    load.Apply();
  } catch (const std::exception& e) {
    return unreadable(e.what());
  }
  origin_ = CurrentFile();
  engine::Log::Info("游戏加载成功");
  GameModel::GameState = GAME_STATE::in_game;
  return true;
}

void SaveDataModel::DeleteData() { DeleteData(std::nullopt); }

void SaveDataModel::DeleteData(const std::optional<std::string>& filename) {
  autoSave = false;
  SaveTxtFile(filename.value_or(game_file), "");
  engine::Application::Quit();
}
