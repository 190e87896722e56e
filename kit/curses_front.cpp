#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstring>
#include "cp866.h"
#include "frontends.h"
// curses last: its macros (getch, erase, ...) must not touch the kit headers
#include <ncursesw/curses.h>

namespace kit {
namespace {

// Text colours 0-15 in the console's order (blue is 1, red 4) to curses.
const short kBase[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                        COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// A program that crashes still gives the terminal back.
extern "C" void onCrash(int sig) {
  endwin();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

class CursesFrontend : public Frontend {
 public:
  CursesFrontend() {
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, onCrash);
    std::setlocale(LC_ALL, "");
    const char* cs = nl_langinfo(CODESET);
    if (!cs || std::strcmp(cs, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    set_escdelay(25);
    initscr();
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    if (has_colors()) {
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
    render(s);
    for (;;) {
      if (int sig = pendingSignal()) throw InputEnded(sig);
      pollfd p{STDIN_FILENO, POLLIN, 0};
      int r = poll(&p, 1, 200);
      if (r < 0 && errno != EINTR) throw InputEnded(SIGHUP_CODE);
      if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) throw InputEnded(SIGHUP_CODE);
      // Asked even when nothing arrived: a resize is queued by curses itself.
      wint_t ch;
      int got = wget_wch(stdscr, &ch);
      if (got == ERR) continue;
      if (got == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
          render(s);
          continue;
        }
        if (ch == KEY_BACKSPACE) return kBackspace;
        if (ch == KEY_ENTER) return kEnter;
        return kNoKey;
      }
      if (ch == 127 || ch == 8) return kBackspace;
      if (ch == '\r' || ch == '\n') return kEnter;
      if (ch == 3) throw InputEnded(2);  // Ctrl-C
      if (ch < 0x80) return int(ch);
      int c = unicodeToCp866(char32_t(ch));
      return c < 0 ? kNoKey : c;
    }
  }

  void finish(const Screen&) override {
    if (done_) return;
    done_ = true;
    endwin();
  }

  ~CursesFrontend() override { finish(Screen()); }

 private:
  static constexpr int SIGHUP_CODE = 1;

  static short colour16(int c) { return short(kBase[c & 7] + ((c & 8) ? 8 : 0)); }

  attr_t attrFor(unsigned char a, short& pair) const {
    int fg = a & 15, bg = (a >> 4) & 15;
    attr_t at = A_NORMAL;
    pair = 0;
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

  void render(const Screen& s) {
    erase();
    if (COLS < Screen::kCols || LINES < 24) {
      attrset(A_NORMAL);
      mvaddwstr(0, 0, L"Окно терминала слишком мало: нужно не менее 80x24.");
      mvaddwstr(1, 0, L"Увеличьте окно — программа продолжит работу.");
      refresh();
      return;
    }
    int rows = LINES < Screen::kRows ? LINES : Screen::kRows;
    int cy = s.cursorRow();
    if (cy < top_) top_ = cy;
    if (cy >= top_ + rows) top_ = cy - rows + 1;
    if (top_ > Screen::kRows - rows) top_ = Screen::kRows - rows;
    if (top_ < 0) top_ = 0;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < Screen::kCols; ++c) {
        const Cell& cell = s.at(c, top_ + r);
        short pair;
        attr_t at = attrFor(cell.attr, pair);
        wchar_t wc[2] = {cell.ch < 32 ? L' ' : wchar_t(cp866ToUnicode(cell.ch)), 0};
        cchar_t cc;
        setcchar(&cc, wc, at, pair, nullptr);
        mvadd_wch(r, c, &cc);
      }
    }
    move(cy - top_, s.cursorCol());
    refresh();
  }

  bool wide_ = false;
  bool colour_ = true;
  bool done_ = false;
  int top_ = 0;
};

}  // namespace

std::unique_ptr<Frontend> makeCursesFrontend() { return std::make_unique<CursesFrontend>(); }

}  // namespace kit
