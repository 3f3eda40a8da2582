/*
 * Hides the skill window on its close button and clears the manager's pointer when the window is
 * destroyed.
 */
#include "growth/skills/SkillWindow.h"

#include "growth/skills/SkillManager.h"

REGISTER_COMPONENT(SkillWindow);

void SkillWindow::Bind(engine::Binder& b) { b.Bind("closeBtn", closeBtn); }

void SkillWindow::Awake() {
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

void SkillWindow::OnDestroy() {
  // The pointer is cleared only if it still names this window, so another window's stays.
  if (SkillManager::Exists() && SkillManager::Ist().skillWindow == this) SkillManager::Ist().skillWindow = nullptr;
}
