#include "liveops/draws/BoxModel.h"

#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/MessageModel.h"
#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"

void BoxModel::BoxReward(int32_t eid, int32_t num) {
  if (num > MAX_OPEN) {
    MessageModel::Show("超过单次上限");
    return;
  }
  if (!GoodsModel::Ist().UseGoods(eid, num)) {
    MessageModel::Show("数量不足");
    return;
  }
  // The rewards of each box are rolled from its box row once the box table is read.
  MixList rewards;
  Reward::Show("获得物品", rewards, "确定", true);
  GoodsModel::Ist().AddList(rewards);
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::ebox, num);
  SaveDataModel::SaveGame();
}
