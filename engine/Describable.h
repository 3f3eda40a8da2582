#pragma once
#include <string>

namespace engine {

// A component that can say in a few words what its node shows (a list cell's item, a number drawn
// as pictures), for front ends that cannot draw pictures. Rich text with colour tags is allowed.
// An empty description means the node shows nothing: an empty cell.
class Describable {
 public:
  virtual ~Describable() = default;
  virtual std::string Describe() const = 0;
};

}  // namespace engine
