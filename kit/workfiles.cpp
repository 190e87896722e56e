/*
 * Tells whether a path leads to one of the program's own files, and opens the result file without
 * following a link in the last part of its name. The clash check goes from the name, to the name
 * behind a link, to device and inode compared with entries of the current directory. Failures
 * arrive in errno, which has to be read before another call changes it. The device and inode given
 * back when the result file is made must be passed in again for a later append.
 */
#include "workfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "madefiles.h"
#include "sys.h"

namespace kit {

namespace {
bool endsWith(const std::string& s, const char* suffix) {
  std::string t = suffix;
  // The length test comes first because the unsigned subtraction would wrap for a shorter name.
  // For "a.new~" and ".new~" the sizes are 6 and 5, so the comparison starts at 1.
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
}  // namespace

std::string baseOf(const std::string& p) {
  std::size_t slash = p.find_last_of('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string folderOf(const std::string& p) {
  std::size_t slash = p.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // In "/evm.dat" the slash is at 0, and cutting there would give an empty folder instead of the
  // root.
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

std::string linkTarget(const std::string& p) {
  struct stat ls;
  if (sys::lstat(p.c_str(), &ls) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) sys::unreturnedFailure(p, errno);
    return p;
  }
  if (S_ISLNK(ls.st_mode)) {
    std::string resolved = sys::realPath(p);
    // An empty result with one of the three errno values below means a link to nothing or a loop
    // of links; the path is then returned unchanged, without a report.
    if (!resolved.empty()) return resolved;
    if (errno != ENOENT && errno != ENOTDIR && errno != ELOOP) sys::unreturnedFailure(p, errno);
  }
  return p;
}

bool isKeptName(const std::string& fsName) {
  return isWorkingFileName(fsName) || endsWith(baseOf(fsName), kNewSuffix) || baseOf(fsName) == kMadeList;
}

std::string workingFileClash(const std::string& fsPath) {
  if (isKeptName(fsPath)) return baseOf(fsPath);
  std::string target = linkTarget(fsPath);
  if (isKeptName(target)) return baseOf(target);
  // A check that cannot be made is said (at the end); the opening of the
  // file then finds what is wrong with it.
  auto failed = [&](const std::string& what) {
    if (errno != ENOENT && errno != ENOTDIR) sys::unreturnedFailure(what, errno);
    return std::string();
  };
  struct stat data;
  if (sys::stat(fsPath.c_str(), &data) != 0) return failed(fsPath);
  bool ok = true;
  auto same = [&](const std::string& name) {
    struct stat st;
    if (sys::lstat(name.c_str(), &st) != 0) {
      if (errno != ENOENT) ok = false, failed(name);
      return false;
    }
    // Inode numbers are unique only within one file system, so the device must match too.
    return st.st_dev == data.st_dev && st.st_ino == data.st_ino;
  };
  // Another name of the same file: a hard link.
  if (same(target + kNewSuffix)) return baseOf(target + kNewSuffix);
  int dirFd = sys::open(".", O_RDONLY | O_DIRECTORY);
  if (dirFd < 0) return failed(".");
  DIR* d = sys::fdopendir(dirFd);
  if (!d) {
    // Closing may change errno, so the reason is kept across it. The descriptor is still ours
    // here; after a successful fdopendir it belongs to the stream and closedir closes it.
    int e = errno;
    sys::close(dirFd);
    errno = e;
    return failed(".");
  }
  std::string clash;
  for (;;) {
    // A null from readdir means either the end or a failure; only an errno cleared beforehand
    // tells them apart.
    errno = 0;
    dirent* e = sys::readdir(d);
    if (!e) {
      if (errno != 0) failed(".");
      break;
    }
    std::string name = e->d_name;
    if (isKeptName(name) && same(name)) {
      clash = name;
      break;
    }
  }
  if (sys::closedir(d) != 0) failed(".");
  return clash;
}

int openResultFile(const std::string& name, bool append, dev_t& dev, ino_t& ino, int& err) {
  struct stat st;
  if (append) {
    int fd = sys::open(name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      err = errno;
      return -1;
    }
    if (sys::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != dev || st.st_ino != ino) {
      sys::close(fd);
      err = ENOENT;  // not the file this run made
      return -1;
    }
    return fd;
  }
  if (sys::lstat(name.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      err = EISDIR;
      return -1;
    }
    if (S_ISREG(st.st_mode) && st.st_nlink == 1) {
      // The name may have come to mean something else since lstat. O_NONBLOCK keeps a pipe put
      // there from hanging the open, and O_TRUNC is left out so that nothing is emptied before the
      // descriptor is checked.
      int fd = sys::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) {
        err = errno;
        return -1;
      }
      struct stat now;
      if (sys::fstat(fd, &now) != 0) {
        err = errno;
        sys::close(fd);
        return -1;
      }
      if (S_ISREG(now.st_mode) && now.st_nlink == 1 && now.st_ino == st.st_ino &&
          now.st_dev == st.st_dev) {
        if (sys::ftruncate(fd, 0) != 0 || sys::fcntlInt(fd, F_SETFL, 0) != 0) {
          err = errno;
          sys::close(fd);
          return -1;
        }
        dev = now.st_dev;
        ino = now.st_ino;
        return fd;
      }
      sys::close(fd);
    }
    // Removing takes away this one name only: a link's target and the contents under a hard link's
    // other names stay as they were.
    if (sys::unlink(name.c_str()) != 0) {
      err = errno;
      return -1;
    }
  } else if (errno != ENOENT) {
    err = errno;
    return -1;
  }
  // O_EXCL makes the open fail if the name has appeared again since the removal, so the descriptor
  // is always for a new file.
  int fd = sys::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  if (sys::fstat(fd, &st) != 0) {
    err = errno;
    sys::close(fd);
    return -1;
  }
  dev = st.st_dev;
  ino = st.st_ino;
  return fd;
}

}  // namespace kit
