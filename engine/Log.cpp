#include "engine/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/ResetHooks.h"

namespace engine {
namespace {
const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "?";
}

// Never destroyed: other threads may still log while the process ends.
struct Output {
  std::mutex m;
  std::atomic<int> min{static_cast<int>(LogLevel::Info)};
  std::atomic<bool> echo{true};
  int fd = -1;
  std::string path;
  int64_t maxBytes = Log::kDefaultMaxFileBytes;
  int64_t written = 0;
};
Output& Out() {
  static Output* o = new Output();
  return *o;
}
std::atomic<int> g_errors{0};

// With the lock held: the file at o.path started afresh, the one found there kept as ".1".
bool StartFile(Output& o) {
  if (o.fd >= 0) ::close(o.fd);
  o.fd = -1;
  o.written = 0;
  std::string kept = o.path + ".1";
  if (::rename(o.path.c_str(), kept.c_str()) != 0 && errno != ENOENT) ::unlink(o.path.c_str());
  o.fd = ::open(o.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  return o.fd >= 0;
}

void WriteAll(int fd, const std::string& s) {
  size_t off = 0;
  while (off < s.size()) {
    ssize_t n = ::write(fd, s.data() + off, s.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    off += static_cast<size_t>(n);
  }
}

// "2024-06-13 09:30:05.123" in local time: the file is read next to other programs' logs.
std::string Stamp() {
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

void DefaultSink(LogLevel l, const std::string& msg) {
  Output& o = Out();
  if (static_cast<int>(l) < o.min.load()) return;
  // One call, one line: line breaks inside a message become spaces.
  std::string body = std::string("[") + LevelName(l) + "] " + msg;
  for (char& c : body)
    if (c == '\n' || c == '\r') c = ' ';
  body += '\n';
  std::lock_guard<std::mutex> lk(o.m);
  if (o.fd >= 0) {
    std::string line = Stamp() + " " + body;
    if (o.written > 0 && o.written + static_cast<int64_t>(line.size()) > o.maxBytes) StartFile(o);
    if (o.fd >= 0) {
      WriteAll(o.fd, line);
      o.written += static_cast<int64_t>(line.size());
    }
  }
  if (o.echo.load()) WriteAll(STDERR_FILENO, body);
}

Log::Sink& SinkRef() {
  static Log::Sink* sink = new Log::Sink(&DefaultSink);
  return *sink;
}
// Held while the sink runs or is replaced, so that lines from other threads (the save writer)
// reach one sink at a time. Recursive: a sink may log.
std::recursive_mutex& SinkMutex() {
  static auto* m = new std::recursive_mutex();
  return *m;
}
}  // namespace

void Log::Write(LogLevel level, const std::string& msg) {
  if (level == LogLevel::Error) ++g_errors;
  std::lock_guard<std::recursive_mutex> lk(SinkMutex());
  if (SinkRef()) SinkRef()(level, msg);
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard<std::recursive_mutex> lk(SinkMutex());
  Sink old = SinkRef();
  SinkRef() = std::move(sink);
  return old;
}

void Log::SetMinLevel(LogLevel level) { Out().min = static_cast<int>(level); }
int Log::ErrorCount() { return g_errors.load(); }

bool Log::OpenFile(const std::string& path, int64_t maxBytes) {
  Output& o = Out();
  std::lock_guard<std::mutex> lk(o.m);
  o.path = path;
  o.maxBytes = maxBytes > 0 ? maxBytes : kDefaultMaxFileBytes;
  return StartFile(o);
}

void Log::CloseFile() {
  Output& o = Out();
  std::lock_guard<std::mutex> lk(o.m);
  if (o.fd >= 0) ::close(o.fd);
  o.fd = -1;
  o.path.clear();
}

void Log::SetEcho(bool on) { Out().echo = on; }

// Between tests: the sink, level and echo of start-up again, no log file, no error counted.
namespace {
const Log::Sink* const kStartSink = new Log::Sink(SinkRef());
const bool kResetHooked = ResetHooks::Add([] {
  Log::SetSink(*kStartSink);
  Out().min = static_cast<int>(LogLevel::Info);
  Out().echo = true;
  Log::CloseFile();
  g_errors = 0;
});
}  // namespace

}  // namespace engine
