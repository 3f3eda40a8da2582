#pragma once
#include "engine/ResetHooks.h"

// One instance per class, created on first use and never destroyed in play: models hold each
// other's handlers, so no exit-time destructor may run over them. Tests start each test from
// no instance: the instance's reset hook (added when it is first created) deletes it.
template <class T>
class Singleton {
 public:
  static T& Ist() {
    if (!instance_) {
      instance_ = new T();
      static const bool hooked = engine::ResetHooks::Add(&Forget);
      (void)hooked;
    }
    return *instance_;
  }
  static bool Exists() { return instance_ != nullptr; }

 protected:
  Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  // Runs after the scene is emptied and before the next test. The instance is taken away first,
  // so a destructor that asks for it gets a new one, never the one being deleted.
  static void Forget() {
    T* old = instance_;
    instance_ = nullptr;
    delete old;
  }
  static inline T* instance_ = nullptr;
};

// The base of the window managers; adds nothing to Singleton.
template <class T>
class BaseManager : public Singleton<T> {};
