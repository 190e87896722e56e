// staffdir end to end through the scripted front end, and the data file
// shared with staffreg.
#include "cp.h"
#include "employee_run.h"
#include "employee.h"

namespace {

using namespace staff_test;

// Both paths are compile-time macros, so the build has to define the two programs' locations; the
// tests run them as separate processes and judge them by screens, files and exit status.
const std::string exe = PROGRAM_PATH;
const std::string staffreg = STAFFREG_PATH;

class Staffdir : public StaffRun {
 protected:
  // Hides the base go so that each test gives just the keys. They start at the menu: the strings
  // hold no data file name, unlike the direct e2e::run calls below.
  e2e::Run go(const char8_t* keys) { return StaffRun::go(exe, keys); }
};

// Has to match, byte for byte, the result-file heading that NewRecords passes to countsReport. The
// report writes it even when there are no rows to follow.
const std::string newReport = "\n\nОпределение кол-ва новых записей:\n\nОтдел\t\tКол-во новых записей\n\n"_cp;

// The input mixes department 2 into department 4 and repeats number 10 three times, so grouping,
// signed order and the order of equals all show in one run.
TEST_F(Staffdir, ViewerOrdersByPersonnelNumberAndNothingIsNewAfterTheLoad) {
  data(line("A", 4, "x", 1960, 100, 30) + line("B", 4, "x", 1960, 100, 10) + line("Орлов"_cp, 2, "x", 1960, 100, 7) +
       line("C", 4, "x", 1960, 100, 20) + line("D", 4, "x", 1960, 100, 10) + line("E", 4, "x", 1960, 100, 5) +
       line("F", 4, "x", 1960, 100, 10) + line("G", 4, "x", 1960, 100, -1));
  // Enter opens the viewer, 4 is the department and the blank leaves its table; 2 opens the
  // report, another blank leaves that, and Esc ends the program.
  go(u8"\n4\n 2 \x1b");
  // Signed numbers; the three 10s end as B, F, D, as the exchanges leave them.
  EXPECT_EQ(rez(), "Отдел 4\n"_cp + head + row("G", 4, "x", 1960, 100, -1) + row("E", 4, "x", 1960, 100, 5) +
                       row("B", 4, "x", 1960, 100, 10) + row("F", 4, "x", 1960, 100, 10) + row("D", 4, "x", 1960, 100, 10) +
                       row("C", 4, "x", 1960, 100, 20) + row("A", 4, "x", 1960, 100, 30) + bottom + newReport +
                       "  4\t\t\t0\n  2\t\t\t0\n");
  // On exit the file is written group by group: department 4 comes first because its record was
  // met first, and the 2 moves to the end. Within a group the loaded order stays, since the viewer
  // sorts a copy.
  EXPECT_EQ(data(), line("A", 4, "x", 1960, 100, 30) + line("B", 4, "x", 1960, 100, 10) + line("C", 4, "x", 1960, 100, 20) +
                        line("D", 4, "x", 1960, 100, 10) + line("E", 4, "x", 1960, 100, 5) +
                        line("F", 4, "x", 1960, 100, 10) + line("G", 4, "x", 1960, 100, -1) +
                        line("Орлов"_cp, 2, "x", 1960, 100, 7));
  // The group files used during the run must be gone by now; a leftover one would fail this check.
  expectFiles({"d.dat", "rezult.rez"});
}

// Each range is tried just outside and exactly on its limits, so a change of < to <= in a check
// shows up here. The second addition takes the opposite limits: year 9999, salary 1, number 32000.
TEST_F(Staffdir, KeyboardAdditionTakesValuesAtTheEdgesOfTheirRanges) {
  const std::string d1 = line("Быков"_cp, 1, "техник"_cp, 1971, 210, 2), d2 = line("Лисин"_cp, 2, "техник"_cp, 1972, 220, 3);
  data(d1 + d2);
  // Department 0 is asked again, 7 is new. Names: empty, 19 and 18
  // characters, a trailing blank: asked again. Positions: one with a blank
  // in its first 13 characters asked again, one of 19 kept as 13. Years
  // 1799 and 10000, salaries 32001 and 0, personnel number 0: asked again.
  // "x" at the confirmation writes the preview again.
  auto r = go(u8"1x1"
              "0\n7\n"
              "\nАбвгдежзиклмнопрсту\nАбвгдежзиклмнопрст\nНовиков А.С. \nНовиков А.С.\n"
              "старший инженер\nинженер-программист\n"
              "1799\n10000\n1800\n"
              "32001\n0\n32000\n"
              "0\n1\n"
              "xy "
              "11"
              "1\nКонстантинопольск\nтехник\n9999\n1\n32000\nn "
              "11"
              "2\nОрлов\nтехник\n1950\n300\n5\ny "
              "2 "
              "\n7\n \x1b");
  // The position typed has 19 characters and is cut to its first 13, "инженер-прогр"; the table
  // row and the data file both hold the cut form.
  const std::string novikov = row("Новиков А.С."_cp, 7, "инженер-прогр"_cp, 1800, 32000, 1);
  const std::string orlov = row("Орлов"_cp, 2, "техник"_cp, 1950, 300, 5);
  // The preview of the first record stands twice because of the "x". The refused record leaves a
  // preview and a refusal but no count, so department 1 stays at 0. Registered as 1, 2, 7 with
  // counts 0, 1, 1, the departments are reported as 2, 7, 1: highest count first.
  EXPECT_EQ(rez(), "\nДобавление записи:\n"_cp + novikov + "\nДобавление записи:\n"_cp + novikov + "\nЗапись добавлена!\n"_cp +
                       "\nДобавление записи:\n"_cp + row("Константинопольск"_cp, 1, "техник"_cp, 9999, 1, 32000) +
                       "\nОтказ от добавления.\n"_cp + "\nДобавление записи:\n"_cp + orlov + "\nЗапись добавлена!\n"_cp +
                       newReport + "  2\t\t\t1\n  7\t\t\t1\n  1\t\t\t0\n" + "Отдел 7\n"_cp + head + novikov + bottom);
  // The new department is registered last.
  EXPECT_EQ(data(), d1 + d2 + line("Орлов"_cp, 2, "техник"_cp, 1950, 300, 5) +
                        line("Новиков А.С."_cp, 7, "инженер-прогр"_cp, 1800, 32000, 1));
  // The four line ends after the list bring the typed 0 to row 6, the highest row
  // readDepartmentNumber uses: the prompt is row 1 and the list row 2.
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Введите номер отдела:\nИмеются отделы: 1, 2.\n\n\n\n0")));
  // Department 7 is listed here because the confirmed addition registered it at once, without a
  // reload.
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Введите номер отдела:\nИмеются отделы: 1, 2, 7.\n\n\n\n2")));
  // Each refused answer is followed by the prompt again, with its note.
  const std::string longName = e2e::u8s(u8"Введите ФИО:\n(в файле данных ФИО не длиннее 17 знаков)\n");
  EXPECT_TRUE(anyScreenStartsWith(r, longName + e2e::u8s(u8"Абвгдежзиклмнопрст\n")));  // after the 19
  EXPECT_TRUE(anyScreenStartsWith(r, longName + e2e::u8s(u8"Новиков А.С.\n")));  // after the 18
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Введите ФИО:\n(ФИО не может начинаться или кончаться пробелом)\nНовиков А.С.\n")));
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Введите должность:\n(должность - одно слово, без пробелов)\nинженер-программист\n")));
  // Numbers out of range get no note: askInRange just clears the screen and asks again. The
  // refused value is therefore looked for on the screen where it was typed, under its prompt in
  // row 2.
  for (const char8_t* refused : {u8"Введите год рождения:\n1799\n", u8"Введите год рождения:\n10000\n",
                                 u8"Введите оклад:\n32001\n", u8"Введите оклад:\n0\n", u8"Введите табельный номер:\n0\n"})
    EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(refused))) << e2e::u8s(refused);
  expectFiles({"d.dat", "rezult.rez"});
}

// Three files are tried in turn: one that does not exist, a good one, and one that breaks off at
// its second line. The report at the end shows what each of them added.
TEST_F(Staffdir, FileAdditionEchoesCountsAndRegistersNewDepartments) {
  const std::string d1 = line("Быков"_cp, 1, "техник"_cp, 1971, 210, 2), d2 = line("Лисин"_cp, 2, "техник"_cp, 1972, 220, 3),
                    d3 = line("Орлов"_cp, 3, "техник"_cp, 1973, 230, 4);
  data(d1 + d2 + d3);
  // The name is padded to the full 17 characters, because the loader takes it by width; the fields
  // after it need just one blank between them. The missing line end of the last line must not lose
  // its record.
  const std::string a1 = "Новиков А.С.     1 инженер 1980 270 51\r\n"_cp, a2 = line("Федорова М.И."_cp, 1, "экономист"_cp, 1983, 290, 52),
                    a4 = "Егоров В.В.      4 механик 1970 310 53"_cp;  // a hand-typed line, no line end at the end
  put("add.txt", a1 + a2 + a4);
  // Its second line has a letter for the year: the first is added, then the file stops.
  put("bad.txt", line("Ким"_cp, 2, "техник"_cp, 1990, 200, 60) + "            Пак      2         техник 19x0    200     61\r\n"_cp);
  // Each round is 1 for additions, 2 for the file choice, the name, and a blank to return to the
  // menu; the failed open needs the same blank.
  auto r = go(u8"12nofile.txt\n 12add.txt\n 12bad.txt\n 2 \x1b");
  EXPECT_EQ(rez(), std::string("nofile.txt - неверное имя файла!\n"_cp) + "Дополнение:\n"_cp + head +
                       row("Новиков А.С."_cp, 1, "инженер"_cp, 1980, 270, 51) +
                       row("Федорова М.И."_cp, 1, "экономист"_cp, 1983, 290, 52) +
                       row("Егоров В.В."_cp, 4, "механик"_cp, 1970, 310, 53) + bottom + "\nДополнено 3 записей. \n"_cp +
                       "Дополнение:\n"_cp + head + row("Ким"_cp, 2, "техник"_cp, 1990, 200, 60) + bottom +
                       "\nДополнено 1 записей. \n"_cp + "Ошибка в строке 2 файла дополнения: чтение прекращено.\n"_cp +
                       newReport + "  1\t\t\t2\n  2\t\t\t1\n  4\t\t\t1\n  3\t\t\t0\n");
  // On the screen the summary follows the bottom border with no empty line between, and the blank
  // that ends its text in the result file is not there.
  EXPECT_NE(r.screens.find(e2e::u8s(u8"╚═════════════════════╧═══╧═══════════════╧═══════╧═════════╧═════════╝\n"
                              u8"Дополнено 3 записей.\n")),
            std::string::npos);
  // New records go to the end of their department's group, not to the end of the file, and the
  // hand-typed lines come back in the fixed layout. Department 4, registered last, is written
  // last.
  EXPECT_EQ(data(), d1 + line("Новиков А.С."_cp, 1, "инженер"_cp, 1980, 270, 51) + a2 + d2 +
                        line("Ким"_cp, 2, "техник"_cp, 1990, 200, 60) + d3 + line("Егоров В.В."_cp, 4, "механик"_cp, 1970, 310, 53));
  expectFiles({"add.txt", "bad.txt", "d.dat", "rezult.rez"});
}

TEST_F(Staffdir, SearchBoundsAreStrictAndAddedRecordsAreFound) {
  // In department 2 four records sit exactly on one bound each: salary 100, salary 300, year 1950
  // and year 1970. Лм, with 101 and 1951, is one inside both lower bounds.
  data(line("Ким"_cp, 5, "инженер"_cp, 1960, 200, 99) + line("Аб"_cp, 2, "инженер"_cp, 1960, 200, 1) +
       line("Вг"_cp, 2, "техник"_cp, 1960, 100, 2) + line("Де"_cp, 2, "инженер"_cp, 1960, 300, 3) +
       line("Жз"_cp, 2, "инженер"_cp, 1950, 200, 4) + line("Ик"_cp, 2, "инженер"_cp, 1970, 200, 5) +
       line("Лм"_cp, 2, "техник"_cp, 1951, 101, 6));
  // The record added first has salary 299 and year 1969, one inside both upper bounds, and must be
  // found without a restart. The second search uses 200 as its lower bound, which is the salary of
  // the one employee of department 5.
  auto r = go(u8"112\nНовый\nинженер\n1969\n299\n7\ny "
              "32\n100\n300\n1950\n1970\n "
              "35\n200\n300\n1900\n2000\n \x1b");
  const std::string none = "\nНи один сотрудник не попадает под критерии отбора. \n\n"_cp;
  // Rows keep the stored order, the added record last, as the search does not sort. An empty
  // search still writes the heading and the bottom border before its message.
  EXPECT_EQ(rez(), "\nДобавление записи:\n"_cp + row("Новый"_cp, 2, "инженер"_cp, 1969, 299, 7) + "\nЗапись добавлена!\n"_cp +
                       "\n\nСотрудники отдела 2 с окладом больше 100, но меньше 300,\nродившихся позже 1950, но раньше 1970:\n"_cp +
                       head + row("Аб"_cp, 2, "инженер"_cp, 1960, 200, 1) + row("Лм"_cp, 2, "техник"_cp, 1951, 101, 6) +
                       row("Новый"_cp, 2, "инженер"_cp, 1969, 299, 7) + bottom +
                       "\n\nСотрудники отдела 5 с окладом больше 200, но меньше 300,\nродившихся позже 1900, но раньше 2000:\n"_cp +
                       head + bottom + none);
  // The screen sentence is built from prompts with the typed numbers between them, so it lacks the
  // commas of the result file's version.
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Вывести сотрудников, получающих больше 100 но меньше 300\nродившихся позже 1950 но раньше 1970\n")),
            std::string::npos);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"╚═════════════════════╧═══╧═══════════════╧═══════╧═════════╧═════════╝\n"
                              u8"Ни один сотрудник не попадает под критерии отбора.\n")),
            std::string::npos);
}

// The two programs share one file layout, and a change to it in either of them must leave this
// round trip intact. The records hold values the keyboard addition refuses, such as salary -5,
// department -2 and a 15-character position, but which a loaded file may carry.
TEST_F(Staffdir, DataFilesPassBetweenTheTwoProgramsUnchanged) {
  // Written by staffreg (from a hand-typed file), read and written by
  // staffdir, which adds a name of 17 characters and a position of 13; read
  // by staffreg again.
  data("Сотрудник А      3 инженер 1950 300 17\r\n"
       "Константинопольск 3 программист-нач 1961 -5 18\r\n"
       "Ким              -2 техник 1999 32767 -32768\r\n"_cp);
  const std::string written = line("Сотрудник А"_cp, 3, "инженер"_cp, 1950, 300, 17) +
                              line("Константинопольск"_cp, 3, "программист-нач"_cp, 1961, -5, 18) +
                              line("Ким"_cp, -2, "техник"_cp, 1999, 32767, -32768);
  // Opening the file and leaving with Esc is enough to rewrite it: the hand-typed spacing becomes
  // the fixed layout.
  EXPECT_EQ(e2e::run(staffreg, dir, "d.dat\n\x1b").status, 0);
  EXPECT_EQ(data(), written);
  // Loading and leaving without any operation must give back the same bytes.
  go(u8"\x1b");
  EXPECT_EQ(data(), written);
  go(u8"113\nАлександровский-К\nвице-директор\n1970\n500\n19\ny \x1b");
  // The added record closes the group of department 3 and so stands before department -2, which
  // was registered later.
  const std::string added = line("Сотрудник А"_cp, 3, "инженер"_cp, 1950, 300, 17) +
                            line("Константинопольск"_cp, 3, "программист-нач"_cp, 1961, -5, 18) +
                            line("Александровский-К"_cp, 3, "вице-директор"_cp, 1970, 500, 19) +
                            line("Ким"_cp, -2, "техник"_cp, 1999, 32767, -32768);
  EXPECT_EQ(data(), added);
  auto r = e2e::run(staffreg, dir, "d.dat\n\n3\n \x1b");
  EXPECT_EQ(r.status, 0);
  // The rows are in staffreg's own order; ordered by personnel number, as staffdir's viewer does
  // it, they would run 17, 18, 19.
  EXPECT_EQ(rez(), "Отдел 3\n"_cp + head + row("Александровский-К"_cp, 3, "вице-директор"_cp, 1970, 500, 19) +
                       row("Константинопольск"_cp, 3, "программист-нач"_cp, 1961, -5, 18) +
                       row("Сотрудник А"_cp, 3, "инженер"_cp, 1950, 300, 17) + bottom);
  EXPECT_EQ(data(), added);
}

// A year of five characters fills its column and would run into the position before it: "x10000"
// would be read back as one word, and the later fields would shift.
TEST_F(Staffdir, FiveCharacterYearsPassBetweenTheProgramsWithABlankBeforeThem) {
  data("Орлов            3 программист-нач -1950 300 17\r\n"
       "Ким              3 x  10000 1 2\r\n"
       "Ли               3 техник 1999 5 6\r\n"_cp);
  // Only a year that fills its 5 gets the blank; the rest keeps the fixed
  // layout.
  const std::string written = "          Орлов      3программист-нач -1950    300     17\r\n"
                              "            Ким      3              x 10000      1      2\r\n"_cp +
                              line("Ли"_cp, 3, "техник"_cp, 1999, 5, 6);
  // The file is written by staffreg, then staffdir, then staffreg again, and must stay the same
  // each time, so the extra blank is neither lost nor doubled.
  EXPECT_EQ(e2e::run(staffreg, dir, "d.dat\n\x1b").status, 0);
  EXPECT_EQ(data(), written);
  go(u8"\n3\n \x1b");
  // The years -1950 and 10000 come through unchanged, which shows that the positions and years
  // were parted correctly on reading.
  EXPECT_EQ(rez(), "Отдел 3\n"_cp + head + row("Ким"_cp, 3, "x", 10000, 1, 2) + row("Ли"_cp, 3, "техник"_cp, 1999, 5, 6) +
                       row("Орлов"_cp, 3, "программист-нач"_cp, -1950, 300, 17) + bottom);
  EXPECT_EQ(data(), written);
  EXPECT_EQ(e2e::run(staffreg, dir, "d.dat\n\x1b").status, 0);
  EXPECT_EQ(data(), written);
}

// With an empty file the viewer and the search return after their message without asking for a
// number, so a single blank follows each of those keys.
TEST_F(Staffdir, WithoutDepartmentsTheAdditionRegistersTheFirst) {
  data("");
  auto r = go(u8"\n 3 2 "
              "113\nИванов\nинженер\n1960\n300\n1\ny "
              "2 \n3\n \x1b");
  const std::string none = e2e::u8s(u8"Имеются отделы: нет ни одного (файл данных пуст).\n");
  // Exactly two screens: the addition shows the same list under a different prompt and is checked
  // separately below.
  EXPECT_EQ(screensStartingWith(r, e2e::u8s(u8"Сотрудников какого отдела просмотреть?\n") + none), 2);  // the viewer, the search
  // The addition takes 3 though no department exists, because askNewDepartment asks only for a
  // number of 1 or more and never looks it up.
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Введите номер отдела:\n") + none + "\n\n\n3"));
  const std::string ivanov = row("Иванов"_cp, 3, "инженер"_cp, 1960, 300, 1);
  // The viewer and the search leave nothing in the result file when there are no departments; the
  // first report leaves its heading alone.
  EXPECT_EQ(rez(), newReport + "\nДобавление записи:\n"_cp + ivanov + "\nЗапись добавлена!\n"_cp + newReport + "  3\t\t\t1\n" +
                       "Отдел 3\n"_cp + head + ivanov + bottom);
  EXPECT_EQ(data(), line("Иванов"_cp, 3, "инженер"_cp, 1960, 300, 1));
  expectFiles({"d.dat", "rezult.rez"});
}

TEST_F(Staffdir, AMissingDataFileIsSaidBelowThePrompt) {
  // The name takes at most 9 characters: "abcdefghij.dat" comes out as "abcdefghi".
  auto r = e2e::run(exe, dir, "abcdefghij.dat\n ");
  // A file that cannot be opened ends the run with status 1, where a normal exit gives 0.
  EXPECT_EQ(r.status, 1);  // a reported failure
  EXPECT_TRUE(anyScreenStartsWith(r, tabs(e2e::u8s(u8"\n\t\tУчет сотрудников отделов, 2026\n\n\t\t\t\tВариант 11.\n\n\n\n"
                                             u8"\t\tСистема обработки данных о сотрудниках\n"
                                             u8"\t\t         ряда отделов предприятия.\n\n\n"
                                             u8"\t\tВведите имя файла данных: abcdefghi\nНе удается открыть файл!\n"))));
  // The result file is created before the data file is opened, so it is left behind, empty, and no
  // data file appears under the shortened name.
  expectFiles({"rezult.rez"});
  EXPECT_EQ(rez(), "");
}

TEST(StaffdirExample, TheAdditionFileJoinsTheSampleData) {
  // The examples are copied to a directory of their own because the program rewrites its data file
  // on exit and would otherwise change the samples.
  std::string dir = e2e::tempDir();
  for (const char* f : {"staff.dat", "dopoln.txt"})
    e2e::writeFile(dir + "/" + f, e2e::readFile(std::string(EXAMPLES_DIR) + "/" + f));
  auto r = e2e::run(exe, dir, e2e::u8s(u8"staff.dat\n12dopoln.txt\n 2 \x1b"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screens.find(e2e::u8s(u8"Ошибка")), std::string::npos);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Дополнено 3 записей.")), std::string::npos);
  const std::string back = e2e::readFile(dir + "/staff.dat");
  // One line per record: with the three added, 13 line ends mean that the sample itself holds ten.
  EXPECT_EQ(std::count(back.begin(), back.end(), '\n'), 13);
  EXPECT_TRUE(e2e::groupFilesLeft(dir).empty());
  // Reached even when a check above fails, since EXPECT, unlike ASSERT, does not leave the test.
  std::filesystem::remove_all(dir);
}


// What a new user meets first: the help names every column of the data file
// and of the files the program reads, its example runs as written, and a
// mistyped data file name is said with the file that was meant;
// Esc at the name prompt leaves at once.
TEST(NewUser, HelpExampleEscAndMistypedName) {
  // The help is compared with the same layout object that loads the data file, so a column added
  // or renamed there must appear in the help as well.
  e2e::expectHelpNamesEveryColumn(PROGRAM_PATH, {&employee::layout()});
  e2e::expectHelpExampleRuns(PROGRAM_PATH, EXAMPLES_DIR, "staff.dat");
  e2e::expectEscAtNamePromptLeaves(PROGRAM_PATH, EXAMPLES_DIR, "staff.dat");
  e2e::expectMistypedNameSaid(PROGRAM_PATH, EXAMPLES_DIR, "staff.dat");
}

}  // namespace
