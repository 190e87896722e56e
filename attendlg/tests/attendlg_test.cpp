// attendlg end to end: the load with its check of the counts, the records it
// leaves out kept in the data file, the viewer, the two reports, the data
// file written back.
#include "cp.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "attend_run.h"
#include "attend.h"

namespace attend_test {
namespace {

// A text as the screen shows it: no blanks at the ends of its rows.
std::string onScreen(const std::string& text) {
  std::string s;
  for (char c : text) {
    if (c == '\n')
      while (!s.empty() && s.back() == ' ') s.pop_back();
    s += c;
  }
  return s;
}

// The whole screen with `top` at its top: 25 rows (each with its line end), the rest blank.
std::string fullScreen(const std::string& top) {
  std::string s = onScreen(top);
  while (std::count(s.begin(), s.end(), '\n') < 25) s += '\n';
  return s;
}

// A name and a total as the ordering lists them.
std::string ranked(const std::string& name, int total) {
  return std::string(19 - name.size(), ' ') + name + "\t" + std::to_string(total) + "\n";
}

bool shown(const e2e::Run& r, const std::string& screen) {
  auto all = e2e::screens(r);
  return std::find(all.begin(), all.end(), screen) != all.end();
}

TEST_F(AttendRun, CountsAboveTheLimitLeaveTheRecordOutAndItsLinesAreWrittenBackAsTheyWere) {
  // Accepted: 16 in every kind, a negative count. Left out: one count of 17
  // (in a line of its own spacing), two and three invalid counts (one record
  // over two lines: its name line ends early), and a last line without a
  // line end. G2 and G3 have no record left.
  const std::string borisov = "Борисов            2 G1        17  0   0  \r\n"_cp;
  const std::string volkov = line("Волков"_cp, 3, "G2", 17, 17, 0);
  const std::string gusev = "Гусев\r\n       4       G2   20   30   99\r\n"_cp;
  std::string zhukov = line("Жуков"_cp, 7, "G3", 0, 0, 17);
  zhukov.resize(zhukov.size() - 2);
  data(line("Андреев"_cp, 1, "G1", 16, 16, 16) + borisov + volkov + line("Дьяков"_cp, 5, "G1", 5, -5, 0) + gusev +
       line("Егоров"_cp, 6, "G1", 0, 0, 0) + zhukov);

  const std::string reports = row("Борисов"_cp, 2, "G1", 17, 0, 0) + kRefused + row("Волков"_cp, 3, "G2", 17, 17, 0) +
                              kRefused + row("Волков"_cp, 3, "G2", 17, 17, 0) + kRefused +
                              row("Гусев"_cp, 4, "G2", 20, 30, 99) + kRefused + row("Гусев"_cp, 4, "G2", 20, 30, 99) +
                              kRefused + row("Гусев"_cp, 4, "G2", 20, 30, 99) + kRefused +
                              row("Жуков"_cp, 7, "G3", 0, 0, 17) + kRefused;
  const std::string written = line("Андреев"_cp, 1, "G1", 16, 16, 16) + line("Дьяков"_cp, 5, "G1", 5, -5, 0) +
                              line("Егоров"_cp, 6, "G1", 0, 0, 0) + borisov + volkov + gusev + zhukov + "\r\n";
  const std::string sevenKeys = "       ";  // one per report

  auto r = go(sevenKeys + "\x1b");
  EXPECT_EQ(rez(), reports);
  EXPECT_EQ(data(), written);
  // The screen of a report: the row, the message, where the line stays.
  EXPECT_TRUE(shown(r, fullScreen(e2e::utf8(row("Борисов"_cp, 2, "G1", 17, 0, 0) + kRefused) +
                                  e2e::u8s(u8"Строка записи сохранится в файле данных (в конце), там ее можно исправить.\n"
                                     u8"Нажмите Enter для продолжения..."))));

  // Nothing changes in a second run: every line is still there.
  go(sevenKeys + "\x1b");
  EXPECT_EQ(rez(), reports);
  EXPECT_EQ(data(), written);

  // No list offers the groups whose records were all left out; a number
  // past the list is asked for again.
  r = go(sevenKeys +
         "12\n1\n "      // view
         "22\n1\n1 "     // students without absences
         "32\n1\n "      // ordering
         "42" "2\n1\n" + e2e::u8s(u8"Никто\n") + " "  // modification from the keyboard
         "\x1b");
  for (const char8_t* question : {u8"Студентов какой группы просмотреть?\n", u8"По какой группе выводить сведения?\n",
                                  u8"Выберите группу:\n"})
    EXPECT_TRUE(shown(r, fullScreen(e2e::u8s(question) + "1. G1\n"))) << e2e::u8s(question);
  EXPECT_EQ(r.screens.find("2. G"), std::string::npos);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Имеются ФИО:\nАндреев\nДьяков\nЕгоров\n\nНикто\n")), std::string::npos);
  EXPECT_EQ(rez(), reports + "\nСведения о пропусках студентов группы G1 ( в часах ): \n"_cp + kHead +
                       row("Андреев"_cp, 1, "G1", 16, 16, 16) + row("Дьяков"_cp, 5, "G1", 5, -5, 0) +
                       row("Егоров"_cp, 6, "G1", 0, 0, 0) + kBottom +
                       "\n\nСтуденты группы G1, не имеющие пропусков: \n"_cp + kHead + row("Дьяков"_cp, 5, "G1", 5, -5, 0) +
                       row("Егоров"_cp, 6, "G1", 0, 0, 0) + kBottom + "\nВсего таких студентов: 2. \n"_cp +
                       "\n\nСтуденты группы G1, имеющие пропуски: \n"_cp + "\n           ФИО      Всего пропусков\n\n"_cp +
                       ranked("Андреев"_cp, 48) + "\nМодификация с клавиатуры:\n"_cp +
                       "\nИщем Никто из группы G1... \n"_cp + "\nСтудент не найден!!"_cp);
  EXPECT_EQ(data(), written);
}

TEST_F(AttendRun, TheSaveFileKeepsTheLeftOutLinesAsTheWriteBackWould) {
  // A read-only data file: a changed run goes into the ".save" file, which
  // holds the left-out record's line after the groups, as a write-back would.
  const std::string borisov = "Борисов            2 G1        17  0   0  \r\n"_cp;
  data(line("Андреев"_cp, 1, "G1", 1, 2, 3) + borisov);
  chmod(path("p.dat").c_str(), 0444);
  e2e::Run r = e2e::run(PROGRAM_PATH, dir, e2e::u8s(u8"p.dat\n  42\n1\nАндреев\n2\n9\n"));
  EXPECT_EQ(r.status, 1) << r.errors;
  EXPECT_EQ(e2e::readFile(path("p.dat.save")), line("Андреев"_cp, 1, "G1", 1, 9, 3) + borisov);
}

TEST_F(AttendRun, ViewerOrdersByCodesAndTheWriteBackGroupsTheFile) {
  const std::string g1[] = {line("Петров"_cp, 1, "G1", 1, 0, 0), line("Zeta", 2, "G1", 0, 2, 0),
                            line("абрамов"_cp, 3, "G1", 0, 0, 3), line("Петров"_cp, 4, "G1", 4, 4, 4),
                            line("12-й"_cp, 5, "G1", 5, 0, 5),    line("Яковлев"_cp, 6, "G1", 6, 6, 0),
                            line("Ёлкин"_cp, 7, "G1", 0, 0, 0)};
  const std::string g2 = line("Сидоров"_cp, 8, "ИВТ-21"_cp, 1, 1, 1);
  data(g1[0] + g1[1] + g2 + g1[2] + g1[3] + g1[4] + g1[5] + g1[6]);
  auto r = go("11\n 12\n \x1b");
  // Digits, Latin, Cyrillic capitals, small letters, then Ё; the two Петров
  // change places, moved by the exchanges with other names. The table ends
  // without a line end: the next heading's "\n" begins the next line.
  EXPECT_EQ(rez(), "\nСведения о пропусках студентов группы G1 ( в часах ): \n"_cp + kHead +
                       row("12-й"_cp, 5, "G1", 5, 0, 5) + row("Zeta", 2, "G1", 0, 2, 0) + row("Петров"_cp, 4, "G1", 4, 4, 4) +
                       row("Петров"_cp, 1, "G1", 1, 0, 0) + row("Яковлев"_cp, 6, "G1", 6, 6, 0) +
                       row("абрамов"_cp, 3, "G1", 0, 0, 3) + row("Ёлкин"_cp, 7, "G1", 0, 0, 0) + kBottom +
                       "\nСведения о пропусках студентов группы ИВТ-21 ( в часах ): \n"_cp + kHead +
                       row("Сидоров"_cp, 8, "ИВТ-21"_cp, 1, 1, 1) + kBottom);
  EXPECT_TRUE(shownFirst(r, e2e::u8s(u8"Сведения о пропусках студентов группы ИВТ-21 ( в часах ):\n╔═══")));
  EXPECT_TRUE(shown(r, fullScreen(e2e::u8s(u8"Студентов какой группы просмотреть?\n1. G1\n2. ИВТ-21\n"))));
  bool menu = false;
  for (const std::string& s : e2e::screens(r))
    menu = menu || s == fullScreen(e2e::u8s(u8" 1. Просмотр данных\n 2. Поиск\n 3. Упорядочение\n 4. Модификация\n Esc - выход\n"));
  EXPECT_TRUE(menu);
  const std::string grouped = g1[0] + g1[1] + g1[2] + g1[3] + g1[4] + g1[5] + g1[6] + g2;
  EXPECT_EQ(data(), grouped);
  EXPECT_EQ(e2e::files(dir), (std::vector<std::string>{"p.dat", "rezult.rez"}));
  go("\x1b");
  EXPECT_EQ(data(), grouped);
  EXPECT_EQ(rez(), "");
}

TEST_F(AttendRun, SearchListsAddUpToTheGroupsSize) {
  // G1: two without absences (5, -5 and 0 makes 0), two with; in G2 every
  // student has absences.
  data(line("Андреев"_cp, 1, "G1", 0, 0, 0) + line("Борисов"_cp, 2, "G1", 5, -5, 0) +
       line("Волков"_cp, 5, "G2", 1, 1, 1) + line("Гусев"_cp, 3, "G1", 1, 0, 0) + line("Дьяков"_cp, 4, "G1", 0, 0, 2) +
       line("Егоров"_cp, 6, "G2", 0, 3, 0));
  // A key other than 1 or 2 shows the choice again.
  auto r = go("21\n31 21\n2 22\n1 22\n2 \x1b");
  auto heading = [](const char* g, bool without) {
    return "\n\nСтуденты группы "_cp + std::string(g) +
           (without ? ", не имеющие пропусков: \n"_cp : ", имеющие пропуски: \n"_cp) + kHead;
  };
  auto total = [](int n) { return kBottom + "\nВсего таких студентов: "_cp + std::to_string(n) + ". \n"; };
  EXPECT_EQ(rez(), heading("G1", true) + row("Андреев"_cp, 1, "G1", 0, 0, 0) + row("Борисов"_cp, 2, "G1", 5, -5, 0) +
                       total(2) + heading("G1", false) + row("Гусев"_cp, 3, "G1", 1, 0, 0) +
                       row("Дьяков"_cp, 4, "G1", 0, 0, 2) + total(2) + heading("G2", true) + total(0) +
                       heading("G2", false) + row("Волков"_cp, 5, "G2", 1, 1, 1) + row("Егоров"_cp, 6, "G2", 0, 3, 0) +
                       total(2));
  int choices = 0;
  for (const std::string& s : e2e::screens(r))
    choices += s == fullScreen(e2e::u8s(u8"1. Вывести студентов, не имеющих пропусков\n2. Вывести студентов, имеющих пропуски\n"));
  EXPECT_EQ(choices, 5);  // four reports, one redrawn after the wrong key
  EXPECT_TRUE(shown(r, fullScreen(e2e::utf8(heading("G2", true)) + e2e::utf8(total(0)) + e2e::u8s(u8"Нажмите Enter..."))));
}

TEST_F(AttendRun, OrderingPutsTheMostHoursFirstAndKeepsTheExchangeOrderOfTies) {
  data(line("A", 1, "G1", 1, 1, 1) + line("Z", 2, "G1", 0, 0, 0) + line("B", 3, "G1", 0, 3, 0) +
       line("C", 4, "G1", 2, 2, 1) + line("N", 5, "G1", 5, -5, 0) + line("D", 6, "G2", 0, 0, 0));
  auto r = go("31\n 32\n \x1b");
  const std::string names = "\n           ФИО      Всего пропусков\n\n"_cp;
  EXPECT_EQ(rez(), "\n\nСтуденты группы G1, имеющие пропуски: \n"_cp + names +
                       ranked("C", 5) + ranked("B", 3) + ranked("A", 3) +
                       "\n\nСтуденты группы G2, имеющие пропуски: \n"_cp + names);
  EXPECT_TRUE(shown(r, fullScreen(e2e::u8s(u8"\n\nСтуденты группы G2, имеющие пропуски: \n\n           ФИО      Всего пропусков\n\n"
                                     u8"\nНажмите Enter..."))));
}

TEST_F(AttendRun, FullWidthNamesGroupsAndNumbersSurviveTheWriteBack) {
  // A name of 17 characters with an 8-digit record-book number right after
  // it, a group of 9, blanks inside a name.
  const std::string text = line("Абвгдежзиклмнопрс"_cp, 12345678, "ABCDEFGHI", 16, 0, 3) +
                           line("Иванов  И. И."_cp, 2, "ABCDEFGHI", 0, 1, 0);
  ASSERT_EQ(text.substr(0, 34), "Абвгдежзиклмнопрс12345678ABCDEFGHI"_cp);
  data(text);
  go("11\n \x1b");
  EXPECT_EQ(rez(), "\nСведения о пропусках студентов группы ABCDEFGHI ( в часах ): \n"_cp + kHead +
                       row("Абвгдежзиклмнопрс"_cp, 12345678, "ABCDEFGHI", 16, 0, 3) +
                       row("Иванов  И. И."_cp, 2, "ABCDEFGHI", 0, 1, 0) + kBottom);
  EXPECT_EQ(data(), text);
  go("\x1b");
  EXPECT_EQ(data(), text);
}

TEST_F(AttendRun, WithoutGroupsTheSelectionsSaySoAndReturnToTheMenu) {
  data("");
  put("m.txt", line("Иванов"_cp, 1, "G1", 1, 1, 1).erase(17, 8));
  auto r = go("1 2 3 42 41m.txt\n \x1b");
  const std::string none = e2e::u8s(u8"Нет ни одной группы: данных о студентах нет.\n");
  for (const char8_t* question : {u8"Студентов какой группы просмотреть?\n", u8"По какой группе выводить сведения?\n",
                                  u8"Выберите группу:\n"})
    EXPECT_TRUE(shown(r, fullScreen(e2e::u8s(question) + none))) << e2e::u8s(question);
  EXPECT_EQ(rez(), std::string("\nМодификация с клавиатуры:\n"_cp) + "\n\nМодификация из файла: \n"_cp + "\nG1 - такой группы нет!\n"_cp +
                       "\nМодификация завершена!\n"_cp);
  EXPECT_EQ(data(), "");
  EXPECT_EQ(e2e::files(dir), (std::vector<std::string>{"m.txt", "p.dat", "rezult.rez"}));
}

TEST_F(AttendRun, AMissingDataFileEndsTheProgramOnAClearedScreen) {
  auto r = go(" ", 1);
  EXPECT_EQ(e2e::lastScreen(r), fullScreen(e2e::u8s(u8"Не удается открыть файл данных!!")));
  EXPECT_EQ(e2e::files(dir), std::vector<std::string>{"rezult.rez"});
  EXPECT_EQ(rez(), "");
}

TEST(AttendExample, LoadsWithItsRefusedRecordAndComesBackWithEveryLine) {
  std::string dir = e2e::tempDir();
  std::string original = e2e::readFile(std::string(EXAMPLES_DIR) + "/prop.dat");
  e2e::writeFile(dir + "/prop.dat", original);
  auto r = e2e::run(PROGRAM_PATH, dir, "prop.dat\n \x1b");
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> back = e2e::crLfLines(e2e::readFile(dir + "/prop.dat")), before = e2e::crLfLines(original);
  ASSERT_EQ(before.size(), 12u);
  EXPECT_NE(back, before);  // grouped, the refused record last
  EXPECT_EQ(back.back(), "     Морозов А.А.  220204    ПМ-22   18    2    0"_cp);
  std::sort(back.begin(), back.end());
  std::sort(before.begin(), before.end());
  EXPECT_EQ(back, before);
  EXPECT_EQ(e2e::readTextFile(dir + "/rezult.rez"),
            row("Морозов А.А."_cp, 220204, "ПМ-22"_cp, 18, 2, 0) + kRefused);
  std::filesystem::remove_all(dir);
}


// What a new user meets first: the help names every column of the data file
// and of the files the program reads, its example runs as written, and a
// mistyped data file name is said with the file that was meant;
// Esc at the name prompt leaves at once.
TEST(NewUser, HelpExampleEscAndMistypedName) {
  e2e::expectHelpNamesEveryColumn(PROGRAM_PATH, {&attend::layout, &attend::changeLayout});
  e2e::expectHelpExampleRuns(PROGRAM_PATH, EXAMPLES_DIR, "prop.dat");
  e2e::expectEscAtNamePromptLeaves(PROGRAM_PATH, EXAMPLES_DIR, "prop.dat");
  e2e::expectMistypedNameSaid(PROGRAM_PATH, EXAMPLES_DIR, "prop.dat");
}

}  // namespace
}  // namespace attend_test
