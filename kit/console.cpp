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
TypedInput Cin;
TypedInput StdIn;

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

// ---- typed input ----

void TypedInput::typeLine(std::size_t limit, bool wordLimit, bool* escaped) {
  Screen& s = g_screen;
  const Screen::Mark start = s.mark();  // the field's first cell
  std::string buf;
  std::size_t pos = 0;  // where the next character goes
  // Whether a text may stand in the field: `limit` bounds the line, or with
  // `wordLimit` only its first word (blanks before it are free).
  auto fits = [&](const std::string& t) {
    if (t.size() > kTypedMax) return false;
    if (!wordLimit) return t.size() <= limit;
    std::size_t b = t.find_first_not_of(' ');
    if (b == std::string::npos) return true;
    std::size_t e = t.find(' ', b);
    return (e == std::string::npos ? t.size() : e) - b <= limit;
  };
  // The text written again from the field's start, `blanks` cells after it
  // cleared (they held the end of a longer text), the cursor put at `pos`.
  // False when the start has scrolled out of the window: the cursor then
  // stays at the end and only typing at the end is possible.
  auto redraw = [&](std::size_t blanks) {
    if (!s.moveTo(start)) return false;
    s.write(buf);
    s.write(std::string(blanks, ' '));
    s.moveTo(start);
    s.write(std::string_view(buf).substr(0, pos));
    return true;
  };
  for (;;) {
    int k = getch();
    bool atEnd = pos == buf.size();
    if (k == kEsc && escaped) {
      *escaped = true;
      return;
    }
    if (k == kEnter) {
      if (!atEnd) {
        pos = buf.size();
        redraw(0);
      }
      s.put('\n');
      break;
    }
    if (k == kBackspace && atEnd) {
      if (!buf.empty()) {
        buf.pop_back();
        s.eraseBack();
        pos = buf.size();
      }
      continue;
    }
    std::size_t was = pos;
    std::string edited = buf;
    switch (k) {
      case kLeft:
        if (pos > 0) --pos;
        break;
      case kRight:
        if (pos < buf.size()) ++pos;
        break;
      case kHome:
        pos = 0;
        break;
      case kEnd:
        pos = buf.size();
        break;
      case kBackspace:
        if (pos > 0) edited.erase(--pos, 1);
        break;
      case kDelete:
        if (pos < buf.size()) edited.erase(pos, 1);
        break;
      default:
        if (k < 32 || k == 127 || k > 255) continue;
        edited.insert(pos++, 1, char(k));
        break;
    }
    if (!fits(edited)) {  // refused: nothing changes
      pos = was;
      continue;
    }
    if (edited.size() > buf.size() && atEnd) {  // typed at the end: just echoed
      buf = edited;
      s.put(static_cast<unsigned char>(k));
      continue;
    }
    std::size_t blanks = buf.size() > edited.size() ? buf.size() - edited.size() : 0;
    std::string before = buf;
    buf = edited;
    if (!redraw(blanks)) {  // the field's start is gone: no editing inside it
      buf = before;
      pos = buf.size();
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

std::optional<std::string> TypedInput::wordOrEsc(std::size_t max) {
  for (;;) {
    if (pending_.find_first_not_of(" \t\n") != std::string::npos) return word(max, false);
    pending_.clear();
    bool escaped = false;
    typeLine(max, true, &escaped);
    if (escaped) return std::nullopt;
  }
}

std::optional<std::string> TypedInput::lineOrEsc(std::size_t max) {
  if (!pending_.empty()) {
    std::size_t nl = pending_.find('\n');
    if (pending_.find_first_not_of(" \t") >= nl) pending_.erase(0, nl == std::string::npos ? nl : nl + 1);
  }
  if (pending_.empty()) {
    bool escaped = false;
    typeLine(max, false, &escaped);
    if (escaped) return std::nullopt;
  }
  std::size_t nl = pending_.find('\n');
  std::string l = pending_.substr(0, nl);
  pending_.erase(0, nl == std::string::npos ? nl : nl + 1);
  if (l.size() > max) l.resize(max);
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
