// The search and the changes in place, run through the whole program: the
// result file and the data file written back at the end.
#include "cp.h"
#include <gtest/gtest.h>

#include "flight_run.h"

namespace flight_test {
namespace {

using e2e::u8s;

// Внуково holds number 1402 twice and the name Ласточка twice.
const F kSu{"Внуково"_cp, "SU1402", 1402, "07:15", 1250, 158, 4500};
// kL1 and kL2 differ only in number and price. A change by name therefore meets both, while a
// search with price 7600 finds kL1 alone. At 2800 they also tie as the longest flights.
const F kL1{"Внуково"_cp, "Ласточка"_cp, 117, "21:50", 2800, 96, 7600};
// Shares number, time and price with kSu but not the name: a change by number 1402 hits both, a
// search for SU1402 must leave this one out.
const F kPob{"Внуково"_cp, "Победа"_cp, 1402, "07:15", 950, 189, 4500};
const F kL2{"Внуково"_cp, "Ласточка"_cp, 119, "21:50", 2800, 96, 7100};
const F kNord{"Pulkovo", "Nordavia", 520, "09:30", 1150, 76, 2800};
// Agrees with kSu in name, time and price at another airport, so a search has to cross airports to
// find both. Its number is 1403, which leaves Pulkovo without a 1402, and its length of 650 is the
// shortest.
const F kSuP{"Pulkovo", "SU1402", 1403, "07:15", 650, 158, 4500};

// The shortest flights, run from the menu: shows that the keys before it
// left the program at the menu.
const std::string kProbe = "5 ";

class Changes : public FlightRun {
 protected:
  Changes() : FlightRun(PROGRAM_PATH) {}
  // Mixes the two airports on purpose: the program writes its file back grouped by airport, so
  // expected data lists Внуково's four flights before Pulkovo's two. Tests that change data in a
  // loop call this again for each case.
  void SetUp() override { useData(lines(kSu, kL1, kNord, kPob, kL2, kSuP)); }
  // The tables of the shortest and longest of the fixture's flights.
  static std::string probeResult(const std::string& farthest = rows(kL1, kL2)) {
    // With the default argument this holds only while the changes leave kSuP, kL1 and kL2 as they
    // are; a test that alters the prices of the longest flights passes their new rows.
    return "\nСамые близкие рейсы:\n"_cp + kHeader + row(kSuP) + kBottom + "\nСамые дальние рейсы:\n"_cp + kHeader +
           farthest + kBottom;
  }
};

TEST_F(Changes, SearchListsTheFlightsWhereNameTimeAndPriceAllAgree) {
  struct Case {
    const char8_t* keys;
    std::string heading, found, end;
  };
  // The price must be equal, not merely within a limit: 4499 misses flights of 4500. The time is
  // compared as text, so 7:15 is not 07:15. Of the refused prices, "-" has no digit after its
  // sign, and "--5" has a second sign where askPrice accepts digits only.
  const Case cases[] = {
      {u8"SU1402\n07:15\n4500\n", "SU1402 с вылетом в 07:15 и ценой билета 4500"_cp, rows(kSu, kSuP), "Поиск окончен!"_cp},
      {u8"SU1402\n07:15\n4499\n", "SU1402 с вылетом в 07:15 и ценой билета 4499"_cp, "", "Таких рейсов нет!"_cp},
      {u8"SU1402\n7:15\n4500\n", "SU1402 с вылетом в 7:15 и ценой билета 4500"_cp, "", "Таких рейсов нет!"_cp},
      // A price is asked again until it is an integer from -32768 to 32767;
      // only the first word of each answer counts.
      {u8"Ласточка рейс\n21:50\n12x\n40000\n-32769\n-\n--5\n5-\n7600 руб\n",
       "Ласточка с вылетом в 21:50 и ценой билета 7600"_cp, row(kL1), "Поиск окончен!"_cp},
      // A negative price is a price like any other: nothing here costs -5.
      {u8"Ласточка\n21:50\n-5\n", "Ласточка с вылетом в 21:50 и ценой билета -5"_cp, "", "Таких рейсов нет!"_cp},
  };
  // No reset between cases is needed, since a search changes no record.
  for (const Case& c : cases) {
    SCOPED_TRACE(u8s(c.keys));
    // The blank after the search returns to the menu, the probe proves that the menu was reached,
    // and Esc ends the program so that its files can be compared.
    auto r = run("2" + u8s(c.keys) + " " + kProbe + "\x1b");
    EXPECT_EQ(result(), "\nПоиск рейсов "_cp + c.heading + ": \n" + c.found + "\n" + c.end + "\n" + probeResult());
  }
  // A refused price stays on the screen and the prompt is repeated below it, which the result file
  // cannot show.
  auto r = run(u8s(u8"2Ласточка\n21:50\nабв\n7600\n \x1b"));
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Введите наименование рейса: Ласточка\n\nВведите время вылета: 21:50\n\n"
                                         u8"Введите цену билета: абв\n\nВведите цену билета: 7600\n")));
}

TEST_F(Changes, SearchFindsFlightsOfANegativePriceDownToTheFieldsLeast) {
  const F cheap{"Pulkovo", "Nordavia", 521, "09:30", 1150, 76, -5};
  const F least{"Внуково"_cp, "Nordavia", 522, "09:30", 1150, 76, -32768};
  const F most{"Внуково"_cp, "Nordavia", 523, "09:30", 1150, 76, 32767};
  // -32768 fills its width: a blank stands before it.
  auto spaced = [](std::string text) { return text.insert(text.find("-32768"), " "); };
  // The helper puts its blank before the first "-32768" only, and that text has to be present:
  // otherwise find returns npos and insert throws.
  useData(spaced(lines(least, cheap, most)));
  // Внуково comes first because its flight is first in the file; cheap, which stood between the
  // other two, moves behind them.
  const std::string back = spaced(lines(least, most, cheap));  // grouped by airport, prices as they were
  struct Case {
    const char8_t* price;  // as typed
    const char* shown;     // in the heading
    // Typed and shown forms are separate because the heading prints the parsed number: "+32767"
    // loses its sign and "-0005" becomes -5.
    std::string found;
  } cases[] = {
      {u8"-5", "-5", row(cheap)},
      {u8"-32768", "-32768", row(least)},
      {u8"+32767", "32767", row(most)},
      {u8"-0005", "-5", row(cheap)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8s(c.price));
    auto r = run(u8s(u8"2Nordavia\n09:30\n") + u8s(c.price) + "\n \x1b");
    EXPECT_EQ(result(), std::string("\nПоиск рейсов Nordavia с вылетом в 09:30 и ценой билета "_cp) + c.shown + ": \n" + c.found +
                            "\nПоиск окончен!\n"_cp);
    // The first run regroups the mixed file; the later runs load that result and must write it
    // back the same.
    EXPECT_EQ(data(), back);
  }
}

TEST_F(Changes, KeyboardModificationChangesTheTimeByNumberOrThePriceByName) {
  struct Case {
    const char* what;
    std::string keys;  // after the airport and the kind
    std::string expected;
    std::string data;
    std::string farthest = rows(kL1, kL2);  // as the probe then shows them
  };
  // The flights as they stand after the change. Each match asks for its own value, so kSu takes
  // the first time typed and kPob the second, "23:59:00", of which the field keeps the five
  // characters 23:59.
  const F su{"Внуково"_cp, "SU1402", 1402, "6:05", 1250, 158, 4500};
  const F pob{"Внуково"_cp, "Победа"_cp, 1402, "23:59", 950, 189, 4500};
  // The two new prices are 0 and 32767, the latter the most the field holds.
  const F l1{"Внуково"_cp, "Ласточка"_cp, 117, "21:50", 2800, 96, 0};
  const F l2{"Внуково"_cp, "Ласточка"_cp, 119, "21:50", 2800, 96, 32767};
  // Number 520 does exist, but at Pulkovo: the case shows that a change stays inside the chosen
  // airport. Likewise ласточка in small letters misses Ласточка, because names are compared
  // exactly.
  const Case cases[] = {
      {"the time of every flight with the number", "1" + u8s(u8"1402\n6:05\n23:59:00\n"),
       "Ищем записи с номером рейса 1402...  \n"_cp + row(kSu) + row(su) + "\nЗапись модифицирована!\n"_cp + row(kPob) +
           row(pob) + "\nЗапись модифицирована!\n"_cp,
       lines(su, kL1, pob, kL2, kNord, kSuP)},
      {"the price of every flight with the name", "2" + u8s(u8"Ласточка\n0\n32767\n"),
       "Ищем рейсы Ласточка...  \n"_cp + row(kL1) + row(l1) + "\nЗапись модифицирована!\n"_cp + row(kL2) + row(l2) +
           "\nЗапись модифицирована!\n"_cp,
       lines(kSu, l1, kPob, l2, kNord, kSuP), rows(l1, l2)},
      {"a number nobody has", "1" + u8s(u8"520\n"), "Ищем записи с номером рейса 520...  \n\nРейсы не найдены!\n"_cp,
       lines(kSu, kL1, kPob, kL2, kNord, kSuP)},
      {"a name as typed", "2" + u8s(u8"ласточка\n"), "Ищем рейсы ласточка...  \n\nРейсы не найдены!\n"_cp,
       lines(kSu, kL1, kPob, kL2, kNord, kSuP)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The run before wrote its changes into the data file, so each case starts from the original
    // flights again.
    SetUp();
    // 3 is no airport and x no kind: both asked again
    auto r = run("33\n1\nx" + c.keys + " " + kProbe + "\x1b");
    EXPECT_EQ(result(), "\n\nМодификация: \n"_cp + c.expected + probeResult(c.farthest));
    EXPECT_EQ(data(), c.data);
    // setw counts bytes, so the seven blanks before the eight letters of Ласточка, 15 columns in
    // all, depend on the program holding one byte per letter.
    EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Данные по Внуково:\n\nНаименование рейса       Номер рейса\n\n"
                                           u8"         SU1402            1402\n       Ласточка             117\n"
                                           u8"         Победа            1402\n       Ласточка             119\n")));
  }
}

TEST_F(Changes, FileModificationChangesThePricesTripleByTriple) {
  // Words are read across line ends, so Pulkovo's 520 and 2900 may stand on the next line. The
  // triples cover two flights sharing a number, a price equal to the old one (117 at 7600), a
  // number found only at the other airport, and an unknown airport.
  put("modif.txt",
      "Внуково 1402 5000\r\nВнуково 117 7600\r\nPulkovo\r\n520 2900\r\nPulkovo 1402 1\r\nДомодедово 1 1\r\n"_cp);
  const F su{"Внуково"_cp, "SU1402", 1402, "07:15", 1250, 158, 5000};
  const F pob{"Внуково"_cp, "Победа"_cp, 1402, "07:15", 950, 189, 5000};
  const F nord{"Pulkovo", "Nordavia", 520, "09:30", 1150, 76, 2900};
  auto r = run("4modif.txt\n " + kProbe + "\x1b");
  EXPECT_EQ(result(), "\n\nМодификация из файла: \n"_cp + row(kSu) + row(su) + "Запись модифицирована!\n"_cp + row(kPob) +
                          row(pob) + "Запись модифицирована!\n"_cp + row(kL1) + "Новая цена совпадает со старой!\n"_cp +
                          row(kNord) + row(nord) + "Запись модифицирована!\n"_cp +
                          "Pulkovo 1402 - запись не найдена! \n"_cp + "Домодедово 1 - запись не найдена! \n"_cp +
                          probeResult());
  // Neither triple without a match leaves a trace in the data: Домодедово is not added as an
  // airport.
  EXPECT_EQ(data(), lines(su, kL1, pob, kL2, nord, kSuP));
  // The captured screen drops blanks at line ends: the prompt ends in a colon and a blank, the
  // expected text in the colon alone.
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Введите имя файла с данными для модификации:\nmodif.txt\n")));
}

TEST_F(Changes, FileModificationStopsAtATripleItCannotReadAndKeepsWhatItDid) {
  const F nord{"Pulkovo", "Nordavia", 520, "09:30", 1150, 76, 2900};
  struct Case {
    const char* what;
    std::string rest;  // after a first triple that changes Nordavia
    long line;
  };
  const Case cases[] = {
      {"an airport longer than its field", "Внуково-Внуково 117 1\r\n"_cp, 2},
      {"a price that is not a number", "Внуково 117 1,5\r\n"_cp, 2},
      {"a price beyond 16 bits", "Внуково 117\r\n40000\r\n"_cp, 3},
      {"a file that ends inside a triple", "Внуково 117\r\n"_cp, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the second case would find Nordavia at 2900 already and report an unchanged
    // price instead of a change.
    SetUp();
    put("modif.txt", "Pulkovo 520 2900\r\n" + c.rest);
    run("4modif.txt\n " + kProbe + "\x1b");
    EXPECT_EQ(result(), "\n\nМодификация из файла: \n"_cp + row(kNord) + row(nord) + "Запись модифицирована!\n"_cp +
                            "Ошибка в строке "_cp + std::to_string(c.line) + " файла модификации: чтение прекращено.\n"_cp +
                            probeResult());
    // The first triple's price is saved at exit although reading stopped; nothing of the broken
    // triple reaches the data.
    EXPECT_EQ(data(), lines(kSu, kL1, kPob, kL2, nord, kSuP));
  }
}

TEST_F(Changes, FileModificationFromAMissingFileSaysSoOnTheScreenOnly) {
  auto r = run("4nofile.txt\n " + kProbe + "\x1b");
  // The heading of the modification is written by the opened callback, which a missing file never
  // reaches, so the result holds the probe alone.
  EXPECT_EQ(result(), probeResult());
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"\nНеверно указан файл!\n")));
}

}  // namespace
}  // namespace flight_test
