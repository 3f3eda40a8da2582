#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "framework/economy/GoodsVo.h"

// A new goods entry.
std::shared_ptr<MixVo> GoodsEntry(int32_t id, int64_t num);
// New goods entries of the list's goods with every count multiplied by num.
MixList TimesCounts(const MixList& list, int64_t num);
// The entries' equipment and goods into the bags, then the reward popup with the title and the
// button "确定", closing by itself.
void PayRewards(const MixList& rewards, const std::string& title);
