// The base of a program's end-to-end tests: a directory of its own for each
// test, the program started there with the data file's name typed first,
// and the files it leaves read back. At the end of each test no group file
// may be left in the directory (unless the tests put such files there
// themselves).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "e2e.h"

namespace e2e {

class ProgramRun : public ::testing::Test {
 protected:
  enum class GroupFiles { NoneLeft, TestsPutSome };
  // `dataName`: the data file the runs are started on.
  explicit ProgramRun(std::string dataName, GroupFiles g = GroupFiles::NoneLeft)
      : dataName_(std::move(dataName)), groupFiles_(g) {}
  void TearDown() override {
    if (groupFiles_ == GroupFiles::NoneLeft) {
      EXPECT_TRUE(groupFilesLeft(dir).empty()) << "group files left behind";
    }
    std::filesystem::remove_all(dir);
  }

  std::string path(const std::string& f) const { return dir + "/" + f; }
  void put(const std::string& name, const std::string& bytes) const { writeFile(path(name), bytes); }
  // The data file, before a run and after it.
  void data(const std::string& bytes) const { put(dataName_, bytes); }
  std::string data() const { return readFile(path(dataName_)); }
  // The result file as text.
  std::string result() const { return readTextFile(path("rezult.rez")); }

  // Runs `exe` with the data file's name typed first, then `keys`; the run
  // must end on its own, with `status` (1 for a run that reported a failure:
  // a missing file, a bad line).
  e2e::Run runOn(const std::string& exe, const std::string& keys, int status) const {
    e2e::Run r = e2e::run(exe, dir, dataName_ + "\n" + keys);
    EXPECT_EQ(r.status, status) << r.errors;
    return r;
  }

  // Nothing but these files is in the directory.
  void expectFiles(std::vector<std::string> names) const {
    std::sort(names.begin(), names.end());
    EXPECT_EQ(files(dir), names);
  }

  std::string dir = tempDir();

 private:
  std::string dataName_;
  GroupFiles groupFiles_;
};

}  // namespace e2e
