// Record layouts (reader, writer, table row, entry checks) and the group
// store (every group-file operation, checked).
#include "cp.h"
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "e2e.h"
#include "fake_keys.h"
#include "in_folder.h"
#include "layout.h"
#include "shell.h"
#include "store.h"
#include "workfiles.h"

namespace {

#pragma pack(push, 1)
struct R {
  int16_t n;
  char name[6];
  int32_t big;
  char w[5];
  int16_t computed;
};
#pragma pack(pop)

// A number, a 5-character column right after it (written in 5), a 32-bit
// number, a word; a record ends with its line.
const kit::Layout<R> kLayout({kit::num(&R::n).write(4).cell("|", 3), kit::col(&R::name, 5).write(5).cell("|", 6),
                              kit::num(&R::big).write(7).cell("|", 7).zeroBlank(), kit::word(&R::w).write(5).cell(" |", 4),
                              kit::num(&R::computed).computed().cell("|", 2)},
                             "|", true);

R make(int16_t n, const char* name, int32_t big, const char* w) {
  R r{};
  r.n = n;
  std::strncpy(r.name, name, sizeof r.name - 1);
  r.big = big;
  std::strncpy(r.w, w, sizeof r.w - 1);
  return r;
}

std::string lineOf(const R& r) {
  std::string s;
  kLayout.writeLine(s, r);
  return s;
}

TEST(Layout, WritesFixedWidthLinesAndRowsFromTheColumns) {
  R r = make(12, "ab c", 0, "xyz");
  r.computed = 7;
  EXPECT_EQ(lineOf(r), "  12 ab c      0  xyz");
  std::ostringstream os;
  kLayout.row(os, r);
  EXPECT_EQ(os.str(), "| 12|  ab c|        | xyz| 7|\n");  // the 0 is a blank cell
  EXPECT_EQ(lineOf(make(-1234, "abcde", -123456, "wxyz")), "-1234abcde-123456 wxyz");  // full widths
}

TEST(Layout, ReadsWhatItWritesAndRefusesWhatCannotReadBack) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<kit::TextReader::Got> outcomes;
    long badLine;
  };
  using G = kit::TextReader::Got;
  const std::string ok = "  12 ab c      0  xyz";
  const std::vector<Case> cases = {
      {"two lines", ok + "\r\n" + ok + "\r\n", {G::Ok, G::Ok, G::End}, 0},
      {"no line end at the end", ok, {G::Ok, G::End}, 0},
      {"blank lines before a record and after the last", "\r\n\r\n" + ok + "\r\n  \r\n", {G::Ok, G::End}, 0},
      {"blanks and a tab after the last field", ok + " \t\r\n" + ok, {G::Ok, G::Ok, G::End}, 0},
      {"something after the last field", ok + " 5\r\n", {G::Bad}, 1},
      {"a 16-bit number beyond its field", "40000 ab c      0  xyz\r\n", {G::Bad}, 1},
      {"a 32-bit number beyond its field", "  12 ab c9999999999  xyz\r\n", {G::Bad}, 1},
      {"a letter where a number stands", ok + "\r\n  1x ab c      0  xyz\r\n", {G::Ok, G::Bad}, 2},
      {"a line cut short", "  12 ab c\r\n", {G::Bad}, 1},
      {"a NUL in a column", std::string("  12 a\0b c      0  xyz", 22), {G::Bad}, 1},
      {"a word longer than its field", "  12 ab c      0 vwxyz\r\n", {G::Bad}, 1},
  };
  for (const Case& c : cases) {
    kit::TextReader in;
    in.openText(c.text);
    for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
      R r;
      long bad = 0;
      EXPECT_EQ(kLayout.read(in, r, bad), c.outcomes[i]) << c.what << ", read " << i + 1;
      if (c.outcomes[i] == G::Ok) {
        EXPECT_EQ(lineOf(r), ok) << c.what;
      }
      if (c.outcomes[i] == G::Bad) {
        EXPECT_EQ(bad, c.badLine) << c.what;
      }
    }
  }
}

TEST(Layout, ARecordThatWouldNotWriteBackApartIsRefusedAtItsOwnLine) {
  // A word written whole, longer than its width, runs into the number after it.
  const kit::Layout<R> l({kit::word(&R::w).write(2), kit::num(&R::n).write(4)}, "", true);
  kit::TextReader in;
  in.openText("ab 12\r\nabcd 1234\r\nab 12\r\n");
  R r;
  long bad = 0;
  EXPECT_EQ(l.read(in, r, bad), kit::TextReader::Ok);
  EXPECT_EQ(l.read(in, r, bad), kit::TextReader::Bad);
  EXPECT_EQ(bad, 2);
}

TEST(Layout, RefusesTypedTextsThatWouldRunIntoTheNumberBeforeThem) {
  EXPECT_EQ(kLayout.refusal(&R::name, "1bcde"), kit::kGluedRefusal);
  EXPECT_EQ(kLayout.refusal(&R::name, "1bcd"), nullptr);   // a blank stands before it
  EXPECT_EQ(kLayout.refusal(&R::name, "abcde"), nullptr);  // no digit to run on
  EXPECT_EQ(kLayout.refusal(&R::w, "1234"), nullptr);      // after a column's blanks
}

class Store : public InFolder {
 protected:
  using S = kit::GroupStore<R, int16_t>;
  static S::Setup setup() {
    return {&kLayout, [](const R& r) { return r.n; }, kit::numberName};
  }
  std::vector<int> bigs(S& s, int pos) {
    std::vector<int> v;
    EXPECT_TRUE(s.forEach(pos, [&](const R& r) { v.push_back(r.big); }));
    return v;
  }
  ConsoleOnFakeKeys console;  // failures are said on the screen and wait for a key
};

TEST_F(Store, LoadsAppendsRewritesAndUpdatesGroupFiles) {
  e2e::writeFile("4.typ", "left from an earlier run");
  e2e::writeFile("in.txt", "   4 a         1 w\r\n   9 b         2 w\r\n   4 c         3 w\r\n   4 d        -4 w\r\n");
  std::vector<int> storedAt;
  S::Setup how = setup();
  how.onRead = [](R& r) { return r.big >= 0; };  // the program's own check
  how.onStored = [&](R&, int pos) { storedAt.push_back(pos); };
  S s(how);
  kit::LoadOutcome o = s.load("in.txt", false);
  EXPECT_TRUE(o.opened);
  EXPECT_EQ(o.count, 3);
  EXPECT_EQ(o.badLine, 0);
  EXPECT_FALSE(o.failed);
  EXPECT_EQ(storedAt, (std::vector<int>{0, 1, 0}));
  ASSERT_EQ(s.count(), 2);
  EXPECT_EQ(s.fileName(0), "4.typ");
  EXPECT_EQ(e2e::readFile("4.typ").size(), 2 * sizeof(R));  // made anew
  // The file found under its name is nobody's known file: kept, untouched.
  ASSERT_EQ(s.setAside().size(), 1u);
  const std::string aside = s.setAside()[0];
  EXPECT_EQ(aside.rfind("4.typ.kept-", 0), 0u) << aside;
  EXPECT_EQ(e2e::readFile(aside), "left from an earlier run");
  EXPECT_EQ(bigs(s, 0), (std::vector<int>{1, 3}));

  s.markUnchanged();
  ASSERT_TRUE(s.append(make(4, "e", 5, "w")));
  EXPECT_TRUE(s.changed());
  EXPECT_EQ(bigs(s, 0), (std::vector<int>{1, 3, 5}));  // a buffered append is read
  auto group = s.readGroup(0);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->size(), 3u);

  int seen = 0;
  auto changed = s.update(0, [&](R& r) {
    r.big += 10;
    return seen++ != 1;  // change the first and the third
  });
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(bigs(s, 0), (std::vector<int>{11, 3, 15}));

  s.markUnchanged();
  EXPECT_EQ(s.rewrite(0, [](const R& r) { return r.big == 99; }), 0);
  EXPECT_FALSE(s.changed());
  EXPECT_EQ(bigs(s, 0), (std::vector<int>{11, 3, 15}));  // unchanged, same order
  EXPECT_EQ(s.rewrite(0, [](const R& r) { return r.big != 3; }), 2);
  EXPECT_EQ(bigs(s, 0), (std::vector<int>{3}));
  EXPECT_FALSE(e2e::exists(kit::kScratchFile));

  int fd = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = 0;
  ASSERT_TRUE(s.writeLines(fd, err));
  close(fd);
  EXPECT_EQ(e2e::readFile("out.txt"), "   4    c      3    w\r\n   9    b      2    w\r\n");
  EXPECT_FALSE(s.damaged());

  e2e::writeFile("tmp.typ", "not ours");
  EXPECT_TRUE(s.removeFiles().empty());
  EXPECT_EQ(e2e::files("."), (std::vector<std::string>{aside, "in.txt", "out.txt", "tmp.typ"}));
}

TEST_F(Store, StopsAtABadLineAndKeepsWhatCameBefore) {
  e2e::writeFile("in.txt", "   4 a         1 w\r\n   4 b         x w\r\n   5 c         3 w\r\n");
  S s(setup());
  kit::LoadOutcome o = s.load("in.txt", false);
  EXPECT_EQ(o.count, 1);
  EXPECT_EQ(o.badLine, 2);
  EXPECT_FALSE(s.load("none.txt", false).opened);
  EXPECT_FALSE(s.load(".", false).opened);  // a folder is no data file

  // A record the file ends within is reported at its own line, also when
  // the file's last line end stands after it.
  using namespace std::literals;
  struct Case {
    std::string_view text;
    long line;
  };
  const std::string first = "   4 a         1 w\r\n";
  for (const Case& c : {Case{"   4 b         2\r\n"sv, 2}, Case{"   4 b         2"sv, 2},
                        Case{"   4 b         2\r\n\r\n  \r\n"sv, 2},
                        Case{"   4 b         2\r\n x\0\r\n"sv, 3}}) {  // a NUL stands in line 3
    kit::TextReader in;
    in.openText(first + std::string(c.text));
    R r;
    long bad = 0;
    ASSERT_EQ(kLayout.read(in, r, bad), kit::TextReader::Ok);
    EXPECT_EQ(kLayout.read(in, r, bad), kit::TextReader::Bad) << c.text;
    EXPECT_EQ(bad, c.line) << c.text;
  }
}

TEST_F(Store, EveryFailureOfAGroupFileIsSaidAndMarksTheStoreDamaged) {
  console.fe.type(std::string(20, 'k'));
  {
    // A folder where a group file should be made.
    std::filesystem::create_directory("7.typ");
    S s(setup());
    s.reportTo(kit::screenReports());
    EXPECT_FALSE(s.append(make(7, "a", 1, "w")));
    EXPECT_TRUE(s.damaged());
    EXPECT_NE(kit::screen().textUtf8().find("7.typ"), std::string::npos);
    s.removeFiles();
    EXPECT_TRUE(std::filesystem::is_directory("7.typ"));
  }
  {
    // A group file name beyond ASCII is said in the screen's code page.
    std::filesystem::create_directory(u8"Склад.typ");
    S::Setup how = setup();
    how.fileName = [](const int16_t&, int) { return std::string(e2e::u8s(u8"Склад.typ")); };
    S s(how);
    s.reportTo(kit::screenReports());
    EXPECT_FALSE(s.append(make(8, "a", 1, "w")));
    EXPECT_NE(kit::screen().textUtf8().find(e2e::u8s(u8"рабочего файла Склад.typ: ")), std::string::npos)
        << kit::screen().textUtf8();
    s.removeFiles();
  }
  {
    // A group file replaced by a link to a file elsewhere: never followed.
    e2e::writeFile("outside.txt", "keep");
    S s(setup());
    s.reportTo(kit::screenReports());
    ASSERT_TRUE(s.append(make(3, "a", 1, "w")));
    ASSERT_TRUE(s.flushAll());
    std::filesystem::remove("3.typ");
    std::filesystem::create_symlink("outside.txt", "3.typ");
    EXPECT_FALSE(s.append(make(3, "b", 2, "w")) && s.flushAll());
    EXPECT_FALSE(s.forEach(0, [](const R&) {}));
    EXPECT_TRUE(s.damaged());
    EXPECT_EQ(e2e::readFile("outside.txt"), "keep");
    s.removeFiles();
    EXPECT_TRUE(std::filesystem::is_symlink("3.typ"));  // not ours: left alone
    std::filesystem::remove("3.typ");
  }
  {
    // A group file replaced by a FIFO: said as another file in its place, never waited on.
    S s(setup());
    s.reportTo(kit::screenReports());
    ASSERT_TRUE(s.append(make(4, "a", 1, "w")));
    ASSERT_TRUE(s.flushAll());
    std::filesystem::remove("4.typ");
    ASSERT_EQ(mkfifo("4.typ", 0644), 0);
    EXPECT_FALSE(s.rewrite(0, [](const R&) { return true; }));
    EXPECT_TRUE(s.damaged());
    EXPECT_NE(kit::screen().textUtf8().find(e2e::u8s(u8"Ошибка рабочего файла 4.typ: на его месте другой файл.")),
              std::string::npos)
        << kit::screen().textUtf8();
    s.removeFiles();
    std::filesystem::remove("4.typ");
  }
  {
    // A group file cut in the middle of a record; a scratch file that is a link.
    S s(setup());
    s.reportTo(kit::screenReports());
    ASSERT_TRUE(s.append(make(2, "a", 1, "w")));
    ASSERT_TRUE(s.flushAll());
    truncate("2.typ", sizeof(R) - 3);
    EXPECT_FALSE(s.readGroup(0));
    EXPECT_TRUE(s.damaged());

    S t(setup());
    t.reportTo(kit::screenReports());
    ASSERT_TRUE(t.append(make(1, "a", 1, "w")));
    std::filesystem::create_symlink("outside.txt", kit::kScratchFile);
    EXPECT_EQ(t.rewrite(0, [](const R&) { return false; }), 0);  // the link is removed, not followed
    EXPECT_EQ(e2e::readFile("outside.txt"), "keep");
    EXPECT_EQ(t.readGroup(0)->size(), 1u);
    s.removeFiles();
    t.removeFiles();
  }
}

}  // namespace
