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
#include "cp.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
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
  // The distinct keys, sorted: gathered block by block, so that no copy of
  // all the keys is made.
  auto same = [&](const Key& kept, const Key& later) { return !after(later, kept); };  // in sorted order
  std::vector<Key> distinct;
  constexpr std::size_t kBlock = 1 << 16;
  for (std::size_t at = 0; at < keys.size(); at += kBlock) {
    const std::size_t had = distinct.size();
    distinct.insert(distinct.end(), keys.begin() + std::ptrdiff_t(at),
                    keys.begin() + std::ptrdiff_t(std::min(keys.size(), at + kBlock)));
    std::sort(distinct.begin() + std::ptrdiff_t(had), distinct.end(), before);
    distinct.erase(std::unique(distinct.begin() + std::ptrdiff_t(had), distinct.end(), same), distinct.end());
    std::inplace_merge(distinct.begin(), distinct.begin() + std::ptrdiff_t(had), distinct.end(), before);
    distinct.erase(std::unique(distinct.begin(), distinct.end(), same), distinct.end());
  }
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
inline constexpr std::size_t kReadBackBytes = std::size_t(4) << 20;

// Every group of a store.
struct EveryGroup {
  bool operator()(int) const { return true; }
};

// visit(const Rec&) for the records of `store` at the positions `order`
// gives, in that order: a position counts the records of the store's groups
// in registry order, each group in file order (as store.forEach(pos, f) gives
// them), of the groups `inGroup(pos)` takes only. The groups are read once for every `windowBytes` of records
// visited, and only as far as the window needs. False when a group could not
// be read (the store said why) or held fewer records than a position needs;
// then the records of the window that failed are not visited.
template <class Store, class Visit, class InGroup = EveryGroup>
bool forEachInOrder(Store& store, const std::vector<std::uint32_t>& order, Visit visit,
                    std::size_t windowBytes = kReadBackBytes, InGroup inGroup = {}) {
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
      if (!inGroup(pos)) continue;
      bool read = store.forEach(pos, [&](const Rec& r) {
        for (; got < n && wanted[bySource[got]] == at; ++got)
          std::memcpy(static_cast<void*>(&held[bySource[got]]), static_cast<const void*>(&r), sizeof(Rec));
        ++at;
      });
      if (!read) return false;
    }
    if (got < n) {  // the groups lost records since the positions were taken
      store.failRead("Рабочие файлы групп изменились во время операции: записей меньше, чем при первом чтении"_cp);
      return false;
    }
    for (std::size_t k = 0; k < n; ++k) visit(static_cast<const Rec&>(held[k]));
  }
  return true;
}

// A text of the records, met once or more: the position of the first record
// that carries it (as forEachInOrder counts them) and how many do.
struct Occurrence {
  std::uint32_t first;
  std::uint32_t count;
};

// The distinct texts textOf(const Rec&) gives (a std::string_view) over the
// records of the groups `inGroup(pos)` takes, in the order of their first
// records; nothing when a group could not be read (the store said why).
// The texts are compared whole, byte by byte, yet not held: a hash of each
// record's text is, then the records are read back by hash, and only the
// texts of one hash at a time are held. Fewer than 2^32 records.
template <class Store, class TextOf, class InGroup = EveryGroup, class Hash = std::hash<std::string_view>>
std::optional<std::vector<Occurrence>> distinctTexts(Store& store, TextOf textOf, InGroup inGroup = {},
                                                     std::size_t windowBytes = kReadBackBytes, Hash hashOf = {}) {
  std::vector<std::uint64_t> hash;
  for (int pos = 0; pos < store.count(); ++pos) {
    if (!inGroup(pos)) continue;
    if (!store.forEach(pos, [&](const auto& r) { hash.push_back(std::uint64_t(hashOf(textOf(r)))); }))
      return std::nullopt;
  }
  // The positions by hash, each hash's in ascending order; where a hash
  // starts, its first position is marked.
  std::vector<std::uint32_t> byHash(hash.size());
  std::iota(byHash.begin(), byHash.end(), std::uint32_t{0});
  std::sort(byHash.begin(), byHash.end(), [&](std::uint32_t a, std::uint32_t b) {
    return hash[a] != hash[b] ? hash[a] < hash[b] : a < b;
  });
  std::vector<bool> startsHash(byHash.size());
  std::size_t hashes = 0;
  for (std::size_t j = 0; j < byHash.size(); ++j)
    hashes += startsHash[j] = j == 0 || hash[byHash[j]] != hash[byHash[j - 1]];
  std::vector<std::uint64_t>().swap(hash);

  std::vector<Occurrence> found;
  found.reserve(hashes);  // a text for each hash, but where texts share one
  std::vector<std::pair<std::string, std::size_t>> texts;  // of the hash being read: text, its entry in found
  std::size_t j = 0;
  bool read = forEachInOrder(
      store, byHash,
      [&](const auto& r) {
        if (startsHash[j]) texts.clear();
        const std::uint32_t at = byHash[j++];
        std::string_view t = textOf(r);
        for (const auto& [text, entry] : texts)
          if (text == t) {
            ++found[entry].count;
            return;
          }
        texts.emplace_back(std::string(t), found.size());
        found.push_back({at, 1});
      },
      windowBytes, inGroup);
  if (!read) return std::nullopt;
  std::sort(found.begin(), found.end(), [](const Occurrence& a, const Occurrence& b) { return a.first < b.first; });
  return found;
}

}  // namespace kit
