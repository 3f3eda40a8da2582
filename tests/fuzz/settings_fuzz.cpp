// libFuzzer target of the settings reader: the first line of the input is one --set argument
// (key=value), the rest an override file merged over the shipped settings; then every setting
// the game reads is read with each getter, as are the values built from them. A crash or a
// sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Settings.h"
#include "persistence/server/GameService.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The closing entries are degenerate keys, made of nothing or of empty parts around dots, so the
// getters also meet key shapes that no setting uses.
const char* const kKeys[] = {"adSdk.ecpmFails",
                             "adSdk.loadLatency",
                             "adSdk.loadSucceeds",
                             "adSdk.sdkThread",
                             "adSdk.showFails",
                             "adSdk.videoSeconds",
                             "adverts.appId",
                             "adverts.devHost",
                             "adverts.placementId",
                             "desktopClipboard",
                             "fixedStep",
                             "gameServer.appId",
                             "gameServer.host",
                             "gameServer.replySalt",
                             "gameServer.requestSalt",
                             "http.connectTimeoutMs",
                             "http.timeoutMs",
                             "http.maxReplyBytes",
                             "login.chatGroup",
                             "save.randCode",
                             "store.channel",
                             "store.clientId",
                             "storeSdk.latency",
                             "storeSdk.loginResult",
                             "storeSdk.playerName",
                             "storeSdk.profileFails",
                             "timeHost",
                             "tracking.maxInFlight",
                             "tracking.project",
                             "tracking.serviceAddr",
                             "",
                             ".",
                             "a..b"};

// Set once at start-up and rewritten for each input. It is a global because libFuzzer calls the
// two entry points separately and passes nothing between them.
std::string file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::UsePrivateFolders("settings");
  file = (std::filesystem::path(engine::Files::PersistentDir()) / "override.json").string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // Without a newline nl is npos: substr(0, npos) then takes the whole input as the argument. The
  // test for npos matters, since npos + 1 wraps to 0 and would return the whole input a second
  // time as the file.
  size_t nl = text.find('\n');
  std::string arg = text.substr(0, nl);
  std::string rest = nl == std::string::npos ? std::string() : text.substr(nl + 1);
  // The settings are static and outlive one call, so they are reset before each input; otherwise a
  // crash could depend on earlier inputs and not repeat from its own.
  engine::Settings::Clear();
  engine::Settings::LoadDefaults();
  std::string error;
  engine::Settings::SetFromArg(arg, error);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadOverride reads it. Truncation drops the tail of a longer earlier input.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << rest;
  engine::Settings::LoadOverride(file, error);
  for (const char* key : kKeys) {
    (void)engine::Settings::Has(key);
    (void)engine::Settings::String(key, "d");
    (void)engine::Settings::Int(key, 7);
    (void)engine::Settings::Number(key, 0.5);
    (void)engine::Settings::Bool(key, true);
  }
  (void)GameService::AppId();
  (void)GameService::BaseUrl();
  return 0;
}
