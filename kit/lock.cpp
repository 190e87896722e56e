#include "lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "sys.h"

namespace kit {

DirLocks::Result DirLocks::take(const std::string& fsDir, int& err, int* heldFd) {
  int fd = sys::open(fsDir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) {
    err = errno;
    return Failed;
  }
  struct stat st;
  if (sys::fstat(fd, &st) != 0) {
    err = errno;
    sys::close(fd);
    return Failed;
  }
  // A second lock of a directory this run holds would be refused as another
  // run's: a flock belongs to the open file, not to the process.
  for (const Held& h : held_) {
    if (h.dev == st.st_dev && h.ino == st.st_ino) {
      if (sys::close(fd) != 0) {
        err = errno;
        return Failed;
      }
      if (heldFd) *heldFd = h.fd;
      return Taken;
    }
  }
  if (sys::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    err = errno;
    sys::close(fd);
    return err == EWOULDBLOCK ? Busy : Failed;
  }
  held_.push_back({fd, st.st_dev, st.st_ino});
  if (heldFd) *heldFd = fd;
  return Taken;
}

void DirLocks::releaseAll() {
  for (const Held& h : held_)
    if (sys::close(h.fd) != 0) sys::unreturnedFailure(".", errno);
  held_.clear();
}

}  // namespace kit
