// routedb end to end: the viewer by departure time, the extreme-value
// reports, and data files shared with flightdb.
#include "cp.h"
#include <gtest/gtest.h>

#include "flight_run.h"
#include "flight.h"

namespace flight_test {
namespace {

using e2e::u8s;

// Starts the program without common flights: each test supplies its own data file, plays keys into
// the program and compares the result file, the data written back and some of the screens.
class Routedb : public FlightRun {
 protected:
  Routedb() : FlightRun(PROGRAM_PATH) {}
};

// As text, 07:00 and 09:30 come before 10:15, and 9:30 comes last because '9' is greater than '1'.
// The three flights at 10:15 are expected as D, A, F though the file has A, D, F, so a stable sort
// in the viewer would fail here.
TEST_F(Routedb, ViewerOrdersByTimeAsTextAndLeavesTheClosingRowWithoutALineEnd) {
  const F a{"Внуково"_cp, "A", 1, "10:15", 100, 10, 1000};
  const F b{"Внуково"_cp, "B", 2, "9:30", 100, 10, 1000};
  const F c{"Внуково"_cp, "C", 3, "09:30", 100, 10, 1000};
  const F d{"Внуково"_cp, "D", 4, "10:15", 100, 10, 1000};
  const F e{"Внуково"_cp, "E", 5, "07:00", 100, 10, 1000};
  const F f{"Внуково"_cp, "F", 6, "10:15", 100, 10, 1000};
  // Stands between B and C in the file to show that the viewed table leaves out other airports and
  // that the write-back moves it behind Внуково's flights.
  const F p{"Pulkovo", "P", 7, "08:00", 100, 10, 1000};
  useData(lines(a, b, p, c, d, e, f));
  // The same view twice, to show how one table follows another in the result file.
  auto r = run("11\n 11\n \x1b");
  // 9:30 after 10:15, 09:30 before it; the exchanges put D before A and F.
  const std::string table = kHeader + rows(e, c, d, a, f, b) + kBottom;
  EXPECT_EQ(result(), table + table);  // the second header starts on the closing row's line
  // A to F keep their file order: viewing by time does not reorder the stored records.
  EXPECT_EQ(data(), lines(a, b, c, d, e, f, p));
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Внуково:\n╔══════════════╤")));
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"\n                Система обработки данных о рейсах ряда аэропортов.\n")));
  // Tabs reach the captured screen as blanks up to the next multiple of eight, so the menu's two
  // tabs and two blanks appear as 18 blanks.
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"\n                  Рейсы аэропортов: поиск, модификация, крайние значения\n\n\n\n\n"
                                         u8"        Меню:\n\n1. Просмотр данных\n2. Поиск\n3. Модификация с клавиатуры\n"
                                         u8"4. Модификация по данным из файла\n"
                                         u8"5. Определение самых блиблизких и самых дальних рейсов\n"
                                         u8"6. Определение самых дорогих и самых дешевых рейсов\n")));
}

TEST_F(Routedb, ShortestAndLongestFlightsWithEveryTie) {
  const F n1{"Внуково"_cp, "N1", 1, "1", 650, 1, 1};
  const F f1{"Внуково"_cp, "F1", 2, "1", 3700, 1, 1};
  const F n2{"Pulkovo", "N2", 3, "1", 650, 1, 1};
  const F m{"Pulkovo", "M", 4, "1", 1000, 1, 1};
  const F f2{"Pulkovo", "F2", 5, "1", 3700, 1, 1};
  const F zero{"Pulkovo", "Z", 6, "1", 0, 1, 1};
  const F neg5{"Pulkovo", "Neg5", 7, "1", -5, 1, 1};
  const F neg7{"Pulkovo", "Neg7", 8, "1", -7, 1, 1};
  const F top{"Pulkovo", "Top", 9, "1", 32767, 1, 1};
  struct Case {
    const char* what;
    std::string data;
    std::string nearest, farthest;
  };
  // NearFarRaces starts with Near at 32767 and Far at 0. With lengths -5 and -7 Far stays 0, no
  // flight equals it and the second table is empty. With 32767 alone nothing is below the start
  // value, yet the flight equals it and is listed. In the first case Pulkovo leads because its
  // flight is first in the file.
  const Case cases[] = {
      {"ties at one airport and at several, airports in registry order", lines(n2, n1, f1, m, f2),
       rows(n2, n1), rows(f2, f1)},
      {"a length of 0 is the longest only when nothing is longer", lines(zero, neg5), rows(neg5), rows(zero)},
      {"lengths below 0 never become the longest", lines(neg5, neg7), rows(neg7), ""},
      {"a single flight of 32767 is the nearest as well", lines(top), rows(top), rows(top)},
      {"no flights", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useData(c.data);
    run("5 \x1b");
    // The closing row has no line end of its own; the one that opens the next heading finishes it.
    EXPECT_EQ(result(), "\nСамые близкие рейсы:\n"_cp + kHeader + c.nearest + kBottom + "\nСамые дальние рейсы:\n"_cp +
                            kHeader + c.farthest + kBottom);
  }
}

TEST_F(Routedb, DearestAndCheapestFlightsOfAllOrOfOneName) {
  const F a1{"Внуково"_cp, "Ласточка"_cp, 1, "1", 1, 1, 7600};
  const F a2{"Внуково"_cp, "SU1402", 2, "1", 1, 1, 2800};
  const F b1{"Pulkovo", "Ласточка"_cp, 3, "1", 1, 1, 3200};
  const F b2{"Pulkovo", "Nordavia", 4, "1", 1, 1, 2800};
  const F b3{"Pulkovo", "Ласточка"_cp, 5, "1", 1, 1, 7600};
  const F b4{"Pulkovo", "ласточка"_cp, 6, "1", 1, 1, 100};
  // The prices are chosen so that each answer picks other rows: Ласточка costs 7600 twice and 3200
  // once, while the cheapest flight of all, at 100, is ласточка in small letters.
  useData(lines(a1, b1, a2, b2, b3, b4));
  struct Case {
    const char8_t* typed;
    std::string dearest, cheapest;
  };
  // The name is read as a whole line, not a word, so a blank at its end stays and matches nothing.
  // For a name nobody carries, both tables come out with their frame and no rows.
  const Case cases[] = {
      {u8"", rows(a1, b3), rows(b4)},                    // Enter alone: every flight
      {u8"Ласточка", rows(a1, b3), rows(b1)},            // that name only, at both airports; case counts
      {u8"Nordavia", rows(b2), rows(b2)},                // one flight: in both tables
      {u8"Победа", "", ""},                              // a name nobody carries
      {u8"Ласточка ", "", ""},                           // as typed: a blank counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8s(c.typed));
    auto r = run("6" + u8s(c.typed) + "\n \x1b");
    EXPECT_EQ(result(), "\nСамые дорогие рейсы:\n"_cp + kHeader + c.dearest + kBottom + "\nСамые дешевые рейсы:\n"_cp +
                            kHeader + c.cheapest + kBottom);
    EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Введите название рейса:\n"
                                           u8"( если ничего не вводя нажать Enter, поиск будет по всем рейсам )\n")));
    // On the cleared screen the first heading starts at the top, while in the result file it has a
    // line end before it; MoneyRaces prints the two separately for that reason.
    EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Самые дорогие рейсы:\n╔═")));
  }
}

TEST_F(Routedb, AFileWrittenByEitherProgramLoadsUnchangedInTheOther) {
  const F nord{"Pulkovo", "Nordavia", 520, "09:30", 1150, 76, 2800};
  useData(line(nord));
  // flightdb adds a flight whose seat count fills its width.
  runProgram(FLIGHTDB_PATH, "41" + u8s(u8"Домодедово-2\nАэроэкспресс-1\n9999\n23:59\n21000\n32767\n32767\n") + "y\x1b");
  const std::string byFlightdb =
      line(nord) + "Домодедово-2 Аэроэкспресс-1 9999  23:59 21000 32767 32767\r\n"_cp;
  // ASSERT rather than EXPECT: the steps below build on this exact file, and their failures would
  // say nothing if it differed.
  ASSERT_EQ(data(), byFlightdb);
  // routedb reads it, shows it, writes it back the same, and changes a price.
  put("modif.txt", "Pulkovo 520 3100\r\n");
  // Views airport 2, which is Домодедово-2 as the second in the file, then applies the price file
  // in the same run.
  run("12\n 4modif.txt\n \x1b");
  EXPECT_EQ(result(), kHeader + "║ Домодедово-2 │ Аэроэкспресс-1 │ 9999│23:59 │  21000│32767 │ 32767║\n"_cp + kBottom +
                          "\n\nМодификация из файла: \n"_cp + row(nord) +
                          row({"Pulkovo", "Nordavia", 520, "09:30", 1150, 76, 3100}) + "Запись модифицирована!\n"_cp);
  // Only Nordavia's price differs from what flightdb wrote; the other line must survive byte for
  // byte.
  const std::string byRoutedb = line({"Pulkovo", "Nordavia", 520, "09:30", 1150, 76, 3100}) +
                                "Домодедово-2 Аэроэкспресс-1 9999  23:59 21000 32767 32767\r\n"_cp;
  ASSERT_EQ(data(), byRoutedb);
  // and flightdb reads routedb's file back unchanged
  runProgram(FLIGHTDB_PATH, "11\n \x1b");
  // flightdb ends its table with a line end, which routedb's viewer leaves out.
  EXPECT_EQ(result(), kHeader + row({"Pulkovo", "Nordavia", 520, "09:30", 1150, 76, 3100}) + kBottom + "\n");
  EXPECT_EQ(data(), byRoutedb);
}

TEST_F(Routedb, WithoutAirportsTheSelectionsSaySoAndTheReportsAreEmpty) {
  useData("");
  // With no airports, keys 1 and 3 return without asking for a number, so one blank after each is
  // enough to reach the menu again.
  auto r = run("1 3 5 " "2SU1\n10:00\n5\n " "\x1b");
  // The modification heading is there because ModifFromKeyboard writes it before an airport is
  // chosen; the viewer writes nothing. The std::string makes the first + a joining of strings, as
  // two char pointers cannot be added.
  EXPECT_EQ(result(), std::string("\n\nМодификация: \n"_cp) + "\nСамые близкие рейсы:\n"_cp + kHeader + kBottom +
                          "\nСамые дальние рейсы:\n"_cp + kHeader + kBottom +
                          "\nПоиск рейсов SU1 с вылетом в 10:00 и ценой билета 5: \n\nТаких рейсов нет!\n"_cp);
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Рейсы какого аэропорта просмотреть?\n") + kNoAirports));
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Рейсы какого аэропорта модифицировать?\n") + kNoAirports));
  EXPECT_EQ(data(), "");
}

TEST_F(Routedb, TheSampleLoadsWholeWithTheModificationFileBeside) {
  const std::string dir = EXAMPLES_DIR;
  // The sample is kept in two copies, so an edit of one has to be repeated in the other.
  EXPECT_EQ(e2e::readFile(dir + "/routedb/reisy.dat"), e2e::readFile(dir + "/flightdb/reisy.dat"));
  useData(e2e::readFile(dir + "/routedb/reisy.dat"));
  put("modif.txt", e2e::readFile(dir + "/routedb/modif.txt"));
  auto r = run("4modif.txt\n \x1b");
  EXPECT_EQ(r.screens.find(u8s(u8"Ошибка")), std::string::npos);
  // The sample modification file has to keep at least one line for each outcome: a changed price,
  // an equal price and no match.
  EXPECT_NE(result().find("Запись модифицирована!\n"_cp), std::string::npos);
  EXPECT_NE(result().find("Новая цена совпадает со старой!\n"_cp), std::string::npos);
  EXPECT_NE(result().find(" - запись не найдена! \n"_cp), std::string::npos);
}


// What a new user meets first: the help names every column of the data file
// and of the files the program reads, its example runs as written, and a
// mistyped data file name is said with the file that was meant;
// Esc at the name prompt leaves at once.
TEST(NewUser, HelpExampleEscAndMistypedName) {
  e2e::expectHelpNamesEveryColumn(PROGRAM_PATH, {&flight::layout, &flight::changeLayout});
  // EXAMPLES_DIR has to be a string literal, since it is joined to the next one at compile time.
  e2e::expectHelpExampleRuns(PROGRAM_PATH, EXAMPLES_DIR "/routedb", "reisy.dat");
  e2e::expectEscAtNamePromptLeaves(PROGRAM_PATH, EXAMPLES_DIR "/routedb", "reisy.dat");
  e2e::expectMistypedNameSaid(PROGRAM_PATH, EXAMPLES_DIR "/routedb", "reisy.dat");
}

}  // namespace
}  // namespace flight_test
