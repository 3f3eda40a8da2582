#pragma once
#include <cstdint>
#include <string>

// The game-server client. So far the server's test flag, the advert report (which writes a
// developer-log line and sends nothing yet) and the credit request (accepted, not sent).
class GameService {
 public:
  static inline int32_t gm = 0;  // 1: the server marks this player as a tester

  // One closed rewarded advert: playState 1 closed too early, 2 watched; type the AdvertType
  // value (0 when too early); click 1 when the action bar was tapped; cpm the eCPM text.
  static void Adv_login(int32_t playState, int32_t type, int32_t click, const std::string& cpm);
  // Asks the server to spend `cost` of the credit named `type` for the shop entry `shopid`.
  static void CostCredit(int32_t cost, const std::string& type, int32_t shopid) {}
};
