// Large data files end to end: the write-back of a file whose warehouses come
// back in many separated runs, thousands of warehouses with few files open,
// and a warehouse of more records than a 16-bit count holds. The expected
// files and tables are computed here from the generated records.
#include "cp.h"
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "depot_run.h"
#include "e2e.h"

namespace {

struct Good {
  int ns;
  std::string name, firm;  // code page 866, no blanks at either end
  int art, kolvo, price;
};

// The line the write-back gives a record: 5, 14, 5, 16, 5, 6 characters.
std::string canonical(const Good& g) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%5d%14s%5d%16s%5d%6d\r\n", g.ns, g.name.c_str(), g.art, g.firm.c_str(), g.kolvo,
                g.price);
  return buf;
}

// A text of 1 to `most` letters (Latin, Cyrillic capitals and small letters
// of the code page), with a blank inside now and then.
std::string text(std::mt19937& rnd, std::size_t most) {
  static const std::string letters = [] {
    std::string s = "ABCxyzQq";
    for (int c = 0x80; c <= 0xAF; c += 3) s += char(c);
    for (int c = 0xE0; c <= 0xEF; c += 2) s += char(c);
    return s;
  }();
  std::size_t n = 1 + rnd() % most;
  std::string t;
  for (std::size_t i = 0; i < n; ++i) t += letters[rnd() % letters.size()];
  if (n >= 3 && rnd() % 4 == 0) t[1 + rnd() % (n - 2)] = ' ';
  return t;
}

Good randomGood(std::mt19937& rnd, int ns) {
  return {ns,
          text(rnd, 14),
          text(rnd, 16),
          int(rnd() % 65536) - 32768,
          int(rnd() % 65536) - 32768,
          int(rnd() % 32768)};
}

// The same record as a user may have typed it: the number without padding or
// with blanks before it, the columns of 14 and 16 characters right after the
// number before them with their text anywhere inside, blanks and tabs before
// the other numbers, blanks at the end of a line, LF or CR LF, blank lines.
std::string loose(std::mt19937& rnd, const Good& g) {
  auto inColumn = [&](const std::string& t, std::size_t width) {
    std::size_t before = rnd() % (width - t.size() + 1);
    return std::string(before, ' ') + t + std::string(width - t.size() - before, ' ');
  };
  auto gap = [&] { return std::string(1 + rnd() % 3, rnd() % 5 == 0 ? '\t' : ' '); };
  std::string l = std::string(rnd() % 3, ' ') + std::to_string(g.ns) + inColumn(g.name, 14) + gap() +
                  std::to_string(g.art) + inColumn(g.firm, 16) + gap() + std::to_string(g.kolvo) + gap() +
                  std::to_string(g.price) + std::string(rnd() % 2, ' ');
  l += rnd() % 3 == 0 ? "\n" : "\r\n";
  if (rnd() % 50 == 0) l += "\r\n";
  return l;
}

class Large : public depot_test::DepotRun {};

TEST_F(Large, TheWriteBackGroupsEveryRunOfEveryWarehouseInOrder) {
  std::mt19937 rnd(2024);
  std::vector<Good> goods;
  while (goods.size() < 200000) {  // runs of 1 to 40 records of one of 300 warehouses
    int ns = 1 + int(rnd() % 300);
    for (std::size_t n = 1 + rnd() % 40; n > 0 && goods.size() < 200000; --n) goods.push_back(randomGood(rnd, ns));
  }
  std::string data;
  for (const Good& g : goods) data += loose(rnd, g);
  useData(data);

  std::vector<int> firstSeen;
  std::map<int, std::string> lines;
  for (const Good& g : goods) {
    if (!lines.count(g.ns)) firstSeen.push_back(g.ns);
    lines[g.ns] += canonical(g);
  }
  std::string want;
  for (int ns : firstSeen) want += lines[ns];

  run("\x1b");
  EXPECT_TRUE(this->data() == want) << "the written file differs from the records grouped by warehouse";
  EXPECT_EQ(result(), "");
}

TEST_F(Large, ThousandsOfWarehousesLoadAndWriteBackUnchangedWithFewFilesOpen) {
  std::mt19937 rnd(7);
  std::vector<int> keys;
  for (int k = 1; k <= 5000; ++k) keys.push_back(k * 6 - 3);  // up to 29997
  std::shuffle(keys.begin(), keys.end(), rnd);
  std::string data;
  for (int ns : keys)
    for (int i = 0; i < 3; ++i) data += canonical(randomGood(rnd, ns));
  useData(data);

  // The program may hold only a few files open at once, whatever the number
  // of warehouses.
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  struct rlimit few = old;
  few.rlim_cur = 32;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  e2e::Run r = e2e::run(PROGRAM_PATH, dir, "goods.dat\n\x1b", 60);
  setrlimit(RLIMIT_NOFILE, &old);

  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_TRUE(this->data() == data) << "the file came back changed";
}

TEST_F(Large, AWarehouseOfMoreThan32767GoodsIsViewedWhole) {
  std::mt19937 rnd(11);
  std::set<std::string> names;  // distinct, so that the order of the table is the names' order
  std::vector<Good> goods;
  while (goods.size() < 40000) {
    Good g = randomGood(rnd, 7);
    if (names.insert(g.name).second) goods.push_back(g);
  }
  std::string data;
  for (const Good& g : goods) data += canonical(g);
  data += canonical(randomGood(rnd, 8));
  useData(data);

  run("1\n7\n \x1b");

  std::vector<Good> sorted = goods;
  std::sort(sorted.begin(), sorted.end(), [](const Good& a, const Good& b) { return a.name < b.name; });
  std::string want = depot_test::kHeader;
  for (const Good& g : sorted) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "\xBA%6d\xB3%15s \xB3%6d \xB3%16s\xB3%7d \xB3%6d\xBA\n", g.ns, g.name.c_str(), g.art,
                  g.firm.c_str(), g.kolvo, g.price);
    want += buf;
  }
  want += depot_test::kBottom;
  std::string got = result();
  EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 40000 + 6);
  EXPECT_TRUE(got == want) << "the table is not every good of the warehouse ordered by name";
  EXPECT_TRUE(this->data() == data);
}

}  // namespace
