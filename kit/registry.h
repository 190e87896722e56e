// The group registry: the group keys in order of first appearance, with an
// optional companion counter per key, and the names of the group files.
#pragma once
#include <cstdint>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace kit {

// A text key held in a fixed element of N bytes (at most N-1 characters).
template <std::size_t N>
struct TextKey {
  char s[N] = {};
  TextKey() = default;
  TextKey(const char* t) {  // NOLINT: keys are made from record fields
    std::strncpy(s, t, N - 1);
    s[N - 1] = 0;
  }
  bool operator==(const TextKey& o) const { return std::strcmp(s, o.s) == 0; }
  operator const char*() const { return s; }
  friend std::ostream& operator<<(std::ostream& os, const TextKey& k) { return os << k.s; }
};

template <class Key>
class Registry {
 public:
  explicit Registry(bool withCounter = false) : withCounter_(withCounter) {}

  int count() const { return static_cast<int>(keys_.size()); }
  const Key& operator[](int pos) const { return keys_[std::size_t(pos)]; }
  const std::vector<Key>& keys() const { return keys_; }

  // Position of the last key equal to `key`; 0 when there is none.
  int ind(const Key& key) const {
    int at = 0;
    for (int i = 0; i < count(); ++i)
      if (keys_[std::size_t(i)] == key) at = i;
    return at;
  }
  // 1 when `key` is registered, else 0.
  int contains(const Key& key) const {
    int found = 0;
    for (const Key& k : keys_)
      if (k == key) found = 1;
    return found;
  }
  // Appends without testing for duplicates (callers test first); the new
  // key's counter starts at 0.
  void add(const Key& key) {
    keys_.push_back(key);
    if (withCounter_) counters_.push_back(0);
  }
  int16_t& counter(int pos) { return counters_[std::size_t(pos)]; }
  int16_t counter(int pos) const { return counters_[std::size_t(pos)]; }
  void resetCounters() {
    for (auto& c : counters_) c = 0;
  }

 private:
  bool withCounter_;
  std::vector<Key> keys_;
  std::vector<int16_t> counters_;
};

// Group file of a numeric key: prefix, the number in decimal, ".typ"
// (12 -> "12.typ", with prefix "Dep": "Dep12.typ"; a registry position the same way).
std::string numberedFileName(long n, const char* prefix = "");

// Group file named by the key's registry position ("0.typ" for the first).
// A key that is not registered has no group file: the name is empty.
template <class Key>
std::string positionFileName(const Registry<Key>& reg, const Key& key) {
  return reg.contains(key) ? numberedFileName(reg.ind(key)) : std::string();
}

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

// True for a name the programs keep for their own files: the result file, the
// scratch file, and every group file (all end in ".typ").
bool isWorkingFileName(const std::string& fsName);

}  // namespace kit
