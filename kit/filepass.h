// A deletion or modification file applied in passes: its lines are read and
// held (up to linesPerPass() of them), then each group they touch is
// rewritten or updated once for all of them, and then each line says what
// it did, in the order of the lines. The records that change, the counters
// and every word on the screen and in the result file are what applying the
// lines one by one gives: a line sees each record as the earlier lines left
// it (a record deleted by one line is not there for the next; a record
// changed by one line is changed again by the next that matches it).
//
// When a group file fails, the operation stops (the store has said why). The
// groups are taken in the order of the first line that touches each: the
// groups taken before the failing one have every held line applied, the
// failing one and those after it are as they were. The lines before the
// failing group's first line say what they did, and so does every later
// line whose group was done; nothing else is said.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "cp.h"
#include "prompts.h"
#include "store.h"

namespace kit {

// How many lines of a file are held and applied together; 1 applies the
// file line by line, each line trying every record of its group (the way
// the tests check the passes against).
std::size_t linesPerPass();
void setLinesPerPass(std::size_t n);

// What a line does to a record it is tried on.
enum class Hit {
  None,     // nothing: the record is not the line's
  Seen,     // the record is the line's but stays as it is
  Changed,  // deleted (a deletion) or changed in place (a modification)
};

// A record a line hit: as the line found it and as it left it.
template <class Rec>
struct Touch {
  Rec before;
  Rec after;
  Hit hit;
};

enum class PassKind { Deletion, Modification };

// A program's deletion or modification line.
template <class Rec, class Entry>
struct LineWork {
  PassKind kind = PassKind::Deletion;
  // The group the line works on; nothing when it works on none (it only
  // says something).
  std::function<std::optional<int>(const Entry&)> group;
  // The bytes a record must share with a line for the line to hit it,
  // appended to the string: of a line, and of a record as it stands.
  std::function<void(const Entry&, std::string&)> entryKey;
  std::function<void(const Rec&, std::string&)> recordKey;
  // What the line does to the record (a modification alters it in place).
  std::function<Hit(const Entry&, Rec&)> hit;
  // What the line says, given the records it hit in file order.
  std::function<void(const Entry&, std::span<const Touch<Rec>>)> say;
};

// The pieces of a line's and a record's bytes (LineWork::entryKey and
// recordKey): a field as it is stored, a text field up to its end. Bytes
// that two things share by chance only cost a try: hit() decides.
// (By value: a record's fields may be packed.)
template <class T>
void keyBytes(std::string& key, T v) {
  key.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <std::size_t N>
void keyText(std::string& key, const char (&text)[N]) {
  key.append(text, strnlen(text, N));
}
inline void keyText(std::string& key, const std::string& text) { key += text; }

// The records a deletion line took, each as a row on the screen and in the
// result file with "Запись удалена!" after it (after an empty line in the
// result file).
template <class Rec>
void showDeleted(std::span<const Touch<Rec>> deleted) {
  for (const Touch<Rec>& t : deleted) {
    showRow(t.before);
    std::cout << "Запись удалена!\n"_cp;
    outRes << "\nЗапись удалена!\n"_cp;
    outRes.flush();
  }
}

template <class Rec, class Key, class Entry>
class LinePasses {
 public:
  // `entry`: where the file's reader puts each line.
  LinePasses(GroupStore<Rec, Key>& store, const Entry& entry, LineWork<Rec, Entry> work)
      : store_(store), entry_(entry), work_(std::move(work)) {}

  // The sink of applyFile: lines held, applied when enough are held and
  // when the file ends.
  EntrySink sink() {
    return EntrySink{.take = [this] { return take(); }, .finish = [this] { return finish(); }};
  }
  // A group file failed (the store said it).
  bool failed() const { return failed_; }

  bool take() {
    entries_.push_back(entry_);
    return entries_.size() < linesPerPass() || finish();
  }
  // Applies the lines held; false when a group file failed.
  bool finish();

 private:
  struct LineHit {  // a record hit by the held line `line`
    uint32_t line;
    Touch<Rec> touch;
  };
  // The group's one pass for its held lines (ascending); false when it failed.
  bool applyTo(int pos, const std::vector<uint32_t>& lines);
  void keyOf(int pos, const Rec& r) {
    key_.assign(reinterpret_cast<const char*>(&pos), sizeof pos);
    work_.recordKey(r, key_);
  }

  GroupStore<Rec, Key>& store_;
  const Entry& entry_;
  LineWork<Rec, Entry> work_;
  std::vector<Entry> entries_;
  std::vector<LineHit> hits_;
  std::unordered_map<std::string, std::vector<uint32_t>> byKey_;
  std::string key_;
  bool failed_ = false;
};

template <class Rec, class Key, class Entry>
bool LinePasses<Rec, Key, Entry>::applyTo(int pos, const std::vector<uint32_t>& lines) {
  // Line by line: the one line tries every record. Otherwise a record meets
  // only the lines that share its bytes, found again after each change.
  const bool indexed = linesPerPass() > 1;
  auto visit = [&](Rec& r) {
    bool changed = false;
    if (!indexed) {
      for (uint32_t line : lines) {
        Rec before = r;
        Hit h = work_.hit(entries_[line], r);
        if (h == Hit::None) continue;
        hits_.push_back({line, {before, r, h}});
        if (h == Hit::Changed) {
          changed = true;
          if (work_.kind == PassKind::Deletion) break;
        }
      }
      return changed;
    }
    int64_t last = -1;  // the last line tried
    for (;;) {
      keyOf(pos, r);
      auto found = byKey_.find(key_);
      if (found == byKey_.end()) break;
      const std::vector<uint32_t>& same = found->second;
      auto next = std::upper_bound(same.begin(), same.end(), last,
                                   [](int64_t v, uint32_t line) { return v < int64_t(line); });
      if (next == same.end()) break;
      bool rekey = false;
      for (; next != same.end() && !rekey; ++next) {
        uint32_t line = *next;
        last = line;
        Rec before = r;
        Hit h = work_.hit(entries_[line], r);
        if (h == Hit::None) continue;
        hits_.push_back({line, {before, r, h}});
        if (h != Hit::Changed) continue;
        changed = true;
        if (work_.kind == PassKind::Deletion) return true;
        rekey = true;  // the record may now share its bytes with other lines
      }
      if (!rekey) break;
    }
    return changed;
  };
  if (work_.kind == PassKind::Deletion)
    return store_.rewrite(pos, [&](Rec& r) { return visit(r); }).has_value();
  return store_.update(pos, [&](Rec& r) { return visit(r); }).has_value();
}

template <class Rec, class Key, class Entry>
bool LinePasses<Rec, Key, Entry>::finish() {
  if (entries_.empty()) return !failed_;
  const std::size_t n = entries_.size();
  std::vector<std::optional<int>> group(n);
  std::vector<int> order;  // the groups touched, by their first line
  std::vector<std::vector<uint32_t>> linesOf(std::size_t(store_.count()));
  byKey_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    group[i] = work_.group(entries_[i]);
    if (!group[i]) continue;
    std::size_t pos = std::size_t(*group[i]);
    if (linesOf[pos].empty()) order.push_back(*group[i]);
    linesOf[pos].push_back(uint32_t(i));
    int p = *group[i];
    key_.assign(reinterpret_cast<const char*>(&p), sizeof p);
    work_.entryKey(entries_[i], key_);
    byKey_[key_].push_back(uint32_t(i));
  }
  std::vector<char> done(std::size_t(store_.count()), 0);
  uint32_t failedAt = UINT32_MAX;  // the first line of the group that failed
  for (int pos : order) {
    if (!applyTo(pos, linesOf[std::size_t(pos)])) {
      failed_ = true;
      failedAt = linesOf[std::size_t(pos)].front();
      break;
    }
    done[std::size_t(pos)] = 1;
  }
  // Each line's hits together, in file order (one group a line).
  std::stable_sort(hits_.begin(), hits_.end(), [](const LineHit& a, const LineHit& b) { return a.line < b.line; });
  std::vector<Touch<Rec>> touches;
  std::size_t h = 0;
  for (std::size_t i = 0; i < n; ++i) {
    touches.clear();
    for (; h < hits_.size() && hits_[h].line == i; ++h) touches.push_back(hits_[h].touch);
    bool groupDone = group[i] && done[std::size_t(*group[i])];
    if (i < failedAt ? (!group[i] || groupDone) : groupDone) work_.say(entries_[i], touches);
  }
  entries_.clear();
  hits_.clear();
  byKey_.clear();
  return !failed_;
}

}  // namespace kit
