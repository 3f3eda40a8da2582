#include "engine/Log.h"

#include <cstdio>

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
LogLevel g_min = LogLevel::Info;
int g_errors = 0;
Log::Sink& SinkRef() {
  static Log::Sink* sink = new Log::Sink([](LogLevel l, const std::string& m) {
    if (l < g_min) return;
    std::fprintf(stderr, "[%s] %s\n", LevelName(l), m.c_str());
  });
  return *sink;
}
}  // namespace

void Log::Write(LogLevel level, const std::string& msg) {
  if (level == LogLevel::Error) ++g_errors;
  if (SinkRef()) SinkRef()(level, msg);
}

Log::Sink Log::SetSink(Sink sink) {
  Sink old = SinkRef();
  SinkRef() = std::move(sink);
  return old;
}

void Log::SetMinLevel(LogLevel level) { g_min = level; }
int Log::ErrorCount() { return g_errors; }

// Between tests: the sink and level of start-up again, and no error counted.
namespace {
const Log::Sink* const kStartSink = new Log::Sink(SinkRef());
const LogLevel kStartMin = g_min;
const bool kResetHooked = ResetHooks::Add([] {
  SinkRef() = *kStartSink;
  g_min = kStartMin;
  g_errors = 0;
});
}  // namespace

}  // namespace engine
