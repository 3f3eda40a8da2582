// idlerpg-server: the game server on 127.0.0.1.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <iostream>
#include <string>

#include "engine/Files.h"
#include "engine/Settings.h"
#include "server/Cloud.h"
#include "server/Codes.h"
#include "server/GameServer.h"
#include "server/Mail.h"
#include "server/ServerSettings.h"

namespace {

// Takes the server process from its command line to its shutdown. main first gathers the arguments
// into strings and lists, merges the settings, and then either probes a server that is already
// running or starts one of its own. The operator's requests are applied to the started server's
// storage in a fixed order, whatever their order on the command line: transfers, cards, gifts,
// credits, configuration values, mails. The first request that fails ends the run, and nothing
// here takes back those already applied. Exit code 2 means bad arguments or settings, 1 a failed
// start, request or probe, 0 a normal end.
const char* kUsage =
    "usage: idlerpg-server [--port N] [--data-dir DIR] [--data ASSETS] [--settings FILE] [--set KEY=VALUE]\n"
    "       idlerpg-server --probe [--port N]\n"
    "  --port N         the port on 127.0.0.1 (default: server.port of the settings, 8470; 0 takes a free one)\n"
    "  --data-dir DIR   the folder of the database (default $XDG_DATA_HOME/idlerpg-server)\n"
    "  --data ASSETS    the game's read-only data folder whose settings.json is read (default assets)\n"
    "  --settings FILE  settings merged over assets/settings.json\n"
    "  --set KEY=VALUE  one setting, as for the game (server.timeOffset=3600 runs the clock an hour ahead)\n"
    "  --probe          exit 0 when a game server answers on the port, 1 otherwise\n"
    "  --issue-transfer WHO[=PASSWORD]\n"
    "                   before serving, issue a transfer password for the latest cloud copy of WHO (a user\n"
    "                   key or a player code); without =PASSWORD one is drawn and printed\n"
    "  --issue-card DAYS[=CODE]\n"
    "                   before serving, issue an advert-free card code of DAYS days (1 to 3650); without\n"
    "                   =CODE one is drawn and printed\n"
    "  --issue-gift ITEMS[=CODE]\n"
    "                   before serving, issue a store gift code for ITEMS, NAME:NUMBER pairs separated by\n"
    "                   commas (gem, exp, voucher-128, voucher-328, voucher-388, voucher-648, yks); once per\n"
    "                   player; without =CODE one is drawn and printed\n"
    "  --grant-credit SERVER:LSKEY:TYPE=N\n"
    "                   before serving, add N to a player's credit TYPE (dungeon, adv or stope)\n"
    "  --send-mail JSON before serving, send a mail: {\"to\": local key or nickname, \"server\": code,\n"
    "                   \"title\", \"content\", \"gem\", \"gold\", \"cred\", \"exp\", \"goods\": [id, count, 0, ...]}\n"
    "  --config NAME=VALUE\n"
    "                   before serving, set one of the server's configuration values (openmail=1 turns\n"
    "                   the games' mail exchange on)\n";

// Takes the whole text or nothing: "80x" stops at the x and fails the end check, "-1" and "70000"
// parse but fail the range, and an empty text is a parse error. out is written only on success, so
// the caller's port survives a bad argument.
bool ParsePort(const std::string& text, int& out) {
  int v = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v > 65535) return false;
  out = v;
  return true;
}

// Whether the time endpoint of a game server answers on the port.
int Probe(int port) {
  httplib::Client client("127.0.0.1", port);
  // Short limits, so that a port which accepts the connection but stays silent gives a failed
  // probe instead of holding up the caller.
  client.set_connection_timeout(1, 0);
  client.set_read_timeout(2, 0);
  auto res = client.Post("/timestamp.php", "", "application/x-www-form-urlencoded");
  // res is empty when the exchange itself failed, so it is tested before anything is read through
  // it.
  if (!res || res->status != 200 || res->body.empty()) return 1;
  int64_t t = 0;
  auto [end, ec] = std::from_chars(res->body.data(), res->body.data() + res->body.size(), t);
  // The body must be one positive decimal number and nothing else, which tells a game server from
  // some other web server on the port. Even "1700000000" followed by a newline counts as a
  // failure, since parsing then ends before the body does.
  return ec == std::errc() && end == res->body.data() + res->body.size() && t > 0 ? 0 : 1;
}

// The operator's codes and credit of the command line. Codes given by the operator are not
// printed; drawn ones are, once.
bool IssueCodes(gameserver::GameServer& server, const std::vector<std::string>& cards,
                const std::vector<std::string>& gifts, const std::vector<std::string>& credits) {
  std::string error;
  // Splits at the first '=', so "30=A=B" gives "30" and "A=B". "30" and "30=" both give an empty
  // second part, which is treated below as no code given, so the drawn one is printed.
  auto split = [](const std::string& arg) {
    size_t eq = arg.find('=');
    return std::pair{arg.substr(0, eq), eq == std::string::npos ? std::string() : arg.substr(eq + 1)};
  };
  for (const std::string& c : cards) {
    auto [what, given] = split(c);
    int32_t days = 0;
    auto [end, ec] = std::from_chars(what.data(), what.data() + what.size(), days);
    // "7x" would leave 7 in days, so a text that is not entirely a number is turned into 0. That
    // lies outside the 1 to 3650 of the usage text, and IssueCardCode is left to judge it.
    if (ec != std::errc() || end != what.data() + what.size()) days = 0;
    std::string code = gameserver::IssueCardCode(server.storage(), days, given, server.Now(), error);
    // An empty code is the sign of failure, with the reason in error. Codes issued earlier in the
    // loop stay issued.
    if (code.empty()) {
      std::cerr << "idlerpg-server: --issue-card " << what << ": " << error << "\n";
      return false;
    }
    std::cout << "idlerpg-server: card code of " << days << " days issued" << (given.empty() ? ": " + code : "")
              << std::endl;
  }
  for (const std::string& g : gifts) {
    auto [what, given] = split(g);
    std::string code = gameserver::IssueGiftCode(server.storage(), what, given, server.Now(), error);
    if (code.empty()) {
      std::cerr << "idlerpg-server: --issue-gift " << what << ": " << error << "\n";
      return false;
    }
    std::cout << "idlerpg-server: gift code for " << what << " issued" << (given.empty() ? ": " + code : "")
              << std::endl;
  }
  for (const std::string& c : credits) {
    auto [who, amount] = split(c);
    // For "s1:KEY:adv=5", who is "s1:KEY:adv", a is 2 and b is 6, which cuts out "s1", "KEY" and
    // "adv". If either colon is missing b is npos, so testing b alone covers both; any further
    // colon ends up in the type.
    size_t a = who.find(':'), b = a == std::string::npos ? a : who.find(':', a + 1);
    int64_t n = 0;
    auto [end, ec] = std::from_chars(amount.data(), amount.data() + amount.size(), n);
    // A missing "=N" leaves amount empty, which is a parse error here. Zero and negative numbers
    // do parse and are passed on to GrantCredit.
    if (b == std::string::npos || ec != std::errc() || end != amount.data() + amount.size()) {
      std::cerr << "idlerpg-server: --grant-credit: expected SERVER:LSKEY:TYPE=N\n";
      return false;
    }
    if (!gameserver::GrantCredit(server.storage(), who.substr(0, a), who.substr(a + 1, b - a - 1), who.substr(b + 1), n,
                                 error)) {
      std::cerr << "idlerpg-server: --grant-credit: " << error << "\n";
      return false;
    }
    std::cout << "idlerpg-server: credit granted" << std::endl;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir, portArg, error;
  std::vector<std::string> settingsFiles, settingsArgs, transfers, cards, gifts, credits, mails, configs;
  bool probe = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the value, whatever it looks like, and moves i past it so that
    // the loop does not read it as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::cerr << "idlerpg-server: " << a << " needs a value\n" << kUsage;
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--probe") {
      probe = true;
    } else if (a == "--port") {
      if (!value(portArg)) return 2;
    } else if (a == "--data-dir") {
      if (!value(dataDir)) return 2;
    } else if (a == "--data") {
      if (!value(v)) return 2;
      // Takes effect during parsing, and so before LoadDefaults below reads the settings.
      engine::Files::SetDataDir(v);
    } else if (a == "--issue-transfer") {
      if (!value(v)) return 2;
      transfers.push_back(v);
    } else if (a == "--issue-card" || a == "--issue-gift" || a == "--grant-credit") {
      if (!value(v)) return 2;
      (a == "--issue-card" ? cards : a == "--issue-gift" ? gifts : credits).push_back(v);
    } else if (a == "--send-mail") {
      if (!value(v)) return 2;
      mails.push_back(v);
    } else if (a == "--config") {
      if (!value(v)) return 2;
      configs.push_back(v);
    } else if (a == "--settings") {
      if (!value(v)) return 2;
      settingsFiles.push_back(v);
    } else if (a == "--set") {
      if (!value(v)) return 2;
      settingsArgs.push_back(v);
    } else {
      std::cerr << "idlerpg-server: unknown argument '" << a << "'\n" << kUsage;
      return 2;
    }
  }

  // Defaults come first, then the settings files in the order given, then the --set values, so a
  // --set is applied after a file even when it was typed before it.
  engine::Settings::LoadDefaults();
  for (auto& f : settingsFiles)
    if (!engine::Settings::LoadOverride(f, error)) {
      std::cerr << "idlerpg-server: " << error << "\n";
      return 2;
    }
  for (auto& s : settingsArgs)
    if (!engine::Settings::SetFromArg(s, error)) {
      std::cerr << "idlerpg-server: " << error << "\n";
      return 2;
    }

  gameserver::ServerConfig config;
  if (!gameserver::ConfigFromSettings(config, error)) {
    std::cerr << "idlerpg-server: " << error << "\n";
    return 2;
  }
  // Without --port the port from the settings stays in config.
  if (!portArg.empty() && !ParsePort(portArg, config.port)) {
    std::cerr << "idlerpg-server: --port: expected 0 to 65535, got '" << portArg << "'\n";
    return 2;
  }
  // Leaves before a data folder is chosen or a server is created, so a probe also ignores any
  // issue, credit, config or mail request beside it.
  if (probe) return Probe(config.port);
  config.dataDir = dataDir.empty() ? gameserver::DefaultDataDir() : dataDir;

  // SIGINT and SIGTERM are taken by this thread alone (the serving threads inherit the mask).
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Must come before Start, because threads inherit the mask at their creation. sigwait needs the
  // signals blocked too: one that arrives during the start or the requests stays pending and is
  // collected there, rather than ending the process halfway.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  gameserver::GameServer server(config);
  if (!server.Start(error)) {
    std::cerr << "idlerpg-server: " << error << "\n";
    return 1;
  }
  for (const std::string& t : transfers) {
    size_t eq = t.find('=');
    std::string who = t.substr(0, eq);
    std::string given = eq == std::string::npos ? std::string() : t.substr(eq + 1);
    std::string password = gameserver::IssueTransfer(server.storage(), who, given, server.Now(), error);
    // The server is running from here on, so each early return below calls Stop first.
    if (password.empty()) {
      std::cerr << "idlerpg-server: --issue-transfer " << who << ": " << error << "\n";
      server.Stop();
      return 1;
    }
    std::cout << "idlerpg-server: transfer issued for " << who;
    if (given.empty()) std::cout << ": " << password;
    std::cout << std::endl;
  }
  if (!IssueCodes(server, cards, gifts, credits)) {
    server.Stop();
    return 1;
  }
  for (const std::string& c : configs) {
    size_t eq = c.find('=');
    // The tests run left to right, so SetConfig sees only a text with a '=' and a name before it.
    // "openmail=" passes with an empty value.
    if (eq == std::string::npos || eq == 0 || !server.storage().SetConfig(c.substr(0, eq), c.substr(eq + 1))) {
      std::cerr << "idlerpg-server: --config " << c << ": expected NAME=VALUE\n";
      server.Stop();
      return 1;
    }
  }
  // Mails follow the configuration values, so an openmail=1 on the same command line is stored
  // before the first mail is sent. An id of 0 means failure.
  for (const std::string& m : mails) {
    int64_t id = gameserver::SendMail(server.storage(), m, server.Now(), error);
    if (id == 0) {
      std::cerr << "idlerpg-server: --send-mail: " << error << "\n";
      server.Stop();
      return 1;
    }
    std::cout << "idlerpg-server: mail " << id << " sent" << std::endl;
  }
  // The address is asked of the server because config.port may be 0. The flush matters: the next
  // step blocks, and a reader on a pipe would otherwise not see the line.
  std::cout << "idlerpg-server: listening on " << server.BaseUrl() << " (data " << config.dataDir << ")" << std::endl;
  int sig = 0;
  // Either signal leads to the same stop, so sig is not looked at. Both stay blocked afterwards,
  // so a second one cannot cut Stop short.
  sigwait(&stopSignals, &sig);
  server.Stop();
  std::cout << "idlerpg-server: stopped" << std::endl;
  return 0;
}
