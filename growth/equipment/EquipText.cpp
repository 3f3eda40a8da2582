// The texts of equipment items that the cells and tooltips show.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/ui/ColorUtil.h"
#include "growth/equipment/EquipVo.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/FloatRound.h"

namespace {

// Strips the whole run of trailing breaks, so a text made only of breaks becomes empty. The
// emptiness test comes first because back() on an empty string is undefined.
void TrimLineBreaks(std::string& s) {
  while (!s.empty() && s.back() == '\n') s.pop_back();
}

// The label of an extra attribute by its stat type; empty outside 1..17.
std::string_view EnchantLabel(int32_t type) {
  // Entry type − 1 belongs to a type. Types 14 to 16 repeat the attack, defence and life words of
  // 1 to 3, because EnchantLine prints those as percentages and 1 to 3 as plain numbers. The
  // bracket opened here is closed there.
  static constexpr std::array<std::string_view, 17> kLabels = {
      "(攻击 +",     "(防御 +",     "(生命 +",     "(闪避 +",     "(命中 +",     "(暴击 +",
      "(抗暴 +",     "(暴击伤害 +", "(暴伤减免 +", "(麻痹概率 +", "(麻痹抵抗 +", "(伤害增加 +",
      "(受伤减免 +", "(攻击 +",     "(防御 +",     "(生命 +",     "(生命恢复 +"};
  return type >= 1 && type <= 17 ? kLabels[static_cast<size_t>(type - 1)] : std::string_view();
}

}  // namespace

std::string EquipVo::TypeName(int32_t type) {
  switch (type) {
    case 1: return "武器";
    case 2: return "项链";
    case 3: return "手套";
    case 4: return "戒指";
    case 5: return "头盔";
    case 6: return "衣服";
    case 7: return "腰带";
    case 8: return "鞋子";
    default: return "通用";
  }
}

std::string EquipVo::QualityName(int32_t color) {
  switch (color) {
    case 1: return "绿色";
    case 2: return "蓝色";
    case 3: return "紫色";
    case 4: return "橙色";
    case 5: return "红色";
    default: return "普通";
  }
}

std::string EquipVo::Describe() const {
  const Base_equip empty;
  // The fallback is a named local because row is a reference and must stay valid until the last
  // use below.
  const Base_equip& row = basic ? *basic : empty;
  std::string s = ColorUtil::SetTextStrColor(row.name, static_cast<COLOR_TYPE>(color)) + " Lv." +
                  std::to_string(row.level) + " " + QualityName(color);
  const std::shared_ptr<ForgeVo> f = ForgeData();
  if (f && f->stren > 0) s += " +" + std::to_string(f->stren);
  // The cell shows red stars as the count less one.
  if (color >= 5 && star >= 2) s += " ★" + std::to_string(star - 1);
  if (pos == static_cast<int32_t>(EQUIP_POS::use)) s += " 已穿戴";
  if (locked > 0) s += " 已锁定";
  return s;
}

std::string EquipVo::GetAttrString(const std::string& space) const {
  const Base_equip empty;
  const Base_equip& row = basic ? *basic : empty;
  std::string s;
  // The numbers Calculate put into the item.
  if (row.atk > 0) s += space + "攻击:  " + std::to_string(RoundToInt32(forgeAdd * static_cast<float>(row.atk))) + "\n";
  if (row.def > 0) s += space + "防御:  " + std::to_string(RoundToInt32(forgeAdd * static_cast<float>(row.def))) + "\n";
  if (row.mhp > 0) s += space + "生命:  " + std::to_string(RoundToInt64(forgeAdd * static_cast<float>(row.mhp))) + "\n";
  // GetPerStr leads its text with a line break of its own, so the one left by the last base line
  // goes first; keeping both would put a blank line between the blocks.
  TrimLineBreaks(s);
  const Base_star noStar;
  s += ColorUtil::SetTextStrColor(GetPerStr(row, space), COLOR_TYPE::purple);
  s += ColorUtil::SetTextStrColor(GetPerStr(starBasic ? *starBasic : noStar, space), COLOR_TYPE::red);
  return s;
}

std::string EquipVo::GetPerStr(const BasePro& pro, const std::string& space) {
  const struct {
    int32_t value;
    const char* label;
  } fields[] = {
      {pro.atk_per, "攻击: +"}, {pro.def_per, "防御: +"},     {pro.hp_per, "生命: +"},
      {pro.hit, "命中: +"},     {pro.dge, "闪避: +"},         {pro.crit, "暴击: +"},
      {pro.ten, "抗暴: +"},     {pro.crit_atk, "暴击伤害: "}, {pro.crit_def, "暴伤减免: "},
  };
  // The leading break separates the block from the text before it. When no field is positive, the
  // trim at the end removes it too and the result is empty.
  std::string s = "\n";
  // Values are hundredths of a percent, cut to whole percents: a hit of 1250 gives "命中: +12%".
  // Zero and negative stats get no line.
  for (const auto& f : fields)
    if (f.value > 0) s += space + f.label + std::to_string(f.value / 100) + "%\n";
  TrimLineBreaks(s);
  return s;
}

std::string EquipVo::EnchantLine(int32_t type, int64_t value, int32_t flow, const std::string& space) {
  std::string grade;
  // The thresholds run from high to low and the first one reached wins, so their order matters: a
  // flow of 105 misses 120, reaches 100 and gets "完美 ". Below 80 the grade stays empty.
  for (size_t i = 0; i < enchanProValue.size(); ++i) {
    if (flow >= enchanProValue[i]) {
      grade = enchantPro[i];
      break;
    }
  }
  const std::string label(EnchantLabel(type));
  // Type 2 with value 35 and no grade gives "(防御 +35)".
  if (type >= 1 && type <= 3) return space + grade + label + std::to_string(value) + ")\n";
  // Here the value is in hundredths of a percent: type 8 with 1500 gives "(暴击伤害 +15%)".
  if (type >= 4 && type <= 17) return space + grade + label + std::to_string(value / 100) + "%)\n";
  return std::to_string(type);
}

std::string EquipVo::GetEnchantString(const std::string& space) const {
  std::string s;
  for (const Enchant& e : enchatList) s += EnchantLine(e.type, e.value, e.flow, space);
  TrimLineBreaks(s);
  return s;
}
