#include "engine/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ResetHooks.h"

namespace engine {
using nlohmann::json;
namespace {
struct Store {
  bool loaded = false;
  json data = json::object();
};
Store& S() {
  static Store* s = new Store();
  return *s;
}
json& Data() {
  Store& s = S();
  if (!s.loaded) {
    s.loaded = true;
    s.data = json::object();
    if (auto text = Files::ReadText(Preferences::FilePath())) {
      json j = json::parse(*text, nullptr, false);
      if (j.is_object()) s.data = std::move(j);
      else Log::Warn("preferences file is damaged; starting with empty preferences");
    }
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

bool Preferences::Save() { return Files::WriteAtomic(FilePath(), Data().dump(2)); }

void Preferences::Reload() { S().loaded = false; }

// Between tests: forgotten, read again from the persistent folder on next use.
namespace {
const bool kResetHooked = ResetHooks::Add([] {
  S().loaded = false;
  S().data = json::object();
});
}  // namespace

}  // namespace engine
