#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "framework/economy/GameModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

// The gold of the save in the file; -1 when the file is missing or does not load.
int64_t GoldIn(const std::string& name) {
  std::optional<std::string> text = SaveDataModel::RealTxtFile(name);
  if (!text || !SaveDataModel::ReadGame(*text)) return -1;
  return GameModel::Ist().gold;
}

// A child process saves in a loop, each save with the next gold amount, and reports every save
// once the writer has it on disk; it is killed at a random moment. The file must then hold the
// last reported save or the one after it (written, not yet reported), and the backup the save
// before that or the same one (killed between keeping the backup and writing).
TEST_F(SaveTest, AProcessKilledWhileSavingAlwaysLeavesTheLastCompleteSaveOrItsBackup) {
  GameModel::Ist().gold = 0;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  // A fork while the writer thread is busy could hand the child a lock held by that thread.
  ASSERT_TRUE(SaveDataModel::WaitForSaves());
  int64_t onDisk = 0;
  int64_t backup = -1;
  std::mt19937 rng(20240613);
  std::uniform_int_distribution<int> pause(100, 15000);
  int roundsWithSaves = 0;

  for (int round = 1; round <= 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int64_t base = int64_t{round} * 1000000;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      for (int64_t gold = base;; ++gold) {
        GameModel::Ist().gold = gold;
        GameModel::GameState = GAME_STATE::in_game;
        if (SaveDataModel::SaveGame() > 0 && SaveDataModel::WaitForSaves() &&
            ::write(fds[1], &gold, sizeof gold) != sizeof gold)
          ::_exit(2);
      }
    }
    ::close(fds[1]);
    // Odd rounds wait for the child's first save, so a busy machine still kills most children
    // in the middle of their saving rather than before it starts; even rounds may kill at once.
    int64_t reported = -1, v = 0;
    if (round % 2 == 1 && ::read(fds[0], &v, sizeof v) == sizeof v) reported = v;
    ::usleep(static_cast<useconds_t>(pause(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child saved until it was killed";
    while (::read(fds[0], &v, sizeof v) == sizeof v) reported = v;
    ::close(fds[0]);

    const int64_t file = GoldIn("qorpgvesk.json");
    ASSERT_NE(file, -1) << "the save file loads";
    if (reported >= 0) {
      ++roundsWithSaves;
      EXPECT_TRUE(file == reported || file == reported + 1) << file << " after " << reported;
    } else {
      EXPECT_TRUE(file == onDisk || file == base) << file;
    }
    const int64_t bak = GoldIn("qorpgvesk.json.bak");
    ASSERT_NE(bak, -1) << "the backup loads";
    int64_t before = file > base ? file - 1 : file == base ? onDisk : backup;
    EXPECT_TRUE(bak == file || bak == before) << bak << " beside " << file;
    onDisk = file;
    backup = bak;
  }
  EXPECT_GE(roundsWithSaves, 20) << "at least the rounds that waited killed the child after it had saved";
}

// A child hands saves to the writer as fast as it can make them, never waiting, so that texts
// replace each other while one is written; it is killed at a random moment. The file and the
// backup must always load, the file holding one of the child's saves no older than the last
// round's, and the backup no newer than the file.
TEST_F(SaveTest, AProcessKilledWhileSavesQueueUpLeavesAWholeSaveAndABackup) {
  GameModel::Ist().gold = 0;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  ASSERT_TRUE(SaveDataModel::WaitForSaves());
  int64_t last = 0;
  std::mt19937 rng(20240614);
  std::uniform_int_distribution<int> pause(2000, 30000);
  for (int round = 1; round <= 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int64_t base = int64_t{round} * 1000000;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int64_t gold = base;; ++gold) {
        GameModel::Ist().gold = gold;
        GameModel::GameState = GAME_STATE::in_game;
        SaveDataModel::SaveGame();
      }
    }
    ::usleep(static_cast<useconds_t>(pause(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const int64_t file = GoldIn("qorpgvesk.json");
    EXPECT_TRUE(file == last || file >= base) << file << " after " << last;
    const int64_t bak = GoldIn("qorpgvesk.json.bak");
    ASSERT_NE(bak, -1) << "the backup loads";
    EXPECT_LE(bak, file);
    last = file;
  }
  EXPECT_GT(last, 0) << "the children's saves reached the disk";
}

// A process that saves and ends at once, by returning from main or calling exit, waits for the
// writer: the save is in the file.
TEST_F(SaveTest, TheProcessEndsOnlyOnceTheLastSaveIsWritten) {
  GameModel::Ist().gold = 0;
  ASSERT_GT(SaveDataModel::SaveGame(), 0);
  ASSERT_TRUE(SaveDataModel::WaitForSaves());
  for (int64_t round = 1; round <= 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::fflush(nullptr);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      GameModel::Ist().gold = round;
      SaveDataModel::SaveGame();
      std::exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(GoldIn("qorpgvesk.json"), round);
    EXPECT_EQ(GoldIn("qorpgvesk.json.bak"), round - 1);
  }
}

}  // namespace
