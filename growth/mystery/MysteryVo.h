#pragma once

#include "framework/data/BasePro.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// One mystery item. Its fields come with the mystery items; reward entries carry it and the
// icon cell shows its row's frame and picture.
class MysteryVo : public BasePro {
 public:
  Row<Base_mystery> basic;  // the row of (slot type, quality); none until the items are built
};
