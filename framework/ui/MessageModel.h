#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

class MiniTips;
class MixVo;

struct PowerChangeVo {
  int64_t oldPower = 0;
  int64_t newPower = 0;
};

// Toasts, the hint bubble, and the power-change and system-message events. All state is
// class-level.
class MessageModel : public Singleton<MessageModel> {
 public:
  static constexpr size_t MAX_LEN = 100;
  static constexpr float PLAY_TIME = 0.5f;

  static inline std::deque<std::string> msgList;
  static inline float time = 0;
  static inline MiniTips* miniTips = nullptr;
  static inline JXEventType<PowerChangeVo> Event_PowerChange;
  static inline JXEventType<std::string> Event_SystemMessage;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    msgList.clear();
    time = 0;
    miniTips = nullptr;
    Event_PowerChange.Clear();
    Event_SystemMessage.Clear();
  });

  // Queues a toast; dropped silently when MAX_LEN wait already.
  static void Show(const std::string& msg);
  // Once per frame: shows at most one queued toast, PLAY_TIME apart.
  static void Update(float deltaTime);
  static void PlayMessage(const std::string& msg);
  static void ShowMiniTips(const std::string& msg, engine::Node* target, float w, float h, float x, float y);
  static void ShowMiniTips(const std::string& msg, engine::Node* target) { ShowMiniTips(msg, target, 0, 0, 0, 0); }
  static void PowerChange(int64_t oldPower, int64_t newPower);
  static void SystemShow(const std::string& msg);
  // Queues one toast listing the rewards after the prefix: "，" and the item's name in its
  // colour for an equipment entry, "，" and the goods' green name with " ✖ ️" and the count for a
  // goods entry; the text's first character is then dropped.
  static void RewardShow(const std::string& prefix, const std::vector<std::shared_ptr<MixVo>>& list);
};
