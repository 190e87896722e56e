#include "textout.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kit {

namespace {
constexpr std::size_t kHold = 1 << 14;
}

bool CrLfBuf::put(char c) {
  if (fd_ < 0 || error_ != 0) return false;
  wrote = true;
  if (bomPending) {
    bomPending = false;
    held_ += kUtf8Bom;
  }
  if (c == '\n') held_ += '\r';
  unsigned char b = static_cast<unsigned char>(c);
  if (utf8 && b >= 0x80) {
    char u[3];
    held_.append(u, utf8Form(b, u));
  } else {
    held_ += c;
  }
  return held_.size() < kHold || drain();
}

bool CrLfBuf::drain() {
  if (fd_ < 0) return held_.empty();
  const char* p = held_.data();
  std::size_t n = held_.size();
  while (n > 0 && error_ == 0) {
    ssize_t w = ::write(fd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    p += w;
    n -= std::size_t(w);
  }
  held_.clear();
  return error_ == 0;
}

CrLfBuf::int_type CrLfBuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  return put(traits_type::to_char_type(c)) ? c : traits_type::eof();
}

std::streamsize CrLfBuf::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i)
    if (!put(s[i])) return i;
  return n;
}

bool CrLfBuf::close() {
  if (fd_ < 0) return true;
  bool ok = drain();
  if (::close(fd_) != 0 && ok) {
    error_ = errno;
    ok = false;
  }
  fd_ = -1;
  return ok;
}

void TextOut::open(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  attach(fd);
  if (fd < 0) setstate(std::ios::failbit);
}

}  // namespace kit
