// Adding and deleting goods, run through the whole program: the result file
// and the data file written back at the end.
#include "cp.h"
#include <string>

#include "depot_run.h"

namespace depot_test {
namespace {

// Warehouses 12 and 3; article 1021 stands twice in 12.
const std::string kGaika = "   12      Гайка М8 1021           Метиз  500     2\r\n"_cp;
const std::string kBolt = "   12    Болт М8х40 1022           Метиз  350     5\r\n"_cp;
const std::string kGaika2 = "   12      Гайка М8 1021          Крепеж   20     3\r\n"_cp;
const std::string kDrel = "    3         Дрель 2040       Интерскол    7  3200\r\n"_cp;
const std::string kGoods = kGaika + kBolt + kGaika2 + kDrel;

const std::string kGaikaRow = "║    12│       Гайка М8 │  1021 │           Метиз│    500 │     2║\n"_cp;
const std::string kGaika2Row = "║    12│       Гайка М8 │  1021 │          Крепеж│     20 │     3║\n"_cp;
const std::string kDrelRow = "║     3│          Дрель │  2040 │       Интерскол│      7 │  3200║\n"_cp;

// A key that a wait after an operation takes; if the operation returned
// without waiting it would start an ordering and change what follows.
const std::string kWait = "6";
// An ordering for an article nobody holds, run from the menu: shows that the
// keys before it left the program at the menu.
const std::string kProbe = "61\n ";
const std::string kProbeResult = "\nТовара с артикулом 1 нет ни на одном складе! \n"_cp;

class Edits : public DepotRun {
 protected:
  void SetUp() override { useData(kGoods); }
};

// ---- additions from the keyboard ----

TEST_F(Edits, KeyboardAdditionStartsANewWarehouseAfterRefusingEmptyAnswers) {
  std::string keys = "21";
  keys += "0\n9\n";                                // warehouse 0 is refused
  keys += "   \n" + e2e::u8s(u8"  Саморез  \n");  // a blank name is asked again; the name is cleaned
  keys += "1050\n";
  keys += "\n   \n";  // an empty manufacturer is asked again; blanks give none
  keys += "900\n1\n";
  run(keys + "y" + kWait + kProbe + "\x1b");
  EXPECT_EQ(result(),
            "\nДобавление записи:\n"
            "║     9│        Саморез │  1050 │                │    900 │     1║\n"
            "\nЗапись добавлена!\n"_cp +
                kProbeResult);
  EXPECT_EQ(data(), kGoods + "    9       Саморез 1050                  900     1\r\n"_cp);
}

TEST_F(Edits, KeyboardAdditionRefusesTextsThatWouldRunIntoTheNumberBeforeThem) {
  // A 14-character name or a 16-character manufacturer that begins with a
  // digit would be written right after the warehouse or article number and
  // read back as part of it.
  std::string keys = "2112\n";
  keys += e2e::u8s(u8"1000 винтов М3\n") + e2e::u8s(u8"1000 винтов\n") + "1031\n";
  keys += "1234567890123456\n" + e2e::u8s(u8"2 завода\n") + "5\n7\n";
  auto r = run(keys + "y" + kWait + "\x1b");
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Введите название товара:\n(текст во всю ширину поля не может начинаться с цифры)")),
            std::string::npos);
  const std::string added = "   12   1000 винтов 1031        2 завода    5     7\r\n"_cp;
  EXPECT_EQ(data(), kGaika + kBolt + kGaika2 + added + kDrel);
  // and it reads back as the same record
  run("112\n \x1b");
  EXPECT_NE(result().find("║    12│    1000 винтов │  1031 │        2 завода│      5 │     7║\n"_cp), std::string::npos);
}

TEST_F(Edits, KeyboardAdditionAsksAgainOnOtherKeysAndAppendsToItsWarehouse) {
  std::string keys = "2x1";  // a stray key redraws the addition menu
  keys += "12\n" + e2e::u8s(u8"Шуруп 4х30\n") + "1030\n" + e2e::u8s(u8"Метиз\n");
  keys += "1200\n40000\n";  // the fifth digit of 40000 would pass 32767: refused
  auto r = run(keys + "qzy" + kWait + "\x1b");
  const std::string row = "║    12│     Шуруп 4х30 │  1030 │           Метиз│   1200 │  4000║\n"_cp;
  const std::string asked = "\nДобавление записи:\n"_cp + row;
  EXPECT_EQ(result(), asked + asked + asked + "\nЗапись добавлена!\n"_cp);
  EXPECT_EQ(data(), kGaika + kBolt + kGaika2 + "   12    Шуруп 4х30 1030           Метиз 1200  4000\r\n"_cp + kDrel);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Введите номер склада:\nИмеются склады: 12, 3.")), std::string::npos);
}

TEST_F(Edits, RefusedAdditionWritesOnlyTheRefusalAndReturnsAtOnce) {
  run("21" "3\n" + e2e::u8s(u8"Перфоратор\n") + "2041\nMakita\n4\n8900\n" + "n" + kProbe + "\x1b");
  EXPECT_EQ(result(),
            "\nДобавление записи:\n"
            "║     3│     Перфоратор │  2041 │          Makita│      4 │  8900║\n"
            "\nОтказ от добавления.\n"_cp +
                kProbeResult);
  EXPECT_EQ(data(), kGoods);
}

TEST_F(Edits, EscLeavesTheAdditionMenuAtOnce) {
  run("2x\x1b" + kProbe + "\x1b");
  EXPECT_EQ(result(), kProbeResult);
  EXPECT_EQ(data(), kGoods);
}

// ---- additions from a file ----

TEST_F(Edits, FileAdditionStoresAndEchoesEveryRecord) {
  // warehouse 0 may come from a file
  put("dop.dat",
      "    3    Перфоратор 2041          Makita    4  8900\r\n"
      "    0         Анкер 1040         Fischer   80    15\r\n"_cp);
  run("22dop.dat\n" + kWait + kProbe + "\x1b");
  EXPECT_EQ(result(), "\nДополнение:\n"_cp + kHeader +
                          "║     3│     Перфоратор │  2041 │          Makita│      4 │  8900║\n"
                          "║     0│          Анкер │  1040 │         Fischer│     80 │    15║\n"_cp +
                          kBottom.substr(0, kBottom.size() - 1) + "\nДополнено записей: 2. \n"_cp + kProbeResult);
  EXPECT_EQ(data(), kGoods +
                        "    3    Перфоратор 2041          Makita    4  8900\r\n"
                        "    0         Анкер 1040         Fischer   80    15\r\n"_cp);
}

TEST_F(Edits, FileAdditionStopsAtABadLineAndSaysWhere) {
  put("dop.dat",
      "    3    Перфоратор 2041          Makita    4  8900\r\n"
      "    3      Болгарка  x            Bosch    6  5400\r\n"
      "    3     Лобзик    2070          Makita    2  4100\r\n"_cp);
  run("22dop.dat\n" + kWait + kProbe + "\x1b");
  EXPECT_EQ(result(), "\nДополнение:\n"_cp + kHeader +
                          "║     3│     Перфоратор │  2041 │          Makita│      4 │  8900║\n"_cp +
                          kBottom.substr(0, kBottom.size() - 1) + "\nДополнено записей: 1. \n"_cp +
                          "Ошибка в строке 2 файла дополнения: чтение прекращено.\n"_cp + kProbeResult);
  EXPECT_EQ(data(), kGoods + "    3    Перфоратор 2041          Makita    4  8900\r\n"_cp);
}

TEST_F(Edits, FileAdditionFromAMissingFileChangesNothing) {
  run("22nofile.dat\n" + kWait + kProbe + "\x1b");
  EXPECT_EQ(result(), "nofile.dat - неверное имя файла!\n"_cp + kProbeResult);
  EXPECT_EQ(data(), kGoods);
}

// ---- deletions from a file ----

TEST_F(Edits, FileDeletionGoesOnPastAnUnknownWarehouseAndArticle) {
  put("udal.dat", "4 1021\r\n12 1021  3\r\n9999\r\n");
  auto r = run("3x1udal.dat\n \x1b");
  EXPECT_EQ(result(), "\nНеверный номер склада - 4\n"_cp + kGaikaRow + "\nЗапись удалена!\n"_cp + kGaika2Row +
                          "\nЗапись удалена!\n"_cp + "Неверный артикул - 9999\n"_cp);
  EXPECT_EQ(data(), kBolt + kDrel);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"Поиск записей для удаления:\n"
                                    u8"║    12│       Гайка М8 │  1021 │           Метиз│    500 │     2║\n"
                                    u8"Запись удалена!\n"
                                    u8"║    12│       Гайка М8 │  1021 │          Крепеж│     20 │     3║\n"
                                    u8"Запись удалена!\n")),
            std::string::npos);
}

TEST_F(Edits, FileDeletionStopsAtAPairItCannotRead) {
  struct Case {
    const char* file;
    long line;
  };
  const Case cases[] = {
      {"12 1022\r\n3 x\r\n3 2040\r\n", 2},  // an article that is not a number
      {"12 1022\r\nx 2040\r\n", 2},         // a warehouse that is not a number
      {"12 1022\r\n3\r\n", 2},              // a warehouse without an article
  };
  const std::string boltRow = "║    12│     Болт М8х40 │  1022 │           Метиз│    350 │     5║\n"_cp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    useData(kGoods);
    put("udal.dat", c.file);
    run("31udal.dat\n \x1b");
    EXPECT_EQ(result(), boltRow + "\nЗапись удалена!\n"_cp + "Ошибка в строке "_cp + std::to_string(c.line) +
                            " файла удаления: чтение прекращено.\n"_cp);
    EXPECT_EQ(data(), kGaika + kGaika2 + kDrel);
  }
}

TEST_F(Edits, FileDeletionFromAMissingFileSaysSoOnTheScreenOnly) {
  auto r = run("31nofile.dat\n \x1b");
  EXPECT_EQ(result(), "");
  EXPECT_EQ(data(), kGoods);
  EXPECT_NE(r.screens.find(e2e::u8s(u8"\nНе удается открыть файл!")), std::string::npos);
}

// ---- deletions from the keyboard ----

TEST_F(Edits, KeyboardDeletionDropsEveryRecordOfTheArticle) {
  struct Case {
    const char* keys;  // warehouse, article
    std::string expected;
    std::string data;
  };
  const Case cases[] = {
      {"12\n1021\n",
       "\nУдаление товара со склада 12 с артикулом 1021: \n"_cp + kGaikaRow + "Запись удалена\n"_cp + kGaika2Row +
           "Запись удалена\n"_cp,
       kBolt + kDrel},
      // an article the warehouse does not hold: the same records in the same order
      {"12\n9999\n", "\nУдаление товара со склада 12 с артикулом 9999: \n\nНе найдено записей для удаления.\n"_cp,
       kGoods},
      // the last digit of 66557 would pass 32767: refused, so 1021 (its low 16 bits) is not touched
      {"12\n66557\n", "\nУдаление товара со склада 12 с артикулом 6655: \n\nНе найдено записей для удаления.\n"_cp,
       kGoods},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    useData(kGoods);
    auto r = run(std::string("32") + c.keys + " \x1b");
    EXPECT_EQ(result(), c.expected);
    EXPECT_EQ(data(), c.data);
    EXPECT_NE(r.screens.find(e2e::u8s(u8"Введите артикул для удаления:\nИмеются артикулы:\n1021\n1022\n1021\n\n")),
              std::string::npos);
  }
}

TEST_F(Edits, WarehouseEmptiedByDeletionStaysRegistered) {
  put("udal.dat", "3 2040\r\n");
  // the keyboard deletion only takes warehouse 3 if it is still registered
  run("31udal.dat\n "
      "323\n2040\n "
      "\x1b");
  EXPECT_EQ(result(), kDrelRow + "\nЗапись удалена!\n"_cp +
                          "\nУдаление товара со склада 3 с артикулом 2040: \n\nНе найдено записей для удаления.\n"_cp);
  EXPECT_EQ(data(), kGaika + kBolt + kGaika2);
}

}  // namespace
}  // namespace depot_test
