#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A small key-value store kept as prefs.json in the persistent folder, read on first use and
// written atomically by Save (and by every Set, so nothing is lost on a crash). A file that is
// damaged (not a JSON object) or cannot be read is kept aside as "prefs.json.kept-<hex>" before
// the first write replaces it, so a device key or a chosen server in it is never lost.
class Preferences {
 public:
  static bool HasKey(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static int32_t GetInt(const std::string& key, int32_t def = 0);
  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int32_t value);
  static void DeleteKey(const std::string& key);
  static bool Save();
  // Forgets what was read, so the next use reads the file again (a new persistent folder).
  static void Reload();
  static std::string FilePath();
};

}  // namespace engine
