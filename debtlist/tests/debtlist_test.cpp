// debtlist end to end through the scripted front end. Narrow literals here are
// code page 866 (the file bytes); keys and screens are UTF-8 (u8 literals).
#include "cp.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "e2e.h"
#include "student_rows.h"
#include "debtlist.h"

namespace {

using student_rows::cell;
using student_rows::line;
using student_rows::row;

const std::string exe = PROGRAM_PATH;

const std::string& head = student_rows::boxedHead;
const std::string& bottom = student_rows::bottom;

std::string refused(const std::string& row) { return "Неверная оценка:\n"_cp + row + "Запись игнорируется!\n"_cp; }

class Debtlist : public ::testing::Test {
 protected:
  void SetUp() override { dir = e2e::tempDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string path(const std::string& f) const { return dir + "/" + f; }
  void data(const std::string& bytes) {
    written = bytes;
    e2e::writeFile(path("d.dat"), bytes);
  }
  std::string rez() const { return e2e::readTextFile(path("rezult.rez")); }
  // Runs with the data file name typed first; the data file is never rewritten.
  e2e::Run go(const std::string& keys) {
    e2e::Run r = e2e::run(exe, dir, "d.dat\n" + keys);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(e2e::readFile(path("d.dat")), written) << "the data file is left as it was";
    EXPECT_TRUE(e2e::groupFilesLeft(dir).empty());
    return r;
  }
  e2e::Run go(const char8_t* keys) { return go(e2e::u8s(keys)); }
  std::string dir, written;
};

bool anyScreenStartsWith(const e2e::Run& r, const std::string& utf8) {
  auto all = e2e::screens(r);
  return std::any_of(all.begin(), all.end(), [&](const std::string& s) { return s.rfind(utf8, 0) == 0; });
}

// Students with 0 to 4 debts in three groups, loaded in this order.
const std::string kYear = line("Андреев"_cp, 1, "G1", 5, 0, 2, 4) +   // 2 debts
                          line("Борисов"_cp, 2, "G2", 2, 2, 2, 2) +   // 4
                          line("Васильев"_cp, 3, "G1", 3, 3, 3, 3) +  // none
                          line("Гусев"_cp, 4, "G1", 0, 3, 0, 0) +     // 3
                          line("Дьяков"_cp, 5, "G3", 5, 5, 5, 5) +    // none
                          line("Ершов"_cp, 6, "G2", 4, 4, 4, 2) +     // 1
                          line("Жуков"_cp, 7, "G1", 2, 5, 4, 0);      // 2

TEST_F(Debtlist, TheLoadRefusesWrongMarksAndTheirGroupStaysRegistered) {
  const char* longName = "Александровский-Ко"_cp;  // fills the 18-character name column
  data(line("Андреев"_cp, 1, "G1", 5, 0, 2, 4) +                    // 2 debts
       line("Борисов"_cp, 2, "ОДИН"_cp, 5, 1, 9, 4) +                  // refused once, for the 1
       line("Васильев"_cp, 3, "G1", -3, 3, 3, 3) +                  // a negative mark is no debt
       "            Гусев       4       G1    3 12345    3    3\r\n"_cp +  // refused: above 5
       longName + "12345678       G1    3    3    3    2\r\n"_cp +       // 1 debt
       line("Дьяков"_cp, 5, "G1", 3, 3, 3, 2));                     // 1 debt
  // One key after each refusal; then the view of both groups and every report.
  auto r = go(u8"  11\n 12\n 3 4 5\n \x1b");
  EXPECT_EQ(rez(), refused(row("Борисов"_cp, 2, "ОДИН"_cp, 5, 1, 9, 4)) + refused(row("Гусев"_cp, 4, "G1", 3, 12345, 3, 3)) +
                       "\nG1: \n" + head + row(longName, 12345678, "G1", 3, 3, 3, 2) + row("Андреев"_cp, 1, "G1", 5, 0, 2, 4) +
                       row("Васильев"_cp, 3, "G1", -3, 3, 3, 3) + row("Дьяков"_cp, 5, "G1", 3, 3, 3, 2) + bottom +
                       "\nОДИН: \n"_cp + head + bottom +
                       "\nУпорядочение студентов с двумя и более долгами: \n\nФИО            Долги \n\nАндреев\t2\n"_cp +
                       "\nУпорядочение групп в порядке убывания числа задолжников: \nГруппа     Кол-во здолжников\n\n"_cp +
                       "G1\t\t3\nОДИН\t\t0\n"_cp +
                       "\nИнформация о задолжниках каждой группы и всего потока: \n"_cp + "G1: \n\tАндреев - 2 долга; \n"_cp +
                       "\t"_cp + longName + " - 1 долг; \n\tДьяков - 1 долг; \n  Всего задолжников в G1: 3\n"_cp +
                       "ОДИН: \n  Всего задолжников в ОДИН: 0\n"_cp + "Всего задолжников на потоке: 3\n"_cp);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Студентов какой группы просмотреть?\n1. G1\n2. ОДИН\n")));
  // The view names its group above the table.
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"ОДИН:\n╔════")));
}

TEST_F(Debtlist, StudentsWithTwoOrMoreDebtsMostFirst) {
  data(kYear);
  go(u8"3 ");
  // Collected group by group: Андреев 2, Гусев 3, Жуков 2 (G1), Борисов 4
  // (G2). The two with 2 debts are never exchanged with each other; the
  // exchanges with Гусев and Борисов leave them in the reverse order.
  EXPECT_EQ(rez(), "\nУпорядочение студентов с двумя и более долгами: \n\nФИО            Долги \n\n"
                   "Борисов\t4\nГусев\t3\nЖуков\t2\nАндреев\t2\n"_cp);
}

// The list holds only the debts and reads the students back; it must be the
// one the exchange procedure gives over the whole records, the many equal
// debts included.
TEST_F(Debtlist, StudentsWithTwoOrMoreDebtsAreInTheExchangeProceduresOrder) {
  struct Student {
    std::string fio, gr;
    int d[4];
    int kz;
  };
  std::mt19937 gen(7);
  const int kMarks[] = {0, 2, 3, 4, 5};
  for (int round = 0; round < 3; ++round) {
    const int n = 300 + 900 * round, groups = 1 + 3 * round;
    std::vector<Student> file;
    std::string text;
    for (int i = 0; i < n; ++i) {
      Student st{"S" + std::to_string(i), "G" + std::to_string(gen() % unsigned(groups)), {}, 0};
      for (int& m : st.d) {
        m = kMarks[gen() % 5];
        st.kz += m == 0 || m == 2;
      }
      file.push_back(st);
      text += line(st.fio.c_str(), i + 1, st.gr.c_str(), st.d[0], st.d[1], st.d[2], st.d[3]);
    }
    std::vector<std::string> order;  // the groups in order of first appearance
    for (const Student& st : file)
      if (std::find(order.begin(), order.end(), st.gr) == order.end()) order.push_back(st.gr);
    std::vector<Student> held;
    for (const std::string& g : order)
      for (const Student& st : file)
        if (st.gr == g && st.kz >= 2) held.push_back(st);
    for (std::size_t i = 0; i < held.size(); ++i)
      for (std::size_t k = i + 1; k < held.size(); ++k)
        if (held[i].kz < held[k].kz) std::swap(held[i], held[k]);
    std::string want = "\nУпорядочение студентов с двумя и более долгами: \n\nФИО            Долги \n\n"_cp;
    for (const Student& st : held) want += st.fio + "\t" + std::to_string(st.kz) + "\n";
    data(text);
    std::remove(path("rezult.rez").c_str());
    go(u8"3 ");
    ASSERT_EQ(rez(), want) << "round " << round;
  }
}

TEST_F(Debtlist, GroupsByTheirNumberOfDebtorsMostFirst) {
  data(kYear + line("Зайцев"_cp, 8, "G4", 0, 5, 5, 5) + line("Иванов"_cp, 9, "G2", 5, 5, 5, 5));
  auto r = go(u8"4 ");
  // G1 3, G2 2, G3 0, G4 1: G3 and G4 are exchanged.
  EXPECT_EQ(rez(), "\nУпорядочение групп в порядке убывания числа задолжников: \nГруппа     Кол-во здолжников\n\n"
                   "G1\t\t3\nG2\t\t2\nG4\t\t1\nG3\t\t0\n"_cp);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Группа     Кол-во здолжников\n\nG1              3\nG2              2\n")));
}

TEST_F(Debtlist, DebtorsOfOneGroupOrOfTheWholeYear) {
  data(kYear);
  // 4 is above the number of groups: asked again. Enter alone and 0 both
  // mean every group.
  auto r = go(u8"54\n2\n 5\n 50\n ");
  const std::string all = "\nИнформация о задолжниках каждой группы и всего потока: \n"
                          "G1: \n\tАндреев - 2 долга; \n\tГусев - 3 долга; \n\tЖуков - 2 долга; \n  Всего задолжников в G1: 3\n"
                          "G2: \n\tБорисов - 4 долга; \n\tЕршов - 1 долг; \n  Всего задолжников в G2: 2\n"
                          "G3: \n  Всего задолжников в G3: 0\n"
                          "Всего задолжников на потоке: 5\n"_cp;
  EXPECT_EQ(rez(), "\nИнформация о задолжниках из G2: \n\tБорисов - 4 долга; \n\tЕршов - 1 долг; \n"
                   "  Всего задолжников в G2: 2\n"_cp +
                       all + all);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Сведения по какой группе вывести?\n( Enter - по всем группам и потоку в целом )\n"
                                        u8"1. G1\n2. G2\n3. G3\n\n4")));
  // On the screen the year's total ends the report without a line end.
  EXPECT_NE(r.screens.find(e2e::u8s(u8"  Всего задолжников в G3: 0\nВсего задолжников на потоке: 5\n")), std::string::npos);
}

TEST_F(Debtlist, AdditionFromAFileGoesThroughTheLoad) {
  data(kYear);
  e2e::writeFile(path("dop.txt"), line("Зайцев"_cp, 8, "G3", 2, 0, 5, 5) + line("Иванов"_cp, 9, "G1", 5, 7, 5, 5) +
                                       line("Кузнецов"_cp, 10, "НОВАЯ"_cp, 0, 0, 2, 2));
  // A name that cannot be read; the file twice (one key after the refusal
  // and one after the summary); Esc at the choice; the reports.
  auto r = go(u8"2x2nofile.txt\n "
              u8"22dop.txt\n  "
              u8"22dop.txt\n  "
              u8"2\x1b"
              u8"3 14\n ");
  const std::string added = "\nДополнение:\n"_cp + head + row("Зайцев"_cp, 8, "G3", 2, 0, 5, 5) +
                            refused(row("Иванов"_cp, 9, "G1", 5, 7, 5, 5)) + row("Кузнецов"_cp, 10, "НОВАЯ"_cp, 0, 0, 2, 2) +
                            bottom + "\nДополнено записей: 2. \n"_cp;
  EXPECT_EQ(rez(), "nofile.txt - неверное имя файла!\n"_cp + added + added +
                       "\nУпорядочение студентов с двумя и более долгами: \n\nФИО            Долги \n\n"
                       "Борисов\t4\nКузнецов\t4\nКузнецов\t4\nГусев\t3\nЗайцев\t2\nЗайцев\t2\nЖуков\t2\nАндреев\t2\n"_cp +
                       "\nНОВАЯ: \n"_cp + head + row("Кузнецов"_cp, 10, "НОВАЯ"_cp, 0, 0, 2, 2) +
                       row("Кузнецов"_cp, 10, "НОВАЯ"_cp, 0, 0, 2, 2) + bottom);
  // The new group is listed last; the choice says the additions last for the run.
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Студентов какой группы просмотреть?\n1. G1\n2. G2\n3. G3\n4. НОВАЯ\n")));
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Дополнять с клавиатуры.....1\nДополнять из файла.........2\nEsc - в главное меню\n\n"
                                        u8"(Добавленные студенты учитываются до выхода из программы;\n"
                                        u8" файл данных при выходе не изменяется.)\n")));
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Введите имя файла:\nnofile.txt\nnofile.txt - неверное имя файла!\n")));
}

TEST_F(Debtlist, AdditionFromTheKeyboardCountsTheDebtsAndReturnsAtOnce) {
  data(kYear);
  // Marks 2, 0, 5, 5: two debts. "x" repeats the confirmation; the second
  // student is declined.
  auto r = go(u8"21G3\n11\nЗайцев\n2055xy"
              u8"21G9\n12\nИванов\n5555n"
              u8"3 ");
  const std::string zaitsev = row("Зайцев"_cp, 11, "G3", 2, 0, 5, 5);
  const std::string ivanov = row("Иванов"_cp, 12, "G9", 5, 5, 5, 5);
  EXPECT_EQ(rez(), "\nДобавление записи:\n"_cp + zaitsev + "\nДобавление записи:\n"_cp + zaitsev + "\nЗапись добавлена!\n"_cp +
                       "\nДобавление записи:\n"_cp + ivanov + "\nОтказ от добавления.\n"_cp +
                       "\nУпорядочение студентов с двумя и более долгами: \n\nФИО            Долги \n\n"
                       "Борисов\t4\nГусев\t3\nЖуков\t2\nАндреев\t2\nЗайцев\t2\n"_cp);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Введите название группы.\nИмеются группы:\n1. G1\n2. G2\n3. G3\n")));
  // The menu comes back at once: the outcome is only in the result file.
  EXPECT_EQ(r.screens.find(e2e::u8s(u8"Запись добавлена!")), std::string::npos);
  EXPECT_EQ(r.screens.find(e2e::u8s(u8"Отказ от добавления.")), std::string::npos);
}

TEST_F(Debtlist, WithoutGroupsEveryReportIsEmpty) {
  data("");
  auto r = go(u8"1 3 4 5\n ");
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Студентов какой группы просмотреть?\nНет ни одной группы: данных о студентах нет.\n")));
  EXPECT_EQ(rez(), "\nУ всех студентов на потоке меньше двух задолженностей! \n"
                   "\nУпорядочение групп в порядке убывания числа задолжников: \nГруппа     Кол-во здолжников\n\n"
                   "\nИнформация о задолжниках каждой группы и всего потока: \nВсего задолжников на потоке: 0\n"_cp);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"У всех студентов на потоке меньше двух задолженностей!\n")));
}

TEST_F(Debtlist, AnEmptyNameOrAMissingFileEndsTheProgram) {
  data("");
  // An empty name: nothing is created.
  auto r = e2e::run(exe, dir, "\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::files(dir), std::vector<std::string>{"d.dat"});
  r = e2e::run(exe, dir, "nofile.dat\n ");
  EXPECT_EQ(r.status, 1);  // a reported failure
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Не удается открыть файл данных!!\n\n")));
  EXPECT_EQ(e2e::files(dir), (std::vector<std::string>{"d.dat", "rezult.rez"}));
  EXPECT_EQ(rez(), "");
}

TEST_F(Debtlist, ReadsTheFileThatGradebkWrites) {
  // An 18-character name fills gradebk's name column.
  data(line("Иванов"_cp, 12, "МАТ-21"_cp, 5, 2, 0, 3) + line("Александровский-Ко"_cp, 1234567, "ФИЗ-22"_cp, 3, 3, 3, 3) +
       line("Сидоров"_cp, 7, "МАТ-21"_cp, -2, 0, 0, 5));
  auto g = e2e::run(GRADEBK_PATH, dir, e2e::u8s(u8"d.dat\ncФИЗ-22\n99\nОрлов О.О.\n2032y \x1b"));
  ASSERT_EQ(g.status, 0) << g.errors;
  written = e2e::readFile(path("d.dat"));
  go(u8"5\n ");
  EXPECT_EQ(rez(), "\nИнформация о задолжниках каждой группы и всего потока: \n"
                   "МАТ-21: \n\tИванов - 2 долга; \n\tСидоров - 2 долга; \n  Всего задолжников в МАТ-21: 2\n"
                   "ФИЗ-22: \n\tОрлов О.О. - 3 долга; \n  Всего задолжников в ФИЗ-22: 1\n"
                   "Всего задолжников на потоке: 3\n"_cp);
}

TEST_F(Debtlist, ManyDebtorsAreListedWhole) {
  // Every record with two or more debts is ordered and read back.
  std::string text;
  const int n = 12000;
  for (int i = 0; i < n; ++i) {
    static const int marks[3][4] = {{2, 2, 5, 5}, {0, 2, 0, 5}, {0, 0, 0, 0}};
    const int* m = marks[i % 3];
    text += line("Студент"_cp, i + 1, i % 2 ? "G1" : "G2", m[0], m[1], m[2], m[3]);
  }
  data(text);
  go(u8"3 ");
  std::string shown = rez();
  std::string heading = "\nУпорядочение студентов с двумя и более долгами: \n\nФИО            Долги \n\n"_cp;
  ASSERT_EQ(shown.rfind(heading, 0), 0u);
  std::vector<int> debts;
  for (std::size_t p = heading.size(), q; (q = shown.find('\n', p)) != std::string::npos; p = q + 1)
    debts.push_back(shown[q - 1] - '0');
  EXPECT_EQ(debts.size(), std::size_t(n));
  EXPECT_TRUE(std::is_sorted(debts.rbegin(), debts.rend()));
  EXPECT_EQ(std::count(debts.begin(), debts.end(), 4), n / 3);
}

TEST(DebtlistExample, LoadsWithItsRefusedRecordAndTheAdditionFile) {
  std::string dir = e2e::tempDir();
  for (const char* f : {"debt.dat", "dopoln.txt"})
    e2e::writeFile(dir + "/" + f, e2e::readFile(std::string(EXAMPLES_DIR) + "/" + f));
  auto r = e2e::run(exe, dir, "debt.dat\n 22dopoln.txt\n  4 \x1b");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screens.find(e2e::u8s(u8"Ошибка")), std::string::npos);
  std::string rez = e2e::readTextFile(dir + "/rezult.rez");
  auto count = [&](const std::string& what) {
    int n = 0;
    for (std::size_t p = 0; (p = rez.find(what, p)) != std::string::npos; ++p) ++n;
    return n;
  };
  EXPECT_EQ(count("Запись игнорируется!"_cp), 2);  // one in the data file, one in the addition file
  EXPECT_EQ(count("\nДополнено записей: 2. \n"_cp), 1);
  EXPECT_NE(rez.find("Группа     Кол-во здолжников\n\n"_cp), std::string::npos);
  EXPECT_EQ(e2e::readFile(dir + "/debt.dat"), e2e::readFile(std::string(EXAMPLES_DIR) + "/debt.dat"));
  std::filesystem::remove_all(dir);
}


// What a new user meets first: the help names every column of the data file
// and of the files the program reads, its example runs as written, and a
// mistyped data file name is said with the file that was meant;
// Esc at the name prompt leaves at once.
TEST(NewUser, HelpExampleEscAndMistypedName) {
  e2e::expectHelpNamesEveryColumn(PROGRAM_PATH, {&debtlist::store.layout()});
  e2e::expectHelpExampleRuns(PROGRAM_PATH, EXAMPLES_DIR, "debt.dat");
  e2e::expectEscAtNamePromptLeaves(PROGRAM_PATH, EXAMPLES_DIR, "debt.dat", true);
  e2e::expectMistypedNameSaid(PROGRAM_PATH, EXAMPLES_DIR, "debt.dat");
}

}  // namespace
