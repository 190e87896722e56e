#include "datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "failure.h"

namespace kit {

bool canRead(const std::string& fsPath) {
  struct stat st;
  if (stat(fsPath.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;  // a folder is no text file
  return std::ifstream(fsPath, std::ios::binary).is_open();
}

bool replaceFile(const std::string& fsPath, const std::function<bool(int fd, int& err)>& write, std::string& error) {
  // Write through a link to the file it names, so the link stays a link.
  std::string target = fsPath;
  char resolved[PATH_MAX];
  struct stat ls;
  if (lstat(fsPath.c_str(), &ls) == 0 && S_ISLNK(ls.st_mode) && realpath(fsPath.c_str(), resolved)) target = resolved;

  mode_t mode = 0644;
  struct stat st;
  bool existed = stat(target.c_str(), &st) == 0;
  if (existed) mode = st.st_mode & 07777;

  std::string tmpl = target + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back(0);
  int fd = mkstemp(name.data());
  if (fd < 0) {
    error = errorText(errno);
    return false;
  }
  auto fail = [&](int err) {
    close(fd);
    unlink(name.data());
    error = errorText(err);
    return false;
  };
  int err = 0;
  if (!write(fd, err)) return fail(err);
  if (!existed) {
    mode_t um = umask(0);
    umask(um);
    mode = 0666 & ~um;
  }
  if (fchmod(fd, mode) != 0 || fsync(fd) != 0) return fail(errno);
  if (existed) (void)fchown(fd, st.st_uid, st.st_gid);
  if (close(fd) != 0) {
    int err = errno;
    unlink(name.data());
    error = errorText(err);
    return false;
  }
  if (rename(name.data(), target.c_str()) != 0) {
    int err = errno;
    unlink(name.data());
    error = errorText(err);
    return false;
  }
  return true;
}

}  // namespace kit
