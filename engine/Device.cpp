/*
 * Asks uname once, on the first call, and hands out that same string from then on.
 */
#include "engine/Device.h"

#include <sys/utsname.h>

namespace engine {

const std::string& Device::Model() {
  static const std::string* model = [] {
    utsname u{};
    if (uname(&u) != 0) return new std::string("unknown");
    return new std::string(std::string(u.sysname) + " " + u.machine);
  }();
  return *model;
}

}  // namespace engine
