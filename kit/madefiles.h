// The list of the files a run makes in its folders (its group files, the
// scratch file, the new contents of a file being replaced), each with its
// inode, kept in the working folder beside the run's lock. A run that ends
// in order removes its files and the list. A run cut short (kill -9, a
// power cut) leaves both; the next run that holds the folder's lock removes
// what the list names, and only that: a file is taken for the killed run's
// own only while it is still the very file (device and inode) the list
// names.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace kit {

inline constexpr const char* kMadeList = "tmp.lst";

class MadeFiles {
 public:
  // What the list of a run cut short named, dealt with.
  struct Left {
    std::vector<std::string> removed;  // the files still there, removed
    std::vector<std::string> failed;   // ... that could not be removed, with the reason (code page 866)
    bool listFailed = false;           // the list itself could not be read or removed (reason in failed)
  };
  // With the working folder's lock held, before anything is made.
  Left cleanUpAfterKilledRun();
  // Starts this run's list (anew); false with errno in `err`.
  bool start(int& err);
  // Notes a file this run made (a path as the run names it: relative to
  // the working folder, or absolute). Without a started list it does
  // nothing; false with errno in `err` when the note could not be written.
  bool add(const std::string& fsPath, dev_t dev, ino_t ino, int& err);
  // Makes the new file `name` in the folder `dir` (opened with `access`,
  // O_WRONLY or O_RDWR, and `mode`), never replacing anything (EEXIST when
  // the name is taken), and notes it as `listedPath` before it has its name,
  // so that no kill leaves it unlisted (where the file system can make a
  // file without a name; elsewhere just after). A descriptor, or -1 with
  // errno in `err`.
  // `made` gets the new file's status.
  int create(int dir, const std::string& name, const std::string& listedPath, int access, mode_t mode, int& err,
             struct stat* made = nullptr);
  // Removes the list at the end of an orderly run; false with errno in `err`.
  // With `keep` (files of the run could not be removed) the list stays, so
  // that the next run removes them.
  bool finish(int& err, bool keep = false);
  bool started() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The one list of the run.
MadeFiles& madeFiles();

// A name beside `fsPath` that no run of the suite ever makes or removes:
// "<path>.kept-<date>-<time>-<pid>" (and a count when that is taken).
std::string keptAsideName(const std::string& fsPath);

}  // namespace kit
