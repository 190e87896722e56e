// The student data-file line: what is written reads back to the same record,
// and lines that cannot be read (or not written back apart) end the load.
#include "cp.h"
#include "student.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using G = kit::TextReader::Got;

template <std::size_t N>
student::Student<N> make(const char* fio, int32_t nz, const char* gr, int16_t d0, int16_t d1, int16_t d2, int16_t d3) {
  student::Student<N> r{};
  kit::setText(r.fio, fio);
  r.nz = nz;
  kit::setText(r.gr, gr);
  r.d[0] = d0;
  r.d[1] = d1;
  r.d[2] = d2;
  r.d[3] = d3;
  return r;
}

template <std::size_t N>
std::string lineOf(const student::Student<N>& r) {
  std::string s;
  student::layout<student::Student<N>>().writeLine(s, r);
  return s;
}

// Writes the records as a data file and reads it back.
template <std::size_t N>
void expectRoundTrip(const std::vector<student::Student<N>>& recs) {
  std::string text;
  for (const auto& r : recs) text += lineOf(r) + "\r\n";
  kit::TextReader in;
  in.openText(text);
  for (const auto& want : recs) {
    student::Student<N> got{};
    long bad = 0;
    ASSERT_EQ(student::layout<student::Student<N>>().read(in, got, bad), G::Ok) << text;
    EXPECT_STREQ(got.fio, want.fio);
    EXPECT_EQ(int32_t{got.nz}, int32_t{want.nz});  // copies: the fields are packed
    EXPECT_STREQ(got.gr, want.gr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(int{got.d[i]}, int{want.d[i]}) << "mark " << i << " of " << want.fio;
  }
  student::Student<N> none{};
  long bad = 0;
  EXPECT_EQ(student::layout<student::Student<N>>().read(in, none, bad), G::End);
}

TEST(StudentLine, WrittenInFixedColumns) {
  EXPECT_EQ(lineOf(make<19>("Иванов И.И."_cp, 12345, "МАТ-21"_cp, 5, 4, 0, 3)),
            "      Иванов И.И.   12345   МАТ-21    5    4    0    3"_cp);
  // Too long for its width: written whole.
  EXPECT_EQ(lineOf(make<19>("Александровский-Ко"_cp, 1234567, "ABCDEFGHI", -5, 4, 9999, 2)),
            "Александровский-Ко 1234567ABCDEFGHI   -5    4 9999    2"_cp);
  // A mark after a mark that fills its 5 (or more) gets one blank before it;
  // the first mark stands after the group's column and keeps its width.
  EXPECT_EQ(lineOf(make<19>("Ким"_cp, 5, "ABCDEFGHI", 12345, 10000, 32767, -1234)),
            "              Ким       5ABCDEFGHI12345 10000 32767 -1234"_cp);
  EXPECT_EQ(lineOf(make<18>("Ким"_cp, 5, "Ф"_cp, -32768, -32768, 9999, -999)),
            "              Ким       5        Ф-32768 -32768 9999 -999"_cp);
}

TEST(StudentLine, ReadsBackWhatIsWritten) {
  expectRoundTrip<19>({
      make<19>("Иванов И.И."_cp, 12345, "МАТ-21"_cp, 5, 4, 0, 3),
      make<19>("Александровский-Ко"_cp, 1234567, "ABCDEFGHI", -5, 4, 9999, 2),  // 18-character name, 7 digits
      make<19>("Петров  П."_cp, 1, "Г 1"_cp, 0, 0, 0, 0),                          // inner blanks kept
      make<19>("", -999999, "", 32767, -32768, -1000, 5),                    // empty texts, extreme marks
      make<19>("Ким"_cp, 5, "ABCDEFGHI", 12345, 4, 3, 2),  // a full group column: the first mark may be long
      make<19>("Ли"_cp, 6, "Г"_cp, 5, 10000, 32767, 12345),        // five-digit marks after the first
      make<19>("Ю"_cp, 7, "Г"_cp, 10000, 4, 10000, -32768),        // ... and beside shorter ones
  });
  // examlog's record: a 17-character name column, so any number reads back.
  expectRoundTrip<18>({
      make<18>("Алексеева-Петрова"_cp, 2147483647, "МАТ-21"_cp, 5, 5, 5, 0),
      make<18>("Ким"_cp, -2147483647 - 1, "Ф"_cp, 3, 0, 4, 2),
      make<18>("Ли"_cp, 6, "Г"_cp, 32767, 10000, 10001, 32767),
  });
}

TEST(StudentLine, ReadsUntilTheEndOfTheFile) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<G> outcomes;  // of successive reads
  };
  const std::string ok = "      Иванов И.И.   12345   МАТ-21    5    4    0    3"_cp;
  const std::vector<Case> cases = {
      {"no line end after the last mark", ok + "\r\n" + ok, {G::Ok, G::Ok, G::End}},
      {"blank lines at the end", ok + "\r\n\r\n  \r\n", {G::Ok, G::End}},
      {"empty file", "", {G::End}},
      {"letter where the number stands", "      Иванов И.И.   a2345   МАТ-21    5    4    0    3\r\n"_cp, {G::Bad}},
      {"letter among the marks",
       ok + "\r\n" + "      Иванов И.И.   12345   МАТ-21    5    x    0    3\r\n"_cp,
       {G::Ok, G::Bad}},
      {"line cut short", "      Иванов И.И.   12345   МАТ-21    5    4\r\n"_cp + ok + "\r\n", {G::Bad}},
      {"cut short at the end", ok + "\r\n      Иванов И.И.   12345"_cp, {G::Ok, G::Bad}},
      {"name only", "      Иванов И.И.\r\n"_cp, {G::Bad}},
      {"blank line between records", ok + "\r\n\r\n" + ok + "\r\n", {G::Ok, G::Bad}},
      {"blanks after the last mark are taken", ok + "  \t\r\n" + ok + "\r\n", {G::Ok, G::Ok, G::End}},
      // The name column would take the first digit of the number back.
      {"number of 8 digits", "      Иванов И.И. 12345678   МАТ-21    5    4    0    3\r\n"_cp, {G::Bad}},
      {"negative number of 7 digits", "      Иванов И.И. -1234567   МАТ-21    5    4    0    3\r\n"_cp, {G::Bad}},
      // Written back with a blank before it: it reads back on its own.
      {"five-digit mark after the first", "      Иванов И.И.   12345   МАТ-21    5    4 10000    3\r\n"_cp, {G::Ok, G::End}},
      {"mark beyond 16 bits", "      Иванов И.И.   12345   МАТ-21-40000    4    0    3\r\n"_cp, {G::Bad}},
  };
  for (const Case& c : cases) {
    kit::TextReader in;
    in.openText(c.text);
    for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
      student::Student<19> r{};
      long bad = 0;
      EXPECT_EQ(student::layout<student::Student<19>>().read(in, r, bad), c.outcomes[i]) << c.what << ", read " << i + 1;
    }
  }
}

}  // namespace
