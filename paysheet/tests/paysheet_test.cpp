// paysheet end to end through the scripted front end: the result file byte
// for byte, and the data file unchanged after every run. Narrow literals here
// are code page 866 (the file bytes); keys and screens are UTF-8.
#include "cp.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"
#include "paysheet.h"

namespace {

const std::string exe = PROGRAM_PATH;

// One data-file line: the department, the name and position columns of 18
// characters right after it, the three salaries and the personnel number.
std::string line(int no, const char* fio, const char* dl, int a, int b, int c, int tn) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%3d %-17s %-17s%6d%6d%6d%7d\r\n", no, fio, dl, a, b, c, tn);
  return buf;
}

// One line of a modification file.
std::string change(int no, const char* fio, int a, int b, int c) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%3d %-17s %d %d %d\r\n", no, fio, a, b, c);
  return buf;
}

// One table row with the quarterly total after the border.
std::string row(int no, const char* fio, const char* dl, int a, int b, int c, int tn, long total) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "║%3d│%17s │%16s │%5d│%5d│%5d│%7d║  %ld\n"_cp, no, fio, dl, a, b, c, tn, total);
  return buf;
}

const std::string head =
    "╔═══╤══════════════════╤═════════════════╤═════════════════╤═══════╗\n"
    "║ N │                  │                 │Зарпл. в 1 кварт.│Табел. ║\n"
    "║отд│   Ф.И.О.         │    Должность    ├─────┬─────┬─────┤ номер ║\n"
    "║   │                  │                 │ Янв.│Февр.│ Мар │       ║\n"
    "╠═══╪══════════════════╪═════════════════╪═════╪═════╪═════╪═══════╣\n"_cp;
const std::string bottom = "╚═══╧══════════════════╧═════════════════╧═════╧═════╧═════╧═══════╝\n"_cp;

const std::string fileHeading = "\n\nМодификация из файла: \n"_cp;
const std::string fileDone = "\nМодификация завершена!\n"_cp;
const std::string keyboardHeading = "\nМодификация с клавиатуры:\n"_cp;
const std::string avgHeading = "\n\nОпределение среднего значения зарплаты...\n\n"_cp;

// Department 1 holds two namesakes; positions are shared by departments.
const std::string ivanovEng = line(1, "Иванов И.И."_cp, "Инженер"_cp, 12500, 12500, 13000, 1021);
const std::string petrova = line(1, "Петрова А.С."_cp, "Бухгалтер"_cp, 11000, 11000, 11500, 1034);
const std::string sidorov = line(2, "Сидоров П.В."_cp, "Программист"_cp, 18000, 18500, 18500, 2011);
const std::string ivanovTech = line(1, "Иванов И.И."_cp, "Техник"_cp, 9500, 9800, 9800, 1077);
const std::string orlov = line(2, "Орлов Д.А."_cp, "Инженер"_cp, 14000, 14200, 14200, 2040);
const std::string firm = ivanovEng + petrova + sidorov + ivanovTech + orlov;

class Paysheet : public ::testing::Test {
 protected:
  void SetUp() override { dir = e2e::tempDir(); }
  void TearDown() override {
    // Whatever a run changed, the data file is as it was and no group file is left.
    if (written) {
      EXPECT_EQ(e2e::readFile(path("paysheet.dat")), original);
    }
    EXPECT_TRUE(e2e::groupFilesLeft(dir).empty()) << "group files left behind";
    std::filesystem::remove_all(dir);
  }
  std::string path(const std::string& f) const { return dir + "/" + f; }
  void data(const std::string& bytes) {
    e2e::writeFile(path("paysheet.dat"), bytes);
    original = bytes;
    written = true;
  }
  void put(const std::string& name, const std::string& bytes) { e2e::writeFile(path(name), bytes); }
  std::string rez() const { return e2e::readTextFile(path("rezult.rez")); }
  // Runs with these keys; there is no name to type.
  e2e::Run go(const std::string& keys, int status = 0) {
    e2e::Run r = e2e::run(exe, dir, keys);
    EXPECT_EQ(r.status, status) << r.errors;
    return r;
  }
  // The screen shows rows without their trailing blanks.
  bool shown(const e2e::Run& r, std::string utf8) const {
    for (std::size_t p; (p = utf8.find(" \n")) != std::string::npos;) utf8.erase(p, 1);
    return r.screens.find(utf8) != std::string::npos;
  }
  int menusShown(const e2e::Run& r) const {
    int n = 0;
    for (const std::string& s : e2e::screens(r)) n += s.find(e2e::u8s(u8"1. Просмотр данных\n")) != std::string::npos;
    return n;
  }

  std::string dir;
  std::string original;
  bool written = false;
};

TEST_F(Paysheet, ViewerOrdersByQuarterlyTotalInTheExchangeOrder) {
  // A, B and C loaded in that order with totals 5, 5, 7 come out C, B, A;
  // 20000 + 20000 + 0 is 40000, above a total of 32767.
  data(line(5, "A", "x", 1, 2, 2, 1) + line(7, "Big", "y", 20000, 20000, 0, 11) + line(5, "B", "x", 5, 0, 0, 2) +
       line(7, "Max", "y", 32767, 0, 0, 12) + line(5, "C", "x", 3, 3, 1, 3) +
       // an 18-character name fills its column from right after the number
       "  7Александровский-Ко Главный бухгалтер  100   200   300    13\r\n"_cp);
  auto r = go("16\n5\n x17\n \x1b");  // 6 is no department: asked again; x is no digit
  EXPECT_EQ(rez(), head + row(5, "C", "x", 3, 3, 1, 3, 7) + row(5, "B", "x", 5, 0, 0, 2, 5) +
                       row(5, "A", "x", 1, 2, 2, 1, 5) + bottom + head + row(7, "Big", "y", 20000, 20000, 0, 11, 40000) +
                       row(7, "Max", "y", 32767, 0, 0, 12, 32767) +
                       // an 18-character name stands whole and shifts its row
                       "║  7│Александровский-Ко │Главный бухгалтер │  100│  200│  300│     13║  600\n"_cp + bottom);
  EXPECT_TRUE(shown(r, e2e::u8s(u8"Данные по какому отделу просмотреть?\nИмеются отделы: 5, 7. \n")));
  EXPECT_TRUE(shown(r, e2e::u8s(u8"Отдел 7: \n╔═══╤")));
}

TEST_F(Paysheet, MenuHasNoEscLineAndThePromptStandsWithoutATitle) {
  data(firm);
  auto r = go("\x1b");
  auto screens = e2e::screens(r);
  ASSERT_FALSE(screens.empty());
  // The first screen is the menu alone: no title, no name prompt, no Esc line.
  const std::string menu =
      e2e::u8s(u8"\n\n\n\n\n        Меню:\n\n1. Просмотр данных\n2. Модификация\n3. Определение среднего значения зарплаты\n");
  ASSERT_EQ(screens.front().substr(0, menu.size()), menu);
  EXPECT_EQ(screens.front().find_first_not_of(" \n", menu.size()), std::string::npos);
  EXPECT_EQ(rez(), "");
}

TEST_F(Paysheet, ModificationFileChangesEveryNamesakeAndReportsTheRest) {
  data(firm);
  put("m.txt", change(1, "Иванов И.И."_cp, 13000, 13000, 13500) + change(4, "Белов С.С."_cp, 1, 2, 3) +
                   change(2, "Петров В.В."_cp, 1, 2, 3) + change(2, "Орлов Д.А."_cp, 14500, 14500, 14800));
  auto r = go("21m.txt\n 11\n \x1b");
  EXPECT_EQ(rez(), fileHeading + row(1, "Иванов И.И."_cp, "Инженер"_cp, 12500, 12500, 13000, 1021, 38000) +
                       row(1, "Иванов И.И."_cp, "Инженер"_cp, 13000, 13000, 13500, 1021, 39500) +
                       row(1, "Иванов И.И."_cp, "Техник"_cp, 9500, 9800, 9800, 1077, 29100) +
                       row(1, "Иванов И.И."_cp, "Техник"_cp, 13000, 13000, 13500, 1077, 39500) +
                       "\n4 - такого отдела нет!\n"_cp + "2 Петров В.В. - запись не найдена!\n"_cp +
                       row(2, "Орлов Д.А."_cp, "Инженер"_cp, 14000, 14200, 14200, 2040, 42400) +
                       row(2, "Орлов Д.А."_cp, "Инженер"_cp, 14500, 14500, 14800, 2040, 43800) + fileDone +
                       // the viewer sees the new salaries and the new order
                       head + row(1, "Иванов И.И."_cp, "Инженер"_cp, 13000, 13000, 13500, 1021, 39500) +
                       row(1, "Иванов И.И."_cp, "Техник"_cp, 13000, 13000, 13500, 1077, 39500) +
                       row(1, "Петрова А.С."_cp, "Бухгалтер"_cp, 11000, 11000, 11500, 1034, 33500) + bottom);
  // On the screen each new row is followed by an empty line.
  EXPECT_TRUE(shown(r, e2e::u8s(u8"\nМодификация:\n║  1│      Иванов И.И. │         Инженер │12500│12500│13000│   1021║  38000\n"
                          u8"║  1│      Иванов И.И. │         Инженер │13000│13000│13500│   1021║  39500\n\n"
                          u8"\nМодификация:\n")));
  EXPECT_TRUE(shown(r, e2e::u8s(u8"\nМодификация завершена!\n")));
}

TEST_F(Paysheet, MalformedModificationLineEndsTheFileAndKeepsEarlierChanges) {
  struct Case {
    const char* what;
    std::string second;  // the file's second line
  };
  const Case cases[] = {
      {"salary beyond 16 bits", "  2 Орлов Д.А.         1 40000 3\r\n"_cp},
      {"letter for a salary", "  2 Орлов Д.А.         1 x 3\r\n"_cp},
      {"line ends inside the name", "  2 Орлов\r\n  2 Орлов Д.А.         1 2 3\r\n"_cp},
      {"a salary missing", "  2 Орлов Д.А.         1 2\r\n  2 Орлов Д.А.         1 2 3\r\n"_cp},
      {"more than three salaries", "  2 Орлов Д.А.         1 2 3 4\r\n"_cp},
      {"department beyond 16 bits", "65538 Орлов Д.А.       1 2 3\r\n"_cp},
      {"letter for the department", "  x Орлов Д.А.         1 2 3\r\n"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data(firm);
    put("m.txt", change(2, "Сидоров П.В."_cp, 100, 200, 300) + c.second + change(1, "Петрова А.С."_cp, 1, 1, 1));
    go("21m.txt\n 12\n \x1b");
    EXPECT_EQ(rez(), fileHeading + row(2, "Сидоров П.В."_cp, "Программист"_cp, 18000, 18500, 18500, 2011, 55000) +
                         row(2, "Сидоров П.В."_cp, "Программист"_cp, 100, 200, 300, 2011, 600) +
                         "Ошибка в строке 2 файла модификации: чтение прекращено.\n"_cp + fileDone + head +
                         row(2, "Орлов Д.А."_cp, "Инженер"_cp, 14000, 14200, 14200, 2040, 42400) +
                         row(2, "Сидоров П.В."_cp, "Программист"_cp, 100, 200, 300, 2011, 600) + bottom);
  }
}

TEST_F(Paysheet, ModificationFileThatCannotBeOpenedIsSaid) {
  data(firm);
  auto r = go("21nofile.txt\n \x1b");
  EXPECT_TRUE(shown(r, e2e::u8s(u8"\nНеверно задан файл!\n")));
  EXPECT_EQ(rez(), fileHeading);
}

TEST_F(Paysheet, KeyboardModificationAsksForEveryNamesake) {
  data(firm);
  // Department 7 is asked again; month keys other than 1-3 (Esc among them)
  // do nothing; the fifth digit of 70000 would pass 32767 and is refused.
  auto r = go(e2e::u8s(u8"227\n1\nИванов И.И.\n\x1b" u8"43" u8"70000\n" u8"1" u8"1\n") + " 11\n \x1b");
  EXPECT_EQ(rez(), keyboardHeading + "\nИщем Иванов И.И. из отдела 1... \n"_cp +
                       row(1, "Иванов И.И."_cp, "Инженер"_cp, 12500, 12500, 13000, 1021, 38000) + "\n" +
                       row(1, "Иванов И.И."_cp, "Инженер"_cp, 12500, 12500, 7000, 1021, 32000) +
                       row(1, "Иванов И.И."_cp, "Техник"_cp, 9500, 9800, 9800, 1077, 29100) + "\n" +
                       row(1, "Иванов И.И."_cp, "Техник"_cp, 1, 9800, 9800, 1077, 19601) +
                       "\nМодификация завершена!\n"_cp + head +
                       row(1, "Петрова А.С."_cp, "Бухгалтер"_cp, 11000, 11000, 11500, 1034, 33500) +
                       row(1, "Иванов И.И."_cp, "Инженер"_cp, 12500, 12500, 7000, 1021, 32000) +
                       row(1, "Иванов И.И."_cp, "Техник"_cp, 1, 9800, 9800, 1077, 19601) + bottom);
  EXPECT_TRUE(shown(r, e2e::u8s(u8"\nВведите ФИО: \n\nИмеются ФИО: \nИванов И.И.\nПетрова А.С.\nИванов И.И.\n\n")));
  EXPECT_TRUE(shown(r, e2e::u8s(u8"В каком месяце изменить зарплату?\n1 - Январь;  2 - Февраль;  3 - Март\n\n"
                          u8"Введите новую зарплату: 7000\n║")));
  EXPECT_TRUE(shown(r, e2e::u8s(u8"\nНажмите Enter...\n")));
}

TEST_F(Paysheet, KeyboardNameIsTakenAsTyped) {
  data(firm);
  // Stored names are trimmed; a typed one is not, so a trailing blank finds nobody.
  auto r = go(e2e::u8s(u8"221\nПетрова А.С. \n") + " \x1b");
  EXPECT_EQ(rez(), keyboardHeading + "\nИщем Петрова А.С.  из отдела 1... \n"_cp +
                       "\nСотрудник не найден!!"_cp);
  EXPECT_TRUE(shown(r, e2e::u8s(u8"\nСотрудник не найден!!\nНажмите Enter...\n")));
}

TEST_F(Paysheet, AveragesInTheirThreeModes) {
  data(line(1, "Андреев"_cp, "Инженер"_cp, 1000, 1500, 10, 1) + line(2, "Борисов"_cp, "Инженер"_cp, 1000, 7, 20, 2) +
       line(1, "Власов"_cp, "Бухгалтер"_cp, 700, 1500, 35, 3) + line(2, "Гришин"_cp, "Инженер"_cp, 1001, 1, 30, 4) +
       line(2, "Дёмин"_cp, "Техник"_cp, 5, 5, 40, 5) + line(1, "Егоров"_cp, "Бухгалтер"_cp, 900, 1500, 45, 6) +
       line(2, "Жуков"_cp, "Бухгалтер"_cp, 800, 9999, 50, 7));
  struct Case {
    const char8_t* keys;  // after the menu key
    std::string result;
  };
  const Case cases[] = {
      // one position in the whole firm: 1000, 1000, 1001
      {u8"21Инженер\n",
       "Среднее значение зарплаты за Январь сотрудников всего предприятия \nдолжности Инженер равно 1000.333313. \n"_cp},
      // one position in one department: 1500 and 1500; Esc is no month, 9 no department
      {u8"1\x1b" u8"2" u8"9\n1\nБухгалтер\n",
       "Среднее значение зарплаты за Февраль сотрудников 1 отдела \nдолжности Бухгалтер равно 1500. \n"_cp},
      // every position of one department: 20, 30, 40, 50; two blanks before the result
      {u8"332\n", "Среднее значение зарплаты за Март\nсотрудников 2 отдела  равно 35. \n"_cp},
      // a position as typed: the trailing blank finds nothing
      {u8"21Инженер \n", "Должность 'Инженер ' не обнаружена!\n"_cp},
      // a position of another department only
      {u8"111\nТехник\n", "Должность 'Техник' не обнаружена!\n"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.keys));
    auto r = go("3" + e2e::u8s(c.keys) + " \x1b");
    EXPECT_EQ(rez(), avgHeading + c.result);
    EXPECT_TRUE(shown(r, e2e::utf8(c.result))) << "the same line on the screen";
  }
}

TEST_F(Paysheet, AverageSumIsSinglePrecisionAtEveryAddition) {
  // 513 salaries of 32767 and 3 of 1: the sum leaves the exact range of a
  // single-precision number, each addition rounds (the exact mean would be
  // 32576.5).
  std::string big;
  for (int i = 0; i < 513; ++i) big += line(3, "Н"_cp, "Инженер"_cp, 32767, 0, 0, i);
  for (int i = 0; i < 3; ++i) big += line(3, "Н"_cp, "Инженер"_cp, 1, 0, 0, 600 + i);
  data(big);
  go("3313\n \x1b");
  EXPECT_EQ(rez(), avgHeading + "Среднее значение зарплаты за Январь\nсотрудников 3 отдела  равно 32576.496094. \n"_cp);
}

TEST_F(Paysheet, EscAtTheFirstPromptWritesNothing) {
  data(firm);
  for (const char* keys : {"2\x1b", "2x\x1b", "3\x1b", "3q\x1b"}) {
    SCOPED_TRACE(keys);
    auto r = go(std::string(keys) + "\x1b");
    EXPECT_EQ(rez(), "");
    EXPECT_EQ(menusShown(r), 2) << "back at the menu";
  }
}

TEST_F(Paysheet, EmptyDataFileHasNoDepartmentToOffer) {
  data("");
  const std::string none = e2e::u8s(u8"Имеются отделы: нет ни одного (файл данных пуст). \n");
  struct Case {
    const char* keys;
    std::string result;
  };
  const Case cases[] = {
      {"1 ", ""},
      {"22 ", keyboardHeading},
      {"311 ", avgHeading},
      {"333 ", avgHeading},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto r = go(std::string(c.keys) + "\x1b");
    EXPECT_TRUE(shown(r, none));
    EXPECT_EQ(rez(), c.result);
    EXPECT_EQ(menusShown(r), 2) << "back at the menu";
  }
  // The position over the whole firm, and a modification file, find nothing.
  put("m.txt", change(1, "Иванов И.И."_cp, 1, 2, 3));
  go(e2e::u8s(u8"32" u8"1Инженер\n 21m.txt\n \x1b"));
  EXPECT_EQ(rez(), avgHeading + "Должность 'Инженер' не обнаружена!\n"_cp + fileHeading + "\n1 - такого отдела нет!\n"_cp +
                       fileDone);
}

TEST_F(Paysheet, MissingDataFileIsSaidAndTheRunFails) {
  auto r = go(" ", 1);
  EXPECT_TRUE(shown(r, e2e::u8s(u8"\nНе удается открыть файл данных!\n")));
  EXPECT_TRUE(e2e::exists(path("rezult.rez")));
  EXPECT_EQ(rez(), "");
  EXPECT_FALSE(e2e::exists(path("paysheet.dat")));
}

TEST_F(Paysheet, MalformedDataLineEndsTheLoadThere) {
  const std::string good = line(1, "Андреев"_cp, "Инженер"_cp, 1000, 1500, 10, 1);
  const std::string full = line(2, "Борисов"_cp, "Инженер"_cp, 1, 2, 3, 4);
  const std::string body = full.substr(0, full.size() - 2);  // without its line end
  struct Case {
    const char* what;
    std::string bad;
  };
  const Case cases[] = {
      {"salary beyond 16 bits", line(2, "Борисов"_cp, "Инженер"_cp, 1000, 40000, 20, 2)},
      {"line ends inside the position", body.substr(0, 3 + 18 + 10) + "\r\n"},
      {"personnel number missing", body.substr(0, body.size() - 7) + "\r\n"},
      {"a fifth number", body + "     5\r\n"},
      {"a letter for a salary", body.substr(0, 3 + 36) + "     x     2     3      4\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data(good + good + c.bad + line(3, "Власов"_cp, "Бухгалтер"_cp, 700, 1500, 35, 3));
    auto r = go(" 13\n1\n \x1b", 1);  // department 3 stands after the bad line: not loaded
    EXPECT_TRUE(shown(r, e2e::u8s(u8"Ошибка в строке 3 файла данных: загрузка прервана, прочитано записей: 2.\n")));
    EXPECT_TRUE(shown(r, e2e::u8s(u8"Имеются отделы: 1. \n")));
    EXPECT_EQ(rez(), head + row(1, "Андреев"_cp, "Инженер"_cp, 1000, 1500, 10, 1, 2510) +
                         row(1, "Андреев"_cp, "Инженер"_cp, 1000, 1500, 10, 1, 2510) + bottom);
  }
}

TEST_F(Paysheet, SampleFilesLoadAndApply) {
  for (const char* f : {"paysheet.dat", "modif.txt"})
    put(f, e2e::readFile(std::string(EXAMPLES_DIR) + "/" + f));
  original = e2e::readFile(path("paysheet.dat"));
  written = true;
  auto r = go("21modif.txt\n 11\n 12\n 13\n \x1b");
  std::string res = rez();
  EXPECT_EQ(res.find("Ошибка"_cp), std::string::npos);
  EXPECT_NE(res.find(" - такого отдела нет!\n"_cp), std::string::npos);
  EXPECT_NE(res.find(" - запись не найдена!\n"_cp), std::string::npos);
  EXPECT_TRUE(shown(r, e2e::u8s(u8"Имеются отделы: 1, 2, 3. \n")));
  std::size_t tables = 0;
  for (std::size_t p = res.find(bottom); p != std::string::npos; p = res.find(bottom, p + 1)) ++tables;
  EXPECT_EQ(tables, 3u);
}


// What a new user meets first: the help names every column of the data file
// and of the files the program reads, its example runs as written, and a
// mistyped data file name is said with the file that was meant.
TEST(NewUser, HelpExampleEscAndMistypedName) {
  e2e::expectHelpNamesEveryColumn(PROGRAM_PATH, {&pay::layout, &pay::changeLayout});
  e2e::expectHelpExampleRuns(PROGRAM_PATH, EXAMPLES_DIR, "paysheet.dat");
  e2e::expectMistypedNameSaid(PROGRAM_PATH, EXAMPLES_DIR, "paysheet.dat", false);
}

}  // namespace
