// The employee data-file line and table row: what is written reads back to
// the same record, and lines that do not follow the layout stop the load at
// their line.
#include "cp.h"
#include "employee.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fields.h"

namespace {

using employee::Tstr;
using G = kit::TextReader::Got;

Tstr make(const char* fio, int16_t no, const char* dl, int16_t godR, int16_t oklad, int16_t tn) {
  Tstr r{};
  kit::setText(r.fio, fio);
  r.no = no;
  kit::setText(r.dl, dl);
  r.godR = godR;
  r.oklad = oklad;
  r.tn = tn;
  return r;
}

std::string lineOf(const Tstr& r) {
  std::string s;
  employee::layout().writeLine(s, r);
  return s;
}

void expectSame(const Tstr& got, const Tstr& want) {
  EXPECT_STREQ(got.fio, want.fio);
  EXPECT_EQ(int{got.no}, int{want.no});  // copies: the fields are packed
  EXPECT_STREQ(got.dl, want.dl);
  EXPECT_EQ(int{got.godR}, int{want.godR});
  EXPECT_EQ(int{got.oklad}, int{want.oklad});
  EXPECT_EQ(int{got.tn}, int{want.tn});
}

TEST(EmployeeLine, ReadsTheNameColumnAndTheWordsAfterIt) {
  // The name and six blanks fill the first 17 columns.
  kit::TextReader in;
  in.openText("Сотрудник А      3 инженер 1950 300 17\r\n"_cp);
  Tstr r{};
  long bad = 0;
  ASSERT_EQ(employee::layout().read(in, r, bad), G::Ok);
  expectSame(r, make("Сотрудник А"_cp, 3, "инженер"_cp, 1950, 300, 17));
  EXPECT_EQ(employee::layout().read(in, r, bad), G::End);
  EXPECT_EQ(kit::depName(3, 0), "Dep3.typ");
}

TEST(EmployeeLine, WrittenRightAlignedAndReadBack) {
  EXPECT_EQ(lineOf(make("Иванов И.И."_cp, 3, "инженер"_cp, 1950, 300, 17)),
            "    Иванов И.И.      3        инженер 1950    300     17"_cp);
  // A year that fills its 5 gets one blank before it, after a position of
  // any length.
  EXPECT_EQ(lineOf(make("Иванов И.И."_cp, 3, "программист-нач"_cp, -1950, 300, 17)),
            "    Иванов И.И.      3программист-нач -1950    300     17"_cp);
  EXPECT_EQ(lineOf(make("Ким"_cp, 3, "x", 10000, 300, 17)), "            Ким      3              x 10000    300     17"_cp);
  std::vector<Tstr> recs = {
      make("Иванов И.И."_cp, 3, "инженер"_cp, 1950, 300, 17),
      make("Константинопольск"_cp, 12345, "программист-нач"_cp, 9999, -32768, 0),  // 17 and 15 characters
      make("Ким"_cp, 7, "техник"_cp, 1950, 32767, -32768),  // numbers of all their width
      make("Петров  П. П."_cp, -1, "1234567890ABCD", -5, 7, 1),  // inner blanks; a position from a digit on
      make("", 0, "x", 0, 0, 0),                                   // an empty name column
      make("Орлов"_cp, 4, "программист-нач"_cp, -1950, 1, 2),      // a year of 5 after a position of 15
      make("Ли"_cp, 4, "ABCDEFGHIJKLMNO", 32767, 3, 4),
      make("Ю"_cp, 4, "я"_cp, -32768, 5, 6),
  };
  std::string text;
  for (const Tstr& r : recs) text += lineOf(r) + "\r\n";
  kit::TextReader in;
  in.openText(text);
  for (const Tstr& want : recs) {
    Tstr got{};
    long bad = 0;
    ASSERT_EQ(employee::layout().read(in, got, bad), G::Ok) << want.fio;
    expectSame(got, want);
  }
}

TEST(EmployeeLine, LinesOutsideTheLayoutStopTheLoadAtTheirLine) {
  const std::string good = "Иванов И.И.      3 инженер 1950 300 17\r\n"_cp;
  struct Case {
    const char* what;
    std::string second;  // the line after a good one
    G got;
  } cases[] = {
      {"a position of two words", "Петров П.П.      3 старший инженер 1950 300 17\r\n"_cp, G::Bad},
      {"a position of 16 characters", "Петров П.П.      3 инженер-программ 1950 300 17\r\n"_cp, G::Bad},
      {"a name longer than the column", "Константинопольский 3 инженер 1950 300 17\r\n"_cp, G::Bad},
      {"a number missing", "Петров П.П.      3 инженер 1950 300\r\n"_cp, G::Bad},
      {"a number too many", "Петров П.П.      3 инженер 1950 300 17 4\r\n"_cp, G::Bad},
      {"a letter for a number", "Петров П.П.      3 инженер 1950 3O0 17\r\n"_cp, G::Bad},
      {"beyond 16 bits", "Петров П.П.      3 инженер 1950 32768 17\r\n"_cp, G::Bad},
      {"a name alone at the end", "Петров П.П."_cp, G::Bad},
      // Written back with a blank before the year: it reads back on its own.
      {"a position of 15 characters before a year of 5", "Петров П.П.      3 программист-нач -1950 300 17\r\n"_cp, G::Ok},
      {"a position running into the year", "Петров П.П.      3 программист-нач-1950 300 17\r\n"_cp, G::Bad},
      {"blanks and tabs before the line end", "Петров П.П.      3 инженер 1950 300 17 \t \r\n"_cp, G::Ok},
      {"no line end at the end of the file", "Петров П.П.      3 инженер 1950 300 17"_cp, G::Ok},
      {"blank lines at the end of the file", "\r\n  \r\n", G::End},
  };
  for (const Case& c : cases) {
    kit::TextReader in;
    in.openText(good + c.second);
    Tstr r{};
    long bad = 0;
    ASSERT_EQ(employee::layout().read(in, r, bad), G::Ok) << c.what;
    EXPECT_EQ(employee::layout().read(in, r, bad), c.got) << c.what;
    if (c.got == G::Bad) {
      EXPECT_EQ(bad, 2) << c.what;
    }
    if (c.got == G::Ok) {
      EXPECT_STREQ(r.fio, "Петров П.П."_cp) << c.what;
    }
  }
}

TEST(EmployeeRow, SeventyOneCharactersBetweenDoubleBars) {
  std::ostringstream os;
  os << make("Иванов И.И."_cp, 3, "инженер"_cp, 1950, 300, 17);
  EXPECT_EQ(os.str(), "║          Иванов И.И.│  3│        инженер│   1950│      300│       17║\n"_cp);
  for (const char* row : employee::sh) EXPECT_EQ(std::string(row).size(), 71u) << row;
}

}  // namespace
