/*
 * Reads the server's settings, checks each group before it reaches a ServerConfig, and works out
 * the default database folder. The checks run in order and stop at the first failure, whose reason
 * goes into the error text. Values are stored as they pass, so after a false result the
 * configuration is partly filled and must not be used.
 */
#include "server/ServerSettings.h"

#include <cstdlib>

#include "engine/Settings.h"

namespace gameserver {

bool IsAlnum(const std::string& text, size_t length) {
  if (text.size() != length) return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool ConfigFromSettings(ServerConfig& config, std::string& error) {
  using engine::Settings;
  int64_t appId = Settings::Int("gameServer.appId", 0);
  // The fallback 0 lies outside the range, so an absent id is refused here too. Ten digits do not
  // fit 32 bits.
  if (appId < 1000000000 || appId > 9999999999) {
    error = "gameServer.appId must be a 10-digit number";
    return false;
  }
  config.appId = std::to_string(appId);
  config.requestSalt = Settings::String("gameServer.requestSalt");
  config.replySalt = Settings::String("gameServer.replySalt");
  if (!IsAlnum(config.requestSalt, 16) || !IsAlnum(config.replySalt, 16)) {
    error = "gameServer.requestSalt and gameServer.replySalt must be 16 letters and digits each";
    return false;
  }
  int64_t port = Settings::Int("server.port", 8470);
  if (port < 0 || port > 65535) {
    error = "server.port must be from 0 to 65535";
    return false;
  }
  config.port = static_cast<int>(port);
  int64_t offset = Settings::Int("server.timeOffset", 0);
  // The limit is 100 years of 365 days, 3153600000 seconds; LL keeps that product out of 32-bit
  // arithmetic.
  if (offset < -100LL * 365 * 86400 || offset > 100LL * 365 * 86400) {
    error = "server.timeOffset is out of range";
    return false;
  }
  config.timeOffset = offset;
  const std::string clientId = Settings::String("store.clientId");
  // A client id that is not 18 lowercase letters or digits is dropped without an error and stored
  // as empty.
  bool storeId = clientId.size() == 18;
  for (char c : clientId) storeId = storeId && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
  config.storeClientId = storeId ? clientId : std::string();
  // Optional: without it stope snapshots go back as uploaded, without their server.
  std::string pk = Settings::String("save.pkCode");
  config.pkCode = IsAlnum(pk, 16) ? pk : std::string();
  double rate = Settings::Number("server.chaos.rate", 0);
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
  if (!(rate >= 0 && rate <= 1)) {
    error = "server.chaos.rate must be from 0 to 1";
    return false;
  }
  config.chaosRate = rate;
  int64_t seed = Settings::Int("server.chaos.seed", 1);
  // The fallbacks are the values already in config, so a caller's presets survive absent settings.
  int64_t hangMs = Settings::Int("server.chaos.hangMs", config.chaosHangMs);
  int64_t slowMs = Settings::Int("server.chaos.slowMs", config.chaosSlowMs);
  int64_t after = Settings::Int("server.chaos.after", 0);
  if (seed < 0 || hangMs < 0 || hangMs > 600000 || slowMs < 1 || slowMs > 600000 || after < 0 || after > 1000000000) {
    error = "server.chaos.seed and after must be at least 0, hangMs and slowMs at most 600000";
    return false;
  }
  config.chaosSeed = static_cast<uint64_t>(seed);
  config.chaosHangMs = static_cast<int>(hangMs);
  config.chaosSlowMs = static_cast<int>(slowMs);
  config.chaosAfter = static_cast<int>(after);
  return true;
}

std::string DefaultDataDir() {
  // A variable that is set but empty counts as unset; with neither set, the folder is relative to
  // the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/idlerpg-server";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/idlerpg-server";
  return "idlerpg-server-data";
}

}  // namespace gameserver
