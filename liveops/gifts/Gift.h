#pragma once
#include <string>

#include "engine/Template.h"
#include "engine/Widgets.h"

// The gift-code tip on the tip layer (template "UI/Tip/Gift"), opened by the settings window's
// gift button: the code field, the confirm button, the players' group line (a tap copies the
// number) and a close button. One code, the save-wipe code (the setting "gift.wipeCode", any
// case), wipes the current server's save and quits; every other code goes to the store's
// gift-code service as typed.
class Gift : public engine::Behaviour, public engine::Bindable {
 public:
  static inline Gift* Ist = nullptr;

  engine::InputField* giftKey = nullptr;
  engine::Text* QQtxt = nullptr;
  engine::Button* qqBtn = nullptr;
  engine::Button* okBtn = nullptr;
  engine::Button* closeBtn = nullptr;

  // Creates the tip on first use, shows it and brings it to the front.
  static void Show();
  static void Close();
  // Whether a typed code is the save-wipe code: the same letters in any case, nothing added.
  static bool IsWipeCode(const std::string& code);
  void OnClick();
  void OnCopyQQ();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnDestroy() override;
};
