#pragma once
#include <cstdint>
#include <string>

#include "server/Storage.h"

namespace gameserver {

// The most days a card may have left, and the most one code gives.
inline constexpr int32_t kMaxCardDays = 36600;
inline constexpr int32_t kMaxCardCodeDays = 3650;
// The most of one item a store gift code grants.
inline constexpr int32_t kMaxGiftNumber = 1000000;

// Whether a code may be stored and asked for: 1 to 64 printable ASCII characters, no space.
bool ValidCode(const std::string& code);

// The operator's issues, each from the command line or a test. They return the code issued
// (drawn, 12 letters and digits, when `code` is empty) or, on a refusal, empty with the reason
// in `error`.
// A card code of 1 to kMaxCardCodeDays days.
std::string IssueCardCode(Storage& db, int32_t days, const std::string& code, int64_t now, std::string& error);
// A store gift code granting the items, "name:number" pairs separated by commas ("gem:10,yks:2");
// names from the store's item list, numbers 1 to kMaxGiftNumber.
std::string IssueGiftCode(Storage& db, const std::string& items, const std::string& code, int64_t now,
                          std::string& error);
// Adds n (1 and up, the balance staying within 32 bits) to a player's credit balance "dungeon",
// "adv" or "stope".
bool GrantCredit(Storage& db, const std::string& server, const std::string& lskey, const std::string& type, int64_t n,
                 std::string& error);
// Queues a team reward of (goods id, count, unused) triples with positive ids and counts.
bool GrantTeamReward(Storage& db, const std::string& server, const std::string& lskey, const std::string& rewardJson,
                     int64_t now, std::string& error);

}  // namespace gameserver
