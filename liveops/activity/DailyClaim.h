#pragma once
#include <cstdint>

#include "framework/ui/MessageModel.h"

// A day's reward claimed in two steps, `reward` counting them: the first claim (0 -> 1) and the
// second one an advert pays (1 -> 2). Each pays through `pay`; a claim out of turn pays nothing.
template <class Pay>
bool ClaimFirst(int32_t& reward, Pay pay) {
  if (reward != 0) {
    MessageModel::Show("已领取，请勿重复点击!");
    return false;
  }
  MessageModel::Show("签到成功!");
  pay();
  reward = 1;
  return true;
}

template <class Pay>
bool ClaimSecond(int32_t& reward, Pay pay) {
  if (reward != 1) return false;
  MessageModel::Show("领取成功!");
  pay();
  reward = 2;
  return true;
}
