#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// Functions that put process-wide state back as it was at start-up, so that tests can run one
// after another in one process. An owner of static state adds one (from a static initialiser,
// or when it creates its instance); only the test support runs them, between tests, after the
// scene has been emptied. The game never does.
class ResetHooks {
 public:
  using Fn = void (*)();
  // Adds fn once; adding it again does nothing. Returns true, for static initialisers.
  static bool Add(Fn fn) {
    for (Fn f : List())
      if (f == fn) return true;
    List().push_back(fn);
    return true;
  }
  // Runs every hook, the last added first. A hook added while they run waits for the next call.
  static void RunAll() {
    for (size_t i = List().size(); i-- > 0;) List()[i]();
  }

 private:
  static std::vector<Fn>& List() {
    static auto* list = new std::vector<Fn>();
    return *list;
  }
};

}  // namespace engine
