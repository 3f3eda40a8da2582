#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Node.h"

// Tracking records for the hosted log service, a component of the start scene. Each record is
// one GET of the tracking address with the record in the query, fire and forget: neither the
// reply nor a failure is looked at, and nothing is retried.
//
// Settings: "tracking.project" (the project label; the host is project + "." + the service
// address, or the address alone while the label is empty), "tracking.serviceAddr" (a host, or a
// base URL with its scheme; records are dropped while it is empty), "tracking.maxInFlight"
// (records sent and not yet answered, 8 by default: a record beyond that is dropped), and
// "store.channel" (the distribution channel, sent as "Server"). The query carries the user
// and local keys, so it is never logged.
class LogService : public engine::Behaviour {
 public:
  static LogService* Ist() { return ist_; }

  std::string project;
  std::string logstore = "vexlog";
  std::string serviceAddr;

  // Records sent whose request has not ended.
  static size_t InFlight() { return inFlight_; }

  // A general event record (ids 51 to 54 for mystery items).
  void Logger(int32_t type, int32_t time, int32_t value, const std::string& msg, const std::string& extra1,
              const std::string& extra2, const std::string& extra3, const std::string& extra4);
  // The player-statistics record (event 99).
  void LoggerUser(int32_t type, int32_t time, int32_t level, int64_t power, int64_t gold, int64_t gem, int64_t voucher,
                  int64_t bgold, int64_t bgem, int64_t rmb, int64_t gid13, int64_t gid17, int64_t gid19, int64_t gid101,
                  int64_t gid102, int64_t gid103, int64_t gid104, int64_t gid105, int32_t ontime, int32_t yplv,
                  int32_t hflv, int32_t atk1lv, int32_t atk2lv, int32_t atk3lv, int32_t atk4lv, int32_t star,
                  int32_t soul, int32_t vlv, int32_t llv, const std::string& msg);
  // The asynchronous GET.
  void SendData(const std::string& url);

  // The tracking address up to the query: ".../logstores/vexlog/track?APIVersion=0.6.0&"; empty
  // while no service address is set.
  std::string TrackUrl() const;
  // UTF-8 bytes for a query value: letters, digits, '-', '_' and '.' stay, a space becomes '+',
  // every other byte '%' and two lower-case hex digits.
  static std::string UrlEncode(std::string_view text);

  void Awake() override;
  void OnDestroy() override;

 private:
  // The pairs every record ends with: time, keys, channel, version and device model.
  static std::string Tail(int32_t time);
  static inline LogService* ist_ = nullptr;
  static inline size_t inFlight_ = 0;
};
