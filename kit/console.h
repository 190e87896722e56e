// The text console the programs are written against: the screen operations,
// single keys without echo, the console device for output (outScr), and the
// standard input and output routed to the same keyboard and screen. Typed
// answers are the line editor's (typedinput.h).
#pragma once
#include <cstddef>
#include <exception>
#include <ostream>
#include <functional>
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


}  // namespace kit
