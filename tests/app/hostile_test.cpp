// The game process in a hostile environment: damaged and unreadable saves, backups, preferences,
// planted links, data files that are pipes or endless devices, stop signals. Each case says what
// the player sees and what is kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/data/ConfigData.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/support/StandInServer.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;

struct GameRun {
  int code = -1;  // the exit code; -1 when the game did not exit by itself in time
  std::string out, err;
};

// Runs the game headless on the folders with the script; as the user nobody when `asNobody` (so
// that file permissions bind when the tests run as root). Killed after `seconds`.
GameRun RunGame(const fs::path& data, const fs::path& save, const std::string& script, bool asNobody = false,
                double seconds = 60) {
  testsupport::TempDir io;
  const fs::path scriptFile = io.path / "script.txt";
  std::ofstream(scriptFile) << script;
  const std::string outFile = (io.path / "out").string(), errFile = (io.path / "err").string();
  if (asNobody) fs::permissions(io.path, fs::perms::all);
  pid_t pid = ::fork();
  if (pid == 0) {
    int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
    ::execl(IDLERPG_GAME_BIN, IDLERPG_GAME_BIN, "--headless", "--data", data.c_str(), "--save-dir", save.c_str(),
            "--set", "desktopClipboard=false", "--set", "timeHost=http://127.0.0.1:1", "--script", scriptFile.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  GameRun r;
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (status != -1 && WIFEXITED(status)) r.code = WEXITSTATUS(status);
  r.out = ReadBytes(outFile);
  r.err = ReadBytes(errFile);
  return r;
}

// Whether the text is a save the game loads.
bool Loads(const std::string& bytes) {
  if (ConfigData::equipDic.size() == 0) {
    testsupport::UseShippedData();
    engine::Settings::LoadDefaults();
    engine::Log::Sink quiet = engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
    ConfigData::LoadConfig();
    engine::Log::SetSink(quiet);
  }
  return !bytes.empty() && SaveDataModel::Loads(bytes);
}

std::vector<std::string> KeptFiles(const fs::path& save, const std::string& name) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(save))
    if (e.path().filename().string().rfind(name + ".kept-", 0) == 0) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// A file of the folder with exactly these bytes.
bool Holds(const fs::path& save, const std::vector<std::string>& names, const std::string& bytes) {
  for (const auto& n : names) {
    std::ifstream in(save / n, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (s == bytes) return true;
  }
  return false;
}

const std::string kLoad = "wait 5.1\nclick */loadGameBtn\nframes 2\n";
const std::string kPlay = "wait 7\n";  // two autosaves

class HostileFolder : public ::testing::Test {
 protected:
  // Two saves the game wrote: a new game's, and the one after it of the same game loaded again.
  static void SetUpTestSuite() {
    testsupport::TempDir save;
    GameRun r = RunGame(IDLERPG_ASSET_DIR, save.path, "wait 5.1\nclick */newGameBtn\nwait 4\n");
    ASSERT_EQ(r.code, 0) << r.err;
    older_ = new std::string(ReadBytes(save.path / "qorpgvesk.json"));
    r = RunGame(IDLERPG_ASSET_DIR, save.path, kLoad + "wait 4\n");
    ASSERT_EQ(r.code, 0) << r.err;
    newer_ = new std::string(ReadBytes(save.path / "qorpgvesk.json"));
  }
  void SetUp() override {
    ASSERT_TRUE(older_ && newer_ && Loads(*older_) && Loads(*newer_) && *older_ != *newer_);
    fs::create_directory(save);
  }
  void Put(const std::string& name, const std::string& bytes) { std::ofstream(save / name, std::ios::binary) << bytes; }

  static inline std::string* older_ = nullptr;
  static inline std::string* newer_ = nullptr;
  testsupport::TempDir dir;
  fs::path save = dir.path / "save";
};

// The save cannot be read (no permission): 进入游戏 shows the damaged-save alert, never a new
// game; a new game then started keeps the file as it was and the backup too.
TEST_F(HostileFolder, ASaveThatCannotBeReadIsReportedAndNeverOverwritten) {
  Put("qorpgvesk.json", *newer_);
  Put("qorpgvesk.json.bak", *older_);
  fs::permissions(save / "qorpgvesk.json", fs::perms::none);
  const bool root = ::geteuid() == 0;
  if (root) fs::permissions(save, fs::perms::all);
  GameRun r = RunGame(IDLERPG_ASSET_DIR, save,
                      kLoad +
                          "expect 数据异常，请重新开始游戏!\nabsent 钻石\nclick topLayer/Alert/yesBtn\n"
                          "click */newGameBtn\nexpect 钻石\n" +
                          kPlay,
                      root);
  ASSERT_EQ(r.code, 0) << r.err;
  const auto kept = KeptFiles(save, "qorpgvesk.json");
  for (const auto& k : kept) fs::permissions(save / k, fs::perms::owner_read, fs::perm_options::add);
  EXPECT_TRUE(Holds(save, kept, *newer_)) << "the unreadable save is kept, byte for byte";
  EXPECT_TRUE(Holds(save, kept, *older_)) << "and so is its backup";
  EXPECT_TRUE(Loads(ReadBytes(save / "qorpgvesk.json"))) << "the new game saves";
}

// The file is missing, empty or damaged and the backup loads: 进入游戏 enters the game of the
// backup; the damaged file is kept, and the backup is replaced only by saves that load.
TEST_F(HostileFolder, AMissingEmptyOrDamagedSaveIsLoadedFromItsBackup) {
  std::string damaged = *newer_;
  damaged[damaged.size() / 2] ^= 1;
  struct Case {
    const char* what;
    std::optional<std::string> main;
  } cases[] = {{"missing", std::nullopt}, {"empty", ""}, {"damaged", damaged}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(save);
    fs::create_directory(save);
    Put("qorpgvesk.json.bak", *older_);
    if (c.main) Put("qorpgvesk.json", *c.main);
    GameRun r = RunGame(IDLERPG_ASSET_DIR, save, kLoad + "absent 数据异常\nabsent 开始新游戏\nexpect 钻石\n" + kPlay);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Loads(ReadBytes(save / "qorpgvesk.json")));
    EXPECT_TRUE(Loads(ReadBytes(save / "qorpgvesk.json.bak")));
    const auto kept = KeptFiles(save, "qorpgvesk.json");
    if (c.main && !c.main->empty()) {
      EXPECT_TRUE(Holds(save, kept, damaged)) << "the damaged file is kept";
    } else {
      EXPECT_TRUE(kept.empty());
    }
  }
}

// A link planted as the temporary file points outside the save folder: the file it points to is
// never written; the game saves all the same.
TEST_F(HostileFolder, ALinkPlantedAsTheTemporaryFileIsNeverFollowed) {
  testsupport::TempDir elsewhere;
  std::ofstream(elsewhere.path / "victim") << "precious";
  fs::create_symlink(elsewhere.path / "victim", save / "qorpgvesk.json.tmp");
  fs::create_symlink(elsewhere.path / "victim", save / "prefs.json.tmp");
  GameRun r = RunGame(IDLERPG_ASSET_DIR, save, "wait 5.1\nclick */newGameBtn\n" + kPlay);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadBytes(elsewhere.path / "victim"), "precious");
  EXPECT_FALSE(fs::exists(fs::symlink_status(save / "qorpgvesk.json.tmp")));
  EXPECT_TRUE(Loads(ReadBytes(save / "qorpgvesk.json")));
}

// A damaged preferences file (the device key and the chosen server in it) is kept aside before
// the game writes a new one; the player sees the login screen as ever.
TEST_F(HostileFolder, ADamagedPreferencesFileIsKeptBeforeItIsReplaced) {
  const std::string prefs = "{\"usKey\": \"AB12CD34\", \"servercode\": \"s2\", \"serv";
  Put("prefs.json", prefs);
  GameRun r = RunGame(IDLERPG_ASSET_DIR, save, "wait 5.1\nexpect 开始新游戏\nclick */newGameBtn\nexpect 钻石\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(Holds(save, KeptFiles(save, "prefs.json"), prefs));
  EXPECT_NE(ReadBytes(save / "prefs.json"), prefs);
}

// Data files that are no regular files, or missing, stop the game at its start with every fault
// named, at once and with nothing written over the save.
TEST_F(HostileFolder, DataFilesThatArePipesDevicesOrMissingStopTheGameAtItsStart) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    std::string named;
  } cases[] = {
      {"a table that is a pipe",
       [](const fs::path& d) {
         fs::remove(d / "Config/jx_map.json");
         ::mkfifo((d / "Config/jx_map.json").c_str(), 0644);
       },
       "/Config/jx_map.json: cannot be read: not a regular file"},
      {"a table that is /dev/zero",
       [](const fs::path& d) {
         fs::remove(d / "Config/jx_goods.json");
         fs::create_symlink("/dev/zero", d / "Config/jx_goods.json");
       },
       "/Config/jx_goods.json: cannot be read: not a regular file"},
      {"settings that are /dev/urandom",
       [](const fs::path& d) {
         fs::remove(d / "settings.json");
         fs::create_symlink("/dev/urandom", d / "settings.json");
       },
       "cannot read the settings file"},
      {"a template that is missing", [](const fs::path& d) { fs::remove(d / "templates/UI/Login/UILogin.json"); },
       "UI/Login/UILogin: no template"},
      {"a stage whose next names no map",
       [](const fs::path& d) {
         std::string t = ReadBytes(d / "Config/jx_map.json");
         size_t at = t.find("\"next\": 203");
         ASSERT_NE(at, std::string::npos);
         std::ofstream(d / "Config/jx_map.json") << t.replace(at, 11, "\"next\": 999999");
       },
       "jx_map.json row 101 (id 202), column \"next\": map 999999 is not in jx_map.json"},
  };
  Put("qorpgvesk.json", *newer_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir data;
    fs::copy(IDLERPG_ASSET_DIR, data.path, fs::copy_options::recursive);
    c.damage(data.path);
    auto start = std::chrono::steady_clock::now();
    GameRun r = RunGame(data.path, save, kLoad, false, 20);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(save / "qorpgvesk.json"), *newer_);
  }
}

// SIGTERM, SIGHUP and SIGINT end a running game with one final save: here a game started but not
// yet saved by the autosave (its script waits on standard input, so no frame runs).
TEST(StopSignals, EndTheGameWithAFinalSave) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    testsupport::TempDir dir;
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(in[1]);
      ::close(out[0]);
      ::execl(IDLERPG_GAME_BIN, IDLERPG_GAME_BIN, "--headless", "--data", IDLERPG_ASSET_DIR, "--save-dir",
              dir.path.c_str(), "--set", "timeHost=http://127.0.0.1:1", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    const std::string steps = "wait 5.1\nclick */newGameBtn\ndump\n";
    ASSERT_EQ(::write(in[1], steps.data(), steps.size()), static_cast<ssize_t>(steps.size()));
    std::string seen;
    char buf[4096];
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.find("钻石") == std::string::npos && std::chrono::steady_clock::now() < end) {
      ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      seen.append(buf, static_cast<size_t>(n));
    }
    ASSERT_NE(seen.find("钻石"), std::string::npos) << "the game started: " << seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // into the read of the next line
    EXPECT_FALSE(fs::exists(dir.path / "qorpgvesk.json")) << "not saved yet";
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(in[1]);
    ::close(out[0]);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by itself, not by the signal";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(Loads(ReadBytes(dir.path / "qorpgvesk.json"))) << "the final save";
    EXPECT_NE(ReadBytes(dir.path / "idlerpg.log").find("; saving"), std::string::npos);
  }
}

}  // namespace
