#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/equipment/EquipVo.h"
#include "growth/mystery/MysteryVo.h"

// One goods stack.
class GoodsVo {
 public:
  int32_t id = 0;
  int64_t num = 0;
  Row<Base_goods> basic;  // the goods table's row of id; an empty row when the id is missing

  GoodsVo() : GoodsVo(0, int64_t{0}) {}
  GoodsVo(int32_t id, int32_t num) : GoodsVo(id, static_cast<int64_t>(num)) {}
  GoodsVo(int32_t id, int64_t num);
};

// One reward entry: an equipment item, a goods stack or a mystery item, one of them set.
class MixVo {
 public:
  std::shared_ptr<EquipVo> evo;
  std::shared_ptr<GoodsVo> gvo;
  std::shared_ptr<MysteryVo> mvo;

  MixVo() = default;
  MixVo(std::shared_ptr<EquipVo> evo, std::shared_ptr<GoodsVo> gvo) : evo(std::move(evo)), gvo(std::move(gvo)) {}

  // The equipment item's id, else the goods stack's id, else 0.
  int32_t Id() const;
  // The name in the equipment item's row, else in the goods stack's row, else empty.
  std::string Name() const;
};

using GoodsVoList = std::vector<std::shared_ptr<GoodsVo>>;
using MixList = std::vector<std::shared_ptr<MixVo>>;
