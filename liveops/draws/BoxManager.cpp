#include "liveops/draws/BoxManager.h"

#include "engine/Template.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "liveops/draws/SpinWheelWindow.h"

void BoxManager::Init() { LoginManager::event_loginSuccess.Add(this, &BoxManager::LoginHandler); }

void BoxManager::LoginHandler() {}

// --- Spin wheel ---

namespace {
const engine::TemplatePath kSpinWheelTemplate("UI/Window/SpinWheelWindow");
}  // namespace

void BoxManager::OpenSpinWheelWindow() {
  ResourceManager::Ist().OpenWindow(spinWheelWindow, kSpinWheelTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}
