// The group registry: the group keys in order of first appearance, with an
// optional companion counter per key, and the names of the group files.
#pragma once
#include <cstdint>
#include <cstring>
#include <ostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace kit {

// A text key held in a fixed element of N bytes (at most N-1 characters).
template <std::size_t N>
struct TextKey {
  char s[N] = {};
  TextKey() = default;
  TextKey(const char* t) {  // NOLINT: keys are made from record fields
    std::size_t n = 0;
    while (n < N - 1 && t[n]) ++n;
    std::memcpy(s, t, n);  // the rest stays zero: equal texts are equal bytes
  }
  bool operator==(const TextKey& o) const { return std::strcmp(s, o.s) == 0; }
  operator const char*() const { return s; }
  friend std::ostream& operator<<(std::ostream& os, const TextKey& k) { return os << k.s; }
};

// A quick hash of a few bytes (a key), eight at a time.
inline uint64_t bytesHash(const void* p, std::size_t n) {
  const char* c = static_cast<const char*>(p);
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  for (; n >= 8; c += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, c, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  if (n > 0) {
    uint64_t w = 0;
    std::memcpy(&w, c, n);
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
  }
  return h;
}

// The group keys in order of first appearance (the order of every list of
// keys and of the write-back), found by a hash index beside the list, with an
// optional counter per key (records per group, records deleted or added:
// the program decides what it counts).
template <class Key>
class Registry {
 public:
  explicit Registry(bool withCounter = false) : withCounter_(withCounter) {}

  int count() const { return static_cast<int>(keys_.size()); }
  const Key& operator[](int pos) const { return keys_[std::size_t(pos)]; }
  const std::vector<Key>& keys() const { return keys_; }

  // Position of `key`, or nothing when it is not registered.
  std::optional<int> ind(const Key& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    return it->second;
  }
  bool contains(const Key& key) const { return index_.count(key) != 0; }
  // Appends a key that is not registered yet (its counter starts at 0) and
  // gives its position; a registered key is left where it is.
  int add(const Key& key) {
    auto [it, isNew] = index_.emplace(key, count());
    if (isNew) {
      keys_.push_back(key);
      if (withCounter_) counters_.push_back(0);
    }
    return it->second;
  }
  int32_t& counter(int pos) { return counters_[std::size_t(pos)]; }
  int32_t counter(int pos) const { return counters_[std::size_t(pos)]; }
  void resetCounters() {
    for (auto& c : counters_) c = 0;
  }

 private:
  // Keys are hashed and compared as their bytes (text keys are zero-filled
  // after the text), without a copy of them.
  static_assert(std::has_unique_object_representations_v<Key>, "a key is compared by its bytes");
  struct BytesHash {
    std::size_t operator()(const Key& key) const { return std::size_t(bytesHash(&key, sizeof key)); }
  };
  struct BytesEqual {
    bool operator()(const Key& a, const Key& b) const { return std::memcmp(&a, &b, sizeof a) == 0; }
  };
  bool withCounter_;
  std::vector<Key> keys_;
  std::vector<int32_t> counters_;
  std::unordered_map<Key, int, BytesHash, BytesEqual> index_;
};

// Group file of a numeric key: prefix, the number in decimal, ".typ"
// (12 -> "12.typ", with prefix "Dep": "Dep12.typ"; a registry position the same way).
std::string numberedFileName(long n, const char* prefix = "");

// The keys as texts, in registry order.
template <class Key>
std::vector<std::string> keyNames(const Registry<Key>& reg) {
  std::vector<std::string> names;
  for (const Key& k : reg.keys()) {
    std::ostringstream os;
    os << k;
    names.push_back(os.str());
  }
  return names;
}

// Group file of a text key: the key followed by ".typ", as a name in the file
// system's encoding that always stays in the current directory. Letters,
// digits, '-', '_' and inner dots stay as they are (Cyrillic in UTF-8);
// every other byte, and a leading dot, becomes %XX. The mapping is injective
// and never gives the scratch file's name.
std::string textKeyFileName(const char* key);

}  // namespace kit
