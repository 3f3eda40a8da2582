/*
 * Serves typed lookups from one in-memory JSON object and writes the whole object back on each
 * change. Every access goes through Data(), which fills the shared Store from disk when its loaded
 * flag is clear. Loading also decides the damaged flag, which Save consults before it replaces the
 * file. Setters change memory first and ignore Save's result, so a failed write still leaves the
 * new value readable.
 */
#include "engine/Preferences.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ResetHooks.h"

namespace engine {
using nlohmann::json;
namespace {
constexpr size_t kMaxBytes = size_t{1} << 20;

struct Store {
  bool loaded = false;
  bool damaged = false;  // the file holds something that is no preferences: kept before a write
  json data = json::object();
};
Store& S() {
  // Never deleted, so it stays usable while other statics are being destroyed.
  static Store* s = new Store();
  return *s;
}
json& Data() {
  Store& s = S();
  if (!s.loaded) {
    // Set before the read, so a failed read is not retried on every access, only after Reload or a
    // reset.
    s.loaded = true;
    s.damaged = false;
    s.data = json::object();
    FileRead r = Files::Read(Preferences::FilePath(), kMaxBytes);
    if (r.ok() && !r.text.empty()) {
      // With exceptions off, malformed text yields a discarded value, which fails is_object() just
      // as a valid array does.
      json j = json::parse(r.text, nullptr, false);
      if (j.is_object()) s.data = std::move(j);
      else s.damaged = true;
    } else if (r.status == FileRead::Status::Unreadable) {
      s.damaged = true;
    }
    if (s.damaged) Log::Warn("preferences file is damaged or unreadable; starting with empty preferences");
  }
  return s.data;
}
}  // namespace

std::string Preferences::FilePath() { return Files::PersistentDir() + "/prefs.json"; }

bool Preferences::HasKey(const std::string& key) { return Data().contains(key); }

std::string Preferences::GetString(const std::string& key, const std::string& def) {
  auto& d = Data();
  auto it = d.find(key);
  return it != d.end() && it->is_string() ? it->get<std::string>() : def;
}

int32_t Preferences::GetInt(const std::string& key, int32_t def) {
  auto& d = Data();
  auto it = d.find(key);
  if (it == d.end() || !it->is_number_integer()) return def;
  int64_t v = it->get<int64_t>();
  // A stored 3000000000 exceeds INT32_MAX and gives def instead of a truncated number.
  return v < INT32_MIN || v > INT32_MAX ? def : static_cast<int32_t>(v);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  Data()[key] = value;
  Save();
}

void Preferences::SetInt(const std::string& key, int32_t value) {
  Data()[key] = value;
  Save();
}

void Preferences::DeleteKey(const std::string& key) {
  Data().erase(key);
  Save();
}

bool Preferences::Save() {
  // Must come before the damaged check, since loading is what sets that flag.
  json& data = Data();
  Store& s = S();
  if (s.damaged) {
    std::string kept;
    if (!Files::KeepAside(FilePath(), &kept)) {
      Log::Error("cannot keep the damaged preferences file aside; it is not replaced");
      // The flag stays set, so the next Save tries again to keep the file aside.
      return false;
    }
    Log::Warn("kept the damaged preferences file as " + std::filesystem::path(kept).filename().string());
    s.damaged = false;
  }
  // Text that is not UTF-8 is written with replacement characters rather than thrown on.
  return Files::WriteAtomic(FilePath(), data.dump(2, ' ', false, json::error_handler_t::replace));
}

void Preferences::Reload() { S().loaded = false; }

// Between tests: forgotten, read again from the persistent folder on next use.
namespace {
const bool kResetHooked = ResetHooks::Add([] {
  S().loaded = false;
  S().damaged = false;
  S().data = json::object();
});
}  // namespace

}  // namespace engine
