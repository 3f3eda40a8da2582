#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"

class ISvr;
class JsonValue;
struct JsonMember;

// One entry of the server list.
struct ServerVo {
  int32_t id = 0;
  std::string code;
  std::string name;
  std::string status;  // "enable" for a server that can be chosen
  ServerVo() = default;
  ServerVo(int32_t id, std::string code, std::string name, std::string status)
      : id(id), code(std::move(code)), name(std::move(name)), status(std::move(status)) {}
};

// A reply value of the wrong type, or an entry without a key that is read from it: the handling
// of the reply ends there.
struct ReplyFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The game-server client, a component of the start scene. What the server reports is kept in
// class-wide state; each operation is one asynchronous form POST under the base address
// (setting "gameServer.host" followed by "/tovakmir"), resumed on the frame loop.
//
// The frame: the application id ("gameServer.appId") goes as "aid", the request signature
// "mkey" is the MD5 of the signed values and the request salt ("gameServer.requestSalt"), and a
// reply's "tastws" is checked against the MD5 of the guarded values and the reply salt
// ("gameServer.replySalt"), compared in constant time. A reply is trimmed and read as a JSON
// object whose keys are applied in the order it lists them; a value of the wrong type ends the
// handling there. Transport failures are logged and end the operation. The log names the path
// and the reply's length, never a field or a reply text (they carry keys).
class GameService : public engine::Behaviour {
 public:
  static GameService* Ist() { return ist_; }

  static inline JXEventType<>& Event_LINK_OK = *new JXEventType<>();  // a server check ended
  static inline JXEventType<>& Event_Reg_OK = *new JXEventType<>();  // a naming reply was handled
  static inline JXEventType<>& Event_Version_Update = *new JXEventType<>();  // configuration with "remoteconsume"

  // The server state, set by replies, never saved.
  static inline std::vector<ServerVo> servers;
  static inline std::string Notice;
  static inline int32_t ServState = 0;
  static inline int32_t sver = 0;
  static inline int32_t gm = 0;  // 1: the server marks this player as a tester
  static inline int32_t wlv = 0;
  static inline std::vector<std::vector<int32_t>> lv_area;  // bands [lowest, highest difference, percent]
  static inline int32_t OpenVd = 0;
  static inline int32_t intest = 0;
  static inline int32_t UpPlayer = 0;  // non-zero: statistics uploads on
  static inline int32_t UpLoad = 0;  // non-zero: save copies and team snapshots on
  static inline std::string StopTip;
  // Engine time since start-up of the last server check or configuration request.
  static inline float loginTime = 0;
  // The server list's "tran" and "openvd", kept for the save transfer and the shop; nothing reads
  // them.
  static inline int32_t tranOpen = 0;
  static inline int32_t openvd = 0;

  // The name of each operation started (the latest 100), for tests and diagnostics.
  static inline std::vector<std::string> requests;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    Event_LINK_OK.Clear();
    Event_Reg_OK.Clear();
    Event_Version_Update.Clear();
    servers.clear();
    Notice.clear();
    ServState = sver = gm = wlv = OpenVd = intest = UpPlayer = UpLoad = 0;
    lv_area.clear();
    StopTip.clear();
    loginTime = 0;
    tranOpen = openvd = 0;
    requests.clear();
  });

  // The server list ("/server_info.php"); also sent when the component starts.
  static void Server_info();
  // The server check ("/server.php"); loginTime is set first.
  static void Ser();

  // The configuration ("/server_config.php"); loginTime is set first.
  static void SerCfg();
  // The player record ("/player.php"): the advert-free card and today's advert count.
  static void Player();
  // The statistics upload ("/player_data.php") and its tracking record, while UpPlayer is on.
  static void Player_data();
  // Asks for the nickname ("/reg.php"); false, with an alert, when the name is refused here.
  static bool Reg(const std::string& name);
  // The own team snapshot ("/team_up.php") and the stope upload ("/social/stope_up.php"), while
  // UpLoad is on; a stope reply whose "res" is not 1 shows its "msg".
  static void UpTeam();
  static void UpStope();
  // Other players' snapshots into OtherPlayerModel: by nickname ("/team_load.php"), by player
  // key on this server or on another ("/team_load_new.php"; the merge also keeps the raw text),
  // and by stope id ("/social/stope_load.php"). An empty or "error" reply shows "玩家数据不存在".
  static void DownTeam(const std::string& name);
  static void DownTeamNew(const std::string& lskey);
  static void DownTeamMerge(const std::string& server, const std::string& lskey);
  static void DownStopePlayer(const std::string& tid);
  // Redeems an advert-free card code ("/card.php"): an authentic reply switches the card on.
  static void Card(const std::string& cardKey);
  // Redeems a store gift code at the store's gift-code service (setting "store.giftHost"): the
  // items of a signed reply are granted at once. CostTaptapGiftPost sends the request text.
  static void CostTaptapGift(const std::string& key);
  static void CostTaptapGiftPost(const std::string& jsonDataPost);
  // The store gift-code request for a code at the time t with the nonce, as sent.
  static std::string GiftRequest(const std::string& key, int32_t t, const std::string& nonce);
  // Copies the server's credit balances into the wallet ("/credit/credit_query.php").
  static void CreditQuery();
  // One closed rewarded advert: playState 1 closed too early, 2 watched; type the AdvertType
  // value (0 when too early); click 1 when the action bar was tapped; cpm the eCPM text.
  static void Adv_login(int32_t playState, int32_t type, int32_t click, const std::string& cpm);
  // Asks the server to spend `cost` of the credit named `type` for the shop entry `shopid`
  // ("/credit/credit_new.php"); the balance changes when an authentic reply arrives.
  static void CostCredit(int32_t cost, const std::string& type, int32_t shopid);
  // The request routine of a team reward claim ("/social/team_reward_new.php") with the
  // caller's form; the caller starts it. The rewards of the reply go to the goods bag.
  static std::function<void()> TeamRewardPost(engine::HttpFields form);
  // Reports another player by nickname ("/report.php"); nothing for an empty name.
  static void Report(const std::string& nickname);
  // A signed log record ("/logger.php"), while UpPlayer is on.
  static void Logger(int32_t type, int32_t value, const std::string& msg);
  // Fetches the rankings the server publishes for the current server code into RankModel.
  static void Ranking_list();
  static void Ranking_listBack(const std::string& txt);
  // The rankings' path under the base; empty for a server code that may not enter a path.
  static std::string RankingPath();
  // Sends a signed message; its reply text goes, trimmed, to ser.ParseData.
  static void SendMsg(ISvr& ser);

  // The cloud copy ("/player_up.php"): the last save text written in this run, or else the
  // current server's save file (whose "lkey" becomes the local key). UpData only while UpLoad
  // is on, as "tran" 0; TranUpData always, as "tran" 1.
  static void UpData();
  static void TranUpData();
  // The save transfer: "/load_data.php" with the password, the copy it names fetched, checked
  // (a sealed save that loads) and written over the current server's save (the old one kept),
  // "/load_cp.php", then the game loaded. One transfer at a time: a second call while one runs
  // is refused (false).
  static bool Load_data(const std::string& trankey);
  static bool Transferring();
  // Whether a copy path from the server may be fetched: a relative path of letters, digits and
  // "-_.~/", without "//" or "..", at most 256 long.
  static bool SafeCopyPath(std::string_view path);

  // ---- the protocol frame ----
  static std::string BaseUrl();  // empty while no host is set
  static std::string AppId();  // decimal; empty while the setting is not a 10-digit number
  // "mkey": MD5 of the values, concatenated, and the request salt.
  static std::string Sign(std::initializer_list<std::string_view> values);
  // Whether `tastws` is the MD5 of the values, concatenated, and the reply salt.
  static bool Authentic(std::initializer_list<std::string_view> values, std::string_view tastws);
  // Sends one operation: a form POST to BaseUrl() + path. `walk` gets the reply object (and may
  // throw ReplyFault); `ended` runs after it, after an ignored reply, and after a failure.
  static void Send(const std::string& name, const std::string& path, const engine::HttpFields& fields,
                   std::function<void(const JsonValue&)> walk, std::function<void()> ended = {});
  // Sends one operation whose reply text the caller reads itself; `done` gets false after a
  // transport failure (already logged), else true and the reply text.
  static void SendText(const std::string& name, const std::string& path, const engine::HttpFields& fields,
                       std::function<void(bool, const std::string&)> done);
  // A member's value as a 32-bit integer or a text; ReplyFault otherwise.
  static int32_t Int(const JsonMember& m);
  static std::string Text(const JsonMember& m);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static void Record(const std::string& name);
  static void OnServerInfo(const JsonValue& reply);
  static void OnServerCheck(const JsonValue& reply);
  static inline GameService* ist_ = nullptr;
};
