#pragma once
#include <cstdint>

// One buff marker of a fighter's view: the buff's icon number and its turns left.
struct BuffIconVo {
  int32_t icon = 0;
  int32_t turns = 0;
  BuffIconVo(int32_t icon, int32_t turns) : icon(icon), turns(turns) {}
  bool operator==(const BuffIconVo&) const = default;
};
