#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ResetHooks.h"

// One entry of the server list.
struct ServerVo {
  int32_t id = 0;
  std::string code;
  std::string name;
  std::string status;
};

// The game-server client. Requests come with the server client; until then they are accepted
// and nothing is sent, the server list stays empty, and `requests` records the name of each
// request that would have gone out (the latest 100). The advert report writes a developer-log
// line.
class GameService {
 public:
  static inline std::vector<ServerVo> servers;
  // Engine time since start-up of the last server check or configuration request.
  static inline float loginTime = 0;
  static inline std::vector<std::string> requests;
  static inline int32_t gm = 0;  // 1: the server marks this player as a tester
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    servers.clear();
    loginTime = 0;
    requests.clear();
    gm = 0;
  });

  static void Ser();
  static void SerCfg();
  static void Player() { Record("Player"); }
  static void Player_data() { Record("Player_data"); }
  static void UpTeam() { Record("UpTeam"); }
  static void UpData() { Record("UpData"); }
  // One closed rewarded advert: playState 1 closed too early, 2 watched; type the AdvertType
  // value (0 when too early); click 1 when the action bar was tapped; cpm the eCPM text.
  static void Adv_login(int32_t playState, int32_t type, int32_t click, const std::string& cpm);
  static void Record(const std::string& name) {
    if (requests.size() >= 100) requests.erase(requests.begin());
    requests.push_back(name);
  }
  // Asks the server to spend `cost` of the credit named `type` for the shop entry `shopid`.
  static void CostCredit(int32_t cost, const std::string& type, int32_t shopid) {}
};
