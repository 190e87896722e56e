#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string>

#include "cp866.h"
#include "frontends.h"
#include "keys.h"

namespace kit {
namespace {

class ScriptFrontend : public Frontend {
 public:
  ScriptFrontend(int inFd, int outFd) : in_(inFd), out_(outFd) {}

  int readKey(const Screen& s) override {
    show(s);
    while (queued_.empty()) {
      unsigned char b;
      if (!nextByte(b)) throw InputEnded(0);
      char32_t u[2];
      int n = dec_.feed(b, u);
      for (int i = 0; i < n; ++i) take(u[i]);
    }
    int k = queued_.front();
    queued_.pop_front();
    return k;
  }

  void finish(const Screen& s) override { show(s); }

 private:
  // Every byte goes through the decoder, so an ASCII byte in the middle of a
  // sequence ends it instead of being passed around it. A refused sequence is
  // no key at all: it neither answers a wait for any key nor reaches a field.
  void take(char32_t u) {
    if (u == Utf8Decoder::kRefused) return;
    bool afterCr = lastCr_;
    lastCr_ = u == '\r';
    if (u == '\n' && afterCr) return;  // CR LF is one Enter
    queued_.push_back(keyOfCharacter(u));
  }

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
  std::deque<int> queued_;  // keys decoded and not yet read
};

}  // namespace

std::unique_ptr<Frontend> makeScriptFrontend(int inFd, int outFd) {
  return std::make_unique<ScriptFrontend>(inFd, outFd);
}

}  // namespace kit
