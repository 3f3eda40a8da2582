// The texts of forge records that the tooltips and forge panels show.
#include <cstdint>
#include <string>

#include "growth/forge/ForgeModel.h"

namespace {

// Strips trailing breaks only, so the breaks between lines stay; an empty string is left as it is.
void TrimLineBreaks(std::string& s) {
  while (!s.empty() && s.back() == '\n') s.pop_back();
}

// value / 100 as a decimal number without trailing zeros: 150 gives "1.5", 200 gives "2".
std::string Hundredths(int64_t value) {
  // The magnitude is taken in unsigned arithmetic because negating the lowest int64_t as a signed
  // value would overflow.
  const bool negative = value < 0;
  const uint64_t mag = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string out = (negative ? "-" : "") + std::to_string(mag / 100);
  // The tens digit is written even when it is zero, which keeps 205 as "2.05"; the last digit is
  // dropped when zero, so 150 gives "1.5".
  const uint64_t rest = mag % 100;
  if (rest != 0) {
    out += '.';
    out += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) out += static_cast<char>('0' + rest % 10);
  }
  return out;
}

// "攻击  " value lines of the flat stats of a forge row.
template <class Row>
std::string FlatLines(const Row* row, const std::string& space) {
  std::string s;
  // A record without a row for this kind yields an empty string, the same result as a row whose
  // stats are all zero or below.
  if (!row) return s;
  if (row->atk > 0) s += space + "攻击  " + std::to_string(row->atk) + "\n";
  if (row->def > 0) s += space + "防御  " + std::to_string(row->def) + "\n";
  if (row->mhp > 0) s += space + "生命  " + std::to_string(row->mhp) + "\n";
  TrimLineBreaks(s);
  return s;
}

}  // namespace

std::string ForgeVo::GetStrenString(const std::string& space) const { return FlatLines(base_stren.get(), space); }
std::string ForgeVo::GetGemString(const std::string& space) const { return FlatLines(base_gem.get(), space); }
std::string ForgeVo::GetRefineString(const std::string& space) const { return FlatLines(base_refine.get(), space); }

std::string ForgeVo::GetSoulString(const std::string& space) const {
  std::string s;
  if (!base_soul) return s;
  const Base_soul& row = *base_soul;
  if (row.atk > 0) s += space + "攻击  " + std::to_string(row.atk) + "\n";
  if (row.def > 0) s += space + "防御  " + std::to_string(row.def) + "\n";
  if (row.mhp > 0) s += space + "生命  " + std::to_string(row.mhp) + "\n";
  // Rates are held in hundredths of a percent, so 150 reads "+1.5%". The table's order is the
  // display order, after the flat stats.
  const struct {
    int32_t value;
    const char* label;
  } rates[] = {
      {row.atk_per, "攻击  +"}, {row.def_per, "防御  +"}, {row.hp_per, "生命  +"}, {row.hit, "命中  +"},
      {row.dge, "闪避  +"},     {row.crit, "暴击  +"},    {row.ten, "抗暴  +"},
  };
  // Zero and negative rates get no line.
  for (const auto& r : rates)
    if (r.value > 0) s += space + r.label + Hundredths(r.value) + "%\n";
  TrimLineBreaks(s);
  return s;
}
