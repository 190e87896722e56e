// Orderings in O(n log n) that leave every entry, equal keys included, exactly
// where the exchange procedure of fields.h leaves it.
//
// Why it can be done: for a class of equal keys, entries ordered after the
// class never move its members past one another, and of the entries ordered
// before it only their positions matter. Taking the positions in turn, the
// class is a queue in input order: each member joins at the back, and each
// smaller entry met once the queue has a member sends the front member to the
// back. The queue as it stands at the end is the class's final order; the
// classes follow one another in key order.
#pragma once
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

namespace kit {

// `rank[p]` is the rank of entry p's key among the distinct keys, 0 for the
// key ordered first (ranks may be skipped). Returns the input
// positions in the order the exchange procedure leaves the entries.
std::vector<std::size_t> exchangeOrder(const std::vector<std::size_t>& rank);

// The key ranks of v's entries under `after(a, b)` ("a belongs after b", a
// strict weak ordering): entries neither after the other share a rank.
// O(n log n) comparisons; the entries are not moved.
template <class Vec, class After>
std::vector<std::size_t> keyRanks(Vec& v, After& after) {
  const std::size_t n = v.size();
  std::vector<std::size_t> byKey(n);
  std::iota(byKey.begin(), byKey.end(), std::size_t{0});
  std::stable_sort(byKey.begin(), byKey.end(),
                   [&](std::size_t x, std::size_t y) { return static_cast<bool>(after(v[y], v[x])); });
  std::vector<std::size_t> rank(n);
  std::size_t r = 0;
  for (std::size_t j = 0; j < n; ++j) {
    if (j > 0 && after(v[byKey[j]], v[byKey[j - 1]])) ++r;
    rank[byKey[j]] = r;
  }
  return rank;
}

// Rearranges v so that position j holds the entry that stood at order[j];
// `order` must be a permutation of v's positions. Entries are moved, never
// copied.
template <class T>
void applyOrder(std::vector<T>& v, const std::vector<std::size_t>& order) {
  std::vector<bool> placed(v.size(), false);
  for (std::size_t start = 0; start < v.size(); ++start) {
    if (placed[start]) continue;
    placed[start] = true;
    if (order[start] == start) continue;
    T held = std::move(v[start]);
    std::size_t j = start;
    while (order[j] != start) {
      v[j] = std::move(v[order[j]]);
      j = order[j];
      placed[j] = true;
    }
    v[j] = std::move(held);
  }
}

// The exchange procedure's order in O(n log n) comparisons and moves.
template <class T, class After>
void exchangeOrderSort(std::vector<T>& v, After after) {
  if (v.size() < 2) return;
  applyOrder(v, exchangeOrder(keyRanks(v, after)));
}

}  // namespace kit
