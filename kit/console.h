// The text console the programs are written against: the screen operations,
// single keys without echo, the console device for output (outScr) and for
// typed lines (Cin), and the standard input and output routed to the same
// keyboard and screen.
#pragma once
#include <cstddef>
#include <exception>
#include <ostream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen.h"

namespace kit {

// Thrown out of a wait for a key when the run has to end: the input is
// exhausted, the terminal went away, or a terminating signal arrived.
// The shell catches it and finishes the run as Esc does.
struct InputEnded : std::exception {
  int signal = 0;  // 0 for the end of the input
  explicit InputEnded(int sig = 0) : signal(sig) {}
  const char* what() const noexcept override { return "input ended"; }
};

enum Key : int {
  kBackspace = 8,
  kEnter = 13,
  kEsc = 27,
  kSpace = 32,
  kNoKey = 0,  // function keys and other keys nothing takes: they only end a wait for any key
  // Editing keys, beyond the code page's 256 codes: a text field uses them;
  // menus and number fields pass over them like kNoKey.
  kLeft = 0x101,
  kRight,
  kUp,
  kDown,
  kHome,
  kEnd,
  kDelete,
};

// Where keys come from and where the screen is shown.
class Frontend {
 public:
  virtual ~Frontend() = default;
  // Shows the screen as it stands, then waits for one key (code-page-866 code
  // or a Key value). Throws InputEnded.
  virtual int readKey(const Screen& s) = 0;
  // Shows the final screen and gives the terminal back as it was.
  virtual void finish(const Screen& s) = 0;
};

// Starts the console: the interactive front end when the standard input and
// output are a terminal, the scripted one otherwise. Routes std::cout and
// outScr to the screen. Safe to call once per process.
void consoleStart();
// Starts the console on a given front end (tests).
void consoleStart(Frontend* fe);
// Gives the terminal back; idempotent, also run at exit.
void consoleEnd();
// Text written to the real terminal after the console has ended (in the
// locale's encoding). For words a user must still see once the screen is gone.
void afterwordCp866(const std::string& text);
// Code-page-866 text in the character set of the user's locale (LC_ALL,
// LC_CTYPE, LANG), for the real terminal and the standard streams; UTF-8
// when that set has no Cyrillic letters at all (the C locale).
std::string inLocaleEncoding(std::string_view cp866);
// The same for a UTF-8 text.
std::string utf8InLocaleEncoding(std::string utf8);

Screen& screen();

// What `draw` writes to the screen (through the screen operations, std::cout
// or outScr), as the screen's rows in code page 866, without a front end: for
// texts a program shows that are wanted elsewhere (its menu in --help). The
// screen is blank again afterwards.
std::vector<std::string> drawOffScreen(const std::function<void()>& draw);

// The screen operations.
void clrscr();
void clreol();
void gotoxy(int x, int y);
int wherex();
int wherey();
void textcolor(int c);
void textbackground(int c);
void window(int left, int top, int right, int bottom);
void cputs(const std::string& s);
int getch();  // one key without echo

// The report stream on the screen ("con" opened for output).
extern std::ostream outScr;

// Typed input: words, lines and numbers typed with echo and Backspace editing,
// each stream (the standard input, Cin) with its pending-input buffer.
//  - a word or number read leaves the rest of its line pending, unless the
//    caller drops it;
//  - a line read never takes a pending bare line end (left by an earlier
//    word or number answer) as its answer: it waits for a new line;
//  - reopen() drops whatever is pending;
//  - what a line answer does beyond its field is the caller's choice (Rest);
//    the line editor is the same for every front end, so a scripted run gets
//    exactly the answers that the same keys give at the terminal.
class TypedInput {
 public:
  static constexpr std::size_t kLineLimit = 78;
  // The most a typed line holds, whatever its field: the echo of a longer
  // one would no longer fit on the screen for Backspace to walk back over.
  static constexpr std::size_t kTypedMax = 255;

  // What a line answer does with characters beyond its field.
  enum class Rest {
    Refuse,  // the editor stops at the field: further keys are refused (the default)
    Ask,     // any length is typed and given whole: the caller asks again
    Drop,    // any length is typed; the answer is cut to the field, the rest dropped
    Keep,    // any length is typed; the rest stays pending for the next prompt
  };

  // Next blank-delimited word, at most `max` characters (while the line is
  // typed, keys that would make its first word longer are refused; blanks
  // before it do not count); without `keepRest` the rest of its line is
  // dropped.
  std::string word(std::size_t max = kLineLimit, bool keepRest = true);
  // Next line without its line end: at most `max` characters, except with
  // Rest::Ask, where the whole line is given and may be longer.
  std::string line(std::size_t max = kLineLimit, Rest rest = Rest::Refuse);
  // The same as word(max, false) and line(max), where Esc while the answer is
  // typed gives nothing: the user chose to leave.
  std::optional<std::string> wordOrEsc(std::size_t max);
  std::optional<std::string> lineOrEsc(std::size_t max);
  // First integer typed (optional sign, digits); a line without one gives 0
  // and is dropped. Without `keepRest` the rest of its line is dropped.
  long number(bool keepRest = true);
  // Drops the rest of the current line (everything pending).
  void dropLine() { pending_.clear(); }
  void reopen() { pending_.clear(); }
  bool hasPending() const { return !pending_.empty(); }

 private:
  // One edited line into pending_. `limit` bounds the line, or with
  // `wordLimit` only its first word (blanks before it are free).
  // With `escaped` given, Esc ends the typing with nothing added and sets it.
  void typeLine(std::size_t limit, bool wordLimit = false, bool* escaped = nullptr);
  std::string pending_;
};

extern TypedInput Cin;    // the keyboard stream opened on "con"
extern TypedInput StdIn;  // the standard input: the same keyboard, a buffer of its own

}  // namespace kit
