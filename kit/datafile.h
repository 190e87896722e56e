// The data file: whether it can be read, and its safe replacement by the
// write-back.
#pragma once
#include <functional>
#include <string>

namespace kit {

// True for a file that can be opened for reading (and is no folder).
bool canRead(const std::string& fsPath);

// Replaces a file by new contents without ever leaving it half written:
// write(fd, err) fills a new file beside it, which takes the old file's
// permissions and is renamed over it. On failure the old file is untouched
// and `error` says why.
bool replaceFile(const std::string& fsPath, const std::function<bool(int fd, int& err)>& write, std::string& error);

}  // namespace kit
