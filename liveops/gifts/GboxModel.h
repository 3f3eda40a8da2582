#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

// One gift offer of a festival activity.
class ActivityGiftVo {
 public:
  int32_t id = 0;
  int32_t type = 0;
  std::string name;
  std::string desc;
  int32_t gold = 0;
  int32_t gbox = 0;
  int32_t price = 0;
  int32_t num = 0;
};

// A festival activity the server configures, with its gift offers.
class ActivityVo {
 public:
  int32_t id = 0;
  std::string name;
  int32_t type = 0;
  std::vector<std::string> period;
  std::vector<std::shared_ptr<ActivityGiftVo>> gifts;
};

// Festival gift boxes.
// INTERIM: gift boxes are not built; only the server's activity list is kept.
class GboxModel : public Singleton<GboxModel> {
 public:
  static inline JXEventType<> event_updateList;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_updateList.Clear(); });  // between tests

  std::vector<std::shared_ptr<ActivityVo>> activityList;

  void SetData(std::vector<std::shared_ptr<ActivityVo>> list) {
    activityList = std::move(list);
    event_updateList.Invoke();
  }

 private:
  friend class Singleton<GboxModel>;
  GboxModel() = default;
};
