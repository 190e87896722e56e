#include "console.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <streambuf>

#include "cp866.h"
#include "frontends.h"

namespace kit {
namespace {

Screen g_screen;
Frontend* g_frontend = nullptr;
std::unique_ptr<Frontend> g_owned;
bool g_started = false;
std::string g_afterword;
std::streambuf* g_coutBuf = nullptr;
volatile std::sig_atomic_t g_signal = 0;

class ScreenBuf : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) g_screen.put(static_cast<unsigned char>(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) g_screen.put(static_cast<unsigned char>(s[i]));
    return n;
  }
};

ScreenBuf g_screenBuf;

extern "C" void onSignal(int sig) { g_signal = sig; }

// A file grown past the size limit is a failed write (EFBIG), said like any
// other; the signal that comes with it is the kernel's, sent as if by this
// process. The same signal sent by someone else ends the run.
extern "C" void onFileSize(int sig, siginfo_t* info, void*) {
  if (info && info->si_code == SI_USER && info->si_pid != getpid()) g_signal = sig;
}

void installSignals() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no restart: a blocked wait returns and looks at the flag
  // Every signal whose default would kill the program with its group files
  // left and the terminal taken ends the run in order instead.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM})
    sigaction(sig, &sa, nullptr);
  struct sigaction fs;
  std::memset(&fs, 0, sizeof fs);
  fs.sa_sigaction = onFileSize;
  sigemptyset(&fs.sa_mask);
  fs.sa_flags = SA_SIGINFO | SA_RESTART;
  sigaction(SIGXFSZ, &fs, nullptr);
}

void endAtExit() { consoleEnd(); }

}  // namespace

int pendingSignal() { return g_signal; }

std::ostream outScr(&g_screenBuf);
TypedInput Cin;
TypedInput StdIn;

Screen& screen() { return g_screen; }

void consoleStart(Frontend* fe) {
  g_frontend = fe;
  g_coutBuf = std::cout.rdbuf(&g_screenBuf);
  if (!g_started) {
    g_started = true;
    installSignals();
    std::atexit(endAtExit);
  }
}

void consoleStart() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
    g_owned = makeCursesFrontend();
  else
    g_owned = makeScriptFrontend(STDIN_FILENO, STDOUT_FILENO);
  consoleStart(g_owned.get());
}

void consoleEnd() {
  if (!g_frontend) return;
  std::cout.flush();
  outScr.flush();
  Frontend* fe = g_frontend;
  g_frontend = nullptr;
  fe->finish(g_screen);
  if (g_coutBuf) std::cout.rdbuf(g_coutBuf);
  g_coutBuf = nullptr;
  if (!g_afterword.empty()) {
    std::string text = cp866ToUtf8(g_afterword);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    g_afterword.clear();
  }
  g_owned.reset();
}

void afterwordCp866(const std::string& text) {
  g_afterword += text;
  if (!text.empty() && text.back() != '\n') g_afterword += '\n';
}

void clrscr() { g_screen.clrscr(); }
void clreol() { g_screen.clreol(); }
void gotoxy(int x, int y) { g_screen.gotoxy(x, y); }
int wherex() { return g_screen.wherex(); }
int wherey() { return g_screen.wherey(); }
void textcolor(int c) { g_screen.textcolor(c); }
void textbackground(int c) { g_screen.textbackground(c); }
void window(int left, int top, int right, int bottom) { g_screen.window(left, top, right, bottom); }
void cputs(const std::string& s) { g_screen.write(s); }

int getch() {
  std::cout.flush();
  outScr.flush();
  if (!g_frontend) throw InputEnded(0);
  if (g_signal) throw InputEnded(g_signal);
  return g_frontend->readKey(g_screen);
}

// ---- typed input ----

void TypedInput::typeLine(std::size_t limit, bool wordLimit) {
  std::string buf;
  for (;;) {
    int k = getch();
    if (k == kEnter) {
      g_screen.put('\n');
      break;
    }
    if (k == kBackspace) {
      if (!buf.empty()) {
        buf.pop_back();
        g_screen.eraseBack();
      }
      continue;
    }
    bool room = buf.size() < limit && buf.size() < kTypedMax;
    if (wordLimit) {
      std::size_t start = buf.find_first_not_of(' ');
      bool inFirstWord = start == std::string::npos || buf.find(' ', start) == std::string::npos;
      std::size_t wordLength = start == std::string::npos ? 0 : buf.size() - start;
      room = buf.size() < kTypedMax && (k == ' ' || !inFirstWord || wordLength < limit);
    }
    if (k >= 32 && k != 127 && k <= 255 && room) {
      buf += char(k);
      g_screen.put(static_cast<unsigned char>(k));
    }
  }
  pending_ += buf;
  pending_ += '\n';
}

std::string TypedInput::word(std::size_t max, bool keepRest) {
  for (;;) {
    std::size_t i = pending_.find_first_not_of(" \t\n");
    if (i == std::string::npos) {
      pending_.clear();
      typeLine(max, true);
      continue;
    }
    pending_.erase(0, i);
    std::size_t j = pending_.find_first_of(" \t\n");
    std::string w = pending_.substr(0, j);
    pending_.erase(0, j);
    if (!keepRest) dropLine();
    if (w.size() > max) w.resize(max);
    return w;
  }
}

std::string TypedInput::line(std::size_t max, Rest rest) {
  if (!pending_.empty()) {
    std::size_t nl = pending_.find('\n');
    if (pending_.find_first_not_of(" \t") >= nl) pending_.erase(0, nl == std::string::npos ? nl : nl + 1);
  }
  if (pending_.empty()) typeLine(rest == Rest::Refuse ? max : kTypedMax);
  std::size_t nl = pending_.find('\n');
  std::string l = pending_.substr(0, nl);
  if (rest == Rest::Keep && l.size() > max) {
    pending_.erase(0, max);  // the rest of the line, with its line end, is still to be read
    l.resize(max);
    return l;
  }
  pending_.erase(0, nl == std::string::npos ? nl : nl + 1);
  if (rest != Rest::Ask && l.size() > max) l.resize(max);
  return l;
}

long TypedInput::number(bool keepRest) {
  std::string w = word(kLineLimit, keepRest);
  std::size_t i = 0;
  bool neg = false;
  if (i < w.size() && (w[i] == '-' || w[i] == '+')) neg = w[i++] == '-';
  if (i >= w.size() || w[i] < '0' || w[i] > '9') {
    dropLine();
    return 0;
  }
  long v = 0;
  for (; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i) v = (v * 10 + (w[i] - '0')) % 100000000000L;
  return neg ? -v : v;
}

}  // namespace kit
