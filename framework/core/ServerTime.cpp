/*
 * Keeps the game clock from one server answer plus the device's elapsed time. Update polls through
 * UpdateClock and GetTime until OnReply accepts an answer or a game begins; NowTime and Today
 * derive from time and localTime, which belong together as a pair. ApplySavedTime can push the
 * clock forward, and OnReply drops answers once time is non-zero, whichever of the two set it.
 */
#include "framework/core/ServerTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"

namespace {
constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
int64_t badReplies = 0;  // answers that were not a time

std::string EndpointUrl() {
  std::string host = engine::Settings::String("timeHost");
  if (host.empty()) return {};
  if (host.find("://") == std::string::npos) host = "https://" + host;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + "/timestamp.php";
}

// A decimal integer with optional surrounding white space and sign; only a positive 32-bit
// value is a usable time.
bool ParseTime(const std::string& body, int32_t& out) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t b = 0, e = body.size();
  while (b < e && isSpace(body[b])) ++b;
  while (e > b && isSpace(body[e - 1])) --e;
  // from_chars takes a minus sign but no plus.
  if (b < e && body[b] == '+') ++b;
  if (b == e) return false;
  int32_t v = 0;
  auto [end, ec] = std::from_chars(body.data() + b, body.data() + e, v);
  // Rejects overflow, trailing text such as 12ab, zero and negatives.
  if (ec != std::errc() || end != body.data() + e || v <= 0) return false;
  out = v;
  return true;
}
}  // namespace

int32_t ServerTime::NowTime() {
  // With time 1000 taken at 20, a device reading of 50 gives 1030.
  double now = time + (engine::Time::realtimeSinceStartup() - localTime);
  double r = std::nearbyint(now);
  // Written as a negation so that NaN is caught too; casting it or an out-of-range value would be
  // undefined.
  if (!(r >= static_cast<double>(kMin32))) return static_cast<int32_t>(kMin32);
  if (r > static_cast<double>(kMax32)) return static_cast<int32_t>(kMax32);
  return static_cast<int32_t>(r);
}

int32_t ServerTime::Today() {
  // Shifting by ZT puts the day boundary at UTC+8 midnight: 100000 + 28800 falls in day 1, so the
  // start is 86400 - 28800 = 57600.
  int64_t day = (int64_t{NowTime()} + ZT) / 86400 * 86400 - ZT;
  return static_cast<int32_t>(std::clamp(day, kMin32, kMax32));
}

void ServerTime::GetTime() {
  engine::Log::Debug("GetTime");
  engine::Http::PostForm(EndpointUrl(), {{"uskey", ConfigManager::UsKey()}}, &ServerTime::OnReply);
}

void ServerTime::OnReply(const engine::HttpResponse& r) {
  // The client has logged the failure, once for a run of the same reason.
  if (!r.ok()) {
    Event_ServerError.Invoke();
    return;
  }
  if (time != 0) return;
  int32_t t = 0;
  if (!ParseTime(r.body, t)) {
    // The poll asks again every second: a server that keeps answering so is logged once.
    if (badReplies++ == 0) engine::Log::Warn("GetTime: the reply is not a time");
    return;
  }
  engine::Log::Info("服务器时间" + std::to_string(t));
  time = t;
  localTime = engine::Time::realtimeSinceStartup();
  webTime = true;
  Event_ServerTime.Invoke(time);
}

void ServerTime::UpdateClock(float dt) {
  if (webTime || GameModel::GameState != GAME_STATE::no_game) return;
  ft -= dt;
  if (ft < 0) {
    // Restarts at a full second, so one long frame still sends a single request.
    ft = 1;
    GetTime();
  }
}

void ServerTime::ApplySavedTime(int64_t stamp) {
  int64_t now = NowTime();
  stamp = std::min(stamp, kMax32);
  if (stamp <= now) return;
  // Moves time by the difference because localTime stays: time 0, now 40 and stamp 1000 give 960,
  // and 960 + 40 is 1000.
  time = static_cast<int32_t>(std::clamp(int64_t{time} + (stamp - now), kMin32, kMax32));
}

void ServerTime::Awake() { _instance = this; }
void ServerTime::Update() { UpdateClock(engine::Time::deltaTime()); }
void ServerTime::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}
