#include "openfailure.h"

#include "sys.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cp.h"
#include "cp866.h"
#include "failure.h"
#include "textreader.h"
#include "workfiles.h"

namespace kit {

namespace {

constexpr std::size_t kEntriesLooked = 512;  // entries of a folder looked at
constexpr std::size_t kBytesRead = 4096;      // bytes of a file read
constexpr int kRecordsTried = 3;              // records its first lines must give

// The bytes a record of `layout` takes.
std::size_t recordBytes(const LayoutBase& layout) {
  std::size_t n = 1;
  for (const Column& c : layout.columns()) n = std::max(n, c.offset + c.size);
  return n;
}

// The first bytes of a regular file in the folder `dir`, or false.
bool headOf(int dir, const char* name, std::string& text) {
  struct stat st;
  if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
  int fd = sys::openAt(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  if (sys::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    sys::close(fd);
    return false;
  }
  text.assign(kBytesRead, '\0');
  std::size_t got = 0;
  while (got < kBytesRead) {
    ssize_t n = sys::read(fd, text.data() + got, kBytesRead - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += std::size_t(n);
  }
  sys::close(fd);
  text.resize(got);
  // A file longer than what was read: its last line, maybe cut, is left out.
  if (got == kBytesRead) {
    std::size_t nl = text.rfind('\n');
    text.resize(nl == std::string::npos ? 0 : nl + 1);
  }
  return !text.empty();
}

// Whether the text begins with records of `layout` and holds no line that
// is not one before the last of them tried.
bool readsAsData(const std::string& text, const LayoutBase& layout) {
  TextReader in;
  in.openText(text);
  std::vector<char> rec(recordBytes(layout));
  int ok = 0;
  for (int i = 0; i < kRecordsTried; ++i) {
    long badLine = 0;
    TextReader::Got g = layout.read(in, rec.data(), rec.size(), badLine);
    if (g == TextReader::Bad) return false;
    if (g == TextReader::End) break;
    ++ok;
  }
  return ok > 0;
}

}  // namespace

int whyNotOpened(const std::string& fsPath, bool& notRegular) {
  // The reader's own opening (no blocking, regular files only) decides.
  notRegular = false;
  int why = 0;
  int fd = openRegular(FileSource(fsPath), why);
  if (fd >= 0) {
    sys::close(fd);
    return 0;
  }
  if (why != kNotRegular) return why;
  struct stat st;
  if (sys::stat(fsPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EISDIR;
  notRegular = true;
  return 0;
}

std::vector<std::string> lookAlikeDataFiles(const std::string& folder, const LayoutBase& layout,
                                            const std::string& skip, std::size_t most) {
  std::vector<std::string> found;
  int dirFd = sys::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  DIR* d = dirFd < 0 ? nullptr : sys::fdopendir(dirFd);
  if (!d && dirFd >= 0) sys::close(dirFd);
  if (!d) return found;
  int dir = dirfd(d);
  std::string head;
  for (std::size_t looked = 0; looked < kEntriesLooked; ++looked) {
    errno = 0;
    const dirent* e = sys::readdir(d);
    if (!e) break;
    std::string name = e->d_name;
    if (name.empty() || name[0] == '.' || name == skip || isKeptName(name)) continue;
    if (name.size() > std::string(kSaveSuffix).size() &&
        name.compare(name.size() - std::string(kSaveSuffix).size(), std::string::npos, kSaveSuffix) == 0)
      continue;  // a run's saved records: not what was meant
    if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN) continue;
    if (headOf(dir, name.c_str(), head) && readsAsData(head, layout)) found.push_back(name);
  }
  sys::closedir(d);
  std::sort(found.begin(), found.end());
  if (found.size() > most) found.resize(most);
  return found;
}

std::string openFailureLine(const std::string& program, const std::string& typed, const std::string& fsPath, int err,
                            bool notRegular, const LayoutBase* layout) {
  std::string reason = notRegular ? std::string("не обычный файл"_cp) : errorText(err);
  std::string line = utf8ToCp866(program) + ": файл данных "_cp + typed + " не открыт: "_cp + reason + ".";
  if (layout) {
    std::vector<std::string> alike = lookAlikeDataFiles(folderOf(fsPath), *layout, baseOf(fsPath));
    if (!alike.empty()) {
      std::string names;
      for (const std::string& n : alike) names += (names.empty() ? "" : ", ") + utf8ToCp866(n);
      line += " Похожи на файл данных в "_cp + (folderOf(fsPath) == "." ? std::string("этой папке"_cp)
                                                                          : "папке "_cp + utf8ToCp866(folderOf(fsPath))) +
              ": " + names + ".";
    }
  }
  return line + "\n";
}

}  // namespace kit
