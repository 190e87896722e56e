// Runs of the whole program on a small data file, each in a directory of its
// own. Narrow literals here are code page 866, as the program's files are;
// keys and screens are UTF-8 text (e2e::u8s).
#pragma once
#include "cp.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e.h"
#include "program_run.h"

namespace machtime_test {

// One data-file line as the write-back lays it out.
inline std::string line(const char* fio, int ne, const char* shifr, const char* data, const char* t1, const char* t2) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "%18s%2d%7s%10s%7s%7s\r\n", fio, ne, shifr, data, t1, t2);
  return buf;
}

// One table row.
inline std::string row(int ne, const char* fio, const char* shifr, const char* data, const char* t1, const char* t2,
                       int inter) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "║%3d│%16s │%5s │%10s│%6s │%6s │%7d ║\n"_cp, ne, fio, shifr, data, t1, t2, inter);
  return buf;
}

// The table header as the result file holds it, and the bottom border.
inline const std::string kHeader =
    "╔═══╤═════════════════╤══════╤══════════╤═══════════════╤════════╗\n"
    "║   │                 │      │          │     Время     │        ║\n"
    "║ N │       ФИО       │ Шифр │   Дата   ├───────┬───────┤Интервал║\n"
    "║ЭВМ│                 │      │          │  нач. │  кон. │ (мин.) ║\n"
    "╠═══╪═════════════════╪══════╪══════════╪═══════╪═══════╪════════╣\n"_cp;
inline const std::string kBottom = "╚═══╧═════════════════╧══════╧══════════╧═══════╧═══════╧════════╝\n"_cp;

class MachRun : public e2e::ProgramRun {
 protected:
  MachRun() : ProgramRun("evm.dat") {}
  // The data file the program is started on.
  void useData(const std::string& cp866) { data(cp866); }
  // Types the data file name, then `keys`; the run must end on its own.
  // `status`: 1 for a run that reported a failure (a missing file, a bad line).
  e2e::Run run(const std::string& keysAfterName, int status = 0) { return runOn(PROGRAM_PATH, keysAfterName, status); }

  static bool shown(const e2e::Run& r, const char8_t* utf8) {
    return r.screens.find(e2e::u8s(utf8)) != std::string::npos;
  }
};

}  // namespace machtime_test
