#include "textreader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kit {

namespace {
constexpr std::size_t kBlock = 1 << 16;
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool space(char c) { return blank(c) || c == '\n'; }
}  // namespace

TextReader::~TextReader() {
  if (fd_ >= 0) close(fd_);
}

bool TextReader::open(const std::string& fsPath) {
  if (fd_ >= 0) close(fd_);
  fd_ = ::open(fsPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st;
  if (fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {  // a folder is no text file
    close(fd_);
    fd_ = -1;
    return false;
  }
  buf_.clear();
  pos_ = 0;
  pendingCr_ = false;
  eof_ = false;
  error_ = 0;
  line_ = 1;
  return true;
}

void TextReader::openText(std::string text) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  buf_.clear();
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) buf_ += text[i];
  pos_ = 0;
  eof_ = true;
  error_ = 0;
  line_ = 1;
}

bool TextReader::ensure(std::size_t n) {
  while (buf_.size() - pos_ < n) {
    if (eof_) return false;
    if (pos_ > 0) {
      buf_.erase(0, pos_);
      pos_ = 0;
    }
    char block[kBlock];
    ssize_t got = ::read(fd_, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) error_ = errno;
      eof_ = true;
      if (pendingCr_) buf_ += '\r';
      pendingCr_ = false;
      close(fd_);
      fd_ = -1;
      continue;
    }
    std::size_t i = 0;
    if (pendingCr_) {
      if (block[0] != '\n') buf_ += '\r';
      pendingCr_ = false;
    }
    for (; i < std::size_t(got); ++i) {
      char c = block[i];
      if (c == '\r') {
        if (i + 1 == std::size_t(got)) {
          pendingCr_ = true;  // decided by the next block
          break;
        }
        if (block[i + 1] == '\n') continue;
      }
      buf_ += c;
    }
  }
  return true;
}

void TextReader::skipOne() {
  if (!ensure(1)) return;
  if (at(0) == '\n') ++line_;
  ++pos_;
}

void TextReader::skipLine() {
  while (ensure(1) && at(0) != '\n') ++pos_;
  skipOne();
}

bool TextReader::endOfLine() {
  while (ensure(1) && (at(0) == ' ' || at(0) == '\t' || at(0) == '\r')) ++pos_;
  if (!ensure(1)) return true;
  if (at(0) != '\n') return false;
  skipOne();
  return true;
}

TextReader::Got TextReader::number(long& v, bool crossLines) {
  for (;;) {
    if (!ensure(1)) return End;
    char c = at(0);
    if (blank(c))
      ++pos_;
    else if (c == '\n' && crossLines)
      skipOne();
    else
      break;
  }
  bool neg = false;
  if (at(0) == '-' || at(0) == '+') {
    neg = at(0) == '-';
    ++pos_;
  }
  if (!ensure(1) || at(0) < '0' || at(0) > '9') return Bad;
  long long acc = 0;
  int digits = 0;
  while (ensure(1) && at(0) >= '0' && at(0) <= '9') {
    if (++digits > 18) return Bad;
    acc = acc * 10 + (at(0) - '0');
    ++pos_;
  }
  v = static_cast<long>(neg ? -acc : acc);
  return Ok;
}

TextReader::Got TextReader::column(std::string& s, std::size_t width) {
  s.clear();
  while (s.size() < width && ensure(1) && at(0) != '\n') s += buf_[pos_++];
  return s.find('\0') == std::string::npos ? Ok : Bad;
}

TextReader::Got TextReader::word(std::string& w) {
  while (ensure(1) && space(at(0))) skipOne();
  if (!ensure(1)) return End;
  w.clear();
  while (ensure(1) && !space(at(0))) w += buf_[pos_++];
  return w.find('\0') == std::string::npos ? Ok : Bad;
}

TextReader::Got TextReader::wordOnLine(std::string& w) {
  while (ensure(1) && blank(at(0))) ++pos_;
  if (!ensure(1)) return End;
  if (at(0) == '\n') return Bad;
  return word(w);
}

bool TextReader::atDelimiter() { return !ensure(1) || space(at(0)); }

bool TextReader::onlyBlanksLeft() {
  for (std::size_t i = 0;; ++i) {
    if (!ensure(i + 1)) return true;
    if (!space(at(i))) return false;
  }
}

}  // namespace kit
