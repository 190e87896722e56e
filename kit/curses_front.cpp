#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cp866.h"
#include "frontends.h"
#include "keys.h"
// curses last: its macros (getch, erase, ...) must not touch the kit headers
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace kit {
namespace {

// Text colours 0-15 in the console's order (blue is 1, red 4) to curses.
const short kBase[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                        COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// How long the rest of an escape sequence may take after its ESC (ms): a
// lone ESC is the Esc key once this has passed.
int escapeDelay() {
  const char* e = std::getenv("ESCDELAY");
  if (e && *e) {
    char* end = nullptr;
    long v = std::strtol(e, &end, 10);
    if (*end == 0 && v >= 1 && v <= 1000) return int(v);
  }
  return 25;
}

// A program that crashes still gives the terminal back: the terminal's
// modes as they were before the screen was set up, and its own sequences to
// leave the full-screen mode, made ready beforehand, so that the handler
// makes only calls that are safe in a signal handler (write, tcsetattr,
// signal, raise).
termios g_savedModes;
bool g_modesSaved = false;
char g_resetText[256];
std::size_t g_resetLength = 0;

void prepareCrashReset() {
  g_resetLength = 0;
  for (const char* cap : {"sgr0", "cnorm", "rmcup"}) {
    char* seq = tigetstr(const_cast<char*>(cap));
    if (!seq || seq == reinterpret_cast<char*>(-1)) continue;
    std::size_t n = std::strlen(seq);
    if (g_resetLength + n > sizeof g_resetText) break;
    std::memcpy(g_resetText + g_resetLength, seq, n);
    g_resetLength += n;
  }
}

extern "C" void onCrash(int sig) {
  if (g_resetLength > 0 && write(STDOUT_FILENO, g_resetText, g_resetLength) < 0) {
  }
  if (g_modesSaved) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedModes);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

volatile std::sig_atomic_t g_resized = 0;
extern "C" void onResize(int) { g_resized = 1; }

// A stop asked for by a signal (kill -TSTP): the wait for a key suspends
// the program as Ctrl-Z does, with the terminal given back first.
volatile std::sig_atomic_t g_stopAsked = 0;
extern "C" void onStop(int) { g_stopAsked = 1; }

// The terminal's key table (terminfo): the keys that edit a text field and
// page through what scrolled off; every other key it names is a key that
// only ends a wait for any key.
std::vector<KeyDecoder::Entry> terminalKeys() {
  std::vector<KeyDecoder::Entry> t;
  auto add = [&t](const char* cap, int key) {
    char* v = tigetstr(cap);
    if (v && v != reinterpret_cast<char*>(-1) && *v) t.push_back({v, key});
  };
  const struct {
    const char* cap;
    int key;
  } used[] = {
      {"kcub1", kLeft},   {"kcuf1", kRight},    {"kcuu1", kUp},     {"kcud1", kDown},
      {"khome", kHome},   {"kend", kEnd},       {"kdch1", kDelete}, {"kpp", kPageUp},
      {"knp", kPageDown}, {"kri", kLineUp},     {"kind", kLineDown}, {"kUP", kLineUp},
      {"kDN", kLineDown}, {"kent", kEnter},
  };
  for (const auto& u : used) add(u.cap, u.key);
  for (int i = 0; strnames[i]; ++i)
    if (strnames[i][0] == 'k') add(strnames[i], kNoKey);
  return t;  // the first entry for a sequence is the one looked up
}

class CursesFrontend : public Frontend {
 public:
  CursesFrontend() : keys_({}), escDelay_(escapeDelay()) {
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, onCrash);
    // Only the character type follows the user's locale: numbers are
    // written with a decimal point whatever the locale says.
    std::setlocale(LC_CTYPE, "");
    const char* cs = nl_langinfo(CODESET);
    if (!cs || std::strcmp(cs, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    const char* noColour = std::getenv("NO_COLOR");
    plain_ = noColour && *noColour;
    // Before initscr(), so that curses keeps its own stop handler out: the
    // stop happens in the wait for a key, where the screen can be drawn again.
    struct sigaction stop;
    std::memset(&stop, 0, sizeof stop);
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, nullptr);
    if (isatty(STDIN_FILENO)) g_modesSaved = tcgetattr(STDIN_FILENO, &g_savedModes) == 0;
    initscr();
    prepareCrashReset();
    raw();
    noecho();
    nonl();
    typeahead(-1);  // every refresh is drawn whole, keys pending or not
    keypad(stdscr, TRUE);  // the keypad in the mode the key table describes
    keys_ = KeyDecoder(terminalKeys());
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onResize;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, nullptr);  // no restart: the wait wakes up and draws again
    if (!plain_ && has_colors()) {
      start_color();
      // Pair 0 is light grey on black, the console's own default; the pair of
      // text colour fg on background bg is bg * n + (fg ^ 7).
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      wide_ = COLORS >= 16 && COLOR_PAIRS >= 256;
      int n = wide_ ? 16 : 8;
      if (COLOR_PAIRS >= n * n) {
        for (int bg = 0; bg < n; ++bg)
          for (int fg = 0; fg < n; ++fg)
            if (bg * n + (fg ^ 7) != 0)
              init_pair(short(bg * n + (fg ^ 7)), wide_ ? colour16(fg) : kBase[fg], wide_ ? colour16(bg) : kBase[bg]);
      } else {
        colour_ = false;
      }
    } else {
      colour_ = false;
    }
  }

  int readKey(const Screen& s) override {
    back_ = 0;
    render(s);
    for (;;) {
      while (keys_.ready()) {
        int k = keys_.next();
        if (k == 3) throw InputEnded(SIGINT);  // Ctrl-C
        if (k == 26) {                         // Ctrl-Z
          suspend(s);
          continue;
        }
        if (tooSmall()) continue;              // nothing is done blind
        if (k == kPageUp || k == kPageDown || k == kLineUp || k == kLineDown) {
          page(s, k);
          continue;
        }
        if (back_ > 0) {  // any other key only brings the screen back
          back_ = 0;
          render(s);
          continue;
        }
        return k;
      }
      waitForBytes(s);
    }
  }

  void finish(const Screen&) override {
    if (done_) return;
    done_ = true;
    curs_set(1);
    endwin();
    std::signal(SIGTSTP, SIG_DFL);  // no screen to draw again any more
  }

  ~CursesFrontend() override { finish(Screen()); }

 private:
  static short colour16(int c) { return short(kBase[c & 7] + ((c & 8) ? 8 : 0)); }

  static bool tooSmall() { return COLS < Screen::kCols || LINES < 24; }

  // Ctrl-Z: the terminal is given back as it was, the process stops as any
  // full-screen program does (its shell sees the job stopped), and when it
  // is continued the terminal is taken again and the screen drawn as it
  // was. Files and locks stay held meanwhile.
  void suspend(const Screen& s) {
    g_stopAsked = 0;
    def_prog_mode();
    endwin();
    struct sigaction dfl, mine;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &mine);
    sigset_t tstp, was;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &was);
    kill(getpid(), SIGTSTP);  // stops here until SIGCONT (not in an orphaned process group)
    sigprocmask(SIG_SETMASK, &was, nullptr);
    sigaction(SIGTSTP, &mine, nullptr);
    reset_prog_mode();
    g_resized = 1;  // the terminal may have another size now
    struct winsize ws;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      g_resized = 0;
      resizeterm(ws.ws_row, ws.ws_col);
    }
    clearok(curscr, TRUE);  // whatever the shell left there is drawn over, every cell
    render(s);
  }

  // Reads what the terminal sends into the key decoder; draws the screen
  // again after a resize.
  void waitForBytes(const Screen& s) {
    if (int sig = pendingSignal()) throw InputEnded(sig);
    if (g_stopAsked) suspend(s);
    if (g_resized) {
      g_resized = 0;
      struct winsize ws;
      if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
      render(s);
    }
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int r = poll(&p, 1, keys_.waiting() ? escDelay_ : 200);
    if (r < 0) {
      if (errno == EINTR) return;
      throw InputEnded(SIGHUP);
    }
    if (r == 0) {
      keys_.noMoreBytes();  // a lone ESC is Esc now
      return;
    }
    if (p.revents & (POLLERR | POLLNVAL)) throw InputEnded(SIGHUP);
    unsigned char buf[256];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) throw InputEnded(SIGHUP);  // the terminal went away
    for (ssize_t i = 0; i < n; ++i) keys_.feed(buf[i]);
  }

  // Lines of the view above the live screen's top: what scrolled off, then
  // the screen's own rows above the part that is shown.
  int linesAbove(const Screen& s) const { return int(s.historySize()) + top_; }
  int viewRows() const { return std::min(LINES, Screen::kRows); }

  void page(const Screen& s, int k) {
    int step = std::max(1, viewRows() - 1);  // the bottom row holds the hint
    int was = back_;
    if (k == kPageUp) back_ += step;
    if (k == kPageDown) back_ -= step;
    if (k == kLineUp) back_ += 1;
    if (k == kLineDown) back_ -= 1;
    back_ = std::clamp(back_, 0, linesAbove(s));
    if (back_ != was) render(s);
  }

  attr_t attrFor(unsigned char a, short& pair) const {
    int fg = a & 15, bg = (a >> 4) & 15;
    attr_t at = A_NORMAL;
    pair = 0;
    if (plain_) return at;
    if (!colour_) {
      if (bg != 0) at |= A_REVERSE;
      if (fg & 8) at |= A_BOLD;
      return at;
    }
    if (wide_) {
      pair = short(bg * 16 + (fg ^ 7));
    } else {
      pair = short((bg & 7) * 8 + ((fg & 7) ^ 7));
      if (fg & 8) at |= A_BOLD;
    }
    return at;
  }

  void drawCell(int row, int col, const Cell& cell) {
    short pair;
    attr_t at = attrFor(cell.attr, pair);
    wchar_t wc[2] = {cell.ch < 32 ? L' ' : wchar_t(cp866ToUnicode(cell.ch)), 0};
    cchar_t cc;
    setcchar(&cc, wc, at, pair, nullptr);
    mvadd_wch(row, col, &cc);
  }

  void render(const Screen& s) {
    erase();
    if (tooSmall()) {
      attrset(A_NORMAL);
      mvaddwstr(0, 0, L"Окно терминала слишком мало: нужно не менее 80x24.");
      mvaddwstr(1, 0, L"Увеличьте окно — программа продолжит работу.");
      curs_set(0);
      refresh();
      return;
    }
    int rows = viewRows();
    // The part of the screen shown when the terminal has fewer rows than the
    // screen: its top after the screen was cleared or while the cursor is in
    // the upper half, otherwise enough of its bottom to show the cursor.
    int cy = s.cursorRow();
    if (s.clears() != clears_ || cy < rows / 2) top_ = 0;
    clears_ = s.clears();
    if (cy < top_) top_ = cy;
    if (cy >= top_ + rows) top_ = cy - rows + 1;
    top_ = std::clamp(top_, 0, Screen::kRows - rows);
    back_ = std::clamp(back_, 0, linesAbove(s));

    if (back_ == 0) {
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < Screen::kCols; ++c) drawCell(r, c, s.at(c, top_ + r));
      move(cy - top_, s.cursorCol());
      curs_set(1);
      refresh();
      return;
    }
    int history = int(s.historySize());
    int first = linesAbove(s) - back_;
    for (int r = 0; r + 1 < rows; ++r) {
      int line = first + r;
      for (int c = 0; c < Screen::kCols; ++c)
        drawCell(r, c, line < history ? s.historyLine(std::size_t(line))[std::size_t(c)] : s.at(c, line - history));
    }
    attrset(A_REVERSE);
    mvhline(rows - 1, 0, ' ', Screen::kCols);
    std::wstring hint = L" Прокрутка: PgUp/PgDn — листать, любая другая клавиша — назад к экрану ";
    mvaddwstr(rows - 1, 0, hint.c_str());
    attrset(A_NORMAL);
    curs_set(0);
    refresh();
  }

  KeyDecoder keys_;
  int escDelay_;
  bool wide_ = false;
  bool colour_ = true;
  bool plain_ = false;  // NO_COLOR: no colours, no attributes
  bool done_ = false;
  int top_ = 0;          // the screen row shown at the terminal's top
  int back_ = 0;         // lines paged back from the live view (0: the live screen)
  uint64_t clears_ = ~uint64_t(0);
};

}  // namespace

bool terminalCanPositionCursor() {
  int err = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return false;
  char* cup = tigetstr("cup");
  bool ok = cup && cup != reinterpret_cast<char*>(-1) && *cup && tigetflag("hc") != 1 && tigetflag("gn") != 1;
  del_curterm(cur_term);
  return ok;
}

std::unique_ptr<Frontend> makeCursesFrontend() { return std::make_unique<CursesFrontend>(); }

}  // namespace kit
