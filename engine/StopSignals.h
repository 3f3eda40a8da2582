#pragma once

namespace engine {

// The signals that ask the game to end: SIGINT, SIGTERM and SIGHUP (the terminal closed). One
// handler serves every front end and only records the signal; each front end's frame loop reads
// it, saves the game once and leaves cleanly. SIGXFSZ is ignored, so that a write past a
// file-size limit fails (and is reported like a full disk) instead of killing the game.
class StopSignals {
 public:
  // Installs the handlers (without restarting interrupted reads, so a loop blocked on its
  // input wakes up) and ignores SIGXFSZ. Safe to call again.
  static void Install();
  // The last stop signal received, 0 when none.
  static int Pending();
  // When the pending signal is SIGINT: clears it and returns true (the terminal lets Ctrl-C stop
  // a running command rather than the game).
  static bool TakeInterrupt();
  // Keeps the stop signals away from the calling thread (a thread that blocks in a read they
  // must not cut short), so they reach the frame thread.
  static void BlockInThisThread();
  // "SIGTERM" and the like.
  static const char* Name(int sig);
};

}  // namespace engine
