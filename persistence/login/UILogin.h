#pragma once
#include <map>
#include <string>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "persistence/server/GameService.h"

class Progress;

// The first screen: a loading bar until the server clock is known (at most 5 s), then the
// server choice, new game, enter game, the save transfer and the chat-group line.
class UILogin : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr float MAX_TIME = 5;

  engine::Node* ingameBtn = nullptr;
  engine::Text* serverTxt = nullptr;
  engine::Dropdown* servers = nullptr;
  Progress* loadingBar = nullptr;
  engine::Text* loadingTxt = nullptr;
  engine::Text* QQtxt = nullptr;
  engine::Button* newGameBtn = nullptr;
  engine::Button* loadGameBtn = nullptr;
  engine::Button* qqBtn = nullptr;
  engine::Button* tranBtn = nullptr;
  float loadTime = 0;
  bool show = false;
  std::map<int, ServerVo> serverDic;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  void OnSelectServer();
  void OnLoginLocal();
  void OnLoginServer();
  void OnTran();
  void OnCopyQQ();

 private:
  void EndLoading();
  void OnLoginSuccess();
};
