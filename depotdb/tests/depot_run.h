// Runs of the whole program on a small data file, each in a directory of its
// own, for the tests of the menu operations. Narrow literals here are code
// page 866, as the program's files are; keys and screens are UTF-8 text
// (e2e::u8s).
#pragma once
#include "cp.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e.h"

namespace depot_test {

// The table header as the result file holds it, and the bottom border.
inline const std::string kHeader =
    "╔══════╤════════════════╤═══════╤════════════════╤════════╤══════╗\n"
    "║      │                │       │                │        │      ║\n"
    "║  N   │ Наимен. товара │Артикул│  Изготовитель  │ Кол-во │ Цена ║\n"
    "║склада│                │       │                │        │      ║\n"
    "╠══════╪════════════════╪═══════╪════════════════╪════════╪══════╣\n"_cp;
inline const std::string kBottom = "╚══════╧════════════════╧═══════╧════════════════╧════════╧══════╝\n"_cp;

class DepotRun : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_TRUE(e2e::groupFilesLeft(dir_).empty()) << "group files left behind";
    std::filesystem::remove_all(dir_);
  }

  // The data file the program is started on.
  void useData(const std::string& cp866) { put("goods.dat", cp866); }
  void put(const std::string& name, const std::string& bytes) { e2e::writeFile(dir_ + "/" + name, bytes); }

  // Types the data file name, then `keys`; the run must end on its own, with
  // `status` (1 for a run that reported a failure: a bad line, say).
  e2e::Run run(const std::string& keysAfterName, int status = 0) {
    e2e::Run r = e2e::run(PROGRAM_PATH, dir_, "goods.dat\n" + keysAfterName);
    EXPECT_EQ(r.status, status) << r.errors;
    return r;
  }

  std::string result() const { return e2e::readTextFile(dir_ + "/rezult.rez"); }
  std::string data() const { return e2e::readFile(dir_ + "/goods.dat"); }

  std::string dir_ = e2e::tempDir();
};

}  // namespace depot_test
