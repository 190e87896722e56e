// Every file call of a run failed in turn: a load, an addition, a deletion,
// a modification and the write-back of real programs, each run failing its
// N-th call (see fail_calls.cpp). Each such run must say the failure, end
// with status 1, and leave the data file whole: the old bytes, or a file
// that loads without a fault (the new contents, or those of the operations
// done before the failure).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;
using e2e::u8s;

struct Program {
  const char* name;
  std::string failing;   // the program with failing calls
  std::string examples;  // its sample files
  std::string data;      // the data file among them
  std::string keys;      // the run: name, operations, Esc
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

long callsOf(const Program& p, const std::string& dir, long failAt, e2e::Run& r) {
  fs::remove_all(dir);
  fs::create_directory(dir);
  for (const auto& f : fs::directory_iterator(p.examples)) fs::copy_file(f.path(), dir + "/" + f.path().filename().string());
  const std::string count = dir + ".count";
  e2e::Options o;
  o.timeoutSeconds = 20;
  o.env = {{"SUITE_FAIL_CALL", std::to_string(failAt)}, {"SUITE_CALL_COUNT", count}};
  r = e2e::run(p.failing, dir, p.keys, o);
  long n = std::stol("0" + e2e::readFile(count));
  fs::remove(count);
  return n;
}

bool said(const e2e::Run& r) {
  const std::string all = r.screens + r.errors;
  for (const char8_t* w : {u8"Ошибка", u8"Не удалось", u8"Не удается", u8"не удалось", u8"не записан", u8"неверное имя",
                           u8"Неверно", u8"чтение прекращено", u8"ошибка ввода-вывода", u8"нет места на диске",
                           u8"не перезаписан", u8"не полностью", u8"нельзя заменить", u8"не сохранены"})
    if (all.find(u8s(w)) != std::string::npos) return true;
  return false;
}

class FailSweep : public ::testing::TestWithParam<Program> {};

TEST_P(FailSweep, EveryFailedCallIsSaidEndsWithStatusOneAndLeavesTheDataFileWhole) {
  const Program& p = GetParam();
  const std::string dir = e2e::tempDir() + "/run";
  const std::string old = e2e::readFile(p.examples + "/" + p.data);
  e2e::Run clean;
  long calls = callsOf(p, dir, 0, clean);
  ASSERT_EQ(clean.status, 0) << clean.errors;
  const std::string fresh = e2e::readFile(dir + "/" + p.data);
  ASSERT_NE(fresh, old) << "the run must change the data file";
  ASSERT_GT(calls, 20);
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE("file call " + std::to_string(n) + " of " + std::to_string(calls));
    e2e::Run r;
    callsOf(p, dir, n, r);
    EXPECT_EQ(r.status, 1) << r.errors << e2e::lastScreen(r);
    EXPECT_TRUE(said(r)) << r.errors << e2e::lastScreen(r);
    const std::string after = e2e::readFile(dir + "/" + p.data);
    if (after != old && after != fresh) {
      // Whole: the file loads to its end, and leaving at once keeps it.
      const std::string check = e2e::tempDir();
      e2e::writeFile(check + "/" + p.data, after);
      e2e::Run again = e2e::run(p.failing.substr(0, p.failing.size() - 8), check, p.data + "\n\x1b");
      EXPECT_EQ(again.status, 0) << "the data file after the failure does not load whole: " << again.errors;
      fs::remove_all(check);
    }
    // Only a removal that failed (and was said) leaves a group file.
    if (r.errors.find(u8s(u8"Не удалось удалить рабочие файлы")) == std::string::npos) {
      EXPECT_TRUE(e2e::groupFilesLeft(dir).empty()) << "group files left" << r.errors;
    }
  }
  fs::remove_all(fs::path(dir).parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FailSweep,
    ::testing::Values(
        // Load, an addition from a file, a deletion by a file, the write-back.
        Program{"depotdb", DEPOTDB_FAILING, EXAMPLES_DIR "/depotdb", "sklad.dat", "sklad.dat\n22dopoln.txt\n 31udal.txt\n \x1b"},
        // Load, a deletion and a modification by files, the write-back.
        Program{"staffreg", STAFFREG_FAILING, EXAMPLES_DIR "/staffreg", "staff.dat", "staff.dat\n11udal.txt\n 41modif.txt\n \x1b"}),
    [](const ::testing::TestParamInfo<Program>& i) { return std::string(i.param.name); });

}  // namespace
