#pragma once
#include <cstdint>
#include <string>

#include "framework/core/Singleton.h"

// Loads the static data and holds the installation's identity values.
class ConfigManager : public Singleton<ConfigManager> {
 public:
  static inline std::string usKey;       // device key, kept in the preferences under "usKey"
  static inline std::string localKey;    // local key, drawn at start-up, restored from the save
  static inline std::string pKey;        // player code "JX-XXXXX-XXXXX"
  static inline std::string servercode = "default";
  static inline std::string servername;
  static inline std::string nickname;
  static inline std::string signature;
};
