#pragma once

#include "framework/data/BasePro.h"

// One mystery item. Its fields come with the mystery items; reward entries only carry it.
class MysteryVo : public BasePro {};
