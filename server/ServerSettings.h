#pragma once
#include <string>

#include "server/GameServer.h"

namespace gameserver {

// Fills the configuration from the settings the game reads too (engine::Settings, loaded from
// assets/settings.json and its overrides): "gameServer.appId" (10 digits), "gameServer.requestSalt"
// and "gameServer.replySalt" (16 letters and digits each), "server.port" (default 8470) and
// "server.timeOffset" (seconds, default 0; read by the server only), "save.pkCode" (optional),
// the random misbehaviour "server.chaos.rate" (0 to 1, default 0: off), "server.chaos.seed"
// (default 1), "server.chaos.hangMs", "server.chaos.slowMs" and "server.chaos.after". False with the reason
// (never a value) when one is missing or malformed.
bool ConfigFromSettings(ServerConfig& config, std::string& error);

// The default database folder: $XDG_DATA_HOME/idlerpg-server, else ~/.local/share/idlerpg-server.
std::string DefaultDataDir();

// True for a text of exactly `length` ASCII letters and digits.
bool IsAlnum(const std::string& text, size_t length);

}  // namespace gameserver
