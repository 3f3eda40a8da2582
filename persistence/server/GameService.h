#pragma once
#include <cstdint>
#include <string>

// The game-server client. Requests come with the server client; until then they are accepted
// and nothing is sent.
class GameService {
 public:
  // Asks the server to spend `cost` of the credit named `type` for the shop entry `shopid`.
  static void CostCredit(int32_t cost, const std::string& type, int32_t shopid) {}
};
