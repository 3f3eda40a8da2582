/*
 * Gives a task its starting progress, judges whether it is complete and formats its progress. The
 * constructor looks up the row first, because seeding reads the condition and target from it.
 * Seeding lets a new task credit what the player has already reached.
 */
#include "liveops/tasks/TaskVo.h"

#include <algorithm>
#include <limits>

#include "combat/challenges/BronzeModel.h"
#include "combat/challenges/TowerModel.h"
#include "combat/stages/MapModel.h"
#include "framework/economy/GameModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/tasks/TaskModel.h"

namespace {
// Progress stays within 32 bits, the width the save reads it back with.
int64_t Progress(int64_t v) { return std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()); }
}  // namespace

TaskVo::TaskVo(int32_t id, int32_t num) : id(id), num(num), basic(TaskModel::GetBasic(id)) {
  // A task restored with progress 0 is seeded again too; any other value is kept as given.
  if (num == 0) NewTaskCond();
}

bool TaskVo::IsCompete() const { return num >= basic->condNum && HeroModel::HeroLevel() >= basic->lv; }

std::string TaskVo::CondStr() const {
  if (CondType() == TASK_COND_TYPE::map) return num >= basic->condNum ? "1/1" : "0/1";
  return std::to_string(num) + "/" + std::to_string(basic->condNum);
}

void TaskVo::NewTaskCond() {
  const int32_t target = basic->condNum;
  switch (CondType()) {
    case TASK_COND_TYPE::skill: {
      const auto& hero = HeroModel::Ist().data;
      num = hero ? hero->GetSkillLevel() : 0;
      break;
    }
    // Progress becomes the target id itself, which satisfies the comparison in IsCompete. If no
    // case matches, it stays 0.
    case TASK_COND_TYPE::map: {
      const auto& current = MapModel::Ist().currentVo;
      if (current && current->id == target) num = target;
      else if (target == 1101 && TowerModel::Ist().towerLevel == TowerModel::max_level) num = target;
      else if (target == BronzeModel::SCENE_ID && BronzeModel::Ist().bronzeLevel == BronzeModel::max_level)
        num = target;
      break;
    }
    case TASK_COND_TYPE::level: num = HeroModel::HeroLevel(); break;
    case TASK_COND_TYPE::pass: num = MapModel::GetBasic(MapModel::auto_id)->level; break;
    // The spending total may exceed 32 bits, so it is limited to 0 through 2147483647.
    case TASK_COND_TYPE::gold: num = Progress(GameModel::cost_gold); break;
    case TASK_COND_TYPE::gem: num = Progress(GameModel::cost_gem); break;
    default: break;
  }
}
