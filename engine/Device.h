#pragma once
#include <string>

namespace engine {

// What the platform tells about the device.
class Device {
 public:
  // The device model text: the operating system and machine ("Linux x86_64").
  static const std::string& Model();
};

}  // namespace engine
