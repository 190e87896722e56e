// examlog end to end through the scripted front end. Narrow literals here are
// code page 866 (the file bytes); keys and screens are UTF-8 (u8 literals).
#include "cp.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "e2e.h"
#include "student_rows.h"
#include "examlog.h"

namespace {

using student_rows::cell;
using student_rows::line;
using student_rows::row;

const std::string exe = PROGRAM_PATH;

const std::string& head = student_rows::titledHead;
const std::string& bottom = student_rows::bottom;

class Examlog : public ::testing::Test {
 protected:
  void SetUp() override { dir = e2e::tempDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string path(const std::string& f) const { return dir + "/" + f; }
  void data(const std::string& bytes) { e2e::writeFile(path("d.dat"), bytes); }
  std::string data() const { return e2e::readFile(path("d.dat")); }
  std::string rez() const { return e2e::readTextFile(path("rezult.rez")); }
  // Runs with the data file name typed first.
  // `status`: 1 for a run that reported a failure (a missing file, a bad line).
  e2e::Run go(const std::string& keys, int status = 0) {
    e2e::Run r = e2e::run(exe, dir, "d.dat\n" + keys);
    EXPECT_EQ(r.status, status) << r.errors;
    return r;
  }
  e2e::Run go(const char8_t* keys, int status = 0) { return go(e2e::u8s(keys), status); }
  // No group file, scratch file or anything else is left.
  void expectOnlyDataAndResult() const {
    EXPECT_EQ(e2e::files(dir), (std::vector<std::string>{"d.dat", "rezult.rez"}));
  }
  std::string dir;
};

bool anyScreenStartsWith(const e2e::Run& r, const std::string& utf8) {
  auto all = e2e::screens(r);
  return std::any_of(all.begin(), all.end(), [&](const std::string& s) { return s.rfind(utf8, 0) == 0; });
}

int screensStartingWith(const e2e::Run& r, const std::string& utf8) {
  auto all = e2e::screens(r);
  return int(std::count_if(all.begin(), all.end(), [&](const std::string& s) { return s.rfind(utf8, 0) == 0; }));
}

TEST_F(Examlog, ViewerOrdersByRecordBookNumberAndTheWriteBackGroupsTheFile) {
  // A 17-character name fills its column: any number after it reads back.
  const std::string g1[] = {
      line("Андреев"_cp, 5, "МАТ-21"_cp, 5, 4, 3, 2),
      line("Дьяков"_cp, 1, "МАТ-21"_cp, 5, 5, 5, 5),
      line("Борисов"_cp, 3, "МАТ-21"_cp, 0, 4, 0, 3),
      line("Волков"_cp, 5, "МАТ-21"_cp, 4, 4, 4, 4),
      line("Алексеева-Петрова"_cp, -2147483647 - 1, "МАТ-21"_cp, 3, 3, 3, 3),
      line("Гусев"_cp, 2147483647, "МАТ-21"_cp, 2, 2, 2, 2),
  };
  const std::string g2[] = {line("Ершов"_cp, 12345678, "ФИЗ-22"_cp, 5, 0, 0, 5), line("Жуков"_cp, 7, "ФИЗ-22"_cp, 4, 3, 2, 0)};
  data(g1[0] + g2[0] + g1[1] + g1[2] + g2[1] + g1[3] + g1[4] + g1[5]);

  // 3 is not a group: asked again.
  auto r = go(u8"\n3\n1\n \x1b");
  // Signed numbers, smallest first; the two 5s end in the opposite order of
  // the file, moved by the exchanges with the smaller numbers after them.
  EXPECT_EQ(rez(), head + row("Алексеева-Петрова"_cp, -2147483647 - 1, "МАТ-21"_cp, 3, 3, 3, 3) +
                       row("Дьяков"_cp, 1, "МАТ-21"_cp, 5, 5, 5, 5) + row("Борисов"_cp, 3, "МАТ-21"_cp, 0, 4, 0, 3) +
                       row("Волков"_cp, 5, "МАТ-21"_cp, 4, 4, 4, 4) + row("Андреев"_cp, 5, "МАТ-21"_cp, 5, 4, 3, 2) +
                       row("Гусев"_cp, 2147483647, "МАТ-21"_cp, 2, 2, 2, 2) + bottom);
  const std::string grouped = g1[0] + g1[1] + g1[2] + g1[3] + g1[4] + g1[5] + g2[0] + g2[1];
  EXPECT_EQ(data(), grouped);
  expectOnlyDataAndResult();

  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Студентов какой группы просмотреть?\n1. МАТ-21\n2. ФИЗ-22\n")));
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8" Сведения о студентах.\n╔════")));
  bool menu = false;
  for (const std::string& s : e2e::screens(r)) {
    std::vector<std::string> rows;
    for (std::size_t p = 0, q; (q = s.find('\n', p)) != std::string::npos; p = q + 1) rows.push_back(s.substr(p, q - p));
    menu = menu || (rows.size() >= 19 && rows[2] == e2e::u8s(u8"        Вариант 3:") &&
                    rows[4] == e2e::u8s(u8"         1. Подсчет средних баллов") &&
                    rows[8] == e2e::u8s(u8"         5. Выборка по успеваемости") &&
                    rows[11] == e2e::u8s(u8"         Enter - просмотр данных") && rows[12] == e2e::u8s(u8"         Esc - выход") &&
                    rows[18].find(e2e::u8s(u8"Выборка по успеваемости, 2026")) != std::string::npos);
  }
  EXPECT_TRUE(menu) << "the menu, its key lines and the credit line under them";

  // The written file reads back to the same records.
  auto again = e2e::run(exe, dir, "d.dat\n\x1b");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(data(), grouped);
  EXPECT_EQ(rez(), "");
}

TEST_F(Examlog, AveragesDivideTheFourMarksByFourAndListTheBestFirst) {
  data(line("Жуков"_cp, 7, "G1", 9999, 9999, 9999, 9999) +  // 9999: the sum does not wrap at 16 bits
       line("Андреев"_cp, 1, "G1", 4, 4, 4, 4) +            // 4
       line("Борисов"_cp, 2, "G1", 5, 5, 4, 4) +            // 4.5
       line("Васильев"_cp, 3, "G1", 4, 4, 4, 4) +           // 4
       line("Григорьев"_cp, 4, "G1", 5, 5, 5, 0) +          // 3.75: a missing mark counts as 0
       line("Дмитриев"_cp, 5, "G2", 5, 5, 5, 5) +           // another group
       line("Егоров"_cp, 6, "G1", 0, 0, 0, 0));             // 0
  auto r = go(u8"1\n1\n \x1b");
  // Андреев is exchanged with Борисов; Андреев and Васильев, equal, never are.
  EXPECT_EQ(rez(),
            "\nСредние баллы группы G1:\n"
            "Жуков\t\t9999\nБорисов\t\t4.5\nАндреев\t\t4\nВасильев\t\t4\nГригорьев\t\t3.75\nЕгоров\t\t0\n"_cp);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"\nСредние баллы студентов группы G1:\nФИО                     Ср. балл\n"
                                        u8"Жуков           9999\nБорисов         4.5\n")));
  // Nothing changed; the write-back only groups the file.
  EXPECT_EQ(data(), line("Жуков"_cp, 7, "G1", 9999, 9999, 9999, 9999) + line("Андреев"_cp, 1, "G1", 4, 4, 4, 4) +
                        line("Борисов"_cp, 2, "G1", 5, 5, 4, 4) + line("Васильев"_cp, 3, "G1", 4, 4, 4, 4) +
                        line("Григорьев"_cp, 4, "G1", 5, 5, 5, 0) + line("Егоров"_cp, 6, "G1", 0, 0, 0, 0) +
                        line("Дмитриев"_cp, 5, "G2", 5, 5, 5, 5));
  expectOnlyDataAndResult();
}

TEST_F(Examlog, SelectionByMarksShowsTheStudentsThatMeetTheCriterion) {
  const std::string text = (line("Отличник"_cp, 1, "G1", 5, 5, 5, 5) + line("Без оценки"_cp, 2, "G1", 5, 5, 5, 0) +
       line("Хорошист"_cp, 3, "G1", 4, 5, 4, 4) + line("Троечник"_cp, 4, "G1", 3, 3, 3, 3) +
       line("Двоечник"_cp, 5, "G1", 3, 3, 2, 3) + line("Сверх"_cp, 6, "G1", 5, 6, 5, 7) +
       line("Один"_cp, 7, "G2", 4, 4, 4, 3));
  data(text);
  const std::string excellent = row("Отличник"_cp, 1, "G1", 5, 5, 5, 5);
  const std::string good = row("Хорошист"_cp, 3, "G1", 4, 5, 4, 4);
  const std::string three = row("Троечник"_cp, 4, "G1", 3, 3, 3, 3);
  const std::string above = row("Сверх"_cp, 6, "G1", 5, 6, 5, 7);  // a mark above 5 from the data file
  const std::string none = "\nСтудентов, попадающих под критерий отбора, не найдено. \n"_cp;
  struct Case {
    const char* keys;  // group, then the criterion
    std::string rez;
  } cases[] = {
      {"1\n1", "\nОтличники группы G1:\n"_cp + head + excellent + above + bottom},
      {"1\n2", "\nОтличники группы G1:\n"_cp + head + excellent + good + above + bottom},
      {"1\n3", "\nОтличники группы G1:\n"_cp + head + three + bottom},
      {"2\n1", "\nОтличники группы G2:\n"_cp + head + bottom + none},
      {"2\n3", "\nОтличники группы G2:\n"_cp + head + bottom + none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // A wrong key at the criteria is passed over, the list not drawn again.
    std::string keys = std::string(c.keys);
    keys.insert(keys.size() - 1, "x");
    auto r = go("5" + keys + " \x1b");
    EXPECT_EQ(rez(), c.rez);
    EXPECT_EQ(screensStartingWith(r, e2e::u8s(u8"1. Отобразить круглых пятерочников.\n2. Отобразить учащихся без троек.\n"
                                        u8"3. Отобразить учащихся только на трояки.\n")),
              1);
    EXPECT_EQ(data(), text);
  }
  expectOnlyDataAndResult();
}

TEST_F(Examlog, ModificationChangesOneMarkOfEveryNamesakeInPlace) {
  data(line("Петров"_cp, 1, "G1", 5, 5, 5, 5) + line("Иванов"_cp, 2, "G1", 4, 4, 4, 4) +
       line("Петров"_cp, 3, "G1", 3, 3, 3, 3) + line("Петров"_cp, 4, "G2", 2, 2, 2, 2));
  // The first Петров: "9" is no discipline, physics; "1" is no mark, 4. The
  // second: physics, 0. Then a name with a trailing blank finds nobody.
  auto r = go(u8"21\nПетров\n" "92" "14" "2" "0" " "
              u8"21\nПетров \n ");
  EXPECT_EQ(data(), line("Петров"_cp, 1, "G1", 5, 4, 5, 5) + line("Иванов"_cp, 2, "G1", 4, 4, 4, 4) +
                        line("Петров"_cp, 3, "G1", 3, 0, 3, 3) + line("Петров"_cp, 4, "G2", 2, 2, 2, 2));
  EXPECT_EQ(rez(), "Модификация оценки студенту Петров:\n"_cp + row("Петров"_cp, 1, "G1", 5, 5, 5, 5) +
                       row("Петров"_cp, 1, "G1", 5, 4, 5, 5) + "\nМодификация завершена!\n"_cp +
                       row("Петров"_cp, 3, "G1", 3, 3, 3, 3) + row("Петров"_cp, 3, "G1", 3, 0, 3, 3) +
                       "\nМодификация завершена!\n"_cp + "Модификация оценки студенту Петров :\n"_cp +
                       "\nТакой студент здесь не учится!\n"_cp);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Введите ФИО:\n\nИмеются фамилии:\nПетров\nИванов\nПетров\n\nПетров\n")));
  const std::string asked = e2e::utf8(row("Петров"_cp, 3, "G1", 3, 3, 3, 3)) +
                            e2e::u8s(u8"\nПо какой дисциплине менять оценку?\n\n1. Математика\n2. Физика\n3. Ин. яз\n"
                               u8"4. Программирование\n\nВведите оценку:\n");
  EXPECT_TRUE(anyScreenStartsWith(r, asked));
  EXPECT_NE(r.screens.find(e2e::utf8(row("Петров"_cp, 3, "G1", 3, 0, 3, 3))), std::string::npos)
      << "the changed row shows the 0 as an empty cell";

  auto again = e2e::run(exe, dir, "d.dat\n\x1b");  // and it reads back
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(data(), line("Петров"_cp, 1, "G1", 5, 4, 5, 5) + line("Иванов"_cp, 2, "G1", 4, 4, 4, 4) +
                        line("Петров"_cp, 3, "G1", 3, 0, 3, 3) + line("Петров"_cp, 4, "G2", 2, 2, 2, 2));
  expectOnlyDataAndResult();
}

TEST_F(Examlog, AModificationCutShortByTheEndOfTheInputIsKept) {
  // Read-only: the run's changes can only go into the ".save" file. The
  // first Петров gets his physics mark changed; the input ends while the
  // second one's discipline is asked.
  const std::string before = line("Петров"_cp, 1, "G1", 5, 5, 5, 5) + line("Петров"_cp, 3, "G1", 3, 3, 3, 3);
  data(before);
  chmod(path("d.dat").c_str(), 0444);
  e2e::Run r = e2e::run(exe, dir, e2e::u8s(u8"d.dat\n 21\nПетров\n" "92" "14"));
  EXPECT_EQ(r.status, 1) << r.errors;
  EXPECT_EQ(data(), before);
  EXPECT_EQ(e2e::readFile(path("d.dat.save")),
            line("Петров"_cp, 1, "G1", 5, 4, 5, 5) + line("Петров"_cp, 3, "G1", 3, 3, 3, 3));
  EXPECT_NE(r.errors.find(e2e::u8s(u8"сохранены в файле d.dat.save")), std::string::npos) << r.errors;
  EXPECT_TRUE(e2e::groupFilesLeft(dir).empty());
}

TEST_F(Examlog, AdditionsAskForTheGroupUnlistedAndANewGroupComesLast) {
  data(line("Иванов"_cp, 1, "МАТ-21"_cp, 5, 5, 5, 5));
  // A group of 10 characters, an empty name, a record-book number 0 and a
  // name of 17 characters are asked again; "1" is no mark; "x" repeats the
  // confirmation.
  auto r = go(u8"3ГРУППА-123\nНОВ-1\n0\n77\n\nНовиков Никол.Н.X\nНовиков Никол.Н.\n1x5023" "xy "
              u8"3МАТ-21\n78\nОрлов\n4444y "
              u8"3МАТ-21\n79\nПетров\n3333xn "
              u8"2" u8"1\nНет такого\n "
              u8"\n2\n \x1b");
  const std::string novikov = row("Новиков Никол.Н."_cp, 77, "НОВ-1"_cp, 5, 0, 2, 3);
  const std::string petrov = row("Петров"_cp, 79, "МАТ-21"_cp, 3, 3, 3, 3);
  EXPECT_EQ(rez(), "\nДобавление записи:\n"_cp + novikov + "\nДобавление записи:\n"_cp + novikov + "\nЗапись добавлена!\n"_cp +
                       "\nДобавление записи:\n"_cp + row("Орлов"_cp, 78, "МАТ-21"_cp, 4, 4, 4, 4) + "\nЗапись добавлена!\n"_cp +
                       "\nДобавление записи:\n"_cp + petrov + "\nДобавление записи:\n"_cp + petrov +
                       "\nОтказ от добавления.\n"_cp + "Модификация оценки студенту Нет такого:\n"_cp +
                       "\nТакой студент здесь не учится!\n"_cp + head + novikov + bottom);
  EXPECT_EQ(data(), line("Иванов"_cp, 1, "МАТ-21"_cp, 5, 5, 5, 5) + line("Орлов"_cp, 78, "МАТ-21"_cp, 4, 4, 4, 4) +
                        line("Новиков Никол.Н."_cp, 77, "НОВ-1"_cp, 5, 0, 2, 3));
  // The existing groups are not listed under the prompt; asked again after
  // the long answer, on a clean screen.
  EXPECT_EQ(screensStartingWith(r, e2e::u8s(u8"Введите название группы:\n\n")), 4);
  EXPECT_EQ(r.screens.find(e2e::u8s(u8"Имеются группы")), std::string::npos);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Введите ФИО:\nНовиков Никол.Н.X\n")), std::string::npos);
  // A student added during the run is in the name list; the new group is last.
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Введите ФИО:\n\nИмеются фамилии:\nИванов\nОрлов\n\n")));
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Студентов какой группы просмотреть?\n1. МАТ-21\n2. НОВ-1\n")));
  expectOnlyDataAndResult();
}

TEST_F(Examlog, DeletionRemovesEveryRecordOfTheExactNameAndKeepsTheGroup) {
  data(line("Петров"_cp, 1, "G1", 5, 5, 5, 5) + line("Иванов"_cp, 2, "G1", 4, 4, 4, 4) +
       line("Алексеева-Петрова"_cp, 6, "G2", 2, 2, 2, 2) + line("Петров"_cp, 3, "G1", 3, 3, 3, 3) +
       line("Петров"_cp, 4, "G1", 0, 0, 0, 0) + line("Сидоров"_cp, 5, "G1", 2, 3, 4, 5));
  // Several at once; a trailing blank and an empty name match nobody; a
  // 17-character name is found whole; G2 loses its only student and stays.
  go(u8"41\nПетров\n "
     u8"41\nИванов \n "
     u8"41\n\n "
     u8"42\nАлексеева-Петрова\n "
     u8"\n1\n \n2\n \x1b");
  EXPECT_EQ(rez(), "\nУдаление студента Петров из группы G1... \n"_cp + row("Петров"_cp, 1, "G1", 5, 5, 5, 5) +
                       "\nЗапись удалена!\n"_cp + row("Петров"_cp, 3, "G1", 3, 3, 3, 3) + "\nЗапись удалена!\n"_cp +
                       row("Петров"_cp, 4, "G1", 0, 0, 0, 0) + "\nЗапись удалена!\n"_cp +
                       "\nУдаление студента Иванов  из группы G1... \nНе найдено записей для удаления.\n"_cp +
                       "\nУдаление студента  из группы G1... \nНе найдено записей для удаления.\n"_cp +
                       "\nУдаление студента Алексеева-Петрова из группы G2... \n"_cp +
                       row("Алексеева-Петрова"_cp, 6, "G2", 2, 2, 2, 2) + "\nЗапись удалена!\n"_cp + head +
                       row("Иванов"_cp, 2, "G1", 4, 4, 4, 4) + row("Сидоров"_cp, 5, "G1", 2, 3, 4, 5) + bottom + head +
                       bottom);
  EXPECT_EQ(data(), line("Иванов"_cp, 2, "G1", 4, 4, 4, 4) + line("Сидоров"_cp, 5, "G1", 2, 3, 4, 5));
  expectOnlyDataAndResult();
}

TEST_F(Examlog, WithoutGroupsEveryItemReturnsToTheMenu) {
  data("");
  // View, averages, modification, deletion, selection; then an addition
  // makes the first group.
  auto r = go(u8"\n 1 2 4 5 3G1\n12\nОрлов\n5555y \x1b");
  const std::string none = e2e::u8s(u8"Нет ни одной группы: данных о студентах нет.\n");
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Студентов какой группы просмотреть?\n") + none));
  EXPECT_EQ(screensStartingWith(r, e2e::u8s(u8"Выберите группу:\n") + none), 3);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"По какой группе вывести сведения?\n") + none));
  EXPECT_EQ(rez(), "\nДобавление записи:\n"_cp + row("Орлов"_cp, 12, "G1", 5, 5, 5, 5) + "\nЗапись добавлена!\n"_cp);
  EXPECT_EQ(data(), line("Орлов"_cp, 12, "G1", 5, 5, 5, 5));
  expectOnlyDataAndResult();
}

TEST_F(Examlog, AMissingDataFileEndsTheProgramOnACleanScreen) {
  auto r = go(u8" ", 1);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Не удается открыть файл данных!!\n\n")));
  EXPECT_EQ(e2e::files(dir), std::vector<std::string>{"rezult.rez"});
  EXPECT_EQ(rez(), "");
}

TEST_F(Examlog, ReadsTheFileThatGradebkWrites) {
  data(line("Иванов"_cp, 12, "МАТ-21"_cp, 5, 4, 0, 3) + line("Петров"_cp, 1234567, "ФИЗ-22"_cp, 3, 3, 3, 3) +
       line("Сидоров"_cp, 7, "МАТ-21"_cp, -2, 5, 5, 5));
  // gradebk adds a student and writes the file back grouped.
  auto g = e2e::run(GRADEBK_PATH, dir, e2e::u8s(u8"d.dat\ncФИЗ-22\n99\nОрлов О.О.\n5432y \x1b"));
  ASSERT_EQ(g.status, 0) << g.errors;
  const std::string written = line("Иванов"_cp, 12, "МАТ-21"_cp, 5, 4, 0, 3) + line("Сидоров"_cp, 7, "МАТ-21"_cp, -2, 5, 5, 5) +
                              line("Петров"_cp, 1234567, "ФИЗ-22"_cp, 3, 3, 3, 3) + line("Орлов О.О."_cp, 99, "ФИЗ-22"_cp, 5, 4, 3, 2);
  ASSERT_EQ(data(), written);
  go(u8"\n2\n \x1b");
  EXPECT_EQ(rez(), head + row("Орлов О.О."_cp, 99, "ФИЗ-22"_cp, 5, 4, 3, 2) + row("Петров"_cp, 1234567, "ФИЗ-22"_cp, 3, 3, 3, 3) +
                       bottom);
  EXPECT_EQ(data(), written);  // the same line format, byte for byte
  expectOnlyDataAndResult();
}

TEST_F(Examlog, FiveDigitMarksAfterTheFirstPassBetweenTheProgramsWithABlankBeforeThem) {
  // The name, number and group in their columns; the marks as typed by hand.
  auto start = [](const char* fio, long nz) { return line(fio, nz, "МАТ-21"_cp, 0, 0, 0, 0).substr(0, 34); };
  data(start("Иванов"_cp, 12) + "10000   10000\t32767  12345\r\n" + start("Петров"_cp, 13) + "5 -32768 4 -1000\r\n");
  const std::string written = start("Иванов"_cp, 12) + "10000 10000 32767 12345\r\n" + start("Петров"_cp, 13) +
                              "    5 -32768    4 -1000\r\n";
  auto g = e2e::run(GRADEBK_PATH, dir, "d.dat\n\x1b");
  ASSERT_EQ(g.status, 0) << g.errors;
  EXPECT_EQ(data(), written);
  go(u8"\n1\n \x1b");
  EXPECT_EQ(rez(), head + row("Иванов"_cp, 12, "МАТ-21"_cp, 10000, 10000, 32767, 12345) +
                       row("Петров"_cp, 13, "МАТ-21"_cp, 5, -32768, 4, -1000) + bottom);
  EXPECT_EQ(data(), written);
  g = e2e::run(GRADEBK_PATH, dir, "d.dat\n\x1b");
  ASSERT_EQ(g.status, 0) << g.errors;
  EXPECT_EQ(data(), written);
  expectOnlyDataAndResult();
}

TEST_F(Examlog, ALargeGroupIsViewedWhole) {
  // The viewer holds the whole group in memory and orders it.
  std::string text;
  const int n = 12000;
  for (long i = 0; i < n; ++i) text += line("Студент"_cp, (i * 7919) % 11987, "G1", 5, 4, 3, 2);
  data(text);
  go(u8"\n1\n \x1b");
  std::string shown = rez();
  std::vector<long> numbers;
  std::size_t p = 0;
  for (int skip = 0; skip < 6; ++skip) p = shown.find('\n', p) + 1;  // the header rows
  for (std::size_t q; (q = shown.find('\n', p)) != std::string::npos; p = q + 1) numbers.push_back(std::stol(shown.substr(p + 21, 8)));
  EXPECT_EQ(shown.substr(p), bottom);
  EXPECT_EQ(numbers.size(), std::size_t(n));
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_EQ(data(), text);
  expectOnlyDataAndResult();
}

TEST(ExamlogExample, LoadsWholeAndComesBackGrouped) {
  e2e::expectSampleComesBackGrouped(exe, EXAMPLES_DIR, "exam.dat", 11u);
}


// What a new user meets first: the help names every column of the data file
// and of the files the program reads, its example runs as written, and a
// mistyped data file name is said with the file that was meant;
// Esc at the name prompt leaves at once.
TEST(NewUser, HelpExampleEscAndMistypedName) {
  e2e::expectHelpNamesEveryColumn(PROGRAM_PATH, {&examlog::store.layout()});
  e2e::expectHelpExampleRuns(PROGRAM_PATH, EXAMPLES_DIR, "exam.dat");
  e2e::expectEscAtNamePromptLeaves(PROGRAM_PATH, EXAMPLES_DIR, "exam.dat");
  e2e::expectMistypedNameSaid(PROGRAM_PATH, EXAMPLES_DIR, "exam.dat");
}

}  // namespace
