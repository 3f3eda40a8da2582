/*
 * Drives the first screen from loading bar to login. Update advances the loading time until
 * EndLoading swaps the bar for the buttons and fills the server dropdown. A chosen server is
 * stored in both Preferences and ConfigManager, and the new-game and load buttons hand over to
 * LoginManager. Its success event then destroys this screen.
 */
#include "persistence/login/UILogin.h"

#include <cstdio>

#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/LoginManager.h"
#include "framework/core/ServerTime.h"
#include "framework/data/ConfigManager.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ClipboardHelper.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/Progress.h"
#include "persistence/login/Transfer.h"

REGISTER_COMPONENT(UILogin);

namespace {
// The players' chat group; the line is hidden when the setting is empty.
std::string ChatGroup() { return engine::Settings::String("login.chatGroup", ""); }
}  // namespace

void UILogin::Bind(engine::Binder& b) {
  b.Bind("ingameBtn", ingameBtn);
  b.Bind("serverTxt", serverTxt);
  b.Bind("servers", servers);
  b.Bind("loadingBar", loadingBar);
  b.Bind("loadingTxt", loadingTxt);
  b.Bind("QQtxt", QQtxt);
  b.Bind("newGameBtn", newGameBtn);
  b.Bind("loadGameBtn", loadGameBtn);
  b.Bind("QQtxt", qqBtn);
  b.Bind("tranBtn", tranBtn);
}

void UILogin::Awake() {
  newGameBtn->onClick.AddListener([this] { OnLoginLocal(); });
  loadGameBtn->onClick.AddListener([this] { OnLoginServer(); });
  qqBtn->onClick.AddListener([this] { OnCopyQQ(); });
  tranBtn->onClick.AddListener([this] { OnTran(); });
  servers->onValueChanged.AddListener([this](int) { OnSelectServer(); });
  // The buttons stay hidden until EndLoading.
  ingameBtn->SetActive(false);
  std::string group = ChatGroup();
  QQtxt->text = "玩家交流QQ群：" + group + "    点击复制号码";
  QQtxt->node()->SetActive(!group.empty());
  loadingBar->SetSpeed(5);
  loadingBar->SetChange(0, 1);
}

void UILogin::OnEnable() {
  LoginManager::event_loginSuccess.Add(this, &UILogin::OnLoginSuccess);
  serverTxt->text = ConfigManager::servername;
}

// Pairs with the Add in OnEnable, so a hidden or destroyed screen gets no login event.
void UILogin::OnDisable() { LoginManager::event_loginSuccess.Remove(this, &UILogin::OnLoginSuccess); }

void UILogin::OnDestroy() {
  // LoginManager's pointer is cleared only while it still refers to this screen.
  if (LoginManager::Ist().login == this) LoginManager::Ist().login = nullptr;
}

void UILogin::Update() {
  // A known server time jumps straight to the limit, so loading ends in this same frame; otherwise
  // frame time adds up, and 2 of 5 seconds shows as 40%.
  if (ServerTime::webTime) loadTime = MAX_TIME;
  else loadTime += engine::Time::deltaTime();
  char pct[32];
  std::snprintf(pct, sizeof pct, "%.0f", static_cast<double>(loadTime * 100 / MAX_TIME));
  loadingTxt->text = std::string("加载中....") + pct + "%";
  // loadTime stays at or above the limit from here on, so show is what keeps EndLoading to a
  // single run.
  if (!show && loadTime >= MAX_TIME) {
    show = true;
    EndLoading();
  }
}

void UILogin::EndLoading() {
  loadingTxt->node()->SetActive(false);
  loadingBar->SetEnable(false);
  ingameBtn->SetActive(true);
  GameService::Ser();
  AdvertModel::Ist().Init();
  // The buttons are already visible at this point, so an empty server list costs the player only
  // the dropdown entries.
  if (GameService::servers.empty()) {
    MessageModel::Show("未能成功加载服务器列表，请保证网络畅通！");
    return;
  }
  servers->ClearOptions();
  serverDic.clear();
  // The prompt takes option 0, so real servers start at 1 and the dropdown index doubles as the
  // key in serverDic. With A enabled, B not and C enabled, A gets 1 and C gets 2.
  std::vector<std::string> options{"请选择"};
  int option = 0;
  for (const ServerVo& s : GameService::servers) {
    if (s.status != "enable") continue;
    options.push_back(s.name);
    serverDic[++option] = s;
  }
  servers->AddOptions(options);
  servers->SetValue(0, false);
}

void UILogin::OnSelectServer() {
  auto it = serverDic.find(servers->value());
  // Index 0 is the prompt, so picking it keeps the current server.
  if (servers->value() <= 0 || it == serverDic.end()) return;
  const ServerVo& s = it->second;
  engine::Preferences::SetString("servercode", s.code);
  ConfigManager::servercode = s.code;
  engine::Preferences::SetString("servername", s.name);
  ConfigManager::servername = s.name;
  serverTxt->text = s.name;
  GameService::Ser();
}

void UILogin::OnLoginLocal() {
  // The user key and the save file are dealt with before NewGame starts; OnLoginServer goes
  // straight to LoadGame without either step.
  ConfigManager::Ist().ResetUserKey();
  LoginManager::Ist().UseServerSaveFile();
  LoginManager::Ist().NewGame();
}

void UILogin::OnLoginServer() { LoginManager::Ist().LoadGame(); }

void UILogin::OnTran() { Transfer::Show(); }

void UILogin::OnCopyQQ() {
  ClipboardHelper::CopyToClipboard(ChatGroup());
  Alert::Show("成功复制号码到粘贴板！");
}

void UILogin::OnLoginSuccess() { engine::Node::Destroy(node()); }
