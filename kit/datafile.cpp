/*
 * Judges whether a file may be read or replaced, and puts new contents in place by way of a second
 * file in the same folder. replaceFile, writeNewFile and DataFile::replace all end in replaceIn,
 * which fills the fresh file, sets its mode and owner, syncs it, renames it and syncs the folder.
 * They differ in the old status, expected stamp and `taken` flag they hand it. A DataFile has to
 * be opened before its other checks mean anything: open() sets the folder descriptor, base name,
 * file descriptor and stamp that howChanged() and replace() compare against.
 */
#include "datafile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "cp.h"
#include "cp866.h"
#include "failure.h"
#include "madefiles.h"
#include "sys.h"
#include "workfiles.h"

namespace kit {

namespace {

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Why the file `base` in the folder `dir` may not be replaced; empty when
// it may. `st` is the file's status, when it exists.
std::string whyReadOnlyAt(int dir, const std::string& base, const struct stat* st) {
  // What access() answers for a file or folder that may not be written;
  // any other failure is one of the check itself, said as such.
  auto answer = [&](const std::string& what, int err) {
    if (err != EACCES && err != EROFS && err != EPERM && err != ETXTBSY) sys::unreturnedFailure(what, err);
    return errorText(err);
  };
  if (st) {
    // A file nobody may write is read-only for the superuser too.
    if ((st->st_mode & 0222) == 0) return "файл только для чтения"_cp;
    // A rename needs write permission on the folder, not on the file it replaces, so this check is
    // what makes a file's own permissions count. AT_EACCESS asks for the effective user, the one
    // the later calls run as.
    if (sys::faccessAt(dir, base.c_str(), W_OK, AT_EACCESS) != 0) return answer(base, errno);
  }
  if (sys::faccessAt(dir, ".", W_OK | X_OK, AT_EACCESS) != 0)
    return "в папке файла нельзя создавать файлы: "_cp + answer(base, errno);
  struct stat folder;
  if (sys::fstatAt(dir, ".", &folder, 0) != 0) return answer(base, errno);
  uid_t me = geteuid();
  // In a sticky folder only the file's owner, the folder's owner or the superuser may rename over
  // a file. With user 1000, a file of 1001 and a folder of 0 the reason is returned; user 1001
  // gets past it.
  if (st && (folder.st_mode & S_ISVTX) && me != 0 && st->st_uid != me && folder.st_uid != me)
    return "это файл другого владельца в папке, где чужие файлы заменять нельзя"_cp;
  return "";
}

// The core of a replacement: the new contents under `base` + kNewSuffix in
// the folder `dir` (`folder` its path, for the run's list of made files),
// then the rename. With `expected`, only over the file so stamped.
// With `taken` the rename never replaces a file: a name taken meanwhile
// sets it and nothing is left.
Replacement replaceIn(int dir, const std::string& folder, const std::string& base, const struct stat* old,
                      const FileStamp* expected, const std::function<bool(int fd, int& err)>& write,
                      bool* taken = nullptr) {
  // Starts with done false and oldKept true, so an early return reports the old file as untouched;
  // oldKept is cleared only once a rename has put the new contents under `base`.
  Replacement r;
  std::string fresh = base + kNewSuffix;
  // `err` comes by value, so the unlink may overwrite errno without losing the reason. removeFresh
  // stays false until this run has made the file itself.
  auto fail = [&](int err, bool removeFresh) {
    if (removeFresh) sys::unlinkAt(dir, fresh.c_str());
    r.error = errorText(err);
    return r;
  };
  mode_t mode = 0;
  if (old) {
    // Drops the file type and keeps the permission bits: 0100640 becomes 0640.
    mode = old->st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is put back at once. With 022 a new file
    // gets 0666 & ~022 = 0644.
    mode_t um = umask(0);
    umask(um);
    mode = 0666 & ~um;
  }
  struct stat ls;
  if (sys::fstatAt(dir, fresh.c_str(), &ls, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(ls.st_mode)) return fail(EISDIR, false);
    r.error = "в папке уже есть файл "_cp + utf8ToCp866(fresh) +
              ", сделанный не этим запуском; программа его не трогает (уберите его сами)"_cp;
    return r;
  }
  // Only ENOENT proves the name free; after any other failure it is unknown what stands there.
  if (errno != ENOENT) return fail(errno, false);
  int err = 0;
  std::string where = folder == "/" ? "/" + fresh : folder + "/" + fresh;
  // Made with 0600, so that other users cannot open the contents while they are being written; the
  // final mode follows once they are complete.
  sys::Fd fd(madeFiles().create(dir, fresh, where, O_WRONLY, 0600, err));
  if (fd.fd < 0) return fail(err, false);
  struct stat made;
  if (sys::fstat(fd.fd, &made) != 0) {
    err = errno;
    fd.closeNow();
    return fail(err, true);
  }
  bool ok = false;
  try {
    ok = write(fd.fd, err);
  } catch (...) {
    fd.closeNow();
    sys::unlinkAt(dir, fresh.c_str());
    throw;
  }
  if (!ok) {
    fd.closeNow();
    return fail(err, true);
  }
  if (sys::fchmod(fd.fd, mode) != 0) {
    err = errno;
    fd.closeNow();
    return fail(err, true);
  }
  // An ordinary user usually cannot give a file away, so the group alone is tried next, uid_t(-1)
  // leaving the owner as it is. When that fails too it is a warning and the replacement goes on.
  if (old && (old->st_uid != made.st_uid || old->st_gid != made.st_gid) &&
      sys::fchown(fd.fd, old->st_uid, old->st_gid) != 0 && sys::fchown(fd.fd, uid_t(-1), old->st_gid) != 0)
    r.warning = "владелец или группа файла не сохранены: "_cp + errorText(errno);
  // The contents must be on disk before the rename; otherwise a power loss could leave the name on
  // a file whose data never arrived.
  if (sys::fsync(fd.fd) != 0 || !fd.closeNow()) return fail(errno, true);

  auto current = [&](const char* name, FileStamp& now) {
    struct stat st;
    if (sys::fstatAt(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    now = FileStamp::of(st);
    return true;
  };
  if (expected) {
    FileStamp now;
    // The change time counts here as well, so even a chmod by another program since the stamp was
    // taken stops the replacement.
    if (!current(base.c_str(), now) || !now.sameContents(*expected)) {
      sys::unlinkAt(dir, fresh.c_str());
      r.changedMeanwhile = true;
      r.error = "файл изменён или заменён другой программой во время работы"_cp;
      return r;
    }
    // Exchanged, the old file checked once more under the new name, and
    // exchanged back when it is not the one loaded after all.
    if (sys::renameAt(dir, fresh.c_str(), dir, base.c_str(), RENAME_EXCHANGE) == 0) {
      // (the exchange itself sets its change time)
      if (!current(fresh.c_str(), now) || !now.sameFile(*expected) || now.size != expected->size ||
          !sameTime(now.mtime, expected->mtime)) {
        // If the way back fails, the fresh name holds the other program's contents, so it is not
        // unlinked: both versions stay on disk.
        if (sys::renameAt(dir, fresh.c_str(), dir, base.c_str(), RENAME_EXCHANGE) != 0) {
          r.oldKept = false;
          r.error = "файл изменён другой программой во время записи; его новое содержимое - в файле "_cp +
                    utf8ToCp866(fresh) + ", записи этого запуска - под именем файла данных"_cp;
          return r;
        }
        // After the exchange back the fresh name holds this run's records again, so this removes
        // nothing of the other program's.
        sys::unlinkAt(dir, fresh.c_str());
        r.changedMeanwhile = true;
        r.error = "файл изменён или заменён другой программой во время работы"_cp;
        return r;
      }
      r.oldKept = false;
      if (sys::unlinkAt(dir, fresh.c_str()) != 0)
        r.warning = "старое содержимое осталось в файле "_cp + utf8ToCp866(fresh) + ": "_cp + errorText(errno);
    } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
      // No exchange on this file system: the plain rename, just after the check.
      if (sys::renameAt(dir, fresh.c_str(), dir, base.c_str()) != 0) return fail(errno, true);
      r.oldKept = false;
    } else {
      return fail(errno, true);
    }
  } else if (taken) {
    // The kernel checks and renames in one step, so a file that appeared after the caller's own
    // look is not overwritten. EEXIST sends writeNewFile on to its next number.
    if (sys::renameAt(dir, fresh.c_str(), dir, base.c_str(), RENAME_NOREPLACE) != 0) {
      *taken = errno == EEXIST;
      return fail(errno, true);
    }
    r.oldKept = false;
  } else {
    if (sys::renameAt(dir, fresh.c_str(), dir, base.c_str()) != 0) return fail(errno, true);
    r.oldKept = false;
  }
  // The rename is an entry in the folder and may be lost in a crash until the folder is synced. A
  // failure here returns done false with oldKept false, which tells callers that the new contents
  // are already under the name.
  if (sys::fsync(dir) != 0) {
    r.error = "новый файл записан, но папка не записана на диск: "_cp + errorText(errno);
    return r;
  }
  r.done = true;
  return r;
}

}  // namespace

FileStamp FileStamp::of(const struct stat& st) {
  FileStamp s;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtime = st.st_mtim;
  s.ctime = st.st_ctim;
  s.links = st.st_nlink;
  s.uid = st.st_uid;
  s.gid = st.st_gid;
  s.mode = st.st_mode;
  return s;
}

// Links, owner and mode are not compared themselves, but changing them moves the change time,
// which is.
bool FileStamp::sameContents(const FileStamp& o) const {
  return sameFile(o) && size == o.size && sameTime(mtime, o.mtime) && sameTime(ctime, o.ctime);
}

bool canRead(const std::string& fsPath) {
  int why = 0;
  int fd = openRegular(FileSource(fsPath), why);
  if (fd < 0) {
    if (!isUsersMistake(why)) noteFileFailure(fsPath, why);
    return false;
  }
  if (sys::close(fd) != 0) {
    noteFileFailure(fsPath, errno);
    return false;
  }
  return true;
}

std::string whyReadOnly(const std::string& fsPath) {
  std::string target = linkTarget(fsPath);
  sys::Fd dir(sys::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY));
  if (dir.fd < 0) return errorText(errno);
  struct stat st;
  bool exists = sys::fstatAt(dir.fd, baseOf(target).c_str(), &st, 0) == 0;
  return whyReadOnlyAt(dir.fd, baseOf(target), exists ? &st : nullptr);
}

Replacement replaceFile(const std::string& fsPath, const std::function<bool(int fd, int& err)>& write,
                        bool followLink) {
  std::string target = followLink ? linkTarget(fsPath) : fsPath;
  std::string folder = folderOf(target);
  sys::Fd dir(sys::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
  if (dir.fd < 0) {
    Replacement r;
    r.error = errorText(errno);
    return r;
  }
  std::string real = sys::realPath(folder);
  struct stat st;
  // Without followLink a symbolic link is not S_ISREG, so its own mode and owner are not copied
  // and the new file gets the umask default.
  bool existed = sys::fstatAt(dir.fd, baseOf(target).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
  return replaceIn(dir.fd, real.empty() ? folder : real, baseOf(target), existed ? &st : nullptr, nullptr, write);
}

bool replaceFile(const std::string& fsPath, const std::function<bool(int fd, int& err)>& write, std::string& error) {
  Replacement r = replaceFile(fsPath, write, true);
  if (!r.done) error = r.error;
  return r.done;
}

Replacement writeNewFile(const std::string& fsPath, const std::function<bool(int fd, int& err)>& write,
                         std::string& written) {
  std::string folder = folderOf(fsPath);
  sys::Fd dir(sys::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
  Replacement r;
  if (dir.fd < 0) {
    r.error = errorText(errno);
    return r;
  }
  std::string real = sys::realPath(folder);
  if (real.empty()) real = folder;
  // For "a.txt" the names tried are "a.txt", "a.txt.1" and so on up to "a.txt.999"; after that the
  // result is EEXIST.
  for (int n = 0; n < 1000; ++n) {
    std::string base = baseOf(fsPath) + (n == 0 ? "" : "." + std::to_string(n));
    struct stat st;
    if (sys::fstatAt(dir.fd, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;  // taken: never replaced
    if (errno != ENOENT) {
      r.error = errorText(errno);
      return r;
    }
    bool taken = false;
    r = replaceIn(dir.fd, real, base, nullptr, nullptr, write, &taken);
    if (taken) continue;
    // Also set when only the folder sync failed, since the file then exists under this name.
    if (r.done || !r.oldKept) written = folder == "." ? base : folder + "/" + base;
    return r;
  }
  r.error = errorText(EEXIST);
  return r;
}

DataFile::~DataFile() { close(); }

void DataFile::close() {
  // With fd_ at -1 afterwards, a second call, such as the destructor's, does nothing. dirFd_
  // belongs to the locks and is left alone.
  if (fd_ >= 0 && sys::close(fd_) != 0) sys::unreturnedFailure(path_, errno);
  fd_ = -1;
}

DataFile::Opened DataFile::open(const std::string& fsPath, DirLocks& locks, int& err) {
  path_ = fsPath;
  // The folder of the name as typed is held too: a link there is the name
  // another run would type.
  DirLocks::Result named = locks.take(folderOf(fsPath), err);
  if (named == DirLocks::Busy) return Opened::FolderBusy;
  if (named == DirLocks::Failed) return err == ENOENT || err == ENOTDIR ? Opened::CannotOpen : Opened::LockFailed;
  std::string real = sys::realPath(fsPath);
  if (real.empty()) {
    err = errno;
    return Opened::CannotOpen;
  }
  // If /a/d.dat links to /b/e.dat, both /a and /b get locked, and folder_ is "/b" with base_
  // "e.dat".
  folder_ = folderOf(real);
  base_ = baseOf(real);
  DirLocks::Result held = locks.take(folder_, err, &dirFd_);
  if (held == DirLocks::Busy) return Opened::FolderBusy;
  if (held == DirLocks::Failed) return err == ENOENT || err == ENOTDIR ? Opened::CannotOpen : Opened::LockFailed;
  // No link followed from here: the name was resolved once, above.
  int fd = sys::openAt(dirFd_, base_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    err = errno;
    return Opened::CannotOpen;
  }
  struct stat st;
  if (sys::fstat(fd, &st) != 0) {
    err = errno;
    sys::close(fd);
    return Opened::CannotOpen;
  }
  // O_NONBLOCK kept the open from hanging on a FIFO without a writer; such a file is turned away
  // here.
  if (!S_ISREG(st.st_mode)) {
    err = kNotRegular;
    sys::close(fd);
    return Opened::CannotOpen;
  }
  // The lock sits on the file, not its name, so it also catches a run that came through a hard
  // link in another folder. LOCK_NB answers at once instead of waiting.
  if (sys::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    err = errno;
    sys::close(fd);
    return err == EWOULDBLOCK ? Opened::FileBusy : Opened::LockFailed;
  }
  fd_ = fd;
  // Stamped before the load reads anything, so a write during the load shows up later as a change.
  stamp_ = FileStamp::of(st);
  return Opened::Ok;
}

std::string DataFile::whyReadOnly() const {
  struct stat st;
  if (sys::fstat(fd_, &st) != 0) {
    sys::unreturnedFailure(path_, errno);
    return errorText(errno);
  }
  return whyReadOnlyAt(dirFd_, base_, &st);
}

std::string DataFile::howChanged() const {
  struct stat st;
  if (sys::fstatAt(dirFd_, base_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? "файл удалён или переименован другой программой"_cp : errorText(errno);
  FileStamp now = FileStamp::of(st);
  // Asked first, because sameContents() is also false for another inode and would give the wrong
  // message.
  if (!now.sameFile(stamp_)) return "на месте файла теперь другой файл"_cp;
  if (!now.sameContents(stamp_)) return "файл изменён другой программой"_cp;
  return "";
}

Replacement DataFile::replace(const std::function<bool(int fd, int& err)>& write) {
  struct stat st;
  if (sys::fstat(fd_, &st) != 0) {
    Replacement r;
    r.error = errorText(errno);
    return r;
  }
  Replacement r = replaceIn(dirFd_, folder_, base_, &st, &stamp_, write);
  // The stamp moves to the file now under the name, so that howChanged() does not take this run's
  // own write for a foreign one.
  if (r.done || !r.oldKept) {
    struct stat now;
    if (sys::fstatAt(dirFd_, base_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0)
      stamp_ = FileStamp::of(now);
    else
      sys::unreturnedFailure(path_, errno);
  }
  return r;
}

bool writeInDataEncoding(int fd, int& err, const TextEncoding& enc,
                         const std::function<bool(bool utf8, const std::function<void(std::string_view)>& seen)>& lines) {
  if (enc.utf8) return lines(true, nullptr);
  Utf8Scan scan;
  std::string head;
  if (!lines(false, [&](std::string_view text) {
        // Gathers the first three bytes, the length of a UTF-8 byte-order mark, across pieces: "a"
        // then "bcd" gives "abc".
        if (head.size() < 3) head += text.substr(0, 3 - head.size());
        scan.feed(text.data(), text.size());
      }))
    return false;
  // For example, the bytes D0 90 are two characters in code page 866 but one well-formed letter in
  // UTF-8.
  if (!scan.readAsUtf8(head)) return true;
  // Both calls are needed: truncating alone leaves the offset at the old end, and seeking alone
  // could leave a tail of the first pass. `lines` must therefore be able to run twice with the
  // same result.
  if (sys::lseek(fd, 0, SEEK_SET) != 0 || sys::ftruncate(fd, 0) != 0) {
    err = errno;
    return false;
  }
  return lines(true, nullptr);
}

}  // namespace kit
