#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "engine/ResetHooks.h"
#include "framework/core/Singleton.h"
#include "framework/data/RowReader.h"

// Loads the static data and holds the installation's identity values.
class ConfigManager : public Singleton<ConfigManager> {
 public:
  static constexpr std::string_view CODE = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr std::string_view CODE2 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

  static inline std::string usKey;  // device key, kept in the preferences under "usKey"
  static inline std::string localKey;  // local key, drawn at start-up, restored from the save
  static inline std::string pKey;  // player code "JX-XXXXX-XXXXX"
  static inline std::string servercode = "default";
  static inline std::string servername;
  static inline std::string nickname;
  static inline std::string signature;
  static inline int32_t accType = 0;
  static inline std::string accName;
  static inline std::string pwd;
  static inline std::string playerId;
  static inline std::string characterid;
  static inline std::string serverapi;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    usKey.clear();
    localKey.clear();
    pKey.clear();
    servercode = "default";
    servername.clear();
    nickname.clear();
    signature.clear();
    accType = 0;
    accName.clear();
    pwd.clear();
    playerId.clear();
    characterid.clear();
    serverapi.clear();
  });

  bool isInit = false;  // loading done

  // Loads the static data and draws the identity values; runs once.
  void Init();

  // The device key: read from the preferences, or drawn and stored there when none is kept.
  static const std::string& UsKey();
  // A fresh local key and a fresh stored device key (before a new game).
  static void ResetUserKey();
  // n characters drawn uniformly and independently from CODE (RandKey) or CODE2 (RandKey2).
  static std::string RandKey(int32_t n);
  static std::string RandKey2(int32_t n);
  static std::string GenRandKey() { return RandKey(10); }
  // A server code that may become part of a file name or a URL: 1 to 32 letters, digits, '_'
  // or '-'.
  static bool ValidServerCode(std::string_view code);

  // Reads one file of <data>/Config/ and parses it with JsonToData.
  template <class T>
  static std::optional<T> ReadConfigData(const std::string& file, DataReport* report = nullptr);
  // Parses a JSON text into T: a vector of rows (the rows read before any fault are kept) or
  // one row-like object (only when read without fault). No text logs "格式错误"; an empty text
  // gives nothing silently. Faults are logged and, with report, recorded there.
  template <class T>
  static std::optional<T> JsonToData(std::optional<std::string_view> text, DataReport* report = nullptr);
  // The text of one file of <data>/Config/, or nothing.
  static std::optional<std::string> ReadTxtFile(const std::string& file);

 private:
  friend class Singleton<ConfigManager>;
  ConfigManager();

  static std::string ConfigPath(const std::string& file);
  template <class T>
  struct RowVector : std::false_type {};
  template <class R>
  struct RowVector<std::vector<R>> : std::true_type {};
};

template <class T>
std::optional<T> ConfigManager::ReadConfigData(const std::string& file, DataReport* report) {
  DataReport local;
  DataReport& r = report ? *report : local;
  r.file = file;
  std::optional<std::string> text = ReadTxtFile(file);
  if (!text) {
    engine::Log::Error("error : cannot read " + file);
    return std::nullopt;
  }
  r.present = true;
  return JsonToData<T>(std::string_view(*text), &r);
}

template <class T>
std::optional<T> ConfigManager::JsonToData(std::optional<std::string_view> text, DataReport* report) {
  if (!text) {
    engine::Log::Error("格式错误");
    return std::nullopt;
  }
  DataReport local;
  DataReport& r = report ? *report : local;
  if (text->empty()) {
    r.empty = true;
    return std::nullopt;
  }
  std::optional<T> out;
  if constexpr (RowVector<T>::value) {
    T rows;
    ReadRows<typename T::value_type>(*text, r,
                                     [&](typename T::value_type&& row, size_t) { rows.push_back(std::move(row)); });
    out = std::move(rows);
  } else {
    T one{};
    if (ReadObject(*text, r, one)) out = std::move(one);
  }
  r.LogFaults();
  return out;
}
