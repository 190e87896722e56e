// A group of more students than a 16-bit count holds, end to end: the
// ordering by average shows every student of every group once, largest
// average first.
#include "cp.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

// Marks with the average the table shows for them.
struct Marks {
  int d[4];
  double average;
  const char* text;
};
const Marks kMarks[] = {
    {{5, 5, 5, 5}, 5, "5"},         {{5, 4, 4, 4}, 4.25, "4.25"}, {{4, 5, 0, 0}, 4.5, "4.5"},
    {{4, 4, 4, 4}, 4, "4"},         {{3, 4, 0, 0}, 3.5, "3.5"},   {{3, 3, 4, 0}, 10.0 / 3, "3.333333"},
    {{0, 3, 0, 0}, 3, "3"},         {{2, 3, 0, 0}, 2.5, "2.5"},   {{2, 2, 2, 2}, 2, "2"},
    {{0, 0, 0, 0}, 0, "0"},
};

TEST(LargeGroup, MoreThan32767StudentsAreOrderedByAverageCompletely) {
  std::string dir = e2e::tempDir();
  const std::string big = e2e::cp(u8"ГР-1"), small = e2e::cp(u8"ГР-2");
  std::mt19937 rnd(3);
  std::string data;
  std::vector<std::pair<double, std::string>> want;  // average, row
  for (long nz = 1; nz <= 40003; ++nz) {
    const Marks& m = kMarks[rnd() % (sizeof kMarks / sizeof kMarks[0])];
    std::string fio = "Student" + std::to_string(nz) + e2e::cp(u8" И.");
    const std::string& gr = nz % 10000 == 0 ? small : big;  // a few in a second group
    char buf[160];
    std::snprintf(buf, sizeof buf, "%17s%8ld%9s%5d%5d%5d%5d\r\n", fio.c_str(), nz, gr.c_str(), m.d[0], m.d[1], m.d[2],
                  m.d[3]);
    data += buf;
    std::snprintf(buf, sizeof buf, "\xBA%18s \xB3%8ld \xB3%10s\xB3%8s \xBA", fio.c_str(), nz, gr.c_str(), m.text);
    want.push_back({m.average, buf});
  }
  e2e::writeFile(dir + "/stud.dat", data);

  e2e::Run r = e2e::run(PROGRAM_PATH, dir, "stud.dat\na \x1b", 60);
  EXPECT_EQ(r.status, 0) << r.errors;

  std::vector<std::string> rows;
  std::istringstream table(e2e::readTextFile(dir + "/rezult.rez"));
  for (std::string l; std::getline(table, l);)
    if (l.rfind("\xBA", 0) == 0 && l.find("\xB3") != std::string::npos && l.find("Student") != std::string::npos)
      rows.push_back(l);
  ASSERT_EQ(rows.size(), want.size()) << "students left out of the ordering";

  // Every student once; the averages never grow down the table.
  std::vector<std::string> wantRows, gotRows = rows;
  for (const auto& w : want) wantRows.push_back(w.second);
  std::sort(wantRows.begin(), wantRows.end());
  std::sort(gotRows.begin(), gotRows.end());
  EXPECT_TRUE(gotRows == wantRows) << "the rows are not the students of the file";
  std::vector<double> averageOf(want.size() + 1);
  for (std::size_t i = 0; i < want.size(); ++i) averageOf[i + 1] = want[i].first;  // by record-book number
  double last = 6;
  for (const std::string& row : rows) {
    long nz = std::stol(row.substr(row.find("\xB3") + 1));
    ASSERT_LE(averageOf[std::size_t(nz)], last) << row;
    last = averageOf[std::size_t(nz)];
  }
  EXPECT_TRUE(e2e::groupFilesLeft(dir).empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
