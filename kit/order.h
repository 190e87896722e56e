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
#include <cstdint>
#include <cstring>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

namespace kit {

// `rank[p]` is the rank of entry p's key among the distinct keys, 0 for the
// key ordered first (ranks may be skipped). Returns the input
// positions in the order the exchange procedure leaves the entries.
std::vector<std::size_t> exchangeOrder(const std::vector<std::size_t>& rank);

// The same for fewer than 2^32 entries, in 32-bit positions; `rank` is given
// back before the result is built (pass it moved).
std::vector<std::uint32_t> exchangeOrder32(std::vector<std::uint32_t> rank);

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


// ---- orderings of many records by compact keys ----
//
// An ordering of every record of a store need not hold the records: their
// keys alone (keys[p] the key of the p-th record read) give the order of the
// positions, and the records are read back in that order.

// The positions 0..keys.size()-1 in the order the exchange procedure leaves
// entries with these keys under `after(a, b)` ("a belongs after b", a strict
// weak ordering). Fewer than 2^32 keys; `keys` is given back before the order
// is built (pass it moved). Besides the keys it holds about three 32-bit
// positions per key, and the distinct keys once.
template <class Key, class After>
std::vector<std::uint32_t> exchangeOrderOfKeys(std::vector<Key> keys, After after) {
  auto before = [&](const Key& x, const Key& y) { return static_cast<bool>(after(y, x)); };
  std::vector<Key> distinct(keys);
  std::sort(distinct.begin(), distinct.end(), before);
  // Sorted: a later key that is not after the one kept is equal to it.
  distinct.erase(std::unique(distinct.begin(), distinct.end(),
                             [&](const Key& kept, const Key& later) { return !after(later, kept); }),
                 distinct.end());
  distinct.shrink_to_fit();
  std::vector<std::uint32_t> rank(keys.size());
  for (std::size_t p = 0; p < keys.size(); ++p)
    rank[p] = static_cast<std::uint32_t>(std::lower_bound(distinct.begin(), distinct.end(), keys[p], before) -
                                         distinct.begin());
  std::vector<Key>().swap(keys);
  std::vector<Key>().swap(distinct);
  return exchangeOrder32(std::move(rank));
}

// The bytes of records a read-back holds at a time.
inline constexpr std::size_t kReadBackBytes = std::size_t(8) << 20;

// visit(const Rec&) for the records of `store` at the positions `order`
// gives, in that order: a position counts the records of the store's groups
// in registry order, each group in file order (as store.forEach(pos, f) gives
// them). The groups are read once for every `windowBytes` of records
// visited, and only as far as the window needs. False when a group could not
// be read (the store said why) or held fewer records than a position needs;
// then the records of the window that failed are not visited.
template <class Store, class Visit>
bool forEachInOrder(Store& store, const std::vector<std::uint32_t>& order, Visit visit,
                    std::size_t windowBytes = kReadBackBytes) {
  using Rec = std::remove_cv_t<std::remove_reference_t<decltype(store.rec())>>;
  const std::size_t window = std::max<std::size_t>(1, windowBytes / sizeof(Rec));
  std::vector<Rec> held;
  std::vector<std::uint32_t> bySource;  // the window's slots by the position they take
  for (std::size_t first = 0; first < order.size(); first += window) {
    const std::size_t n = std::min(window, order.size() - first);
    const std::uint32_t* wanted = order.data() + first;
    bySource.resize(n);
    std::iota(bySource.begin(), bySource.end(), std::uint32_t{0});
    std::sort(bySource.begin(), bySource.end(),
              [&](std::uint32_t a, std::uint32_t b) { return wanted[a] < wanted[b]; });
    held.resize(n);
    std::size_t got = 0;
    std::uint64_t at = 0;  // the position of the record read
    for (int pos = 0; pos < store.count() && got < n; ++pos) {
      bool read = store.forEach(pos, [&](const Rec& r) {
        for (; got < n && wanted[bySource[got]] == at; ++got)
          std::memcpy(static_cast<void*>(&held[bySource[got]]), static_cast<const void*>(&r), sizeof(Rec));
        ++at;
      });
      if (!read) return false;
    }
    if (got < n) return false;
    for (std::size_t k = 0; k < n; ++k) visit(static_cast<const Rec&>(held[k]));
  }
  return true;
}

}  // namespace kit
