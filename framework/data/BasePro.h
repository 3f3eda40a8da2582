#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The 30 fields of the stat block, in order: (type, name). Fields 20 to 30 are status effects,
// present while greater than 0.
#define IDLERPG_BASEPRO_FIELDS(F) \
  F(int32_t, atk)                 \
  F(int32_t, def)                 \
  F(int64_t, mhp)                 \
  F(int64_t, cut_hp)              \
  F(int32_t, dge)                 \
  F(int32_t, hit)                 \
  F(int32_t, crit)                \
  F(int32_t, ten)                 \
  F(int32_t, crit_atk)            \
  F(int32_t, crit_def)            \
  F(int32_t, dizzy)               \
  F(int32_t, im_dizzy)            \
  F(int32_t, hurt_add)            \
  F(int32_t, hurt_rec)            \
  F(int32_t, atk_per)             \
  F(int32_t, def_per)             \
  F(int32_t, hp_per)              \
  F(int32_t, hp_res)              \
  F(int32_t, hurt_boss)           \
  F(int32_t, silent)              \
  F(int32_t, frozen)              \
  F(int32_t, palsy)               \
  F(int32_t, confusion)           \
  F(int32_t, sleep)               \
  F(int32_t, weak)                \
  F(int32_t, seal)                \
  F(int32_t, curse)               \
  F(int32_t, poison)              \
  F(int32_t, blind)               \
  F(int32_t, cripple)

// The stat index: one field of the stat block by number, in field order without cut_hp.
enum class PTYPE : int32_t {
  atk = 1,
  def = 2,
  mhp = 3,
  dge = 4,
  hit = 5,
  crit = 6,
  ten = 7,
  crit_atk = 8,
  crit_def = 9,
  dizzy = 10,
  im_dizzy = 11,
  hurt_add = 12,
  hurt_rec = 13,
  atk_per = 14,
  def_per = 15,
  hp_per = 16,
  hp_res = 17,
  hurt_boss = 18,
};

// The record of combat statistics shared by the hero, items, fighters, buffs and the stat rows
// of the static data. Rates, chances and bonuses are in ten-thousandths.
class BasePro {
 public:
  static constexpr int32_t M = 10000;
  static constexpr float MF = 10000.0f;

#define IDLERPG_BASEPRO_MEMBER(type, name) type name = 0;
  IDLERPG_BASEPRO_FIELDS(IDLERPG_BASEPRO_MEMBER)
#undef IDLERPG_BASEPRO_MEMBER

  BasePro() = default;
  BasePro(const BasePro&) = default;
  BasePro(BasePro&&) = default;
  BasePro& operator=(const BasePro&) = default;
  BasePro& operator=(BasePro&&) = default;
  virtual ~BasePro() = default;

  // Every field becomes 0 except cut_hp, which belongs to the block it was set on.
  void ResetValue();
  // Adds every field of b except cut_hp; null changes nothing. 32-bit fields add as 32-bit
  // integers and 64-bit ones as 64-bit integers, wrapping on overflow.
  void AddValue(const BasePro* b);
  void AddValue(const BasePro& b) { AddValue(&b); }

  // The field that a stat index names; 0 for a value outside 1 to 18.
  int64_t GetPro(int32_t ptype) const;
  int64_t GetPro(PTYPE t) const { return GetPro(static_cast<int32_t>(t)); }
  // Writes value into the field that the stat index names; false (nothing written) for a value
  // outside 1 to 18.
  bool SetPro(int32_t ptype, int32_t value);
  bool SetPro(PTYPE t, int32_t value) { return SetPro(static_cast<int32_t>(t), value); }
  static bool IsPType(int32_t ptype) { return ptype >= 1 && ptype <= 18; }

  // The name of each field, in field order.
  static constexpr std::array<std::string_view, 30> kFieldNames = {
#define IDLERPG_BASEPRO_NAME(type, name) #name,
      IDLERPG_BASEPRO_FIELDS(IDLERPG_BASEPRO_NAME)
#undef IDLERPG_BASEPRO_NAME
  };
};
