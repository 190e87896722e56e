// Linked into the test builds of a program (<program>_failing): its N-th
// file call fails, N given in SUITE_FAIL_CALL (none when unset or 0). At the
// end the number of file calls the run made is written to the file named in
// SUITE_CALL_COUNT, so that a test can fail each of them in turn.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "sys.h"

namespace {

// Counts from 1. The counter is raised before it is compared, so 0 never matches and no call
// fails.
long g_failAt = 0;
// One count for the wrapped calls of every kind, so N is a place in the run's whole sequence, not
// among the reads or the writes alone.
long g_calls = 0;
kit::sys::Calls g_real;

// The call that fails is named on the standard error, for the test's report.
bool failNow(const char* call) {
  // With N = 3 the first two calls give false, the third true and the fourth false again: one call
  // fails and the program's handling of it meets working calls.
  if (++g_calls != g_failAt) return false;
  std::string line = std::string("[failing call: ") + call + "]\n";
  // Written past the table, so the report is neither counted nor made to fail; if it cannot be
  // written, the run goes on without it.
  if (::write(2, line.data(), line.size()) < 0) {
  }
  return true;
}

// R comes from `value`, which is why callers cast -1 or nullptr: both branches of their ?: must
// have one type.
template <class R>
R failed(int err, R value) {
  // Set after failNow has returned, so its own write cannot leave another errno behind.
  errno = err;
  return value;
}

// The static object below puts the wrappers in before main and takes them out at normal exit. A
// run that is killed or ends through _exit skips the destructor and writes no count.
struct Install {
  Install() {
    const char* at = std::getenv("SUITE_FAIL_CALL");
    g_failAt = at ? std::atol(at) : 0;
    // Filled before a wrapper can run, since each one forwards to it.
    g_real = kit::sys::real();
    kit::sys::Calls& c = kit::sys::calls();
    c.openat = [](int d, const char* p, int f, mode_t m) {
      return failNow("openat") ? failed(EIO, -1) : g_real.openat(d, p, f, m);
    };
    c.read = [](int fd, void* b, std::size_t n) {
      return failNow("read") ? failed(EIO, ssize_t(-1)) : g_real.read(fd, b, n);
    };
    c.pread = [](int fd, void* b, std::size_t n, off_t o) {
      return failNow("pread") ? failed(EIO, ssize_t(-1)) : g_real.pread(fd, b, n, o);
    };
    c.write = [](int fd, const void* b, std::size_t n) {
      // Failed writes say the disk is full, the other calls an I/O error; the real call is not
      // made, so no byte reaches the file.
      return failNow("write") ? failed(ENOSPC, ssize_t(-1)) : g_real.write(fd, b, n);
    };
    c.pwrite = [](int fd, const void* b, std::size_t n, off_t o) {
      return failNow("pwrite") ? failed(ENOSPC, ssize_t(-1)) : g_real.pwrite(fd, b, n, o);
    };
    c.writev = [](int fd, const iovec* v, int n) {
      return failNow("writev") ? failed(ENOSPC, ssize_t(-1)) : g_real.writev(fd, v, n);
    };
    c.close = [](int fd) {
      if (!failNow("close")) return g_real.close(fd);
      g_real.close(fd);  // as the kernel does: the descriptor is gone all the same
      // Comes after the real close, which could change errno itself.
      return failed(EIO, -1);
    };
    c.fstat = [](int fd, struct stat* st) { return failNow("fstat") ? failed(EIO, -1) : g_real.fstat(fd, st); };
    c.fstatat = [](int d, const char* p, struct stat* st, int f) {
      return failNow("fstatat") ? failed(EIO, -1) : g_real.fstatat(d, p, st, f);
    };
    c.unlinkat = [](int d, const char* p, int f) { return failNow("unlinkat") ? failed(EIO, -1) : g_real.unlinkat(d, p, f); };
    c.renameat2 = [](int fd, const char* f, int td, const char* t, unsigned fl) {
      return failNow("renameat2") ? failed(EIO, -1) : g_real.renameat2(fd, f, td, t, fl);
    };
    c.fsync = [](int fd) { return failNow("fsync") ? failed(EIO, -1) : g_real.fsync(fd); };
    c.ftruncate = [](int fd, off_t n) { return failNow("ftruncate") ? failed(EIO, -1) : g_real.ftruncate(fd, n); };
    c.lseek = [](int fd, off_t at, int w) { return failNow("lseek") ? failed(EIO, off_t(-1)) : g_real.lseek(fd, at, w); };
    c.fchmod = [](int fd, mode_t m) { return failNow("fchmod") ? failed(EIO, -1) : g_real.fchmod(fd, m); };
    c.fchown = [](int fd, uid_t u, gid_t g) { return failNow("fchown") ? failed(EIO, -1) : g_real.fchown(fd, u, g); };
    c.flock = [](int fd, int op) { return failNow("flock") ? failed(EIO, -1) : g_real.flock(fd, op); };
    c.faccessat = [](int d, const char* p, int m, int f) {
      return failNow("faccessat") ? failed(EIO, -1) : g_real.faccessat(d, p, m, f);
    };
    c.fcntlInt = [](int fd, int cmd, int arg) { return failNow("fcntlInt") ? failed(EIO, -1) : g_real.fcntlInt(fd, cmd, arg); };
    c.realpath = [](const char* p, char* r) {
      return failNow("realpath") ? failed(EIO, static_cast<char*>(nullptr)) : g_real.realpath(p, r);
    };
    c.fdopendir = [](int fd) { return failNow("fdopendir") ? failed(EIO, static_cast<DIR*>(nullptr)) : g_real.fdopendir(fd); };
    // Null also means the end of the directory; only errno tells this failure from it.
    c.readdir = [](DIR* d) { return failNow("readdir") ? failed(EIO, static_cast<dirent*>(nullptr)) : g_real.readdir(d); };
    c.closedir = [](DIR* d) {
      if (!failNow("closedir")) return g_real.closedir(d);
      // The stream and its descriptor are freed even when a failure is reported, so the caller
      // must not close it again.
      g_real.closedir(d);
      return failed(EIO, -1);
    };
    c.linkat = [](int fd, const char* f, int td, const char* t, int fl) {
      return failNow("linkat") ? failed(EIO, -1) : g_real.linkat(fd, f, td, t, fl);
    };
  }
  ~Install() {
    // File calls made through the table after this point are not counted.
    kit::sys::calls() = g_real;
    const char* to = std::getenv("SUITE_CALL_COUNT");
    if (!to) return;
    // Includes the call that was failed. The sweep takes the count of a run with N = 0 as its
    // upper bound.
    std::string n = std::to_string(g_calls) + "\n";
    int fd = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (::write(fd, n.data(), n.size()) < 0) {
    }
    ::close(fd);
  }
} g_install;

}  // namespace
