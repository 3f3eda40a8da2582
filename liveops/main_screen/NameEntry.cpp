/*
 * Asks for a yes to the rename price, then opens the naming window if the gems reach it; no gems
 * are taken here.
 */
#include "liveops/main_screen/NameEntry.h"

#include <string>

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "persistence/server/Register.h"

REGISTER_COMPONENT(NameEntry);

void NameEntry::Awake() {
  if (auto* button = node()->GetComponent<engine::Button>()) button->onClick.AddListener(&NameEntry::OnClickName);
}

void NameEntry::OnClickName() {
  // Added before the alert is shown, so the handler is in place when the answer comes.
  Alert::event_onclick.Add([](AlertType answer) {
    if (answer != AlertType::yes) return;
    if (GameModel::Ist().gem >= GameModel::NAME_GEM) Register::Show();
    else MessageModel::Show("钻石不足!");
  });
  Alert::Show("修改名字需要花费" + std::to_string(GameModel::NAME_GEM) + "钻石，\n是否要修改？", "是", "否");
}
