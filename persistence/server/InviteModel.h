#pragma once
#include <string>

#include "framework/core/Singleton.h"
#include "framework/data/ConfigManager.h"

// The invite key sent with the statistics upload: five capital letters drawn on first read,
// kept for the life of the process, never saved.
class InviteModel : public Singleton<InviteModel> {
 public:
  const std::string& iKey() {
    if (iKey_.empty()) iKey_ = ConfigManager::RandKey2(5);
    return iKey_;
  }
  void SetIKey(std::string key) { iKey_ = std::move(key); }

 private:
  friend class Singleton<InviteModel>;
  InviteModel() = default;
  std::string iKey_;
};
