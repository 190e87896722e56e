// staffreg end to end through the scripted front end.
#include "cp.h"
#include "employee_run.h"
#include "staffreg.h"

namespace {

using namespace staff_test;

// Runs the built program with scripted keys and compares three things: the screens shown, the
// result file rezult.rez and the data file written back at the end. The fixture tests each write a
// small d.dat, call go with the keys, and then check the outcome. In the key strings, digits pick
// menu items and answer prompts, a blank leaves a finished operation for the menu, and \x1b is the
// Esc that ends the program. The last two tests use the example files instead and work without the
// fixture.
const std::string exe = PROGRAM_PATH;

class Staffreg : public StaffRun {
 protected:
  // Hides the base class's go, which also takes the program, hence the qualified call. The status
  // is the exit status expected of the run; the default 0 stands for a run without a reported
  // failure.
  e2e::Run go(const char8_t* keys, int status = 0) { return StaffRun::go(exe, keys, status); }
};

// Viewing sorts what is shown, while the data file keeps the order in which the records were
// loaded within a department. The test needs both expectations, since the sorted table and the
// written file differ in order.
TEST_F(Staffreg, ViewerOrdersByNameAndTheWriteBackGroupsTheFile) {
  // Department 3 in file order, with department 1 between its lines; the
  // first record as a hand-typed line (the name in the first 17 columns).
  const std::string d3[] = {
      "Петров"_cp + std::string(11, ' ') + "3 техник 1975 210 1\r\n"_cp,
      line("Иванов"_cp, 3, "инженер"_cp, 1960, 320, 2),
      line("Абрамов"_cp, 3, "инженер"_cp, 1961, 330, 3),
      line("Иванов"_cp, 3, "техник"_cp, 1962, 340, 4),
      line("Zeta", 3, "engineer", 1963, 350, 5),
      line("Иванов"_cp, 3, "механик"_cp, 1964, 360, 6),
      line("12-й"_cp, 3, "инженер"_cp, 1965, 370, 7),
      line("абрамов"_cp, 3, "инженер"_cp, 1966, 380, 8),
  };
  const std::string d1[] = {line("Смирнова Е.Н."_cp, 1, "бухгалтер"_cp, 1971, 290, 9),
                            line("Кузнецов С.А."_cp, 1, "начальник"_cp, 1955, 450, 10)};
  // The lines of department 1 are put between those of department 3, so the write-back has
  // something to group. Department 3 comes first in the file and is therefore first in the
  // registry, which the prompt's "3, 1" and the written file both follow.
  data(d3[0] + d3[1] + d1[0] + d3[2] + d3[3] + d3[4] + d1[1] + d3[5] + d3[6] + d3[7]);

  // 7 and 0 are no departments: asked again below the message.
  auto r = go(u8"\n7\n0\n3\n \n1\n \x1b");
  // Digits, Latin, Cyrillic capitals, small letters; the three Иванов end
  // in the order the exchanges leave them (2, 6, 4), not in file order.
  EXPECT_EQ(rez(), "Отдел 3\n"_cp + head + row("12-й"_cp, 3, "инженер"_cp, 1965, 370, 7) +
                       row("Zeta", 3, "engineer", 1963, 350, 5) + row("Абрамов"_cp, 3, "инженер"_cp, 1961, 330, 3) +
                       row("Иванов"_cp, 3, "инженер"_cp, 1960, 320, 2) + row("Иванов"_cp, 3, "механик"_cp, 1964, 360, 6) +
                       row("Иванов"_cp, 3, "техник"_cp, 1962, 340, 4) + row("Петров"_cp, 3, "техник"_cp, 1975, 210, 1) +
                       row("абрамов"_cp, 3, "инженер"_cp, 1966, 380, 8) + bottom + "Отдел 1\n"_cp + head +
                       row("Кузнецов С.А."_cp, 1, "начальник"_cp, 1955, 450, 10) +
                       row("Смирнова Е.Н."_cp, 1, "бухгалтер"_cp, 1971, 290, 9) + bottom);
  // Only the first record is spelled out anew: it was typed by hand with its name at the left and
  // comes back right-aligned. The others already have the written form and must return byte for
  // byte.
  const std::string grouped = line("Петров"_cp, 3, "техник"_cp, 1975, 210, 1) + d3[1] + d3[2] + d3[3] + d3[4] + d3[5] +
                              d3[6] + d3[7] + d1[0] + d1[1];
  EXPECT_EQ(data(), grouped);
  // The directory holds nothing else, so the group files Dep3.typ and Dep1.typ must be gone when
  // the program ends.
  expectFiles({"d.dat", "rezult.rez"});

  // The number is typed at column 1, row 6, the message kept above the
  // prompt asked again.
  const std::string prompt = e2e::u8s(u8"Сотрудников какого отдела просмотреть?\nИмеются отделы: 3, 1.\n");
  // The question and the list take rows 1 and 2, the three line ends leave rows 3 to 5 blank, and
  // the 7 lands on row 6.
  EXPECT_TRUE(anyScreenStartsWith(r, prompt + "\n\n\n7\n"));
  // The message starts with a blank row, which moves the question to row 3 and the list to row 4;
  // one blank row then remains above the number on row 6.
  EXPECT_EQ(screensStartingWith(r, e2e::u8s(u8"\nТакого отдела не существует!\n") + prompt + "\n"), 4);  // at 0, 0\n, 3, 3\n

  auto again = e2e::run(exe, dir, "d.dat\n\x1b");  // the written file reads back the same
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(data(), grouped);
  // The first run left two tables in the result file, so an empty one here shows that a new run
  // starts it afresh.
  EXPECT_EQ(rez(), "");
}

// Follows the counters through both ways of deleting. The file takes both А and the one Б from
// department 3, making 3; the keyboard takes both Лисин from 2 and Орлов from 1, making 2 and 1.
TEST_F(Staffreg, DeletionsAreCountedAndReportedLargestFirst) {
  data(line("Орлов"_cp, 1, "техник"_cp, 1970, 200, 1) + line("Быков"_cp, 2, "техник"_cp, 1971, 210, 2) +
       line("А"_cp, 3, "инженер"_cp, 1972, 220, 3) + line("Б"_cp, 3, "инженер"_cp, 1973, 230, 4) +
       line("А"_cp, 3, "механик"_cp, 1974, 240, 5) + line("В"_cp, 3, "инженер"_cp, 1975, 250, 6) +
       line("Лисин"_cp, 2, "техник"_cp, 1976, 260, 7) + line("Лисин"_cp, 2, "техник"_cp, 1977, 270, 8));
  // Department 3 loses every А and Б; 7 is unknown; "Г" is nobody.
  put("del.txt", "3 А\r\n3    Б   \r\n7 Орлов\r\n\r\n3 Г"_cp);
  // The report before any deletion; the file; the keyboard deletes Орлов
  // from 1, then "Лисин " (with a blank: nobody), then both Лисин of 2; the
  // report again: 3, 2, 1 (the exchange of 1 with 3 moves 1 behind 2).
  auto r = go(u8"2 "
              "11del.txt\n "
              "121\nОрлов\n "
              "122\nЛисин \n "
              "122\nЛисин\n "
              "2 "
              "\n1\n \x1b");
  // The result file's heading for the report, expected twice: before any deletion, with zeros in
  // registry order, and after them, with the counts sorted.
  const std::string report = "\n\nОпределение кол-ва удал. записей:\n\nОтдел\t\tКол-во удал. записей\n\n"_cp;
  // "Лисин  из" has two blanks because the typed name keeps its trailing one, and so matches
  // nobody. In the deletion file the blanks around Б are dropped and the record is found. The
  // empty department 1 at the end still gets its heading rows and bottom border, with no row
  // between them.
  EXPECT_EQ(rez(), report + "  1\t\t\t0\n  2\t\t\t0\n  3\t\t\t0\n" +
                       "\nУдаление сотрудника Орлов из отдела 1\n"_cp + row("Орлов"_cp, 1, "техник"_cp, 1970, 200, 1) +
                       "\nЗапись удалена\n"_cp + "\nУдаление сотрудника Лисин  из отдела 2\n"_cp +
                       "\nНе найдено записей для удаления.\n"_cp + "\nУдаление сотрудника Лисин из отдела 2\n"_cp +
                       row("Лисин"_cp, 2, "техник"_cp, 1976, 260, 7) + "\nЗапись удалена\n"_cp +
                       row("Лисин"_cp, 2, "техник"_cp, 1977, 270, 8) + "\nЗапись удалена\n"_cp + report +
                       "  3\t\t\t3\n  2\t\t\t2\n  1\t\t\t1\n" + "Отдел 1\n"_cp + head + bottom);
  // The file deletion is on the screen only.
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Поиск записей для удаления:\n\n║                    А│  3│        инженер│   1972│"
                              u8"      220│        3║\n\nЗапись удалена!\n║                    А│  3│        механик│")),
            std::string::npos);
  // An unknown department does not end the deletion file: the line "3 Г" after it is still looked
  // up, which gives the message checked next.
  EXPECT_NE(r.screens.find(e2e::u8s(u8"\nНеверный номер отдела - 7\n")), std::string::npos);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Поиск записей для удаления:\n\n\nНе найдено записей для удаления.\n")), std::string::npos);
  // The screen holds blanks where the program wrote tabs, so the expected text goes through tabs()
  // first. The result file keeps the tab characters themselves.
  EXPECT_TRUE(anyScreenStartsWith(r, tabs(e2e::u8s(u8"Отдел\t\tКол-во удал. записей\n\n  3\t\t\t3\n  2\t\t\t2\n  1\t\t\t1\n"))));
  // The names offered are those of department 2 alone, one per record, so Лисин stands there
  // twice.
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"\nВведите ФИО для удаления:\nИмеются ФИО:\nБыков\nЛисин\nЛисин\n\n")));
  // Department 1 is empty but still offered, and writes no line.
  EXPECT_EQ(data(), line("Быков"_cp, 2, "техник"_cp, 1971, 210, 2) + line("В"_cp, 3, "инженер"_cp, 1975, 250, 6));
  expectFiles({"d.dat", "del.txt", "rezult.rez"});
}

// Around the bounds 100 to 300 and 1950 to 1970, four records sit exactly on one bound each and
// must be left out: Вг, Де, Жз and Ик. Лм with 101 and 1951 and Но with 299 and 1969 lie just
// inside and must be found. Пр fits the bounds but has another position.
TEST_F(Staffreg, SearchTakesThePositionAsTypedAndStrictBounds) {
  // Ким would fit every condition but belongs to department 5. Being first in the file, it also
  // makes department 2 the second in the registry, so a number taken for a position would show up
  // as a wrong table.
  data(line("Ким"_cp, 5, "инженер"_cp, 1960, 200, 99) + line("Аб"_cp, 2, "инженер"_cp, 1960, 200, 1) +
       line("Вг"_cp, 2, "инженер"_cp, 1960, 100, 2) + line("Де"_cp, 2, "инженер"_cp, 1960, 300, 3) +
       line("Жз"_cp, 2, "инженер"_cp, 1950, 200, 4) + line("Ик"_cp, 2, "инженер"_cp, 1970, 200, 5) +
       line("Лм"_cp, 2, "инженер"_cp, 1951, 101, 6) + line("Но"_cp, 2, "инженер"_cp, 1969, 299, 7) +
       line("Пр"_cp, 2, "техник"_cp, 1960, 200, 8));
  // Department 2, second in the registry; then the position with a
  // trailing blank; then bounds that admit nothing.
  auto r = go(u8"32\nинженер\n100\n300\n1950\n1970\n "
              "32\nинженер \n100\n300\n1950\n1970\n "
              "32\nтехник\n300\n100\n1970\n1950\n \x1b");
  // Follows the bottom border when nothing fits; the heading and the empty table are written all
  // the same. It is expected twice, for "инженер " with its trailing blank and for the reversed
  // bounds, which no value can satisfy.
  const std::string none = "\nНи один сотрудник не попадает под критерии отбора. \n\n"_cp;
  EXPECT_EQ(rez(), "\n\nСотрудники отдела 2 с окладом больше 100, но меньше 300,\nродившихся позже 1950, но раньше 1970:\n"_cp +
                       head + row("Аб"_cp, 2, "инженер"_cp, 1960, 200, 1) + row("Лм"_cp, 2, "инженер"_cp, 1951, 101, 6) +
                       row("Но"_cp, 2, "инженер"_cp, 1969, 299, 7) + bottom +
                       "\n\nСотрудники отдела 2 с окладом больше 100, но меньше 300,\nродившихся позже 1950, но раньше 1970:\n"_cp +
                       head + bottom + none +
                       "\n\nСотрудники отдела 2 с окладом больше 300, но меньше 100,\nродившихся позже 1970, но раньше 1950:\n"_cp +
                       head + bottom + none);
  // Seven times инженер and once техник: Poisk prints the position of each record in the
  // department without removing repeats.
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"\nВведите должность для поиска:\nИмеются должности:\nинженер\nинженер\nинженер\n"
                                        u8"инженер\nинженер\nинженер\nинженер\nтехник\n\n")));
  // The sentence on the screen is pieced together from the lead that Poisk passes and the bounds
  // as they are typed. It names the position, which the heading in the result file does not.
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Вывести сотрудников должности инженер, получающих больше 100 но меньше 300\n"
                              u8"родившихся позже 1950 но раньше 1970\n")),
            std::string::npos);
  expectFiles({"d.dat", "rezult.rez"});
}

// A change applies where department, name and old salary all agree. Records 1 and 3 fit the first
// line; record 4 has 280 instead of 300 and record 5 is in department 2, so both stay as they
// were.
TEST_F(Staffreg, ModificationFileChangesEveryMatchInPlaceOnTheScreenOnly) {
  const std::string ivanov1 = line("Иванов И.И."_cp, 1, "инженер"_cp, 1960, 300, 1);
  data(ivanov1 + line("Петров П.П."_cp, 1, "техник"_cp, 1970, 250, 2) +
       line("Иванов И.И."_cp, 1, "механик"_cp, 1965, 300, 3) + line("Иванов И.И."_cp, 1, "техник"_cp, 1966, 280, 4) +
       line("Иванов И.И."_cp, 2, "инженер"_cp, 1967, 300, 5));
  // Two records with the same name and salary; a name whose salary is not
  // 999; a department that does not exist (no group file made for it).
  put("mod.txt",
      "1 Иванов И.И.      300 350\r\n"
      "1 Петров П.П.      999 400\r\n"
      "9 Сидоров          100 200\r\n"_cp);
  // Opens the modification by file, then views department 1, so that the new salaries are seen
  // through the group file as well as in the data file.
  auto r = go(u8"41mod.txt\n \n1\n \x1b");
  // Each match is shown as it was and then as it became. A wrong salary and an unknown department
  // get the same message, made of the line's department, name and old salary.
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Модификация:\n"
                              u8"║          Иванов И.И.│  1│        инженер│   1960│      300│        1║\n"
                              u8"║          Иванов И.И.│  1│        инженер│   1960│      350│        1║\n"
                              u8"Модификация:\n"
                              u8"║          Иванов И.И.│  1│        механик│   1965│      300│        3║\n"
                              u8"║          Иванов И.И.│  1│        механик│   1965│      350│        3║\n"
                              u8"1 Петров П.П. 999 - запись не найдена!\n9 Сидоров 100 - запись не найдена!\n\n"
                              u8"Модификация завершена!\n")),
            std::string::npos);
  // The result file starts with the viewer's table: nothing of the modification by file stands
  // before it.
  EXPECT_EQ(rez(), "Отдел 1\n"_cp + head + row("Иванов И.И."_cp, 1, "инженер"_cp, 1960, 350, 1) +
                       row("Иванов И.И."_cp, 1, "механик"_cp, 1965, 350, 3) +
                       row("Иванов И.И."_cp, 1, "техник"_cp, 1966, 280, 4) +
                       row("Петров П.П."_cp, 1, "техник"_cp, 1970, 250, 2) + bottom);
  EXPECT_EQ(data(), line("Иванов И.И."_cp, 1, "инженер"_cp, 1960, 350, 1) + line("Петров П.П."_cp, 1, "техник"_cp, 1970, 250, 2) +
                        line("Иванов И.И."_cp, 1, "механик"_cp, 1965, 350, 3) +
                        line("Иванов И.И."_cp, 1, "техник"_cp, 1966, 280, 4) +
                        line("Иванов И.И."_cp, 2, "инженер"_cp, 1967, 300, 5));
  // No Dep9.typ may be left over from the line that names department 9.
  expectFiles({"d.dat", "mod.txt", "rezult.rez"});
}

// The name and old salary are asked once, the new salary for each match. The keys give "x" then
// 300 as the old salary, 40000 and "12 13" then 360 for the first match, and -5 and an empty line
// then 370 for the second.
TEST_F(Staffreg, ModificationAtTheKeyboardAsksTheNewSalaryForEachMatch) {
  data(line("Иванов И.И."_cp, 1, "инженер"_cp, 1960, 300, 1) + line("Петров П.П."_cp, 1, "техник"_cp, 1970, 250, 2) +
       line("Иванов И.И."_cp, 1, "механик"_cp, 1965, 300, 3) + line("Иванов И.И."_cp, 2, "инженер"_cp, 1967, 300, 5));
  // Lines that hold no number from 0 to 32767 are asked again: "x",
  // "40000", "12 13", "-5", an empty line.
  auto r = go(u8"421\nИванов И.И.\nx\n300\n40000\n12 13\n360\n-5\n\n370\n "
              "421\nНикто\n100\n \x1b");
  // Only accepted values reach the result file; the refused lines and their notes stay on the
  // screen. Each match gives its old row, an empty line and its new row.
  EXPECT_EQ(rez(), "\nМодификация:\n\nИщем Иванов И.И. с окладом 300\n"_cp + row("Иванов И.И."_cp, 1, "инженер"_cp, 1960, 300, 1) +
                       "\n" + row("Иванов И.И."_cp, 1, "инженер"_cp, 1960, 360, 1) +
                       row("Иванов И.И."_cp, 1, "механик"_cp, 1965, 300, 3) + "\n" +
                       row("Иванов И.И."_cp, 1, "механик"_cp, 1965, 370, 3) +
                       "\nМодификация:\n\nИщем Никто с окладом 100\n\nСотрудник не найден!!"_cp);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"\nВведите ФИО:\n\nИмеются ФИО ( с окладами ):\n       Иванов И.И.  -  300\n"
                                        u8"       Петров П.П.  -  250\n       Иванов И.И.  -  300\n\n")));
  // askLineNumber writes the note and then calls its prompt again. This prompt begins with a line
  // end, hence the blank row after the note; the one for the new salary below has none.
  EXPECT_NE(r.screens.find(e2e::u8s(u8"\nВведите оклад для поиска:\nx\n(нужно число от 0 до 32767)\n\nВведите оклад для поиска:\n300\n")),
            std::string::npos);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Сколько теперь у нас будет получать товарищ Иванов И.И.?   40000\n(нужно число от 0 до 32767)\n"
                              u8"Сколько теперь у нас будет получать товарищ Иванов И.И.?   12 13\n")),
            std::string::npos);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"\nНажмите Enter...\n")), std::string::npos);
  // The record with the same name and salary in department 2 keeps its 300, as the keyboard change
  // is limited to the department chosen.
  EXPECT_EQ(data(), line("Иванов И.И."_cp, 1, "инженер"_cp, 1960, 360, 1) + line("Петров П.П."_cp, 1, "техник"_cp, 1970, 250, 2) +
                        line("Иванов И.И."_cp, 1, "механик"_cp, 1965, 370, 3) +
                        line("Иванов И.И."_cp, 2, "инженер"_cp, 1967, 300, 5));
}

TEST_F(Staffreg, FilesThatCannotBeReadStopAtTheirLine) {
  const std::string ok = line("Орлов"_cp, 1, "техник"_cp, 1970, 200, 1) + line("Быков"_cp, 1, "техник"_cp, 1971, 210, 2) +
                         line("Лисин"_cp, 1, "техник"_cp, 1972, 220, 3);
  struct Case {
    const char* what;
    std::string dataFile;
    // Left empty, it marks a case in which the data file itself holds the bad line.
    std::string otherFile;  // written as "f.txt"
    const char8_t* keys;
    const char8_t* shown;   // on the screen
    // Left empty, it means that the data file must end as it began.
    std::string dataAfter;  // the data file at the end
  } cases[] = {
      {"a data-file position of two words", line("Орлов"_cp, 1, "техник"_cp, 1970, 200, 1) +
           "          Быков      1 старший техник 1971    210      2\r\n"_cp + line("Лисин"_cp, 1, "техник"_cp, 1972, 220, 3),
       "", u8" ", u8"Ошибка в строке 2 файла данных", ""},
      {"a data-file name beyond its column", line("Орлов"_cp, 1, "техник"_cp, 1970, 200, 1) +
           "Быковский-Задунайский 1 техник 1971 210 2\r\n"_cp,
       "", u8" ", u8"Ошибка в строке 2 файла данных", ""},
      {"a deletion line without a number", ok, "1 Орлов\r\nБыков\r\n1 Лисин\r\n"_cp, u8"11f.txt\n ",
       u8"Ошибка в строке 2 файла удаления: чтение прекращено.\n",
       line("Быков"_cp, 1, "техник"_cp, 1971, 210, 2) + line("Лисин"_cp, 1, "техник"_cp, 1972, 220, 3)},
      {"a modification line without its new salary", ok, "1 Орлов            200 201\r\n1 Быков            210\r\n1 Лисин            220 221\r\n"_cp,
       u8"41f.txt\n ", u8"Ошибка в строке 2 файла модификации: чтение прекращено.\n",
       line("Орлов"_cp, 1, "техник"_cp, 1970, 201, 1) + line("Быков"_cp, 1, "техник"_cp, 1971, 210, 2) +
           line("Лисин"_cp, 1, "техник"_cp, 1972, 220, 3)},
      {"a modification salary beyond 16 bits", ok, "1 Орлов            200 40000\r\n"_cp, u8"41f.txt\n ",
       u8"Ошибка в строке 1 файла модификации: чтение прекращено.\n", ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data(c.dataFile);
    if (!c.otherFile.empty()) put("f.txt", c.otherFile);
    // Such a run ends with status 1. A bad line in a deletion or modification file is only
    // reported on the screen, and the program goes on to a normal end with 0.
    bool dataFault = c.otherFile.empty();  // a bad line of the data file is a reported failure
    // Esc is added to the keys of every case; the joined string lives until the call is over, so
    // its c_str() stays valid.
    auto r = go((std::u8string(c.keys) + u8"\x1b").c_str(), dataFault ? 1 : 0);
    EXPECT_NE(r.screens.find(e2e::u8s(c.shown)), std::string::npos);
    EXPECT_EQ(data(), c.dataAfter.empty() ? c.dataFile : c.dataAfter);
    EXPECT_EQ(rez(), "");  // the changes by file are on the screen only
    // Keeps a case from finding the file of the one before it. Where no f.txt was written, remove
    // just returns false.
    std::filesystem::remove(path("f.txt"));
  }
}

TEST_F(Staffreg, FileNamesThatCannotBeOpenedAreSaidAndNoGroupIsMade) {
  data(line("Орлов"_cp, 1, "техник"_cp, 1970, 200, 1));
  // The deletion file name takes at most 9 characters: "udalenie.txt"
  // comes out as "udalenie." and is not found.
  auto r = go(u8"11udalenie.txt\n 41nofile.txt\n \x1b");
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Введите имя файла:\nudalenie.\n\nНеверно указан файл!\n")), std::string::npos);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"\nНеверно задан файл!\n")));
  EXPECT_EQ(rez(), "");
  // The group file of department 1 is gone, and neither failed name has been created as a file.
  expectFiles({"d.dat", "rezult.rez"});
}

// An empty data file is no failure, so the expected status is 0. The keys after each choice hold
// no department number, because askDepartment gives nothing at once and the next blank already
// leads back to the menu.
TEST_F(Staffreg, WithoutDepartmentsEveryPromptReturnsToTheMenu) {
  data("");
  auto r = go(u8"\n 12 2 3 42 11nofile\n \x1b");
  const std::string none = e2e::u8s(u8"Имеются отделы: нет ни одного (файл данных пуст).\n");
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Сотрудников какого отдела просмотреть?\n") + none));
  EXPECT_TRUE(anyScreenStartsWith(
      r, e2e::u8s(u8"1. Удаление по данным, взятым из файла\n2. Удаление с клавиатуры\nИз какого отдела удалить?\n") + none));
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"1. Модификация из файла\n2. Модификация с клавиатуры\n\nВведите номер отдела:\n") + none));
  // The report still writes its heading, with no lines below it, and the modification from the
  // keyboard leaves its own heading although no department could be chosen.
  EXPECT_EQ(rez(), "\n\nОпределение кол-ва удал. записей:\n\nОтдел\t\tКол-во удал. записей\n\n\nМодификация:\n"_cp);
  EXPECT_EQ(data(), "");
  expectFiles({"d.dat", "rezult.rez"});
}

// No d.dat is written here. The program must end with status 1 without creating one, while
// rezult.rez exists already and is empty.
TEST_F(Staffreg, AMissingDataFileEndsTheProgramOnAClearedScreen) {
  auto r = go(u8" ", 1);
  EXPECT_TRUE(anyScreenStartsWith(r, e2e::u8s(u8"Не удается открыть файл данных!!\n\n")));
  expectFiles({"rezult.rez"});
  EXPECT_EQ(rez(), "");
}

TEST(StaffregExample, DeletionAndModificationFilesApplyWhole) {
  std::string dir = e2e::tempDir();
  // The run writes staff.dat back, so it works on copies and the examples stay as they are.
  for (const char* f : {"staff.dat", "udal.txt", "modif.txt"})
    e2e::writeFile(dir + "/" + f, e2e::readFile(std::string(EXAMPLES_DIR) + "/" + f));
  // e2e::run types nothing by itself, so the data file name comes first in the keys, unlike in the
  // fixture's go.
  auto r = e2e::run(exe, dir, e2e::u8s(u8"staff.dat\n11udal.txt\n 41modif.txt\n 2 \x1b"));
  EXPECT_EQ(r.status, 0);
  // No line of the three files may be refused; the two messages about department 7 are expected,
  // as both files name it on purpose of the checks below.
  EXPECT_EQ(r.screens.find(e2e::u8s(u8"Ошибка")), std::string::npos);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"\nНеверный номер отдела - 7\n")), std::string::npos);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"7 Орлов А.А. 250 - запись не найдена!\n\nМодификация завершена!")), std::string::npos);
  const std::string back = e2e::readFile(dir + "/staff.dat");
  // The write-back ends each record's line with one line feed, so counting them counts the
  // records.
  EXPECT_EQ(std::count(back.begin(), back.end(), '\n'), 8);  // two of ten deleted
  EXPECT_NE(back.find(line("Смирнова Е.Н."_cp, 1, "бухгалтер"_cp, 1971, 310, 8)), std::string::npos);
  EXPECT_TRUE(e2e::groupFilesLeft(dir).empty());
  std::filesystem::remove_all(dir);
}


// What a new user meets first: the help names every column of the data file
// and of the files the program reads, its example runs as written, and a
// mistyped data file name is said with the file that was meant;
// Esc at the name prompt leaves at once.
TEST(NewUser, HelpExampleEscAndMistypedName) {
  // These are the same layouts main.cpp gives to the help. A further file with a layout of its own
  // needs an entry there and a place in this list.
  e2e::expectHelpNamesEveryColumn(PROGRAM_PATH, {&employee::layout(), &staffreg::deletionLayout, &staffreg::changeLayout});
  e2e::expectHelpExampleRuns(PROGRAM_PATH, EXAMPLES_DIR, "staff.dat");
  e2e::expectEscAtNamePromptLeaves(PROGRAM_PATH, EXAMPLES_DIR, "staff.dat");
  e2e::expectMistypedNameSaid(PROGRAM_PATH, EXAMPLES_DIR, "staff.dat");
}

}  // namespace
