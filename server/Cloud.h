#pragma once
#include <cstdint>
#include <string>

#include "server/Storage.h"

namespace gameserver {

// The cloud copies of saves and the save transfer.
//
// "/player_up.php" keeps the latest save text of each install and server. An operator issues a
// transfer password for a player's copy (IssueTransfer); the server keeps only its salted hash.
// "/load_data.php" with the right password opens a fetch token for a few minutes and names the
// copy's path ("copies/<token>.json", under the base); "/load_cp.php" with the same password
// closes the transfer, so each password moves a game once.
inline constexpr size_t kMaxCopyBytes = 1000000;  // below the game's reply cap
inline constexpr int64_t kTransferLifetime = 7 * 24 * 3600;  // an issued password, in seconds
inline constexpr int64_t kFetchLifetime = 600;  // a fetch token, in seconds

// Issues a transfer password for the latest copy of `who` (a user key or a player code). With
// an empty `password` one of 12 letters and digits is drawn and returned; otherwise `password`
// is used as given (1 to 64 printable characters). Empty with the reason in `error` when no
// copy is found or the password cannot be used.
std::string IssueTransfer(Storage& db, const std::string& who, const std::string& password, int64_t now,
                          std::string& error);

// Whether the password matches a transfer's salted hash (in constant time).
bool TransferPasswordMatches(const TransferRow& row, const std::string& password);

}  // namespace gameserver
