#include "cp.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fields.h"
#include "order.h"

namespace {

// The exchange procedure written out literally: the reference every fast
// ordering must agree with.
template <class T, class After>
void literalExchange(std::vector<T>& v, After after) {
  for (std::size_t i = 0; i < v.size(); ++i)
    for (std::size_t k = i + 1; k < v.size(); ++k)
      if (after(v[i], v[k])) std::swap(v[i], v[k]);
}

struct Entry {
  int key;
  int id;  // the input position
};

bool keyAfter(const Entry& a, const Entry& b) { return a.key > b.key; }  // smallest first
bool keyBefore(const Entry& a, const Entry& b) { return a.key < b.key; }  // largest first

std::vector<Entry> entries(const std::vector<int>& keys) {
  std::vector<Entry> v;
  for (std::size_t i = 0; i < keys.size(); ++i) v.push_back({keys[i], static_cast<int>(i)});
  return v;
}

std::vector<int> ids(const std::vector<Entry>& v) {
  std::vector<int> out;
  for (const auto& e : v) out.push_back(e.id);
  return out;
}

std::string keysText(const std::vector<int>& keys) {
  std::string s;
  for (int k : keys) s += std::to_string(k) + " ";
  return s;
}

// The ids in the order the literal procedure gives and in the order
// exchangeSort gives, for the same input.
template <class After>
void expectSameOrder(const std::vector<int>& keys, After after) {
  auto expected = entries(keys);
  literalExchange(expected, after);
  auto got = entries(keys);
  kit::exchangeSort(got, after);
  ASSERT_EQ(ids(got), ids(expected)) << "keys: " << keysText(keys);
}

TEST(ExchangeOrder, SmallCasesGiveTheExchangeProceduresOrder) {
  struct Case {
    std::vector<int> keys;
    bool largestFirst;
    std::vector<int> order;  // input positions
  };
  const Case cases[] = {
      {{}, false, {}},
      {{7}, false, {0}},
      {{2, 2, 1}, false, {2, 1, 0}},  // 2a 2b 1 -> 1 2b 2a; a stable sort gives 1 2a 2b
      {{1, 1, 2}, true, {2, 1, 0}},   // the same, largest first
      {{2, 1, 2, 1, 2}, false, {1, 3, 2, 0, 4}},
      {{3, 3, 3, 3}, false, {0, 1, 2, 3}},  // equal keys alone never move
      {{1, 2, 3, 4}, false, {0, 1, 2, 3}},
      {{4, 3, 2, 1}, false, {3, 2, 1, 0}},
  };
  for (const auto& c : cases) {
    auto v = entries(c.keys);
    if (c.largestFirst)
      kit::exchangeSort(v, keyBefore);
    else
      kit::exchangeSort(v, keyAfter);
    EXPECT_EQ(ids(v), c.order) << "keys: " << keysText(c.keys);
  }
}

TEST(ExchangeOrder, EveryInputOverThreeKeysUpToSevenEntries) {
  int inputs = 0;
  for (int n = 1; n <= 7; ++n) {
    int count = 1;
    for (int i = 0; i < n; ++i) count *= 3;
    for (int code = 0; code < count; ++code) {
      std::vector<int> keys;
      for (int i = 0, c = code; i < n; ++i, c /= 3) keys.push_back(c % 3);
      expectSameOrder(keys, keyAfter);
      expectSameOrder(keys, keyBefore);
      ++inputs;
    }
  }
  EXPECT_EQ(inputs, 3 + 9 + 27 + 81 + 243 + 729 + 2187);
}

TEST(ExchangeOrder, RandomInputsWithManyTies) {
  std::mt19937 gen(20240611);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
  for (int round = 0; round < 400; ++round) {
    const int n = round < 20 ? pick(500, 2000) : pick(1, 60);
    // From one key for all to as many keys as entries; mostly few keys.
    const int keyCount = round % 5 == 4 ? pick(1, n) : pick(1, 6);
    std::vector<int> keys(n);
    for (int& k : keys) k = pick(0, keyCount - 1) * 10 - 20;  // negative keys too
    expectSameOrder(keys, keyAfter);
    expectSameOrder(keys, keyBefore);
  }
}

TEST(ExchangeOrder, RanksWithGapsGiveTheSameOrder) {
  std::mt19937 gen(11);
  for (int round = 0; round < 200; ++round) {
    const int n = std::uniform_int_distribution<int>(1, 40)(gen);
    std::vector<int> keys(n);
    std::vector<std::size_t> rank(n);
    for (int i = 0; i < n; ++i) {
      keys[i] = std::uniform_int_distribution<int>(0, 3)(gen) * 3;  // ranks 0, 3, 6, 9
      rank[i] = static_cast<std::size_t>(keys[i]);
    }
    auto expected = entries(keys);
    literalExchange(expected, keyAfter);
    std::vector<int> got;
    for (std::size_t p : kit::exchangeOrder(rank)) got.push_back(static_cast<int>(p));
    ASSERT_EQ(got, ids(expected)) << "keys: " << keysText(keys);
  }
}

TEST(ExchangeOrder, TextKeysComparedAsTheProgramsCompareThem) {
  // Names with equal texts among others, ordered byte by byte as unsigned
  // codes: the high codes (Cyrillic in code page 866) come after the Latin.
  struct Named {
    std::string name;
    int id;
  };
  const std::string pool[] = {"Ivanov", "\x88\xa2\xa0\xad\xae\xa2", "Petrov", "Ivanova", "", "ivanov"};
  std::mt19937 gen(7);
  for (int round = 0; round < 50; ++round) {
    std::vector<Named> v;
    const int n = std::uniform_int_distribution<int>(1, 300)(gen);
    for (int i = 0; i < n; ++i) v.push_back({pool[std::uniform_int_distribution<int>(0, 5)(gen)], i});
    auto after = [](const Named& a, const Named& b) { return kit::textCompare(a.name.c_str(), b.name.c_str()) > 0; };
    auto expected = v;
    literalExchange(expected, after);
    kit::exchangeSort(v, after);
    ASSERT_EQ(v.size(), expected.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      ASSERT_EQ(v[i].id, expected[i].id) << "round " << round << " position " << i;
      ASSERT_EQ(v[i].name, expected[i].name);
    }
  }
}

TEST(ExchangeOrder, ComparisonsGrowAsNLogN) {
  const int n = 2000;
  std::mt19937 gen(3);
  std::vector<int> keys(n);
  for (int& k : keys) k = std::uniform_int_distribution<int>(0, 40)(gen);
  long compared = 0;
  auto v = entries(keys);
  kit::exchangeSort(v, [&](const Entry& a, const Entry& b) {
    ++compared;
    return a.key > b.key;
  });
  // The procedure written out compares n(n-1)/2 = 1999000 pairs.
  EXPECT_LE(compared, static_cast<long>(2 * n * std::log2(n)) + n);
  expectSameOrder(keys, keyAfter);
}

TEST(ExchangeOrder, EntriesAreMovedNotCopied) {
  // The entries cannot be copied at all; each must come out holding its own
  // payload, in the procedure's order.
  struct Owned {
    int key;
    std::unique_ptr<int> id;
  };
  const std::vector<int> keys = {3, 1, 3, 2, 1, 3, 3, 2, 1, 1, 2};
  std::vector<Owned> v;
  for (std::size_t i = 0; i < keys.size(); ++i) v.push_back({keys[i], std::make_unique<int>(int(i))});
  kit::exchangeSort(v, [](const Owned& a, const Owned& b) { return a.key > b.key; });
  auto expected = entries(keys);
  literalExchange(expected, keyAfter);
  ASSERT_EQ(v.size(), expected.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    ASSERT_TRUE(v[i].id) << i;
    EXPECT_EQ(*v[i].id, expected[i].id) << i;
    EXPECT_EQ(v[i].key, expected[i].key) << i;
  }
}

TEST(ExchangeOrder, CompactKeysGiveTheProceduresOrder) {
  // Few distinct keys (many ties), as many as entries, one for all; keys
  // ordered largest first and smallest first; float keys as averages are.
  std::mt19937 gen(25);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
  for (int round = 0; round < 300; ++round) {
    const int n = round < 10 ? pick(1000, 3000) : pick(0, 80);
    const int keyCount = round % 4 == 3 ? pick(1, n + 1) : pick(1, 5);
    std::vector<int> keys(static_cast<std::size_t>(n));
    for (int& k : keys) k = pick(0, keyCount - 1) - 2;
    for (bool largestFirst : {false, true}) {
      auto expected = entries(keys);
      if (largestFirst)
        literalExchange(expected, keyBefore);
      else
        literalExchange(expected, keyAfter);
      std::vector<int> got;
      auto after = [&](int a, int b) { return largestFirst ? a < b : a > b; };
      for (std::uint32_t p : kit::exchangeOrderOfKeys(keys, after)) got.push_back(int(p));
      ASSERT_EQ(got, ids(expected)) << "keys: " << keysText(keys);

      std::vector<float> averages;  // thirds and halves: equal sums of unequal terms
      for (int k : keys) averages.push_back(float(k + 10) / 3.0f);
      got.clear();
      auto fafter = [&](float a, float b) { return largestFirst ? a < b : a > b; };
      for (std::uint32_t p : kit::exchangeOrderOfKeys(averages, fafter)) got.push_back(int(p));
      ASSERT_EQ(got, ids(expected)) << "keys: " << keysText(keys);
    }
  }
}

// A store of records in groups, read as the group store reads them:
// forEach(pos, f) puts each record into the one buffer and calls f on it.
template <class Rec>
struct GroupsOf {
  std::vector<std::vector<Rec>> groups;
  int failAt = -1;  // the group whose read fails
  Rec buffer{};
  int reads = 0;    // groups read
  std::vector<std::string> said;  // the failures the read-back reported
  Rec& rec() { return buffer; }
  void failRead(const std::string& what) { said.push_back(what); }
  int count() const { return int(groups.size()); }
  template <class F>
  bool forEach(int pos, F f) {
    ++reads;
    if (pos == failAt) return false;
    for (const Rec& r : groups[std::size_t(pos)]) {
      buffer = r;
      f(buffer);
      buffer = Rec{};  // the buffer is the reader's
    }
    return true;
  }
};
using GroupsOfInts = GroupsOf<int>;

TEST(ReadBack, RecordsComeInTheOrderGivenWhateverTheWindow) {
  std::mt19937 gen(5);
  for (int round = 0; round < 60; ++round) {
    GroupsOfInts store;
    std::vector<int> all;
    const int groups = std::uniform_int_distribution<int>(1, 6)(gen);
    for (int g = 0; g < groups; ++g) {
      std::vector<int> recs(static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 30)(gen)));  // empty groups too
      for (int& r : recs) r = int(all.size()) * 10 + g, all.push_back(r);
      store.groups.push_back(recs);
    }
    std::vector<std::uint32_t> order(all.size());
    std::iota(order.begin(), order.end(), 0u);
    std::shuffle(order.begin(), order.end(), gen);
    order.resize(order.size() / (round % 3 + 1));  // some of the records only
    std::vector<int> want;
    for (std::uint32_t p : order) want.push_back(all[p]);
    for (std::size_t window : {std::size_t(1), std::size_t(3), std::size_t(17), std::size_t(1000)}) {
      std::vector<int> got;
      store.reads = 0;
      ASSERT_TRUE(kit::forEachInOrder(store, order, [&](const int& r) { got.push_back(r); }, window * sizeof(int)));
      EXPECT_EQ(got, want) << "window " << window;
      const std::size_t windows = (order.size() + window - 1) / window;
      EXPECT_LE(std::size_t(store.reads), windows * store.groups.size()) << "each window reads the groups once";
    }
  }
}

TEST(ReadBack, AFailedReadOrAMissingRecordStopsBeforeTheWindowIsVisited) {
  GroupsOfInts store;
  store.groups = {{10, 11, 12}, {20, 21}, {30}};
  std::vector<int> got;
  auto take = [&](const int& r) { got.push_back(r); };
  // Windows of two: {21, 10} then {30, 12}; the third group fails.
  store.failAt = 2;
  EXPECT_FALSE(kit::forEachInOrder(store, {4, 0, 5, 2}, take, 2 * sizeof(int)));
  EXPECT_EQ(got, (std::vector<int>{21, 10}));
  EXPECT_TRUE(store.said.empty());  // a failed read is the store's to say
  // A position beyond the records: nothing of its window is visited.
  store.failAt = -1;
  got.clear();
  EXPECT_FALSE(kit::forEachInOrder(store, {1, 6}, take, 2 * sizeof(int)));
  EXPECT_TRUE(got.empty());
  ASSERT_EQ(store.said.size(), 1u);  // said, not a table cut without a word
  EXPECT_NE(store.said[0].find("записей меньше"_cp), std::string::npos);
  // The groups after the last one a window needs are not read.
  store.reads = 0;
  EXPECT_TRUE(kit::forEachInOrder(store, {2, 0}, take, 2 * sizeof(int)));
  EXPECT_EQ(got, (std::vector<int>{12, 10}));
  EXPECT_EQ(store.reads, 1);
}

struct Named {
  char name[6];
  int id;  // its position among all the records
};

// Each distinct name with its first record and its count, as a hash map over
// the records in order gives them.
TEST(DistinctTexts, EachTextOnceInOrderOfItsFirstRecordWithItsCount) {
  std::mt19937 gen(9);
  const char* const pool[] = {"", "a", "ab", "abc", "b", "ba", "\xE0\xE1", "abcde"};
  // Hashes: the real one, one that puts every text together, one by length.
  auto one = [](std::string_view) { return std::size_t(1); };
  auto byLength = [](std::string_view t) { return t.size(); };
  for (int round = 0; round < 60; ++round) {
    GroupsOf<Named> store;
    std::vector<Named> all;
    const int groups = std::uniform_int_distribution<int>(1, 5)(gen);
    for (int g = 0; g < groups; ++g) {
      std::vector<Named> recs(static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 40)(gen)));
      for (Named& r : recs) {
        std::memset(r.name, 0, sizeof r.name);
        const char* t = pool[gen() % 8];
        std::memcpy(r.name, t, std::strlen(t));
        if (gen() % 7 == 0) std::memcpy(r.name, "abcdef", 6);  // fills the field, no end
        r.id = int(all.size());
        all.push_back(r);
      }
      store.groups.push_back(recs);
    }
    const int skipped = round % 3 == 0 ? 0 : groups - 1;  // a group left out, or none
    auto inGroup = [&](int pos) { return round % 3 == 0 || pos != skipped; };
    std::vector<std::string> names;
    std::vector<kit::Occurrence> want;
    std::uint32_t at = 0;
    for (int g = 0; g < groups; ++g) {
      if (!inGroup(g)) continue;
      for (const Named& r : store.groups[std::size_t(g)]) {
        std::string t(r.name, strnlen(r.name, sizeof r.name));
        auto it = std::find(names.begin(), names.end(), t);
        if (it == names.end()) {
          names.push_back(t);
          want.push_back({at, 0});
          it = names.end() - 1;
        }
        ++want[std::size_t(it - names.begin())].count;
        ++at;
      }
    }
    auto textOf = [](const Named& r) { return std::string_view(r.name, strnlen(r.name, sizeof r.name)); };
    for (std::size_t window : {std::size_t(1), std::size_t(7), std::size_t(1000)}) {
      std::optional<std::vector<kit::Occurrence>> got[] = {
          kit::distinctTexts(store, textOf, inGroup, window * sizeof(Named)),
          kit::distinctTexts(store, textOf, inGroup, window * sizeof(Named), one),
          kit::distinctTexts(store, textOf, inGroup, window * sizeof(Named), byLength)};
      for (const auto& g : got) {
        ASSERT_TRUE(g);
        ASSERT_EQ(g->size(), want.size()) << "round " << round << " window " << window;
        for (std::size_t k = 0; k < want.size(); ++k) {
          EXPECT_EQ((*g)[k].first, want[k].first) << names[k];
          EXPECT_EQ((*g)[k].count, want[k].count) << names[k];
        }
      }
    }
  }
  GroupsOf<Named> failing;
  failing.groups = {{Named{"a", 0}}, {Named{"b", 1}}};
  failing.failAt = 1;
  auto textOf = [](const Named& r) { return std::string_view(r.name, strnlen(r.name, sizeof r.name)); };
  EXPECT_FALSE(kit::distinctTexts(failing, textOf));
}

}  // namespace
