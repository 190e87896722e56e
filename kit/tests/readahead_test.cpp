// Records read ahead in pieces by helper threads, against the same text read
// one record after another: the same records in the same order, the same
// faulty line, column, reason and character note, for layouts of every kind
// (records across line ends, a column first, words on one line, the rest of
// a line) and texts with blank lines, records cut by line ends, faults,
// characters of no code page and lines longer than a piece.
#include "cp.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "in_folder.h"
#include "lanes.h"
#include "layout.h"
#include "readahead.h"
#include "sys.h"
#include "textreader.h"

namespace {

#pragma pack(push, 1)
struct R {
  int16_t a;
  char t[9];
  int32_t b;
  char u[7];
  int16_t c;
};
#pragma pack(pop)

bool digitsOnly(std::string_view v) { return v.find_first_not_of("0123456789") == std::string_view::npos; }

// One layout of each kind the programs have.
struct Kind {
  const char* name;
  kit::Layout<R> layout;
};
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> k = {
      {"number first, records across line ends",
       kit::Layout<R>({kit::num(&R::a).write(5), kit::col(&R::t, 8).write(8), kit::num(&R::b).write(6),
                       kit::col(&R::u, 6).write(6), kit::num(&R::c).write(4)},
                      nullptr, false)},
      {"a column first, words on its line, one record a line",
       kit::Layout<R>({kit::col(&R::t, 8).write(8), kit::num(&R::a).write(3), kit::word(&R::u).onSameLine().write(7),
                       kit::num(&R::c).write(4)},
                      nullptr, true)},
      {"words and numbers across line ends",
       kit::Layout<R>({kit::word(&R::t).write(9), kit::word(&R::u).write(7).spacedWhenFull(),
                       kit::num(&R::b).acrossLines().asWord().write(6).spacedWhenFull(),
                       kit::num(&R::c).acrossLines().asWord().write(5)},
                      nullptr, false)},
      {"a column first and a number after line ends",
       kit::Layout<R>({kit::col(&R::t, 8).write(8), kit::num(&R::b).acrossLines().write(7),
                       kit::col(&R::u, 4).write(4).check(digitsOnly), kit::num(&R::a).write(4)},
                      nullptr, true)},
      {"a number and the rest of the line",
       kit::Layout<R>({kit::num(&R::a).write(4), kit::rest(&R::t).write(9)}, nullptr, false)},
  };
  return k;
}

// A text of random records in the kind's layout, with what files hold:
// blank lines, blanks, tabs, LF and CR LF, records cut by line ends, now and
// then a fault, a NUL, a word too long, a very long line, no last line end.
std::string randomText(std::mt19937& rng, std::size_t kindIndex, bool utf8, bool faults, bool seedsUnreadable = false) {
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  const char* letters[] = {"ab", "Q", "xyz", "\x8f\xe0", "\xa8\xad", "k9", "zz"};
  auto word = [&](int most) {
    std::string w;
    int n = 1 + pick(most);
    while (int(w.size()) < n) w += letters[pick(7)];
    return w.substr(0, std::size_t(n));
  };
  auto fixed = [&](int width) {
    std::string w = pick(5) == 0 ? std::string(" ") + word(width - 2) : word(width);
    if (int(w.size()) > width) w.resize(std::size_t(width));
    return w + std::string(std::size_t(width) - w.size(), ' ');
  };
  auto num = [&](int most) { return std::to_string(pick(most)); };
  auto end = [&] { return pick(4) == 0 ? std::string("\n") : std::string("\r\n"); };
  auto gap = [&] { return pick(6) == 0 ? end() : std::string(1 + std::size_t(pick(2)), ' '); };
  std::string s;
  const int records = 5 + pick(120);
  for (int i = 0; i < records; ++i) {
    if (pick(12) == 0) s += std::string(std::size_t(pick(3)), ' ') + end();  // a blank line
    std::string r;
    switch (kindIndex) {
      case 0:
        r = num(30000) + fixed(8) + num(99999) + gap() + fixed(6) + (pick(3) ? " " : gap()) + num(999);
        break;
      case 1:
        r = fixed(8) + num(99) + " " + word(6) + "  " + num(999);
        break;
      case 2:
        r = word(8) + gap() + word(6) + gap() + num(99999) + gap() + num(9999);
        break;
      case 3:
        r = fixed(8) + (pick(5) ? " " : end()) + num(999999) + std::to_string(1000 + pick(9000)) + num(999);
        break;
      default:
        r = num(9999) + " " + word(12);
        break;
    }
    if (faults && pick(60) == 0) {
      switch (pick(5)) {
        case 0: r.insert(std::size_t(pick(int(r.size()))), "#"); break;
        case 1: r.insert(std::size_t(pick(int(r.size()))), std::string(1, '\0')); break;
        case 2: r = word(2) + " 99999999999999999999"; break;
        case 3: r.resize(std::size_t(pick(int(r.size())))); break;
        default: r += " " + word(30); break;
      }
    }
    if (pick(40) == 0) r += std::string(std::size_t(200 + pick(400)), ' ');  // longer than some pieces
    s += r + (pick(8) == 0 ? std::string(" \t") : std::string()) + end();
  }
  if (pick(3) == 0) s += std::string(std::size_t(pick(4)), ' ') + end();
  if (pick(4) == 0 && !s.empty()) s.pop_back();  // the last line end cut
  if (utf8) {
    std::string u = s;
    kit::recodeToUtf8(u, 0);
    // A byte-order mark makes it UTF-8 whatever bytes it holds.
    const bool bom = pick(2) == 0;
    if (seedsUnreadable)  // characters of no code page, or bytes of no character, late, after a line end
      for (int n = 1 + pick(6); n > 0; --n) {
        std::size_t at = u.find('\n', u.size() / 2 + std::size_t(pick(int(u.size() / 2))));
        if (at != std::string::npos) u.insert(at + 1, bom && pick(2) ? "\xff" : "\xe2\x98\x83");
      }
    if (bom) u.insert(0, "\xef\xbb\xbf");
    return u;
  }
  return s;
}

struct Outcome {
  std::vector<std::string> records;
  kit::RecordsRead read;
};

Outcome readAll(const std::string& path, const kit::LayoutBase& layout, long stopAfter) {
  kit::TextReader in;
  EXPECT_TRUE(in.open(path));
  Outcome o;
  R r{};
  // What prepare() finds ahead comes back with its record: here the record's bytes reversed.
  kit::RecordSink sink{.take =
                           [&](const void* ahead) {
                             std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
                             EXPECT_EQ(std::string(bytes.rbegin(), bytes.rend()),
                                       std::string(static_cast<const char*>(ahead), sizeof r));
                             o.records.push_back(bytes);
                             return stopAfter < 0 || long(o.records.size()) < stopAfter;
                           },
                       .prepare =
                           [](void* rec, void* ahead) {
                             const char* b = static_cast<const char*>(rec);
                             std::reverse_copy(b, b + sizeof(R), static_cast<char*>(ahead));
                           },
                       .aheadBytes = sizeof(R)};
  o.read = kit::readRecords(in, layout, &r, sizeof r, sink);
  return o;
}

std::string shown(const Outcome& o) {
  const kit::RecordsRead& r = o.read;
  return std::to_string(o.records.size()) + " records, how " + std::to_string(int(r.how)) + ", bad line " +
         std::to_string(r.badLine) + " at " + std::to_string(r.fault.line) + ":" + std::to_string(r.fault.column) +
         " [" + r.fault.reason + "] field [" + r.fault.field + "] character " + std::to_string(r.fault.character) +
         " note [" + r.badText + "] error " + std::to_string(r.readError);
}

class ReadAhead : public InFolder {
 protected:
  void TearDown() override {
    kit::setReadPieces(kit::kPieceBytes, kit::kLongestPieceLine);
    kit::setHelperThreads(helpers_);
    kit::sys::calls() = kit::sys::real();
    InFolder::TearDown();
  }
  unsigned helpers_ = kit::helperThreads();
};

TEST_F(ReadAhead, GivesWhatReadingOneRecordAfterAnotherGives) {
  int differing = 0, faulty = 0;
  for (std::size_t k = 0; k < kinds().size(); ++k) {
    const kit::LayoutBase& layout = kinds()[k].layout;
    for (unsigned seed = 1; seed <= 160; ++seed) {
      std::mt19937 rng(seed * 7919u + unsigned(k));
      const bool utf8 = seed % 4 == 0;
      std::string text = randomText(rng, k, utf8, seed % 3 == 1, seed % 3 == 2);
      {
        std::ofstream f("data.txt", std::ios::binary);
        f << text;
      }
      const long stopAfter = seed % 11 == 0 ? long(rng() % 40) : -1;
      kit::setReadPieces(0, 0);
      Outcome one = readAll("data.txt", layout, stopAfter);
      const std::size_t piece = 1 + rng() % 300;
      kit::setReadPieces(piece, piece + rng() % 700);
      kit::setHelperThreads(unsigned(rng() % 4));
      Outcome pieces = readAll("data.txt", layout, stopAfter);
      if (one.read.how == kit::RecordsRead::Bad) ++faulty;
      const bool same = one.records == pieces.records && shown(one) == shown(pieces);
      if (!same && ++differing <= 5)
        ADD_FAILURE() << kinds()[k].name << ", seed " << seed << ", pieces of " << piece << " bytes, "
                      << kit::helperThreads() << " helpers:\n  one by one: " << shown(one)
                      << "\n  in pieces:  " << shown(pieces);
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(faulty, 50);  // the faults are met, not only clean files
}

TEST_F(ReadAhead, AFileThatCannotBeReadToItsEndIsSaid) {
  const kit::LayoutBase& layout = kinds()[2].layout;  // every line end may stand between its fields
  std::mt19937 rng(5);
  std::string text;
  while (text.size() < 200000) text += randomText(rng, 2, false, false) + "\r\n";
  {
    std::ofstream f("data.txt", std::ios::binary);
    f << text;
  }
  kit::setReadPieces(0, 0);
  Outcome whole = readAll("data.txt", layout, -1);
  ASSERT_EQ(whole.read.how, kit::RecordsRead::End) << shown(whole);
  ASSERT_EQ(whole.read.readError, 0);
  for (int failAt : {1, 2, 3, 4, 5}) {  // the file takes four reads and one more to find its end
    for (std::size_t piece : {std::size_t(0), std::size_t(4096), std::size_t(64 * 1024)}) {
      kit::setReadPieces(piece, kit::kLongestPieceLine);
      static int calls, at;
      calls = 0;
      at = failAt;
      kit::sys::calls().read = [](int fd, void* b, std::size_t n) -> ssize_t {
        if (++calls == at) {
          errno = EIO;
          return -1;
        }
        return kit::sys::real().read(fd, b, n);
      };
      Outcome o = readAll("data.txt", layout, -1);
      kit::sys::calls() = kit::sys::real();
      EXPECT_EQ(o.read.readError, EIO) << "read " << failAt << " failing, pieces of " << piece;
      ASSERT_LE(o.records.size(), whole.records.size());
      EXPECT_TRUE(std::equal(o.records.begin(), o.records.end(), whole.records.begin()))
          << "the records before the failure are the file's first ones";
    }
  }
}

// A record running over the first piece's end sends the reading back to one
// record after another; a fault comes before the end of what was read ahead,
// and the read after that fails. The fault is the same as without pieces,
// and the failure met reading ahead is said as well.
TEST_F(ReadAhead, AFailureMetReadingAheadIsSaidAfterTheTextIsGivenBack) {
  const kit::LayoutBase& layout = kinds()[2].layout;  // words and numbers across line ends
  std::string text;
  const std::size_t piece = 16 * 1024;
  for (int i = 0; text.size() < 200000; ++i) {  // lines of 16 bytes
    if (text.size() == piece - 16)
      text += "ab cd 1234     \n5678           \n";  // this record runs over the piece's last line end
    else if (i == 1100)
      text += "ab cd x        \n";  // no number: the file stops here
    else
      text += "ab cd 1234 5678\n";
  }
  {
    std::ofstream f("data.txt", std::ios::binary);
    f << text;
  }
  kit::setReadPieces(0, 0);
  Outcome one = readAll("data.txt", layout, -1);
  ASSERT_EQ(one.read.how, kit::RecordsRead::Bad);
  ASSERT_EQ(one.read.badLine, 1102);  // the record over two lines counts one more
  kit::setReadPieces(piece, piece);
  kit::setHelperThreads(3);  // pieces in flight reach past the first 64 KB read
  static int calls;
  calls = 0;
  kit::sys::calls().read = [](int fd, void* b, std::size_t n) -> ssize_t {
    if (++calls == 2) {
      errno = EIO;
      return -1;
    }
    return kit::sys::real().read(fd, b, n);
  };
  Outcome pieces = readAll("data.txt", layout, -1);
  kit::sys::calls() = kit::sys::real();
  EXPECT_EQ(one.records, pieces.records);
  EXPECT_EQ(pieces.read.how, kit::RecordsRead::Bad);
  EXPECT_EQ(pieces.read.badLine, one.read.badLine);
  EXPECT_EQ(pieces.read.fault.reason, one.read.fault.reason);
  EXPECT_EQ(one.read.readError, 0);          // one record after another never gets there
  EXPECT_EQ(pieces.read.readError, EIO);     // read ahead, it is met and said
}

TEST(Lanes, GivesJobsBackInTheOrderHandedOut) {
  for (unsigned helpers : {0u, 1u, 4u}) {
    std::vector<long> in(5), out(5);
    kit::Lanes lanes(in.size(), helpers, [&](std::size_t slot) { out[slot] = in[slot] * in[slot]; });
    std::vector<long> got;
    for (long i = 0; i < 1000; ++i) {
      if (lanes.full()) {
        got.push_back(out[lanes.oldest()]);
        lanes.release();
      }
      in[lanes.nextSlot()] = i;
      lanes.hand();
    }
    while (!lanes.idle()) {
      got.push_back(out[lanes.oldest()]);
      lanes.release();
    }
    ASSERT_EQ(got.size(), 1000u);
    for (long i = 0; i < 1000; ++i) ASSERT_EQ(got[std::size_t(i)], i * i) << helpers << " helpers";
  }
}

TEST(Lanes, AHelpersFailureReachesTheHandingThread) {
  kit::Lanes lanes(2, 2, [](std::size_t) { throw std::runtime_error("no room"); });
  lanes.hand();
  EXPECT_THROW(lanes.oldest(), std::runtime_error);
  lanes.release();
}

}  // namespace
