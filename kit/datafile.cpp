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

namespace kit {

bool canRead(const std::string& fsPath) {
  struct stat st;
  if (stat(fsPath.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;  // a folder is no text file
  return std::ifstream(fsPath, std::ios::binary).is_open();
}

bool TextReader::open(const std::string& fsPath) {
  if (!canRead(fsPath)) return false;
  std::ifstream f(fsPath, std::ios::binary);
  if (!f) return false;
  std::string raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  openText(std::move(raw));
  return true;
}

void TextReader::openText(std::string raw) {
  text_.clear();
  text_.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text_ += raw[i];
  }
  pos_ = 0;
  line_ = 1;
}

void TextReader::skipOne() {
  if (pos_ >= text_.size()) return;
  if (text_[pos_] == '\n') ++line_;
  ++pos_;
}

void TextReader::skipLine() {
  while (!atEnd() && text_[pos_] != '\n') ++pos_;
  skipOne();
}

TextReader::Got TextReader::number(long& v, bool crossLines) {
  for (;;) {
    if (atEnd()) return End;
    char c = text_[pos_];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++pos_;
    } else if (c == '\n' && crossLines) {
      skipOne();
    } else {
      break;
    }
  }
  std::size_t p = pos_;
  bool neg = false;
  if (text_[p] == '-' || text_[p] == '+') neg = text_[p++] == '-';
  if (p >= text_.size() || text_[p] < '0' || text_[p] > '9') return Bad;
  long long acc = 0;
  while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
    acc = acc * 10 + (text_[p] - '0');
    if (acc > LONG_MAX / 10) return Bad;
    ++p;
  }
  pos_ = p;
  v = static_cast<long>(neg ? -acc : acc);
  return Ok;
}

std::string TextReader::columnText(std::size_t width) {
  std::string s;
  while (s.size() < width && pos_ < text_.size() && text_[pos_] != '\n') s += text_[pos_++];
  return s;
}

TextReader::Got TextReader::word(std::string& w) {
  while (!atEnd() && std::strchr(" \t\r\n\f\v", text_[pos_])) skipOne();
  if (atEnd()) return End;
  w.clear();
  while (!atEnd() && !std::strchr(" \t\r\n\f\v", text_[pos_])) w += text_[pos_++];
  return Ok;
}

bool TextReader::onlyBlanksLeft() const {
  for (std::size_t p = pos_; p < text_.size(); ++p)
    if (!std::strchr(" \t\r\n\f\v", text_[p])) return false;
  return true;
}

bool replaceFile(const std::string& fsPath, const std::string& contents, std::string& error) {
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
    error = std::strerror(errno);
    return false;
  }
  auto fail = [&](int err) {
    close(fd);
    unlink(name.data());
    error = std::strerror(err);
    return false;
  };
  std::size_t off = 0;
  while (off < contents.size()) {
    ssize_t n = write(fd, contents.data() + off, contents.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    off += std::size_t(n);
  }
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
    error = std::strerror(err);
    return false;
  }
  if (rename(name.data(), target.c_str()) != 0) {
    int err = errno;
    unlink(name.data());
    error = std::strerror(err);
    return false;
  }
  return true;
}

}  // namespace kit
