// The kit's smaller pieces: times of day, range-checked numbers, deletion
// and modification files applied entry by entry, text keys, rows in another
// order than the line.
#include "cp.h"
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "clock.h"
#include "e2e.h"
#include "fake_keys.h"
#include "layout.h"
#include "prompts.h"

namespace {

TEST(Clock, TakesHoursAHyphenAndMinutesOnly) {
  struct Case {
    const char* text;
    int minutes;  // -1: refused
  };
  const Case cases[] = {{"09-30", 570}, {"9-30", 570}, {"00-00", 0},  {"23-59", 1439}, {"24-00", -1},
                        {"12-60", -1},  {"12:30", -1}, {"1230", -1},  {"ab-cd", -1},   {"-30", -1},
                        {"123-30", -1}, {"12-3", -1},  {"12-300", -1}, {"", -1},       {"12-3a", -1}};
  for (const Case& c : cases) {
    std::optional<int> m = kit::clockMinutes(c.text);
    EXPECT_EQ(m.value_or(-1), c.minutes) << c.text;
  }
  EXPECT_EQ(kit::minutesBetween(570, 615), 45);
  EXPECT_EQ(kit::minutesBetween(23 * 60 + 30, 15), 45);  // past midnight
  EXPECT_EQ(kit::minutesBetween(600, 600), 0);
}

TEST(AskNumber, AsksAgainUntilTheNumberIsInRangeAndRefusesDigitsPastTheTop) {
  ConsoleOnFakeKeys c;
  c.fe.type("0\n120\n");  // 0 is below; 120 has its third digit refused: 12
  EXPECT_EQ(kit::askNumber("Mark (1-15): ", 1, 15), 12);
  EXPECT_EQ(kit::screen().rowText(0), "Mark (1-15): 12");
}

TEST(ApplyFile, AppliesEachEntryAndStopsWithTheLineOfOneItCannotRead) {
  std::string dir = e2e::tempDir();
  ConsoleOnFakeKeys c;
  e2e::writeFile(dir + "/ok.txt", "1\r\n2 3\r\n\r\n");
  e2e::writeFile(dir + "/bad.txt", "1\r\n2\r\nx\r\n4\r\n");
  std::vector<long> seen;
  long v = 0;
  auto read = [&](kit::TextReader& in, long&) { return in.number(v, true); };
  auto apply = [&] {
    seen.push_back(v);
    return v != 99;
  };
  EXPECT_TRUE(kit::applyFile(dir + "/ok.txt", "test", read, {.take = apply}));
  EXPECT_EQ(seen, (std::vector<long>{1, 2, 3}));
  seen.clear();
  EXPECT_TRUE(kit::applyFile(dir + "/bad.txt", "test", read, {.take = apply}));
  EXPECT_EQ(seen, (std::vector<long>{1, 2}));
  EXPECT_NE(kit::screen().textUtf8().find(e2e::u8s(u8"Ошибка в строке 3 файла test: чтение прекращено.")),
            std::string::npos);
  EXPECT_FALSE(kit::applyFile(dir + "/none.txt", "test", read, {.take = apply}));
  std::filesystem::remove_all(dir);
}

TEST(FindTextKey, FindsATypedKeyExactly) {
  kit::Registry<kit::TextKey<13>> aps;
  aps.add("Pulkovo");
  aps.add("Vnukovo");
  EXPECT_EQ(kit::findTextKey(aps, "Vnukovo"), 1);
  EXPECT_EQ(kit::findTextKey(aps, "Vnukovo "), std::nullopt);  // as typed: blanks count
  EXPECT_EQ(kit::findTextKey(aps, "VnukovoVnukovo"), std::nullopt);  // longer than any key, not cut
}

#pragma pack(push, 1)
struct Visit {
  int16_t ne;
  char fio[6];
  int16_t inter;
};
#pragma pack(pop)

TEST(Layout, ARowMayShowTheColumnsInAnotherOrderThanTheLine) {
  kit::Layout<Visit> l({kit::col(&Visit::fio, 5).write(5).cell("|", 5), kit::num(&Visit::ne).write(3).cell("[", 2),
                        kit::num(&Visit::inter).computed().cell("|", 3)},
                       "]", true, {1, 0, 2});
  Visit v{7, "Ann", 45};
  std::string line;
  l.writeLine(line, v);
  EXPECT_EQ(line, "  Ann  7");
  std::ostringstream os;
  l.row(os, v);
  EXPECT_EQ(os.str(), "[ 7|  Ann| 45]\n");
}

#pragma pack(push, 1)
struct Pair {
  int16_t n;
  char a[4];
  char b[4];
};
#pragma pack(pop)

TEST(Layout, AWordOnTheSameLineMakesALineCutShortBadOnItsOwnLine) {
  using G = kit::TextReader::Got;
  const kit::Layout<Pair> bound({kit::num(&Pair::n).write(3), kit::word(&Pair::a).write(4).onSameLine(),
                                 kit::word(&Pair::b).write(4).onSameLine()},
                                nullptr, true);
  const kit::Layout<Pair> free({kit::num(&Pair::n).write(3), kit::word(&Pair::a).write(4), kit::word(&Pair::b).write(4)},
                               nullptr, true);
  struct Case {
    const char* what;
    const kit::Layout<Pair>* layout;
    std::string text;
    std::vector<G> outcomes;
    long badLine;
  };
  const Case cases[] = {
      {"whole lines", &bound, "  1 ab cd\r\n\r\n 2  x   y \r\n", {G::Ok, G::Ok, G::End}, 0},
      {"the last word missing", &bound, "  1 ab\r\n  2 cd ef\r\n", {G::Bad}, 1},
      {"the file ends after the number", &bound, "  1", {G::Bad}, 1},
      {"a free word reads on past the line end", &free, "  1 ab\r\n  2 cd ef\r\n", {G::Bad}, 2},
  };
  for (const Case& c : cases) {
    kit::TextReader in;
    in.openText(c.text);
    for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
      Pair p;
      long bad = 0;
      EXPECT_EQ(c.layout->read(in, p, bad), c.outcomes[i]) << c.what << ", read " << i + 1;
      if (c.outcomes[i] == G::Bad) {
        EXPECT_EQ(bad, c.badLine) << c.what;
      }
    }
  }
}

#pragma pack(push, 1)
struct Words {
  char w[4];
  int16_t n;
  int16_t m;
};
#pragma pack(pop)

TEST(Layout, FullValuesMayGetABlankAndNumbersMayHaveToStandAsWords) {
  // w and n in widths 3 with a blank before a value that fills them; m
  // without: a full m runs into n, and the reader refuses that record.
  kit::Layout<Words> l({kit::word(&Words::w).write(3).spacedWhenFull(),
                        kit::num(&Words::n).acrossLines().asWord().write(3).spacedWhenFull(),
                        kit::num(&Words::m).acrossLines().asWord().write(3)},
                       "", false);
  auto lineOf = [&](const char* w, int16_t n, int16_t m) {
    Words r{};
    std::strncpy(r.w, w, 3);
    r.n = n;
    r.m = m;
    std::string s;
    l.writeLine(s, r);
    return s;
  };
  EXPECT_EQ(lineOf("ab", 1, 2), " ab  1  2");       // shorter values keep the widths
  EXPECT_EQ(lineOf("abc", 123, 45), " abc 123 45");  // full ones get one blank
  EXPECT_EQ(lineOf("abc", -1234, 7), " abc -1234  7");
  EXPECT_EQ(l.refusal(&Words::n, "123"), nullptr);

  using G = kit::TextReader::Got;
  struct Case {
    const char* text;
    G got;
  };
  const Case cases[] = {
      {" abc 123 45", G::Ok},
      {"abc\r\n123\r\n45\r\n", G::Ok},  // any white space between fields
      {"abc 12x 45", G::Bad},            // no number: it does not end at white space
      {"abc 123 4x", G::Bad},
      {"abc 123 100", G::Bad},  // a full m would run into n when written back
  };
  for (const Case& c : cases) {
    kit::TextReader in;
    in.openText(c.text);
    Words r{};
    long bad = 0;
    EXPECT_EQ(l.read(in, r, bad), c.got) << c.text;
  }
  kit::TextReader in;
  {
    // A record cut short by the end of the file is at fault on its last line.
    in.openText("abc\r\n123\r\n\r\n");
    Words r{};
    long bad = 0;
    EXPECT_EQ(l.read(in, r, bad), G::Bad);
    EXPECT_EQ(bad, 2);
  }
  in.openText("12 ");
  long v = 0;
  EXPECT_EQ(in.number(v, false), G::Ok);
  EXPECT_TRUE(in.atDelimiter());
  in.openText("12");
  EXPECT_EQ(in.number(v, false), G::Ok);
  EXPECT_TRUE(in.atDelimiter());  // the end of the text ends a word too
  in.openText("12;");
  EXPECT_EQ(in.number(v, false), G::Ok);
  EXPECT_FALSE(in.atDelimiter());
}

}  // namespace
