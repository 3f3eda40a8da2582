#pragma once
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

// The developer log: one line per call. Never pass secrets, keys, tokens or passwords.
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;
  static void Debug(const std::string& msg) { Write(LogLevel::Debug, msg); }
  static void Info(const std::string& msg) { Write(LogLevel::Info, msg); }
  static void Warn(const std::string& msg) { Write(LogLevel::Warn, msg); }
  static void Error(const std::string& msg) { Write(LogLevel::Error, msg); }
  static void Write(LogLevel level, const std::string& msg);
  // Replaces the sink (default: standard error, Info and above). Returns the previous one.
  static Sink SetSink(Sink sink);
  static void SetMinLevel(LogLevel level);
  static int ErrorCount();
};

}  // namespace engine
