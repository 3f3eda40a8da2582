#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

// The developer log: one line per call. Never pass secrets, keys, tokens or passwords.
//
// The default sink writes the lines of the minimum level and above to the log file, when one
// is open, and to standard error while echo is on (the default, so that tools and tests show
// them). The game opens the file in its save folder and turns echo off unless asked, so that
// no line lands in the terminal the game is drawn in. Lines may come from any thread.
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;
  static constexpr int64_t kDefaultMaxFileBytes = 4 << 20;

  static void Debug(const std::string& msg) { Write(LogLevel::Debug, msg); }
  static void Info(const std::string& msg) { Write(LogLevel::Info, msg); }
  static void Warn(const std::string& msg) { Write(LogLevel::Warn, msg); }
  static void Error(const std::string& msg) { Write(LogLevel::Error, msg); }
  static void Write(LogLevel level, const std::string& msg);
  // Replaces the sink (default: the file and standard error as above). Returns the previous one.
  static Sink SetSink(Sink sink);
  static void SetMinLevel(LogLevel level);
  static int ErrorCount();

  // Starts the log file at path afresh, first keeping the file found there as path + ".1"
  // (replacing an older one). A file that grows past maxBytes is kept the same way and started
  // afresh, so the two files together stay within about twice that. False when the file cannot
  // be opened; the lines then go to standard error only, if echo is on.
  static bool OpenFile(const std::string& path, int64_t maxBytes = kDefaultMaxFileBytes);
  static void CloseFile();
  // Whether the default sink also writes to standard error.
  static void SetEcho(bool on);
};

}  // namespace engine
