/*
 * Runs the built game as a child process through the shell and checks what its log leaves in the
 * save folder, on standard output and on standard error. The fixture lays out the save folder and
 * a short script. Run then starts the game, keeps both captured streams in out and err and returns
 * the exit code, so the tests read those members after Run. The last test swaps the script and
 * compares the output of two seeded runs.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/StandInServer.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadBytes;

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  // The search moves on by one character, so overlapping hits count too: "aaa" holds "aa" twice.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The game run headless on a save folder that a killed run left behind: an unfinished save
// and the log of the run before. The time server refuses, so its poll fails all along.
class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(save);
    std::ofstream(save / "qorpgvesk.json.tmp") << "{\"vercode\":\"half a sa";
    std::ofstream(save / "idlerpg.log") << "the run before\n";
    std::ofstream(dir.path / "script.txt") << "wait 4\nexpect 加载中....\n";
  }
  int Run(const std::string& extra) {
    std::string cmd = std::string(IDLERPG_GAME_BIN) + " --headless --data " + IDLERPG_ASSET_DIR + " --save-dir " +
                      save.string() + " --set desktopClipboard=false --set timeHost=" + closed.BaseUrl() + " " + extra +
                      " --script " + (dir.path / "script.txt").string() + " >" + (dir.path / "out").string() + " 2>" +
                      (dir.path / "err").string();
    int status = std::system(cmd.c_str());
    out = ReadBytes(dir.path / "out");
    err = ReadBytes(dir.path / "err");
    // A shell that did not exit normally gives -1, which cannot pass for the exit code 0 the tests
    // ask for.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  testsupport::TempDir dir;
  // Built from dir, so dir must stay declared before it.
  fs::path save = dir.path / "save";
  testsupport::RefusingPort closed;
  std::string out, err;
};

TEST_F(HeadlessRun, LogLinesGoToTheLogFileOfTheSaveFolderAndTheUnfinishedSaveIsRemoved) {
  ASSERT_EQ(Run(""), 0) << out << err;
  EXPECT_EQ(err, "") << "no log line on standard error";
  EXPECT_EQ(out.find("[info]"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(save / "qorpgvesk.json.tmp"));
  const std::string log = ReadBytes(save / "idlerpg.log");
  EXPECT_NE(log.find("[info] removed qorpgvesk.json.tmp"), std::string::npos) << log;
  EXPECT_NE(log.find("[info] 初始化本地配置！"), std::string::npos) << log;
  // The poll may fail many times in a run, but the log may name it once at most.
  EXPECT_LE(Count(log, "/timestamp.php failed"), 1) << log;
  EXPECT_EQ(ReadBytes(save / "idlerpg.log.1"), "the run before\n");
}

TEST_F(HeadlessRun, VerboseAlsoWritesTheLogLinesToStandardError) {
  ASSERT_EQ(Run("--verbose"), 0) << out << err;
  EXPECT_NE(err.find("[info] 初始化本地配置！"), std::string::npos) << err;
  EXPECT_NE(ReadBytes(save / "idlerpg.log").find("[info] 初始化本地配置！"), std::string::npos);
}

// Two runs with one seed play the same game: the same fights, drops and numbers.
TEST_F(HeadlessRun, OneSeedPlaysTheSameGameTwice) {
  std::ofstream(dir.path / "script.txt") << "wait 5.1\nclick */newGameBtn\nwait 90\ndump\n";
  auto play = [&](const std::string& seed) {
    // Without an empty folder the second play would start from what the first one saved. The
    // lambda returns a copy of out, so the first result outlives the next Run.
    fs::remove_all(save);
    fs::create_directory(save);
    EXPECT_EQ(Run("--seed " + seed), 0) << out << err;
    return out;
  };
  const std::string first = play("7");
  EXPECT_NE(first.find("LV"), std::string::npos) << first;
  EXPECT_EQ(play("7"), first);
}

}  // namespace
