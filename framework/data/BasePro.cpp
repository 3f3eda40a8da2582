/*
 * Clears, sums and indexes the combat stat block. The loops over fields are made by expanding the
 * field list of the header, so a field added there is reset and summed here without further edits.
 * The indexed access has its own list of cases, which must be kept in step with PTYPE by hand.
 * cut_hp is left out of all of these operations, and the status effects are reset and summed but
 * have no index.
 */
#include "framework/data/BasePro.h"

namespace {
// Signed addition that wraps like the 32-bit and 64-bit integers of the stat formulas instead
// of overflowing.
int32_t WrapAdd(int32_t a, int32_t b) {
  // Signed overflow is undefined in C++, while unsigned addition wraps, so the sum is made
  // unsigned and converted back: 2147483647 + 1 gives -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// The overload is chosen by the type of the field, so mhp adds in 64 bits and an atk total wraps
// at 32.
int64_t WrapAdd(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
}  // namespace

// The field list includes cut_hp, so its value is saved before the expansion zeroes it and is put
// back afterwards.
void BasePro::ResetValue() {
  int64_t keep = cut_hp;
#define IDLERPG_BASEPRO_ZERO(type, name) name = 0;
  IDLERPG_BASEPRO_FIELDS(IDLERPG_BASEPRO_ZERO)
#undef IDLERPG_BASEPRO_ZERO
  cut_hp = keep;
}

// Works field by field, so negative values in b subtract, and adding a block to itself doubles its
// fields. As in ResetValue, cut_hp is saved first because the expansion touches it too.
void BasePro::AddValue(const BasePro* b) {
  if (!b) return;
  int64_t keep = cut_hp;
#define IDLERPG_BASEPRO_ADD(type, name) name = WrapAdd(name, b->name);
  IDLERPG_BASEPRO_FIELDS(IDLERPG_BASEPRO_ADD)
#undef IDLERPG_BASEPRO_ADD
  cut_hp = keep;
}

// clang-format off
#define IDLERPG_PTYPE_CASES(X) \
  X(atk) X(def) X(mhp) X(dge) X(hit) X(crit) X(ten) X(crit_atk) X(crit_def) X(dizzy) X(im_dizzy) \
  X(hurt_add) X(hurt_rec) X(atk_per) X(def_per) X(hp_per) X(hp_res) X(hurt_boss)
// clang-format on

int64_t BasePro::GetPro(int32_t ptype) const {
  // The enum has a fixed underlying type, so converting any int32_t to it is well defined, and a
  // number without a case falls through to the return after the switch. Index 4 is dge, not
  // cut_hp, because the numbering skips that field.
  switch (static_cast<PTYPE>(ptype)) {
#define IDLERPG_PTYPE_GET(name) \
  case PTYPE::name: return name;
    IDLERPG_PTYPE_CASES(IDLERPG_PTYPE_GET)
#undef IDLERPG_PTYPE_GET
  }
  // A stat that is 0 gives the same answer as an unknown index; use IsPType where the two must be
  // told apart. 32-bit fields are widened to the 64-bit result.
  return 0;
}

// Overwrites the field rather than adding to it. The value is 32 bits wide even for mhp, so a
// larger maximum has to be assigned to the member directly.
bool BasePro::SetPro(int32_t ptype, int32_t value) {
  switch (static_cast<PTYPE>(ptype)) {
#define IDLERPG_PTYPE_SET(name) \
  case PTYPE::name: name = value; return true;
    IDLERPG_PTYPE_CASES(IDLERPG_PTYPE_SET)
#undef IDLERPG_PTYPE_SET
  }
  return false;
}
