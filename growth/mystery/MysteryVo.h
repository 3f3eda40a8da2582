#pragma once

#include "framework/data/BasePro.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// One mystery item: reward entries carry it and the icon cell shows its row's frame and picture.
// INTERIM: the item's fields are not built; it holds only its row, which stays none.
class MysteryVo : public BasePro {
 public:
  Row<Base_mystery> basic;  // the row of (slot type, quality)
};
