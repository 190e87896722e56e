// flightdb end to end: the viewer, the two reports, the start-up and the
// write-back, through the scripted front end.
#include "cp.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "flight_run.h"
#include "flight.h"

namespace flight_test {
namespace {

using e2e::u8s;

class Flightdb : public FlightRun {
 protected:
  Flightdb() : FlightRun(PROGRAM_PATH) {}
};

// Внуково's flights in stored order: two named Ласточка, names in mixed order.
const F kL117{"Внуково"_cp, "Ласточка"_cp, 117, "21:50", 2800, 96, 7600};
const F kL119{"Внуково"_cp, "Ласточка"_cp, 119, "06:05", 2800, 96, 7100};
const F kPob{"Внуково"_cp, "Победа"_cp, 900, "07:15", 950, 189, 2800};
const F kSu{"Внуково"_cp, "SU1402", 1402, "07:15", 1250, 158, 4500};
const F kAex{"Внуково"_cp, "аэроэкспресс"_cp, 77, "10:00", 40, 300, 500};
const F k7k{"Внуково"_cp, "7K", 5, "12:30", 1900, 164, 6100};
const F kAfl{"Внуково"_cp, "Аэрофлот"_cp, 1404, "09:30", 1250, 158, 5200};
const F kNord{"Pulkovo", "Nordavia", 520, "09:30", 1150, 76, 2800};

TEST_F(Flightdb, ViewerOrdersByNameInCodeOrderAndTheWriteBackGroupsTheAirports) {
  // Pulkovo between Внуково's records: the write-back puts each airport together.
  useData(lines(kL117, kL119, kNord, kPob, kSu, kAex, k7k, kAfl));
  auto r = run("11\n 11\n \x1b");
  // Digits, Latin, Cyrillic capitals, small letters; the exchanges leave the
  // second Ласточка before the first.
  const std::string table = kHeader + rows(k7k, kSu, kAfl, kL119, kL117, kPob, kAex) + kBottom + "\n";
  EXPECT_EQ(result(), table + table);  // a second viewing gives the same table
  EXPECT_EQ(data(), lines(kL117, kL119, kPob, kSu, kAex, k7k, kAfl, kNord));
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Рейсы какого аэропорта просмотреть?\n1. Внуково\n2. Pulkovo\n\n")));
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Внуково:\n╔══════════════╤")));
  // The title screen in its order, and the menu.
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"\n\n                                Вариант 15.\n\n\n\n"
                                         u8"                Система обработки данных о рейсах ряда аэропортов.\n")));
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"\n\n\n\n\n        Меню:\n\n1. Просмотр данных\n"
                                         u8"2. Определение суммарной протяженности линий\n3. Удаление\n4. Дополнение\n"
                                         u8"5. Упорядочение рейсов\n")));
}

TEST_F(Flightdb, ViewerAsksAgainForANumberOutsideTheList) {
  useData(lines(kNord, kSu));
  auto r = run("1\n3\n2\n \x1b");  // Enter alone (0) and 3 show the list again
  EXPECT_EQ(result(), kHeader + row(kSu) + kBottom + "\n");
  int asked = 0;
  for (const std::string& s : e2e::screens(r))
    asked += s.rfind(u8s(u8"Рейсы какого аэропорта просмотреть?\n1. Pulkovo\n2. Внуково\n"), 0) == 0;
  EXPECT_GE(asked, 3);
}

TEST_F(Flightdb, TotalRouteLengthForEveryAirportOrOneWithoutWrapping) {
  const F big1{"Внуково"_cp, "SU100", 100, "10:00", 21000, 100, 100};
  const F big2{"Внуково"_cp, "SU200", 200, "11:00", 20000, 100, 100};
  const F neg{"Pulkovo", "Test", 1, "12:00", -50, 1, 1};
  useData(lines(big1, kNord, big2, neg));
  // 4 is no airport: asked again; then Enter for all. Then airport 2 alone.
  auto r = run("24\n\n 22\n \x1b");
  EXPECT_EQ(result(),
            "\n\nРасчет суммарной протяженности линий: \n"
            "\nСуммарная длина линий, обслуживаемых а/п 'Внуково' равна 41000. \n"
            "\nСуммарная длина линий, обслуживаемых а/п 'Pulkovo' равна 1100. \n"
            "\nОбщая продолжительность равна 42100\n"
            "\n\nРасчет суммарной протяженности линий: \n"
            "\nСуммарная длина линий, обслуживаемых а/п 'Pulkovo' равна 1100. \n"_cp);
  EXPECT_TRUE(anyScreenStartsWith(
      r, u8s(u8"По какому аэропорту выводить данные?\n1. Внуково\n2. Pulkovo\nEnter - По всем аэропортам\n")));
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Суммарная длина линий, обслуживаемых а/п 'Внуково' равна 41000.\n"
                                         u8"Суммарная длина линий, обслуживаемых а/п 'Pulkovo' равна 1100.\n\n"
                                         u8"Общая продолжительность равна 42100\n")));
}

TEST_F(Flightdb, OrderingListsEachNameOnceWithTheFirstLengthMet) {
  const std::string head = "\nУпорядочение рейсов по протяженности:\n\n\n\tРейс         Протяженность\n\n"_cp;
  auto entry = [](const char* name, int len) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%15s%13d\n", name, len);
    return std::string(buf);
  };
  struct Case {
    const char* what;
    std::string data;
    std::string listed;
  };
  const Case cases[] = {
      {"A 5, B 5, C 3 give C, B, A", lines(F{"Pulkovo", "A", 1, "1", 5, 1, 1}, F{"Pulkovo", "B", 2, "1", 5, 1, 1},
                                            F{"Pulkovo", "C", 3, "1", 3, 1, 1}),
       entry("C", 3) + entry("B", 5) + entry("A", 5)},
      // Collected airport by airport: A is met first at Внуково with 5, not
      // at Pulkovo with 1 (earlier in the file); signed lengths.
      {"airports in registry order, the first length of a name",
       lines(F{"Внуково"_cp, "X", 1, "1", 9, 1, 1}, F{"Pulkovo", "A", 2, "1", 1, 1, 1},
             F{"Pulkovo", "D", 3, "1", -2, 1, 1}, F{"Внуково"_cp, "A", 4, "1", 5, 1, 1}),
       entry("D", -2) + entry("A", 5) + entry("X", 9)},
      {"no records", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useData(c.data);
    auto r = run("5 \x1b");
    EXPECT_EQ(result(), head + c.listed);
    EXPECT_NE(r.screens.find(u8s(u8"Упорядочение рейсов по протяженности:\n\n        Рейс")), std::string::npos);
    EXPECT_NE(r.screens.find(u8s(u8"\nНажмите Enter...")), std::string::npos);
  }
}

// The ordering holds only the lengths and reads the names back; over random
// years with many repeated names and equal lengths it must list what a
// search of the names met so far and the exchange procedure give.
TEST_F(Flightdb, OrderingOverRandomYearsIsTheExchangeProceduresOfTheFirstLengths) {
  std::mt19937 gen(41);
  const char* const airports[] = {"Pulkovo", "Внуково"_cp, "Sochi", "Kazan"};
  for (int round = 0; round < 3; ++round) {
    const int n = 200 + 500 * round;
    std::vector<std::string> names;
    for (int i = 0; i < 10 + 60 * round; ++i) names.push_back("R" + std::to_string(i * 7919 % 1000));
    names.push_back("R1234567890123");  // the whole field
    std::vector<std::pair<std::string, std::pair<std::string, int>>> file;  // airport, name, length
    std::string text;
    for (int i = 0; i < n; ++i) {
      std::string ap = airports[gen() % (1 + unsigned(round))], name = names[gen() % names.size()];
      int len = int(gen() % 5) * 100 - 100;  // equal lengths, negative ones too
      file.push_back({ap, {name, len}});
      text += line(F{ap.c_str(), name.c_str(), i % 9999, "1", len, 1, 1});
    }
    std::vector<std::string> order;  // the airports in order of first appearance
    for (const auto& f : file)
      if (std::find(order.begin(), order.end(), f.first) == order.end()) order.push_back(f.first);
    std::vector<std::pair<std::string, int>> met;
    for (const std::string& ap : order)
      for (const auto& f : file)
        if (f.first == ap && std::none_of(met.begin(), met.end(), [&](const auto& m) { return m.first == f.second.first; }))
          met.push_back(f.second);
    for (std::size_t i = 0; i < met.size(); ++i)
      for (std::size_t k = i + 1; k < met.size(); ++k)
        if (met[i].second > met[k].second) std::swap(met[i], met[k]);
    std::string want = "\nУпорядочение рейсов по протяженности:\n\n\n\tРейс         Протяженность\n\n"_cp;
    for (const auto& m : met) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%15s%13d\n", m.first.c_str(), m.second);
      want += buf;
    }
    useData(text);
    run("5 \x1b");
    ASSERT_EQ(result(), want) << "round " << round;
  }
}

TEST_F(Flightdb, WithoutAirportsTheSelectionsSaySoAndTheReportsAreEmpty) {
  useData("");
  auto r = run("1 2\n 32 5 \x1b");
  EXPECT_EQ(result(),
            "\n\nРасчет суммарной протяженности линий: \n\nОбщая продолжительность равна 0\n"
            "\nУпорядочение рейсов по протяженности:\n\n\n\tРейс         Протяженность\n\n"_cp);
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Рейсы какого аэропорта просмотреть?\n") + kNoAirports));
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Из какого аэропорта удалить?\n") + kNoAirports));
  EXPECT_EQ(data(), "");
}

TEST_F(Flightdb, FullWidthValuesSurviveTheWriteBackAndTheNextLoad) {
  // Written in the data file with one blank before every value that fills
  // its width; the same records come back from it.
  useData("Домодедово-2 Аэроэкспресс-1 12345 23:59 -12345 32767 -1234\r\n"
          "Pulkovo Nordavia -32768 9:30 1150 -9999 -32768\r\n"_cp);
  const std::string written =
      "Домодедово-2 Аэроэкспресс-1 12345  23:59 -12345 32767 -1234\r\n"
      "     Pulkovo       Nordavia -32768   9:30  1150 -9999 -32768\r\n"_cp;
  run("\x1b");
  EXPECT_EQ(data(), written);
  run("11\n 12\n \x1b");
  EXPECT_EQ(result(),
            kHeader + "║ Домодедово-2 │ Аэроэкспресс-1 │12345│23:59 │ -12345│32767 │ -1234║\n"_cp + kBottom + "\n" +
                kHeader + "║      Pulkovo │       Nordavia │-32768│ 9:30 │   1150│-9999 │-32768║\n"_cp + kBottom + "\n");
  EXPECT_EQ(data(), written);
}

TEST_F(Flightdb, AMalformedDataFileIsLoadedUpToTheFaultAndNotRewritten) {
  const std::string text = line(kNord) + "Pulkovo SU1 12x 10:00 1 1 1\r\n" + line(kSu);
  useData(text);
  auto r = run(" 11\n \x1b", 1);
  EXPECT_NE(r.screens.find(u8s(u8"Ошибка в строке 2 файла данных")), std::string::npos);
  EXPECT_EQ(result(), kHeader + row(kNord) + kBottom + "\n");
  EXPECT_EQ(data(), text);
}

TEST_F(Flightdb, AMissingDataFileEndsTheProgramAfterAKey) {
  auto r = run(" ", 1);
  EXPECT_NE(e2e::lastScreen(r).find(u8s(u8"Введите имя файла данных: f.dat\n\nНе удается открыть файл данных!\n")),
            std::string::npos);
  EXPECT_EQ(e2e::files(dir), std::vector<std::string>{"rezult.rez"});
  EXPECT_EQ(result(), "");
}

TEST_F(Flightdb, TheSampleLoadsWholeAndComesBackGroupedByAirport) {
  std::string sample = e2e::readFile(std::string(EXAMPLES_DIR) + "/reisy.dat");
  useData(sample);
  auto r = run("\x1b");
  EXPECT_EQ(r.screens.find(u8s(u8"Ошибка")), std::string::npos);
  EXPECT_EQ(e2e::sortedLines(data()), e2e::sortedLines(sample));
  EXPECT_EQ(e2e::sortedLines(sample).size(), 10u);
}


// What a new user meets first: the help names every column of the data file
// and of the files the program reads, its example runs as written, and a
// mistyped data file name is said with the file that was meant;
// Esc at the name prompt leaves at once.
TEST(NewUser, HelpExampleEscAndMistypedName) {
  e2e::expectHelpNamesEveryColumn(PROGRAM_PATH, {&flight::layout, &flight::deletionLayout});
  e2e::expectHelpExampleRuns(PROGRAM_PATH, EXAMPLES_DIR, "reisy.dat");
  e2e::expectEscAtNamePromptLeaves(PROGRAM_PATH, EXAMPLES_DIR, "reisy.dat");
  e2e::expectMistypedNameSaid(PROGRAM_PATH, EXAMPLES_DIR, "reisy.dat");
}

}  // namespace
}  // namespace flight_test
