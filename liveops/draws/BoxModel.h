#pragma once
#include <cstdint>

#include "framework/core/Singleton.h"

// The loot boxes and fantasy boxes. So far only the opening of fantasy boxes from the goods
// tip, with its refusals; the box rows' rewards come with the loot boxes, so an opening pays
// nothing yet.
class BoxModel : public Singleton<BoxModel> {
 public:
  static constexpr int32_t MAX_OPEN = 200;  // boxes opened at most at once

  // Opens num fantasy boxes of goods eid: refused with "超过单次上限" above 200 and with
  // "数量不足" when the bag holds fewer; otherwise the boxes are used, their rewards are shown
  // in the reward popup and added to the bag, the task hub counts the opening and the game
  // is saved.
  void BoxReward(int32_t eid, int32_t num);

 private:
  friend class Singleton<BoxModel>;
  BoxModel() = default;
};
