#include "combat/drops/DropModel.h"

#include "framework/ui/MessageModel.h"

bool DropModel::AddDrop(const MixList& loot) {
  if (BagNum() >= MaxNum) {
    MessageModel::Show("临时背包已满，请领取物品！");
    return false;
  }
  list.insert(list.end(), loot.begin(), loot.end());
  event_updateList.Invoke();
  return true;
}
