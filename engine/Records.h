#pragma once
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

// What the stand-ins record of the requests made of them, for tests to read. A game runs for
// days, so a record list keeps only the most recent entries: at least kRecordsKept of them,
// the oldest dropped in batches.
inline constexpr size_t kRecordsKept = 256;

template <class T, class U>
void Record(std::vector<T>& list, U&& entry) {
  if (list.size() >= 2 * kRecordsKept)
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - kRecordsKept));
  list.push_back(std::forward<U>(entry));
}

}  // namespace engine
