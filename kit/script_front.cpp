#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "cp866.h"
#include "frontends.h"

namespace kit {
namespace {

class ScriptFrontend : public Frontend {
 public:
  ScriptFrontend(int inFd, int outFd) : in_(inFd), out_(outFd) {}

  int readKey(const Screen& s) override {
    show(s);
    for (;;) {
      unsigned char b;
      if (!nextByte(b)) throw InputEnded(0);
      if (b == '\n' && lastCr_) {
        lastCr_ = false;
        continue;
      }
      lastCr_ = b == '\r';
      if (b == '\r' || b == '\n') return kEnter;
      if (b == 127 || b == 8) return kBackspace;
      if (b < 0x80) return b;
      char32_t u;
      if (!dec_.feed(b, u)) continue;
      int c = unicodeToCp866(u);
      return c < 0 ? kNoKey : c;
    }
  }

  void finish(const Screen& s) override { show(s); }

 private:
  bool nextByte(unsigned char& b) {
    if (ended_) return false;
    for (;;) {
      if (int sig = pendingSignal()) throw InputEnded(sig);
      pollfd p{in_, POLLIN, 0};
      int r = poll(&p, 1, 500);
      if (r < 0 && errno == EINTR) continue;
      if (r == 0) continue;
      ssize_t n = read(in_, &b, 1);
      if (n == 1) return true;
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      ended_ = true;
      return false;
    }
  }

  void show(const Screen& s) {
    if (s.version() == shown_) return;
    shown_ = s.version();
    std::string text = "=== screen ===\n" + s.textUtf8();
    std::size_t off = 0;
    while (off < text.size()) {
      ssize_t n = write(out_, text.data() + off, text.size() - off);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      off += std::size_t(n);
    }
  }

  int in_, out_;
  bool ended_ = false;
  bool lastCr_ = false;
  uint64_t shown_ = ~uint64_t(0);
  Utf8Decoder dec_;
};

}  // namespace

std::unique_ptr<Frontend> makeScriptFrontend(int inFd, int outFd) {
  return std::make_unique<ScriptFrontend>(inFd, outFd);
}

}  // namespace kit
