/*
 * Brings the player from the login window into a running game, new or saved. LoadGame picks the
 * save file and reads it: an empty text leads to NewGame, a readable save to StartGame, anything
 * else to an alert. Both ways meet in StartGame, which prepares the hero, map and VIP models
 * before it raises the login-success event.
 */
#include "framework/core/LoginManager.h"

#include "combat/stages/MapModel.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/Alert.h"
#include "growth/equipment/EquipModel.h"
#include "growth/forge/ForgeManager.h"
#include "growth/hero/HeroModel.h"
#include "growth/skills/SkillModel.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/tasks/TaskModel.h"
#include "liveops/vip/VipModel.h"
#include "persistence/login/UILogin.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/GameService.h"

namespace {
const engine::TemplatePath kLoginTemplate("UI/Login/UILogin");
}  // namespace

void LoginManager::OpenUILogin() {
  ResourceManager::Ist().OpenWindow(login, kLoginTemplate, Main::Ist() ? Main::Ist()->msgLayer : nullptr);
}

void LoginManager::NewGame() {
  GameService::SerCfg();
  NewGameInit();
  StartGame();
}

void LoginManager::NewGameInit() {
  ForgeManager::Ist().NewGameData();
  TaskModel::Ist().NewGameTask();
  SkillModel::Ist().NewGameSkill();
  ActivityModel::Ist().NewGameActivityTask();
  for (int32_t typeId : START_EQUIPS) {
    auto item = std::make_shared<EquipVo>(typeId, EQUIP_POS::bag);
    item->Calculate();
    EquipModel::Ist().SetData(item);
  }
  GameModel::Ist().AddGem(START_GEM);
  GoodsModel::Ist().AddData(START_PACK, 1);
  GameModel::StartTime = static_cast<float>(engine::Time::time());
  // Set before NewGame calls StartGame, so login-success handlers already find the game running;
  // it also ends ServerTime's polling, which needs no_game.
  GameModel::GameState = GAME_STATE::in_game;
}

void LoginManager::UseServerSaveFile() {
  // Code s2 gives veskrpg_s2.json; LoadGame needs this done before it takes the name.
  if (ConfigManager::servercode != "default")
    SaveDataModel::fileName = "veskrpg_" + ConfigManager::servercode + ".json";
}

void LoginManager::LoadGame() {
  UseServerSaveFile();
  // The conditional yields a string by value, and the reference keeps that copy alive to the end
  // of the method.
  const std::string& name =
      SaveDataModel::fileName.empty() ? std::string(SaveDataModel::DEFAULT_FILE) : SaveDataModel::fileName;
  SaveDataModel::SaveFile save = SaveDataModel::FindSave(name);
  if (save.kind == SaveDataModel::SaveFile::Kind::Unreadable) {
    // There, but not readable: told like a damaged save, and never taken for a missing one.
    gamefile.clear();
    Alert::Show("数据异常，请重新开始游戏!");
    return;
  }
  gamefile = std::move(save.text);
  if (gamefile.empty()) {
    NewGame();
    return;
  }
  // The state is tested first, so ReadGame is not called in any state but no_game.
  if (GameModel::GameState == GAME_STATE::no_game && SaveDataModel::ReadGame(gamefile)) {
    StartGame();
    GameService::SerCfg();
    GameService::Player();
    GameService::UpData();
    GameService::UpTeam();
    return;
  }
  Alert::Show("数据异常，请重新开始游戏!");
}

void LoginManager::StartGame() {
  HeroModel::Ist().Init();
  MapModel::Ist().StartGame();
  VipModel::Ist().StartGame();
  // Handlers run inside this call, in the order they subscribed.
  event_loginSuccess.Invoke();
  GameService::Player_data();
}
