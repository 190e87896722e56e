// Loading, viewing, the reports and the write-back, run through the whole
// program.
#include "cp.h"
#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "machtime_run.h"
#include "machtime.h"

namespace machtime_test {
namespace {

class Mach : public MachRun {};

// The name column padded to its 18 characters, the rest as given.
std::string raw(const std::string& fio, const std::string& rest) { return fio + std::string(18 - fio.size(), ' ') + rest; }

TEST_F(Mach, ViewerShowsEachVisitsLengthLongestFirstAndTheWriteBackLaysLinesOut) {
  // Machine 12 in file order: 55, 55, 105, 45 (past midnight), 0; one visit
  // of machine 3 among them. Lines in a free layout: several blanks and a
  // tab between words, blanks after the end time, no line end at the end.
  useData(raw("Петров П.П."_cp, "12 B202 12.03.26 9-05 10-00\r\n") +
          raw("Смирнова Е.Н."_cp, "12  E505\t14.03.26 13-00 13-55  \r\n") +
          raw("  Сидорова А.В."_cp, " 3 C303 12.03.26 11-00 11-30\r\n") +
          raw("Иванов И.И."_cp, "12 A101 12.03.26 08-30 10-15\r\n") +
          raw("Козлов Д.С."_cp, "12 D404 13.03.26 23-30 00-15\r\n") +
          raw("Орлов О.О."_cp, "12 F1 14.03.26 10-15 10-15"));
  auto r = run("1x12\n \x1b");
  // Equal lengths as the exchanges leave them: Смирнова moved before Петров
  // when Иванов was exchanged with Петров.
  const std::string table = kHeader + row(12, "Иванов И.И."_cp, "A101", "12.03.26", "08-30", "10-15", 105) +
                            row(12, "Смирнова Е.Н."_cp, "E505", "14.03.26", "13-00", "13-55", 55) +
                            row(12, "Петров П.П."_cp, "B202", "12.03.26", "9-05", "10-00", 55) +
                            row(12, "Козлов Д.С."_cp, "D404", "13.03.26", "23-30", "00-15", 45) +
                            row(12, "Орлов О.О."_cp, "F1", "14.03.26", "10-15", "10-15", 0) + kBottom;
  EXPECT_EQ(result(), table);
  EXPECT_TRUE(shown(r, u8"Данные по какой ЭВМ просмотреть?\nИмеются ЭВМ: 12, 3.\n"));
  EXPECT_TRUE(shown(r, u8"ЭВМ 12:\n╔═══╤"));

  // Grouped by machine, each line in the fixed layout, without the length.
  const std::string grouped = line("Петров П.П."_cp, 12, "B202", "12.03.26", "9-05", "10-00") +
                              line("Смирнова Е.Н."_cp, 12, "E505", "14.03.26", "13-00", "13-55") +
                              line("Иванов И.И."_cp, 12, "A101", "12.03.26", "08-30", "10-15") +
                              line("Козлов Д.С."_cp, 12, "D404", "13.03.26", "23-30", "00-15") +
                              line("Орлов О.О."_cp, 12, "F1", "14.03.26", "10-15", "10-15") +
                              line("Сидорова А.В."_cp, 3, "C303", "12.03.26", "11-00", "11-30");
  EXPECT_EQ(data(), grouped);
  EXPECT_EQ(data().substr(0, 53), std::string("       Петров П.П.12   B202  12.03.26   9-05  10-00\r\n"_cp));

  // The written file reads back to the same records and lengths.
  run("112\n \x1b");
  EXPECT_EQ(result(), table);
  EXPECT_EQ(data(), grouped);
}

TEST_F(Mach, FullCodesAndLongDatesComeBackWithOneBlankBeforeThem) {
  // Four-digit years (10 characters), an 11-character date, codes of all 7
  // characters (one from a digit on) in a free layout.
  useData(raw("Петров П.П."_cp, "5 A101 12.03.2026 08-30 10-15\r\n") +
          raw("Иванов И.И."_cp, "12 1234567 12.03.26 9-05 10-00\r\n") +
          raw("Сидорова А.В."_cp, "12 ABCDEFG 2026-03-12г 11-00 11-30\r\n"_cp) +
          raw("Козлов Д.С."_cp, "5 B2 1.1.2026 23-30 00-15\r\n"));
  run("\x1b");
  // Only a code or date that fills its width gets the blank; the machine
  // after the name column and every shorter value keep the fixed layout.
  const std::string written = "       Петров П.П. 5   A101 12.03.2026  08-30  10-15\r\n"
                              "       Козлов Д.С. 5     B2  1.1.2026  23-30  00-15\r\n"
                              "       Иванов И.И.12 1234567  12.03.26   9-05  10-00\r\n"
                              "     Сидорова А.В.12 ABCDEFG 2026-03-12г  11-00  11-30\r\n"_cp;
  EXPECT_EQ(data(), written);

  // It reads back to the same records, and is written the same again.
  run("112\n 15\n \x1b");
  EXPECT_EQ(result(), kHeader + row(12, "Иванов И.И."_cp, "1234567", "12.03.26", "9-05", "10-00", 55) +
                          row(12, "Сидорова А.В."_cp, "ABCDEFG", "2026-03-12г"_cp, "11-00", "11-30", 30) + kBottom +
                          kHeader + row(5, "Петров П.П."_cp, "A101", "12.03.2026", "08-30", "10-15", 105) +
                          row(5, "Козлов Д.С."_cp, "B2", "1.1.2026", "23-30", "00-15", 45) + kBottom);
  EXPECT_EQ(data(), written);
}

TEST_F(Mach, AMalformedLineStopsTheLoadWithItsNumberAndTheFileIsKept) {
  const std::string first = line("Иванов И.И."_cp, 12, "A101", "12.03.26", "08-30", "10-15");
  const std::string last = line("Козлов Д.С."_cp, 3, "D404", "13.03.26", "23-30", "00-15");
  struct Case {
    const char* what;
    std::string bad;
  };
  const Case cases[] = {
      {"a time without a hyphen", line("Петров П.П."_cp, 12, "B202", "12.03.26", "0830", "10-15")},
      {"letters in a time", line("Петров П.П."_cp, 12, "B202", "12.03.26", "08-30", "ab-cd")},
      {"minutes above 59", line("Петров П.П."_cp, 12, "B202", "12.03.26", "08-60", "10-15")},
      {"hours above 23", line("Петров П.П."_cp, 12, "B202", "12.03.26", "08-30", "24-00")},
      {"a line without its end time", raw("Петров П.П."_cp, "12   B202  12.03.26  08-30\r\n")},
      {"more after the end time", raw("Петров П.П."_cp, "12   B202  12.03.26  08-30  10-15  x\r\n")},
      {"a machine that is not a number", raw("Петров П.П."_cp, "1x   B202  12.03.26  08-30  10-15\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = first + c.bad + last;
    useData(file);
    auto r = run(" 112\n \x1b", 1);
    EXPECT_TRUE(shown(r, u8"Ошибка в строке 2 файла данных: загрузка прервана, прочитано записей: 1."));
    EXPECT_TRUE(shown(r, u8"Имеются ЭВМ: 12.\n"));  // machine 3 of the line after it was never read
    EXPECT_EQ(result(), kHeader + row(12, "Иванов И.И."_cp, "A101", "12.03.26", "08-30", "10-15", 105) + kBottom);
    EXPECT_EQ(data(), file);
  }
}

// Machine 5: А, Б, В, В; machine 8: А, Г, "Борисов  Б." (two blanks), А.
const std::string kA = "Андреев А."_cp, kB = "Борисов Б."_cp, kC = "Васильев В."_cp, kD = "Григорьев Г."_cp,
                  kE = "Борисов  Б."_cp;
std::string visit(const std::string& fio, int ne) { return line(fio.c_str(), ne, "K1", "01.02.26", "10-00", "11-00"); }

TEST_F(Mach, VisitCountsForOneMachineAndForAllListTheMostFirst) {
  useData(visit(kA, 5) + visit(kA, 8) + visit(kB, 5) + visit(kD, 8) + visit(kC, 5) + visit(kE, 8) + visit(kC, 5) +
          visit(kA, 8));
  // A stray key redraws the choice; 7 is no machine and is asked again.
  auto r = run("4x17\n5\n 42 \x1b");
  // One machine: А, Б, В with 1, 1, 2 visits come out В, Б, А. All machines:
  // А's visits on both machines together; "Борисов  Б." is someone else.
  EXPECT_EQ(result(),
            "\nСведения по ЭВМ 5: \n\nВсего выходов на ЭВМ: 4\nРазных программистов: 3\n\n"
            "ФИО       Кол-во выходов\n\n"_cp +
                kC + "\t2\n" + kB + "\t1\n" + kA + "\t1\n" +
                "\nСведения по всем ЭВМ: \n\nВсего выходов на ЭВМ: 8\nРазных программистов: 5\n\n"
                "ФИО       Кол-во выходов\n\n"_cp +
                kA + "\t3\n" + kC + "\t2\n" + kB + "\t1\n" + kD + "\t1\n" + kE + "\t1\n");
  EXPECT_TRUE(shown(r, u8"Сведения по ЭВМ 5:\nВсего выходов на ЭВМ: 4\nРазных программистов: 3\n\n"
                       u8"ФИО       Кол-во выходов\n\nВасильев В.     2\nБорисов Б.      1\nАндреев А.      1\n\n\n"
                       u8"Нажмите Enter..."));
  EXPECT_TRUE(shown(r, u8"1. Вывод сведений по заданной ЭВМ\n2. Вывод сведений по всем ЭВМ\nEsc - выйти в главное меню"));
}

// The counts hold only the numbers and read the names back; over random
// years with many namesakes, names equal but for their last character and
// equal counts they must be what a search of the names met so far and the
// exchange procedure give, for one machine and for all.
TEST_F(Mach, VisitCountsOverRandomYearsAreTheExchangeProceduresOfTheCounts) {
  std::mt19937 gen(17);
  const std::string full(17, 'Z');  // a name as long as the column
  for (int round = 0; round < 3; ++round) {
    const int n = 150 + 400 * round;
    std::vector<std::string> names = {full, full.substr(0, 16), full.substr(0, 16) + "Y"};
    for (int i = 0; i < 8 + 40 * round; ++i) names.push_back("P" + std::to_string(i * 31 % 97) + (i % 3 ? " A." : " B."));
    std::vector<std::pair<int, std::string>> file;  // machine, name
    std::string text;
    for (int i = 0; i < n; ++i) {
      file.push_back({1 + int(gen() % 4), names[gen() % names.size()]});
      text += line(file.back().second.c_str(), file.back().first, "K1", "01.02.26", "10-00", "11-00");
    }
    useData(text);
    std::vector<int> machines;  // in order of first appearance
    for (const auto& f : file)
      if (std::find(machines.begin(), machines.end(), f.first) == machines.end()) machines.push_back(f.first);
    const int chosen = file[0].first;  // typed by its number
    auto report = [&](bool all) {
      std::vector<std::pair<std::string, int>> counts;
      int total = 0;
      for (int m : machines)
        for (const auto& f : file) {
          if (f.first != m || (!all && m != chosen)) continue;
          ++total;
          auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == f.second; });
          if (it == counts.end()) counts.push_back({f.second, 1});
          else ++it->second;
        }
      for (std::size_t i = 0; i < counts.size(); ++i)
        for (std::size_t k = i + 1; k < counts.size(); ++k)
          if (counts[i].second < counts[k].second) std::swap(counts[i], counts[k]);
      std::string s = (all ? "\nСведения по всем ЭВМ: \n"_cp : "\nСведения по ЭВМ "_cp + std::to_string(chosen) + ": \n") +
                      "\nВсего выходов на ЭВМ: "_cp + std::to_string(total) + "\nРазных программистов: "_cp +
                      std::to_string(counts.size()) + "\n\nФИО       Кол-во выходов\n\n"_cp;
      for (const auto& c : counts) s += c.first + "\t" + std::to_string(c.second) + "\n";
      return s;
    };
    run("41" + std::to_string(chosen) + "\n 42 \x1b");
    ASSERT_EQ(result(), report(false) + report(true)) << "round " << round;
  }
}

// A report as the screen shows it: the result file has a line end before
// each line, the screen rows lose their trailing blanks.
std::string onScreen(std::string s) {
  for (std::size_t p; (p = s.find(" \n")) != std::string::npos;) s.erase(p, 1);
  for (std::size_t p; (p = s.find("\n\n")) != std::string::npos;) s.erase(p, 1);
  return s.substr(s[0] == '\n' ? 1 : 0);
}

TEST_F(Mach, LoadExtremesNameTheFirstMachineOfEqualTotals) {
  auto visits = [](int ne, int n, const char* t1, const char* t2) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line("Иванов И.И."_cp, ne, "K1", "01.02.26", t1, t2);
    return s;
  };
  struct Case {
    const char* what;
    std::string file;
    std::string expected;
  };
  const Case cases[] = {
      {"ties", visits(4, 2, "10-00", "10-50") + visits(9, 1, "10-00", "10-40") + visits(2, 1, "09-00", "10-40") +
                   visits(6, 2, "23-50", "00-10"),
       "\nМаксимальным временем загрузки обладает ЭВМ 4: 100 минут. \n"
       "\nМинимальным временем загрузки обладает ЭВМ 9: 40 минут. \n"_cp},
      {"totals beyond 16 bits", visits(1, 30, "00-00", "23-59") + visits(2, 25, "00-00", "23-59"),
       "\nМаксимальным временем загрузки обладает ЭВМ 1: 43170 минут. \n"
       "\nМинимальным временем загрузки обладает ЭВМ 2: 35975 минут. \n"_cp},
      {"no machine loaded", visits(3, 1, "10-00", "10-00") + visits(7, 2, "12-30", "12-30"),
       "\nНи одна ЭВМ не загружена: время загрузки каждой ЭВМ - 0 минут. \n"
       "\nМинимальным временем загрузки обладает ЭВМ 3: 0 минут. \n"_cp},
      {"no machine", "", "\nНет ни одной ЭВМ: данных о загрузке нет. \n"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useData(c.file);
    auto r = run("5 \x1b");
    EXPECT_EQ(result(), c.expected);
    EXPECT_NE(r.screens.find(e2e::utf8(onScreen(c.expected))), std::string::npos);
    EXPECT_EQ(data(), c.file);
  }
}

TEST_F(Mach, WithoutMachinesTheChoicesSaySoAndTheAdditionRegistersTheFirst) {
  useData("");
  auto r = run("1 " "41 " "32 " "42 "
               "21" + e2e::u8s(u8"7\nОрлов О.О.\nA1\n01.02.26\n08-00\n09-15\n") + "y " +
               "17\n \x1b");
  EXPECT_TRUE(shown(r, u8"Данные по какой ЭВМ просмотреть?\nИмеются ЭВМ: нет ни одной: данных о выходах на ЭВМ нет.\n"));
  EXPECT_TRUE(shown(r, u8"Из какой ЭВМ удалить?\nИмеются ЭВМ: нет ни одной: данных о выходах на ЭВМ нет.\n"));
  EXPECT_TRUE(shown(r, u8"Введите номер ЭВМ:\nИмеются ЭВМ: нет ни одной.\n"));
  const std::string added = row(7, "Орлов О.О."_cp, "A1", "01.02.26", "08-00", "09-15", 75);
  EXPECT_EQ(result(),
            "\nСведения по всем ЭВМ: \n\nВсего выходов на ЭВМ: 0\nРазных программистов: 0\n\n"
            "ФИО       Кол-во выходов\n\n"
            "\nДобавление записи:\n"_cp +
                added + "\nЗапись добавлена!\n"_cp + kHeader + added + kBottom);
  EXPECT_EQ(data(), line("Орлов О.О."_cp, 7, "A1", "01.02.26", "08-00", "09-15"));
}

TEST_F(Mach, TitleScreenAndMenu) {
  useData(visit(kA, 5));
  auto r = run("\x1b");
  auto all = e2e::screens(r);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().substr(0, all.front().find(e2e::u8s(u8"Введите"))),
            e2e::u8s(u8"\n                Система обработки данных о загрузке ЭВМ ВЦ.\n\n"
                     u8"                          Учет работы программистов на ЭВМ, 2026\n\n\n"
                     u8"                                Вариант 18.\n\n\n\n\n  "));
  EXPECT_TRUE(shown(r, u8"\n\n\n\n\n        Меню:\n\n1. Просмотр данных\n2. Дополнение\n3. Удаление\n"
                       u8"4. Сведения о кол-вах выходов программистов на ЭВМ\n"
                       u8"5. Определение ЭВМ с мин. и макс. временем загрузки\n"));
  EXPECT_EQ(data(), visit(kA, 5));
  EXPECT_EQ(result(), "");
}


// What a new user meets first: the help names every column of the data file
// and of the files the program reads, its example runs as written, and a
// mistyped data file name is said with the file that was meant;
// Esc at the name prompt leaves at once.
TEST(NewUser, HelpExampleEscAndMistypedName) {
  e2e::expectHelpNamesEveryColumn(PROGRAM_PATH, {&machtime::layout, &machtime::deletionLayout});
  e2e::expectHelpExampleRuns(PROGRAM_PATH, EXAMPLES_DIR, "evm.dat");
  e2e::expectEscAtNamePromptLeaves(PROGRAM_PATH, EXAMPLES_DIR, "evm.dat", true);
  e2e::expectMistypedNameSaid(PROGRAM_PATH, EXAMPLES_DIR, "evm.dat");
}

}  // namespace
}  // namespace machtime_test
