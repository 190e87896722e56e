// Deleting and adding flights, run through the whole program: the result
// file and the data file written back at the end.
#include "cp.h"
#include <gtest/gtest.h>

#include "flight_run.h"

namespace flight_test {
namespace {

using e2e::u8s;

// Внуково holds flight number 1402 twice; Pulkovo one flight.
const F kSu{"Внуково"_cp, "SU1402", 1402, "07:15", 1250, 158, 4500};
const F kLast{"Внуково"_cp, "Ласточка"_cp, 117, "21:50", 2800, 96, 7600};
// Shares number 1402 with kSu but has another flight name, and kLast stands between the two. A
// deletion by number must therefore take both and leave the flight in the middle.
const F kPob{"Внуково"_cp, "Победа"_cp, 1402, "07:15", 950, 189, 2800};
const F kNord{"Pulkovo", "Nordavia", 520, "09:30", 1150, 76, 2800};
// No seeded flight uses this airport, so adding the record must register a third airport after
// Внуково and Pulkovo.
const F kNew{"Толмачево"_cp, "S7-2512", 2512, "14:20", 2810, 164, 8900};

// The total of airport 1, run from the menu: shows that the keys before it
// left the program at the menu.
const std::string kProbe = "21\n ";

// Each test types keys into the whole program and then compares three things: the result file, the
// data file written back at the end, and some of the captured screens. Menu digits, answers and
// pause keys sit in one string, so a single key read too many or too few shifts everything after
// it.
class Edits : public FlightRun {
 protected:
  Edits() : FlightRun(PROGRAM_PATH) {}
  // Loops over cases call this again by hand, because every run rewrites the data file and the
  // next case must start from the same four flights.
  void SetUp() override { useData(lines(kSu, kLast, kPob, kNord)); }
  // Builds the text that kProbe leaves in the result file. With the seeded flights of airport 1
  // untouched, the sum is 1250 + 2800 + 950 = 5000.
  static std::string probeResult(int sum) {
    return "\n\nРасчет суммарной протяженности линий: \n\nСуммарная длина линий, обслуживаемых а/п 'Внуково' равна "_cp +
           std::to_string(sum) + ". \n";
  }
};

// ---- deletion by file ----

TEST_F(Edits, FileDeletionTakesPairByPairAndAnEmptiedAirportStaysListed) {
  // The first "Внуково 1402" deletes both kSu and kPob, so the second finds nothing and is
  // reported as a wrong number. An unknown airport or number does not stop the reading: Pulkovo
  // 521 is still looked up after both kinds of miss.
  put("udal.txt", "Pulkovo 520\r\nВнуково 1402\r\nДомодедово 100\r\nВнуково   1402\r\nPulkovo 521\r\n"_cp);
  // The x is no choice of the deletion menu and must be passed over before 1 picks the file.
  // Afterwards airport 2 is viewed and the totals of all airports are asked for, which shows the
  // emptied Pulkovo keeping its number in the list.
  auto r = run("3x1udal.txt\n " "12\n " "2\n " "\x1b");
  EXPECT_EQ(result(), row(kNord) + "\nЗапись удалена!\n"_cp + row(kSu) + "\nЗапись удалена!\n"_cp + row(kPob) +
                          "\nЗапись удалена!\n"_cp + "\nНеверное название аэропорта - Домодедово\n"_cp +
                          "\nНеверный номер рейса - 1402\n"_cp + "\nНеверный номер рейса - 521\n"_cp +
                          // Pulkovo, emptied, views as an empty table and sums to 0
                          kHeader + kBottom + "\n" + "\n\nРасчет суммарной протяженности линий: \n"_cp +
                          "\nСуммарная длина линий, обслуживаемых а/п 'Внуково' равна 2800. \n"_cp +
                          "\nСуммарная длина линий, обслуживаемых а/п 'Pulkovo' равна 0. \n"_cp +
                          "\nОбщая продолжительность равна 2800\n"_cp);
  // An airport without flights has no line to write, so Pulkovo is gone from the data file
  // although it was listed during the run.
  EXPECT_EQ(data(), line(kLast));
  EXPECT_NE(r.screens.find(u8s(u8"Поиск записей для удаления:\n\n"
                               u8"║      Внуково │         SU1402 │ 1402│07:15 │   1250│  158 │  4500║\n\n"
                               u8"Запись удалена!\n")),
            std::string::npos);
}

// The pair before the fault is carried out and nothing after it is. The first two files go on with
// a valid "Внуково 117", so kLast would vanish from the data file if reading resumed after the
// error.
TEST_F(Edits, FileDeletionStopsAtAnEntryItCannotReadAndKeepsWhatItDid) {
  struct Case {
    const char* what;
    std::string file;
    long line;
  };
  const Case cases[] = {
      {"an airport longer than its field", "Pulkovo 520\r\nВнуково-Внуково 117\r\nВнуково 117\r\n"_cp, 2},
      {"a number that is not a number", "Pulkovo 520\r\nВнуково 11x\r\nВнуково 117\r\n"_cp, 2},
      {"a number beyond 16 bits", "Pulkovo\r\n520\r\nВнуково 70000\r\n"_cp, 3},
      {"a file that ends inside a pair", "Pulkovo 520\r\nВнуково\r\n"_cp, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    put("udal.txt", c.file);
    run("31udal.txt\n " + kProbe + "\x1b");
    // The total stays 5000 because the one deleted flight, kNord, belongs to Pulkovo.
    EXPECT_EQ(result(), row(kNord) + "\nЗапись удалена!\n"_cp + "Ошибка в строке "_cp + std::to_string(c.line) +
                            " файла удаления: чтение прекращено.\n"_cp + probeResult(5000));
    EXPECT_EQ(data(), lines(kSu, kLast, kPob));
  }
}

TEST_F(Edits, FileDeletionFromAMissingFileSaysSoOnTheScreenOnly) {
  auto r = run("31nofile.txt\n " + kProbe + "\x1b");
  // The result file holds nothing but the probe's text, so the failed opening left no trace there.
  // A missing addition file is different: its message does go to the result file.
  EXPECT_EQ(result(), probeResult(5000));
  EXPECT_NE(r.screens.find(u8s(u8"\nНе удается открыть файл!\n")), std::string::npos);
  EXPECT_EQ(data(), lines(kSu, kLast, kPob, kNord));
}

// ---- deletion from the keyboard ----

TEST_F(Edits, KeyboardDeletionDropsEveryFlightWithTheNumber) {
  struct Case {
    const char* keys;  // airport, number
    std::string expected;
    std::string data;
  };
  // The expected data shows that deletion keeps the order of the remaining flights: without kSu
  // and kPob, kLast still comes before kNord.
  const Case cases[] = {
      {"1\n1402\n",
       "\nУдаление рейса с номером 1402 из  Внуково\n"_cp + row(kSu) + "\nЗапись удалена\n"_cp + row(kPob) +
           "\nЗапись удалена\n"_cp,
       lines(kLast, kNord)},
      // a number nobody has: the same flights in the same order
      {"1\n999\n", "\nУдаление рейса с номером 999 из  Внуково\n\nНе найдено записей для удаления.\n"_cp,
       lines(kSu, kLast, kPob, kNord)},
      // the last digit of 66938 would pass 32767: refused, so 1402 (its low 16 bits) is not touched
      {"1\n66938\n", "\nУдаление рейса с номером 6693 из  Внуково\n\nНе найдено записей для удаления.\n"_cp,
       lines(kSu, kLast, kPob, kNord)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    auto r = run(std::string("32") + "0\n3\n" + c.keys + " \x1b");  // 0 and 3 are no airport: asked again
    EXPECT_EQ(result(), c.expected);
    EXPECT_EQ(data(), c.data);
    // The numbers are listed in stored order with repeats kept, so 1402 appears twice, once for
    // kSu and once for kPob.
    EXPECT_TRUE(anyScreenStartsWith(
        r, u8s(u8"\nВведите номер рейса для удаления:\nИмеются номера рейсов:\n1402\n117\n1402\n\n")));
    // The 0 at the end is the echo of the refused first answer, seen on the screen before the
    // question is put again.
    EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Из какого аэропорта удалить?\n1. Внуково\n2. Pulkovo\n\n0")));
  }
}

// ---- addition from the keyboard ----

// Keys that answer the text fields and the numbers of one addition.
std::string typed(const char8_t* ap, const char8_t* r, const char* nr, const char8_t* time, const char* rest) {
  // A line end is added after nr, so a value such as "10000\n9999" gives two answers to the number
  // prompt. The argument rest has to bring its own line ends, as it covers length, seats and price
  // together.
  return u8s(ap) + "\n" + u8s(r) + "\n" + nr + "\n" + u8s(time) + "\n" + rest;
}

TEST_F(Edits, KeyboardAdditionTakesEveryBoundAtItsEdge) {
  struct Case {
    const char* what;
    std::string keys;
    F added;
    int promptsShown;  // screens of the number prompts
  };
  // The counts are one screen per asking. In the first case each of the four numbers is refused
  // once, giving 4 x 2 = 8. In the second, 99999, 65536 and 32768 are cut to 9999, 6553 and 3276
  // while typing and accepted, and just the price is asked twice, for 0 and then 4000: 1 + 1 + 1 +
  // 2 = 5.
  const Case cases[] = {
      {"10000, 21001 and 0 are asked again; 9999, 21000 and 1 are taken",
       typed(u8"Pulkovo", u8"Nordavia", "10000\n9999", u8"23:59", "21001\n21000\n0\n1\n0\n1\n"),
       {"Pulkovo", "Nordavia", 9999, "23:59", 21000, 1, 1}, 8},
      // A fifth digit past 32767 is refused: no value wraps past a bound.
      {"digits past 16 bits cannot be typed", typed(u8"Pulkovo", u8"Nordavia", "99999", u8"6:00", "65536\n32768\n0\n"
                                                                                               "40000\n"),
       {"Pulkovo", "Nordavia", 9999, "6:00", 6553, 3276, 4000}, 5},
  };
  const char8_t* prompts[] = {u8"Введите номер рейса:", u8"Введите длину маршрута:", u8"Введите количество кресел:",
                              u8"Введите стоимость билета:"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    auto r = run("41" + c.keys + "y " + kProbe + "\x1b");
    EXPECT_EQ(result(), "\nДобавление записи:\n"_cp + row(c.added) + "\nЗапись добавлена!\n"_cp + probeResult(5000));
    EXPECT_EQ(data(), lines(kSu, kLast, kPob, kNord, c.added));
    int shown = 0;
    // The comparison is with the whole screen, a prompt followed by blank lines, so a screen that
    // already echoes typed digits does not match. That leaves one match for each time a prompt is
    // put up.
    for (const std::string& s : e2e::screens(r))
      for (const char8_t* p : prompts) shown += s == u8s(p) + "\n" + std::string(24, '\n');
    EXPECT_EQ(shown, c.promptsShown);
  }
}

TEST_F(Edits, KeyboardAdditionAsksAgainForEmptyTextsAndTextsWithBlanks) {
  struct Case {
    const char* what;
    std::string keys;  // from the airport prompt to the price
    F added;
    int notes;  // screens showing the note about blanks
  };
  // The field sizes decide where a line is cut: 12 characters for the airport, 14 for the flight
  // name. "Толмачево-аэS7-2512" is cut after 12, and "Аэроэкспресс-12 34" after 14. The number
  // prompt comes between name and time, so the rest "2 34" has to outlast it without being taken
  // as a number.
  const Case cases[] = {
      {"an empty line, then a line with a blank (dropped whole), then a new airport",
       u8s(u8"\nТолмачево S7 2512\nТолмачево\nS7-2512\n2512\n14:20\n2810\n164\n8900\n"), kNew, 1},
      // A line longer than the field leaves its rest to the next text prompt.
      {"the rest of a long airport is the flight name",
       u8s(u8"Толмачево-аэS7-2512\n2512\n14:20\n2810\n164\n8900\n"),
       {"Толмачево-аэ"_cp, "S7-2512", 2512, "14:20", 2810, 164, 8900}, 0},
      // The rest "2 34" of the name is refused at the time prompt: dropped.
      {"a rest with a blank is dropped and the prompt waits for a new line",
       u8s(u8"Толмачево\nАэроэкспресс-12 34\n2512\n14:20\n2810\n164\n8900\n"),
       {"Толмачево"_cp, "Аэроэкспресс-1"_cp, 2512, "14:20", 2810, 164, 8900}, 1},
      {"a trailing blank counts as a blank", u8s(u8"Толмачево\nS7-2512\n2512\n6:00 \n6:00\n2810\n164\n8900\n"),
       {"Толмачево"_cp, "S7-2512", 2512, "6:00", 2810, 164, 8900}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    auto r = run("41" + c.keys + "y " + kProbe + "\x1b");
    EXPECT_EQ(result(), "\nДобавление записи:\n"_cp + row(c.added) + "\nЗапись добавлена!\n"_cp + probeResult(5000));
    EXPECT_EQ(data(), lines(kSu, kLast, kPob, kNord, c.added));
    int notes = 0;
    for (const std::string& s : e2e::screens(r)) notes += s.find(u8s(u8"(в ответе не должно быть пробелов)")) != std::string::npos;
    // Compared as shown or not shown, because one note may stand on several captured screens.
    EXPECT_EQ(notes > 0, c.notes > 0);
    EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Введите название аэропорта:\nИмеются аэропорты: Внуково, Pulkovo.\n")));
  }
  // The new airport is listed after the others.
  auto r = run("32");
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Из какого аэропорта удалить?\n1. Внуково\n2. Pulkovo\n3. Толмачево\n")));
}

TEST_F(Edits, TheRestOfATooLongTimeIsNotLeftForALaterOperation) {
  // The time is the last text of an addition: what was typed past its field
  // does not become the file name asked for afterwards.
  run("41" + typed(u8"Pulkovo", u8"Nordavia", "521", u8"20:45:00", "1150\n76\n2800\n") + "y " + "42nofile.dat\n \x1b");
  const F added{"Pulkovo", "Nordavia", 521, "20:45", 1150, 76, 2800};
  EXPECT_EQ(result(), "\nДобавление записи:\n"_cp + row(added) + "\nЗапись добавлена!\n"_cp +
                          "nofile.dat - неверное имя файла!\n"_cp);
  EXPECT_EQ(data(), lines(kSu, kLast, kPob, kNord, added));
}

TEST_F(Edits, AWrongKeyAtTheConfirmationShowsTheRecordAgainAndNAddsNothing) {
  auto r = run("4x41" + typed(u8"Pulkovo", u8"Nordavia", "521", u8"20:45", "1150\n76\n2800\n") + "qn " + kProbe + "\x1b");
  const std::string asked = "\nДобавление записи:\n"_cp + row({"Pulkovo", "Nordavia", 521, "20:45", 1150, 76, 2800});
  // The record is written to the result file each time it is shown: once at first and once more
  // after q, which counts neither as yes nor as no. Then n records the refusal.
  EXPECT_EQ(result(), asked + asked + "\nОтказ от добавления.\n"_cp + probeResult(5000));
  EXPECT_EQ(data(), lines(kSu, kLast, kPob, kNord));
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Дополнять с клавиатуры.....1\nДополнять из файла.........2\nEsc - в главное меню\n")));
}

TEST_F(Edits, EscLeavesTheAdditionMenuAtOnce) {
  // The probe's first key tells the menus apart. In the addition menu 2 would choose adding from a
  // file, while in the main menu it starts the totals.
  run("4\x1b" + kProbe + "\x1b");
  EXPECT_EQ(result(), probeResult(5000));
}

// ---- addition from a file ----

TEST_F(Edits, FileAdditionEchoesEveryRecordAndRegistersANewAirportLast) {
  const F more{"Pulkovo", "Nordavia", 521, "20:45", 1150, 76, 2800};
  // The second record breaks across two lines and ends the file without a line end, yet it must be
  // read as complete.
  put("dop.dat", line(kNew) + "Pulkovo Nordavia\r\n521 20:45 1150 76 2800");
  auto r = run("42dop.dat\n " "13\n " "\x1b");
  EXPECT_EQ(result(), "\nДополнение:\n"_cp + kHeader + rows(kNew, more) + kBottom + "\nДополнение завершено. \n"_cp +
                          kHeader + row(kNew) + kBottom + "\n");
  // The order differs from that of the file: the write-back groups by airport, so the new Pulkovo
  // flight joins kNord and comes before kNew, which was read first.
  EXPECT_EQ(data(), lines(kSu, kLast, kPob, kNord, more, kNew));
  EXPECT_TRUE(anyScreenStartsWith(r, u8s(u8"Рейсы какого аэропорта просмотреть?\n1. Внуково\n2. Pulkovo\n3. Толмачево\n")));
}

TEST_F(Edits, AMalformedAdditionFileStopsWithItsLineAndKeepsTheEarlierRecords) {
  struct Case {
    const char* what;
    std::string rest;  // the file after its first record
    long line;
  };
  const Case cases[] = {
      {"a time longer than its field", "Внуково SU1 1 10:00:00 1 1 1\r\n"_cp + line(kSu), 2},
      {"a number that is not a number", "Внуково SU1 1 10:00 1x 1 1\r\n"_cp + line(kSu), 2},
      {"a file that ends inside a record", "Внуково SU1 1\r\n10:00\r\n\r\n"_cp, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    put("dop.dat", line(kNew) + c.rest);
    run("42dop.dat\n " + kProbe + "\x1b");
    // The table gets its bottom border and closing text before the error is reported. The total of
    // 5000 also shows that the broken Внуково record, of length 1 in the first case, was not added
    // in part.
    EXPECT_EQ(result(), "\nДополнение:\n"_cp + kHeader + row(kNew) + kBottom + "\nДополнение завершено. \n"_cp +
                            "Ошибка в строке "_cp + std::to_string(c.line) + " файла дополнения: чтение прекращено.\n"_cp +
                            probeResult(5000));
    EXPECT_EQ(data(), lines(kSu, kLast, kPob, kNord, kNew));
  }
}

TEST_F(Edits, FileAdditionFromAMissingFileChangesNothing) {
  run("42nofile.dat\n " + kProbe + "\x1b");
  EXPECT_EQ(result(), "nofile.dat - неверное имя файла!\n"_cp + probeResult(5000));
  EXPECT_EQ(data(), lines(kSu, kLast, kPob, kNord));
}

}  // namespace
}  // namespace flight_test
