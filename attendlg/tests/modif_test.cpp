// The modification of absence counts, from a modification file and from the
// keyboard, run through the whole program: the result file and the data
// file written back at the end.
#include "cp.h"
#include <gtest/gtest.h>

#include "attend_run.h"

namespace attend_test {
namespace {

// One modification-file line: the name in 17 columns, the group in 9, the
// three counts.
std::string mline(const char* fio, const char* gr, int a, int b, int c) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%17s%9s%5d%5d%5d\r\n", fio, gr, a, b, c);
  return buf;
}

const std::string kFromFile = "\n\nМодификация из файла: \n"_cp;
const std::string kDone = "\nМодификация завершена!\n"_cp;

class Modif : public AttendRun {
 protected:
  void SetUp() override {
    data(line("Иванов"_cp, 1, "G1", 1, 1, 1) + line("Петров"_cp, 2, "G1", 2, 2, 2) + line("Иванов"_cp, 3, "G1", 3, 3, 3) +
         line("Сидоров"_cp, 4, "G2", 0, 0, 0));
  }
};

TEST_F(Modif, AFileChangesEveryNamesakeAndSkipsTheLinesItCannotApply) {
  put("m.txt", mline("Иванов"_cp, "G1", 16, 0, 5) +         // both namesakes; 16 is allowed
                   mline("Петров"_cp, "G1", 17, 0, 0) +    // above 16: nothing of the line
                   mline("Сидоров"_cp, "G3", 1, 1, 1) +    // no such group
                   mline("Орлов"_cp, "G2", 1, 1, 1) +      // nobody of that name
                   mline("Сидоров"_cp, "G2", 4, 4, 4) +    //
                   "Петров           G1        0 9 0\r\n"_cp  // its own spacing, the columns the same
                   + "\r\n   \r\n");                        // blank lines at the end
  auto r = go("4x1m.txt\n \x1b");  // keys other than 1 and 2 are passed over
  EXPECT_EQ(rez(), kFromFile + row("Иванов"_cp, 1, "G1", 1, 1, 1) + row("Иванов"_cp, 1, "G1", 16, 0, 5) +
                       row("Иванов"_cp, 3, "G1", 3, 3, 3) + row("Иванов"_cp, 3, "G1", 16, 0, 5) +
                       "Кол-во пропусков превышает 16! Модификации не будет!\n"_cp + "\nG3 - такой группы нет!\n"_cp +
                       "G2 Орлов - запись не найдена!\n"_cp + row("Сидоров"_cp, 4, "G2", 0, 0, 0) +
                       row("Сидоров"_cp, 4, "G2", 4, 4, 4) + row("Петров"_cp, 2, "G1", 2, 2, 2) +
                       row("Петров"_cp, 2, "G1", 0, 9, 0) + kDone);
  EXPECT_EQ(data(), line("Иванов"_cp, 1, "G1", 16, 0, 5) + line("Петров"_cp, 2, "G1", 0, 9, 0) +
                        line("Иванов"_cp, 3, "G1", 16, 0, 5) + line("Сидоров"_cp, 4, "G2", 4, 4, 4));
  EXPECT_NE(r.screens.find(e2e::utf8("\nМодификация:\n"_cp + row("Сидоров"_cp, 4, "G2", 0, 0, 0) +
                                     row("Сидоров"_cp, 4, "G2", 4, 4, 4) + "\n\nМодификация:\n"_cp)),
            std::string::npos);
  EXPECT_TRUE(shownFirst(r, e2e::u8s(u8"Введите имя файла:\nm.txt\n")));
}

TEST_F(Modif, ALineOutOfItsLayoutStopsTheFileAndTheEarlierChangesStay) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a letter for a count", "           Петров       G1    1    x    1\r\n"_cp},
      {"a count missing", "           Петров       G1    1    1\r\n"_cp},
      {"something after the counts", "           Петров       G1    1    1    1 5\r\n"_cp},
      {"a count beyond 16 bits", "           Петров       G1    1    1 40000\r\n"_cp},
      {"a line cut in the name", "Петров\r\n"_cp},
      {"a blank line", "\r\n"},
  };
  for (const auto& c : cases) {
    SetUp();
    put("m.txt", mline("Сидоров"_cp, "G2", 5, 5, 5) + c.text + mline("Иванов"_cp, "G1", 9, 9, 9));
    go("41m.txt\n \x1b");
    EXPECT_EQ(rez(), kFromFile + row("Сидоров"_cp, 4, "G2", 0, 0, 0) + row("Сидоров"_cp, 4, "G2", 5, 5, 5) +
                         "Ошибка в строке 2 файла модификации: чтение прекращено.\n"_cp + kDone)
        << c.what;
    EXPECT_EQ(data(), line("Иванов"_cp, 1, "G1", 1, 1, 1) + line("Петров"_cp, 2, "G1", 2, 2, 2) +
                          line("Иванов"_cp, 3, "G1", 3, 3, 3) + line("Сидоров"_cp, 4, "G2", 5, 5, 5))
        << c.what;
  }
}

TEST_F(Modif, AFileThatCannotBeReadIsSaidOnTheScreenOnly) {
  auto r = go("41none.txt\n \x1b");
  EXPECT_TRUE(shownFirst(r, e2e::u8s(u8"\nНеверно задан файл!\n")));
  EXPECT_EQ(rez(), kFromFile);
}

TEST_F(Modif, TheKeyboardChangesOneChosenCountOfEachNamesakeInTurn) {
  // A group number past the list, the kinds 0 and 4, the counts 17 and
  // 65552 (whose low 16 bits would be 16) are all asked for again at their
  // place. Then a name with a blank at its end, which nobody has.
  auto r = go(u8"4x2" "3\n1\n" "Иванов\n"
              "0\n4\n2\n" "17\n65552\n16\n"
              "3\n" "0\n"
              " "
              "421\nИванов \n "
              "\x1b");
  EXPECT_EQ(rez(), std::string("\nМодификация с клавиатуры:\n"_cp) + "\nИщем Иванов из группы G1... \n"_cp +
                       row("Иванов"_cp, 1, "G1", 1, 1, 1) + "\n" + row("Иванов"_cp, 1, "G1", 1, 16, 1) +
                       row("Иванов"_cp, 3, "G1", 3, 3, 3) + "\n" + row("Иванов"_cp, 3, "G1", 3, 3, 0) + kDone +
                       "\nМодификация с клавиатуры:\n"_cp + "\nИщем Иванов  из группы G1... \n"_cp +
                       "\nСтудент не найден!!"_cp);
  EXPECT_EQ(data(), line("Иванов"_cp, 1, "G1", 1, 16, 1) + line("Петров"_cp, 2, "G1", 2, 2, 2) +
                        line("Иванов"_cp, 3, "G1", 3, 3, 0) + line("Сидоров"_cp, 4, "G2", 0, 0, 0));
  EXPECT_TRUE(shownFirst(r, e2e::u8s(u8"\nВведите ФИО:\n\nИмеются ФИО:\nИванов\nПетров\nИванов\n\n")));
  // The questions stay where they were first written; what was typed
  // before is cleared from the field.
  const std::string kinds = e2e::u8s(u8"По какому виду менять число пропусков?\n1. Лекции\n2. Практики\n3. Лабораторки\n");
  EXPECT_TRUE(shownFirst(r, e2e::utf8(row("Иванов"_cp, 1, "G1", 1, 1, 1)) + kinds + "2\n" +
                                e2e::u8s(u8"Введите новое кол-во пропусков: 16\n") + e2e::utf8(row("Иванов"_cp, 1, "G1", 1, 16, 1)) +
                                e2e::utf8(row("Иванов"_cp, 3, "G1", 3, 3, 3)) + kinds + "\n"));
  EXPECT_TRUE(shownFirst(r, e2e::u8s(u8"\nСтудент не найден!!\nНажмите Enter...\n")));
}

}  // namespace
}  // namespace attend_test
