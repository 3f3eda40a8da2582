#pragma once
#include <cstdint>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "persistence/server/GameService.h"

// The save transfer window on the top layer (template "UI/Tip/Transfer"), opened from the
// login screen: the transfer password, the load button, the chat-group line (a tap copies the
// number) and a close button. The load button is off while a transfer runs.
class Transfer : public engine::Behaviour, public engine::Bindable {
 public:
  static inline Transfer* Ist = nullptr;
  // The server list's "tran"; nothing reads it.
  static inline int32_t& tranOpen = GameService::tranOpen;

  engine::InputField* input = nullptr;
  engine::Text* QQtxt = nullptr;
  engine::Button* qqBtn = nullptr;
  engine::Button* loadBtn = nullptr;
  engine::Button* closeBtn = nullptr;

  // Creates the window on first use and shows it.
  static void Show();
  static void Close();
  void OnClick_Load();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
