#include "liveops/gifts/Gift.h"

#include "engine/Settings.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/data/ConfigData.h"
#include "framework/data/ConfigManager.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ClipboardHelper.h"
#include "liveops/gifts/GiftModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {
const engine::TemplatePath kGiftTemplate("UI/Tip/Gift");

std::string ChatGroup() { return engine::Settings::String("login.chatGroup", ""); }

// The save of the server being played: the file it saves to, or the one its code names.
std::string CurrentServerFile() {
  if (!SaveDataModel::game_file_new.empty()) return SaveDataModel::game_file_new;
  return SaveDataModel::FileNameFor(ConfigManager::servercode);
}
}  // namespace

REGISTER_COMPONENT(Gift);

void Gift::Bind(engine::Binder& b) {
  b.Bind("giftKey", giftKey);
  b.Bind("QQtxt", QQtxt);
  b.Bind("QQtxt", qqBtn);
  b.Bind("okBtn", okBtn);
  b.Bind("closeBtn", closeBtn);
}

void Gift::Awake() {
  const std::string group = ChatGroup();
  QQtxt->text = "加入QQ群 " + group + " 领取礼包码\n点击复制号码";
  QQtxt->node()->SetActive(!group.empty());
  okBtn->onClick.AddListener([this] { OnClick(); });
  qqBtn->onClick.AddListener([this] { OnCopyQQ(); });
  closeBtn->onClick.AddListener([] { Close(); });
}

void Gift::OnDestroy() {
  if (Ist == this) Ist = nullptr;
}

void Gift::Show() {
  ResourceManager::Ist().OpenWindow(Ist, kGiftTemplate, Main::Ist() ? Main::Ist()->tipLayer : nullptr);
}

void Gift::Close() {
  if (Ist) Ist->node()->SetActive(false);
}

bool Gift::IsWipeCode(const std::string& code) {
  const std::string wipe = engine::Settings::String("gift.wipeCode", "");
  return !wipe.empty() && ConfigData::GiftKey(code) == ConfigData::GiftKey(wipe);
}

void Gift::OnClick() {
  const std::string key = giftKey->text();
  if (key.empty()) return;
  // Only the save of the server being played goes; it is kept aside first, as a new game keeps
  // the save it replaces.
  if (IsWipeCode(key)) SaveDataModel::DeleteData(CurrentServerFile());
  else GiftModel::Ist().RewardGift(key);
}

void Gift::OnCopyQQ() {
  ClipboardHelper::CopyToClipboard(ChatGroup());
  Alert::Show("成功复制号码到粘贴板！");
}
