#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

// A composite key of two 32-bit integers, compared by value in order.
using PairKey = std::pair<int32_t, int32_t>;

struct PairKeyHash {
  size_t operator()(const PairKey& k) const noexcept {
    uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(k.first)) << 32) | static_cast<uint32_t>(k.second);
    return std::hash<uint64_t>{}(v);
  }
};

template <class K>
struct DictHash {
  using type = std::hash<K>;
};
template <>
struct DictHash<PairKey> {
  using type = PairKeyHash;
};

// A dictionary that iterates in insertion order. Entries are only ever added or all cleared,
// so a pointer to a value stays valid until the next Add, GetOrAdd or Clear.
template <class K, class V, class Hash = typename DictHash<K>::type>
class OrderedDict {
 public:
  using Entry = std::pair<K, V>;

  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool ContainsKey(const K& key) const { return index_.count(key) != 0; }

  // Adds at the end; false, and nothing changed, when the key is present.
  bool Add(const K& key, V value) {
    auto [it, added] = index_.try_emplace(key, entries_.size());
    if (!added) return false;
    entries_.emplace_back(key, std::move(value));
    return true;
  }
  // The value under key, added empty at the end when absent.
  V& GetOrAdd(const K& key) {
    auto [it, added] = index_.try_emplace(key, entries_.size());
    if (added) entries_.emplace_back(key, V{});
    return entries_[it->second].second;
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  // The i-th entry in insertion order.
  const Entry& At(size_t i) const { return entries_.at(i); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<K, size_t, Hash> index_;
};
