#pragma once
#include <string>

#include "engine/Template.h"
#include "engine/Widgets.h"

// The settings window: the game time, the account key, the nickname and the client version,
// refreshed every frame while shown; the sound switch, the key copy, the gift-code tip and the
// name change.
class SettingWindow : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* nameTxt = nullptr;
  engine::Text* gameTimeTxt = nullptr;
  engine::Text* codeTxt = nullptr;
  engine::Text* versionTxt = nullptr;
  engine::Toggle* soundToggle = nullptr;
  engine::Button* giftBtn = nullptr;
  engine::Button* copyBtn = nullptr;
  engine::Button* nameBtn = nullptr;
  engine::Button* closeBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // "游戏时间 " and the play time since the game started, in whole seconds.
  static std::string GameTimeText();
  void OnClickOpenGIft();
  void OnClickSound();
  void OnClickCopyKey();
  // Asks to confirm the rename price; on yes, a player holding it gets the naming window.
  static void OnClickName();
};
