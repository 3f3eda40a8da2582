/*
 * Shows the account texts and play time and acts on the window's buttons. Update rewrites the
 * texts and the toggle from shared state, and Awake ends by calling it so that the window is
 * filled at once. A toggle press goes the other way, through OnClickSound into SettingModel.
 */
#include "liveops/main_screen/SettingWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Time.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ClipboardHelper.h"
#include "framework/ui/MessageModel.h"
#include "liveops/gifts/Gift.h"
#include "liveops/main_screen/SettingManager.h"
#include "liveops/main_screen/SettingModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/Register.h"

REGISTER_COMPONENT(SettingWindow);

void SettingWindow::Bind(engine::Binder& b) {
  b.Bind("nameTxt", nameTxt);
  b.Bind("gameTimeTxt", gameTimeTxt);
  b.Bind("codeTxt", codeTxt);
  b.Bind("versionTxt", versionTxt);
  b.Bind("soundToggle", soundToggle);
  b.Bind("giftBtn", giftBtn);
  b.Bind("copyBtn", copyBtn);
  b.Bind("nameBtn", nameBtn);
  b.Bind("closeBtn", closeBtn);
}

void SettingWindow::Awake() {
  soundToggle->onValueChanged.AddListener([this](bool) { OnClickSound(); });
  giftBtn->onClick.AddListener([this] { OnClickOpenGIft(); });
  copyBtn->onClick.AddListener([this] { OnClickCopyKey(); });
  nameBtn->onClick.AddListener(&SettingWindow::OnClickName);
  // Closing only deactivates the node; the window and its listeners stay for the next opening.
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
  Update();
}

void SettingWindow::Update() {
  gameTimeTxt->text = GameTimeText();
  codeTxt->text = "账号：" + ConfigManager::UsKey();
  nameTxt->text = "名字：" + ConfigManager::nickname;
  versionTxt->text = "版本号：" + std::to_string(SaveDataModel::version);
  // SoundPlay decides what the toggle shows, so a press lasts only because OnClickSound has stored
  // it there.
  soundToggle->SetIsOn(SettingModel::SoundPlay, false);
}

void SettingWindow::OnDestroy() {
  // The pointer is cleared only while it still names this window, so a newer one stays registered;
  // a stale pointer would be handed to the next OpenWindow.
  if (SettingManager::Exists() && SettingManager::Ist().settingWindow == this)
    SettingManager::Ist().settingWindow = nullptr;
}

std::string SettingWindow::GameTimeText() {
  // Bounded before the conversion: a clock far off must not overflow it.
  const double played =
      std::clamp(std::nearbyint(engine::Time::time() - static_cast<double>(GameModel::StartTime)), -1e15, 1e15);
  // nearbyint has already rounded to a whole second: 59.6 counts as 60.
  return "游戏时间 " + TimerModel::TimeHHMM(static_cast<int64_t>(played));
}

void SettingWindow::OnClickOpenGIft() { Gift::Show(); }

void SettingWindow::OnClickSound() { SettingModel::SoundChange(soundToggle->isOn()); }

void SettingWindow::OnClickCopyKey() {
  ClipboardHelper::CopyToClipboard(ConfigManager::UsKey());
  MessageModel::Show("账号已复制到粘贴板");
}

void SettingWindow::OnClickName() {
  Alert::event_onclick.Add([](AlertType answer) {
    // The gems are compared when the answer arrives, not when the question opens, so a change in
    // between counts. Holding exactly NAME_GEM is enough.
    if (answer != AlertType::yes) return;
    if (GameModel::Ist().gem >= GameModel::NAME_GEM) Register::Show();
    else MessageModel::Show("钻石不足!");
  });
  Alert::Show("修改名字需要花费" + std::to_string(GameModel::NAME_GEM) + "钻石，\n是否要修改？", "是", "否");
}
