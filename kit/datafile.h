// The data file: whether it can be read or replaced, and its safe
// replacement by the write-back.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "lock.h"
#include "textreader.h"

namespace kit {

// True for a regular file that can be opened for reading.
bool canRead(const std::string& fsPath);

// What identifies a file and its contents as a run found them: the same
// device and inode, size, modification and change times (nanoseconds).
struct FileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};
  nlink_t links = 1;
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  static FileStamp of(const struct stat& st);
  bool sameFile(const FileStamp& o) const { return dev == o.dev && ino == o.ino; }
  bool sameContents(const FileStamp& o) const;
};

// Why this run may not replace the file (empty when it may): a file without
// a write permission for anyone, or one this user may not write, a folder
// where no new file can be made, or a file of another owner in a folder
// where only owners may replace their files (the sticky bit).
std::string whyReadOnly(const std::string& fsPath);

struct Replacement {
  bool done = false;     // the file has its new contents
  bool oldKept = true;   // on failure: the old file is as it was
  bool changedMeanwhile = false;  // not replaced: the file is not the one the run loaded
  std::string error;     // on failure: why (code page 866)
  std::string warning;   // done, but this went wrong (code page 866)
};

// Replaces a file by new contents without ever leaving it half written:
// write(fd, err) fills the file under its name with kNewSuffix appended,
// which takes the old file's permissions, reaches the disk, and is renamed
// over it; then the folder reaches the disk. A file already under the new
// name is no file of this run (a killed run's are removed at the start):
// it is left alone and nothing is replaced. With `followLink` a symbolic
// link is written through, to the file it names; without it the link
// itself is replaced.
Replacement replaceFile(const std::string& fsPath, const std::function<bool(int fd, int& err)>& write,
                        bool followLink = true);

// The same; false with `error` set on failure.
bool replaceFile(const std::string& fsPath, const std::function<bool(int fd, int& err)>& write, std::string& error);

// A new file beside others: `fsPath`, or when that name is taken
// "<fsPath>.1", "<fsPath>.2", ...; never replacing anything. The name it was
// written under in `written`.
Replacement writeNewFile(const std::string& fsPath, const std::function<bool(int fd, int& err)>& write,
                         std::string& written);

// Writes a data file's lines in the encoding it was loaded in, so that the
// next load reads the same records: lines(utf8, seen) writes every line into
// `fd` from its start, in UTF-8 or in code page 866, showing `seen` each
// piece written (when given). A code-page-866 file whose lines happen to be
// well-formed UTF-8 as a whole (or begin with its byte-order mark) would be
// read as UTF-8: it is emptied and written again in UTF-8, which reads back
// to the same records. False with errno in `err` on failure.
bool writeInDataEncoding(int fd, int& err, const TextEncoding& enc,
                         const std::function<bool(bool utf8, const std::function<void(std::string_view)>& seen)>& lines);

// The data file of a run, from the start to the write-back: its name
// resolved once (every link followed), its folders and the file itself
// locked against a second run (through any name), and what it was when the
// run loaded it. The write-back reaches it through the locked folder only
// and replaces it only while it still is that file with those contents.
class DataFile {
 public:
  enum class Opened {
    Ok,
    CannotOpen,  // missing, unreadable, or no regular file (why in `err`: errno or kNotRegular)
    FolderBusy,  // another run holds a folder of it
    FileBusy,    // another run has the file itself (under this or another name)
    LockFailed,  // a lock could not be taken (errno in `err`)
  };
  DataFile() = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
  ~DataFile();

  Opened open(const std::string& fsPath, DirLocks& locks, int& err);
  // The file as the load reads it (from its start, through the held descriptor).
  FileSource source() const { return FileSource(path_, fd_); }
  const FileStamp& stamp() const { return stamp_; }
  // The file's other names (hard links), which the write-back leaves with
  // the old records.
  unsigned long otherNames() const { return stamp_.links > 1 ? (unsigned long)(stamp_.links - 1) : 0; }
  std::string whyReadOnly() const;
  // Empty while the name still stands for the file as loaded; otherwise what
  // happened to it (code page 866).
  std::string howChanged() const;
  // The write-back: as replaceFile, but only over the loaded file. The
  // remaining window: a writer that takes no lock and writes between the
  // last check and the rename (or into a descriptor it held open) is lost.
  Replacement replace(const std::function<bool(int fd, int& err)>& write);
  // Gives the file back (its lock with it) at the end of the run.
  void close();

 private:
  std::string path_;   // as the run names it
  std::string folder_; // the real folder (every link followed)
  std::string base_;   // the file's name in it
  int dirFd_ = -1;     // the locked folder (held by the locks)
  int fd_ = -1;        // the file, locked
  FileStamp stamp_;
};

}  // namespace kit
