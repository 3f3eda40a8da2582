#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Singleton.h"

// Gift codes: a typed code goes to the game store's gift-code service; the local code table and
// the ids of its codes already claimed are kept too (nothing in play redeems a local code).
class GiftModel : public Singleton<GiftModel> {
 public:
  std::vector<int32_t> list;  // ids of the local gift rows already claimed

  // Sends the code as typed to the store's gift-code redemption, which grants what it returns.
  void RewardGift(const std::string& key);
  // Replaces the claimed ids.
  void SetData(std::vector<int32_t> ids);
  // Redeems a code against the local table (no caller in play): the row of the upper-cased code,
  // once, from its hero level on, pays its gems and vouchers. False, with an alert, otherwise.
  bool OpenGift(const std::string& key);

 private:
  friend class Singleton<GiftModel>;
  GiftModel() = default;
};
