#include "store.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cp.h"
#include "cp866.h"
#include "failure.h"
#include "datafile.h"
#include "lanes.h"
#include "madefiles.h"
#include "readahead.h"
#include "sys.h"
#include "workfiles.h"

namespace kit {

std::string faultLines(const TextReader::Fault& f, const std::string& note) {
  if (f.reason.empty()) return note;
  std::string at = "Столбец "_cp + std::to_string(f.column) + ": ";
  if (f.character && !note.empty()) return note + at + withQuotes(f.field, "\"", "\"") + ".\n";
  return at + withQuotes(f.reason, "\"", "\"") + ".\n" + note;
}

namespace {

constexpr std::size_t kPoolBytes = std::size_t(16) << 20;  // bytes of appends held back, all groups
constexpr std::size_t kBlockBytes = std::size_t(64) << 10;  // a group file is read in blocks of about this

// Creates `name` as a new empty file of ours. Whatever stands under the name
// is no file of this run (a killed run's files are gone by now, see
// MadeFiles): a regular file is set aside under a name no run uses, never
// removed; a link, a FIFO or a device is removed, never followed; a folder
// is a failure. The new file is noted in the run's list.
int createOwn(const std::string& name, int& err, std::vector<std::string>& setAside, struct stat* made = nullptr) {
  struct stat st;
  if (sys::lstat(name.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      err = EISDIR;
      return -1;
    }
    if (S_ISREG(st.st_mode)) {  // may be somebody's records: kept
      std::string aside = keptAsideName(name);
      if (sys::rename(name.c_str(), aside.c_str()) != 0) {
        err = errno;
        return -1;
      }
      setAside.push_back(aside);
    } else if (sys::unlink(name.c_str()) != 0) {  // a link, a FIFO, a device: removed, never followed
      err = errno;
      return -1;
    }
  } else if (errno != ENOENT) {
    err = errno;
    return -1;
  }
  return madeFiles().create(AT_FDCWD, name, name, O_RDWR, 0600, err, made);
}

}  // namespace

bool isWorkingFileName(const std::string& fsName) {
  std::size_t slash = fsName.find_last_of('/');
  std::string base = fsName.substr(slash == std::string::npos ? 0 : slash + 1);
  if (base == kResultFile || base == kScratchFile) return true;
  std::string suffix = kGroupSuffix;
  return base.size() >= suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void GroupFiles::fail(const std::string& fsName, int err, const std::string& note) {
  failAll("Ошибка рабочего файла "_cp + utf8ToCp866(fsName) + note + ": "_cp + errorText(err));
}

void GroupFiles::failAll(const std::string& what) {
  damaged_ = true;
  if (sink_) sink_(what + ".\nОперация прервана; файл данных не будет заменён при выходе."_cp);
}

bool GroupFiles::create(const std::string& name) {
  groups_.push_back(Group{name, 0, 0, {}, 0});
  int err = 0;
  struct stat st;
  int fd = createOwn(name, err, setAside_, &st);
  if (fd < 0) {
    fail(name, err);
    return false;
  }
  groups_.back().dev = st.st_dev;
  groups_.back().ino = st.st_ino;
  if (batch_ && mayHold()) {  // the batch appends to it next: kept open (only this run writes it)
    groups_.back().held = fd;
    groups_.back().heldSize = 0;
    ++heldCount_;
    return true;
  }
  if (sys::close(fd) != 0) {
    fail(name, errno);
    return false;
  }
  return true;
}

int GroupFiles::openOwn(int pos, int flags, off_t* size) {
  Group& g = groups_[std::size_t(pos)];
  // Never through a link, and never waiting for a FIFO put in its place.
  int fd = sys::open(g.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    fail(g.name, errno);
    return -1;
  }
  struct stat st;
  if (sys::fstat(fd, &st) != 0) {
    int err = errno;
    sys::close(fd);
    fail(g.name, err);
    return -1;
  }
  if (!S_ISREG(st.st_mode) || st.st_dev != g.dev || st.st_ino != g.ino) {
    sys::close(fd);
    failAll("Ошибка рабочего файла "_cp + utf8ToCp866(g.name) + ": на его месте другой файл"_cp);  // not the file this run made
    return -1;
  }
  if (size) *size = st.st_size;
  return fd;
}

bool GroupFiles::takeChunk(Group& g) {
  if (!pool_) pool_.reset(new char[kPoolBytes]);
  bool ok = true;
  if (chunk_ == 0 || poolUsed_ + chunk_ > kPoolBytes) {
    if (pendingTotal_ > 0) ok = flushEvery();
    poolUsed_ = 0;
    // Chunks small enough that every group can hold a few at once, large
    // enough that a group's records go out in few pieces.
    std::size_t groups = groups_.size() < 16 ? 16 : groups_.size();
    std::size_t c = kPoolBytes / (4 * groups);
    c = std::max(c, 8 * rs_);
    c = std::min(c, kPoolBytes / 4);
    chunk_ = c / rs_ * rs_;
  }
  if (!ok) return false;
  g.pending.push_back({poolUsed_, 0});
  g.room = chunk_;
  poolUsed_ += chunk_;
  return true;
}

bool GroupFiles::flush(int pos) {
  Group& g = groups_[std::size_t(pos)];
  if (g.pending.empty()) return true;
  std::vector<iovec> pieces;
  pieces.reserve(g.pending.size());
  std::size_t bytes = 0;
  for (const Chunk& c : g.pending) {
    pieces.push_back({pool_.get() + c.at, c.used});
    bytes += c.used;
  }
  g.pending.clear();
  g.room = 0;
  pendingTotal_ -= bytes;
  if (pendingTotal_ == 0) poolUsed_ = 0;  // the records are written below, before anything is appended
  off_t before = -1;
  int fd = g.held;
  if (fd >= 0) {
    before = g.heldSize;
  } else {
    fd = openOwn(pos, O_WRONLY | O_APPEND, &before);
    if (fd < 0) return false;
    if (batch_ && mayHold()) {
      g.held = fd;
      ++heldCount_;
    }
  }
  int err = 0;
  bool ok = sys::writeAllV(fd, pieces.data(), pieces.size(), err);
  if (ok && g.held >= 0 && batch_) {
    g.heldSize = before + off_t(bytes);
    return true;
  }
  std::string note;
  if (!ok && sys::ftruncate(fd, before) != 0)  // a partial record must not stay
    note = " (и неполная запись в его конце)"_cp;
  if (g.held >= 0) {
    g.held = -1;
    --heldCount_;
  }
  if (sys::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) fail(g.name, err, note);
  return ok;
}

bool GroupFiles::mayHold() {
  if (!heldDecided_) {
    struct rlimit rl;
    rlim_t open = getrlimit(RLIMIT_NOFILE, &rl) == 0 ? rl.rlim_cur : 0;
    if (open == RLIM_INFINITY || open > 32768) open = 32768;
    // Half of what may be open, less a reserve for the run's other files;
    // none under a low limit (the process may have many open already).
    heldMost_ = open >= 256 ? std::size_t(open / 2 - 64) : 0;
    heldDecided_ = true;
  }
  return heldCount_ < heldMost_;
}

bool GroupFiles::closeHeld() {
  bool ok = true;
  for (Group& g : groups_) {
    if (g.held < 0) continue;
    int fd = g.held;
    g.held = -1;
    --heldCount_;
    if (sys::close(fd) != 0) {
      fail(g.name, errno);
      ok = false;
    }
  }
  return ok;
}

bool GroupFiles::flushEvery() {
  bool ok = true;
  for (int pos = 0; pos < count(); ++pos) ok = flush(pos) && ok;
  return ok;
}

bool GroupFiles::flushAll() {
  bool ok = flushEvery();
  ok = closeHeld() && ok;
  pool_.reset();  // given back until the next append
  poolUsed_ = 0;
  chunk_ = 0;
  return ok;
}

bool GroupFiles::forEachBlock(int pos, const std::function<void(char*, std::size_t)>& f) {
  if (!flush(pos)) return false;
  sys::Fd fd(openOwn(pos, O_RDONLY));
  if (fd.fd < 0) return false;
  std::size_t size = (kBlockBytes / rs_ > 0 ? kBlockBytes / rs_ : 1) * rs_;
  std::unique_ptr<char[]> block(new char[size]);
  std::size_t have = 0;
  for (;;) {
    ssize_t n = sys::read(fd.fd, block.get() + have, size - have);
    if (n < 0) {
      int err = errno;
      fd.closeNow();
      fail(name(pos), err);
      return false;
    }
    have += std::size_t(n);
    std::size_t whole = have / rs_;
    if (n == 0 || have == size) {
      if (whole > 0) f(block.get(), whole);
      std::size_t rest = have - whole * rs_;
      std::memmove(block.get(), block.get() + whole * rs_, rest);
      have = rest;
    }
    if (n == 0) break;
  }
  if (!fd.closeNow()) {
    fail(name(pos), errno);
    return false;
  }
  if (have != 0) {
    fail(name(pos), EIO, " (неполная запись в конце)"_cp);
    return false;
  }
  return true;
}

bool GroupFiles::rewrite(int pos, const std::function<bool(char*)>& drop, long& dropped) {
  dropped = 0;
  if (!flush(pos)) return false;
  int err = 0;
  struct stat st;
  sys::Fd tmp(createOwn(kScratchFile, err, setAside_, &st));
  if (tmp.fd < 0) {
    fail(kScratchFile, err);
    return false;
  }
  struct Scratch {  // the scratch file goes on every way out but the rename
    bool renamed = false;
    ~Scratch() {
      if (!renamed) sys::unlink(kScratchFile);
    }
  } scratch;
  std::string kept;
  bool writeOk = true;
  bool read = forEachBlock(pos, [&](char* recs, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      char* r = recs + i * rs_;
      if (drop(r))
        ++dropped;
      else
        kept.append(r, rs_);
    }
    if (writeOk && !sys::writeAll(tmp.fd, kept.data(), kept.size(), err)) writeOk = false;
    kept.clear();
  });
  if (!read) return false;  // said by the reading
  if (!writeOk) {
    fail(kScratchFile, err);
    return false;
  }
  if (sys::fsync(tmp.fd) != 0 || !tmp.closeNow()) {
    fail(kScratchFile, errno);
    return false;
  }
  Group& g = groups_[std::size_t(pos)];
  if (sys::rename(kScratchFile, g.name.c_str()) != 0) {
    fail(g.name, errno);
    return false;
  }
  scratch.renamed = true;
  g.dev = st.st_dev;
  g.ino = st.st_ino;
  return true;
}

bool GroupFiles::update(int pos, const std::function<bool(char*)>& change, long& changed) {
  changed = 0;
  if (!flush(pos)) return false;
  sys::Fd fd(openOwn(pos, O_RDWR));
  if (fd.fd < 0) return false;
  // Read in blocks; a changed record is written over itself at once.
  std::size_t perBlock = kBlockBytes / rs_ > 0 ? kBlockBytes / rs_ : 1;
  std::unique_ptr<char[]> block(new char[perBlock * rs_]);
  off_t at = 0;
  for (;;) {
    ssize_t n = sys::preadFull(fd.fd, block.get(), perBlock * rs_, at);
    if (n < 0) {
      fail(name(pos), errno);
      return false;
    }
    if (n == 0) break;
    std::size_t whole = std::size_t(n) / rs_;
    for (std::size_t i = 0; i < whole; ++i) {
      char* r = block.get() + i * rs_;
      if (!change(r)) continue;
      int err = 0;
      if (!sys::pwriteAll(fd.fd, r, rs_, at + off_t(i * rs_), err)) {
        fail(name(pos), err);
        return false;
      }
      ++changed;
    }
    if (std::size_t(n) % rs_ != 0) {
      fail(name(pos), EIO, " (неполная запись в конце)"_cp);
      return false;
    }
    at += n;
    if (std::size_t(n) < perBlock * rs_) break;
  }
  if (!fd.closeNow()) {
    fail(name(pos), errno);
    return false;
  }
  return true;
}

std::vector<std::string> GroupFiles::removeAll() {
  std::vector<std::string> failed;
  closeHeld();
  for (Group& g : groups_) {
    g.pending.clear();
    g.room = 0;
    if (g.gone) continue;
    struct stat st;
    // Only the files this run made: a name taken over by something else stays.
    if (sys::lstat(g.name.c_str(), &st) != 0) {
      if (errno != ENOENT) failed.push_back(utf8ToCp866(g.name) + ": " + errorText(errno));
      continue;
    }
    if (!S_ISREG(st.st_mode) || st.st_dev != g.dev || st.st_ino != g.ino) continue;
    if (sys::unlink(g.name.c_str()) != 0)
      failed.push_back(utf8ToCp866(g.name) + ": " + errorText(errno));
    else
      g.gone = true;
  }
  pendingTotal_ = 0;
  pool_.reset();
  poolUsed_ = 0;
  chunk_ = 0;
  return failed;
}

std::vector<std::string> GroupFiles::keepAside(const std::vector<std::string>& names, std::vector<std::string>& failed) {
  std::vector<std::string> kept;
  for (Group& g : groups_) {
    if (g.gone) continue;
    bool wanted = false;
    for (const std::string& n : names) wanted = wanted || n == g.name;
    if (!wanted) continue;
    struct stat st;
    if (sys::lstat(g.name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != g.dev || st.st_ino != g.ino)
      continue;  // no longer the file this run made
    std::string aside = keptAsideName(g.name);
    if (sys::rename(g.name.c_str(), aside.c_str()) != 0) {
      failed.push_back(utf8ToCp866(g.name) + ": " + errorText(errno));
      continue;
    }
    g.gone = true;
    kept.push_back(aside);
  }
  return kept;
}

namespace {

// How the write-back names the lines a program keeps apart when they are
// not at hand (among the unread files, a file-system name).
std::string keptLinesName() { return cp866ToUtf8("(строки файла данных, не загруженные как записи)"_cp); }

// Writes the lines, in blocks, into `fd`.
// `seen` is shown each block as it is written (the lines one after another).
class LineWriter {
 public:
  LineWriter(int fd, const std::function<void(std::string_view)>& seen) : fd_(fd), seen_(seen) {}
  std::string& buffer() { return buf_; }
  bool flush(int& err) {
    bool ok = put(buf_, err);
    buf_.clear();
    return ok;
  }
  // A text made elsewhere, after what the buffer holds.
  bool write(std::string_view text, int& err) { return flush(err) && put(text, err); }

 private:
  int fd_;
  bool put(std::string_view text, int& err) {
    if (text.empty()) return true;
    if (seen_) seen_(text);
    return sys::writeAll(fd_, text.data(), text.size(), err);
  }
  const std::function<void(std::string_view)>& seen_;
  std::string buf_;
};

}  // namespace

void RecordStore::reportTo(StoreReports r) {
  StoreBase::reportTo(std::move(r));
  files_.reportFailuresTo(reports_.failure);
}

std::vector<std::string> RecordStore::fileNames() const {
  std::vector<std::string> names;
  for (int pos = 0; pos < files_.count(); ++pos) names.push_back(files_.name(pos));
  return names;
}

LoadOutcome RecordStore::load(const FileSource& src, bool echo) {
  LoadOutcome out;
  TextReader in;
  if (!in.open(src)) {
    out.openError = in.openError();
    if (!isUsersMistake(out.openError)) files_.fail(src.path, out.openError);
    return out;
  }
  out.opened = true;
  struct Batch {
    GroupFiles& f;
    explicit Batch(GroupFiles& g) : f(g) { f.batch(true); }
    ~Batch() { f.batch(false); }
  } batch(files_);
  out.encoding = in.encoding();
  if (!dataLoaded_) {  // the data file: the write-back and the result file follow its encoding
    dataLoaded_ = true;
    dataEncoding_ = in.encoding();
    if (reports_.dataEncoding) reports_.dataEncoding(dataEncoding_);  // before the load reports anything
  }
  RecordSink sink{.take = [&](const void* ahead) {
    int pos = 0;
    Took took = take(pos, ahead);
    if (took == Took::Skipped) return true;
    if (took == Took::Failed) {
      out.failed = true;
      return false;
    }
    ++out.count;
    if (echo) {
      if (reports_.screen) echoRow(*reports_.screen);
      if (reports_.result) echoRow(*reports_.result);
    }
    return true;
  }};
  if (prepares()) {
    sink.prepare = [this](void* rec, void* ahead) { prepare(rec, ahead); };
    sink.aheadBytes = aheadBytes();
  }
  RecordsRead read = readRecords(in, *layout_, rec_, files_.recordSize(), sink);
  if (read.how == RecordsRead::Bad) {
    out.badLine = read.badLine;
    out.badText = read.badText;
    out.badReason = faultLines(read.fault, out.badText);
  }
  if (read.readError != 0) {
    out.failed = true;
    files_.fail(src.path, read.readError);
  }
  if (!files_.flushAll()) out.failed = true;
  return out;
}

bool RecordStore::writeLines(int fd, int& err) {
  std::vector<std::string> unread;
  if (!saveLines(fd, err, unread)) return false;
  if (!unread.empty()) {
    err = EIO;
    return false;
  }
  return true;
}

bool RecordStore::saveLines(int fd, int& err, std::vector<std::string>& unread) {
  return writeInDataEncoding(fd, err, dataEncoding_, [&](bool utf8, const std::function<void(std::string_view)>& seen) {
    return saveLinesIn(utf8, fd, err, unread, seen);
  });
}

bool RecordStore::saveLinesIn(bool utf8, int fd, int& err, std::vector<std::string>& unread,
                              const std::function<void(std::string_view)>& seen) {
  unread.clear();
  LineWriter out(fd, seen);
  if (utf8 && dataEncoding_.bom) out.buffer() += kUtf8Bom;
  const std::size_t size = files_.recordSize();
  // The lines of each block of records are made by a helper while the run
  // reads the next blocks; they are written in the order of the blocks.
  struct Job {
    std::vector<char> recs;
    std::size_t count = 0;
    std::string text;
  };
  const unsigned helpers = helperThreads();
  std::vector<Job> jobs(helpers == 0 ? 1 : 2 * std::size_t(helpers) + 2);
  const LayoutBase& layout = *layout_;
  Lanes lanes(jobs.size(), helpers, [&](std::size_t slot) {
    Job& j = jobs[slot];
    j.text.clear();
    for (std::size_t i = 0; i < j.count; ++i) {
      layout.writeLine(j.text, j.recs.data() + i * size);
      j.text.push_back('\r');
      j.text.push_back('\n');
    }
    if (utf8) recodeToUtf8(j.text, 0);
  });
  bool ok = true;
  auto writeOldest = [&] {
    Job& j = jobs[lanes.oldest()];
    if (ok) ok = out.write(j.text, err);
    lanes.release();
  };
  for (int pos = 0; pos < files_.count(); ++pos) {
    bool read = files_.forEachBlock(pos, [&](char* recs, std::size_t n) {
      if (!ok) return;
      if (lanes.full()) writeOldest();
      Job& j = jobs[lanes.nextSlot()];
      j.recs.assign(recs, recs + n * size);
      j.count = n;
      lanes.hand();
    });
    if (!ok) break;
    if (!read) unread.push_back(files_.name(pos));
  }
  while (!lanes.idle()) writeOldest();
  if (!ok) return false;
  std::string kept;
  int keptErr = 0;
  if (!keptLines(kept, keptErr)) {
    unread.push_back(keptLinesName());
  } else if (!kept.empty()) {
    std::string& text = out.buffer();
    std::size_t from = text.size();
    text += kept;
    if (utf8 && !dataEncoding_.utf8) recodeToUtf8(text, from);  // one encoding a file
  }
  return out.flush(err);
}

}  // namespace kit
