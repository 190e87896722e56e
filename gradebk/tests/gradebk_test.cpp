// gradebk end to end through the scripted front end. Narrow literals here are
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
#include "gradebk.h"

namespace {

using student_rows::cell;
using student_rows::line;
using student_rows::row;

const std::string exe = PROGRAM_PATH;

const std::string& head = student_rows::titledHead;
const std::string& bottom = student_rows::bottom;
// One row of the table of students' averages.
std::string avgRow(const char* fio, long nz, const char* gr, const char* avg) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "║%18s │%8ld │%10s│%8s ║\n"_cp, fio, nz, gr, avg);
  return buf;
}

const std::string avgHead =
    "╔═══════════════════╤═════════╤══════════╤═════════╗\n"
    "║                   │         │          │         ║\n"
    "║        ФИО        │  Номер  │  Группа  │ Средний ║\n"
    "║                   │ зачетки │          │  балл   ║\n"
    "╠═══════════════════╪═════════╪══════════╪═════════╣\n"_cp;
const std::string avgBottom = "╚═══════════════════╧═════════╧══════════╧═════════╝"_cp;

class Gradebk : public ::testing::Test {
 protected:
  void SetUp() override { dir = e2e::tempDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string path(const std::string& f) const { return dir + "/" + f; }
  void data(const std::string& bytes) { e2e::writeFile(path("d.dat"), bytes); }
  std::string data() const { return e2e::readFile(path("d.dat")); }
  std::string rez() const { return e2e::readTextFile(path("rezult.rez")); }
  // Runs with the data file name typed first.
  e2e::Run go(const char8_t* keys) {
    e2e::Run r = e2e::run(exe, dir, "d.dat\n" + e2e::u8s(keys));
    EXPECT_EQ(r.status, 0) << r.errors;
    return r;
  }
  // Nothing but the data file and the result file is left: no group file,
  // no scratch file, nothing made by a group name.
  void expectOnlyDataAndResult() const {
    EXPECT_EQ(e2e::files(dir), (std::vector<std::string>{"d.dat", "rezult.rez"}));
  }
  std::string dir;
};

bool anyScreenStartsWith(const e2e::Run& r, const std::string& utf8) {
  auto all = e2e::screens(r);
  return std::any_of(all.begin(), all.end(), [&](const std::string& s) { return s.rfind(utf8, 0) == 0; });
}

TEST_F(Gradebk, ViewerOrdersByCodesAndTheWriteBackGroupsTheFile) {
  const std::string g1[] = {
      line("абрамов"_cp, 5, "МАТ-21"_cp, 5, 4, 3, 2), line("Петров"_cp, 1, "МАТ-21"_cp, 0, 4, 0, 3),
      line("Zeta", 2, "МАТ-21"_cp, 4, 4, 4, 4),    line("Петров"_cp, 9, "МАТ-21"_cp, 3, 3, 3, 3),
      line("Яковлев"_cp, 4, "МАТ-21"_cp, 5, 5, 5, 5), line("12-й"_cp, 7, "МАТ-21"_cp, 2, 2, 2, 2),
      line("Ёжиков"_cp, 8, "МАТ-21"_cp, 3, 4, 5, 0),
  };
  const std::string g2[] = {line("Александровский-Ко"_cp, 1234567, "ФИЗ-22"_cp, 5, 0, 0, 5),
                            line("Сидоров"_cp, 3, "ФИЗ-22"_cp, 4, 3, 2, 0)};
  data(g1[0] + g2[0] + g1[1] + g1[2] + g2[1] + g1[3] + g1[4] + g1[5] + g1[6]);

  auto r = go(u8" 1\n \x1b");
  // Digits, Latin, Cyrillic capitals, small letters, then Ё; the two Петров
  // end in the opposite order, moved by the exchanges with other names.
  EXPECT_EQ(rez(), head + row("12-й"_cp, 7, "МАТ-21"_cp, 2, 2, 2, 2) + row("Zeta", 2, "МАТ-21"_cp, 4, 4, 4, 4) +
                       row("Петров"_cp, 9, "МАТ-21"_cp, 3, 3, 3, 3) + row("Петров"_cp, 1, "МАТ-21"_cp, 0, 4, 0, 3) +
                       row("Яковлев"_cp, 4, "МАТ-21"_cp, 5, 5, 5, 5) + row("абрамов"_cp, 5, "МАТ-21"_cp, 5, 4, 3, 2) +
                       row("Ёжиков"_cp, 8, "МАТ-21"_cp, 3, 4, 5, 0) + bottom);
  const std::string grouped = g1[0] + g1[1] + g1[2] + g1[3] + g1[4] + g1[5] + g1[6] + g2[0] + g2[1];
  EXPECT_EQ(data(), grouped);
  expectOnlyDataAndResult();

  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Студентов какой группы просмотреть?\n1. МАТ-21\n2. ФИЗ-22\n")));
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8" Сведения о студентах.\n╔════")));
  bool menu = false;
  for (const std::string& s : e2e::screens(r)) {
    if (s.find(e2e::u8s(u8"Меню:")) == std::string::npos) continue;
    std::vector<std::string> rows;
    for (std::size_t p = 0, q; (q = s.find('\n', p)) != std::string::npos; p = q + 1)
      rows.push_back(s.substr(p, q - p));
    menu = rows.size() == 25 && rows[22] == e2e::u8s(u8"    Нажмите Space для просмотра данных или Esc для выхода.") &&
           rows[8] == e2e::u8s(u8"a) Упорядочение студентов по среднему баллу") &&
           rows[12] == e2e::u8s(u8"e) Подсчет средних баллов по дисциплине");
    if (menu) break;
  }
  EXPECT_TRUE(menu) << "the menu with its key hint at column 5, row 23";

  // The written file reads back to the same records.
  auto again = e2e::run(exe, dir, e2e::u8s(u8"d.dat\n\x1b"));
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(data(), grouped);
  EXPECT_EQ(rez(), "");
}

TEST_F(Gradebk, StudentAveragesSkipMissingMarksAndListTheBestFirst) {
  data(line("Андреев"_cp, 1, "G1", 5, 0, 4, 0) +    // 4.5
       line("Борисов"_cp, 2, "G1", 5, 4, 0, 0) +    // 4.5
       line("Васильев"_cp, 3, "G2", 5, 5, 5, 5) +   // 5
       line("Григорьев"_cp, 4, "G2", 0, 0, 0, 0) +  // 0
       line("Дмитриев"_cp, 5, "G1", 5, 4, 4, 0) +   // 13/3
       line("Егоров"_cp, 6, "G1", 5, 5, 4, 0));     // 14/3
  go(u8"a \x1b");
  // Collected G1 first (Андреев, Борисов, Дмитриев, Егоров), then G2; the
  // exchanges leave Андреев before Борисов and Дмитриев behind both.
  EXPECT_EQ(rez(), avgHead + avgRow("Васильев"_cp, 3, "G2", "5") + avgRow("Егоров"_cp, 6, "G1", "4.666667") +
                       avgRow("Андреев"_cp, 1, "G1", "4.5") + avgRow("Борисов"_cp, 2, "G1", "4.5") +
                       avgRow("Дмитриев"_cp, 5, "G1", "4.333333") + avgRow("Григорьев"_cp, 4, "G2", "0") + avgBottom);
  expectOnlyDataAndResult();
}

// The ordering by average holds only the averages and reads the students
// back; the table must be the one the exchange procedure gives over the
// whole records, equal averages (where an exchange order differs from a
// stable one) included.
TEST_F(Gradebk, OrderingByAverageIsTheExchangeProceduresOverRandomYears) {
  struct Student {
    std::string fio, gr;
    long nz;
    int d[4];
    float bal;
  };
  std::mt19937 gen(2025);
  const int kMarks[] = {0, 2, 3, 4, 5};
  for (int round = 0; round < 3; ++round) {
    const int n = 400 + 700 * round, groups = 1 + 4 * round;
    std::vector<Student> file;
    for (int i = 0; i < n; ++i) {
      Student st{"S" + std::to_string(i), "G" + std::to_string(gen() % unsigned(groups)), long(i + 1), {}, 0};
      // Few marks given: many equal averages, some from unequal marks.
      float sum = 0;
      int16_t count = 0;
      for (int& m : st.d) {
        m = gen() % 3 == 0 ? kMarks[gen() % 5] : 0;
        if (m != 0) sum += float(m), ++count;
      }
      st.bal = count == 0 ? 0.0f : sum / count;
      file.push_back(st);
    }
    // The records as the store holds them: group by group in order of first
    // appearance, each in file order.
    std::vector<std::string> order;
    for (const Student& st : file)
      if (std::find(order.begin(), order.end(), st.gr) == order.end()) order.push_back(st.gr);
    std::vector<Student> held;
    std::string text;
    for (const std::string& g : order)
      for (const Student& st : file)
        if (st.gr == g) held.push_back(st);
    for (const Student& st : file) text += line(st.fio.c_str(), st.nz, st.gr.c_str(), st.d[0], st.d[1], st.d[2], st.d[3]);
    // The exchange procedure written out.
    for (std::size_t i = 0; i < held.size(); ++i)
      for (std::size_t k = i + 1; k < held.size(); ++k)
        if (held[i].bal < held[k].bal) std::swap(held[i], held[k]);
    std::string want = avgHead;
    for (const Student& st : held)
      want += avgRow(st.fio.c_str(), st.nz, st.gr.c_str(), kit::formatAverage(st.bal).c_str());
    data(text);
    std::remove(path("rezult.rez").c_str());
    go(u8"a \x1b");
    ASSERT_EQ(rez(), want + avgBottom) << "round " << round;
  }
}

TEST_F(Gradebk, DisciplineAveragesCountEveryStudentAndTheYearIsTheMeanOfGroups) {
  data(line("Андреев"_cp, 1, "МАТ-21"_cp, 5, 5, 3, 3) + line("Гусев"_cp, 4, "ФИЗ-22"_cp, 2, 5, 3, 3) +
       line("Борисов"_cp, 2, "МАТ-21"_cp, 5, 4, 3, 3) + line("Дьяков"_cp, 5, "ИНФ"_cp, 5, 5, 3, 3) +
       line("Волков"_cp, 3, "МАТ-21"_cp, 5, 0, 3, 3) + line("Ершов"_cp, 6, "ИНФ"_cp, 0, 5, 3, 3));
  // Wrong keys are passed over: "x" for the discipline, "3" for the kind, 5
  // for the group. Then the year in mathematics.
  auto r =
      go(u8"ex231"
         "5\n1\n "
         "e12 \x1b");
  EXPECT_EQ(rez(),
            "\nСредний балл гр. МАТ-21 по дисциплине 'Физика' равен 3\n"  // 5, 4 and 0: not 4.5
            "\nУпорядочение групп по среднему баллу по дисциплине 'Математика':\n\nГруппа\t\tСр. балл\n\n"
            "МАТ-21\t\t5\nИНФ\t\t2.5\nФИЗ-22\t\t2\n"
            "Средний балл всего потока = 3.166667\n"_cp);  // (5 + 2 + 2.5) / 3, whatever the group sizes
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Средний балл группы МАТ-21 по дисциплине 'Физика' равен 3\n")));
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Упорядочение групп по среднему баллу по дисциплине 'Математика':\n\n"
                                        u8"Группа          Ср. балл\n\nМАТ-21          5\nИНФ             2.5\n"
                                        u8"ФИЗ-22          2\n\nСредний балл всего потока = 3.166667\n")));
  EXPECT_EQ(data(), line("Андреев"_cp, 1, "МАТ-21"_cp, 5, 5, 3, 3) + line("Борисов"_cp, 2, "МАТ-21"_cp, 5, 4, 3, 3) +
                        line("Волков"_cp, 3, "МАТ-21"_cp, 5, 0, 3, 3) + line("Гусев"_cp, 4, "ФИЗ-22"_cp, 2, 5, 3, 3) +
                        line("Дьяков"_cp, 5, "ИНФ"_cp, 5, 5, 3, 3) + line("Ершов"_cp, 6, "ИНФ"_cp, 0, 5, 3, 3));
}

TEST_F(Gradebk, ModificationChangesEveryRecordWithTheNumberInPlace) {
  data(line("Андреев"_cp, 7, "G1", 5, 5, 5, 5) + line("Борисов"_cp, 8, "G1", 4, 4, 4, 4) +
       line("Волков"_cp, 7, "G2", 3, 3, 3, 3) + line("Гусев"_cp, 9, "G2", 2, 2, 2, 2));
  // 0 is asked again; "1" is no mark. Then a number nobody has.
  auto r =
      go(u8"b\n7\n"
         "12305"
         "5432"
         " "
         "b12\n \x1b");
  EXPECT_EQ(data(), line("Андреев"_cp, 7, "G1", 2, 3, 0, 5) + line("Борисов"_cp, 8, "G1", 4, 4, 4, 4) +
                        line("Волков"_cp, 7, "G2", 5, 4, 3, 2) + line("Гусев"_cp, 9, "G2", 2, 2, 2, 2));
  EXPECT_EQ(rez(), "Поиск студента для модификации с номером зачетки 7:\n"_cp + head +
                       row("Андреев"_cp, 7, "G1", 5, 5, 5, 5) + bottom + head + row("Андреев"_cp, 7, "G1", 2, 3, 0, 5) +
                       bottom + "\nМодификация завершена!\n"_cp + head + row("Волков"_cp, 7, "G2", 3, 3, 3, 3) + bottom +
                       head + row("Волков"_cp, 7, "G2", 5, 4, 3, 2) + bottom + "\nМодификация завершена!\n"_cp +
                       "Поиск студента для модификации с номером зачетки 12:\n"
                       "\nТакой студент здесь не учится!\n"_cp);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"\nТакой студент здесь не учится!\n")));
  expectOnlyDataAndResult();
}

TEST_F(Gradebk, AdditionsAskForConfirmationAndANewGroupComesLast) {
  data(line("Иванов"_cp, 1, "МАТ-21"_cp, 5, 5, 5, 5));
  // A group with "/" in its name (its group file needs the safe name); empty
  // answers, 0 and a name of 17 letters are asked again; "x" repeats the
  // confirmation.
  go(u8"c\nГР/1\n\n77\n\nНовиков Никол.Н.X\nНовиков Никол.Н.\n1x5023"
     "xy "
     "cМАТ-21\n78\nОрлов\n4444y "
     "cМАТ-21\n79\nПетров\n3333n "
     " 2\n  1\n \x1b");
  const std::string novikov = row("Новиков Никол.Н."_cp, 77, "ГР/1"_cp, 5, 0, 2, 3);
  EXPECT_EQ(rez(), "\nДобавление записи:\n"_cp + novikov + "\nДобавление записи:\n"_cp + novikov + "\nЗапись добавлена!\n"_cp +
                       "\nДобавление записи:\n"_cp + row("Орлов"_cp, 78, "МАТ-21"_cp, 4, 4, 4, 4) + "\nЗапись добавлена!\n"_cp +
                       "\nДобавление записи:\n"_cp + row("Петров"_cp, 79, "МАТ-21"_cp, 3, 3, 3, 3) + "\nОтказ от добавления.\n"_cp +
                       head + novikov + bottom + head + row("Иванов"_cp, 1, "МАТ-21"_cp, 5, 5, 5, 5) +
                       row("Орлов"_cp, 78, "МАТ-21"_cp, 4, 4, 4, 4) + bottom);
  EXPECT_EQ(data(), line("Иванов"_cp, 1, "МАТ-21"_cp, 5, 5, 5, 5) + line("Орлов"_cp, 78, "МАТ-21"_cp, 4, 4, 4, 4) +
                        line("Новиков Никол.Н."_cp, 77, "ГР/1"_cp, 5, 0, 2, 3));
  expectOnlyDataAndResult();
}

TEST_F(Gradebk, TooLongGroupsAndNamesAreTypedWholeAndAskedAgain) {
  data(line("Иванов"_cp, 1, "МАТ-21"_cp, 5, 5, 5, 5));
  // A group of 10 characters and a name of 17: each is typed in full (its
  // echo shows every character) and asked for again, not cut to 9 or 16.
  auto r = go(u8"cABCDEFGHIJ\nABCDEFGH\n12\nАбвгдежзиклмнопрс\nАбв\n5555y \x1b");
  EXPECT_EQ(data(), line("Иванов"_cp, 1, "МАТ-21"_cp, 5, 5, 5, 5) + line("Абв"_cp, 12, "ABCDEFGH", 5, 5, 5, 5));
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Имеются группы:\n1. МАТ-21\nABCDEFGHIJ\n")), std::string::npos);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Введите ФИО:\nАбвгдежзиклмнопрс\n")), std::string::npos);
  int groupPrompts = 0, namePrompts = 0;
  for (const std::string& s : e2e::screens(r)) {
    groupPrompts += s == e2e::u8s(u8"Введите название группы.\nИмеются группы:\n1. МАТ-21\n") + std::string(22, '\n');
    namePrompts += s == e2e::u8s(u8"Введите ФИО:\n") + std::string(24, '\n');
  }
  EXPECT_EQ(groupPrompts, 2);  // the prompt on a clean screen, once more after the long answer
  EXPECT_EQ(namePrompts, 2);
  expectOnlyDataAndResult();
}

TEST_F(Gradebk, TextsTheDataFileCouldNotGiveBackAreRefused) {
  // Nine characters from a digit on would be written right after the
  // record-book number and read back as part of it; a blank at either end
  // of a group or a name would be trimmed away when the column is read back,
  // putting the student into another group or under another name.
  struct Case {
    const char8_t* keys;  // refused, then taken
    const char8_t* note;
  };
  const Case cases[] = {
      {u8"c1ГР-45678\n1ГР-4567\n12345\nОрлов\n", u8"(текст во всю ширину поля не может начинаться с цифры)"},
      {u8"c1ГР-4567 \n1ГР-4567\n12345\nОрлов\n", u8"(пробел в начале или в конце названия группы недопустим)"},
      {u8"c 1ГР-4567\n1ГР-4567\n12345\nОрлов\n", u8"(пробел в начале или в конце названия группы недопустим)"},
      {u8"c1ГР-4567\n12345\nОрлов \nОрлов\n", u8"(ФИО не может начинаться или кончаться пробелом)"},
      {u8"c1ГР-4567\n12345\n Орлов\nОрлов\n", u8"(ФИО не может начинаться или кончаться пробелом)"},
      {u8"c1ГР-4567\n12345\n \nОрлов\n", u8"(ФИО не может начинаться или кончаться пробелом)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(e2e::u8s(c.keys));
    data(line("Иванов"_cp, 1, "МАТ-21"_cp, 5, 5, 5, 5));
    auto r = go((std::u8string(c.keys) + u8"4444y \x1b").c_str());
    EXPECT_NE(r.screens.find(e2e::u8s(c.note)), std::string::npos);
    const std::string written =
        line("Иванов"_cp, 1, "МАТ-21"_cp, 5, 5, 5, 5) + line("Орлов"_cp, 12345, "1ГР-4567"_cp, 4, 4, 4, 4);
    EXPECT_EQ(data(), written);
    go(u8"\x1b");  // and it reads back the same
    EXPECT_EQ(data(), written);
    expectOnlyDataAndResult();
  }
}

TEST_F(Gradebk, DeletionRemovesEveryRecordOfTheNameAndNothingElse) {
  data(line("Петров"_cp, 1, "G1", 5, 5, 5, 5) + line("Иванов"_cp, 2, "G1", 4, 4, 4, 4) + line("Петров"_cp, 6, "G2", 2, 2, 2, 2) +
       line("Петров"_cp, 3, "G1", 3, 3, 3, 3) + line("Петров"_cp, 4, "G1", 0, 0, 0, 0) +
       line("Сидоров"_cp, 5, "G1", 2, 3, 4, 5));
  // 7 is not a group; a trailing blank and an empty name match nobody; G2
  // loses its only student and is still listed.
  go(u8"d7\n1\nПетров\n "
     "d1\nИванов \n "
     "d2\nПетров\n "
     "d1\n\n "
     " 1\n  2\n \x1b");
  EXPECT_EQ(
      rez(),
      "\nУдаление студента Петров из группы G1... \n"_cp + row("Петров"_cp, 1, "G1", 5, 5, 5, 5) + "\nЗапись удалена!\n"_cp +
          row("Петров"_cp, 3, "G1", 3, 3, 3, 3) + "\nЗапись удалена!\n"_cp + row("Петров"_cp, 4, "G1", 0, 0, 0, 0) +
          "\nЗапись удалена!\n"_cp + "\nУдаление студента Иванов  из группы G1... \nНе найдено записей для удаления.\n"_cp +
          "\nУдаление студента Петров из группы G2... \n"_cp + row("Петров"_cp, 6, "G2", 2, 2, 2, 2) + "\nЗапись удалена!\n"_cp +
          "\nУдаление студента  из группы G1... \nНе найдено записей для удаления.\n"_cp + head +
          row("Иванов"_cp, 2, "G1", 4, 4, 4, 4) + row("Сидоров"_cp, 5, "G1", 2, 3, 4, 5) + bottom + head + bottom);
  EXPECT_EQ(data(), line("Иванов"_cp, 2, "G1", 4, 4, 4, 4) + line("Сидоров"_cp, 5, "G1", 2, 3, 4, 5));
  expectOnlyDataAndResult();
}

TEST_F(Gradebk, WithoutGroupsEveryItemReturnsToTheMenu) {
  data("");
  // View, both kinds of item "e", delete; the addition lists no groups (the
  // run ends there, with the keys).
  auto r =
      go(u8"  "
         "e11 "
         "e12 "
         "d "
         "c\x1b");
  ASSERT_EQ(r.status, 0);
  const std::string none = e2e::u8s(u8"Нет ни одной группы: данных о студентах нет.\n");
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Студентов какой группы просмотреть?\n") + none));
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Выберите группу:\n") + none));
  EXPECT_TRUE(anyScreenStartsWith(r, none));  // the year average of no group
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Введите название группы.\nИмеются группы:\n\n")));
  EXPECT_EQ(rez(), "");
  EXPECT_EQ(data(), "");
  expectOnlyDataAndResult();

  go(u8"a \x1b");
  EXPECT_EQ(rez(), avgHead + avgBottom);
}

TEST_F(Gradebk, AMalformedDataFileIsLoadedUpToTheFaultAndNotRewritten) {
  const std::string text = line("Андреев"_cp, 1, "G1", 5, 5, 5, 5) +
                           "          Борисов       2       G1    5    x    4    4\r\n"_cp +
                           line("Волков"_cp, 3, "G1", 3, 3, 3, 3);
  data(text);
  auto r = e2e::run(exe, dir, "d.dat\n" + e2e::u8s(u8"  1\n \x1b"));
  EXPECT_EQ(r.status, 1);  // a bad line is a failure
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Ошибка в строке 2 файла данных")), std::string::npos);
  EXPECT_EQ(rez(), head + row("Андреев"_cp, 1, "G1", 5, 5, 5, 5) + bottom);
  EXPECT_EQ(data(), text);
  expectOnlyDataAndResult();
}

TEST_F(Gradebk, AMissingDataFileEndsTheProgramOnACleanScreen) {
  auto r = e2e::run(exe, dir, "d.dat\n ");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Не удается открыть файл данных!!\n\n")));
  EXPECT_EQ(e2e::files(dir), std::vector<std::string>{"rezult.rez"});
  EXPECT_EQ(rez(), "");
}

TEST(GradebkExample, LoadsWholeAndComesBackGrouped) {
  e2e::expectSampleComesBackGrouped(exe, EXAMPLES_DIR, "stud.dat", 10u);
}


// What a new user meets first: the help names every column of the data file
// and of the files the program reads, its example runs as written, and a
// mistyped data file name is said with the file that was meant;
// Esc at the name prompt leaves at once.
TEST(NewUser, HelpExampleEscAndMistypedName) {
  e2e::expectHelpNamesEveryColumn(PROGRAM_PATH, {&student::layout<student::Student<19>>()});
  e2e::expectHelpExampleRuns(PROGRAM_PATH, EXAMPLES_DIR, "stud.dat");
  e2e::expectEscAtNamePromptLeaves(PROGRAM_PATH, EXAMPLES_DIR, "stud.dat");
  e2e::expectMistypedNameSaid(PROGRAM_PATH, EXAMPLES_DIR, "stud.dat");
}

}  // namespace
