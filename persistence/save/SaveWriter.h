#pragma once
#include <string>

// Writes save files on a thread of its own, so that the frame never waits on the disk. Each
// file has at most one text waiting: a newer one replaces it (the latest save wins). The thread
// starts with the first text; the process waits for the last write when it exits normally, and
// a child process made by fork starts a writer of its own.
class SaveWriter {
 public:
  // Hands over the whole new text (without byte-order mark) of the named file of the folder.
  // keepOld: whatever the file holds is kept aside before the first write over it (a game that
  // was not loaded from the file); it stays asked for until a write of the file succeeds.
  static void Submit(const std::string& folder, const std::string& name, std::string text, bool keepOld);
  // Blocks until every text handed over is written or has failed. True when every write since
  // the last Wait succeeded.
  static bool Wait();
  // For the test support: the texts still waiting are dropped, the write under way is
  // finished, and failures are forgotten.
  static void Reset();
};
