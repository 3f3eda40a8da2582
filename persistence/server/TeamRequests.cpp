// The team snapshots: the uploads of the own snapshot and the downloads of other players'.
// Neither carries a request signature nor a reply authenticator. A reply is logged by its length
// only: a snapshot holds its player's key.
#include <optional>

#include "engine/Log.h"
#include "framework/data/ConfigManager.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveJson.h"
#include "persistence/server/GameService.h"
#include "persistence/server/OtherPlayerModel.h"

namespace {

// Counted in bytes of UTF-8, not in characters.
constexpr size_t kMaxMessage = 512;

std::string Power() {
  const auto& hero = HeroModel::Ist().data;
  return std::to_string(hero ? hero->power : 0);
}

engine::HttpFields UploadFields(std::string data) {
  return {{"uskey", ConfigManager::UsKey()}, {"lskey", ConfigManager::localKey}, {"power", Power()},
          {"aid", GameService::AppId()},     {"data", std::move(data)},          {"server", ConfigManager::servercode}};
}

// Whether the download holds a player; logs its size.
bool Holds(const std::string& text) {
  engine::Log::Debug("数据大小：" + std::to_string(text.size()));
  // An empty body and the word "error" both count as no such player, and the user is told so.
  if (text.empty() || text == "error") {
    MessageModel::Show("玩家数据不存在");
    return false;
  }
  return true;
}

// A download whose snapshot goes to the cache.
void Download(const std::string& name, const std::string& path, engine::HttpFields fields, bool stope = false) {
  // `stope` picks the parser and also decides whether the raw text is cached beside the parsed
  // snapshot. Its key is made from the snapshot itself: server "s1" and `lk` "abc" give "s1:abc".
  // A text that does not parse leaves the cache untouched.
  GameService::SendText(name, path, fields, [stope](bool ok, const std::string& text) {
    if (!ok || !Holds(text)) return;
    OtherPlayerModel& cache = OtherPlayerModel::Ist();
    auto vo = stope ? SaveDataModel::ParseStope(text) : SaveDataModel::ParseTeam(text);
    if (!vo) return;
    cache.Loaded_Data(vo);
    if (stope) cache.Loaded_StrData(vo->server + ":" + vo->lk, text);
  });
}

}  // namespace

void GameService::UpTeam() {
  Record("UpTeam");
  // Zero turns uploads off. Record runs before this test, so the call is recorded even when
  // nothing is sent.
  if (UpLoad == 0) return;
  std::string data = SaveDataModel::SaveTeam();
  if (data.empty()) return;
  SendText("team_up", "/team_up.php", UploadFields(std::move(data)), [](bool, const std::string&) {});
}

void GameService::UpStope() {
  Record("UpStope");
  if (UpLoad == 0) return;
  std::string data = SaveDataModel::SaveStope();
  if (data.empty()) return;
  Send("stope_up", "/social/stope_up.php", UploadFields(std::move(data)), [](const JsonValue& reply) {
    // Kept optional so that a reply without "res" can be told from one that holds a number.
    std::optional<int32_t> res;
    std::string msg;
    for (const JsonMember& m : reply.members) {
      if (m.key == "res") res = Int(m);
      else if (m.key == "msg") msg = Text(m);
    }
    // The message is shown only when "res" is present, is not 1, and comes with a text.
    if (!res || *res == 1 || msg.empty()) return;
    if (msg.size() > kMaxMessage) {
      // Steps back over continuation bytes (10xxxxxx) so that the cut never splits a character.
      // With a three-byte character at bytes 510 to 512, the cut moves from 512 to 510 and the
      // whole character goes. The size test above guarantees that byte 512 exists.
      size_t cut = kMaxMessage;
      while (cut > 0 && (static_cast<unsigned char>(msg[cut]) & 0xC0) == 0x80) --cut;
      msg.resize(cut);
    }
    MessageModel::Show(msg);
  });
}

void GameService::DownTeam(const std::string& name) {
  Record("DownTeam");
  if (name.empty()) return;
  Download("team_load", "/team_load.php",
           {{"uskey", ConfigManager::UsKey()},
            {"lskey", ConfigManager::localKey},
            {"aid", AppId()},
            {"nick", name},
            {"server", ConfigManager::servercode}});
}

// Here "lskey" carries the wanted player's key, whereas DownTeam sends the own key under that name
// and finds the player by "nick".
void GameService::DownTeamNew(const std::string& lskey) {
  Record("DownTeamNew");
  if (lskey.empty()) return;
  Download(
      "team_load_new", "/team_load_new.php",
      {{"uskey", ConfigManager::UsKey()}, {"aid", AppId()}, {"lskey", lskey}, {"server", ConfigManager::servercode}});
}

// Does not use Download, because both cache entries must go by the server asked for, not by the
// one the snapshot names.
void GameService::DownTeamMerge(const std::string& server, const std::string& lskey) {
  Record("DownTeamMerge");
  if (server.empty() || lskey.empty()) return;
  SendText("team_load_new", "/team_load_new.php",
           {{"uskey", ConfigManager::UsKey()}, {"aid", AppId()}, {"lskey", lskey}, {"server", server}},
           [server, lskey](bool ok, const std::string& text) {
             if (!ok || !Holds(text)) return;
             OtherPlayerModel& cache = OtherPlayerModel::Ist();
             auto vo = SaveDataModel::ParseTeam(text);
             if (!vo) return;  // an unsigned or wrongly signed text is not kept either
             cache.Loaded_StrData(server + ":" + lskey, text);
             // Has to come before Loaded_Data, so that the cache receives the snapshot with the
             // requested server already in it.
             vo->server = server;
             cache.Loaded_Data(vo);
           });
}

void GameService::DownStopePlayer(const std::string& tid) {
  Record("DownStopePlayer");
  if (tid.empty()) return;
  Download("stope_load", "/social/stope_load.php", {{"uskey", ConfigManager::UsKey()}, {"aid", AppId()}, {"tid", tid}},
           true);
}
