// The group store of a program: the registry of its group keys, the group
// file of every key, the one record buffer, and every operation on the
// group files (create, append, read, the scratch-file rewrite, the in-place
// update), the load of a text file in the data file's layout and the lines
// of the write-back. Every operation is checked: a failure is reported at
// once through the store's reports (StoreReports, given by the shell), the
// operation stops, and the store is marked as damaged. The store itself
// knows no screen.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "layout.h"
#include "registry.h"
#include "textreader.h"

namespace kit {

// What a load did.
struct LoadOutcome {
  bool opened = false;
  int count = 0;       // records stored
  long badLine = 0;    // line of a record that could not be read; 0 when none
  bool failed = false; // a group file or the file itself failed (reported as it happened)
  // What in the bad line is no character of code page 866 (a sentence with
  // its line end); empty when the reader has nothing to say beyond the line.
  std::string badText;
  // Where in the bad line and why (said on the screen only, in place of
  // badText, which it includes): faultLines().
  std::string badReason;
  TextEncoding encoding;  // how the file held its text
  int openError = 0;      // why it could not be opened: an errno value or kNotRegular
};

// A fault of a record read, as the lines said under "Ошибка в строке ...",
// with `note` (TextReader::characterNote() of the line) among them: "Столбец
// 12: поле "количество": не число ("12x").\n" and the note; for a character
// no field takes, the note and then "Столбец 12: поле "наименование".\n".
// Just the note when the reader gave no reason.
std::string faultLines(const TextReader::Fault& f, const std::string& note);

// The group files of one store as byte images of `recordSize` bytes each.
// Appends are buffered and reach their file before anything reads the group,
// when the buffers grow large, and on flushAll().
class GroupFiles {
 public:
  explicit GroupFiles(std::size_t recordSize) : rs_(recordSize) {}
  GroupFiles(const GroupFiles&) = delete;
  GroupFiles& operator=(const GroupFiles&) = delete;

  std::size_t recordSize() const { return rs_; }
  int count() const { return int(groups_.size()); }
  const std::string& name(int pos) const { return groups_[std::size_t(pos)].name; }
  bool damaged() const { return damaged_; }

  // A new group's file, created empty (a file left under that name is
  // removed first; a folder or anything else than a file is a failure).
  bool create(const std::string& name);
  bool append(int pos, const void* rec);
  bool flushAll();
  // Every record of the group in file order, in blocks: f(records, n).
  bool forEachBlock(int pos, const std::function<void(char*, std::size_t)>& f);
  // The scratch-file rewrite: the records for which drop() is false are
  // kept, in order, and the scratch file replaces the group file.
  bool rewrite(int pos, const std::function<bool(char*)>& drop, long& dropped);
  // The in-place update: each record for which change() is true is written
  // over itself (change() alters it in place).
  bool update(int pos, const std::function<bool(char*)>& change, long& changed);
  // Removes every group file this run made; gives what could not be
  // removed ("name: reason", code page 866).
  std::vector<std::string> removeAll();
  // Moves the files of the groups named (file-system names) to names no run
  // uses or removes (keptAsideName), so that nothing removes them; gives the
  // new names, and in `failed` what could not be moved.
  std::vector<std::string> keepAside(const std::vector<std::string>& names, std::vector<std::string>& failed);
  // Files found under a group file's name (or the scratch file's) that this
  // run did not make: each was moved to the name given here, untouched.
  const std::vector<std::string>& setAside() const { return setAside_; }
  // While a batch is on (a load), appends are held back and reach their
  // files in blocks; outside one every append reaches its file at once, so
  // an append that could not be stored says so at once.
  // The files a batch holds open are closed when it ends.
  void batch(bool on) {
    batch_ = on;
    if (!on) closeHeld();
  }
  // Marks the store damaged and reports that the file (its file-system
  // name, shown in code page 866; `note` after it) failed and why.
  void fail(const std::string& fsName, int err, const std::string& note = {});
  // The same for a failure of the group files together: `what` says it.
  void failAll(const std::string& what);
  // Where fail() reports (nothing is said without it; the store is damaged all the same).
  void reportFailuresTo(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  // Appended records wait in chunks of one pool, taken in turn; a group's
  // chunks go to its file in one gathered write, and once nothing waits the
  // pool is taken from its start again.
  struct Chunk {
    std::size_t at;    // offset in the pool
    std::size_t used;  // bytes of records in it
  };
  struct Group {
    std::string name;
    dev_t dev = 0;
    ino_t ino = 0;
    std::vector<Chunk> pending;  // appended records not yet in the file
    std::size_t room = 0;        // bytes left in the last chunk
    bool gone = false;           // removed, or kept aside, at the end
    int held = -1;               // the file held open by a batch, or -1
    off_t heldSize = 0;          // its size, while held
  };
  // A batch keeps the group files it writes open until it ends (as many as
  // the process may open, half of them), so that a round of the pool costs
  // one write per group. Closed (and checked) by closeHeld().
  bool closeHeld();
  bool mayHold();
  bool flush(int pos);
  bool flushEvery();                // every group's records, the pool kept
  bool takeChunk(Group& g);         // a new chunk for the group; the pool is emptied first when full
  // The group's own file, never through a link; `size` gets its size.
  int openOwn(int pos, int flags, off_t* size = nullptr);
  std::size_t rs_;
  std::vector<Group> groups_;
  std::size_t pendingTotal_ = 0;
  std::unique_ptr<char[]> pool_;
  std::size_t poolUsed_ = 0;
  std::size_t chunk_ = 0;  // bytes of a chunk, chosen by the number of groups when the pool is emptied
  std::vector<std::string> setAside_;
  std::function<void(const std::string&)> sink_;
  bool damaged_ = false;
  bool batch_ = false;
  std::size_t heldCount_ = 0;
  std::size_t heldMost_ = 0;
  bool heldDecided_ = false;
};

// In line: it runs for every record of a load.
inline bool GroupFiles::append(int pos, const void* rec) {
  Group& g = groups_[std::size_t(pos)];
  if (g.room < rs_ && !takeChunk(g)) return false;
  Chunk& c = g.pending.back();
  std::memcpy(pool_.get() + c.at + c.used, rec, rs_);
  c.used += rs_;
  g.room -= rs_;
  pendingTotal_ += rs_;
  if (!batch_) return flush(pos);  // outside a load the record reaches its file at once
  return true;
}

// Where a store says what befalls it, given by the shell. Each report is
// made at the moment it happens, so that the screen and the result file keep
// the order of the events.
struct StoreReports {
  // A failure of a group file or of the file being loaded (code page 866):
  // the operation stops and the store is damaged.
  std::function<void(const std::string& text)> failure;
  // The table rows of a load that echoes its records: to `screen`, then to `result`.
  std::ostream* screen = nullptr;
  std::ostream* result = nullptr;
  // The data file's encoding, found by the store's first load that opened
  // its file, before that load echoes anything.
  std::function<void(const TextEncoding&)> dataEncoding;
};

// What the shell needs of a store, whatever its record.
class StoreBase {
 public:
  virtual ~StoreBase() = default;
  // Where the store reports from now on; without reports a failure is not
  // said (the store is damaged all the same) and a load echoes nothing.
  virtual void reportTo(StoreReports r) { reports_ = std::move(r); }
  // Loads a text file in the data file's layout; with `echo` each stored
  // record is also written as a table row to the screen and the result file.
  virtual LoadOutcome load(const FileSource& src, bool echo) = 0;
  // Every record, group by group in registry order, as data-file lines with
  // CR LF, into the open file `fd`. False with errno in `err` on failure.
  virtual bool writeLines(int fd, int& err) = 0;
  // The same, for a store that may be damaged: every record that can still
  // be read is written; a group whose file fails is left out from where it
  // failed and its file named in `unread`. False with errno in `err` only
  // when `fd` could not be written.
  virtual bool saveLines(int fd, int& err, std::vector<std::string>& unread) {
    unread.clear();
    return writeLines(fd, err);
  }
  virtual bool flushAll() = 0;
  // Removes the group files; gives what could not be removed ("name:
  // reason", code page 866).
  virtual std::vector<std::string> removeFiles() = 0;
  // Moves the named group files (file-system names) where no run removes
  // them; gives their new names, and in `failed` what could not be moved.
  virtual std::vector<std::string> keepFiles(const std::vector<std::string>& names,
                                             std::vector<std::string>& failed) = 0;
  // Files found under the names of group files that the run did not make,
  // moved aside untouched (their new names).
  virtual std::vector<std::string> setAside() const = 0;
  virtual std::vector<std::string> fileNames() const = 0;
  // A failure of a group file happened during the run.
  virtual bool damaged() const = 0;
  // Records were added, deleted or changed since markUnchanged(): set the
  // moment a group file is changed, whatever happens next.
  bool changed() const { return changed_; }
  void markUnchanged() { changed_ = false; }
  // The data file's encoding, as its load found it (the store's first load
  // that opened its file): the write-back writes its lines in it, so a file
  // keeps its encoding (save code-page-866 lines that would be read as
  // UTF-8: those are written in UTF-8), and the result file is written in it
  // from that load on.
  const TextEncoding& dataEncoding() const { return dataEncoding_; }

 protected:
  // Lines of the data file that the program keeps apart from its records
  // (records its load refused), exactly as the file held them, each with its
  // line end: written after the groups by the write-back and into the
  // ".save" file alike, re-encoded where the written file's encoding is not
  // the data file's. False with errno in `err` when they are not at hand
  // (then nothing may replace the data file).
  virtual bool keptLines(std::string& lines, int& err) const {
    lines.clear();
    (void)err;
    return true;
  }

  bool changed_ = false;
  TextEncoding dataEncoding_;
  bool dataLoaded_ = false;
  StoreReports reports_;
};

// The part of a group store that is the same for every record type, over
// the records' byte images: the group files, the load of a text file in the
// record's layout and the lines of the write-back. Compiled once.
class RecordStore : public StoreBase {
 public:
  LoadOutcome load(const FileSource& src, bool echo) override;
  bool writeLines(int fd, int& err) override;
  bool saveLines(int fd, int& err, std::vector<std::string>& unread) override;
  void reportTo(StoreReports r) override;
  bool flushAll() override { return files_.flushAll(); }
  std::vector<std::string> removeFiles() override { return files_.removeAll(); }
  std::vector<std::string> keepFiles(const std::vector<std::string>& names, std::vector<std::string>& failed) override {
    return files_.keepAside(names, failed);
  }
  std::vector<std::string> setAside() const override { return files_.setAside(); }
  std::vector<std::string> fileNames() const override;
  bool damaged() const override { return files_.damaged(); }
  // The group files no longer hold what an operation read from them before
  // (`what` says how): said as a failure, the store damaged.
  void failRead(const std::string& what) { files_.failAll(what); }

 protected:
  // `rec`: the typed store's one record buffer of `recordSize` bytes (it
  // may not be constructed yet); `layout`: its lines' columns.
  RecordStore(std::size_t recordSize, const LayoutBase* layout, void* rec)
      : files_(recordSize), layout_(layout), rec_(rec) {}

  // What a load does with a record it has read into the buffer; `ahead`:
  // what prepare() found of it (or nullptr).
  enum class Took { Stored, Skipped, Failed };
  virtual Took take(int& pos, const void* ahead) = 0;
  // The buffer's record as a table row (the echo of a load).
  virtual void echoRow(std::ostream& os) const = 0;
  // What a load finds of each record read before it is stored, in any
  // thread (a function of the record alone): the fields the program
  // computes from it, and its key and the key's hash, written to `ahead`
  // (aheadBytes() of them). prepares(): there is something to do.
  virtual bool prepares() const { return false; }
  virtual std::size_t aheadBytes() const { return 0; }
  virtual void prepare(void* rec, void* ahead) const {
    (void)rec;
    (void)ahead;
  }

  GroupFiles files_;

 private:
  // The lines in UTF-8 or in code page 866; `seen` is shown each line
  // as written (without its line end).
  bool saveLinesIn(bool utf8, int fd, int& err, std::vector<std::string>& unread,
                   const std::function<void(std::string_view)>& seen);
  const LayoutBase* layout_;
  void* rec_;
};

// Group-file names by key.
template <class Key>
using FileNaming = std::string (*)(const Key& key, int pos);
// "12.typ", and with a prefix "Dep12.typ".
inline std::string numberName(const int16_t& key, int) { return numberedFileName(key); }
inline std::string depName(const int16_t& key, int) { return numberedFileName(key, "Dep"); }
// The registry position: "0.typ" for the first key.
template <class Key>
std::string positionName(const Key&, int pos) {
  return numberedFileName(pos);
}
// A text key as a file name that stays in the current directory.
template <class Key>
std::string textName(const Key& key, int) {
  return textKeyFileName(key);
}

// What the registry's counter of each key holds.
enum class Counters {
  None,     // no counters
  Records,  // the group's number of records, kept by the store
  Program,  // the program's own count (records deleted, records added)
};

template <class Rec, class Key>
class GroupStore : public RecordStore {
  static_assert(std::is_trivially_copyable_v<Rec>, "a record is stored as its bytes");

 public:
  struct Setup {
    const Layout<Rec>* layout;
    Key (*keyOf)(const Rec&);
    FileNaming<Key> fileName;
    Counters counters = Counters::None;
    // The program's row writer where its rows are more than the layout's
    // cells (the echo of a load writes rows); nullptr: the layout's rows.
    std::ostream& (*row)(std::ostream&, const Rec&) = nullptr;
    // Called for each record a load has read, before it is stored: false
    // leaves it out (the program's checks, with their messages).
    std::function<bool(Rec&)> onRead = nullptr;
    // The fields a load computes from each record read (before onRead): a
    // function of the record alone, which may run on a helper thread.
    void (*prepare)(Rec&) = nullptr;
    // Called for each record a load has stored, with its group's position.
    std::function<void(Rec&, int)> onStored = nullptr;
  };

  // One record as a table row with the program's row writer.
  std::ostream& writeRow(std::ostream& os, const Rec& r) const {
    return setup_.row ? setup_.row(os, r) : setup_.layout->row(os, r);
  }

  explicit GroupStore(const Setup& s)
      : RecordStore(sizeof(Rec), s.layout, &rec_), setup_(s), registry_(s.counters != Counters::None) {}

  // The one record buffer.
  Rec& rec() { return rec_; }
  const Layout<Rec>& layout() const { return *setup_.layout; }

  Registry<Key>& registry() { return registry_; }
  const Registry<Key>& registry() const { return registry_; }
  int count() const { return registry_.count(); }
  const Key& key(int pos) const { return registry_[pos]; }
  std::optional<int> find(const Key& k) const { return registry_.ind(k); }
  bool has(const Key& k) const { return registry_.contains(k); }
  const std::string& fileName(int pos) const { return files_.name(pos); }


  // The group of `k`, registered and its file created when it is new.
  std::optional<int> ensureGroup(const Key& k) { return ensureGroup(k, quickSlot(slotHash(k))); }

  // The append: the record at the end of its group (registered when new).
  // Gives the group's position; nothing on failure.
  std::optional<int> append(const Rec& r) {
    std::optional<int> pos = ensureGroup(setup_.keyOf(r));
    if (!pos || !appendAt(*pos, r)) return std::nullopt;
    return pos;
  }

  // f(Rec&) for every record of the group in file order, each in the record
  // buffer. False when the group could not be read to its end.
  template <class F>
  bool forEach(int pos, F f) {
    return files_.forEachBlock(pos, [&](char* recs, std::size_t n) {
      for (std::size_t i = 0; i < n; ++i) {
        std::memcpy(static_cast<void*>(&rec_), recs + i * sizeof(Rec), sizeof(Rec));
        f(rec_);
      }
    });
  }
  // f(Rec&) for every record of every group, in registry order.
  template <class F>
  bool forEachAll(F f) {
    for (int pos = 0; pos < count(); ++pos)
      if (!forEach(pos, f)) return false;
    return true;
  }

  // The records of a group in file order; nothing when it could not be read.
  std::optional<std::vector<Rec>> readGroup(int pos) {
    std::vector<Rec> strmas;
    bool ok = files_.forEachBlock(pos, [&](char* recs, std::size_t n) {
      std::size_t at = strmas.size();
      strmas.resize(at + n);
      std::memcpy(static_cast<void*>(strmas.data() + at), recs, n * sizeof(Rec));
    });
    if (!ok) return std::nullopt;
    return strmas;
  }

  // The scratch-file rewrite: drop(Rec&) decides for each record in turn
  // (and does whatever the operation does with a dropped one); the others
  // stay in order. Gives the number dropped; nothing on failure, and then
  // the group file is as it was.
  template <class Drop>
  std::optional<long> rewrite(int pos, Drop drop) {
    long dropped = 0;
    bool ok = files_.rewrite(
        pos,
        [&](char* r) {
          std::memcpy(static_cast<void*>(&rec_), r, sizeof(Rec));
          return bool(drop(rec_));
        },
        dropped);
    if (!ok) return std::nullopt;  // the group file is as it was
    if (dropped > 0) changed_ = true;
    if (setup_.counters == Counters::Records) registry_.counter(pos) -= int32_t(dropped);
    return dropped;
  }

  // The in-place update: change(Rec&) alters the record in the buffer and
  // says whether it changed; a changed record is written over itself. Gives
  // the number changed; nothing on failure.
  template <class Change>
  std::optional<long> update(int pos, Change change) {
    long changed = 0;
    bool ok = files_.update(
        pos,
        [&](char* r) {
          std::memcpy(static_cast<void*>(&rec_), r, sizeof(Rec));
          if (!change(rec_)) return false;
          std::memcpy(r, static_cast<const void*>(&rec_), sizeof(Rec));
          changed_ = true;  // before it is written: a failure then still leaves the run changed
          return true;
        },
        changed);
    if (!ok) return std::nullopt;
    return changed;
  }

 private:
  // The append into the registered group at `pos`.
  bool appendAt(int pos, const Rec& r) {
    if (!files_.append(pos, &r)) return false;
    changed_ = true;
    if (setup_.counters == Counters::Records) ++registry_.counter(pos);
    return true;
  }
  // A text key is found ahead with its hash where nothing may change the
  // record between its reading and its storing (no onRead).
  static constexpr bool kNumberKey = std::is_same_v<Key, int16_t>;
  bool keyAhead() const { return !kNumberKey && !setup_.onRead; }
  static uint64_t slotHash(const Key& key) {
    if constexpr (kNumberKey)
      return uint16_t(key);
    else
      return bytesHash(&key, sizeof key);
  }
  // The groups last met by each value of a number key, or by a hash of a
  // key's bytes: found there and checked against the registry, a key needs
  // the registry's search only when the table does not know it.
  int32_t& quickSlot(uint64_t hash) {
    constexpr std::size_t slots = kNumberKey ? 65536 : 4096;
    if (quickGroup_.empty()) quickGroup_.assign(slots, -1);
    return quickGroup_[std::size_t(hash) & (slots - 1)];
  }
  std::optional<int> ensureGroup(const Key& k, int32_t& known) {
    if (known >= 0 && known < count() && std::memcmp(&registry_[known], &k, sizeof k) == 0) return known;
    std::optional<int> pos = registry_.ind(k);
    if (!pos) {
      pos = registry_.add(k);
      if (!files_.create(setup_.fileName(k, *pos))) return std::nullopt;
    }
    known = *pos;
    return pos;
  }

  Took take(int& pos, const void* ahead) override {
    if (setup_.onRead && !setup_.onRead(rec_)) return Took::Skipped;
    Key key;
    uint64_t hash;
    if (ahead && keyAhead()) {
      std::memcpy(static_cast<void*>(&key), ahead, sizeof key);
      std::memcpy(&hash, static_cast<const char*>(ahead) + sizeof key, sizeof hash);
    } else {
      key = setup_.keyOf(rec_);
      hash = slotHash(key);
    }
    std::optional<int> at = ensureGroup(key, quickSlot(hash));
    if (at && !appendAt(*at, rec_)) at.reset();
    if (!at) return Took::Failed;
    pos = *at;
    if (setup_.onStored) setup_.onStored(rec_, pos);
    return Took::Stored;
  }
  void echoRow(std::ostream& os) const override { writeRow(os, rec_); }
  bool prepares() const override { return setup_.prepare != nullptr || keyAhead(); }
  std::size_t aheadBytes() const override { return keyAhead() ? sizeof(Key) + sizeof(uint64_t) : 0; }
  void prepare(void* rec, void* ahead) const override {
    Rec& r = *static_cast<Rec*>(rec);
    if (setup_.prepare) setup_.prepare(r);
    if (!keyAhead()) return;
    const Key key = setup_.keyOf(r);
    const uint64_t h = slotHash(key);
    std::memcpy(ahead, static_cast<const void*>(&key), sizeof key);
    std::memcpy(static_cast<char*>(ahead) + sizeof key, &h, sizeof h);
  }

  Setup setup_;
  Registry<Key> registry_;
  Rec rec_{};
  std::vector<int32_t> quickGroup_;  // a group position by key or hash, -1 when unknown
};

}  // namespace kit
