#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "growth/hero/OtherPlayerVo.h"

// The other players downloaded in this process: their rebuilt records by player key and the raw
// snapshot texts by "server:player key". Entries are replaced by key and never removed; nothing
// is saved.
class OtherPlayerModel : public Singleton<OtherPlayerModel> {
 public:
  using Vo = std::shared_ptr<OtherPlayerVo>;

  std::map<std::string, Vo> opDic;
  std::map<std::string, std::string> playerDic;
  std::string player_name;  // the nickname last asked for through PlayerInfo

  static inline JXEventType<>& event_updateData = *new JXEventType<>();
  static inline JXEventType<Vo>& event_update = *new JXEventType<Vo>();
  static inline JXEventType<std::string, Vo>& event_updateVo = *new JXEventType<std::string, Vo>();
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_updateData.Clear();
    event_update.Clear();
    event_updateVo.Clear();
  });

  // Asks for a player by nickname, with ShowInfo subscribed once for the answer.
  void PlayerInfo(const std::string& nickname);
  // The answer to PlayerInfo: unsubscribes itself. No view of another player exists, so the
  // record asked for is only kept in the cache.
  void ShowInfo(Vo vo);
  void Load_PlayerData(const std::string& nickname);
  void Load_PlayerDataNew(const std::string& lskey);
  void Load_PlayerDataMerge(const std::string& server, const std::string& lskey);
  void Load_StopePlayerData(const std::string& tid);
  // Keeps the record under its player key and raises the three events.
  void Loaded_Data(Vo data);
  void Loaded_StrData(const std::string& key, const std::string& data);

 private:
  friend class Singleton<OtherPlayerModel>;
  OtherPlayerModel() = default;
};
