/*
 * Checks the layout of log lines, the change to a fresh file with one older file kept, and what
 * reaches standard error. The fixture points descriptor 2 at a file in a temporary folder, so
 * Err() returns what was written there, and TearDown undoes this along with the log's global
 * settings. A last test, without the fixture, covers the clean-up of temporary files from
 * unfinished writes.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Files.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadBytes;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The default sink with standard error caught in a file of a fresh folder.
class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetMinLevel(engine::LogLevel::Info);
    // Flushed first, so text already buffered goes to the real standard error and not into the
    // file.
    std::fflush(stderr);
    // The copy keeps the real standard error open while descriptor 2 points elsewhere; TearDown
    // needs it to switch back.
    savedErr = ::dup(STDERR_FILENO);
    int fd = ::open((dir.path / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  void TearDown() override {
    // The log is shared by the whole process, so its file, echo and level are reset here. The
    // temporary folder still exists at this point, as members are destroyed after TearDown.
    engine::Log::CloseFile();
    engine::Log::SetEcho(true);
    engine::Log::SetMinLevel(engine::LogLevel::Info);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedErr);
  }
  std::string Err() const { return ReadBytes(dir.path / "stderr"); }
  std::string path() const { return (dir.path / "idlerpg.log").string(); }

  testsupport::TempDir dir;
  int savedErr = -1;
};

TEST_F(LogFile, LinesOfTheMinimumLevelGoToTheFileAndToStandardErrorOnlyWithEcho) {
  ASSERT_TRUE(engine::Log::OpenFile(path()));
  engine::Log::SetEcho(false);
  engine::Log::Debug("not at the minimum level");
  // The line break becomes a space, so one call stays one line in the file.
  engine::Log::Info("first\nsecond line of one call");
  engine::Log::Warn("警告");
  EXPECT_EQ(Err(), "");
  engine::Log::SetEcho(true);
  engine::Log::Error("echoed");
  EXPECT_EQ(Err(), "[error] echoed\n");

  auto lines = Lines(ReadBytes(path()));
  // Info, warn and error; the debug line was dropped.
  ASSERT_EQ(lines.size(), 3u) << ReadBytes(path());
  // "2024-06-13 09:30:05.123 [info] ..."
  EXPECT_EQ(lines[0].substr(23), " [info] first second line of one call");
  // The time stamp is 23 characters: 10 for the date, a space and 12 for the time. Index 4 is the
  // first dash and index 19 the dot before the milliseconds.
  EXPECT_EQ(lines[0][4], '-');
  EXPECT_EQ(lines[0][19], '.');
  EXPECT_EQ(lines[1].substr(23), " [warn] 警告");
  EXPECT_EQ(lines[2].substr(23), " [error] echoed");
}

TEST_F(LogFile, EachOpeningStartsAfreshAndKeepsOnlyThePreviousFile) {
  // The second opening moves "run 1" to ".1"; the third puts "run 2" in its place, so "run 1" is
  // gone.
  for (const char* run : {"run 1", "run 2", "run 3"}) {
    ASSERT_TRUE(engine::Log::OpenFile(path()));
    engine::Log::SetEcho(false);
    engine::Log::Info(run);
  }
  engine::Log::CloseFile();
  EXPECT_NE(ReadBytes(path()).find("run 3"), std::string::npos);
  EXPECT_EQ(ReadBytes(path()).find("run 2"), std::string::npos);
  EXPECT_NE(ReadBytes(path() + ".1").find("run 2"), std::string::npos);
  EXPECT_EQ(ReadBytes(path() + ".1").find("run 1"), std::string::npos);
  EXPECT_FALSE(fs::exists(path() + ".2"));
}

TEST_F(LogFile, AFileThatPassesItsSizeIsKeptAndStartedAfresh) {
  ASSERT_TRUE(engine::Log::OpenFile(path(), 1000));
  engine::Log::SetEcho(false);
  // Each line takes 38 or 39 bytes, about 3,900 in all, so the 1000-byte limit is passed several
  // times.
  for (int i = 0; i < 100; ++i) engine::Log::Info("line " + std::to_string(i));
  EXPECT_LE(fs::file_size(path()), 1000u);
  EXPECT_LE(fs::file_size(path() + ".1"), 1000u);
  EXPECT_NE(ReadBytes(path()).find("line 99\n"), std::string::npos);
  EXPECT_NE(ReadBytes(path() + ".1").find("[info] line"), std::string::npos);
}

TEST_F(LogFile, LinesFromSeveralThreadsStayWhole) {
  ASSERT_TRUE(engine::Log::OpenFile(path()));
  engine::Log::SetEcho(false);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i)
        engine::Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i) + " end");
    });
  // All writers have to finish before the file is read, or the count of 4 * 200 lines could fall
  // short.
  for (auto& th : threads) th.join();
  auto lines = Lines(ReadBytes(path()));
  ASSERT_EQ(lines.size(), 800u);
  // A line torn or joined by another thread would upset the count or lose this ending.
  for (auto& l : lines) EXPECT_EQ(l.substr(l.size() - 4), " end") << l;
}

TEST_F(LogFile, AFolderThatCannotHoldTheFileLeavesStandardErrorOnly) {
  // OpenFile does not create the missing parent folder; it returns false and logging goes on
  // without a file.
  EXPECT_FALSE(engine::Log::OpenFile((dir.path / "missing" / "idlerpg.log").string()));
  engine::Log::Info("still here");
  EXPECT_EQ(Err(), "[info] still here\n");
}

TEST(LeftoverTemps, OnlyTheTemporaryFilesOfUnfinishedWritesAreRemoved) {
  testsupport::TempDir dir;
  engine::Files::SetPersistentDir(dir.str());
  // The first three names are to go. "notes.tmpx" does not end in ".tmp", ".tmp" has nothing
  // before the ending, and "folder.tmp" below is a folder, so these stay.
  for (const char* name :
       {"qorpgvesk.json.tmp", "qorpgvesk.json.bak.tmp", "prefs.json.tmp", "qorpgvesk.json", "notes.tmpx", ".tmp"})
    std::ofstream(dir.path / name) << "x";
  fs::create_directory(dir.path / "folder.tmp");
  EXPECT_EQ(engine::Files::RemoveLeftoverTemps(), 3);
  std::vector<std::string> left;
  for (auto& e : fs::directory_iterator(dir.path)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".tmp", "folder.tmp", "notes.tmpx", "qorpgvesk.json"}));
  // A write after the clean-up works as before.
  EXPECT_TRUE(engine::Files::WriteAtomic((dir.path / "qorpgvesk.json").string(), "y"));
  EXPECT_EQ(ReadBytes(dir.path / "qorpgvesk.json"), "y");
}

}  // namespace
