#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

// A token that names a lambda subscription, so it can be removed again.
using EventToken = uint64_t;

// An event: an ordered list of handlers. A handler is an (object, member function) pair or a
// lambda named by its token; unsubscribing removes the last equal entry. Every change builds a
// new list, so a raise under way keeps calling the list it started with.
template <class... Args>
class JXEventType {
 public:
  template <class C>
  void Add(C* obj, void (C::*fn)(Args...)) {
    Handler h;
    h.fn = [obj, fn](Args... a) { (obj->*fn)(a...); };
    h.obj = obj;
    h.type = &typeid(C);
    StoreMember(h, fn);
    Append(std::move(h));
  }
  template <class C>
  void Remove(C* obj, void (C::*fn)(Args...)) {
    Handler probe;
    probe.obj = obj;
    probe.type = &typeid(C);
    StoreMember(probe, fn);
    RemoveLast([&](const Handler& h) {
      return h.obj == probe.obj && h.type && *h.type == *probe.type && h.mfpSize == probe.mfpSize &&
             std::memcmp(h.mfp, probe.mfp, h.mfpSize) == 0;
    });
  }
  EventToken Add(std::function<void(Args...)> fn) {
    Handler h;
    h.fn = std::move(fn);
    h.token = NextToken();
    EventToken t = h.token;
    Append(std::move(h));
    return t;
  }
  void Remove(EventToken token) {
    if (token == 0) return;
    RemoveLast([&](const Handler& h) { return h.token == token; });
  }
  void Clear() { list_.reset(); }
  bool Empty() const { return !list_ || list_->empty(); }
  size_t Count() const { return list_ ? list_->size() : 0; }

  // Calls every handler in order; does nothing when the list is empty.
  template <class... A>
  void Invoke(A&&... args) const {
    auto snap = list_;
    if (!snap || snap->empty()) return;
    for (const Handler& h : *snap) h.fn(args...);
  }
  template <class... A>
  void operator()(A&&... args) const {
    Invoke(std::forward<A>(args)...);
  }

 private:
  struct Handler {
    std::function<void(Args...)> fn;
    const void* obj = nullptr;
    const std::type_info* type = nullptr;
    unsigned char mfp[32] = {};
    size_t mfpSize = 0;
    EventToken token = 0;
  };
  template <class M>
  static void StoreMember(Handler& h, M fn) {
    static_assert(sizeof(M) <= sizeof(h.mfp), "member pointer too large");
    std::memcpy(h.mfp, &fn, sizeof(M));
    h.mfpSize = sizeof(M);
  }
  static EventToken NextToken() {
    static EventToken next = 0;
    return ++next;
  }
  void Append(Handler h) {
    auto next = list_ ? std::make_shared<std::vector<Handler>>(*list_) : std::make_shared<std::vector<Handler>>();
    next->push_back(std::move(h));
    list_ = std::move(next);
  }
  template <class P>
  void RemoveLast(P pred) {
    if (!list_) return;
    for (size_t i = list_->size(); i-- > 0;) {
      if (pred((*list_)[i])) {
        auto next = std::make_shared<std::vector<Handler>>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(next);
        return;
      }
    }
  }
  std::shared_ptr<const std::vector<Handler>> list_;
};
