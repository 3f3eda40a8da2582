/*
 * Toasts go through a shared queue: Show adds to its end and Update takes from its front, loading
 * one toast template per message onto the message layer. The hint bubble bypasses the queue and
 * replaces its predecessor at once. Power changes and system messages are only passed on to event
 * handlers.
 */
#include "framework/ui/MessageModel.h"

#include "engine/Log.h"
#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/economy/GoodsVo.h"
#include "framework/ui/StringUtil.h"
#include "framework/ui/UIMessage.h"

namespace {
const engine::TemplatePath kToastTemplate("Msg/UIMessage");
const engine::TemplatePath kHintTemplate("Message/MiniTips");
}  // namespace

void MessageModel::Show(const std::string& msg) {
  if (msgList.size() < MAX_LEN) msgList.push_back(msg);
}

void MessageModel::Update(float deltaTime) {
  // Runs on below zero while the queue is empty, so a toast queued after a pause appears at the
  // next Update.
  time -= deltaTime;
  if (time > 0 || msgList.empty()) return;
  std::string msg = std::move(msgList.front());
  msgList.pop_front();
  PlayMessage(msg);
  // Set, not added to, so a long idle time can't build up credit for a burst of toasts.
  time = PLAY_TIME;
}

void MessageModel::PlayMessage(const std::string& msg) {
  if (!Main::Ist()) return;
  engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, kToastTemplate, Main::Ist()->msgLayer);
  if (auto* toast = n ? n->GetComponent<UIMessage>() : nullptr) toast->MessageShow(msg);
}

void MessageModel::ShowMiniTips(const std::string& msg, engine::Node* target, float w, float h, float x, float y) {
  // The old bubble goes first, even with a null target, which makes such a call a plain way to
  // close it.
  if (miniTips) {
    miniTips->Dispose();
    miniTips = nullptr;
  }
  if (!target) return;
  engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, kHintTemplate, target);
  auto* tips = n ? n->GetComponent<MiniTips>() : nullptr;
  if (!tips) return;
  n->localPosition = {x, y, 0};
  miniTips = tips;
  tips->Show(msg, target, w, h);
}

void MessageModel::PowerChange(int64_t oldPower, int64_t newPower) {
  Event_PowerChange.Invoke(PowerChangeVo{oldPower, newPower});
}

void MessageModel::SystemShow(const std::string& msg) { Event_SystemMessage.Invoke(msg); }

// With an empty prefix the character dropped is the leading "，", three bytes in UTF-8: len starts
// at 1 and passes two continuation bytes to reach 3.
void MessageModel::RewardShow(const std::string& prefix, const std::vector<std::shared_ptr<MixVo>>& list) {
  std::string text = prefix + StringUtil::MixEntries(list, StringUtil::kToastTimes);
  if (!text.empty()) {
    // Drop the whole first character, not just its first byte.
    size_t len = 1;
    while (len < text.size() && (static_cast<unsigned char>(text[len]) & 0xC0) == 0x80) ++len;
    text.erase(0, len);
  }
  Show(text);
}
