/*
 * Builds tracking records as the query of a GET request and sends them without looking at the
 * reply. Logger and LoggerUser take the base from TrackUrl, add their own pairs, close with those
 * of Tail and hand the result to SendData, which limits the requests under way. Awake reads the
 * project and the service address from the settings; with an empty address nothing is sent.
 */
#include "persistence/tracking/LogService.h"

#include <initializer_list>
#include <utility>

#include "engine/Device.h"
#include "engine/Http.h"
#include "engine/Settings.h"
#include "engine/Template.h"
#include "framework/data/ConfigManager.h"
#include "persistence/save/SaveDataModel.h"

REGISTER_COMPONENT(LogService);

namespace {

constexpr int64_t kDefaultMaxInFlight = 8;

// name=value pairs joined by '&', each value escaped.
class Query {
 public:
  // Only the value is escaped; the name goes in as it stands, so it must already be fit for a URL.
  Query& Add(std::string_view name, std::string_view value) {
    if (!text_.empty()) text_ += '&';
    text_.append(name);
    text_ += '=';
    text_ += LogService::UrlEncode(value);
    return *this;
  }
  Query& Add(std::string_view name, int64_t value) { return Add(name, std::to_string(value)); }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

// Works byte by byte, so a character beyond ASCII becomes several escapes: "a b/é" in UTF-8 gives
// "a+b%2f%c3%a9". The unsigned loop variable keeps the shifted value within 0 to 15, the range of
// `kHex`.
std::string LogService::UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    bool keep =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (keep) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
    }
  }
  return out;
}

// With project "p" and address "host//", the slashes go, https is assumed and the host becomes
// "p.host". A scheme given in the address is kept. The result ends in "&", so pairs can follow
// directly.
std::string LogService::TrackUrl() const {
  std::string addr = serviceAddr;
  while (!addr.empty() && addr.back() == '/') addr.pop_back();
  if (addr.empty()) return {};
  std::string scheme = "https://";
  if (size_t p = addr.find("://"); p != std::string::npos) {
    scheme = addr.substr(0, p + 3);
    addr = addr.substr(p + 3);
  }
  std::string host = project.empty() ? addr : project + "." + addr;
  return scheme + host + "/logstores/" + logstore + "/track?APIVersion=0.6.0&";
}

// Starts without "&", so the callers put one in front of it.
std::string LogService::Tail(int32_t time) {
  Query q;
  q.Add("Time", time)
      .Add("Uskey", ConfigManager::UsKey())
      .Add("Lskey", ConfigManager::localKey)
      .Add("Server", engine::Settings::String("store.channel"))
      .Add("AppVersion", SaveDataModel::version)
      .Add("Device_Model", engine::Device::Model());
  return q.str();
}

void LogService::Logger(int32_t type, int32_t time, int32_t value, const std::string& msg, const std::string& extra1,
                        const std::string& extra2, const std::string& extra3, const std::string& extra4) {
  std::string url = TrackUrl();
  if (url.empty()) return;
  Query q;
  q.Add("Type", type).Add("Value", value).Add("Message", msg);
  q.Add("Extra1", extra1).Add("Extra2", extra2).Add("Extra3", extra3).Add("Extra4", extra4);
  SendData(url + q.str() + "&" + Tail(time));
}

void LogService::LoggerUser(int32_t type, int32_t time, int32_t level, int64_t power, int64_t gold, int64_t gem,
                            int64_t voucher, int64_t bgold, int64_t bgem, int64_t rmb, int64_t gid13, int64_t gid17,
                            int64_t gid19, int64_t gid101, int64_t gid102, int64_t gid103, int64_t gid104,
                            int64_t gid105, int32_t ontime, int32_t yplv, int32_t hflv, int32_t atk1lv, int32_t atk2lv,
                            int32_t atk3lv, int32_t atk4lv, int32_t star, int32_t soul, int32_t vlv, int32_t llv,
                            const std::string& msg) {
  std::string url = TrackUrl();
  if (url.empty()) return;
  Query q;
  // The level travels under the name "Value", which Logger uses for its own `value`.
  q.Add("Type", type).Add("Value", level).Add("Power", power).Add("Gold", gold).Add("Gem", gem);
  q.Add("Voucher", voucher).Add("BGold", bgold).Add("BGem", bgem).Add("Rmb", rmb);
  q.Add("Gid13", gid13).Add("Gid17", gid17).Add("Gid19", gid19).Add("Gid101", gid101).Add("Gid102", gid102);
  q.Add("Gid103", gid103).Add("Gid104", gid104).Add("Gid105", gid105).Add("Ontime", ontime);
  q.Add("Yplv", yplv).Add("Hflv", hflv).Add("Atk1lv", atk1lv).Add("Atk2lv", atk2lv).Add("Atk3lv", atk3lv);
  q.Add("Atk4lv", atk4lv).Add("Soul", soul).Add("Star", star).Add("Vlv", vlv).Add("Llv", llv).Add("Message", msg);
  SendData(url + q.str() + "&" + Tail(time));
}

// At the cap a record is dropped, not queued. A cap of zero or less in the settings falls back to
// 8, so this setting cannot turn tracking off.
void LogService::SendData(const std::string& url) {
  int64_t cap = engine::Settings::Int("tracking.maxInFlight", kDefaultMaxInFlight);
  if (cap <= 0) cap = kDefaultMaxInFlight;
  if (inFlight_ >= static_cast<size_t>(cap)) return;
  ++inFlight_;
  // The handler captures no instance and touches only the static count, so it can still run after
  // the service is destroyed. It counts down on failure as well as success.
  engine::Http::Get(url, [](const engine::HttpResponse&) {
    if (inFlight_ > 0) --inFlight_;
  });
}

void LogService::Awake() {
  ist_ = this;
  project = engine::Settings::String("tracking.project");
  serviceAddr = engine::Settings::String("tracking.serviceAddr");
}

void LogService::OnDestroy() {
  if (ist_ == this) ist_ = nullptr;
}
