#include "datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "cp.h"
#include "failure.h"
#include "workfiles.h"

namespace kit {

bool canRead(const std::string& fsPath) {
  struct stat st;
  if (stat(fsPath.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;  // a folder is no text file
  return std::ifstream(fsPath, std::ios::binary).is_open();
}

std::string whyReadOnly(const std::string& fsPath) {
  std::string target = linkTarget(fsPath);
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    // A file nobody may write is read-only for the superuser too.
    if ((st.st_mode & 0222) == 0) return "файл только для чтения"_cp;
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errorText(errno);
  }
  if (faccessat(AT_FDCWD, folderOf(target).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return "в папке файла нельзя создавать файлы: "_cp + errorText(errno);
  return "";
}

Replacement replaceFile(const std::string& fsPath, const std::function<bool(int fd, int& err)>& write,
                        bool followLink) {
  Replacement r;
  std::string target = followLink ? linkTarget(fsPath) : fsPath;
  std::string fresh = target + kNewSuffix;

  mode_t mode = 0;
  struct stat st;
  bool existed = (followLink ? stat(target.c_str(), &st) : lstat(target.c_str(), &st)) == 0 && S_ISREG(st.st_mode);
  if (existed) {
    mode = st.st_mode & 07777;
  } else {
    mode_t um = umask(0);
    umask(um);
    mode = 0666 & ~um;
  }

  auto fail = [&](int err, bool removeFresh) {
    if (removeFresh) unlink(fresh.c_str());
    r.error = errorText(err);
    return r;
  };
  // A file left under the new name by a run cut short: only a run that holds
  // the folder's lock comes here, so it is no other run's.
  struct stat ls;
  if (lstat(fresh.c_str(), &ls) == 0) {
    if (S_ISDIR(ls.st_mode)) return fail(EISDIR, false);
    if (unlink(fresh.c_str()) != 0) return fail(errno, false);
  }
  int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail(errno, false);
  int err = 0;
  bool ok = false;
  try {
    ok = write(fd, err);
  } catch (...) {
    close(fd);
    unlink(fresh.c_str());
    throw;
  }
  if (!ok) {
    close(fd);
    return fail(err, true);
  }
  if (fchmod(fd, mode) != 0 || fsync(fd) != 0) {
    err = errno;
    close(fd);
    return fail(err, true);
  }
  if (existed) (void)fchown(fd, st.st_uid, st.st_gid);
  if (close(fd) != 0) return fail(errno, true);
  if (std::rename(fresh.c_str(), target.c_str()) != 0) return fail(errno, true);
  r.oldKept = false;
  int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || fsync(dir) != 0) {
    err = errno;
    if (dir >= 0) close(dir);
    r.error = "новый файл записан, но папка не записана на диск: "_cp + errorText(err);
    return r;
  }
  close(dir);
  r.done = true;
  return r;
}

bool replaceFile(const std::string& fsPath, const std::function<bool(int fd, int& err)>& write, std::string& error) {
  Replacement r = replaceFile(fsPath, write, true);
  if (!r.done) error = r.error;
  return r.done;
}

}  // namespace kit
