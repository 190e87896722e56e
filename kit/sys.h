// Every system call the kit makes on files goes through one table of
// function pointers, so that a test can make any of them fail in turn
// without root or mounts. The helpers below add the retries: a call cut
// short by a signal is tried again unless the signal asks the run to end
// (then it fails with EINTR and the run shuts down in order); inside the
// shut-down's own write-back every call is finished.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace kit::sys {

struct Calls {
  int (*openat)(int dir, const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buf, std::size_t n);
  ssize_t (*pread)(int fd, void* buf, std::size_t n, off_t at);
  ssize_t (*write)(int fd, const void* buf, std::size_t n);
  ssize_t (*pwrite)(int fd, const void* buf, std::size_t n, off_t at);
  ssize_t (*writev)(int fd, const iovec* v, int n);
  int (*close)(int fd);
  int (*fstat)(int fd, struct stat* st);
  int (*fstatat)(int dir, const char* path, struct stat* st, int flags);
  int (*unlinkat)(int dir, const char* path, int flags);
  // renameat2(2); flags 0 is a plain rename.
  int (*renameat2)(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
  int (*fsync)(int fd);
  int (*ftruncate)(int fd, off_t size);
  off_t (*lseek)(int fd, off_t at, int whence);
  int (*fchmod)(int fd, mode_t mode);
  int (*fchown)(int fd, uid_t uid, gid_t gid);
  int (*flock)(int fd, int op);
  int (*faccessat)(int dir, const char* path, int mode, int flags);
  int (*fcntlInt)(int fd, int cmd, int arg);
  char* (*realpath)(const char* path, char* resolved);
  DIR* (*fdopendir)(int fd);
  dirent* (*readdir)(DIR* d);
  int (*closedir)(DIR* d);
  int (*linkat)(int fromDir, const char* from, int toDir, const char* to, int flags);
};

// The table in use; a test may change its entries (and put back real()).
Calls& calls();
const Calls& real();

// Asks, after a call cut short by a signal, whether the run is to end: then
// the call is not tried again. Set by the console; nothing asks by default.
void setInterruptCheck(bool (*ending)());
// Inside the shut-down's write-back: every call is finished, signals or not.
void setFinishing(bool on);
// True when a call cut short by a signal is to be tried again.
bool retryAfterSignal();
// Where a failure goes that its caller cannot return (a close in a
// destructor, a check that has no way to fail): the kit says it at the end
// of the run and ends it with status 1. `what` names the file or the call.
void setFailureSink(void (*sink)(const std::string& what, int err));
void unreturnedFailure(const std::string& what, int err);

// The calls, by name.
inline int openAt(int dir, const char* path, int flags, mode_t mode = 0) {
  for (;;) {
    int fd = calls().openat(dir, path, flags | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EINTR || !retryAfterSignal()) return fd;
  }
}
inline int open(const char* path, int flags, mode_t mode = 0) { return openAt(AT_FDCWD, path, flags, mode); }
// One read of up to n bytes (0 at the end).
inline ssize_t read(int fd, void* buf, std::size_t n) {
  for (;;) {
    ssize_t r = calls().read(fd, buf, n);
    if (r >= 0 || errno != EINTR || !retryAfterSignal()) return r;
  }
}
inline ssize_t pread(int fd, void* buf, std::size_t n, off_t at) {
  for (;;) {
    ssize_t r = calls().pread(fd, buf, n, at);
    if (r >= 0 || errno != EINTR || !retryAfterSignal()) return r;
  }
}
// One write (a short one is the caller's to go on with).
inline ssize_t write(int fd, const void* buf, std::size_t n) {
  for (;;) {
    ssize_t r = calls().write(fd, buf, n);
    if (r >= 0 || errno != EINTR || !retryAfterSignal()) return r;
  }
}
// Every byte, as many calls as it takes; false with errno in `err`.
bool writeAll(int fd, const void* p, std::size_t n, int& err);
bool writeAllV(int fd, iovec* v, std::size_t count, int& err);
// Every byte at `at`; false with errno in `err` (EIO for a short write).
bool pwriteAll(int fd, const void* p, std::size_t n, off_t at, int& err);
// Up to n bytes at `at`, fewer only at the end of the file.
ssize_t preadFull(int fd, void* p, std::size_t n, off_t at);
inline int close(int fd) { return calls().close(fd); }
inline int fstat(int fd, struct stat* st) { return calls().fstat(fd, st); }
inline int fstatAt(int dir, const char* path, struct stat* st, int flags) {
  return calls().fstatat(dir, path, st, flags);
}
inline int stat(const char* path, struct stat* st) { return fstatAt(AT_FDCWD, path, st, 0); }
inline int lstat(const char* path, struct stat* st) { return fstatAt(AT_FDCWD, path, st, AT_SYMLINK_NOFOLLOW); }
inline int unlinkAt(int dir, const char* path) { return calls().unlinkat(dir, path, 0); }
inline int unlink(const char* path) { return unlinkAt(AT_FDCWD, path); }
inline int renameAt(int fromDir, const char* from, int toDir, const char* to, unsigned flags = 0) {
  return calls().renameat2(fromDir, from, toDir, to, flags);
}
inline int rename(const char* from, const char* to) { return renameAt(AT_FDCWD, from, AT_FDCWD, to); }
inline int fsync(int fd) {
  for (;;) {
    int r = calls().fsync(fd);
    if (r == 0 || errno != EINTR || !retryAfterSignal()) return r;
  }
}
inline int ftruncate(int fd, off_t size) { return calls().ftruncate(fd, size); }
inline off_t lseek(int fd, off_t at, int whence) { return calls().lseek(fd, at, whence); }
inline int fchmod(int fd, mode_t mode) { return calls().fchmod(fd, mode); }
inline int fchown(int fd, uid_t uid, gid_t gid) { return calls().fchown(fd, uid, gid); }
inline int flock(int fd, int op) {
  for (;;) {
    int r = calls().flock(fd, op);
    if (r == 0 || errno != EINTR || !retryAfterSignal()) return r;
  }
}
inline int faccessAt(int dir, const char* path, int mode, int flags) {
  return calls().faccessat(dir, path, mode, flags);
}
inline int fcntlInt(int fd, int cmd, int arg) { return calls().fcntlInt(fd, cmd, arg); }
// The path with every link followed; empty with errno set on failure.
std::string realPath(const std::string& path);
inline DIR* fdopendir(int fd) { return calls().fdopendir(fd); }
inline dirent* readdir(DIR* d) { return calls().readdir(d); }
inline int closedir(DIR* d) { return calls().closedir(d); }
inline int linkAt(int fromDir, const char* from, int toDir, const char* to, int flags) {
  return calls().linkat(fromDir, from, toDir, to, flags);
}

// A descriptor closed on every way out of a block.
struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0 && close(fd) != 0) unreturnedFailure("close", errno);
  }
  int release() {
    int f = fd;
    fd = -1;
    return f;
  }
  // Closes it now: false with errno set when the close failed.
  bool closeNow() {
    int f = release();
    return f < 0 || close(f) == 0;
  }
};

}  // namespace kit::sys
