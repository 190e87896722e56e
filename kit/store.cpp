#include "store.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "cp.h"
#include "cp866.h"
#include "failure.h"

namespace kit {

namespace {

constexpr std::size_t kPoolBytes = std::size_t(16) << 20;  // bytes of appends held back, all groups
constexpr std::size_t kBlockBytes = std::size_t(64) << 10;  // a group file is read in blocks of about this

bool writeAll(int fd, const char* p, std::size_t n, int& err) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += w;
    n -= std::size_t(w);
  }
  return true;
}

// Writes the pieces in order, as many calls as it takes.
bool writeAllV(int fd, std::vector<iovec>& v, int& err) {
  std::size_t first = 0;
  while (first < v.size()) {
    int n = int(std::min<std::size_t>(v.size() - first, IOV_MAX));
    ssize_t w = ::writev(fd, v.data() + first, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    std::size_t left = std::size_t(w);
    while (first < v.size() && left >= v[first].iov_len) left -= v[first++].iov_len;
    if (left > 0) {
      v[first].iov_base = static_cast<char*>(v[first].iov_base) + left;
      v[first].iov_len -= left;
    }
  }
  return true;
}

// Closes a file on every way out of a block.
struct FdGuard {
  int fd;
  ~FdGuard() {
    if (fd >= 0) close(fd);
  }
  int release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

// Creates `name` as a new empty file of ours: whatever stood under the name
// (a file left from before, a link) is removed first, never followed.
int createOwn(const std::string& name, int& err) {
  struct stat st;
  if (lstat(name.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      err = EISDIR;
      return -1;
    }
    if (unlink(name.c_str()) != 0) {
      err = errno;
      return -1;
    }
  }
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) err = errno;
  return fd;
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
  damaged_ = true;
  sayFailure("Ошибка рабочего файла "_cp + utf8ToCp866(fsName) + note + ": "_cp + errorText(err) +
             ".\nОперация прервана; файл данных не будет заменён при выходе."_cp);
}

bool GroupFiles::create(const std::string& name) {
  groups_.push_back(Group{name, 0, 0, {}, 0});
  int err = 0;
  int fd = createOwn(name, err);
  if (fd < 0) {
    fail(name, err);
    return false;
  }
  struct stat st;
  fstat(fd, &st);
  groups_.back().dev = st.st_dev;
  groups_.back().ino = st.st_ino;
  close(fd);
  return true;
}

int GroupFiles::openOwn(int pos, int flags, off_t* size) {
  Group& g = groups_[std::size_t(pos)];
  int fd = ::open(g.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    fail(g.name, errno);
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != g.dev || st.st_ino != g.ino) {
    close(fd);
    fail(g.name, ENOENT);  // not the file this run made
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
  int fd = openOwn(pos, O_WRONLY | O_APPEND, &before);
  if (fd < 0) return false;
  int err = 0;
  bool ok = writeAllV(fd, pieces, err);
  if (!ok && before >= 0 && ftruncate(fd, before) != 0) {
  }  // a partial record must not stay; if even that fails the group is damaged anyway
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) fail(g.name, err);
  return ok;
}

bool GroupFiles::flushEvery() {
  bool ok = true;
  for (int pos = 0; pos < count(); ++pos) ok = flush(pos) && ok;
  return ok;
}

bool GroupFiles::flushAll() {
  bool ok = flushEvery();
  pool_.reset();  // given back until the next append
  poolUsed_ = 0;
  chunk_ = 0;
  return ok;
}

bool GroupFiles::forEachBlock(int pos, const std::function<void(char*, std::size_t)>& f) {
  if (!flush(pos)) return false;
  FdGuard fd{openOwn(pos, O_RDONLY)};
  if (fd.fd < 0) return false;
  std::size_t size = (kBlockBytes / rs_ > 0 ? kBlockBytes / rs_ : 1) * rs_;
  std::unique_ptr<char[]> block(new char[size]);
  std::size_t have = 0;
  for (;;) {
    ssize_t n = ::read(fd.fd, block.get() + have, size - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      close(fd.release());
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
  close(fd.release());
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
  int tmp = createOwn(kScratchFile, err);
  if (tmp < 0) {
    fail(kScratchFile, err);
    return false;
  }
  std::string kept;
  bool writeOk = true;
  bool read = false;
  try {
    read = forEachBlock(pos, [&](char* recs, std::size_t n) {
      for (std::size_t i = 0; i < n; ++i) {
        char* r = recs + i * rs_;
        if (drop(r))
          ++dropped;
        else
          kept.append(r, rs_);
      }
      if (writeOk && !writeAll(tmp, kept.data(), kept.size(), err)) writeOk = false;
      kept.clear();
    });
  } catch (...) {  // the run is ending: the group file stays as it was
    close(tmp);
    unlink(kScratchFile);
    throw;
  }
  if (read && !writeOk) fail(kScratchFile, err);
  if (read && writeOk && fsync(tmp) != 0) {
    writeOk = false;
    fail(kScratchFile, errno);
  }
  struct stat st;
  bool statOk = fstat(tmp, &st) == 0;
  if (close(tmp) != 0 && read && writeOk) {
    writeOk = false;
    fail(kScratchFile, errno);
  }
  if (!read || !writeOk || !statOk) {
    unlink(kScratchFile);
    return false;
  }
  Group& g = groups_[std::size_t(pos)];
  if (std::rename(kScratchFile, g.name.c_str()) != 0) {
    int e = errno;
    unlink(kScratchFile);
    fail(g.name, e);
    return false;
  }
  g.dev = st.st_dev;
  g.ino = st.st_ino;
  return true;
}

bool GroupFiles::update(int pos, const std::function<bool(char*)>& change, long& changed) {
  changed = 0;
  if (!flush(pos)) return false;
  int fd = openOwn(pos, O_RDWR);
  if (fd < 0) return false;
  std::vector<char> r(rs_);
  off_t at = 0;
  bool ok = true;
  for (;;) {
    ssize_t n = pread(fd, r.data(), rs_, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (n > 0 && std::size_t(n) < rs_)) {
      fail(name(pos), n < 0 ? errno : EIO);
      ok = false;
      break;
    }
    if (n == 0) break;
    if (change(r.data())) {
      ssize_t w = pwrite(fd, r.data(), rs_, at);
      if (w != ssize_t(rs_)) {
        fail(name(pos), w < 0 ? errno : EIO);
        ok = false;
        break;
      }
      ++changed;
    }
    at += off_t(rs_);
  }
  if (close(fd) != 0 && ok) {
    fail(name(pos), errno);
    ok = false;
  }
  return ok;
}

void GroupFiles::removeAll() {
  for (Group& g : groups_) {
    g.pending.clear();
    g.room = 0;
    struct stat st;
    // Only the files this run made: a name taken over by something else stays.
    if (lstat(g.name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == g.dev && st.st_ino == g.ino)
      unlink(g.name.c_str());
  }
  pendingTotal_ = 0;
  pool_.reset();
  poolUsed_ = 0;
  chunk_ = 0;
}

namespace store_detail {
bool LineWriter::flush(int& err) {
  bool ok = writeAll(fd_, buf_.data(), buf_.size(), err);
  buf_.clear();
  return ok;
}
}  // namespace store_detail

}  // namespace kit
