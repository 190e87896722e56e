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
#include "program_run.h"

namespace depot_test {

// The table header as the result file holds it, and the bottom border.
inline const std::string kHeader =
    "╔══════╤════════════════╤═══════╤════════════════╤════════╤══════╗\n"
    "║      │                │       │                │        │      ║\n"
    "║  N   │ Наимен. товара │Артикул│  Изготовитель  │ Кол-во │ Цена ║\n"
    "║склада│                │       │                │        │      ║\n"
    "╠══════╪════════════════╪═══════╪════════════════╪════════╪══════╣\n"_cp;
inline const std::string kBottom = "╚══════╧════════════════╧═══════╧════════════════╧════════╧══════╝\n"_cp;

class DepotRun : public e2e::ProgramRun {
 protected:
  DepotRun() : ProgramRun("goods.dat") {}
  // The data file the program is started on.
  void useData(const std::string& cp866) { data(cp866); }
  // Types the data file name, then `keys`; the run must end on its own, with
  // `status` (1 for a run that reported a failure: a bad line, say).
  e2e::Run run(const std::string& keysAfterName, int status = 0) { return runOn(PROGRAM_PATH, keysAfterName, status); }
};

}  // namespace depot_test
