/*
 * Runs one shared alert window with one or two buttons. Both layouts go through Open, which brings
 * up the window and sets the message, before they set the button labels. Either button ends in
 * Answer, which passes yes or no to the handlers of event_onclick.
 */
#include "framework/ui/Alert.h"

#include "engine/Log.h"
#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/core/ServerTime.h"
#include "framework/ui/MessageModel.h"

namespace {
const engine::TemplatePath kAlertTemplate("UI/Tip/Alert");
}  // namespace

REGISTER_COMPONENT(Alert);

void Alert::Bind(engine::Binder& b) {
  b.Bind("msg", msg);
  b.Bind("btnLable1", btnLable1);
  b.Bind("btnLable2", btnLable2);
  b.Bind("yesBtn", yesBtn);
  b.Bind("noBtn", noBtn);
}

void Alert::Awake() {
  yesBtn->onClick.AddListener([this] { OnClickYes(); });
  noBtn->onClick.AddListener([this] { OnCloseClick(); });
}

void Alert::OnDestroy() {
  if (ist == this) ist = nullptr;
}

Alert* Alert::Open(const std::string& str) {
  if (!ResourceManager::Ist().OpenWindow(ist, kAlertTemplate, Main::Ist() ? Main::Ist()->topLayer : nullptr))
    return nullptr;
  ist->msg->text = str;
  return ist;
}

void Alert::Show(const std::string& str) {
  if (Alert* a = Open(str)) {
    a->btnLable1->text = "确定";
    // The window is reused, so an earlier two-button alert may have left this button showing.
    a->noBtn->node()->SetActive(false);
  }
}

void Alert::Show(const std::string& str, const std::string& btn1, const std::string& btn2) {
  if (Alert* a = Open(str)) {
    a->btnLable1->text = btn1;
    a->btnLable2->text = btn2;
    a->noBtn->node()->SetActive(true);
  }
}

void Alert::Show(const std::string& str, int64_t, const std::string& btn1, const std::string& btn2) {
  Show(str, btn1, btn2);
}

void Alert::OnClickYes() {
  int32_t now = ServerTime::NowTime();
  engine::Log::Info("OnClickYes点击时间:" + std::to_string(now) + "；上一时间:" + std::to_string(lastClickTime));
  // With a last accepted click at 100, clicks at 100 or 99 are refused and one at 101 passes. The
  // subtraction runs in 64 bits so that it cannot overflow. A refused click leaves the alert open
  // and the stored time unchanged.
  if (static_cast<int64_t>(now) - lastClickTime <= 0) {
    MessageModel::Show("一秒内请勿重复点击！");
    return;
  }
  lastClickTime = now;
  Answer(AlertType::yes);
}

void Alert::OnCloseClick() { Answer(AlertType::no); }

void Alert::Answer(AlertType answer) {
  // Closing comes first because a handler may open the next alert in this same window, which
  // hiding it afterwards would close.
  node()->SetActive(false);
  // The handlers are taken before they run, so one that opens the next alert and subscribes
  // to it keeps its subscription for that alert's answer.
  JXEventType<AlertType> handlers = event_onclick;
  event_onclick.Clear();
  handlers.Invoke(answer);
}
