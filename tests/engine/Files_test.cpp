/*
 * Puts regular files, links, pipes, folders and devices where the code expects a plain file, and
 * checks how reading, atomic writing, keeping aside and the preferences deal with them. Each test
 * works in a fresh temporary folder and compares statuses, bytes and the names left behind. Both
 * the clean-up of leftovers and the preferences work in the folder given to SetPersistentDir, so
 * that call has to come before either is used.
 */
#include "engine/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::FileRead;
using engine::Files;
using testsupport::ReadBytes;

// Sorted because directory_iterator gives no fixed order. Folders and links are listed too, so a
// stray entry of any kind shows up.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// What may stand where the game reads a file: only a regular file is read, and nothing else is
// ever opened for long (a pipe with no writer would block a plain read for good).
TEST(FilesRead, OnlyRegularFilesWithinTheCapAreRead) {
  // The lambdas below capture this by reference, so it has to be declared before the table and
  // outlive it.
  testsupport::TempDir dir;
  struct Case {
    const char* what;
    std::function<std::string()> make;  // the path
    FileRead::Status status;
  } cases[] = {
      {"a file",
       [&] {
         // The unnamed stream is closed at the end of this statement, so the text is on disk
         // before the path is returned.
         std::ofstream(dir.path / "f") << "text";
         return (dir.path / "f").string();
       },
       FileRead::Status::Ok},
      {"nothing", [&] { return (dir.path / "absent").string(); }, FileRead::Status::Missing},
      {"a link to nothing",
       [&] {
         fs::create_symlink(dir.path / "nowhere", dir.path / "dangling");
         return (dir.path / "dangling").string();
       },
       FileRead::Status::Missing},
      {"a folder",
       [&] {
         fs::create_directory(dir.path / "d");
         return (dir.path / "d").string();
       },
       FileRead::Status::Unreadable},
      {"a pipe",
       [&] {
         ::mkfifo((dir.path / "p").c_str(), 0600);
         return (dir.path / "p").string();
       },
       FileRead::Status::Unreadable},
      {"an endless device", [] { return std::string("/dev/zero"); }, FileRead::Status::Unreadable},
      {"a link to a random device",
       [&] {
         fs::create_symlink("/dev/urandom", dir.path / "r");
         return (dir.path / "r").string();
       },
       FileRead::Status::Unreadable},
      {"a file above the cap",
       [&] {
         // 101 bytes is one more than the cap of 100 passed to Read.
         std::ofstream(dir.path / "big") << std::string(101, 'x');
         return (dir.path / "big").string();
       },
       FileRead::Status::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made before the clock starts, so only the read is timed.
    const std::string path = c.make();
    auto start = std::chrono::steady_clock::now();
    FileRead r = Files::Read(path, 100);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The dangling link counts as Missing and the link to a device as Unreadable: the status
    // describes what the link leads to.
    EXPECT_EQ(r.status, c.status) << r.why;
    if (c.status == FileRead::Status::Ok) {
      EXPECT_EQ(r.text, "text");
    }
    if (c.status == FileRead::Status::Unreadable) {
      EXPECT_FALSE(r.why.empty());
    }
    // ReadText folds Missing and Unreadable into one empty result; a caller that must tell them
    // apart needs Read.
    EXPECT_EQ(Files::ReadText(path, 100).has_value(), c.status == FileRead::Status::Ok);
  }
}

// A link planted under every name the temporary file could take is never written through: the
// write fails instead, and the file the links point to keeps its content.
TEST(FilesWrite, TemporaryFilesAreCreatedExclusivelyAndNeverThroughALink) {
  testsupport::TempDir dir;
  testsupport::TempDir elsewhere;
  const fs::path victim = elsewhere.path / "victim";
  std::ofstream(victim) << "precious";
  const std::string target = (dir.path / "save.json").string();
  // This write uses up number 0, which is why the links start at 1.
  ASSERT_TRUE(Files::WriteAtomic(target, "one"));
  // The names this process tries next: "<target>.<pid>-<n>.tmp", counted from 0 in each test.
  for (int n = 1; n <= 400; ++n)
    fs::create_symlink(victim, target + "." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp");
  // The 400 links have to cover at least as many names as one write tries. If the number of tries
  // grows past that, a free name is found and this check fails.
  EXPECT_FALSE(Files::WriteAtomic(target, "two")) << "every fresh name is taken by a link";
  EXPECT_EQ(ReadBytes(victim), "precious");
  EXPECT_EQ(ReadBytes(target), "one");
  // At the next start the leftovers go; links are removed, never followed.
  Files::SetPersistentDir(dir.str());
  EXPECT_EQ(Files::RemoveLeftoverTemps(), 400);
  EXPECT_EQ(ReadBytes(victim), "precious");
  EXPECT_TRUE(Files::WriteAtomic(target, "three"));
  EXPECT_EQ(ReadBytes(target), "three");
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"save.json"});
}

TEST(FilesKeepAside, AReadableFileIsCopiedOnceAndAnythingElseIsMovedWhole) {
  testsupport::TempDir dir;
  const fs::path file = dir.path / "save.json";
  std::ofstream(file) << "old";
  std::string kept, again;
  ASSERT_TRUE(Files::KeepAside(file.string(), &kept));
  EXPECT_EQ(kept.rfind(file.string() + ".kept-", 0), 0u) << kept;
  // ".kept-" is 6 characters and the suffix after it 8, so the name grows by 14.
  EXPECT_EQ(kept.size(), file.string().size() + 6 + 8);
  EXPECT_EQ(ReadBytes(kept), "old");
  EXPECT_EQ(ReadBytes(file), "old") << "a copy: the file stays";
  // The second call must find the earlier copy and report its name, not add another file.
  ASSERT_TRUE(Files::KeepAside(file.string(), &again));
  EXPECT_EQ(again, kept) << "the same content is kept once";

  // mkfifo fails if the name is taken, so the regular file has to go first.
  fs::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  std::string moved;
  ASSERT_TRUE(Files::KeepAside(file.string(), &moved));
  // symlink_status looks at the entry itself, so even a dangling link left here would be noticed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "a pipe is moved aside whole, never opened";
  EXPECT_TRUE(fs::is_fifo(moved));
  // An absent file counts as success, so a caller may go on to write.
  EXPECT_TRUE(Files::KeepAside((dir.path / "absent").string())) << "nothing there: nothing to keep";
}

// A damaged or unreadable preferences file holds what the player chose (the device key, the
// server): it is kept before the first write replaces it, and only then.
TEST(PreferencesFile, ADamagedFileIsKeptAsideBeforeANewOneIsWritten) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    bool kept;
  } cases[] = {
      {"not JSON", [](const fs::path& p) { std::ofstream(p) << "{\"usKey\":\"AB12CD34\",\"server"; }, true},
      {"not an object", [](const fs::path& p) { std::ofstream(p) << "[1,2]"; }, true},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, true},
      {"empty", [](const fs::path& p) { std::ofstream{p}; }, false},
      {"sound", [](const fs::path& p) { std::ofstream(p) << "{\"usKey\":\"AB12CD34\"}"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    Files::SetPersistentDir(dir.str());
    // The folder has just changed; reloading keeps the previous case's values from answering for
    // this one.
    engine::Preferences::Reload();
    const fs::path prefs = engine::Preferences::FilePath();
    c.make(prefs);
    // The folder case has no bytes to read, so before stays empty and the content comparison below
    // is skipped; that case checks only that something was kept.
    const std::string before = fs::is_regular_file(prefs) ? ReadBytes(prefs) : "";
    engine::Preferences::GetString("usKey");
    // The one name is the entry that make just created.
    EXPECT_EQ(Names(dir.path).size(), 1u) << "reading keeps nothing and writes nothing";
    engine::Preferences::SetString("servercode", "s2");
    // A second write finds a sound file in place, so the number kept must still be one.
    engine::Preferences::SetString("servername", "二区");
    std::vector<std::string> kept;
    for (const auto& n : Names(dir.path))
      if (n.rfind("prefs.json.kept-", 0) == 0) kept.push_back(n);
    // An empty file counts as nothing to keep, like a sound one. Stopping here on a mismatch also
    // protects the kept[0] below.
    ASSERT_EQ(kept.size(), c.kept ? 1u : 0u);
    if (c.kept && !before.empty()) {
      EXPECT_EQ(ReadBytes(dir.path / kept[0]), before);
    }
    // Forces the next read to come from the file, not from the values just set.
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetString("servercode"), "s2") << "the new file is sound";
  }
}

}  // namespace
