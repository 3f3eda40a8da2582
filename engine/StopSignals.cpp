/*
 * Turns stop signals into a single number that a frame loop can poll. The handler does nothing but
 * an atomic store, since little else is allowed inside one, and a later signal overwrites an
 * earlier one that was not yet read.
 */
#include "engine/StopSignals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>

#include "engine/ResetHooks.h"

namespace engine {
namespace {

std::atomic<int> g_pending{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free value");

// Shared by Install and BlockInThisThread, so the signals handled and the signals blocked stay the
// same set.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnStop(int sig) { g_pending.store(sig, std::memory_order_relaxed); }

// Between tests: no signal received.
const bool kResetHooked = ResetHooks::Add([] { g_pending.store(0); });

}  // namespace

void StopSignals::Install() {
  struct sigaction sa {};
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  for (int sig : kStopSignals) ::sigaction(sig, &sa, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

int StopSignals::Pending() { return g_pending.load(std::memory_order_relaxed); }

bool StopSignals::TakeInterrupt() {
  int expected = SIGINT;
  // Compares and clears in one step, so a SIGTERM that lands just before the clear stays pending
  // instead of being wiped.
  return g_pending.compare_exchange_strong(expected, 0);
}

void StopSignals::BlockInThisThread() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kStopSignals) sigaddset(&set, sig);
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

const char* StopSignals::Name(int sig) {
  switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

}  // namespace engine
