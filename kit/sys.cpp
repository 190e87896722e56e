/*
 * Routes file calls through a replaceable table of function pointers and builds the whole-buffer
 * transfers on top of it. The write helpers call the table directly and let one shared check
 * decide between progress, retry and failure, while the positioned read relies on the retrying
 * wrapper from the header. The table, the interrupt check, the finishing flag and the failure sink
 * are process-wide state with no locking.
 */
#include "sys.h"

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace kit::sys {

namespace {

// openat and fcntl are variadic in C, so they need fixed-parameter wrappers to match the table's
// pointer types.
int realOpenat(int dir, const char* path, int flags, mode_t mode) { return ::openat(dir, path, flags, mode); }
int realFcntl(int fd, int cmd, int arg) { return ::fcntl(fd, cmd, arg); }
int realRenameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  // A plain rename takes the older call, so it doesn't depend on renameat2 support.
  if (flags == 0) return ::renameat(fromDir, from, toDir, to);
  return ::renameat2(fromDir, from, toDir, to, flags);
}

// Entries are positional and must keep the order of the fields in Calls.
const Calls g_real = {
    realOpenat, ::read,      ::pread,  ::write,     ::pwrite, ::writev,   ::close,     ::fstat,
    ::fstatat,  ::unlinkat,  realRenameat2, ::fsync, ::ftruncate, ::lseek, ::fchmod, ::fchown,
    ::flock,    ::faccessat, realFcntl, ::realpath, ::fdopendir, ::readdir, ::closedir, ::linkat,
};
// A copy, so changing an entry leaves g_real intact for restoring.
Calls g_calls = g_real;
bool (*g_ending)() = nullptr;
bool g_finishing = false;
void (*g_sink)(const std::string&, int) = nullptr;

}  // namespace

Calls& calls() { return g_calls; }
const Calls& real() { return g_real; }
void setInterruptCheck(bool (*ending)()) { g_ending = ending; }
void setFinishing(bool on) { g_finishing = on; }
void setFailureSink(void (*sink)(const std::string& what, int err)) { g_sink = sink; }
void unreturnedFailure(const std::string& what, int err) {
  if (g_sink) g_sink(what, err);
}
// Finishing is tested first, so the ending check isn't even asked during the final write-back.
bool retryAfterSignal() { return g_finishing || !g_ending || !g_ending(); }

namespace {
// What a write call that gave `w` leaves: false with `err` set when it
// failed (one that wrote nothing is a failure, EIO); true to go on, with `w`
// 0 where a signal interrupted it and it is to be made again.
bool wrote(ssize_t& w, int& err) {
  if (w > 0) return true;
  if (w == 0) {
    err = EIO;
    return false;
  }
  if (errno == EINTR && retryAfterSignal()) {
    w = 0;
    return true;
  }
  err = errno;
  return false;
}

// Every byte through `call(p, n, done)` (one write of up to n bytes at the
// offset `done`), as many calls as it takes.
template <class Call>
bool writeLoop(const void* data, std::size_t n, int& err, Call call) {
  const char* p = static_cast<const char*>(data);
  std::size_t done = 0;
  // With n of 0 no call is made and the result is true.
  while (done < n) {
    ssize_t w = call(p + done, n - done, done);
    if (!wrote(w, err)) return false;
    done += std::size_t(w);
  }
  return true;
}
}  // namespace

bool writeAll(int fd, const void* data, std::size_t n, int& err) {
  return writeLoop(data, n, err, [&](const char* p, std::size_t k, std::size_t) { return calls().write(fd, p, k); });
}

bool pwriteAll(int fd, const void* data, std::size_t n, off_t at, int& err) {
  return writeLoop(data, n, err, [&](const char* p, std::size_t k, std::size_t done) {
    // The offset moves with the progress: at 100 with 30 bytes done, the next call writes at 130.
    return calls().pwrite(fd, p, k, at + off_t(done));
  });
}

bool writeAllV(int fd, iovec* v, std::size_t count, int& err) {
  // Empty entries are skipped because a writev of nothing but those returns 0, which wrote()
  // reports as EIO.
  std::size_t first = 0;
  while (first < count && v[first].iov_len == 0) ++first;
  while (first < count) {
    // writev rejects more than IOV_MAX entries, so longer arrays go out in batches.
    int n = int(std::min<std::size_t>(count - first, IOV_MAX));
    ssize_t w = calls().writev(fd, v + first, n);
    if (!wrote(w, err)) return false;
    // For lengths 4, 0, 6 and w of 7, the first two entries are passed and the third keeps its
    // last 3 bytes. After an interrupted call w is 0 and nothing moves.
    std::size_t left = std::size_t(w);
    while (first < count && left >= v[first].iov_len) left -= v[first++].iov_len;
    if (left > 0) {
      // This edits the caller's array, which can't be reused as it was afterwards.
      v[first].iov_base = static_cast<char*>(v[first].iov_base) + left;
      v[first].iov_len -= left;
    }
    while (first < count && v[first].iov_len == 0) ++first;
  }
  return true;
}

ssize_t preadFull(int fd, void* data, std::size_t n, off_t at) {
  char* p = static_cast<char*>(data);
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = pread(fd, p + got, n - got, at + off_t(got));
    // An error discards the count of bytes already read.
    if (r < 0) return -1;
    if (r == 0) break;
    got += std::size_t(r);
  }
  return ssize_t(got);
}

std::string realPath(const std::string& path) {
  // Given a null buffer, realpath allocates the result with malloc, hence the free below.
  char* r = calls().realpath(path.c_str(), nullptr);
  if (!r) return {};
  std::string s = r;
  std::free(r);
  return s;
}

}  // namespace kit::sys
