#pragma once

// One instance per class, created on first use and never destroyed: models hold each other's
// handlers, so no exit-time destructor may run over them.
template <class T>
class Singleton {
 public:
  static T& Ist() {
    if (!instance_) instance_ = new T();
    return *instance_;
  }
  static bool Exists() { return instance_ != nullptr; }

 protected:
  Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  static inline T* instance_ = nullptr;
};

// The base of the window managers; adds nothing to Singleton.
template <class T>
class BaseManager : public Singleton<T> {};
