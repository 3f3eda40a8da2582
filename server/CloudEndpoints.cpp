// The cloud copy of saves and the save transfer: "/player_up.php", "/load_data.php", the copy
// under "/copies/" and "/load_cp.php".
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/Digest.h"
#include "server/Cloud.h"
#include "server/GameServer.h"

namespace gameserver {
namespace {

using nlohmann::ordered_json;

// Stored in each new row beside the hash, so a change here applies to transfers issued from then
// on, while earlier passwords are still checked with the count in their own row.
constexpr int32_t kIterations = 20000;
constexpr size_t kMaxKey = 64;
constexpr const char* kCopies = "/copies/";

// Lower case, two digits per byte with the high half first: the byte 0xAF gives "af". The check on
// fetch tokens under "/copies/" accepts exactly this form.
std::string Hex(const unsigned char* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out += digits[p[i] >> 4];
    out += digits[p[i] & 15];
  }
  return out;
}

// Gives two characters per byte, or an empty string when the random source fails; callers must
// test for that before using the result as a salt or token.
std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> b(bytes);
  if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) return {};
  return Hex(b.data(), b.size());
}

// PBKDF2 with HMAC-SHA-256, 32 bytes written as 64 hex digits. The salt goes in as its hex text,
// not decoded back to bytes, so issue and check must both pass the stored string as it is. Empty
// means failure, never a usable hash.
std::string Derive(const std::string& password, const std::string& salt, int32_t iterations) {
  unsigned char out[32];
  if (iterations <= 0 ||
      PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha256(), sizeof out, out) != 1)
    return {};
  return Hex(out, sizeof out);
}

// 1 to `max` printable ASCII characters.
bool Printable(const std::string& s, size_t max) {
  if (s.empty() || s.size() > max) return false;
  for (char c : s)
    if (c < 0x21 || c > 0x7e) return false;
  return true;
}

// A missing field and an empty one look alike to the caller. The shared empty string is never
// freed, so the returned reference stays valid; one to a real field lives as long as the request.
const std::string& FieldOr(const Request& req, const char* name) {
  static const std::string* none = new std::string();
  const std::string* v = req.Field(name);
  return v ? *v : *none;
}

Reply Result(int res) { return Reply::Json(ordered_json{{"res", res}}); }

// The open transfer of the server that the password opens.
std::optional<TransferRow> Matching(Storage& db, const std::string& server, const std::string& password, int64_t now) {
  // Refuses an unusable password before the costly derivation below.
  if (!Printable(password, kMaxKey)) return std::nullopt;
  // Each row has its own salt, so the password cannot be looked up by hash: it is derived again
  // for one row after another, and the cost grows with the number of open transfers. The cutoff is
  // seven days before `now`.
  for (const TransferRow& t : db.OpenTransfers(server, now - kTransferLifetime))
    if (TransferPasswordMatches(t, password)) return t;
  return std::nullopt;
}

}  // namespace

bool TransferPasswordMatches(const TransferRow& row, const std::string& password) {
  std::string hash = Derive(password, row.salt, row.iterations);
  // The empty test keeps a failed derivation from matching a row whose hash is empty.
  return !hash.empty() && engine::Digest::EqualConstantTime(hash, row.hash);
}

std::string IssueTransfer(Storage& db, const std::string& who, const std::string& password, int64_t now,
                          std::string& error) {
  std::optional<CloudCopyRow> copy = db.LatestCloudCopyOf(who);
  if (!copy) {
    error = "no cloud copy of that player";
    return {};
  }
  std::string chosen = password;
  if (chosen.empty()) {
    static const char* alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";  // 32 symbols: no 0/O, 1/I
    unsigned char b[12];
    if (RAND_bytes(b, sizeof b) != 1) {
      error = "no random bytes";
      return {};
    }
    // 256 is a multiple of 32, so the mask favours no symbol: the byte 37 gives 37 & 31 = 5, which
    // is 'F'. Twelve symbols of 5 bits make 60 random bits.
    for (unsigned char c : b) chosen += alphabet[c & 31];
  } else if (!Printable(chosen, kMaxKey)) {
    error = "a transfer password is 1 to 64 printable characters without spaces";
    return {};
  }
  // The row names the copy by user key and server and does not hold the save text. A download
  // therefore delivers the copy as it stands then, including an upload made after the password was
  // issued.
  TransferRow row;
  row.uskey = copy->uskey;
  row.server = copy->server;
  row.salt = RandomHex(16);
  row.iterations = kIterations;
  row.hash = Derive(chosen, row.salt, row.iterations);
  row.createdAt = now;
  // The salt needs its own test: an empty one would still derive to a hash.
  if (row.salt.empty() || row.hash.empty() || !db.AddTransfer(row)) {
    error = "the transfer could not be stored";
    return {};
  }
  return chosen;
}

void GameServer::AddCloudEndpoints() {
  EndpointRules form;
  form.needsAid = true;
  EndpointRules get;
  get.method = "GET";

  // The latest save text of an install on a server. Only a text that opens like a save and
  // reads as a JSON object is kept; its player code is kept beside it for the operators.
  AddEndpoint(
      std::string(kBase) + "/player_up.php",
      [this](const Request& req) {
        const std::string& uskey = FieldOr(req, "uskey");
        const std::string& server = FieldOr(req, "server");
        const std::string& data = FieldOr(req, "data");
        const std::string& tran = FieldOr(req, "tran");
        // The size and the opening text are tested before the parse, so large or foreign data
        // costs little. The opening also fixes "vercode" as the first member, a string, with no
        // spaces before it.
        if (!Printable(uskey, kMaxKey) || !storage().FindServer(server) || (tran != "0" && tran != "1") ||
            data.size() > kMaxCopyBytes || data.rfind("{\"vercode\":\"", 0) != 0)
          return Result(0);
        // With exceptions off, malformed text gives a discarded value, which the object test below
        // turns into a refusal.
        ordered_json save = ordered_json::parse(data, nullptr, false);
        if (!save.is_object()) return Result(0);
        CloudCopyRow row;
        row.uskey = uskey;
        row.server = server;
        row.lskey = FieldOr(req, "lskey").substr(0, kMaxKey);
        auto p = save.find("pkey");
        if (p != save.end() && p->is_string()) row.pkey = p->get<std::string>().substr(0, kMaxKey);
        row.tran = tran == "1" ? 1 : 0;
        // The text is kept as it came, not written out again from `save`, so the download returns
        // the same bytes.
        row.data = data;
        row.updatedAt = Now();
        return Result(storage().PutCloudCopy(row) ? 1 : 0);
      },
      form);

  // A transfer password: the path of the copy it opens, for a few minutes.
  AddEndpoint(
      std::string(kBase) + "/load_data.php",
      [this](const Request& req) {
        // One clock reading serves both the password's age and the token's deadline.
        const int64_t now = Now();
        std::optional<TransferRow> t = Matching(storage(), FieldOr(req, "server"), FieldOr(req, "trankey"), now);
        // The copy is looked up here as well, so that a path is not handed out when there is
        // nothing to fetch.
        if (!t || !storage().CloudCopy(t->uskey, t->server))
          return Reply::Json(ordered_json{{"res", 0}, {"msg", "转移密码错误或已失效"}});
        std::string token = RandomHex(16);
        if (token.empty() || !storage().SetTransferToken(t->id, token, now + kFetchLifetime))
          return Reply::Json(ordered_json{{"res", 0}, {"msg", "服务器繁忙，请稍后再试"}});
        return Reply::Json(
            ordered_json{{"res", 1}, {"msg", "验证成功，正在下载存档"}, {"vs", "copies/" + token + ".json"}});
      },
      form);

  // The copy a fetch token opens, as the plain text it was uploaded with.
  AddPrefixEndpoint(
      std::string(kBase) + kCopies,
      [this](const Request& req) {
        const std::string prefix = std::string(kBase) + kCopies;
        std::string name = req.path.substr(prefix.size());
        const std::string ext = ".json";
        // A valid name is 37 characters: 32 hex digits, as RandomHex(16) makes them, and the five
        // of ".json".
        if (name.size() != 32 + ext.size() || name.compare(32, ext.size(), ext) != 0)
          return Reply::Text("not found", 404);
        std::string token = name.substr(0, 32);
        for (char c : token)
          if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return Reply::Text("not found", 404);
        std::optional<TransferRow> t = storage().TransferByToken(token);
        // The deadline second itself still counts. Nothing here marks the token as used, so an
        // interrupted download can be repeated until then.
        if (!t || t->fetchUntil < Now()) return Reply::Text("not found", 404);
        std::optional<CloudCopyRow> copy = storage().CloudCopy(t->uskey, t->server);
        if (!copy) return Reply::Text("not found", 404);
        return Reply::Text(copy->data);
      },
      get);

  // The end of a transfer: the password is used up.
  AddEndpoint(
      std::string(kBase) + "/load_cp.php",
      [this](const Request& req) {
        // The game proves itself with the password again, not with the fetch token, so this call
        // does not depend on the token's ten minutes.
        const int64_t now = Now();
        std::optional<TransferRow> t = Matching(storage(), FieldOr(req, "server"), FieldOr(req, "trankey"), now);
        if (!t) return Result(0);
        return Result(storage().CloseTransfer(t->id, now) ? 1 : 0);
      },
      form);
}

}  // namespace gameserver
