/*
 * Runs the window in which a player types a transfer password to load a save. Show opens the one
 * instance held in Ist and Close merely hides it, so the same window can be shown again.
 * OnClick_Load passes the trimmed password to GameService, whose transfer state drives the load
 * button through Update.
 */
#include "persistence/login/Transfer.h"

#include "engine/Settings.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ClipboardHelper.h"

namespace {
const engine::TemplatePath kTransferTemplate("UI/Tip/Transfer");

std::string ChatGroup() { return engine::Settings::String("login.chatGroup", ""); }

// Text of nothing but whitespace gives an empty string; " ab " has b = 1 and its last character at
// 2, so substr(1, 2) returns "ab".
std::string Trimmed(const std::string& s) {
  const char* space = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(space);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(space) - b + 1);
}
}  // namespace

REGISTER_COMPONENT(Transfer);

void Transfer::Bind(engine::Binder& b) {
  b.Bind("input", input);
  b.Bind("QQtxt", QQtxt);
  // The text and the button share one node name, which makes the line itself tappable.
  b.Bind("QQtxt", qqBtn);
  b.Bind("loadBtn", loadBtn);
  b.Bind("closeBtn", closeBtn);
}

void Transfer::Awake() {
  std::string group = ChatGroup();
  QQtxt->text = "加入QQ群 " + group + " 获取转移密码\n点击复制号码";
  QQtxt->node()->SetActive(!group.empty());
  loadBtn->onClick.AddListener([this] { OnClick_Load(); });
  closeBtn->onClick.AddListener([] { Close(); });
  qqBtn->onClick.AddListener([] {
    ClipboardHelper::CopyToClipboard(ChatGroup());
    Alert::Show("成功复制号码到粘贴板！");
  });
}

void Transfer::Update() { loadBtn->interactable = !GameService::Transferring(); }

void Transfer::OnDestroy() {
  // Clears the pointer only if it still refers to this window, so a newer instance is not lost.
  if (Ist == this) Ist = nullptr;
}

void Transfer::Show() {
  ResourceManager::Ist().OpenWindow(Ist, kTransferTemplate, Main::Ist() ? Main::Ist()->topLayer : nullptr);
}

void Transfer::Close() {
  if (Ist) Ist->node()->SetActive(false);
}

void Transfer::OnClick_Load() {
  std::string key = Trimmed(input->text());
  if (key.empty()) {
    Alert::Show("请输入转移密码");
    return;
  }
  // Turns the button off at once instead of waiting for the next Update.
  if (GameService::Load_data(key)) loadBtn->interactable = false;
}
