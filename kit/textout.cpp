/*
 * Turns code page 866 text into the bytes of the file. Text comes in through overflow() or
 * xsputn(), is converted as it is added to held_, and drain() passes it to the descriptor. Once
 * error_ is set, begin() turns new text away until attach() resets it.
 */
#include "textout.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sys.h"

namespace kit {

namespace {
// A threshold, not a cap: the size is checked after appending, so a long run can take held_ past
// it.
constexpr std::size_t kHold = 1 << 14;
}

bool CrLfBuf::begin() {
  if (fd_ < 0 || error_ != 0) return false;
  wrote = true;
  if (bomPending) {
    bomPending = false;
    held_ += kUtf8Bom;
  }
  return true;
}

bool CrLfBuf::put(char c) {
  if (!begin()) return false;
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
    ssize_t w = sys::write(fd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    p += w;
    n -= std::size_t(w);
  }
  // Cleared after a failure too: the unwritten rest is dropped, so close() does not try it again.
  held_.clear();
  return error_ == 0;
}

CrLfBuf::int_type CrLfBuf::overflow(int_type c) {
  // eof carries no character, and returning it would signal failure.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  return put(traits_type::to_char_type(c)) ? c : traits_type::eof();
}

// Runs of characters that need no change go on whole; a line end (and, in
// UTF-8, a character past ASCII) is put in its written form between them.
std::streamsize CrLfBuf::xsputn(const char* s, std::streamsize n) {
  if (n <= 0 || !begin()) return 0;
  std::size_t total = std::size_t(n), done = 0;
  while (done < total) {
    const char* p = s + done;
    std::size_t left = total - done, k = 0;
    if (utf8) {
      while (k < left && p[k] != '\n' && static_cast<unsigned char>(p[k]) < 0x80) ++k;
    } else {
      const void* nl = std::memchr(p, '\n', left);
      k = nl ? std::size_t(static_cast<const char*>(nl) - p) : left;
    }
    held_.append(p, k);
    done += k;
    if (done < total) {
      unsigned char b = static_cast<unsigned char>(s[done]);
      if (b == '\n') {
        held_ += "\r\n";
      } else {
        char u[3];
        held_.append(u, utf8Form(b, u));
      }
      ++done;
    }
    if (held_.size() >= kHold && !drain()) return std::streamsize(done);
  }
  // Counts characters taken, not bytes held: "ab\n" returns 3 but adds 4 bytes.
  return n;
}

bool CrLfBuf::close() {
  if (fd_ < 0) return true;
  bool ok = drain();
  // The descriptor is closed even when drain() failed, but then the earlier errno is kept.
  if (sys::close(fd_) != 0 && ok) {
    error_ = errno;
    ok = false;
  }
  fd_ = -1;
  return ok;
}

void TextOut::open(const std::string& path) {
  int fd = sys::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  attach(fd);
  // Set after attach(), whose clear() would wipe it.
  if (fd < 0) setstate(std::ios::failbit);
}

}  // namespace kit
