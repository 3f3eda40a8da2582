/*
 * Requests other players' data by nickname, key or team id through GameService and caches what
 * comes back. Empty arguments send nothing. Answers enter through the two Loaded methods, which
 * store first and then raise events, so handlers can already find the entry in the maps.
 */
#include "persistence/server/OtherPlayerModel.h"

#include "persistence/server/GameService.h"

void OtherPlayerModel::PlayerInfo(const std::string& nickname) {
  player_name = nickname;
  // Without this removal, a second call before an answer would subscribe ShowInfo twice.
  event_update.Remove(this, &OtherPlayerModel::ShowInfo);
  event_update.Add(this, &OtherPlayerModel::ShowInfo);
  Load_PlayerData(nickname);
}

// Runs for the next record that arrives, whichever player it belongs to.
void OtherPlayerModel::ShowInfo(Vo) {
  event_update.Remove(this, &OtherPlayerModel::ShowInfo);
  // The record asked for stays in opDic: no window of another player exists to show it in.
}

void OtherPlayerModel::Load_PlayerData(const std::string& nickname) {
  if (!nickname.empty()) GameService::DownTeam(nickname);
}

void OtherPlayerModel::Load_PlayerDataNew(const std::string& lskey) {
  if (!lskey.empty()) GameService::DownTeamNew(lskey);
}

void OtherPlayerModel::Load_PlayerDataMerge(const std::string& server, const std::string& lskey) {
  if (!server.empty() && !lskey.empty()) GameService::DownTeamMerge(server, lskey);
}

void OtherPlayerModel::Load_StopePlayerData(const std::string& tid) {
  if (!tid.empty()) GameService::DownStopePlayer(tid);
}

void OtherPlayerModel::Loaded_Data(Vo data) {
  if (!data) return;
  opDic[data->lk] = data;
  event_updateData.Invoke();
  event_update.Invoke(data);
  event_updateVo.Invoke(data->lk, data);
}

void OtherPlayerModel::Loaded_StrData(const std::string& key, const std::string& data) {
  if (data.empty()) return;
  playerDic[key] = data;
  event_updateData.Invoke();
}
