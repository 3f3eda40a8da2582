/*
 * Creates equipment items and works out their stats, power and dismantling yield. The constructors
 * load the table row and start with a blank star row. Later changes of colour, stars or extra
 * attributes reach the stats only through Calculate, which rebuilds the block from the rows and
 * finishes with the record ForgeData selects.
 */
#include "growth/equipment/EquipVo.h"

#include <algorithm>
#include <cstdint>

#include "growth/equipment/EquipModel.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/PowerUtil.h"
#include "growth/hero/QualityModel.h"

EquipVo::EquipVo(int32_t typeId, EQUIP_POS p) : EquipVo(typeId, static_cast<int32_t>(p)) {}

EquipVo::EquipVo(int32_t typeId, int32_t p)
    : id(AutoIncrement::Take()),
      typeid_(typeId),
      pos(p),
      basic(EquipModel::GetBasic(typeId, true)),
      starBasic(std::make_shared<const Base_star>()) {}

EquipVo::EquipVo(int32_t typeId, EQUIP_POS p, PreviewTag)
    : id(PREVIEW_ID),
      typeid_(typeId),
      pos(static_cast<int32_t>(p)),
      basic(EquipModel::GetBasic(typeId, true)),
      starBasic(std::make_shared<const Base_star>()) {}

void EquipVo::Config(int32_t typeId) {
  typeid_ = typeId;
  basic = EquipModel::GetBasic(typeId, true);
}

// Looks the star row up by slot type, so basic must be loaded. An unchanged count returns early
// and keeps the present row.
void EquipVo::SetStar(int32_t value) {
  if (value == star) return;
  star = value;
  starBasic = EquipModel::StarBasic(basic->type, value, true);
}

int32_t EquipVo::ColorPrice(int32_t color) {
  switch (color) {
    case 1: return 2;
    case 2: return 3;
    case 3:
    case 4:
    case 5: return 5;
    default: return 1;
  }
}

int32_t EquipVo::StoneNum() const {
  // Widened so that a huge row yield saturates instead of overflowing.
  const int64_t n = static_cast<int64_t>(basic->stone) * ColorPrice(color);
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

void EquipVo::Calculate() {
  // Without the reset, each further call would add the same stats again.
  ResetValue();
  AddValue(*basic);
  AddValue(*starBasic);
  const float m = (static_cast<float>(starBasic->rate) / MF + 1.0f) * QualityModel::ColorRate(color);
  forgeAdd = m;
  // The star row's own attack, defence and life do not count; its other stats do.
  atk = RoundToInt32(m * static_cast<float>(basic->atk));
  def = RoundToInt32(m * static_cast<float>(basic->def));
  mhp = RoundToInt64(m * static_cast<float>(basic->mhp));
  // Added after the scaling, so the colour and star factor does not raise the extra attributes.
  for (const Enchant& e : enchatList) AddValue(e);
  // Taken before the forge record is added, which is what sets bp apart from the final power.
  bp = power = PowerUtil::Power(*this);
  AddValue(*ForgeData());
  power = PowerUtil::Power(*this);
}

std::shared_ptr<ForgeVo> EquipVo::ForgeData() const {
  // Another player's record goes before the position tests, so a worn item of theirs never reads
  // this player's slots.
  if (otherVo) return otherVo;
  if (pos == static_cast<int32_t>(EQUIP_POS::prev)) return ForgeModel::Ist().PrevData(basic->type);
  if (pos == static_cast<int32_t>(EQUIP_POS::use)) return ForgeModel::Ist().GetData(basic->type);
  return std::make_shared<ForgeVo>();
}
