#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/economy/GoodsVo.h"

class Timer;

// A signed message to the game server (GameService::SendMsg).
class ISvr {
 public:
  virtual ~ISvr() = default;
  virtual std::string Url() const = 0;  // the path under the base
  virtual std::string UpData() const = 0;  // sent as "data"
  virtual void ParseData(const std::string& txt) = 0;  // the reply text, trimmed
};

// One mail record as either mail path answers it; a missing key keeps the default.
struct MailSmd {
  int32_t res = 0;  // a claim's result: 1 for success
  std::string key;
  std::string tastws;
  int32_t id = 0;
  std::string lskey;
  std::string title;
  std::string content;
  std::vector<int32_t> goods;  // (goods id, count, unused) triples
  int32_t gem = 0;
  int32_t gold = 0;
  int32_t cred = 0;
  int32_t exp = 0;
  int32_t time = 0;
  int32_t stat = 0;

  // The text the fetch authenticator covers (the local key goes before it).
  std::string SignedText() const;
  // Every granted amount lies within what one mail may grant: amounts 0 to kMaxAmount, at most
  // kMaxTriples whole goods triples, each of a goods id and a count of 1 to kMaxCount.
  bool InRange() const;
  static constexpr int32_t kMaxAmount = 100000000;
  static constexpr int32_t kMaxCount = 1000000;
  static constexpr size_t kMaxTriples = 32;
};

// Decodes a mail reply; none when the text is no JSON object or a key holds the wrong type.
std::optional<MailSmd> ParseMailSmd(const std::string& txt);

// The mail held for claiming (at most one). Not saved.
class MailModel : public Singleton<MailModel> {
 public:
  std::shared_ptr<MailSmd> mail;

  static inline JXEventType<> event_update;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_update.Clear(); });

  // Holds the record (none clears it) and raises event_update.
  void SetData(std::shared_ptr<MailSmd> data);
  // Grants the held mail when it is mail `id`, then fetches the next one.
  void GetGoods(int32_t id);
  // The held mail's rewards: gems, gold, credit and experience, then the goods triples.
  MixList MailGoods() const;
  // Whether mail `id` was granted in this run: a mail is paid once, whatever a reply repeats.
  bool Paid(int32_t id) const { return paid_.count(id) != 0; }

 private:
  friend class Singleton<MailModel>;
  MailModel() = default;
  std::set<int32_t> paid_;
};

// Fetches the next mail ("/mail/mail_svr.php"). Fetches are rate-limited: at least kGap seconds
// apart and at most kBurst in any kWindow seconds (real time), so that a server that always has
// more mail cannot spin the fetch-claim loop; a fetch asked for too soon is made once it is
// allowed (one waits at most).
class MailSvr : public ISvr, public Singleton<MailSvr> {
 public:
  static constexpr const char* URL = "/mail/mail_svr.php";
  static constexpr double kGap = 2;
  static constexpr double kWindow = 60;
  static constexpr size_t kBurst = 10;
  std::string dataStr;

  std::string Url() const override { return URL; }
  std::string UpData() const override { return dataStr; }
  void ParseData(const std::string& txt) override;
  void Post();
  // The number of fetches sent in this run.
  int32_t Sent() const { return sent_; }
  bool Waiting() const { return waiting_ != nullptr; }

 private:
  friend class Singleton<MailSvr>;
  MailSvr() = default;
  void Send();
  std::deque<double> recent_;  // the times of the latest fetches
  std::shared_ptr<::Timer> waiting_;
  int32_t sent_ = 0;
};

// Claims a fetched mail ("/mail/mail_recv_svr.php").
class MailRecvSvr : public ISvr, public Singleton<MailRecvSvr> {
 public:
  static constexpr const char* URL = "/mail/mail_recv_svr.php";
  std::string dataStr;

  std::string Url() const override { return URL; }
  std::string UpData() const override { return dataStr; }
  void ParseData(const std::string& txt) override;
  void Post(int32_t id);

 private:
  friend class Singleton<MailRecvSvr>;
  MailRecvSvr() = default;
};

// The mail exchange of a game: started when a game is entered while the server's mail switch
// ("openmail" of the server list) is on; each mail that is fetched and authentic is claimed
// at once, and its rewards arrive with the toast "领取成功".
namespace ServerMail {
void Start();
}
