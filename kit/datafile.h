// The data file: whether it can be read or replaced, and its safe
// replacement by the write-back.
#pragma once
#include <functional>
#include <string>

namespace kit {

// True for a file that can be opened for reading (and is no folder).
bool canRead(const std::string& fsPath);

// Why this run may not replace the file (empty when it may): a file without
// a write permission for anyone, or one this user may not write, or a folder
// where no new file can be made.
std::string whyReadOnly(const std::string& fsPath);

struct Replacement {
  bool done = false;     // the file has its new contents
  bool oldKept = true;   // on failure: the old file is as it was
  std::string error;     // on failure: why
};

// Replaces a file by new contents without ever leaving it half written:
// write(fd, err) fills the file under its name with kNewSuffix appended
// (one left by a run cut short is removed first), which takes the old
// file's permissions, reaches the disk, and is renamed over it; then the
// folder reaches the disk. With `followLink` a symbolic link is written
// through, to the file it names, so the link stays a link; without it the
// link itself is replaced.
Replacement replaceFile(const std::string& fsPath, const std::function<bool(int fd, int& err)>& write,
                        bool followLink = true);
// The same; false with `error` set on failure.
bool replaceFile(const std::string& fsPath, const std::function<bool(int fd, int& err)>& write, std::string& error);

}  // namespace kit
