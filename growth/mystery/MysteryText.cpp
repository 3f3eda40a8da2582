// The texts of mystery items that the cells and tooltips show.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/ColorUtil.h"
#include "growth/mystery/MysteryVo.h"

std::vector<MysteryVo::MergedAttr> MysteryVo::MergedAttrs() const {
  std::vector<MergedAttr> merged;
  const auto find = [&merged](int32_t type) -> MergedAttr* {
    for (MergedAttr& m : merged)
      if (m.type == type) return &m;
    return nullptr;
  };
  for (const Enchant& e : enchantList) {
    // Two extra attributes of one type (only a save can hold them) count as one entry, so the
    // base text subtracts both.
    if (MergedAttr* m = find(e.type)) m->value += e.value;
    else merged.push_back({e.type, e.value, e.flow});
  }
  for (const Enchant& e : starEnchantList)
    if (MergedAttr* m = find(e.type)) m->value += e.value;
  return merged;
}

std::string MysteryVo::GetAttrString(const std::string& space) const {
  const std::vector<MergedAttr> merged = MergedAttrs();
  const auto added = [&merged](int32_t type) -> int64_t {
    for (const MergedAttr& m : merged)
      if (m.type == type) return m.value;
    return 0;
  };
  std::string s;
  const auto line = [&](int64_t field, int32_t type, const char* label) {
    if (field <= 0) return;
    // Both in range of 64 bits: a field and an attribute sum each fit well inside.
    const int64_t a = field - added(type);
    if (a > 0) s += space + label + std::to_string(a) + "\n";
  };
  line(atk, 1, "攻击:  ");
  line(def, 2, "防御:  ");
  line(mhp, 3, "生命:  ");
  if (hp_res > 0) s += space + "生命回复:  " + std::to_string(hp_res) + "\n";
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

std::string MysteryVo::GetEnchantString(const std::string& space) const {
  std::string s;
  for (const MergedAttr& m : MergedAttrs()) s += EquipVo::EnchantLine(m.type, m.value, m.flow, space);
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

std::vector<std::string> MysteryVo::GetEnchantStrList() const {
  std::vector<std::string> lines;
  for (const MergedAttr& m : MergedAttrs()) {
    if (m.type < 1 || m.type > 17) continue;
    std::string line = EquipVo::EnchantLine(m.type, m.value, m.flow, "");
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string MysteryVo::GetPerStr(const BasePro& pro, const std::string& space) {
  // The equipment text less its leading line break.
  std::string s = EquipVo::GetPerStr(pro, space);
  if (!s.empty() && s.front() == '\n') s.erase(0, 1);
  return s;
}

std::string MysteryVo::Describe() const {
  const Base_mystery empty;
  const Base_mystery& row = basic ? *basic : empty;
  std::string s = ColorUtil::SetTextStrColor(row.name, static_cast<COLOR_TYPE>(row.color)) + " Lv." +
                  std::to_string(level) + " " + QualityName(row.color);
  if (Star() > 0) s += " ★" + std::to_string(Star());
  if (pos == static_cast<int32_t>(EQUIP_POS::use)) s += " 已穿戴";
  if (locked > 0) s += " 已锁定";
  return s;
}
