/*
 * Keeps a list on disk of the files a run creates, so that a later run can delete what a killed
 * one left behind. The calls have an order: cleanUpAfterKilledRun() reads and unlinks the old
 * list, start() then creates a new one exclusively, create() makes files and hands their device
 * and inode to add(), and finish() closes the list and, unless told to keep it, unlinks it. They
 * share the descriptor fd_: while it is -1, add() writes nothing and create() makes its files
 * unlisted.
 */
#include "madefiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "cp866.h"
#include "failure.h"
#include "sys.h"

namespace kit {

namespace {
constexpr off_t kMostListBytes = off_t(64) << 20;  // far more than any run notes
}

MadeFiles& madeFiles() {
  static MadeFiles list;
  return list;
}

MadeFiles::Left MadeFiles::cleanUpAfterKilledRun() {
  Left left;
  struct stat st;
  if (sys::lstat(kMadeList, &st) != 0) {
    if (errno != ENOENT) {
      left.listFailed = true;
      left.failed.push_back(std::string(kMadeList) + ": " + errorText(errno));
    }
    return left;
  }
  // O_NONBLOCK keeps the open from hanging on a FIFO under this name, and O_NOFOLLOW refuses a
  // symbolic link. The checks below use fstat on the descriptor, so they describe the file really
  // opened, not the one lstat saw.
  sys::Fd fd(sys::open(kMadeList, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
  struct stat own;
  if (fd.fd < 0 || sys::fstat(fd.fd, &own) != 0 || !S_ISREG(own.st_mode) || own.st_size > kMostListBytes) {
    int e = fd.fd < 0 || errno == 0 ? (fd.fd < 0 ? errno : EINVAL) : errno;
    left.listFailed = true;
    left.failed.push_back(std::string(kMadeList) + ": " + errorText(e));
    return left;
  }
  std::string text(std::size_t(own.st_size), '\0');
  ssize_t got = sys::preadFull(fd.fd, text.data(), text.size(), 0);
  if (got < 0 || !fd.closeNow()) {
    left.listFailed = true;
    left.failed.push_back(std::string(kMadeList) + ": " + errorText(errno));
    return left;
  }
  text.resize(std::size_t(got));
  // One line a file: "<device> <inode> <path>\n"; a last line cut short by
  // the kill is no note.
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) break;
    std::string line = text.substr(at, nl - at);
    at = nl + 1;
    unsigned long long dev = 0, ino = 0;
    int used = 0;
    // %n stores where the path begins, so a path with spaces inside stays whole: for "2049 77 a
    // b.tmp" used is 8 and the path is "a b.tmp".
    if (std::sscanf(line.c_str(), "%llu %llu %n", &dev, &ino, &used) != 2 || used <= 0) continue;
    std::string path = line.substr(std::size_t(used));
    struct stat f;
    if (path.empty() || sys::lstat(path.c_str(), &f) != 0) continue;  // gone, or renamed over
    if (!S_ISREG(f.st_mode) || f.st_dev != dev_t(dev) || f.st_ino != ino_t(ino)) continue;  // not that file now
    if (sys::unlink(path.c_str()) == 0)
      left.removed.push_back(utf8ToCp866(path));
    else
      left.failed.push_back(utf8ToCp866(path) + ": " + errorText(errno));
  }
  // The list goes even when some of its files could not be removed, since start() would fail with
  // EEXIST on it; those files are then named only in left.failed.
  if (sys::unlink(kMadeList) != 0) {
    left.listFailed = true;
    left.failed.push_back(std::string(kMadeList) + ": " + errorText(errno));
  }
  return left;
}

bool MadeFiles::start(int& err) {
  if (fd_ >= 0) return true;
  int fd = sys::open(kMadeList, O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW, 0600);
  if (fd < 0) {
    err = errno;
    return false;
  }
  fd_ = fd;
  return true;
}

bool MadeFiles::add(const std::string& fsPath, dev_t dev, ino_t ino, int& err) {
  if (fd_ < 0) return true;
  std::string line =
      std::to_string((unsigned long long)dev) + " " + std::to_string((unsigned long long)ino) + " " + fsPath + "\n";
  return sys::writeAll(fd_, line.data(), line.size(), err);  // one write: O_APPEND keeps it whole
}

int MadeFiles::create(int dir, const std::string& name, const std::string& listedPath, int access, mode_t mode,
                      int& err, struct stat* made) {
  struct stat st;
  // An unnamed file vanishes when its descriptor is closed, so the failure paths before linkAt()
  // succeeds need no unlink.
  int fd = fd_ >= 0 ? sys::openAt(dir, ".", O_TMPFILE | access, mode) : -1;
  // Only a file system without files that have no name is made the plain way.
  if (fd < 0 && fd_ >= 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    err = errno;
    return -1;
  }
  if (fd >= 0) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (sys::fstat(fd, &st) != 0 || !add(listedPath, st.st_dev, st.st_ino, err)) {
      if (err == 0) err = errno;
      sys::close(fd);
      return -1;
    }
    // Linking fails with EEXIST when the name is taken, where a rename would replace the file
    // there.
    if (sys::linkAt(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      if (made) *made = st;
      return fd;
    }
    err = errno;
    sys::close(fd);
    if (err != ENOENT) return -1;  // ENOENT: no /proc here, made the plain way below
  }
  fd = sys::openAt(dir, name.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  // Cleared because the unnamed attempt may have left ENOENT here; a zero after the failure below
  // means fstat() failed and errno has the reason.
  err = 0;
  if (sys::fstat(fd, &st) != 0 || !add(listedPath, st.st_dev, st.st_ino, err)) {
    if (err == 0) err = errno;
    sys::close(fd);
    sys::unlinkAt(dir, name.c_str());
    return -1;
  }
  if (made) *made = st;
  return fd;
}

bool MadeFiles::finish(int& err, bool keep) {
  if (fd_ < 0) return true;
  bool ok = sys::close(fd_) == 0;
  if (!ok) err = errno;
  fd_ = -1;
  if (keep) return ok;
  if (sys::unlink(kMadeList) != 0) {
    if (ok) err = errno;
    ok = false;
  }
  return ok;
}

std::string keptAsideName(const std::string& fsPath) {
  char stamp[64];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = fsPath + ".kept-" + stamp + "-" + std::to_string(long(getpid()));
  std::string name = base;
  struct stat st;
  // lstat counts a dangling link as a taken name too; the first alternative tried ends in "-2".
  for (int n = 2; sys::lstat(name.c_str(), &st) == 0; ++n) name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace kit
