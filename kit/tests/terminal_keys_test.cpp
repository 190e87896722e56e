// Keys from terminal bytes, editing inside a text field, the lines kept
// for paging back, and the help a program gets without writing any.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "console.h"
#include "typedinput.h"
#include "e2e.h"
#include "cp.h"
#include "cp866.h"
#include "fake_keys.h"
#include "keys.h"
#include "screen.h"
#include "shell.h"

namespace {

using namespace kit;

// A terminal's table as terminfo gives it (an xterm in keypad mode), with
// one key that a longer one begins with.
const std::vector<KeyDecoder::Entry> kTable = {
    {"\x1bOD", kLeft},      {"\x1bOC", kRight},     {"\x1bOH", kHome},    {"\x1bOF", kEnd},
    {"\x1b[3~", kDelete},   {"\x1b[5~", kPageUp},   {"\x1b[6~", kPageDown}, {"\x1b[1;2A", kLineUp},
    {"\x1bOP", kNoKey},     {"\x1b[2", kUp},        {"\x1b[24~", kNoKey},
    {"\x7f", kLeft},  // not an escape sequence: never looked up
};

struct Case {
  const char* name;
  std::string bytes;
  bool pause;  // the escape delay passes after the bytes
  std::vector<int> keys;
};

TEST(KeyDecoder, SequencesOfTheTableUnknownOnesAndText) {
  const std::vector<Case> cases = {
      {"keys of the table", "\x1bOD\x1bOH\x1b[3~\x1b[5~\x1b[1;2A", false, {kLeft, kHome, kDelete, kPageUp, kLineUp}},
      {"a lone ESC is Esc once the delay passed", "\x1b", true, {kEsc}},
      {"nothing before the delay", "\x1b", false, {}},
      {"a key that a longer one begins with", "\x1b[2", true, {kUp}},
      {"the longer one", "\x1b[24~", false, {kNoKey}},
      {"an unknown CSI sequence is no text (Home of another terminal)", "a\x1b[1~b", false, {'a', kNoKey, 'b'}},
      {"unknown with parameters and intermediates", "\x1b[1;5D\x1b[?1 q", false, {kNoKey, kNoKey}},
      {"an unknown SS3 key", "\x1bOQx", false, {kNoKey, 'x'}},
      {"Alt with a letter", "\x1b" "a" "b", false, {kNoKey, 'b'}},
      {"Alt with a Cyrillic letter drops the whole letter", "\x1b\xD0\x96\xD0\x96", false, {kNoKey, 0x86}},
      {"Alt with Backspace is not Esc", "\x1b\x7f", false, {kNoKey}},
      {"ESC ESC: the first is Esc", "\x1b\x1b[5~", false, {kEsc, kPageUp}},
      {"a sequence cut short by text", "\x1b[1\xD0\x90", false, {kNoKey, 0x80}},
      {"a sequence left unfinished", "\x1b[12", true, {kNoKey}},
      {"control keys are the same everywhere", "\r\n\x7f\x08\x03\t", false, {kEnter, kEnter, kBackspace, kBackspace, 3, 9}},
      {"UTF-8 to the code page, refused and foreign characters", "\xD0\x90\xC0\xAF\xE2\x82\xAC", false, {0x80, kNoKey}},
  };
  for (const Case& c : cases) {
    KeyDecoder d(kTable);
    std::vector<int> got;
    for (unsigned char b : c.bytes) d.feed(b);
    if (c.pause) d.noMoreBytes();
    while (d.ready()) got.push_back(d.next());
    EXPECT_EQ(got, c.keys) << c.name;
    EXPECT_EQ(d.waiting(), !c.pause && c.keys.empty() && !c.bytes.empty()) << c.name;
  }
}

TEST(KeyDecoder, KeysSplitOverSeveralReadsComeWhole) {
  KeyDecoder d(kTable);
  std::vector<int> got;
  for (std::string part : {"\x1b", "[", "3", "~x\xD0", "\x91"}) {
    for (unsigned char b : part) d.feed(b);
    while (d.ready()) got.push_back(d.next());
  }
  EXPECT_EQ(got, (std::vector<int>{kDelete, 'x', 0x81}));
}

void press(FakeKeys& fe, std::initializer_list<int> keys) {
  for (int k : keys) fe.keys.push_back(k);
}

TEST(TypedInput, ArrowsHomeEndAndDeleteEditInsideTheField) {
  ConsoleOnFakeKeys c;
  cputs("? ");
  c.fe.type(e2e::cp(u8"раска"));
  press(c.fe, {kHome});
  c.fe.type(e2e::cp(u8"К"));
  press(c.fe, {kEnd});
  c.fe.type(e2e::cp(u8" белаяXY"));
  press(c.fe, {kLeft, kLeft, kDelete, kRight, kBackspace, kUp, kDown, kNoKey, kEnter});
  EXPECT_EQ(StdIn.line(20), e2e::cp(u8"Краска белая"));
  EXPECT_EQ(screen().rowText(0), "? " + e2e::cp(u8"Краска белая"));
  EXPECT_EQ(wherey(), 2);  // Enter with the cursor inside the text: the line is still complete
  EXPECT_EQ(wherex(), 1);
}

TEST(TypedInput, EditsInsideTheFieldKeepItsLimits) {
  ConsoleOnFakeKeys c;
  // A line field of 6: a key inserted into a full field is refused.
  c.fe.type("abcdef");
  press(c.fe, {kHome});
  c.fe.type("X");
  press(c.fe, {kDelete});
  c.fe.type("Y\n");
  EXPECT_EQ(StdIn.line(6), "Ybcdef");
  // A word of at most 3: Delete may not join two words into a longer first one.
  c.fe.type("ab cd");
  press(c.fe, {kHome, kRight, kRight, kDelete, kBackspace, kEnter});
  EXPECT_EQ(StdIn.word(3, false), "a");
  EXPECT_EQ(screen().rowText(0), "Ybcdef");
  EXPECT_EQ(screen().rowText(1), "a cd");
}

TEST(TypedInput, AnInsertionThatWrapsKeepsEveryRowRight) {
  ConsoleOnFakeKeys c;
  gotoxy(1, 25);
  c.fe.type(std::string(78, 'a'));
  press(c.fe, {kHome});
  c.fe.type("123");  // the text now wraps, and the screen scrolls by one row
  EXPECT_THROW(StdIn.line(100), InputEnded);
  EXPECT_EQ(screen().rowText(23), "123" + std::string(77, 'a'));
  EXPECT_EQ(screen().rowText(24), "a");
  EXPECT_EQ(wherex(), 4);  // after the "3", on the row it moved up to
  EXPECT_EQ(wherey(), 24);

  StdIn.reopen();
  clrscr();
  gotoxy(1, 25);
  c.fe.type(std::string(78, 'a'));
  press(c.fe, {kHome});
  c.fe.type("123");
  press(c.fe, {kEnd, kLeft, kBackspace, kEnter});  // back to one full row
  EXPECT_EQ(StdIn.line(100), "123" + std::string(77, 'a'));
  EXPECT_EQ(screen().rowText(22), "123" + std::string(77, 'a'));
  EXPECT_EQ(screen().rowText(23), "");  // the cell of the old last character is blank
  EXPECT_EQ(wherey(), 25);
}

TEST(Screen, KeepsWhatScrolledOffTheTopUntilCleared) {
  Screen s;
  for (int i = 1; i <= 30; ++i) s.write("line " + std::to_string(i) + "\n");
  ASSERT_EQ(s.historySize(), 6u);
  auto text = [](const Screen::Line& l) {
    std::string t;
    for (const Cell& c : l) t += char(c.ch);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(text(s.historyLine(0)), "line 1");
  EXPECT_EQ(text(s.historyLine(5)), "line 6");
  EXPECT_EQ(s.rowText(0), "line 7");
  // A window narrower than the screen keeps its lines to itself.
  s.window(1, 1, 40, 25);
  s.write("\n\n\n");
  EXPECT_EQ(s.historySize(), 6u);
  s.window(1, 1, 80, 25);
  uint64_t clears = s.clears();
  s.clrscr();
  EXPECT_EQ(s.historySize(), 0u);
  EXPECT_EQ(s.clears(), clears + 1);
  // At most kHistoryLines: the oldest go first.
  for (std::size_t i = 0; i < Screen::kHistoryLines + 30; ++i) s.write(std::to_string(i) + "\n");
  EXPECT_EQ(s.historySize(), Screen::kHistoryLines);
  EXPECT_EQ(text(s.historyLine(0)), "6");
}

TEST(Help, AProgramThatSetsNothingGetsItsTitleMenuAndKeys) {
  ShellConfig cfg;
  cfg.title = {"\n\t\tВариант 3.\n"_cp, "\n\t\tСистема учета книг в библиотеке\n"_cp, "\tКниги, 2026\n"_cp,
               "\n\tИмя файла: "_cp};
  cfg.entry = NameEntry::Word;
  cfg.drawMenu = [] { std::cout << "\n\n\t1. Просмотр\n\t2. Поиск\n"_cp; };
  cfg.items = {{.key = '1', .run = [] {}}, {.key = '2', .run = [] {}}, {.key = kSpace, .run = [] {}}};
  std::string h = cp866ToUtf8(helpText(cfg, "books"));
  EXPECT_EQ(h.substr(0, h.find('\n')), e2e::u8s(u8"books - Система учета книг в библиотеке"));
  EXPECT_NE(h.find(e2e::u8s(u8"\nВариант 3. Система учета книг в библиотеке. Книги, 2026\n")), std::string::npos) << h;
  EXPECT_NE(h.find(e2e::u8s(u8"    1. Просмотр\n    2. Поиск\n")), std::string::npos) << h;
  EXPECT_NE(h.find(e2e::u8s(u8"(1, 2, Space)")), std::string::npos) << h;
  EXPECT_NE(h.find(e2e::u8s(u8"первое слово")), std::string::npos) << h;
  EXPECT_EQ(h.find(e2e::u8s(u8"Имя файла")), std::string::npos) << h;  // the prompt is no description
  EXPECT_EQ(screen().rowText(2), "");  // the menu was drawn off the screen
  std::string raw = helpText(cfg, "books");
  for (std::size_t from = 0, to; (to = raw.find('\n', from)) != std::string::npos; from = to + 1)
    EXPECT_LE(to - from, 78u) << raw.substr(from, to - from);
  // A menu that waits for a key still gives a help.
  cfg.drawMenu = [] {
    std::cout << "x";
    getch();
  };
  h = cp866ToUtf8(helpText(cfg, "books"));
  EXPECT_NE(h.find(e2e::u8s(u8"(1, 2, Space)")), std::string::npos) << h;
}

#pragma pack(push, 1)
struct HelpRec {
  char fio[19];
  int16_t no;
  char city[13];
  char rest[40];
  int16_t computed;
};
#pragma pack(pop)

TEST(Help, EachColumnIsToldFromItsDescription) {
  static const Layout<HelpRec> data({col(&HelpRec::fio, 18).write(18).named("ФИО"_cp, "кто"_cp),
                                     num(&HelpRec::no).write(5).named("номер"_cp),
                                     word(&HelpRec::city).onSameLine().write(13).spacedWhenFull().named("город"_cp),
                                     num(&HelpRec::computed).computed().named("итог"_cp, "сумма"_cp)},
                                    nullptr, true);
  static const Layout<HelpRec> entry({num(&HelpRec::no).named("номер"_cp), rest(&HelpRec::rest).named("имя"_cp)},
                                     nullptr, false);
  ShellConfig cfg;
  cfg.title = {"T\n", "P: "};
  cfg.help.data.layout = &data;
  cfg.help.entries = {{"Файл удалений"_cp, "Пункт 1."_cp, &entry, ""}, {"Файл дополнений"_cp, "", nullptr, ""}};
  std::string h = cp866ToUtf8(helpText(cfg, "x"));
  for (const char8_t* part : {
           u8"Каждая запись - одна строка; после ее последнего поля",
           u8"  - ФИО (кто): текст: первые 18 символов строки (короче, если строка кончается\n    раньше); пробелы по краям не считаются; пишется в 18 позициях по правому\n    краю.",
           u8"  - номер: целое число от -32768 до 32767; пишется в 5 позициях по правому\n    краю.",
           u8"  - город: одно слово без пробелов, не более 12 символов, на той же строке;\n    пишется в 13 позициях по правому краю, значение во всю ширину - с пробелом\n    перед ним.",
           u8"В файле не хранится, а вычисляется программой: итог (сумма).",
           u8"Файл удалений:\n  Пункт 1.\n\n  Каждая запись - одна строка. Поля по порядку:\n\n  - номер: целое число от -32768 до 32767.\n  - имя: текст: остаток строки (не более 39 символов), пробелы по краям не\n    считаются.",
           u8"Файл дополнений:\n  Записи - в том же виде, что и в файле данных",
       })
    EXPECT_NE(h.find(e2e::u8s(part)), std::string::npos) << e2e::u8s(part) << "\n---\n" << h;
  // A program that keeps its data file unchanged tells no written widths.
  cfg.writesBack = false;
  h = cp866ToUtf8(helpText(cfg, "x"));
  EXPECT_EQ(h.find(e2e::u8s(u8"позициях")), std::string::npos) << h;
  EXPECT_EQ(h.find(e2e::u8s(u8"переписывается")), std::string::npos) << h;
  EXPECT_NE(h.find(e2e::u8s(u8"Программа не изменяет файл данных")), std::string::npos) << h;
}

}  // namespace
