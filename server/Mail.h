#pragma once
#include <cstdint>
#include <string>

#include "server/Storage.h"

namespace gameserver {

// Server mail: an operator sends a mail to one player (a row of the mails table, or SendMail);
// the game fetches the player's oldest unclaimed mail from "/mail/mail_svr.php", signed with
// the reply salt, and claims it with "/mail/mail_recv_svr.php", which grants each mail once.
//
// What one mail may grant; the game refuses a mail beyond it.
inline constexpr int32_t kMailMaxAmount = 100000000;  // gems, gold, credit, experience
inline constexpr int32_t kMailMaxCount = 1000000;  // one goods triple's count
inline constexpr size_t kMailMaxTriples = 32;
inline constexpr size_t kMailMaxTitle = 256;  // bytes
inline constexpr size_t kMailMaxContent = 4096;

// Empty when the mail's amounts, goods, title and content are within bounds, else the reason.
std::string MailFault(const MailRow& mail);

// Sends a mail described by a JSON object: "to" (a local key or a nickname of the server),
// "server" (default "default"), "title", "content", "gem", "gold", "cred", "exp" and "goods"
// (an array of goods id, count, unused triples). The new mail's id, or 0 with the reason in
// `error`.
int64_t SendMail(Storage& db, const std::string& json, int64_t now, std::string& error);

// The text the game checks a mail's authenticator over (the local key goes before it).
std::string MailSignedText(const MailRow& mail);

}  // namespace gameserver
