#include "cp.h"
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "cp866.h"
#include "datafile.h"
#include "e2e.h"
#include "fake_keys.h"
#include "fields.h"
#include "failure.h"
#include "prompts.h"
#include "store.h"
#include "workfiles.h"
#include "textreader.h"
#include "registry.h"

namespace {

std::string cleaned(const char* s) {
  char buf[64];
  std::strcpy(buf, s);
  kit::filtr(buf);
  return buf;
}

TEST(Filtr, TrimsOnlyTheOuterBlanks) {
  EXPECT_EQ(cleaned("  word  "), "word");
  EXPECT_EQ(cleaned("two  words "), "two  words");
  EXPECT_EQ(cleaned(""), "");
  EXPECT_EQ(cleaned("    "), "");
  EXPECT_EQ(cleaned("\tx "), "\tx");  // only the space counts as a blank
}

struct NumCase {
  const char* keys;  // 'B' is Backspace, '\n' Enter, 'E' Esc
  long value;
  const char* field;  // what the field shows afterwards
  long max = kit::kNumMax;
};

void pushKeys(FakeKeys& fe, const char* keys) {
  for (const char* p = keys; *p; ++p)
    fe.keys.push_back(*p == 'B' ? int(kit::kBackspace) : *p == '\n' ? int(kit::kEnter) : *p == 'E' ? int(kit::kEsc) : int(*p));
}

class ReadNumTest : public ::testing::TestWithParam<NumCase> {};

TEST_P(ReadNumTest, ReadsDigitsWithBackspaceUntilEnter) {
  ConsoleOnFakeKeys c;
  kit::cputs("Number: ");
  pushKeys(c.fe, GetParam().keys);
  EXPECT_EQ(kit::ReadNum(kit::wherex(), kit::wherey(), GetParam().max), GetParam().value);
  std::string shown = std::string("Number: ") + GetParam().field;
  while (shown.back() == ' ') shown.pop_back();
  EXPECT_EQ(kit::screen().rowText(0), shown);
  EXPECT_TRUE(c.fe.keys.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadNumTest,
                         ::testing::Values(NumCase{"\n", 0, ""}, NumCase{"B\n", 0, ""},
                                           NumCase{"12B3\n", 13, "13"}, NumCase{"007\n", 7, "007"},
                                           NumCase{"a-E1x\n", 1, "1"}, NumCase{"0\n", 0, "0"},
                                           NumCase{"1234567\n", 12345, "12345"},  // a sixth digit is refused
                                           NumCase{"99999\n", 99999, "99999"},
                                           // a digit past the field's maximum is refused the same way
                                           NumCase{"40000\n", 4000, "4000", 32767},
                                           NumCase{"32767\n", 32767, "32767", 32767},
                                           NumCase{"32768\n", 3276, "3276", 32767},
                                           NumCase{"4000099B5\n", 4005, "4005", 32767},
                                           NumCase{"000032767\n", 3, "00003", 32767},
                                           NumCase{"1392\n", 12, "12", 12},
                                           NumCase{"5\n", 0, "", 4}));

TEST(ReadNum, SixteenBitEntriesRefuseADigitPast32767AndClearingVariantClearsTheLine) {
  ConsoleOnFakeKeys c;
  c.fe.type("40000\n66557\n32767\n");
  EXPECT_EQ(kit::ReadNum16(1, 1), 4000);
  EXPECT_EQ(kit::ReadInt(1, 2), 6655);
  EXPECT_EQ(kit::ReadNum16AtCursor(), 32767);
  EXPECT_EQ(kit::screen().rowText(0), "4000");
  EXPECT_EQ(kit::screen().rowText(1), "665532767");
  c.fe.type("40000\n");
  EXPECT_EQ(kit::ReadNumAtCursor(), 40000);  // the long field takes five digits
  kit::gotoxy(1, 3);
  kit::cputs("old text here");
  c.fe.type("5\n");
  EXPECT_EQ(kit::ReadNumClr(5, 3), 5);
  EXPECT_EQ(kit::screen().rowText(2), "old 5");
}

// The field after a list longer than the screen: its row (past the bottom)
// is not on the window any more, so it starts where the list left the
// cursor, and Backspace redraws there.
TEST(ReadNum, FieldBelowAScrolledListStaysOnItsDigits) {
  ConsoleOnFakeKeys c;
  std::vector<std::string> names;
  for (int i = 1; i <= 30; ++i) names.push_back("group" + std::to_string(i));
  pushKeys(c.fe, "12BB25\n");
  EXPECT_EQ(kit::chooseNumbered("Which?\n", names, kit::NumberedChoice{}), 25);
  EXPECT_EQ(kit::screen().rowText(24), "25");
  EXPECT_EQ(kit::screen().rowText(23), "30. group30");
  EXPECT_EQ(kit::wherex(), 3);
  EXPECT_EQ(kit::wherey(), 25);
}

// A field at the end of the bottom row: its third digit wraps and scrolls
// the screen up; Backspace still clears and rewrites the cells the digits
// stand on, on the row that moved up and on the row they wrapped onto.
TEST(ReadNum, FieldScrolledWhileTypingKeepsItsStartCell) {
  ConsoleOnFakeKeys c;
  kit::gotoxy(1, 24);
  kit::cputs("above");
  kit::gotoxy(1, 25);
  kit::cputs(std::string(77, 'x'));
  pushKeys(c.fe, "1234BBB56\n");
  EXPECT_EQ(kit::ReadNumAtCursor(), 156);
  const std::vector<std::string>& wrapped = c.fe.screens.at(4);  // 1234 typed
  EXPECT_EQ(wrapped[22], "above");
  EXPECT_EQ(wrapped[23], std::string(77, 'x') + "123");
  EXPECT_EQ(wrapped[24], "4");
  const std::vector<std::string>& back = c.fe.screens.at(5);  // one Backspace
  EXPECT_EQ(back[23], std::string(77, 'x') + "123");
  EXPECT_EQ(back[24], "");
  EXPECT_EQ(c.fe.screens.at(7)[23], std::string(77, 'x') + "1");  // three Backspaces
  EXPECT_EQ(c.fe.screens.at(7)[24], "");
  EXPECT_EQ(kit::screen().rowText(22), "above");
  EXPECT_EQ(kit::screen().rowText(23), std::string(77, 'x') + "156");
  EXPECT_EQ(kit::screen().rowText(24), "");
}

TEST(Registry, KeepsFirstAppearanceOrderAndFindsKeysByIndex) {
  kit::Registry<int16_t> r(true);
  EXPECT_EQ(r.add(5), 0);
  EXPECT_EQ(r.add(3), 1);
  EXPECT_EQ(r.add(5), 0);  // already there: stays where it is
  ASSERT_EQ(r.count(), 2);
  EXPECT_EQ(r[0], 5);
  EXPECT_EQ(r[1], 3);
  EXPECT_EQ(r.ind(3), 1);
  EXPECT_EQ(r.ind(5), 0);
  EXPECT_EQ(r.ind(9), std::nullopt);  // absent is not the first position
  EXPECT_FALSE(r.contains(9));
  r.counter(1) = 40000;  // counters hold more than 16 bits
  r.add(7);
  EXPECT_EQ(r.counter(1), 40000);
  EXPECT_EQ(r.counter(2), 0);

  kit::Registry<kit::TextKey<11>> t;
  t.add("ab");
  t.add("cd");
  t.add("ab");
  EXPECT_EQ(t.count(), 2);
  EXPECT_EQ(t.ind("ab"), 0);
  EXPECT_TRUE(t.contains("cd"));
  EXPECT_FALSE(t.contains("c"));
  EXPECT_FALSE(t.contains("ab "));  // blanks count
  EXPECT_EQ(t.add("abcdefghij"), 2);
  EXPECT_TRUE(t.contains("abcdefghijKLM"));  // a key is cut to its element, as from a record field

  kit::Registry<int16_t> many;  // thousands of keys, found by index
  for (int k = 0; k < 5000; ++k) many.add(int16_t(k * 7));
  EXPECT_EQ(many.ind(int16_t(4999 * 7)), 4999);
}

TEST(FileNames, NumberedNames) {
  EXPECT_EQ(kit::numberedFileName(0), "0.typ");
  EXPECT_EQ(kit::numberedFileName(12), "12.typ");
  EXPECT_EQ(kit::numberedFileName(-3), "-3.typ");
  EXPECT_EQ(kit::numberedFileName(12, "Dep"), "Dep12.typ");
  EXPECT_EQ(kit::positionName(kit::TextKey<13>("Толмачево"_cp), 2), "2.typ");
  EXPECT_EQ(kit::depName(12, 0), "Dep12.typ");
}

TEST(FileNames, TextKeysGiveSafeDistinctNamesInTheCurrentDirectory) {
  EXPECT_EQ(kit::textKeyFileName(e2e::cp(u8"МАТ-21").c_str()), std::string(reinterpret_cast<const char*>(u8"МАТ-21.typ")));
  const char* keys[] = {"a/b", "a%2Fb", ".hidden", "..", "tmp", "%74mp", "", "%", "a b", "x.y", "rezult", "A", "a"};
  std::set<std::string> names;
  for (const char* k : keys) {
    std::string n = kit::textKeyFileName(k);
    EXPECT_EQ(n.find('/'), std::string::npos) << k;
    EXPECT_NE(n[0], '.') << k;
    EXPECT_NE(n, "tmp.typ") << k;
    EXPECT_NE(n, "rezult.rez") << k;
    EXPECT_TRUE(names.insert(n).second) << "two keys share " << n;
  }
  // Every code-page-866 byte on its own gives a name of its own.
  std::set<std::string> single;
  for (int c = 1; c < 256; ++c) {
    char k[2] = {char(c), 0};
    EXPECT_TRUE(single.insert(kit::textKeyFileName(k)).second) << c;
  }
}

TEST(FileNames, WorkingFilesAreRecognised) {
  for (const char* n : {"rezult.rez", "tmp.typ", "12.typ", "Dep3.typ", "./rezult.rez", "sub/x.typ"})
    EXPECT_TRUE(kit::isWorkingFileName(n)) << n;
  for (const char* n : {"sklad.dat", "rezult.txt", "typ", "a.typx"}) EXPECT_FALSE(kit::isWorkingFileName(n)) << n;
}

TEST(NumberFormat, SixDecimalsHalfUpOnTheExactFloat) {
  struct {
    float v;
    const char* text;
  } cases[] = {
      {13.0f / 3, "4.333333"}, {14.0f / 3, "4.666667"}, {7.0f / 2, "3.5"},  {4.0f, "4"},
      {0.0f, "0"},             {1000.333333f, "1000.333313"}, {0.0078125f, "0.007813"},  // exactly half way
      {4.5f, "4.5"},           {0.00015f, "0.00015"}, {0.0001f, "1e-04"} /* just below 0.0001 as a float */,   {9999999.0f, "9999999"}, {2.0f / 3, "0.666667"},
      {0.00005f, "5e-05"},     {10000000.0f, "1e+07"}, {12345678.0f, "1.23457e+07"}, {-3.25f, "-3.25"},
  };
  for (const auto& c : cases) EXPECT_EQ(kit::formatAverage(c.v), c.text) << c.v;
}

TEST(ExchangeSort, EqualKeysAreNeverExchangedDirectly) {
  // Totals 1, 1, 2 sorted largest first: the first moves past the second when
  // it is exchanged with the third, so the order is third, second, first.
  std::vector<std::pair<char, int>> v = {{'a', 1}, {'b', 1}, {'c', 2}};
  kit::exchangeSort(v, [](auto& x, auto& y) { return x.second < y.second; });
  EXPECT_EQ(std::string() + v[0].first + v[1].first + v[2].first, "cba");
  // A stable sort would keep a before b: A(4.5) B(4.5) C(5) gives C, B, A.
  std::vector<std::pair<char, float>> w = {{'A', 4.5f}, {'B', 4.5f}, {'C', 5.f}};
  kit::exchangeSort(w, [](auto& x, auto& y) { return x.second < y.second; });
  EXPECT_EQ(std::string() + w[0].first + w[1].first + w[2].first, "CBA");
}

TEST(Cp866, TableAgreesWithIconv) {
  iconv_t cd = iconv_open("UTF-8", "CP866");
  ASSERT_NE(cd, (iconv_t)-1);
  for (int c = 0; c < 256; ++c) {
    char in[1] = {char(c)}, out[8];
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), size_t(-1)) << c;
    std::string expect(out, op);
    std::string got;
    kit::appendUtf8(got, kit::cp866ToUnicode(static_cast<unsigned char>(c)));
    EXPECT_EQ(got, expect) << c;
    EXPECT_EQ(kit::unicodeToCp866(kit::cp866ToUnicode(static_cast<unsigned char>(c))), c);
  }
  iconv_close(cd);
  EXPECT_EQ(kit::utf8ToCp866("\xE2\x82\xAC"), "?");  // no euro sign in the code page
}

std::u32string decoded(const std::string& bytes) {
  kit::Utf8Decoder dec;
  std::u32string out;
  for (unsigned char b : bytes) {
    char32_t u[2];
    int n = dec.feed(b, u);
    out.append(u, u + n);
  }
  if (dec.midSequence()) out += U'#';  // cut short by the end
  return out;
}

TEST(Utf8Decoder, TakesOnlyWellFormedSequences) {
  const char32_t R = kit::Utf8Decoder::kRefused;
  struct {
    const char* bytes;
    std::u32string code;
  } cases[] = {
      {"a/", U"a/"},
      {"\xD0\x90\xD1\x8F", U"\u0410\u044F"},                        // А я
      {"\xC2\x80\xDF\xBF", U"\u0080\u07FF"},                        // the ends of two bytes
      {"\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF", U"\u0800\u20AC\uFFFF"},  // three bytes
      {"\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},              // around the surrogates
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", U"\U00010000\U0010FFFF"},
      // overlong forms: every byte refused, nothing arrives as '/'
      {"\xC0\xAF", {R, R}},
      {"\xC1\xBF", {R, R}},
      {"\xE0\x80\xAF", {R, R, R}},
      {"\xE0\x9F\xBF", {R, R, R}},
      {"\xF0\x80\x80\xAF", {R, R, R, R}},
      {"\xF0\x8F\xBF\xBF", {R, R, R, R}},
      // surrogates and beyond U+10FFFF
      {"\xED\xA0\x80", {R, R, R}},
      {"\xED\xBF\xBF", {R, R, R}},
      {"\xF4\x90\x80\x80", {R, R, R, R}},
      {"\xF5\x80\x80\x80", {R, R, R, R}},
      {"\xFF\xFE", {R, R}},
      // stray continuations; a sequence cut short by the next character,
      // which still arrives
      {"\x80\xBF" "a", {R, R, U'a'}},
      {"\xD0" "a\x90", {R, U'a', R}},
      {"\xE2\x82\xD0\x90", {R, U'\u0410'}},
      {"\xF0\x9F\x98", U"#"},
  };
  for (const auto& c : cases) EXPECT_EQ(decoded(c.bytes), c.code) << ::testing::PrintToString(std::string(c.bytes));
  EXPECT_EQ(kit::utf8ToCp866("a\xC0\xAF\xD0\x90\xE2"), "a??\x80?");  // А is 0x80
}

TEST(TextReader, ReadsColumnsNumbersAndWordsAcrossCrLf) {
  kit::TextReader in;
  in.openText("  12abc def   7\r\nword2 -5\r\n\r\n");
  long v;
  std::string s;
  ASSERT_EQ(in.number(v, true), kit::TextReader::Ok);
  EXPECT_EQ(v, 12);
  ASSERT_EQ(in.column(s, 9), kit::TextReader::Ok);
  EXPECT_EQ(s, "abc def  ");
  ASSERT_EQ(in.number(v, false), kit::TextReader::Ok);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(in.number(v, false), kit::TextReader::Bad);  // a line end where the number should be
  std::string w;
  ASSERT_EQ(in.word(w), kit::TextReader::Ok);
  EXPECT_EQ(w, "word2");
  EXPECT_EQ(in.line(), 2);
  ASSERT_EQ(in.number(v, false), kit::TextReader::Ok);
  EXPECT_EQ(v, -5);
  ASSERT_EQ(in.column(s, 5), kit::TextReader::Ok);
  EXPECT_EQ(s, "");  // a column stops at the line end
  EXPECT_TRUE(in.onlyBlanksLeft());
  EXPECT_EQ(in.number(v, true), kit::TextReader::End);
  EXPECT_FALSE(in.open("/"));
  EXPECT_FALSE(in.open("/no/such/file"));

  kit::TextReader bad;
  bad.openText(std::string("x1 a\0b", 7));
  EXPECT_EQ(bad.number(v, true), kit::TextReader::Bad);
  bad.skipOne();
  ASSERT_EQ(bad.number(v, false), kit::TextReader::Ok);
  EXPECT_EQ(bad.word(w), kit::TextReader::Bad);  // a NUL is no text
  bad.openText("1234567890123456789");
  EXPECT_EQ(bad.number(v, true), kit::TextReader::Bad);  // beyond any field

  kit::TextReader ends;
  ends.openText("5 \t\r\n6x\n");
  ASSERT_EQ(ends.number(v, true), kit::TextReader::Ok);
  EXPECT_TRUE(ends.endOfLine());  // blanks, a tab and a stray CR before the line end
  EXPECT_EQ(ends.line(), 2);
  ASSERT_EQ(ends.number(v, true), kit::TextReader::Ok);
  EXPECT_FALSE(ends.endOfLine());
}

TEST(TextReader, ReadsAFileInBlocksWithLineEndsAcrossTheirBorders) {
  std::string dir = e2e::tempDir();
  // Lines of every length around the block size put a CR LF across a border.
  std::string text, want;
  for (int i = 0; i < 40000; ++i) {
    std::string line = std::to_string(i) + std::string(std::size_t(i % 7), 'x');
    text += line + "\r\n";
    want += line + "\n";
  }
  e2e::writeFile(dir + "/big.txt", text + "lone\rcr");
  kit::TextReader in;
  ASSERT_TRUE(in.open(dir + "/big.txt"));
  std::string got, s;
  while (!in.atEnd()) {
    ASSERT_EQ(in.column(s, 100), kit::TextReader::Ok);
    got += s;
    if (!in.atEnd()) {
      got += '\n';
      in.skipOne();
    }
  }
  EXPECT_EQ(got, want + "lone\rcr");
  EXPECT_EQ(in.line(), 40001);
  EXPECT_EQ(in.readError(), 0);
  std::filesystem::remove_all(dir);
}

TEST(ReplaceFile, KeepsPermissionsAndNeverHalfWrites) {
  std::string dir = e2e::tempDir();
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  auto text = [](std::string t) {
    return [t](int fd, int& err) {
      if (write(fd, t.data(), t.size()) == ssize_t(t.size())) return true;
      err = errno;
      return false;
    };
  };
  e2e::writeFile("data.txt", "old\r\n");
  chmod("data.txt", 0640);
  std::string err;
  ASSERT_TRUE(kit::replaceFile("data.txt", text("new\r\n"), err)) << err;
  EXPECT_EQ(e2e::readFile("data.txt"), "new\r\n");
  struct stat st;
  stat("data.txt", &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(e2e::files("."), std::vector<std::string>{"data.txt"});

  // A writer that fails leaves the old file and no new one.
  EXPECT_FALSE(kit::replaceFile("data.txt", [](int, int& e) { e = ENOSPC; return false; }, err));
  EXPECT_EQ(err, kit::errorText(ENOSPC));
  EXPECT_EQ(e2e::readFile("data.txt"), "new\r\n");
  EXPECT_EQ(e2e::files("."), std::vector<std::string>{"data.txt"});

  if (geteuid() != 0) {  // root writes anywhere
    chmod(".", 0555);
    EXPECT_FALSE(kit::replaceFile("data.txt", text("lost?"), err));
    EXPECT_FALSE(err.empty());
    chmod(".", 0755);
    EXPECT_EQ(e2e::readFile("data.txt"), "new\r\n");
  }
  EXPECT_FALSE(kit::replaceFile("missing-dir/data.txt", text("x"), err));
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

}  // namespace
