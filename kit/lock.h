// One run per directory: an exclusive lock on the directory itself (on a
// descriptor of the directory, so that no file is made for it), held to the
// end of the run. Every program of the suite takes it on its working
// directory, and on the directories its data file lives in.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace kit {

class DirLocks {
 public:
  enum Result {
    Taken,  // this run holds the directory now (or held it already)
    Busy,   // another run holds it
    Failed, // the directory could not be opened or locked (errno in err)
  };

  DirLocks() = default;
  DirLocks(const DirLocks&) = delete;
  DirLocks& operator=(const DirLocks&) = delete;
  ~DirLocks() { releaseAll(); }

  // Locks the directory `fsDir` without waiting. With `heldFd`, the
  // descriptor of the locked directory (owned by the locks, open until
  // releaseAll()).
  Result take(const std::string& fsDir, int& err, int* heldFd = nullptr);
  // Gives every lock back (the end of the process does the same).
  void releaseAll();

 private:
  struct Held {
    int fd;
    dev_t dev;
    ino_t ino;
  };
  std::vector<Held> held_;
};

}  // namespace kit
