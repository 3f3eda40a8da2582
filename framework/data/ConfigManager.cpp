/*
 * Loads the static tables, then sets up the identity values shared through static members. The
 * constructor calls Init, so creating the singleton does both. The device key, server code and
 * server name are kept in the preferences, while localKey and pKey are drawn anew in memory.
 */
#include "framework/data/ConfigManager.h"

#include "engine/Files.h"
#include "engine/Preferences.h"
#include "engine/SecureRandom.h"
#include "framework/data/ConfigData.h"

ConfigManager::ConfigManager() { Init(); }

void ConfigManager::Init() {
  if (isInit) return;
  // Set before loading, so a nested call to Init returns at once.
  isInit = true;
  ConfigData::LoadConfig();
  localKey = RandKey(8);
  // The code becomes part of the save file's name and of server URLs, so a stored code that
  // could not have come from the server list is treated as none.
  servercode = engine::Preferences::GetString("servercode");
  if (servercode.empty() || !ValidServerCode(servercode)) {
    engine::Preferences::SetString("servercode", "default");
    servercode = "default";
  }
  servername = engine::Preferences::GetString("servername");
  if (servername.empty()) {
    engine::Preferences::SetString("servername", "zezi");
    servername = "zezi";
  }
  pKey = "JX-" + RandKey2(5) + "-" + RandKey2(5);
}

const std::string& ConfigManager::UsKey() {
  if (usKey.empty()) {
    usKey = engine::Preferences::GetString("usKey");
    if (usKey.empty()) {
      usKey = RandKey(8);
      engine::Preferences::SetString("usKey", usKey);
    }
  }
  return usKey;
}

void ConfigManager::ResetUserKey() {
  localKey = RandKey(8);
  usKey.clear();
  // The cached and the stored key must both be emptied before UsKey runs, or it would return the
  // old one.
  engine::Preferences::SetString("usKey", "");
  UsKey();
}

std::string ConfigManager::RandKey(int32_t n) {
  // The guard precedes the cast because a negative n would become a huge size_t.
  return n > 0 ? engine::SecureRandom::Key(CODE, static_cast<size_t>(n)) : std::string();
}

std::string ConfigManager::RandKey2(int32_t n) {
  return n > 0 ? engine::SecureRandom::Key(CODE2, static_cast<size_t>(n)) : std::string();
}

bool ConfigManager::ValidServerCode(std::string_view code) {
  if (code.empty() || code.size() > 32) return false;
  for (char c : code) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string ConfigManager::ConfigPath(const std::string& file) {
  return ConfigData::ConfigPath(engine::Files::DataDir(), file);
}

std::optional<std::string> ConfigManager::ReadTxtFile(const std::string& file) {
  return engine::Files::ReadText(ConfigPath(file));
}
