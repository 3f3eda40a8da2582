#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Settings that are not game data: hosts, application ids, salts and the like. Read from
// <data>/settings.json, then from an override file, then from single key=value overrides.
// Keys may be dotted paths into nested objects ("time.host").
class Settings {
 public:
  // Reads <data dir>/settings.json; false (settings left empty) when missing or malformed.
  static bool LoadDefaults();
  // Merges a JSON object file over the current settings; false with a message on failure.
  static bool LoadOverride(const std::string& file, std::string& error);
  // key=value; the value is read as JSON when it parses, else as text.
  static bool SetFromArg(const std::string& arg, std::string& error);
  static void Set(const std::string& key, nlohmann::json value);
  static void Clear();

  static bool Has(const std::string& key);
  static std::string String(const std::string& key, const std::string& def = "");
  static int64_t Int(const std::string& key, int64_t def = 0);
  static double Number(const std::string& key, double def = 0);
  static bool Bool(const std::string& key, bool def = false);
  static const nlohmann::json& All();
};

}  // namespace engine
