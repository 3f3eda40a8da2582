// The cloud copy of the save and the save transfer.
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ResetHooks.h"
#include "framework/core/LoginManager.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/Alert.h"
#include "persistence/login/Transfer.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveJson.h"
#include "persistence/server/GameService.h"

namespace {

constexpr size_t kMaxPath = 256;
// The UTF-8 byte order mark. Install strips it so that its prefix test sees the first character of
// the save.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Raised by Load_data before its request goes out and lowered on each way a transfer ends: a reply
// without "res" 1, a refused copy path, or the first line of Fetched.
bool transferring = false;
const bool resetHooked = engine::ResetHooks::Add([] { transferring = false; });

// With no save text from this run, the save file is used, but only if it parses as an object with
// a text "lkey"; otherwise nothing is sent.
void Upload(int32_t tran) {
  std::string text = SaveDataModel::last_sd;
  if (text.empty()) {
    std::optional<std::string> file = SaveDataModel::RealTxtFile(SaveDataModel::FileNameFor(ConfigManager::servercode));
    JsonValue save;
    std::string error;
    const JsonValue* lkey = nullptr;
    if (file && ParseJson(*file, save, error) && save.IsObject()) lkey = save.Find("lkey");
    if (!lkey || lkey->kind != JsonValue::Kind::String) {
      engine::Log::Info("cloud copy: no save of this server to upload");
      return;
    }
    // Must come before Send, which reads "lskey" from localKey: the file then goes up under the
    // key it carries itself.
    ConfigManager::localKey = lkey->str;
    text = std::move(*file);
  }
  GameService::Send("player_up", "/player_up.php",
                    {{"uskey", ConfigManager::UsKey()},
                     {"lskey", ConfigManager::localKey},
                     {"aid", GameService::AppId()},
                     {"tran", std::to_string(tran)},
                     {"data", text},
                     {"server", ConfigManager::servercode}},
                    [](const JsonValue&) {});
}

engine::HttpFields TransferFields(const std::string& trankey) {
  return {{"uskey", ConfigManager::UsKey()},
          {"trankey", trankey},
          {"aid", GameService::AppId()},
          {"server", ConfigManager::servercode}};
}

// The copy replaces the current server's save only when it is a save that loads; whatever the
// file and its backup held is kept aside first.
bool Install(std::string text) {
  // A mark left in place would make the prefix test below refuse the copy.
  if (text.compare(0, kBom.size(), kBom) == 0) text.erase(0, kBom.size());
  // rfind with position 0 looks only at the start, so this is a prefix test; even one leading
  // space refuses the copy. Loads, the fuller test, runs only after the cheap ones pass.
  if (text.empty() || text.rfind("{\"vercode\":\"", 0) != 0 || !SaveDataModel::Loads(text)) {
    engine::Log::Warn("transfer: the copy is not a save that loads; the local save stays");
    return false;
  }
  const std::string name = SaveDataModel::FileNameFor(ConfigManager::servercode);
  // Waited for before the write, since a save finishing after it would replace the copy.
  SaveDataModel::WaitForSaves();
  if (name.empty() || !SaveDataModel::WriteSaveFile(engine::Files::PersistentDir(), name, text, true)) {
    engine::Log::Warn("transfer: the copy could not be written; the local save stays");
    return false;
  }
  return true;
}

// Lowers the flag first, so every return below leaves a new transfer possible.
void Fetched(const std::string& trankey, const engine::HttpResponse& r) {
  transferring = false;
  if (!r.ok()) {
    engine::Log::Warn("transfer: the copy could not be fetched: " + r.error);
    return;
  }
  engine::Log::Debug("transfer: copy of " + std::to_string(r.body.size()) + " bytes");
  if (GameModel::GameState != GAME_STATE::no_game) {
    // A game started meanwhile (the window was closed): its save is not replaced under it.
    engine::Log::Warn("transfer: a game is running; the copy is not written");
    return;
  }
  if (!Install(r.body)) {
    Alert::Show("数据异常，请重新开始游戏!");
    return;
  }
  // Sent only once the copy is written, with the same fields as the first request. Its reply is
  // not waited for; the game loads at once.
  GameService::Send("load_cp", "/load_cp.php", TransferFields(trankey), [](const JsonValue&) {});
  LoginManager::Ist().LoadGame();
  Transfer::Close();
}

}  // namespace

// UpLoad comes from the server check's "sd" and starts at 0, so nothing is uploaded before that
// reply. The call is recorded even when nothing is sent.
void GameService::UpData() {
  Record("UpData");
  if (UpLoad != 0) Upload(0);
}

void GameService::TranUpData() {
  Record("TranUpData");
  Upload(1);
}

bool GameService::Transferring() { return transferring; }

// Keeps the fetched address below the base: "a/b-1.txt" passes, while "/a", "a//b" and "a/../b"
// fail. The character list also shuts out "?", "%" and ":", so no query, escape or scheme gets in.
bool GameService::SafeCopyPath(std::string_view path) {
  if (path.empty() || path.size() > kMaxPath || path.front() == '/' || path.find("//") != std::string_view::npos ||
      path.find("..") != std::string_view::npos)
    return false;
  for (char c : path) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.' || c == '~' || c == '/';
    if (!ok) return false;
  }
  return true;
}

// True means only that the request was started; success or failure shows later, in the callbacks.
bool GameService::Load_data(const std::string& trankey) {
  Record("Load_data");
  if (transferring) {
    engine::Log::Info("transfer: one is under way");
    return false;
  }
  transferring = true;
  // Shared by the two callbacks, which run after this function has returned. The start value 0
  // makes a failed, empty or unreadable reply end as a refusal.
  auto res = std::make_shared<int32_t>(0);
  auto vs = std::make_shared<std::string>();
  Send(
      "load_data", "/load_data.php", TransferFields(trankey),
      [res, vs](const JsonValue& reply) {
        for (const JsonMember& m : reply.members) {
          if (m.key == "res") *res = Int(m);
          else if (m.key == "msg") Alert::Show(Text(m));
          else if (m.key == "vs") *vs = Text(m);
        }
      },
      [res, vs, trankey] {
        if (*res != 1) {
          transferring = false;
          return;
        }
        // Also catches a reply that broke off: with "res" 1 followed by a "vs" that is a number,
        // Text throws, the path stays empty and is refused here.
        if (!SafeCopyPath(*vs)) {
          engine::Log::Warn("transfer: the server named a copy path that is not fetched");
          transferring = false;
          return;
        }
        engine::Http::Get(BaseUrl() + "/" + *vs, [trankey](const engine::HttpResponse& r) { Fetched(trankey, r); });
      });
  return true;
}
