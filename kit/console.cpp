#include "cp.h"
#include "console.h"

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <streambuf>

#include "cp866.h"
#include "frontends.h"
#include "sys.h"
#include "textout.h"

namespace kit {
namespace {

Screen g_screen;
Frontend* g_frontend = nullptr;
std::unique_ptr<Frontend> g_owned;
bool g_started = false;
std::string g_afterword;
std::streambuf* g_coutBuf = nullptr;
volatile std::sig_atomic_t g_signal = 0;

// The screen's stream buffer. Single characters (a field's padding) gather
// in a small buffer that reaches the screen at the end of every output
// operation (the streams on it are unit-buffered) and before anything else
// looks at or changes the screen.
class ScreenBuf : public std::streambuf {
 public:
  ScreenBuf() { setp(buf_, buf_ + sizeof buf_); }
  void drain() {
    if (pptr() == pbase()) return;
    g_screen.write(std::string_view(pbase(), std::size_t(pptr() - pbase())));
    setp(buf_, buf_ + sizeof buf_);
  }

 protected:
  int_type overflow(int_type c) override {
    drain();
    if (!traits_type::eq_int_type(c, traits_type::eof())) g_screen.put(static_cast<unsigned char>(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    drain();
    g_screen.write(std::string_view(s, std::size_t(n)));
    return n;
  }
  int sync() override {
    drain();
    return 0;
  }

 private:
  char buf_[256];
};

ScreenBuf g_screenBuf;
void drainScreen() { g_screenBuf.drain(); }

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
  // A file call cut short by one of them is not tried again: the run ends.
  sys::setInterruptCheck([] { return g_signal != 0; });
}

void endAtExit() { consoleEnd(); }

}  // namespace

int pendingSignal() { return g_signal; }

std::ostream outScr(&g_screenBuf);
namespace {
struct UnitBuffered {
  UnitBuffered() { outScr.setf(std::ios::unitbuf); }
} g_outScrUnitBuffered;
}  // namespace

Screen& screen() {
  drainScreen();
  return g_screen;
}

std::vector<std::string> drawOffScreen(const std::function<void()>& draw) {
  g_screen.reset();
  std::streambuf* was = std::cout.rdbuf(&g_screenBuf);
  struct Restore {
    std::streambuf* buf;
    ~Restore() {
      std::cout.flush();
      outScr.flush();
      std::cout.rdbuf(buf);
    }
  };
  std::vector<std::string> rows;
  {
    Restore r{was};
    draw();
  }
  for (int row = 0; row < Screen::kRows; ++row) rows.push_back(g_screen.rowText(row));
  g_screen.reset();
  return rows;
}

void consoleStart(Frontend* fe) {
  g_frontend = fe;
  g_coutBuf = std::cout.rdbuf(&g_screenBuf);
  std::cout.setf(std::ios::unitbuf);
  if (!g_started) {
    g_started = true;
    installSignals();
    std::atexit(endAtExit);
  }
}

void consoleStart() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    if (!terminalCanPositionCursor()) {
      // Nothing could be shown where it belongs: the run ends before it has
      // touched any file. Keys piped in still give a scripted run.
      const char* term = std::getenv("TERM");
      std::string msg = std::string(program_invocation_short_name) + ": "_cp +
                        (term && *term ? std::string("TERM=") + term : std::string("TERM не задан"_cp)) +
                        ": терминал не умеет ставить курсор; нужен полноэкранный терминал.\n"_cp;
      std::string text = inLocaleEncoding(msg);
      std::fwrite(text.data(), 1, text.size(), stderr);
      std::fflush(stderr);
      std::exit(1);
    }
    g_owned = makeCursesFrontend();
  } else {
    g_owned = makeScriptFrontend(STDIN_FILENO, STDOUT_FILENO);
  }
  consoleStart(g_owned.get());
}

void consoleEnd() {
  if (!g_frontend) return;
  std::cout.flush();
  outScr.flush();
  Frontend* fe = g_frontend;
  g_frontend = nullptr;
  fe->finish(g_screen);
  drainScreen();
  if (g_coutBuf) {
    std::cout.rdbuf(g_coutBuf);
    std::cout.unsetf(std::ios::unitbuf);
  }
  g_coutBuf = nullptr;
  if (!g_afterword.empty()) {
    std::string text = inLocaleEncoding(g_afterword);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    g_afterword.clear();
  }
  g_owned.reset();
}

namespace {

// The character set of the user's locale, whatever the program set since.
const std::string& userCodeset() {
  static const std::string cs = [] {
    std::string saved = std::setlocale(LC_CTYPE, nullptr);
    std::string set;
    if (std::setlocale(LC_CTYPE, "")) set = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, saved.c_str());
    return set;
  }();
  return cs;
}

}  // namespace

std::string inLocaleEncoding(std::string_view cp866) { return utf8InLocaleEncoding(cp866ToUtf8(cp866)); }

std::string utf8InLocaleEncoding(std::string utf8) {
  const std::string& cs = userCodeset();
  // UTF-8 also where the locale's set has no Cyrillic at all (the C locale's
  // ASCII): the screen itself is drawn in UTF-8 there.
  if (cs.empty() || cs == "UTF-8" || cs == "ANSI_X3.4-1968") return utf8;
  iconv_t cd = iconv_open((cs + "//TRANSLIT").c_str(), "UTF-8");
  if (cd == iconv_t(-1)) return utf8;
  std::string out;
  char* in = utf8.data();
  std::size_t inLeft = utf8.size();
  char buf[256];
  while (inLeft > 0) {
    char* o = buf;
    std::size_t oLeft = sizeof buf;
    std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buf, std::size_t(o - buf));
    if (r != std::size_t(-1) || errno == E2BIG) continue;
    if (errno != EILSEQ) break;
    out += '?';  // a character the set has no form for
    do {
      ++in;
      --inLeft;
    } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
  }
  char* o = buf;
  std::size_t oLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, &o, &oLeft);
  out.append(buf, std::size_t(o - buf));
  iconv_close(cd);
  return out;
}

void afterwordCp866(const std::string& text) {
  g_afterword += text;
  if (!text.empty() && text.back() != '\n') g_afterword += '\n';
}

void clrscr() { screen().clrscr(); }
void clreol() { screen().clreol(); }
void gotoxy(int x, int y) { screen().gotoxy(x, y); }
int wherex() { return screen().wherex(); }
int wherey() { return screen().wherey(); }
void textcolor(int c) { screen().textcolor(c); }
void textbackground(int c) { screen().textbackground(c); }
void window(int left, int top, int right, int bottom) { screen().window(left, top, right, bottom); }
void cputs(const std::string& s) { screen().write(s); }

int getch() {
  std::cout.flush();
  outScr.flush();
  outRes.writeOut();  // what the screen shows is in the result file while the key is awaited
  if (!g_frontend) throw InputEnded(0);
  if (g_signal) throw InputEnded(g_signal);
  return g_frontend->readKey(g_screen);
}

}  // namespace kit
