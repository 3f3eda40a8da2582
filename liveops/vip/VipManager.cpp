/*
 * Starts the investment plan and the VIP model at login and opens the VIP panel on a chosen view.
 */
#include "liveops/vip/VipManager.h"

#include "engine/Template.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "liveops/activity/InvestModel.h"
#include "liveops/vip/VipModel.h"
#include "liveops/vip/VipPanel.h"

namespace {
const engine::TemplatePath kPanelTemplate("UI/Panel/VipPanel");
}  // namespace

void VipManager::Init() { LoginManager::event_loginSuccess.Add(this, &VipManager::LoginHandler); }

void VipManager::LoginHandler() {
  InvestModel::Ist().Init();
  VipModel::Ist().Init();
}

void VipManager::OpenVipPanel(int32_t index) {
  if (!ResourceManager::Ist().OpenWindow(vipPanel, kPanelTemplate, Main::Ist() ? Main::Ist()->menuLayer : nullptr))
    return;
  // Must follow the opening, because VipPanel::OnEnable selects the recharge view and would
  // otherwise override the requested one.
  vipPanel->OpenSubView(index);
}
