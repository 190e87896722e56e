// Text files in UTF-8 as well as in code page 866: the encoding decided per
// file, UTF-8 read character by character as code page 866, characters the
// code page has no place for refused with their line, and what is written
// back (the data file, the result file) in the file's own encoding.
#include "cp.h"
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "cp866.h"
#include "e2e.h"
#include "fake_keys.h"
#include "layout.h"
#include "prompts.h"
#include "store.h"
#include "textout.h"
#include "textreader.h"

namespace {

using Enc = kit::TextEncoding;
const Enc kCp866{false, false};
const Enc kUtf8{true, false};
const Enc kUtf8Bom{true, true};
const std::string kBom = kit::kUtf8Bom;

std::string utf8(const char8_t* s) { return e2e::u8s(s); }

// Everything the reader gives, line ends as "\n" (lines up to a megabyte).
std::string readAll(kit::TextReader& in) {
  std::string got, s;
  while (!in.atEnd()) {
    EXPECT_EQ(in.column(s, 1 << 20), kit::TextReader::Ok);
    got += s;
    if (!in.atEnd()) {
      got += '\n';
      in.skipOne();
    }
  }
  return got;
}

TEST(Utf8Text, TheEncodingIsDecidedOnTheWholeText) {
  struct Case {
    const char* what;
    std::string bytes;
    Enc enc;
    std::string text;  // as read, code page 866
  };
  const std::string cpLine = "Гайка М8 1021\r\n"_cp;
  const Case cases[] = {
      {"code page 866", cpLine + cpLine, kCp866, "Гайка М8 1021\nГайка М8 1021\n"_cp},
      {"UTF-8", utf8(u8"Гайка М8 1021\r\nЁж №5 ░\r\n"), kUtf8, "Гайка М8 1021\nЁж №5 ░\n"_cp},
      {"ASCII only reads the same either way", "Bolt 12\r\n", kCp866, "Bolt 12\n"},
      {"a byte-order mark", kBom + "Bolt 12\r\n", kUtf8Bom, "Bolt 12\n"},
      {"a byte-order mark and Cyrillic", kBom + utf8(u8"Болт\r\n"), kUtf8Bom, "Болт\n"_cp},
      {"a byte-order mark alone", kBom, kUtf8Bom, ""},
      // "раб" in code page 866 is a well-formed UTF-8 sequence; the rest is not
      {"code page 866 that begins like UTF-8", "раб рабочий\r\n"_cp, kCp866, "раб рабочий\n"_cp},
      {"UTF-8 with one byte that is no UTF-8", utf8(u8"Болт\r\nГайка") + "\xFF\r\n", kCp866,
       utf8(u8"Болт\nГайка") + "\xFF\n"},
      {"UTF-8 cut short at the end", utf8(u8"Болт") + "\xD0", kCp866, utf8(u8"Болт") + "\xD0"},
      {"an overlong form is no UTF-8", "a\xC0\xAF", kCp866, "a\xC0\xAF"},
      {"empty", "", kCp866, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit::TextReader in;
    in.openText(c.bytes);
    EXPECT_EQ(in.encoding(), c.enc);
    EXPECT_EQ(readAll(in), c.text);
  }
}

TEST(Utf8Text, TheScanTellsWhatAReaderWouldTakeForUtf8WhereverTheBytesAreCut) {
  const std::pair<std::string, bool> cases[] = {
      {"Bolt 12\r\n", false},                       // ASCII only
      {utf8(u8"Болт 12\r\n"), true},                // Cyrillic in UTF-8
      {"Болт 12\r\n"_cp, false},                   // in code page 866
      {"  тХР 12\r\n"_cp, true},                    // code page 866 that is UTF-8 as well
      {"  тХ\r\nР 12\r\n"_cp, false},              // a line end inside the character
      {"я╗┐Bolt Ж\r\n"_cp, true},                   // the byte-order mark's bytes first, whatever follows
      {"Bolt я╗┐\r\n"_cp, true},                    // ... elsewhere: well-formed UTF-8 all the same
  };
  for (const auto& [bytes, utf8] : cases) {
    SCOPED_TRACE(bytes);
    kit::Utf8Scan whole, byByte;
    whole.feed(bytes.data(), bytes.size());
    for (char c : bytes) byByte.feed(&c, 1);
    EXPECT_EQ(whole.readAsUtf8(std::string_view(bytes).substr(0, 3)), utf8);
    EXPECT_EQ(byByte.readAsUtf8(std::string_view(bytes).substr(0, 3)), utf8);
    kit::TextReader in;
    in.openText(bytes);
    EXPECT_EQ(in.encoding().utf8, utf8);  // the reader decides alike
  }
}

TEST(Utf8Text, ColumnsCountCharactersAndLinesStayRight) {
  kit::TextReader in;
  in.openText(utf8(u8"   12Гайка М8   1021\r\n    3Дрель ударная 7\r\n"));
  ASSERT_EQ(in.encoding(), kUtf8);
  long v = 0;
  std::string s;
  ASSERT_EQ(in.number(v, true), kit::TextReader::Ok);
  ASSERT_EQ(in.column(s, 11), kit::TextReader::Ok);
  EXPECT_EQ(s, "Гайка М8   "_cp);
  ASSERT_EQ(in.number(v, false), kit::TextReader::Ok);
  EXPECT_EQ(v, 1021);
  EXPECT_TRUE(in.endOfLine());
  ASSERT_EQ(in.number(v, true), kit::TextReader::Ok);
  EXPECT_EQ(in.line(), 2);
  std::string w;
  ASSERT_EQ(in.word(w), kit::TextReader::Ok);
  EXPECT_EQ(w, "Дрель"_cp);
  ASSERT_EQ(in.column(s, 9), kit::TextReader::Ok);
  EXPECT_EQ(s, " ударная "_cp);
  ASSERT_EQ(in.number(v, false), kit::TextReader::Ok);
  EXPECT_EQ(v, 7);
}

TEST(Utf8Text, WhatIsNoCharacterOfTheCodePageMakesItsLineBadAndIsSaid) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string note;  // for line 2
  };
  const Case cases[] = {
      {"a character the code page has no place for", utf8(u8"Болт\r\nЦена 5€ x\r\n"),
       "В строке 2 стоит символ U+20AC, которого нет в кодовой странице 866.\n"_cp},
      {"a character beyond the first plane", utf8(u8"Болт\r\nБолт 😀\r\n"),
       "В строке 2 стоит символ U+1F600, которого нет в кодовой странице 866.\n"_cp},
      {"a byte-order mark inside the text", utf8(u8"Болт\r\nБолт \uFEFF\r\n"),
       "В строке 2 стоит символ U+FEFF, которого нет в кодовой странице 866.\n"_cp},
      {"a byte that is no UTF-8 after a byte-order mark", kBom + "Bolt\r\nBolt \xFF\r\n",
       "В строке 2 стоит байт FF, который не образует символа UTF-8.\n"_cp},
      {"a character cut short by the next one", kBom + "Bolt\r\nBolt \xE2\x82x\r\n",
       "В строке 2 стоят байты E2 82, которые не образуют символа UTF-8.\n"_cp},
      {"a character cut short by the end of the file", kBom + "Bolt\r\nBolt \xD0",
       "В строке 2 стоит байт D0, который не образует символа UTF-8.\n"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit::TextReader in;
    in.openText(c.bytes);
    EXPECT_TRUE(in.encoding().utf8);
    std::string s;
    ASSERT_EQ(in.column(s, 10), kit::TextReader::Ok);
    EXPECT_EQ(in.characterNote(1), "");
    EXPECT_TRUE(in.endOfLine());
    EXPECT_EQ(in.column(s, 10), kit::TextReader::Bad);  // never replaced silently
    EXPECT_EQ(in.line(), 2);
    EXPECT_EQ(in.characterNote(2), c.note);
  }
  // It stands for one character: the columns after it are where they were.
  kit::TextReader in;
  in.openText(utf8(u8"а€бв"));
  std::string s;
  EXPECT_EQ(in.column(s, 3), kit::TextReader::Bad);
  EXPECT_EQ(s, std::string("а"_cp) + '\0' + "б"_cp);
  ASSERT_EQ(in.column(s, 3), kit::TextReader::Ok);
  EXPECT_EQ(s, "в"_cp);
}

class Utf8Files : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir = e2e::tempDir();
};

TEST_F(Utf8Files, ABigFileIsReadInBlocksWithCharactersAcrossTheirBorders) {
  // Lines of every length put two-byte, three-byte characters and CR LF
  // pairs across the 64 KiB borders of the reading.
  std::string text, want;
  for (int i = 0; i < 30000; ++i) {
    std::u8string line = u8"Ж" + std::u8string(std::size_t(i % 5), u8'x') + u8"я░";
    for (int k = 0; k < i % 3; ++k) line += u8"ё";
    text += utf8(line.c_str()) + "\r\n";
    want += e2e::cp(line.c_str()) + "\n";
  }
  const std::string path = dir + "/big.txt";
  e2e::writeFile(path, text);
  kit::TextReader in;
  ASSERT_TRUE(in.open(path));
  EXPECT_EQ(in.encoding(), kUtf8);
  EXPECT_TRUE(readAll(in) == want);
  EXPECT_EQ(in.line(), 30001);
  EXPECT_EQ(in.readError(), 0);

  // A pipe is no text file: it may never end. It is refused at once, without
  // waiting for a writer.
  const std::string fifo = dir + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  kit::TextReader piped;
  EXPECT_FALSE(piped.open(fifo));
  EXPECT_EQ(piped.openError(), kit::kNotRegular);

  // The whole file decides, not its first block.
  const std::string ascii(200000, 'a');
  struct Case {
    std::string tail;
    Enc enc;
  };
  const Case cases[] = {{utf8(u8"Ж"), kUtf8}, {"Ж"_cp, kCp866}, {"", kCp866}};
  for (const Case& c : cases) {
    e2e::writeFile(path, ascii + c.tail);
    ASSERT_TRUE(in.open(path));
    EXPECT_EQ(in.encoding(), c.enc) << c.tail;
    EXPECT_TRUE(readAll(in) == ascii + (c.tail.empty() ? "" : "Ж"_cp)) << c.tail;
  }
}

TEST(Utf8Text, CodePageBytesAndCharactersConvertBothWays) {
  for (int c = 0; c < 256; ++c) {
    char u[3];
    std::string form(u, kit::utf8Form(static_cast<unsigned char>(c), u));
    EXPECT_EQ(form, kit::cp866ToUtf8(std::string(1, char(c)))) << c;
  }
  for (char32_t u : {U'\u20AC', U'\u0400', U'\u0450', U'\u0452', U'\u2501', U'\u00A1', U'\uFFFF', U'\U00010410'})
    EXPECT_EQ(kit::unicodeToCp866(u), -1) << unsigned(u);
  std::string s = "Болт"_cp;
  s += "Bolt №5 ┤"_cp;
  kit::recodeToUtf8(s, 4);
  EXPECT_EQ(s, "Болт"_cp + utf8(u8"Bolt №5 ┤"));
}

TEST_F(Utf8Files, TheResultFileIsWrittenInUtf8WhenToldAndAMarkOnlyBeforeText) {
  const std::string path = dir + "/rezult.rez";
  kit::TextOut out;
  out.open(path);
  out.setEncoding(kUtf8Bom);
  out.close();
  EXPECT_EQ(e2e::readFile(path), "");  // nothing written: no mark either

  out.open(path);
  out.setEncoding(kUtf8Bom);
  out << "Итого: 5 ╝\n"_cp;
  out.setEncoding(kUtf8Bom);  // told again: no second mark
  out << "ok\n";
  out.close();
  EXPECT_EQ(e2e::readFile(path), kBom + utf8(u8"Итого: 5 ╝\r\nok\r\n"));

  out.open(path);  // a new file is code page 866 again
  out << "Итого\n"_cp;
  out.close();
  EXPECT_EQ(e2e::readFile(path), "Итого\r\n"_cp);
}

// ---- the store: load and write-back ----

#pragma pack(push, 1)
struct Item {
  int16_t n;
  char name[11];
  int16_t qty;
};
#pragma pack(pop)

const kit::Layout<Item> kItem({kit::num(&Item::n).write(3), kit::col(&Item::name, 10).write(10),
                               kit::num(&Item::qty).write(5)},
                              "", true);

class Utf8Store : public Utf8Files {
 protected:
  using S = kit::GroupStore<Item, int16_t>;
  void SetUp() override {
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(old);
    Utf8Files::TearDown();
  }
  static S::Setup setup() {
    return {&kItem, [](const Item& r) { return r.n; }, kit::numberName};
  }
  static std::string writeBack(S& s) {
    int fd = ::open("back.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = 0;
    EXPECT_TRUE(s.writeLines(fd, err)) << err;
    close(fd);
    return e2e::readFile("back.txt");
  }
  std::filesystem::path old;
  ConsoleOnFakeKeys console;
};

// Lines as the write-back writes them, grouped by key.
const char8_t* const kLines =
    u8"  4  Гайка М8  500\r\n"
    u8"  4  Болт ░№5   35\r\n"
    u8"  7     Дрель    7\r\n";

TEST_F(Utf8Store, TheSameRecordsInEitherEncodingGiveTheSameGroupFilesAndComeBackInTheirOwn) {
  struct Case {
    std::string file;
    Enc enc;
  };
  const Case cases[] = {{e2e::cp(kLines), kCp866}, {utf8(kLines), kUtf8}, {kBom + utf8(kLines), kUtf8Bom}};
  std::string groups;  // the group files of the first case
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.enc.utf8) + ::testing::PrintToString(c.enc.bom));
    e2e::writeFile("data.txt", c.file);
    S s(setup());
    kit::LoadOutcome o = s.load("data.txt", false);
    EXPECT_EQ(o.count, 3);
    EXPECT_EQ(o.badLine, 0);
    EXPECT_EQ(o.encoding, c.enc);
    EXPECT_EQ(s.dataEncoding(), c.enc);
    std::string g = e2e::readFile("4.typ") + "|" + e2e::readFile("7.typ");
    if (groups.empty()) groups = g;
    EXPECT_EQ(g, groups);
    EXPECT_EQ(writeBack(s), c.file);
    s.removeFiles();
  }
  Item r{};
  std::memcpy(r.name, "Гайка М8"_cp, 8);
  EXPECT_EQ(groups.substr(2, sizeof r.name), std::string(r.name, sizeof r.name));  // held in code page 866
}

TEST_F(Utf8Store, AnAdditionFileInTheOtherEncodingLeavesTheDataFileItsOwn) {
  const std::string added = "  9      Пила   12\r\n"_cp;
  {
    e2e::writeFile("data.txt", e2e::cp(kLines));
    e2e::writeFile("add.txt", utf8(u8"  9      Пила   12\r\n"));
    S s(setup());
    ASSERT_EQ(s.load("data.txt", false).count, 3);
    kit::LoadOutcome o = s.load("add.txt", false);
    EXPECT_EQ(o.count, 1);
    EXPECT_EQ(o.encoding, kUtf8);
    EXPECT_EQ(writeBack(s), e2e::cp(kLines) + added);
    s.removeFiles();
  }
  {
    e2e::writeFile("data.txt", kBom + utf8(kLines));
    e2e::writeFile("add.txt", added);
    S s(setup());
    ASSERT_EQ(s.load("data.txt", false).count, 3);
    EXPECT_EQ(s.load("add.txt", false).count, 1);
    EXPECT_EQ(s.dataEncoding(), kUtf8Bom);
    EXPECT_EQ(writeBack(s), kBom + utf8(kLines) + utf8(u8"  9      Пила   12\r\n"));
    s.removeFiles();
  }
}

TEST_F(Utf8Store, CodePageLinesThatWouldReadAsUtf8AreWrittenBackInUtf8) {
  // "тХР" in code page 866 is the UTF-8 of "═"; the lone "Ж" (no UTF-8) keeps
  // the file in code page 866 until its record is deleted.
  const std::string kept = "  4       тХР   12\r\n"_cp, dropped = "  7         Ж    1\r\n"_cp;
  e2e::writeFile("data.txt", kept + dropped);
  S s(setup());
  ASSERT_EQ(s.load("data.txt", false).count, 2);
  EXPECT_EQ(s.dataEncoding(), kCp866);
  const std::string group = e2e::readFile("4.typ");
  EXPECT_EQ(writeBack(s), kept + dropped);
  ASSERT_EQ(s.rewrite(*s.find(7), [](const Item&) { return true; }), std::optional<long>(1));
  const std::string back = writeBack(s);
  EXPECT_EQ(back, utf8(u8"  4       тХР   12\r\n"));  // in code page 866 it would load as "═"
  s.removeFiles();

  e2e::writeFile("data.txt", back);
  S again(setup());
  ASSERT_EQ(again.load("data.txt", false).count, 1);
  EXPECT_EQ(again.dataEncoding(), kUtf8);
  EXPECT_EQ(e2e::readFile("4.typ"), group);  // the same record
  again.removeFiles();
}

TEST_F(Utf8Store, ALoadStopsAtACharacterOutsideTheCodePageAndSaysIt) {
  e2e::writeFile("data.txt", utf8(u8"  4Гайка М8     500\r\n  4Болт €5       35\r\n  7     Дрель     7\r\n"));
  S s(setup());
  kit::LoadOutcome o = s.load("data.txt", false);
  EXPECT_EQ(o.count, 1);
  EXPECT_EQ(o.badLine, 2);
  EXPECT_EQ(o.badText, "В строке 2 стоит символ U+20AC, которого нет в кодовой странице 866.\n"_cp);
  s.removeFiles();

  // A line bad for another reason has no such note.
  e2e::writeFile("data.txt", utf8(u8"  4Гайка М8     500\r\n  4Болт         x\r\n"));
  S t(setup());
  o = t.load("data.txt", false);
  EXPECT_EQ(o.badLine, 2);
  EXPECT_EQ(o.badText, "");
  t.removeFiles();
}

TEST_F(Utf8Store, AnEntryFileSaysTheCharacterWhereItStops) {
  kit::outRes.open("rezult.rez");
  e2e::writeFile("del.txt", utf8(u8"1 2\r\n3 №\r\n4\r\n"));
  e2e::writeFile("del2.txt", utf8(u8"1 2\r\n3 ½\r\n4\r\n"));
  std::vector<long> seen;
  long v = 0;
  auto read = [&](kit::TextReader& in, long&) { return in.number(v, true); };
  auto apply = [&] {
    seen.push_back(v);
    return true;
  };
  EXPECT_TRUE(kit::applyFile("del.txt", "удаления"_cp, read, {.take = apply}));
  EXPECT_EQ(seen, (std::vector<long>{1, 2, 3}));  // № has a place in the code page: a plain bad entry
  seen.clear();
  EXPECT_TRUE(kit::applyFile("del2.txt", "удаления"_cp, read, {.take = apply}));
  EXPECT_EQ(seen, (std::vector<long>{1, 2, 3}));
  kit::outRes.close();
  EXPECT_EQ(e2e::readTextFile("rezult.rez"),
            "Ошибка в строке 2 файла удаления: чтение прекращено.\n"
            "Ошибка в строке 2 файла удаления: чтение прекращено.\n"
            "В строке 2 стоит символ U+00BD, которого нет в кодовой странице 866.\n"_cp);
}

}  // namespace
