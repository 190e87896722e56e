// The flight record module: the data-file line written back and read again,
// the table row, and the entries of deletion and modification files.
#include "cp.h"
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "fields.h"
#include "flight.h"
#include "flight_run.h"

namespace {

using flight::Tstr;
using G = kit::TextReader::Got;

Tstr make(const char* ap, const char* r, int16_t nr, const char* time, int16_t len, int16_t kr, int16_t cost) {
  // Zeroed first so that bytes which the assignments below do not touch have a fixed value; the
  // round trip test compares whole records byte by byte.
  Tstr t{};
  kit::setText(t.ap, ap);
  kit::setText(t.r, r);
  t.nr = nr;
  kit::setText(t.time, time);
  t.len = len;
  t.kr = kr;
  t.cost = cost;
  return t;
}

std::string lineOf(const Tstr& t) {
  std::string s;
  flight::layout.writeLine(s, t);
  return s;
}

TEST(FlightLine, FullWidthValuesGetOneBlankAndEveryLineReadsBack) {
  struct Case {
    Tstr rec;
    std::string line;
  };
  // The widths are 12, 15, 5, 7, 6, 5 and 6. A value that fills or exceeds its width gets one
  // blank in front, or it would run into its neighbour: 12345 fills 5 and is written as " 12345",
  // while 23:59 in a width of 7 already has two blanks.
  const Case cases[] = {
      {make("Pulkovo", "Nordavia", 520, "09:30", 1150, 76, 2800),
       "     Pulkovo       Nordavia  520  09:30  1150   76  2800"},
      // every field at its full width: the airport first in the line needs no blank
      {make("Домодедово-2"_cp, "Аэроэкспресс-1"_cp, 12345, "23:59", -12345, 32767, -1234),
       "Домодедово-2 Аэроэкспресс-1 12345  23:59 -12345 32767 -1234"_cp},
      // wider than their widths
      {make("A", "B", -32768, "7", -32768, -32768, -32768), "           A              B -32768      7 -32768 -32768 -32768"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lineOf(c.rec), c.line);
    kit::TextReader in;
    // The line comes without a line end, so one is added here to make it look as it does in a data
    // file.
    in.openText(c.line + "\r\n");
    Tstr back;
    long bad = 0;
    ASSERT_EQ(flight::layout.read(in, back, bad), G::Ok) << c.line;
    // Covers every byte of the record, including those behind the end of a short text, so reading
    // has to leave them as make does and not just produce equal strings.
    EXPECT_EQ(std::memcmp(&back, &c.rec, sizeof back), 0) << c.line;
  }
}

TEST(FlightLine, AnyWhiteSpaceSeparatesFieldsAndMalformedRecordsStopWithTheirLine) {
  const std::string ok = "Pulkovo Nordavia 520 09:30 1150 76 2800";
  struct Case {
    const char* what;
    std::string text;
    // Results of successive reads from one reader, so each read has to begin exactly where the one
    // before it stopped.
    std::vector<G> outcomes;
    long badLine;
  };
  // The texts that are too long exceed their fields by a single character: 13 for an airport of
  // 12, 15 for a name of 14, 6 for a time of 5. They are refused and not cut. The bad line is
  // where the faulty word stands, which may come after the line on which the record began.
  const std::vector<Case> cases = {
      {"two records on one line", ok + " " + ok + "\r\n", {G::Ok, G::Ok, G::End}, 0},
      {"one record over several lines, tabs between", "Pulkovo\r\nNordavia\t520\r\n\r\n09:30 1150\r\n76\r\n2800", {G::Ok, G::End}, 0},
      {"an airport of 13 characters", ok + "\r\nШереметьево-2 SU1 1 10:00 1 1 1\r\n"_cp, {G::Ok, G::Bad}, 2},
      {"a flight name of 15 characters", "Pulkovo Аэроэкспресс-12 1 10:00 1 1 1"_cp, {G::Bad}, 1},
      {"a time of 6 characters", "Pulkovo SU1 1\r\n10:00: 1 1 1", {G::Bad}, 2},
      {"a number with a letter in it", "Pulkovo SU1 12x 10:00 1 1 1", {G::Bad}, 1},
      {"a letter where a number stands", "Pulkovo SU1 1 10:00 1 x 1", {G::Bad}, 1},
      {"a number beyond 16 bits", "Pulkovo SU1 1 10:00 1 40000 1", {G::Bad}, 1},
      {"a file that ends inside a record", ok + "\r\nPulkovo SU1 1\r\n", {G::Ok, G::Bad}, 2},
  };
  for (const Case& c : cases) {
    kit::TextReader in;
    in.openText(c.text);
    for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
      Tstr t;
      long bad = 0;
      EXPECT_EQ(flight::layout.read(in, t, bad), c.outcomes[i]) << c.what << ", read " << i + 1;
      if (c.outcomes[i] == G::Ok) {
        // Every record that reads well in these cases has the same values, so one expected line
        // serves them all, however the white space was laid out.
        EXPECT_EQ(lineOf(t), "     Pulkovo       Nordavia  520  09:30  1150   76  2800") << c.what;
      }
      if (c.outcomes[i] == G::Bad) {
        EXPECT_EQ(bad, c.badLine) << c.what;
      }
    }
  }
}

TEST(FlightRow, SixtyEightCharactersUnderTheHeaderAndLongValuesPushTheRest) {
  std::ostringstream os;
  os << make("Внуково"_cp, "SU1402", 1402, "07:15", 1250, 158, 4500)
     << make("Внуково"_cp, "SU1402", -32768, "07:15", -32768, 158, 4500);
  // In the second row -32768 needs six characters in a number column of five and pushes the rest
  // one place to the right, while the same value fits the length column of seven.
  EXPECT_EQ(os.str(), "║      Внуково │         SU1402 │ 1402│07:15 │   1250│  158 │  4500║\n"
                      "║      Внуково │         SU1402 │-32768│07:15 │ -32768│  158 │  4500║\n"_cp);
  // Code page 866 uses one byte for each character, so size() and find() count columns here, frame
  // characters included.
  EXPECT_EQ(std::string(flight::sh[0]).size(), 68u);
  EXPECT_EQ(os.str().find('\n'), 68u);
}

TEST(FileEntries, AnAirportAndItsNumbersEachStandingAsAWord) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<G> outcomes;
    long badLine;  // of the last outcome, where it is Bad
  };
  const std::vector<Case> cases = {
      {"entries on lines of their own and across lines", "Pulkovo 520 7\r\nВнуково\r\n 1402\r\n  8\r\n\r\n"_cp,
       {G::Ok, G::Ok, G::End}, 0},
      {"two entries on one line", "Pulkovo 520 7 Внуково 1402 8"_cp, {G::Ok, G::Ok, G::End}, 0},
      {"an airport of 13 characters", "Pulkovo 1 1\r\nШереметьево-2 5 5\r\n"_cp, {G::Ok, G::Bad}, 2},
      {"a number that is not one", "Pulkovo x 1", {G::Bad}, 1},
      {"a number with a letter in it", "Pulkovo 1\r\n5x 1", {G::Bad}, 2},
      {"a number beyond 16 bits", "Pulkovo 1 40000", {G::Bad}, 1},
      {"a file that ends inside an entry", "Pulkovo 1 1\r\nВнуково 1402\r\n"_cp, {G::Ok, G::Bad}, 2},
  };
  for (const Case& c : cases) {
    kit::TextReader in;
    in.openText(c.text);
    for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
      std::string ap;
      int16_t v[2] = {0, 0};
      long bad = 0;
      // The last argument is how many numbers follow the airport in an entry: two here, one in the
      // check at the end of this test.
      G g = flight::readEntry(in, bad, ap, v, 2);
      EXPECT_EQ(g, c.outcomes[i]) << c.what << ", entry " << i + 1;
      if (g == G::Bad) {
        // A zero in bad means the call did not name a line itself, and then the reader's current
        // line is the one to report.
        EXPECT_EQ(bad ? bad : in.line(), c.badLine) << c.what;
      }
    }
  }
  // An entry with a single number, split over two lines, with blanks before a negative value: the
  // sign belongs to the number and the line break is mere white space.
  kit::TextReader in;
  in.openText("Pulkovo\r\n  -520\r\n");
  std::string ap;
  int16_t nr = 0;
  long bad = 0;
  ASSERT_EQ(flight::readEntry(in, bad, ap, &nr, 1), G::Ok);
  EXPECT_EQ(ap, "Pulkovo");
  EXPECT_EQ(nr, -520);
}

}  // namespace
