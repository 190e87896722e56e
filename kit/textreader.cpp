#include "textreader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kit {

namespace {
constexpr std::size_t kBlock = 1 << 16;
// ' ', '\t', '\v', '\f' and '\r'.
bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r' && c != '\n'); }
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
  pos_ = end_ = 0;
  eof_ = false;
  error_ = 0;
  line_ = 1;
  return true;
}

void TextReader::openText(std::string text) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  buf_ = std::move(text);
  pos_ = 0;
  end_ = buf_.size();
  eof_ = true;
  error_ = 0;
  line_ = 1;
}

bool TextReader::fill(std::size_t n) {
  while (end_ - pos_ < n) {
    if (eof_) return false;
    if (pos_ > 0) {
      std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
      end_ -= pos_;
      pos_ = 0;
    }
    std::size_t need = end_ + kBlock + 1;  // and the NUL after the text
    if (buf_.size() < need) buf_.resize(need > 2 * buf_.size() ? need : 2 * buf_.size());
    ssize_t got = ::read(fd_, buf_.data() + end_, kBlock);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) error_ = errno;
      eof_ = true;
      close(fd_);
      fd_ = -1;
    } else {
      end_ += std::size_t(got);
    }
    buf_[end_] = '\0';
  }
  return true;
}

void TextReader::skipOne() {
  if (!ensure(1)) return;
  if (at(0) == '\r' && ensure(2) && at(1) == '\n') ++pos_;  // CR LF: one line end
  if (at(0) == '\n') ++line_;
  ++pos_;
}

void TextReader::skipLine() {
  for (;;) {
    if (!ensure(1)) return;
    const void* nl = std::memchr(buf_.data() + pos_, '\n', end_ - pos_);
    if (nl) {
      pos_ = std::size_t(static_cast<const char*>(nl) - buf_.data()) + 1;
      ++line_;
      return;
    }
    pos_ = end_;
  }
}

bool TextReader::endOfLine() {
  while (ensure(1) && (at(0) == ' ' || at(0) == '\t' || at(0) == '\r')) ++pos_;
  if (!ensure(1)) return true;
  if (at(0) != '\n') return false;
  ++line_;
  ++pos_;
  return true;
}

TextReader::Got TextReader::word(std::string& w) {
  while (ensure(1) && space(at(0))) skipOne();
  if (!ensure(1)) return End;
  std::size_t k = 0;
  while (ensure(k + 1) && !space(at(k))) ++k;
  const char* p = buf_.data() + pos_;
  w.assign(p, k);
  pos_ += k;
  return std::memchr(p, '\0', k) ? Bad : Ok;
}

bool TextReader::onlyBlanksLeft() {
  for (std::size_t i = 0;; ++i) {
    if (!ensure(i + 1)) return true;
    if (!space(at(i))) return false;
  }
}

}  // namespace kit
