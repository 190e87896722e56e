// Adding and deleting visits, run through the whole program: the result file
// and the data file written back at the end.
#include "cp.h"
#include <string>

#include "machtime_run.h"

namespace machtime_test {
namespace {

// Machines 12, 3 and 7 in that order; Иванов visits 12 and 3, Петров visits 12 twice.
const std::string kL1 = line("Иванов И.И."_cp, 12, "A101", "12.03.26", "08-30", "10-15");
const std::string kL2 = line("Петров П.П."_cp, 12, "B202", "12.03.26", "10-30", "12-15");
const std::string kL3 = line("Петров П.П."_cp, 12, "B203", "14.03.26", "13-00", "13-40");
const std::string kL4 = line("Сидорова А.В."_cp, 3, "C303", "12.03.26", "9-05", "10-00");
const std::string kL5 = line("Иванов И.И."_cp, 3, "A102", "13.03.26", "14-00", "16-30");
const std::string kL6 = line("Козлов Д.С."_cp, 7, "D404", "13.03.26", "23-30", "00-15");
const std::string kVisits = kL1 + kL2 + kL3 + kL4 + kL5 + kL6;

const std::string kRow2 = row(12, "Петров П.П."_cp, "B202", "12.03.26", "10-30", "12-15", 105);
const std::string kRow3 = row(12, "Петров П.П."_cp, "B203", "14.03.26", "13-00", "13-40", 40);
const std::string kRow4 = row(3, "Сидорова А.В."_cp, "C303", "12.03.26", "9-05", "10-00", 55);
const std::string kRow5 = row(3, "Иванов И.И."_cp, "A102", "13.03.26", "14-00", "16-30", 150);
const std::string kRow6 = row(7, "Козлов Д.С."_cp, "D404", "13.03.26", "23-30", "00-15", 45);

// A key that a wait after an operation takes; if the operation returned
// without waiting it would start the load report and write to the result.
const std::string kWait = "5";
// An addition from a file that does not exist, run from the menu: shows
// that the keys before it left the program at the menu.
const std::string kProbe = "22nofile\n ";
const std::string kProbeResult = "nofile - неверное имя файла!\n"_cp;

class Edits : public MachRun {
 protected:
  void SetUp() override { useData(kVisits); }
};

// ---- additions from the keyboard ----

TEST_F(Edits, KeyboardAdditionAsksAgainForWhatTheDataFileCouldNotHold) {
  std::string keys = "2x1";     // a stray key redraws the addition menu
  keys += "0\n15\n";            // machine 0 is refused; 15 is new
  keys += "\n   \n";  // an empty name and one of blanks are asked again, and so are
  keys += e2e::u8s(u8"Орлова М.К. \n Орлова М.К.\nОрлова М.К.\n");  // blanks at an end (not read back)
  keys += "A 1\n\nG707\n";      // a code with a blank, an empty one
  keys += "16.03 26\n16.03.26\n";
  keys += "9-00\n25-00\n09-60\n09:00\nab-cd\n22 00\n22-00\n";  // four characters, not a time, a blank
  keys += "01-30\n";            // past midnight: 210 minutes
  auto r = run(keys + "qy" + kWait + kProbe + "\x1b");
  const std::string asked =
      "\nДобавление записи:\n"_cp + row(15, "Орлова М.К."_cp, "G707", "16.03.26", "22-00", "01-30", 210);
  EXPECT_EQ(result(), asked + asked + "\nЗапись добавлена!\n"_cp + kProbeResult);
  // a new machine comes last
  EXPECT_EQ(data(), kVisits + line("Орлова М.К."_cp, 15, "G707", "16.03.26", "22-00", "01-30"));
  EXPECT_TRUE(shown(r, u8"Введите номер ЭВМ:\nИмеются ЭВМ: 12, 3, 7.\n"));
  EXPECT_TRUE(shown(r, u8"Введите ФИО:\n(ФИО не может начинаться или кончаться пробелом)\n"));
  EXPECT_TRUE(shown(r, u8"Введите шифр:\n(пробелы здесь недопустимы)\n"));
  EXPECT_TRUE(shown(r, u8"Введите дату ( ДД.ММ.ГГ ):\n(пробелы здесь недопустимы)\n"));
  EXPECT_TRUE(shown(r, u8"Введите время начала работы ( ЧЧ-ММ ):\n"
                       u8"(время вводится как ЧЧ-ММ: часы от 00 до 23, минуты от 00 до 59)\n"));
  EXPECT_TRUE(shown(r, u8"Добавлять запись ( y/n )?"));
}

TEST_F(Edits, KeyboardAdditionToAKnownMachineJoinsItsGroup) {
  // Long answers: the fields take 17, 5, 8 and 5 characters; further keys are refused.
  std::string keys = "213\n" + e2e::u8s(u8"Александров-Щукин А\n") + "ABCDEFG\n" + "01.01.2026\n" +
                     "09-000\n10-30\n";
  run(keys + "y" + kWait + "\x1b");
  EXPECT_EQ(result(), "\nДобавление записи:\n"_cp +
                          row(3, "Александров-Щукин"_cp, "ABCDE", "01.01.20", "09-00", "10-30", 90) +
                          "\nЗапись добавлена!\n"_cp);
  EXPECT_EQ(data(), kL1 + kL2 + kL3 + kL4 + kL5 + line("Александров-Щукин"_cp, 3, "ABCDE", "01.01.20", "09-00", "10-30") +
                        kL6);
}

TEST_F(Edits, RefusedAdditionWritesOnlyTheRefusalAndReturnsAtOnce) {
  run("21" "7\n" + e2e::u8s(u8"Козлов Д.С.\n") + "D405\n14.03.26\n08-00\n09-00\n" + "n" + kProbe + "\x1b");
  EXPECT_EQ(result(), "\nДобавление записи:\n"_cp + row(7, "Козлов Д.С."_cp, "D405", "14.03.26", "08-00", "09-00", 60) +
                          "\nОтказ от добавления.\n"_cp + kProbeResult);
  EXPECT_EQ(data(), kVisits);
}

TEST_F(Edits, EscLeavesEachChoiceOfKindsAtOnce) {
  for (const char* keys : {"2x\x1b", "3x\x1b", "4x\x1b"}) {
    SCOPED_TRACE(keys);
    useData(kVisits);
    run(keys + kProbe + "\x1b");
    EXPECT_EQ(result(), kProbeResult);
    EXPECT_EQ(data(), kVisits);
  }
}

// ---- additions from a file ----

TEST_F(Edits, FileAdditionStoresEchoesAndStopsAtABadLine) {
  const std::string add1 = line("Орлова М.К."_cp, 15, "G707", "16.03.26", "22-00", "01-30");
  const std::string add2 = line("Сидорова А.В."_cp, 3, "C304", "16.03.26", "12-00", "13-15");
  const std::string rows = row(15, "Орлова М.К."_cp, "G707", "16.03.26", "22-00", "01-30", 210) +
                           row(3, "Сидорова А.В."_cp, "C304", "16.03.26", "12-00", "13-15", 75);
  const std::string bottom = kBottom.substr(0, kBottom.size() - 1);
  struct Case {
    const char* what;
    std::string file;
    std::string result;
    std::string data;
  };
  const Case cases[] = {
      {"every line", add1 + add2,
       "\nДополнение:\n"_cp + kHeader + rows + bottom + "\nДополнено записей: 2. \n"_cp,
       kL1 + kL2 + kL3 + kL4 + kL5 + add2 + kL6 + add1},
      {"a time that is none", add1 + add2 + line("Козлов Д.С."_cp, 7, "D405", "16.03.26", "12-00", "12-75") + add1,
       "\nДополнение:\n"_cp + kHeader + rows + bottom + "\nДополнено записей: 2. \n"_cp +
           "Ошибка в строке 3 файла дополнения: чтение прекращено.\n"_cp,
       kL1 + kL2 + kL3 + kL4 + kL5 + add2 + kL6 + add1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useData(kVisits);
    put("dop.txt", c.file);
    auto r = run("22dop.txt\n" + kWait + kProbe + "\x1b");
    EXPECT_EQ(result(), c.result + kProbeResult);
    EXPECT_EQ(data(), c.data);
    EXPECT_TRUE(shown(r, u8"Дополнено записей: 2."));
  }
}

// ---- deletions ----

TEST_F(Edits, FileDeletionGoesOnPastAnUnknownMachineAndNameAndTheKeyboardOneStillAsks) {
  // The names in the 17 characters after the number, with blanks around them.
  put("udal.txt", "4 Иванов И.И.\r\n12 Петров П.П.    \r\n3Орлов О.О.\r\n7   Козлов Д.С.\r\n"_cp);
  auto r = run("3x1udal.txt\n" + kWait +
               "323\n" + e2e::u8s(u8"Сидорова А.В.\n") + kWait +  // the keyboard deletion right after
               "327\n" + e2e::u8s(u8"Козлов Д.С.\n") + kWait +    // machine 7 is empty now, but still listed
               "\x1b");
  EXPECT_EQ(result(), "\nНеверный номер ЭВМ - 4\n"_cp + kRow2 + "\nЗапись удалена!\n"_cp + kRow3 +
                          "\nЗапись удалена!\n"_cp + "Программист не найден - Орлов О.О.\n"_cp + kRow6 +
                          "\nЗапись удалена!\n"_cp +
                          "\nУдаление программиста Сидорова А.В. с ЭВМ 3: \n"_cp + kRow4 + "Запись удалена\n"_cp +
                          "\nУдаление программиста Козлов Д.С. с ЭВМ 7: \n"_cp +
                          "Программист не найден - Козлов Д.С.\n"_cp);
  EXPECT_EQ(data(), kL1 + kL5);  // Иванов's visits on 12 and 3 stay
  EXPECT_TRUE(shown(r, u8"\nНеверный номер ЭВМ - 4\n\nПоиск записей для удаления:\n"
                       u8"║ 12│     Петров П.П. │ B202 │  12.03.26│ 10-30 │ 12-15 │    105 ║\nЗапись удалена!\n"
                       u8"║ 12│     Петров П.П. │ B203 │  14.03.26│ 13-00 │ 13-40 │     40 ║\nЗапись удалена!\n"
                       u8"\nПоиск записей для удаления:\nПрограммист не найден - Орлов О.О.\n"));
  EXPECT_TRUE(shown(r, u8"Из какой ЭВМ удалить?\nИмеются ЭВМ: 12, 3, 7.\n"));
  EXPECT_TRUE(shown(r, u8"\nВведите ФИО для удаления:\n"));
  EXPECT_TRUE(shown(r, u8"Поиск записей для удаления:\n"
                       u8"║  3│   Сидорова А.В. │ C303 │  12.03.26│  9-05 │ 10-00 │     55 ║\nЗапись удалена!\n"));
}

TEST_F(Edits, FileDeletionStopsAtALineItCannotRead) {
  struct Case {
    const char* what;
    std::string file;
    long line;
  };
  const Case cases[] = {
      {"a machine that is not a number", "3 Сидорова А.В.\r\nx Иванов И.И.\r\n12 Иванов И.И.\r\n"_cp, 2},
      {"beyond 16 bits", "3 Сидорова А.В.\r\n99999 Иванов И.И.\r\n"_cp, 2},
      {"more after the name's column", "3 Сидорова А.В.\r\n12 Иванов И.И.       x\r\n12 Иванов И.И.\r\n"_cp, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useData(kVisits);
    put("udal.txt", c.file);
    run("31udal.txt\n" + kWait + "\x1b");
    EXPECT_EQ(result(), kRow4 + "\nЗапись удалена!\n"_cp + "Ошибка в строке "_cp + std::to_string(c.line) +
                            " файла удаления: чтение прекращено.\n"_cp);
    EXPECT_EQ(data(), kL1 + kL2 + kL3 + kL5 + kL6);
  }
}

TEST_F(Edits, FileDeletionFromAMissingFileSaysSoOnTheScreenOnly) {
  auto r = run("31nofile.txt\n" + kWait + "\x1b");
  EXPECT_EQ(result(), "");
  EXPECT_EQ(data(), kVisits);
  EXPECT_TRUE(shown(r, u8"\nНе удается открыть файл!\n"));
}

TEST_F(Edits, KeyboardDeletionTakesTheNameExactlyAsTyped) {
  struct Case {
    const char8_t* keys;  // machine, name
    std::string result;
    std::string data;
  };
  const Case cases[] = {
      {u8"12\nПетров П.П.\n",
       "\nУдаление программиста Петров П.П. с ЭВМ 12: \n"_cp + kRow2 + "Запись удалена\n"_cp + kRow3 +
           "Запись удалена\n"_cp,
       kL1 + kL4 + kL5 + kL6},
      // loaded names are cleaned: a blank before the name matches nothing, and
      // the group file keeps its records in their order
      {u8"3\n Иванов И.И.\n",
       "\nУдаление программиста  Иванов И.И. с ЭВМ 3: \nПрограммист не найден -  Иванов И.И.\n"_cp, kVisits},
      // a machine that is not registered is asked again
      {u8"5\n3\nИванов И.И.\n",
       "\nУдаление программиста Иванов И.И. с ЭВМ 3: \n"_cp + kRow5 + "Запись удалена\n"_cp, kL1 + kL2 + kL3 + kL4 + kL6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(e2e::u8s(c.keys));
    useData(kVisits);
    run("32" + e2e::u8s(c.keys) + kWait + "\x1b");
    EXPECT_EQ(result(), c.result);
    EXPECT_EQ(data(), c.data);
  }
}

}  // namespace
}  // namespace machtime_test
