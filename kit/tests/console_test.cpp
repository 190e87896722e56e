#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>
#include <memory>

#include "console.h"
#include "typedinput.h"
#include "fake_keys.h"
#include "frontends.h"
#include "screen.h"

using kit::Screen;

namespace {

std::string row(const Screen& s, int r) { return s.rowText(r); }

TEST(Screen, NewlineStartsAtWindowLeftAndTabsStopAtEights) {
  Screen s;
  s.window(5, 3, 40, 10);
  s.write("ab\ncd\tX\t\tY");
  EXPECT_EQ(row(s, 2), std::string(4, ' ') + "ab");
  EXPECT_EQ(row(s, 3), std::string(4, ' ') + "cd      X               Y");
  EXPECT_EQ(s.wherex(), 26);
  EXPECT_EQ(s.wherey(), 2);
}

TEST(Screen, WrapsAtWindowRightEdgeAndScrollsWithinWindow) {
  Screen s;
  s.write("outside");
  s.window(11, 21, 20, 23);
  s.textbackground(1);
  s.write("0123456789abc");  // ten fit, the rest wraps
  EXPECT_EQ(row(s, 20), std::string(10, ' ') + "0123456789");
  EXPECT_EQ(row(s, 21), std::string(10, ' ') + "abc");
  s.write("\nline3\nline4");  // goes below the bottom: the window scrolls one line
  EXPECT_EQ(row(s, 20), std::string(10, ' ') + "abc");
  EXPECT_EQ(row(s, 21), std::string(10, ' ') + "line3");
  EXPECT_EQ(row(s, 22), std::string(10, ' ') + "line4");
  EXPECT_EQ(row(s, 0), "outside");  // nothing outside the window moved
  EXPECT_EQ(s.at(19, 22).attr >> 4, 1);  // the new line has the current background
  EXPECT_EQ(s.wherey(), 3);
}

TEST(Screen, ClearingFillsWithCurrentBackgroundAndHomesCursor) {
  Screen s;
  s.write("text");
  s.textbackground(4);
  s.textcolor(15);
  s.clrscr();
  EXPECT_EQ(row(s, 0), "");
  EXPECT_EQ(s.at(79, 24).attr, 0x4F);
  EXPECT_EQ(s.wherex(), 1);
  s.write("abcdef");
  s.gotoxy(3, 1);
  s.textbackground(2);
  s.clreol();
  EXPECT_EQ(row(s, 0), "ab");
  EXPECT_EQ(s.at(2, 0).attr >> 4, 2);
  EXPECT_EQ(s.at(1, 0).attr >> 4, 4);
  EXPECT_EQ(s.wherex(), 3);
}

TEST(Screen, GotoxyIsWindowRelativeAndIgnoredOutside) {
  Screen s;
  s.window(10, 5, 20, 6);
  s.gotoxy(2, 2);
  EXPECT_EQ(s.cursorCol(), 10);
  EXPECT_EQ(s.cursorRow(), 5);
  s.gotoxy(12, 1);  // beyond the window's width
  EXPECT_EQ(s.wherex(), 2);
  EXPECT_EQ(s.wherey(), 2);
  s.window(0, 1, 80, 25);  // not a valid window: left as it was
  EXPECT_EQ(s.wherex(), 2);
  s.window(1, 1, 80, 25);
  EXPECT_EQ(s.wherex(), 1);
  EXPECT_EQ(s.wherey(), 1);
}

TEST(Screen, EraseBackStepsOverAWrap) {
  Screen s;
  s.window(1, 1, 4, 3);
  s.write("abcdX");
  s.eraseBack();
  s.eraseBack();
  EXPECT_EQ(row(s, 0), "abc");
  EXPECT_EQ(row(s, 1), "");
  EXPECT_EQ(s.wherex(), 4);
  EXPECT_EQ(s.wherey(), 1);
}

TEST(Console, CoutAndOutScrReachTheScreen) {
  ConsoleOnFakeKeys c;
  std::cout << "one ";
  kit::outScr << "two";
  std::cout.flush();
  EXPECT_EQ(kit::screen().rowText(0), "one two");
}

TEST(TypedInput, WordLeavesRestPendingAndLineSkipsABareLineEnd) {
  ConsoleOnFakeKeys c;
  c.fe.type("file.dat\nname  here\n");
  EXPECT_EQ(kit::StdIn.word(12), "file.dat");
  EXPECT_TRUE(kit::StdIn.hasPending());  // the line end after the word
  EXPECT_EQ(kit::StdIn.line(14), "name  here");  // not the bare line end left behind
  EXPECT_TRUE(c.fe.keys.empty());
}

TEST(TypedInput, EachStreamKeepsItsOwnPendingInput) {
  ConsoleOnFakeKeys c;
  c.fe.type("a.txt rest\nline\n");
  EXPECT_EQ(kit::Cin.word(), "a.txt");
  EXPECT_EQ(kit::StdIn.line(), "line");  // what Cin left is not the standard input's
  EXPECT_EQ(kit::Cin.line(), " rest");
}

TEST(TypedInput, TooLongLinesAreRefusedCutOrCarriedOver) {
  ConsoleOnFakeKeys c;
  c.fe.type("abcdefgh\nabcdefgh\nabcdefgh\n");
  EXPECT_EQ(kit::Cin.line(5, kit::TypedInput::Rest::Drop), "abcde");
  EXPECT_FALSE(kit::Cin.hasPending());
  EXPECT_EQ(kit::Cin.line(5, kit::TypedInput::Rest::Keep), "abcde");
  EXPECT_EQ(kit::Cin.line(5), "fgh");  // the rest is the next prompt's answer
  EXPECT_EQ(kit::Cin.line(20), "abcdefgh");
  c.fe.type("one two\nthree\n");
  EXPECT_EQ(kit::Cin.word(12, false), "one");
  EXPECT_EQ(kit::Cin.word(), "three");
  // A word's limit leaves out the blanks before it and what follows it.
  c.fe.type("   abcdefgh.datX more\n");
  EXPECT_EQ(kit::Cin.word(12), "abcdefgh.dat");
  EXPECT_EQ(kit::Cin.word(), "more");
}

// The console on the scripted front end, its input a pipe holding `bytes`
// (then closed), its screens written to /dev/null.
struct ConsoleOnScript {
  std::unique_ptr<kit::Frontend> fe;
  int in = -1, out = -1;
  explicit ConsoleOnScript(const std::string& bytes) {
    int p[2];
    if (pipe(p) != 0) throw std::runtime_error("pipe");
    if (write(p[1], bytes.data(), bytes.size()) != ssize_t(bytes.size())) throw std::runtime_error("write");
    close(p[1]);
    in = p[0];
    out = open("/dev/null", O_WRONLY);
    fe = kit::makeScriptFrontend(in, out);
    kit::screen().reset();
    kit::Cin.reopen();
    kit::StdIn.reopen();
    kit::consoleStart(fe.get());
  }
  ~ConsoleOnScript() {
    kit::consoleEnd();
    close(in);
    close(out);
  }
};

// What each way of treating a too-long line gives, with the same keys at
// the terminal (fake keys) and in a scripted run: the answers of two prompts
// and what the first line shows.
TEST(TypedInput, TooLongLinesGiveTheSameAnswersOnBothFrontEnds) {
  using Rest = kit::TypedInput::Rest;
  struct {
    Rest rest;
    const char* first;
    const char* second;  // the next prompt's answer (field of 5, default Refuse)
    const char* shown;
  } cases[] = {
      {Rest::Refuse, "abcde", "xy", "abcde"},     // the editor stops at the field
      {Rest::Ask, "abcdefgh", "xy", "abcdefgh"},  // given whole: the caller asks again
      {Rest::Drop, "abcde", "xy", "abcdefgh"},
      {Rest::Keep, "abcde", "fgh", "abcdefgh"},
  };
  const std::string keys = "abcdefgh\nxy\n";
  for (const auto& c : cases) {
    for (bool scripted : {false, true}) {
      SCOPED_TRACE(std::string(c.first) + (scripted ? " scripted" : " fake keys"));
      std::unique_ptr<ConsoleOnFakeKeys> fake;
      std::unique_ptr<ConsoleOnScript> script;
      if (scripted) {
        script = std::make_unique<ConsoleOnScript>(keys);
      } else {
        fake = std::make_unique<ConsoleOnFakeKeys>();
        fake->fe.type(keys);
      }
      EXPECT_EQ(kit::StdIn.line(5, c.rest), c.first);
      EXPECT_EQ(kit::screen().rowText(0), c.shown);
      EXPECT_EQ(kit::StdIn.line(5), c.second);
      EXPECT_FALSE(kit::StdIn.hasPending());
    }
  }
}

TEST(TypedInput, AnyLengthIsTypedUpToTheLineBuffer) {
  const std::size_t most = kit::TypedInput::kTypedMax;
  ConsoleOnFakeKeys c;
  c.fe.type(std::string(most + 20, 'a') + "\n");
  EXPECT_EQ(kit::StdIn.line(9, kit::TypedInput::Rest::Ask), std::string(most, 'a'));
  // Keep: what is past the field, up to the buffer, is the next answer.
  c.fe.type(std::string(100, 'b') + "\n");
  EXPECT_EQ(kit::StdIn.line(30, kit::TypedInput::Rest::Keep), std::string(30, 'b'));
  EXPECT_EQ(kit::StdIn.line(200), std::string(70, 'b'));
  // The echo wraps onto the next rows and Backspace walks back over them.
  kit::clrscr();
  c.fe.type(std::string(85, 'c'));
  for (int i = 0; i < 10; ++i) c.fe.keys.push_back(kit::kBackspace);
  c.fe.type("d\n");
  EXPECT_EQ(kit::StdIn.line(9, kit::TypedInput::Rest::Ask), std::string(75, 'c') + "d");
  EXPECT_EQ(kit::screen().rowText(0), std::string(75, 'c') + "d");
  EXPECT_EQ(kit::screen().rowText(1), "");
}

TEST(ScriptFrontend, KeysFromBytesWithRefusedSequencesGivingNoKey) {
  // C0 AF (an overlong '/'), a lead byte cut short by 'c', CR LF, LF, DEL,
  // BS, Esc, a surrogate, a euro sign (no such character in the code page).
  ConsoleOnScript s("a\xC0\xAF" "b\xD0" "c\xD0\x90\r\n\n\x7f\x08\x1b\xED\xA0\x80\xE2\x82\xAC\xD0\r");
  std::vector<int> keys;
  try {
    for (;;) keys.push_back(kit::getch());
  } catch (const kit::InputEnded& e) {
    EXPECT_EQ(e.signal, 0);
  }
  using namespace kit;
  EXPECT_EQ(keys, (std::vector<int>{'a', 'b', 'c', 0x80 /* А */, kEnter, kEnter, kBackspace, kBackspace, kEsc, kNoKey,
                                    kEnter}));
}

TEST(TypedInput, WordTakesTheRestOfItsLineAndReopenDropsIt) {
  ConsoleOnFakeKeys c;
  c.fe.type("a.txt b.txt c.txt\nd.txt\n");
  EXPECT_EQ(kit::Cin.word(), "a.txt");
  EXPECT_EQ(kit::Cin.word(), "b.txt");
  kit::Cin.reopen();
  EXPECT_EQ(kit::Cin.word(), "d.txt");
}

TEST(TypedInput, BackspaceEditsAndKeysBeyondTheFieldAreRefused) {
  ConsoleOnFakeKeys c;
  kit::cputs("? ");
  c.fe.type("abX");
  c.fe.keys.push_back(kit::kBackspace);
  c.fe.type("cdefgh\n");
  EXPECT_EQ(kit::StdIn.line(5), "abcde");
  EXPECT_EQ(kit::screen().rowText(0), "? abcde");
  EXPECT_EQ(kit::wherey(), 2);  // Enter moved to the next line
}

TEST(TypedInput, EmptyLineIsAnAnswerWhenNothingIsPending) {
  ConsoleOnFakeKeys c;
  c.fe.type("\n");
  EXPECT_EQ(kit::Cin.line(12), "");
}

TEST(TypedInput, NumberTakesTheFirstIntegerTyped) {
  ConsoleOnFakeKeys c;
  c.fe.type("  -42 rest\nabc\n7\n");
  EXPECT_EQ(kit::Cin.number(), -42);
  kit::Cin.reopen();
  EXPECT_EQ(kit::Cin.number(), 0);  // no number on the line: 0, line dropped
  EXPECT_EQ(kit::Cin.number(), 7);
}

TEST(Console, EndOfKeysEndsTheWait) {
  ConsoleOnFakeKeys c;
  EXPECT_THROW(kit::getch(), kit::InputEnded);
}

}  // namespace
